#pragma once

// The texts the converter program prints, each made in one place and translated when read.

#include <QString>

// ---- The program (context "Converter").
// The three usage lines, separated by line feeds.
QString SConverterUsage();
QString SSourceFileNotFound(const QString& source);                           // Source file "%1" not found.
QString SConversionSucceeded(const QString& source, const QString& output);  // "%1" successfully converted. ...
QString SConversionFailed(const QString& source);                            // Conversion failed. Could not ...
// The message of an error that is no error of the system's own classes.
QString SUnknownError();
