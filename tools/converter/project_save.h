#pragma once

// The one place the converter writes its project.

#include <QString>

class TVEKCanvas;

// Writes the canvas as a project file at the path: the archive is made in memory and written through a
// temporary file beside the path, renamed over it only when complete, so a failure leaves what was there.
// False when the archive could not be made; a file that cannot be written raises EFCreateError with the
// reason, which the program prints.
bool SaveProjectFile(TVEKCanvas& canvas, const QString& path);
