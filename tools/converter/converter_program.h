#pragma once

// The converter program: one legacy image file in, one project file out, a line on standard output for
// each message and the outcome in the exit code (0 converted, 1 in every other case, usage included).
//
//   pvq2zorb source [output]
//
// Relative paths are taken from the current folder, as every console program here takes them (the
// editor passes whole paths). Without an output the project goes beside the source with the extension
// ".zorbx".

#include <QString>
#include <QStringList>

#include <functional>

class TVEKCanvas;

// Receives each line of the run, without its line end.
using TConverterPrint = std::function<void(const QString& line)>;
// Writes the canvas as a project at the path; whether the file was written.
using TProjectSave = std::function<bool(TVEKCanvas& canvas, const QString& path)>;

// The whole path of a parameter, resolved against the current folder; an empty parameter stays empty.
QString ExpandConverterPath(const QString& path);
// The source path with its extension (if any) replaced by ".zorbx".
QString DefaultOutputPath(const QString& source);

// Runs one conversion for the program's parameters (the program's own name not among them) and returns
// the exit code. The legacy reader's "reader.error: " lines go through print as well.
int RunConverter(const QStringList& params, const TConverterPrint& print, const TProjectSave& save);
int RunConverter(const QStringList& params, const TConverterPrint& print);

// The line and a line feed on standard output, in UTF-8.
void PrintConsoleLine(const QString& line);
