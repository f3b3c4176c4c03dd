#pragma once

// The bytes of the settings file as lines and back. A file without byte-order mark is UTF-8 (bytes that
// are not valid UTF-8 are read as Latin-1 rather than lost); a UTF-8 or UTF-16 mark is kept on rewrite.
// Lines are written with CR LF, each line followed by one.

#include <QByteArray>

#include <cstdint>

class TStringList;

enum class TConfigEncoding : uint8_t { Utf8, Utf8Bom, Utf16LE, Utf16BE };

TConfigEncoding DetectConfigEncoding(const QByteArray& bytes);
// Replaces the lines of `lines` with those of `bytes`; returns the encoding found.
TConfigEncoding ReadConfigLines(const QByteArray& bytes, TStringList& lines);
QByteArray ConfigBytes(const TStringList& lines, TConfigEncoding encoding);
