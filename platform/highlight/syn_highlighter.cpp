/*
 * Maps languages to element kinds, splits source lines into runs of one kind and writes those runs
 * as HTML. One table, built on first use, holds a class per language; a highlighter points at its
 * entry and works on its own copy of the kinds. SynTokenize hands the lines to a replacement
 * tokenizer when one is set, otherwise to Source-highlight, whose formatters record a token class
 * per byte that is then turned into kind indexes. SynExportHtml starts from those runs and looks
 * each index up in the same highlighter's kinds, so a run means nothing apart from the highlighter
 * that produced it.
 */
#include "platform/highlight/syn_highlighter.h"

#include <srchilite/formatter.h>
#include <srchilite/formattermanager.h>
#include <srchilite/langdefmanager.h>
#include <srchilite/regexrulefactory.h>
#include <srchilite/settings.h>
#include <srchilite/sourcehighlighter.h>

#include <exception>
#include <string>
#include <utility>

namespace {

using TAttr = TSynHighlighterAttribute;

// Windows colours (red lowest).
constexpr uint32_t kTeal = 0x808000, kNavy = 0x800000, kRed = 0x0000FF, kMaroon = 0x000080, kPurple = 0x800080;

// The token names must match the element names of the language definition exactly, since they are
// looked up as plain strings. A kind left at SynNoColor and style 0 gets no span in the HTML and
// shows the surrounding text colour.
TAttr Kind(const char* name, std::initializer_list<const char*> tokens, uint32_t color = SynNoColor, int style = 0) {
  TAttr a;
  a.Name = QString::fromLatin1(name);
  a.Foreground = color;
  a.Style = style;
  for (const char* t : tokens) a.Tokens << QString::fromLatin1(t);
  return a;
}

// The shared kinds of the C-like languages. The preprocessor kind goes in second place, so it
// moves all later ones: String has index 5 with it and 4 without. An index is therefore meaningful
// for one class only.
QList<TAttr> CLike(bool preprocessor) {
  QList<TAttr> kinds{Kind("Comment", {"comment", "todo"}, kTeal)};
  if (preprocessor) kinds << Kind("Preprocessor", {"preproc"}, kTeal);
  kinds << Kind("ReservedWord", {"keyword"}, SynNoColor, synstyle::Bold)
        << Kind("DataType", {"type", "usertype", "classname"}) << Kind("Function", {"function"})
        << Kind("String", {"string", "regexp", "specialchar"}, kMaroon) << Kind("Number", {"number"}, kMaroon)
        << Kind("Symbol", {"symbol", "cbracket"}) << Kind("Identifier", {"normal", "label", "variable"});
  return kinds;
}

// The order of the calls is the menu order and the index that CreateSynHighlighter takes. Every
// class lists "normal" in one of its kinds, because that is the class recorded for tokens no kind
// asks for.
std::vector<TSynHighlighterClass> BuildClasses() {
  std::vector<TSynHighlighterClass> list;
  auto add = [&](const char* cls, const char* name, const char* lang, QList<TAttr> kinds, const char* sample) {
    // The fields follow the declaration order of TSynHighlighterClass, where the sample comes
    // before the kinds, unlike the parameters of this lambda. Both are filled by position, so a
    // new field there must be matched here.
    list.push_back({QString::fromLatin1(cls), QString::fromUtf8(name), QString::fromLatin1(lang),
                    QString::fromUtf8(sample), std::move(kinds)});
  };
  add("HighlighterCpp", "C/C++", "cpp.lang", CLike(true),
      "#include <vector>\n"
      "// Sums the squares of the values.\n"
      "int SumOfSquares(const std::vector<int>& values) {\n"
      "  int sum = 0;\n"
      "  for (int v : values) sum += v * v;  /* no overflow check */\n"
      "  return sum > 100 ? sum : 0x1F;\n"
      "}\n");
  add("HighlighterCSharp", "C#", "csharp.lang", CLike(true),
      "using System;\n"
      "// A greeting on the console.\n"
      "public class Greeter {\n"
      "    public static void Main(string[] args) {\n"
      "        int count = args.Length;\n"
      "        Console.WriteLine(\"Hello, {0}!\", count > 0 ? args[0] : \"world\");\n"
      "    }\n"
      "}\n");
  add("HighlighterJava", "Java", "java.lang", CLike(true),
      "import java.util.List;\n"
      "/** Counts the long words. */\n"
      "public class Words {\n"
      "    static int countLong(List<String> words) {\n"
      "        int n = 0;\n"
      "        for (String w : words) if (w.length() > 7) n++;\n"
      "        return n;\n"
      "    }\n"
      "}\n");
  // Without a preprocessor kind no recorder is registered for "preproc", so such a token would be
  // recorded as "normal" and show as Identifier.
  add("HighlighterJavaScript", "JavaScript", "javascript.lang", CLike(false),
      "// Shows the time every second.\n"
      "const clock = document.getElementById('clock');\n"
      "function tick() {\n"
      "  const now = new Date();\n"
      "  clock.textContent = now.toLocaleTimeString();\n"
      "}\n"
      "setInterval(tick, 1000);\n");
  add("HighlighterPython", "Python", "python.lang",
      {Kind("Comment", {"comment", "todo"}, kTeal), Kind("Preprocessor", {"preproc"}, kTeal),
       Kind("ReservedWord", {"keyword"}, SynNoColor, synstyle::Bold), Kind("Function", {"function"}),
       Kind("String", {"string", "specialchar"}, kMaroon), Kind("Number", {"number"}, kMaroon),
       Kind("Symbol", {"symbol", "cbracket"}), Kind("Identifier", {"normal", "type", "variable"})},
      "import math\n"
      "\n"
      "# The area of a circle.\n"
      "def area(radius):\n"
      "    \"\"\"Returns pi r squared.\"\"\"\n"
      "    return math.pi * radius ** 2\n"
      "\n"
      "print(f\"{area(2.5):.2f}\")\n");
  // Function names have no kind of their own here: "function" is listed with "normal" under
  // Identifier, so both come out as one run where they touch.
  add("HighlighterPascal", "Pascal", "pascal.lang",
      {Kind("Comment", {"comment", "todo"}, kTeal), Kind("ReservedWord", {"keyword"}, SynNoColor, synstyle::Bold),
       Kind("DataType", {"type"}), Kind("String", {"string", "specialchar"}, kMaroon),
       Kind("Number", {"number"}, kMaroon), Kind("Symbol", {"symbol", "cbracket"}),
       Kind("Identifier", {"normal", "function"})},
      "program Squares;\n"
      "{ Writes the first squares. }\n"
      "var\n"
      "  i: Integer;\n"
      "begin\n"
      "  for i := 1 to 5 do\n"
      "    WriteLn('Square of ', i, ' is ', i * i);\n"
      "end.\n");
  add("HighlighterPHP", "PHP", "php.lang",
      {Kind("Comment", {"comment", "todo"}, kTeal), Kind("Preprocessor", {"preproc"}, kTeal),
       Kind("ReservedWord", {"keyword"}, SynNoColor, synstyle::Bold), Kind("Variable", {"variable"}, kPurple),
       Kind("Function", {"function"}), Kind("String", {"string", "specialchar"}, kMaroon),
       Kind("Number", {"number"}, kMaroon), Kind("Symbol", {"symbol", "cbracket"}),
       Kind("Identifier", {"normal", "type"})},
      "<?php\n"
      "// A list of names.\n"
      "$names = ['Ada', 'Linus', 'Grace'];\n"
      "foreach ($names as $i => $name) {\n"
      "    echo ($i + 1) . \": \" . htmlspecialchars($name) . \"\\n\";\n"
      "}\n");
  add("HighlighterSQL", "SQL", "sql.lang",
      {Kind("Comment", {"comment", "todo"}, kTeal), Kind("ReservedWord", {"keyword"}, SynNoColor, synstyle::Bold),
       Kind("DataType", {"type"}), Kind("Function", {"function"}),
       Kind("String", {"string", "specialchar"}, kMaroon), Kind("Number", {"number"}, kMaroon),
       Kind("Symbol", {"symbol", "cbracket"}), Kind("Identifier", {"normal"})},
      "-- The ten best customers of the year.\n"
      "SELECT c.name, SUM(o.total) AS revenue\n"
      "FROM customers c\n"
      "JOIN orders o ON o.customer_id = c.id\n"
      "WHERE o.placed >= '2026-01-01'\n"
      "GROUP BY c.name\n"
      "ORDER BY revenue DESC\n"
      "LIMIT 10;\n");
  // Markup reuses the general token classes under other names: "keyword" colours the tags and
  // "type" the attribute names. The kind's name is what the settings and the dialog show, the
  // token is what the definition emits.
  add("HighlighterHTML", "HTML", "html.lang",
      {Kind("Comment", {"comment"}, kTeal), Kind("Preprocessor", {"preproc"}, kTeal),
       Kind("Key", {"keyword"}, kNavy), Kind("AttributeName", {"type"}, kRed),
       Kind("AttributeValue", {"string", "value"}, kMaroon), Kind("Symbol", {"symbol", "cbracket"}),
       Kind("Text", {"normal"})},
      "<!DOCTYPE html>\n"
      "<!-- A small page -->\n"
      "<html lang=\"en\">\n"
      "<body>\n"
      "  <h1 class=\"title\">Hello &amp; welcome</h1>\n"
      "  <a href=\"https://www.example.com/\">A link</a>\n"
      "</body>\n"
      "</html>\n");
  add("HighlighterXML", "XML", "xml.lang",
      {Kind("Comment", {"comment"}, kTeal), Kind("ProcessingInstruction", {"preproc"}, kTeal),
       Kind("ElementName", {"keyword"}, kNavy), Kind("AttributeName", {"type"}, kRed),
       Kind("AttributeValue", {"string", "value"}, kMaroon), Kind("Symbol", {"symbol", "cbracket"}),
       Kind("Text", {"normal"})},
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- Two books -->\n"
      "<library>\n"
      "  <book id=\"b1\" year=\"1998\">Stories</book>\n"
      "  <book id=\"b2\">Poems &amp; songs</book>\n"
      "</library>\n");
  // Numbers, strings and plain values share one kind, so a value made of several tokens stays a
  // single run as long as no symbol or blank of another kind comes between.
  add("HighlighterCSS", "CSS", "css.lang",
      {Kind("Comment", {"comment"}, kTeal), Kind("Selector", {"selector", "keyword"}, kMaroon),
       Kind("Property", {"property"}, kRed), Kind("Value", {"value", "string", "number"}, kNavy),
       Kind("Symbol", {"symbol", "cbracket"}), Kind("Identifier", {"normal"})},
      "/* Headings and links */\n"
      "h1, .title {\n"
      "  font-size: 24px;\n"
      "  color: #336699;\n"
      "}\n"
      "a:hover { text-decoration: underline; }\n");
  add("HighlighterShell", "Shell Script", "sh.lang",
      {Kind("Comment", {"comment", "todo", "preproc"}, kTeal),
       Kind("ReservedWord", {"keyword"}, SynNoColor, synstyle::Bold), Kind("Function", {"function"}),
       Kind("Variable", {"variable"}, kPurple), Kind("String", {"string", "specialchar"}, kMaroon),
       Kind("Number", {"number"}, kMaroon), Kind("Symbol", {"symbol", "cbracket"}), Kind("Identifier", {"normal"})},
      "#!/bin/sh\n"
      "# Counts the lines of every text file.\n"
      "for f in *.txt; do\n"
      "  n=$(wc -l < \"$f\")\n"
      "  echo \"$f: $n lines\"\n"
      "done\n");
  return list;
}

// ---- Tokenizing through the language definitions ---------------------------------------------------------

// Records which token class each byte of the line belongs to.
class TRecorder : public srchilite::Formatter {
 public:
  // The two buffers are held by reference and shared by all recorders of one tokenizer run, so
  // that text arrives in them in source order whichever recorder is called. They must outlive the
  // recorders.
  TRecorder(std::string element, std::string& bytes, std::vector<std::string>& classes)
      : FElement(std::move(element)), FBytes(bytes), FClasses(classes) {}
  void format(const std::string& s, const srchilite::FormatterParams* = nullptr) override {
    FBytes += s;
    // Growing to the new byte count fills just the added places with this recorder's class, which
    // keeps both buffers the same length. After "int" as keyword and " " as normal there are four
    // bytes and four classes: keyword three times, then normal.
    FClasses.resize(FBytes.size(), FElement);
  }

