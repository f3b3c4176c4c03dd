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
#include <memory>

class TKXImage;
class TVEKCanvas;

// Receives each line of the run, without its line end.
using TConverterPrint = std::function<void(const QString& line)>;
// Writes the canvas as a project at the path; whether the file was written.
using TProjectSave = std::function<bool(TVEKCanvas& canvas, const QString& path)>;

// The project's canvas for a legacy image: one frame "Slide1" of the image's size holding a drawing
// object for each visible legacy object of a mapped class, back to front above the background picture.
std::unique_ptr<TVEKCanvas> CanvasFromLegacyImage(const TKXImage& image);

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
