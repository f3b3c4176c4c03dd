#pragma once

// The one place the converter writes its project.

#include <QString>

class TVEKCanvas;

// Writes the canvas as a project file at the path: the archive is made in memory and written through a
// temporary file beside the path, renamed over it only when complete, so a failure leaves what was there.
// Whether the file was written; no error leaves it.
bool SaveProjectFile(TVEKCanvas& canvas, const QString& path);
