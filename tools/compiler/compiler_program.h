#pragma once

// The compiler program: one project in (".murvel" or ".zorbx"), one output out, chosen by the output's
// extension: ".gif" an animated GIF of every frame, ".svg" a standalone SVG of the first frame, anything
// else the HTML player page with its folders. A line on standard output for each message and the
// outcome in the exit code (0 compiled, 1 in every other case, usage included).
//
//   MurvelCmd source [output] [/Switch=value ...]
//
// Relative paths on the command line are taken from the current folder, as every console program here
// takes them; the project's own output and skin settings from the project's folder. Without an output
// the project's output setting is used, else the page goes beside the source. The player scripts, skins
// and icons come from the "Resources" folder beside the program.

#include "tools/compiler/compile_outputs.h"

#include <QString>
#include <QStringList>

#include <functional>

// Receives each line of the run, without its line end.
using TCompilerPrint = std::function<void(const QString& line)>;

struct TCompilerHost {
  // The folder of the program file, which holds "Resources".
  QString ProgramFolder;
  // The program's file name, for the usage text.
  QString ProgramName;
  TCompilerPrint Print;
  TCompilerOutputs Outputs;
};

// The whole path of a name taken from the base folder; an empty name stays empty.
QString ExpandCompilerPath(const QString& name, const QString& baseFolder);
// Whether the output's file name without its extension is "js" in any case (the page's script folder).
bool IsReservedOutputName(const QString& output);

// Runs one compilation for the program's parameters (the program's own name not among them) and
// returns the exit code. The engine's error reports are printed as lines while it runs.
int RunCompiler(const QStringList& params, const TCompilerHost& host);

// The line and a line feed on standard output, in UTF-8.
void PrintConsoleLine(const QString& line);
