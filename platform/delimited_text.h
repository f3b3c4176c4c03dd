#pragma once

// Reading a delimited line of items, shared by the Unicode and the 8-bit string lists: items stand between
// delimiters, a quoted item may hold delimiters and doubled quotes, and unless strict, blanks and controls
// around items are passed over and an unquoted item ends at one. The 8-bit list steps over a double-byte
// character as one, so its trail byte is never taken for a delimiter or a quote.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>

namespace delimited_text {

inline unsigned CodeUnit(QChar c) { return c.unicode(); }
inline unsigned CodeUnit(char c) { return uint8_t(c); }
inline bool IsBlankOrControl(unsigned unit) { return unit >= 1 && unit <= 32; }

// Splits text[0, n) and hands each item to add; next(text, p) is the position after the character at p.
template <class TText, class TChar, class TNext, class TAdd>
void Split(const TText& text, qsizetype n, TChar delimiter, TChar quote, bool strict, TNext next, TAdd add) {
  qsizetype p = 0;
  auto skipBlanks = [&] {
    if (!strict)
      while (p < n && IsBlankOrControl(CodeUnit(text[p]))) ++p;
  };
  skipBlanks();
  while (p < n) {
    TText item;
    if (text[p] == quote) {
      // A quoted item runs to the next single quote character; doubled ones
      // stand for one.
      ++p;
      while (p < n) {
        if (text[p] == quote) {
          if (p + 1 < n && text[p + 1] == quote) {
            item += quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        const qsizetype after = next(text, p);
        item.append(text.constData() + p, after - p);
        p = after;
      }
    } else {
      const qsizetype start = p;
      while (p < n && text[p] != delimiter && (strict || CodeUnit(text[p]) > 32)) p = next(text, p);
      item = text.mid(start, p - start);
    }
    add(item);
    skipBlanks();
    if (p < n && text[p] == delimiter) {
      // A delimiter at the very end leaves one empty item after it.
      if (p + 1 == n) add(TText());
      ++p;
      skipBlanks();
    }
  }
}

}  // namespace delimited_text
