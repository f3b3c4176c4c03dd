#pragma once

// The texts the compiler program prints, each made in one place and translated when read.

#include <QString>

// ---- The program (context "Compiler").
// The usage block, its lines separated by line feeds; programName stands where the command goes.
QString SCompilerUsage(const QString& programName);
QString SSourceFileNotFound(const QString& path);                 // Source file "%1" not found.
QString SReservedFileName();                                       // Compilation failed: "js" is a reserved ...
QString SCannotLoadProject(const QString& source);                // Cannot load "%1". This file is either ...
QString SPlayerSkinNotFound(const QString& skin);                 // Player skin "%1" not found! Compiling ...
QString SConverted(const QString& source, const QString& output);  // "%1" converted to "%2"
QString SCompiled(const QString& source, const QString& output);   // "%1" successfully compiled. Output file: %2
QString SCompilationFailed(const QString& source);                // Compilation failed. Could not compile "%1".
// Warnings; the run goes on.
QString SInvalidSeconds(const QString& name, const QString& value);  // "%1": "%2" is no number of seconds ...
QString SJPEGQualityClamped(const QString& value, int stored);      // "JPEGQuality": %1 is outside 0..100 ...
QString SVariablesNotRead(const QString& path, const QString& reason);  // Variables file "%1" not read: %2
QString SVariableLineIgnored(const QString& path, int line);           // Variables file "%1", line %2: no "=" ...
// The message of an error that is no error of the system's own classes.
QString SUnknownError();
