#pragma once

#include <QString>

// The name with its extension replaced by AExt (which brings its own dot, or is empty to drop it); a name
// without one gets AExt appended. Only a dot in the last part counts: "my.pics/shot" has no extension.
// Both separators count, as stored names may come from Windows.
QString ChangeFileExt(const QString& AFileName, const QString& AExt);