 private:
  std::string FElement;
  std::string& FBytes;
  std::vector<std::string>& FClasses;
};

// The UTF-8 length of a sequence from its lead byte (1 for a stray byte).
int SequenceLength(unsigned char lead) {
  // Lead bytes from 0xF8 up and continuation bytes fall through to 1, so the caller's loop moves
  // on by at least one byte whatever it meets.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Gives one entry per input line, an empty one for an empty line, so the index in the result is
// the line's index. One highlighter serves all the lines, which is how an open comment or string
// reaches the next line.
std::vector<TSynLine> DefinitionTokenize(const TSynCustomHighlighter& H, const QStringList& Lines) {
  std::vector<TSynLine> result;
  try {
    srchilite::RegexRuleFactory rules;
    srchilite::LangDefManager definitions(&rules);
    srchilite::HighlightStatePtr state =
        definitions.getHighlightState(srchilite::Settings::retrieveDataDir(), H.LanguageFile().toStdString());
    srchilite::SourceHighlighter highlighter(state);
    std::string bytes;
    std::vector<std::string> classes;
    // This recorder is the default: the manager uses it for any element without a formatter of its
    // own, so text is never lost, it just counts as "normal".
    srchilite::FormatterManager formatters(srchilite::FormatterPtr(new TRecorder("normal", bytes, classes)));
    for (const TSynHighlighterAttribute& a : H.Attributes())
      for (const QString& token : a.Tokens)
        formatters.addFormatter(token.toStdString(), srchilite::FormatterPtr(new TRecorder(token.toStdString(), bytes, classes)));
    highlighter.setFormatterManager(&formatters);
    // With optimizing on, the library would buffer neighbouring pieces of the same element. Here
    // each piece should reach its recorder directly; equal neighbours are joined further down.
    highlighter.setOptimize(false);
    for (const QString& line : Lines) {
      // The buffers are emptied, not replaced, because the recorders keep references to these very
      // objects.
      bytes.clear();
      classes.clear();
      const QByteArray utf8 = line.toUtf8();
      highlighter.highlightParagraph(std::string(utf8.constData(), size_t(utf8.size())));
      // A character takes the class of its first byte, so that a run never splits a character.
      TSynLine runs;
      size_t i = 0;
      while (i < bytes.size()) {
        // The length is capped at the bytes that remain, so a sequence cut off at the end of the
        // line cannot read past the buffer.
        const size_t n = std::min(bytes.size() - i, size_t(SequenceLength(static_cast<unsigned char>(bytes[i]))));
        const int kind = H.AttributeOfToken(QString::fromStdString(classes[i]));
        const QString text = QString::fromUtf8(bytes.data() + i, qsizetype(n));
        // Runs are joined by kind, not by token class. In C++ a "string" followed by a
        // "specialchar" gives index 5 twice and becomes one run, which keeps the exported HTML
        // short.
        if (!runs.empty() && runs.back().Attribute == kind) runs.back().Text += text;
        else runs.push_back({kind, text});
        i += n;
      }
      result.push_back(std::move(runs));
    }
  } catch (const ESynHighlightError&) {
    // Passed on as it is, so that the handler below cannot wrap it again and put the language file
    // in front of its message a second time.
    throw;
  } catch (const std::exception& e) {
    // Failures of the library reach the caller as the one type SynTokenize promises, with the
    // language file named in front, as in "cpp.lang: ...".
    throw ESynHighlightError(QStringLiteral("%1: %2").arg(H.LanguageFile(), QString::fromLocal8Bit(e.what())));
  }
  return result;
}

// Empty until SetSynTokenizer stores something. As a local static it is constructed at the first
// call, so it can be used while other statics are still being set up.
TSynTokenizer& InstalledTokenizer() {
  static TSynTokenizer tokenizer;
  return tokenizer;
}

// ---- HTML --------------------------------------------------------------------------------------------------

// "#RRGGBB" of an ARGB colour, for the inline CSS.
QString CssRgb(TAlphaColor c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); }

// Swaps the red and blue bytes and makes the colour opaque: navy is 0x800000 with blue on top and
// becomes 0xFF000080, red 0x0000FF becomes 0xFFFF0000.
TAlphaColor WinToArgb(uint32_t win) {
  return 0xFF000000u | ((win & 0xFF) << 16) | (win & 0xFF00) | ((win >> 16) & 0xFF);
}

// Text as HTML text: markup characters as entities, tabs as blanks up to the next stop of four.
void AppendEscaped(QString& out, const QString& text, int& column) {
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '&': out += QStringLiteral("&amp;"); break;
      case '"': out += QStringLiteral("&quot;"); break;
      case '\'': out += QStringLiteral("&#39;"); break;
      case '\t': {
        // A tab always advances: at column 5 the stop is (5 / 4 + 1) * 4 = 8 and three blanks are
        // written, at column 4 it is again 8 and four are written.
        const int stop = (column / 4 + 1) * 4;
        out += QString(stop - column, QLatin1Char(' '));
        column = stop;
        continue;
      }
      default: out += c; break;
    }
    // A character outside the basic plane is two code units; counting just the first keeps it one
    // column wide for the tabs after it. An entity also counts as the one character it stands for.
    if (!c.isLowSurrogate()) ++column;
  }
}

