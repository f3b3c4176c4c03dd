/*
 * Builds the compiler's console texts in functions without state. They look sentences up under the
 * "Compiler" context and put the caller's paths, values or line numbers into the numbered places.
 * Nothing is printed here: the compiling code picks a text and hands it to the host's Print. A
 * translation may reorder %1 and %2 but has to keep them, as values go in by number.
 */
#include "tools/compiler/compiler_messages.h"

#include "platform/resource_strings.h"

#include <QStringList>

namespace {

// One optional switch of the usage: the form padded so that every explanation starts in column 31.
QString UsageSwitch(const QString& form, const QString& explanation) {
  // Four blanks and 26 padded characters make 30. "/Loop=true|false" has 16 characters and gets
  // ten blanks; a form longer than 26 is not cut but pushes its explanation to the right.
  return QStringLiteral("    ") + form.leftJustified(26) + explanation;
}

}  // namespace

// The switch forms stay outside translation because they are typed literally; only the texts
// around them are looked up. The empty strings become blank lines.
QString SCompilerUsage(const QString& programName) {
  const QStringList lines{
      ZB_RESSTR("Compiler", "USAGE:"),
      ZB_RESSTR("Compiler", "%1 \"<sourcefile.murvel>\" \"<outputfile.html|outputfile.gif|outputfile.svg>\"").arg(programName),
      QString(),
      ZB_RESSTR("Compiler", "Optional parameters:"),
      QString(),
      UsageSwitch(QStringLiteral("/Skin=\"<skinfile.xml>\""), ZB_RESSTR("Compiler", "(HTML player skin)")),
      UsageSwitch(QStringLiteral("/Variables=\"<var.txt>\""), ZB_RESSTR("Compiler", "(INI-style text file with variables)")),
      UsageSwitch(QStringLiteral("/Loop=true|false"), ZB_RESSTR("Compiler", "(Endless loop)")),
      UsageSwitch(QStringLiteral("/EnableKeys=true|false"), ZB_RESSTR("Compiler", "(Keyboard shortcuts enabled)")),
      UsageSwitch(QStringLiteral("/PushHistory=true|false"), ZB_RESSTR("Compiler", "(Change browser history on slide change)")),
      UsageSwitch(QStringLiteral("/ExportMediaBlob=true"), ZB_RESSTR("Compiler", "(Export audio/video as blob)")),
      UsageSwitch(QStringLiteral("/ExportShadows=true|false"), ZB_RESSTR("Compiler", "(Export with shadows)")),
      UsageSwitch(QStringLiteral("/DefaultAnimationTime=v"), ZB_RESSTR("Compiler", "(Animation duration in sec)")),
      UsageSwitch(QStringLiteral("/DefaultDisplayTime=v"), ZB_RESSTR("Compiler", "(Display duration in sec)")),
      UsageSwitch(QStringLiteral("/JPEGQuality=i"), ZB_RESSTR("Compiler", "(Integer value 0..100)")),
  };
  // No line feed follows the last line, since PrintConsoleLine adds one.
  return lines.join(QLatin1Char('\n'));
}

QString SSourceFileNotFound(const QString& path) {
  return ZB_RESSTR("Compiler", "Source file \"%1\" not found.").arg(path);
}

QString SReservedFileName() { return ZB_RESSTR("Compiler", "Compilation failed: \"js\" is a reserved filename"); }

QString SCannotLoadProject(const QString& source) {
  // Ends as a full sentence because the caller may append the reader's own reason after a blank.
  return ZB_RESSTR("Compiler", "Cannot load \"%1\". This file is either damaged or is not a Vyrelo project.").arg(source);
}

QString SPlayerSkinNotFound(const QString& skin) {
  return ZB_RESSTR("Compiler", "Player skin \"%1\" not found! Compiling with default skin.").arg(skin);
}

QString SConverted(const QString& source, const QString& output) {
  // Both names go in with one arg call, so a "%2" that happens to be part of the source's name is
  // not taken for a place to fill.
  return ZB_RESSTR("Compiler", "\"%1\" converted to \"%2\"").arg(source, output);
}

QString SCompiled(const QString& source, const QString& output) {
  return ZB_RESSTR("Compiler", "\"%1\" successfully compiled. Output file: %2").arg(source, output);
}

QString SCompilationFailed(const QString& source) {
  // Printed as the closing line of a failed run, after the line that gives the reason.
  return ZB_RESSTR("Compiler", "Compilation failed. Could not compile \"%1\".").arg(source);
}

QString SInvalidSeconds(const QString& name, const QString& value) {
  return ZB_RESSTR("Compiler", "Switch \"%1\": \"%2\" is no number of seconds; the project's value is kept.").arg(name, value);
}

QString SJPEGQualityClamped(const QString& value, int stored) {
  // The string form of arg takes no numbers, so the stored value needs its own call. "150" with
  // 100 stored reads "150 is outside 0..100; 100 is used."
  return ZB_RESSTR("Compiler", "Switch \"JPEGQuality\": %1 is outside 0..100; %2 is used.").arg(value).arg(stored);
}

QString SVariablesNotRead(const QString& path, const QString& reason) {
  return ZB_RESSTR("Compiler", "Variables file \"%1\" not read: %2").arg(path, reason);
}

QString SVariableLineIgnored(const QString& path, int line) {
  return ZB_RESSTR("Compiler", "Variables file \"%1\", line %2: no \"=\"; the line is ignored.").arg(path).arg(line);
}

QString SUnknownError() { return ZB_RESSTR("Compiler", "Unknown error"); }
