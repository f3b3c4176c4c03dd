/*
 * Builds each line of text the converter can print, putting file paths into the wording only after
 * it has been looked up.
 */
#include "tools/converter/converter_messages.h"

#include "platform/resource_strings.h"

QString SConverterUsage() {
  return ZB_RESSTR("Converter", "Zorbix command line converter for Porvant (.pvq) images") + QLatin1Char('\n') +
         ZB_RESSTR("Converter", "USAGE:") + QLatin1Char('\n') +
         ZB_RESSTR("Converter", "pvq2zorb.exe \"<sourcefile.pvq>\" \"<outputfile.zorbx>\"");
}

QString SSourceFileNotFound(const QString& source) {
  return ZB_RESSTR("Converter", "Source file \"%1\" not found.").arg(source);
}

QString SConversionSucceeded(const QString& source, const QString& output) {
  // Both paths go in through one two-argument call; with chained calls, a "%1" inside the source
  // path would be taken for a placeholder.
  return ZB_RESSTR("Converter", "\"%1\" successfully converted. Output file: %2").arg(source, output);
}

QString SConversionFailed(const QString& source) {
  return ZB_RESSTR("Converter", "Conversion failed. Could not convert \"%1\".").arg(source);
}

QString SUnknownError() { return ZB_RESSTR("Converter", "Unknown error"); }