// An empty result tells the caller to write the text without a span. Each declaration ends in a
// semicolon, so they can be strung together in any combination.
QString SpanStyle(const TSynHighlighterAttribute& a) {
  QString style;
  if (a.Foreground != SynNoColor) style += QStringLiteral("color:") + CssRgb(WinToArgb(a.Foreground)) + QLatin1Char(';');
  if (a.Style & synstyle::Bold) style += QStringLiteral("font-weight:bold;");
  if (a.Style & synstyle::Italic) style += QStringLiteral("font-style:italic;");
  if (a.Style & synstyle::Underline) style += QStringLiteral("text-decoration:underline;");
  return style;
}

}  // namespace

// Built at the first call and not changed afterwards. Highlighters keep a pointer to their entry,
// so the vector must neither grow nor be rebuilt while the program runs.
const std::vector<TSynHighlighterClass>& SynHighlighterClasses() {
  static const std::vector<TSynHighlighterClass> classes = BuildClasses();
  return classes;
}

int SynHighlighterClassIndex(const QString& ClassName) {
  const auto& classes = SynHighlighterClasses();
  for (size_t i = 0; i < classes.size(); ++i)
    if (classes[i].ClassName.compare(ClassName, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// The first kind that lists the token wins, so a token named twice belongs to the earlier kind.
// The comparison is case-sensitive, unlike the one for class names.
int TSynCustomHighlighter::AttributeOfToken(const QString& Token) const {
  for (int i = 0; i < FAttributes.size(); ++i)
    if (FAttributes[i].Tokens.contains(Token)) return i;
  return -1;
}

std::unique_ptr<TSynCustomHighlighter> CreateSynHighlighter(int ClassIndex) {
  const auto& classes = SynHighlighterClasses();
  if (ClassIndex < 0 || size_t(ClassIndex) >= classes.size()) return nullptr;
  return std::make_unique<TSynCustomHighlighter>(classes[size_t(ClassIndex)]);
}

std::vector<TSynLine> SynTokenize(const TSynCustomHighlighter& Highlighter, const QStringList& Lines) {
  if (InstalledTokenizer()) return InstalledTokenizer()(Highlighter, Lines);
  return DefinitionTokenize(Highlighter, Lines);
}

// Hands back what was installed before, so that a caller can put it back later; an empty function
// returned means the language definitions were in use.
TSynTokenizer SetSynTokenizer(TSynTokenizer Tokenizer) { return std::exchange(InstalledTokenizer(), std::move(Tokenizer)); }

QString SynExportHtml(const TSynCustomHighlighter& Highlighter, const QStringList& Lines, const TSynExportOptions& Options) {
  const std::vector<TSynLine> lines = SynTokenize(Highlighter, Lines);
  const int last = Options.LineNumberStart + int(lines.size());
  const int width = int(QString::number(std::max(last, 1)).size());
  // The font list stands inside a double-quoted style attribute, where a double quote would end
  // the attribute; CSS accepts single quotes around family names just as well.
  QString out = QStringLiteral("<div style=\"font-family:%1;font-size:%2px;color:%3\">\r\n")
                    .arg(QString(Options.FontFamily).replace(QLatin1Char('"'), QLatin1Char('\'')))
                    .arg(Options.FontSizePx)
                    .arg(CssRgb(Options.TextColor));
  for (size_t i = 0; i < lines.size(); ++i) {
    out += QStringLiteral("<p>");
    if (Options.LineNumbers) {
      // Right-aligned numbers: the padding must not collapse at the start of the line.
      const QString number = QString::number(Options.LineNumberStart + int(i) + 1);
      out += QStringLiteral("<span style=\"color:%1\">").arg(CssRgb(Options.LineNumberColor));
      for (int pad = int(number.size()); pad < width; ++pad) out += QStringLiteral("&nbsp;");
      out += number + QStringLiteral("</span> ");
    }
    // Tab stops are counted from the start of the source line and carry on across its runs. The
    // line number in front is not counted, so tabs expand the same with and without numbers.
    int column = 0;
    bool empty = true;
    for (const TSynToken& run : lines[i]) {
      if (run.Text.isEmpty()) continue;
      QString text;
      AppendEscaped(text, run.Text, column);
      // A blank at the start of a line would collapse.
      if (empty && !Options.LineNumbers && text.startsWith(QLatin1Char(' '))) text.replace(0, 1, QStringLiteral("&nbsp;"));
      empty = false;
      // An index outside the kinds, such as -1 for text of no kind, is written unstyled. The check
      // covers both ends because an installed tokenizer may return any number.
      const QString style =
          run.Attribute >= 0 && run.Attribute < Highlighter.Attributes().size() ? SpanStyle(Highlighter.Attributes()[run.Attribute]) : QString();
      // Both values go in through one call: arg with several strings replaces all the places at
      // once, so a "%1" in the source text is not taken for a placeholder.
      if (style.isEmpty()) out += text;
      else out += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
    }
    // A paragraph without content would have no height and the empty line would vanish. With line
    // numbers on, the number already fills it.
    if (empty && !Options.LineNumbers) out += QStringLiteral("&nbsp;");
    out += QStringLiteral("</p>\r\n");
  }
  out += QStringLiteral("</div>\r\n");
  return out;
}
