#pragma once

// The text forms of legacy files. Byte strings are in the ANSI code page of the machine that wrote the
// file; that code page is a setting here (CP1252, the western one, unless set). UTF-7 lines come from
// the older Unicode line lists. The conversions run through iconv.
//
// Bytes that do not decode keep their value as a Latin-1 character (the way the system decodes the five
// unassigned CP1252 bytes), so nothing read is lost; characters the code page cannot hold are written
// as "?", except those decoding turned a byte into, which go back to that byte.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// The iconv name of the ANSI code page.
QByteArray AnsiCodePage();
// Raises EArgumentException for a code page iconv does not know; the setting is unchanged then.
void SetAnsiCodePage(const QByteArray& name);

QString AnsiToUnicode(QByteArrayView bytes);
QByteArray UnicodeToAnsi(const QString& text);
// A byte that starts a two-byte character of the ANSI code page (never in single-byte code pages).
bool IsAnsiLeadByte(uint8_t byte);

// RFC 2152.
QString Utf7ToUnicode(QByteArrayView bytes);
