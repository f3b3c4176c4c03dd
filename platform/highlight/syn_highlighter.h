#pragma once

// The code highlighters: one registered class per language with its settings key, its menu name, the
// language definition that tokenizes it, its element kinds (each with its colour, style and the token
// classes it takes) and a sample source; the tokenizer that splits lines into element runs; and the
// HTML writer that turns those runs into a fragment for a text shape.
//
// Colours are Windows colours (red in the lowest byte), as the settings store them; SynNoColor means that
// an element kind has no colour of its own and shows the text colour.

#include "platform/exception.h"
#include "platform/types.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

ZB_DECLARE_EXCEPTION(ESynHighlightError, Exception)

inline constexpr uint32_t SynNoColor = 0x1FFFFFFF;
// Style bits of an element kind.
namespace synstyle {
inline constexpr int Bold = 1, Italic = 2, Underline = 4;
}

struct TSynHighlighterAttribute {
  // The kind's name: the key of its stored colours and the text the colour dialog lists.
  QString Name;
  uint32_t Foreground = SynNoColor;
  int Style = 0;
  // The token classes of the language definition that show in this kind.
  QStringList Tokens;
};

struct TSynHighlighterClass {
  QString ClassName;     // stable: the settings key
  QString FriendlyName;  // the menu text and the remembered choice
  QString LanguageFile;  // the language definition
  QString Sample;        // lines separated by "\n"
  // The kinds in their stored order, with the highlighter's own colours.
  QList<TSynHighlighterAttribute> Attributes;
};

// The registered classes, in menu order.
const std::vector<TSynHighlighterClass>& SynHighlighterClasses();
// The index of the class with that class name (letter case ignored), -1 when none.
int SynHighlighterClassIndex(const QString& ClassName);

class TSynCustomHighlighter {
 public:
  explicit TSynCustomHighlighter(const TSynHighlighterClass& Class) : FClass(&Class), FAttributes(Class.Attributes) {}

  const QString& ClassName() const { return FClass->ClassName; }
  const QString& FriendlyName() const { return FClass->FriendlyName; }
  const QString& LanguageFile() const { return FClass->LanguageFile; }
  const QString& SampleSource() const { return FClass->Sample; }
  QList<TSynHighlighterAttribute>& Attributes() { return FAttributes; }
  const QList<TSynHighlighterAttribute>& Attributes() const { return FAttributes; }
  // The kind of a token class, -1 for text of no kind.
  int AttributeOfToken(const QString& Token) const;

  // 1 when the colours came from the settings or were changed: only those are stored.
  int Tag = 0;

 private:
  const TSynHighlighterClass* FClass;
  QList<TSynHighlighterAttribute> FAttributes;
};

// A new highlighter of the class at that index with the class's own colours; nullptr outside the list.
std::unique_ptr<TSynCustomHighlighter> CreateSynHighlighter(int ClassIndex);

// One run of a line: the element kind (-1 none) and its text.
struct TSynToken {
  int Attribute = -1;
  QString Text;
  bool operator==(const TSynToken& o) const { return Attribute == o.Attribute && Text == o.Text; }
};
using TSynLine = std::vector<TSynToken>;

// Splits the lines into runs; state (an open comment, a string) carries from line to line. Raises
// ESynHighlightError when the language definition cannot be read or the tokenizer fails.
std::vector<TSynLine> SynTokenize(const TSynCustomHighlighter& Highlighter, const QStringList& Lines);
// Replaces the tokenizer (empty: the language definitions again); returns the previous replacement.
using TSynTokenizer = std::function<std::vector<TSynLine>(const TSynCustomHighlighter&, const QStringList&)>;
TSynTokenizer SetSynTokenizer(TSynTokenizer Tokenizer);

struct TSynExportOptions {
  QString FontFamily;  // a CSS font-family list
  int FontSizePx = 12;
  TAlphaColor TextColor = 0xFF000000;
  bool LineNumbers = false;
  TAlphaColor LineNumberColor = 0xFF808080;
  // Line i (from 0) is numbered LineNumberStart + i + 1.
  int LineNumberStart = 0;
};

// The lines as an HTML fragment: one div with the font, size and text colour, one paragraph per line,
// each run of a kind with a colour or style in a span with inline CSS. Text is always text: "<", ">",
// "&" and quotes are written as entities. Raises as SynTokenize does.
QString SynExportHtml(const TSynCustomHighlighter& Highlighter, const QStringList& Lines, const TSynExportOptions& Options);
