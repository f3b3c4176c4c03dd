// The text of text shapes and tables in the standalone SVG: SVG text lines built from the laid-out lines
// of the shape's HTML panel, behind a foreignObject with the XHTML body when rich text is wanted; tables
// as cell backgrounds, one border path and the text of each cell.

#include "engine/export/exporter.h"
#include "engine/export/svg_writer.h"

#include "engine/export/svg_namespace.h"
#include "engine/export/svg_reader.h"
#include "engine/format/project_text.h"
#include "engine/model/curved_text.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/table.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/html/html_box.h"
#include "platform/html/html_document.h"
#include "platform/html/html_panel.h"
#include "platform/html/html_sanitize.h"
#include "platform/html/html_writer.h"
#include "platform/html/html_xhtml.h"
#include "platform/numeric.h"
#include "platform/path_data.h"

#include <QFontMetricsF>

#include <cmath>
#include <vector>

namespace {

// Narrows to single precision first, so that a value computed in double prints like the same value
// held in a Single.
QString Num(double v) { return FormatFloatTrimmed(Single(v), 2); }

// User text for element content: the XML escape, non-breaking spaces as a character reference, and no
// character XML cannot hold.
QString SvgText(const QString& AText) {
  // Works on UTF-16 units: a complete surrogate pair is copied as a whole, while a lone half is
  // dropped below.
  QString clean;
  clean.reserve(AText.size());
  for (qsizetype i = 0; i < AText.size(); ++i) {
    const char16_t c = AText.at(i).unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < AText.size() && QChar::isLowSurrogate(AText.at(i + 1).unicode())) {
      clean += AText.at(i);
      clean += AText.at(++i);
      continue;
    }
    // Of the control characters only the tab stays. Line breaks go too, since callers place each
    // visual line themselves.
    if ((c < 0x20 && c != 0x09) || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) continue;
    clean += QChar(c);
  }
  // The reference is put in after the escape; the other way round its "&" would be escaped and
  // show as text.
  return XmlEscape(clean).replace(QChar(0x00A0), QStringLiteral("&#160;"));
}

// Compares only what FirstFontName gives for each list, ignoring case, so that lists differing
// just in their fallbacks cause no extra tspan.
bool SameFamily(const QString& a, const QString& b) {
  return FirstFontName(a).compare(FirstFontName(b), Qt::CaseInsensitive) == 0;
}

// One visual line of WriteRichTextSvg, whose Text is finished markup and not plain text. A Height
// of 0 also marks a line that a block or list marker has begun and that still waits for its first
// piece.
struct TTextLine {
  QString Text;
  Integer Height = 0;  // the laid-out line height x 10; 0: not known yet
};

// The displays that make the following text start a new line. A table cell is not among them:
// WriteRichTextSvg puts a blank between cells instead, so a row stays on one line.
bool IsBlockDisplay(TDisplayStyle d) {
  return d == TDisplayStyle::dsBlock || d == TDisplayStyle::dsTable || d == TDisplayStyle::dsTableRow ||
         d == TDisplayStyle::dsListItem || d == TDisplayStyle::dsFlex;
}

}  // namespace

// Chooses between two forms. As plain text, a table goes to WriteTableSvg and other text to
// WriteRichTextSvg with evenly spaced lines. As HTML, a switch holds the foreignObject first and
// the SVG drawing second; a renderer draws only the first child whose conditions it meets, so the
// order decides which one shows.
void TVEKSvgWriter::WriteTextSvg(TStream& ABody, const TVEKTextShape& AShape, const QString&) {
  const auto* table = dynamic_cast<const TVEKTable*>(&AShape);
  if (!AShape.IsHTML() || fExporter.ExportHtmlPlaintext) {
    // A table keeps its grid also as plain text.
    if (table) {
      WriteTableSvg(ABody, *table);
    } else {
      // Plain text keeps its own body for the re-import, in a branch no renderer takes.
      if (!AShape.IsHTML() && fExporter.ExportVEKAttributes)
        Line(ABody, QStringLiteral("<switch>%1</switch>").arg(HiddenTextBody(AShape)));
      // The empty box makes WriteRichTextSvg work out the text area from the shape's margins and
      // border, and false asks for lines at a fixed pitch.
      Line(ABody, WriteRichTextSvg(AShape, TRectF(), Integer(AShape.VAlign()), false, nullptr));
    }
    return;
  }
  // Without visible text no switch is written. ExactHtmlProperty tests the same condition to know
  // whether there is a body to read back, so the two must stay alike.
  if (AShape.GetPlainText(0).trimmed().isEmpty()) return;
  const THtPanel& panel = *AShape.HtPanel();
  // Filled only while the list is empty, so the first panel that has styles supplies them for this
  // writer.
  if (fStyles.isEmpty()) fStyles = panel.Styles().ToStringList();
  Line(ABody, QStringLiteral("<switch>"));
  fExporter.IncXMLIndent();
  const TElement* body = panel.Doc().BodyElement();
  // The body starts where the canvas's does: no browser margin, and the font the canvas gives it.
  QString bodyStyle = QStringLiteral("margin:0;padding:0");
  if (body) {
    const TBaseElementStyle& bs = body->Style();
    // Font names may be quoted, and an unescaped quote would end the style attribute they are
    // written into.
    bodyStyle += QStringLiteral(";font-family:%1;font-size:%2px;color:%3")
                     .arg(XmlEscape(QuoteFontFamilies(bs.FontFamily())), Num(bs.FontSize()), AlphaColorToHex(bs.TextColor(), false));
  }
  // The text's HTML goes in cleaned, as markup that shows and never runs. Renderers without XHTML skip the
  // foreignObject and draw the text lines after it.
  Line(ABody, QStringLiteral("<foreignObject x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" style=\"overflow:visible\" "
                             "requiredExtensions=\"http://www.w3.org/1999/xhtml\"><body "
                             "xmlns=\"http://www.w3.org/1999/xhtml\" style=\"%6\">%5</body></foreignObject>")
                  .arg(Num(AShape.Margins().Left + AShape.BorderWidth()), Num(panel.Position().Y), Num(panel.Width()),
                       Num(panel.Height()),
                       THtXhtmlWriter::InnerXHTML(THtSanitizer::SafeContent(THtWriter::InnerHTML(body)).get()), bodyStyle));
  // The table's drawing is a single g element, so it counts as one alternative of the switch.
  // Several elements side by side would not work here, as only one child gets drawn.
  if (table) {
    WriteTableSvg(ABody, *table);
  } else {
    // True asks for the positions of the panel's layout, so that the fallback matches what the
    // foreignObject shows.
    const QString text = WriteRichTextSvg(AShape, TRectF(), Integer(AShape.VAlign()), true, nullptr);
    if (!text.isEmpty()) Line(ABody, text);
  }
  fExporter.DecXMLIndent();
  Line(ABody, QStringLiteral("</switch>"));
}

// Builds the body that carries plain text through a re-import. ExactHtmlProperty makes the same
// inner XHTML to foresee what will be read, so a change to the way the body is written belongs in
// both.
QString TVEKSvgWriter::HiddenTextBody(const TVEKTextShape& AShape) const {
  // The re-import takes the border from the stroke.
  const TVEKOutlineBrush* s = AShape.Stroke();
  // A missing stroke and one of kind None both count as no border.
  const Single B = s && s->Kind() != TBrushKind::None ? s->Thickness() : 0;
  const TRectF& m = AShape.Margins();
  QString style;
  if (m.Left != 0 || m.Top != 0 || m.Right != 0 || m.Bottom != 0)
    style = QStringLiteral(" style=\"--mvl-margins:%1,%2,%3,%4;\"").arg(Num(m.Left), Num(m.Top), Num(m.Right), Num(m.Bottom));
  // The border is taken off on both sides: a width of 200 with side margins of 10 and a border of
  // 2 gives x 12 and width 176. All values go in by one arg() call, so a "%1" in the user's text
  // is not mistaken for a place marker.
  return QStringLiteral("<foreignObject systemLanguage=\"x-none\" x=\"%1\" y=\"0\" width=\"%2\" height=\"0\"%3>"
                        "<body xmlns=\"http://www.w3.org/1999/xhtml\">%4</body></foreignObject>")
      .arg(Num(m.Left + B), Num(AShape.Width() - m.Left - m.Right - 2 * B), style,
           THtXhtmlWriter::InnerXHTML(AShape.HtPanel()->Doc().BodyElement()));
}

// Plays through the re-import: it rebuilds the body the export writes, reads it with SvgBodyHtml
// and compares the result with the shape's HTML. Only when they differ does it return a style
// property holding the exact HTML; otherwise the result is empty.
QString TVEKSvgWriter::ExactHtmlProperty(const TVEKTextShape& AShape) const {
  const QString html = AShape.GetHTML();
  if (html.trimmed().isEmpty()) return QString();
  // The body the re-import reads: the cleaned text of a foreignObject, or the hidden one of text drawn
  // otherwise; a table drawn as plain text has none.
  const TElement* body = AShape.HtPanel()->Doc().BodyElement();
  QString inner;
  bool hasBody = false;
  // These shapes have their body written as it is, without the sanitizer, so the comparison must
  // leave it out too.
  if (dynamic_cast<const TVEKCurvedText*>(&AShape) || (!AShape.IsHTML() && !dynamic_cast<const TVEKTable*>(&AShape))) {
    inner = THtXhtmlWriter::InnerXHTML(body);
    hasBody = true;
  } else if (AShape.IsHTML() && !fExporter.ExportHtmlPlaintext && !AShape.GetPlainText(0).trimmed().isEmpty()) {
    // The same chain of calls as for the foreignObject in WriteTextSvg. Whatever the cleaning
    // removes shows up as a difference below and brings in the exact HTML.
    inner = THtXhtmlWriter::InnerXHTML(THtSanitizer::SafeContent(THtWriter::InnerHTML(body)).get());
    hasBody = true;
  }
  // The kind of line break and any line breaks at the end do not count as a difference:
  // "a\r\nb\r\n" equals "a\nb".
  auto lines = [](QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    while (s.endsWith(QLatin1Char('\n'))) s.chop(1);
    return s;
  };
  // Without a body the re-import keeps the text a new shape has.
  const QString read = hasBody ? SvgBodyHtml(QStringLiteral("<body xmlns=\"http://www.w3.org/1999/xhtml\">%1</body>").arg(inner))
                               : AShape.DefaultHTML(QString());
  if (lines(read) == lines(html)) return QString();
  // Base64 has no quotes, semicolons or angle brackets, so any HTML fits into a style attribute
  // without further escaping.
  return QStringLiteral("--mvl-html:%1;").arg(QString::fromLatin1(html.toUtf8().toBase64()));
}

// Writes the text as one g with the base style and a text element for each visual line. It walks
// the elements in document order, gathers the lines with tspans only where a run differs from the
// base, and places the lines once their number is known, since vertical alignment depends on it.
// AStart limits the walk to one element and its content; null takes the whole body.
QString TVEKSvgWriter::WriteRichTextSvg(const TVEKTextShape& AShape, TRectF ABox, Integer AVAlign, bool ALaidOut,
                                        const TElement* AStart) {
  // From here on ALaidOut is false, and the layout is used only to find where lines break.
  if (ALaidOut) return LaidOutTextSvg(AShape, AStart);
  TVEKTextFormat f;
  AShape.GetPlainTextFormat(f, AStart);
  const Single B = AShape.BorderWidth();
  // The sides take in margin and border, top and bottom the border. A caller's own box is used
  // unchanged.
  if (ABox.IsEmpty())
    ABox = TRectF(AShape.Margins().Left + B, B, AShape.Width() - AShape.Margins().Right - B, AShape.Height() - B);
  const TAlphaColor formatColor = TAlphaColor(f.Color);
  QString base = QStringLiteral("font-family:%1;font-size:%2px;fill:%3")
                     .arg(fExporter.CssFontStack(f.FontName), QString::number(f.FontSize), AlphaColorToHex(formatColor, false));
  if (f.bold == 1) base += QStringLiteral(";font-weight:bold");
  if (f.italic == 1) base += QStringLiteral(";font-style:italic");
  if (f.underline == 1) base += QStringLiteral(";text-decoration:underline");

  const THtDocument& doc = AShape.HtPanel()->Doc();
  const TElement* body = doc.BodyElement();
  // A given start element is itself part of the walk, while the body is skipped and the walk
  // begins with the element after it.
  const TElement* start = AStart ? AStart : (body ? body->NextElement() : nullptr);
  const TElement* end = nullptr;
  if (AStart) {
    // The end is the first element behind the subtree: the next sibling, or that of the nearest
    // ancestor that has one. If there is none it stays null and the walk runs to the end of the
    // document.
    for (const TElement* e = AStart; e && !end; e = e->Parent()) end = e->NextSibling();
  } else if (body) {
    for (const TElement* e = body; e && !end; e = e->Parent()) end = e->NextSibling();
  }

  std::vector<TTextLine> lines;
  QString open;
  bool block = false;
  const TElement* lastBlock = nullptr;
  // Stands for "no piece seen yet". Later it holds the greatest Top so far, against which new
  // pieces are measured.
  Single D = -1000000;
  // Writes the closing tag but keeps the value of open, so that a run going over a line end can be
  // opened again in the next line.
  auto closeRun = [&] {
    if (!open.isEmpty() && !lines.empty()) lines.back().Text += QStringLiteral("</tspan>");
  };
  for (const TElement* e = start; e && e != end; e = e->NextElement()) {
    // A break right after the start of a block begins that block's line here. A break between
    // texts needs nothing, as the next piece's greater Top starts the line.
    if (e->HasFlag(TElementFlag::efLineBreak)) {
      if (block) lines.push_back({});
      block = false;
      continue;
    }
    if (e->IsText()) {
      const auto* text = static_cast<const TTextElement*>(e);
      const std::vector<THtLineBlock> blocks = text->LineBlocks();
      // Text without laid-out pieces leaves a pending block pending, so the line and its list
      // marker wait for text that shows.
      if (blocks.empty()) continue;
      if (block) {
        lines.push_back({});
        // The marker becomes part of the line's text, so alignment moves both together. It is
        // appended as ready markup and does not pass through SvgText.
        if (lastBlock && lastBlock->Style().Display() == TDisplayStyle::dsListItem) {
          switch (lastBlock->Style().ListStyleType()) {
            case TListStyleType::lsNone: break;
            case TListStyleType::lsCircle:
            case TListStyleType::lsDisc:
            case TListStyleType::lsSquare: lines.back().Text += QStringLiteral("&#160;&#160;\u2022 "); break;
            default:
              // TagIndex counts from 0, so the first item reads "1. ". Indexes below 10 get two
              // blanks in front, higher ones a single blank.
              lines.back().Text += (lastBlock->TagIndex() < 10 ? QStringLiteral("&#160;&#160;") : QStringLiteral("&#160;")) +
                                   QString::number(lastBlock->TagIndex() + 1) + QStringLiteral(". ");
          }
        }
      } else if (lines.empty()) {
        // Text before any block starts a line of its own.
        lines.push_back({});
      }
      // Kept in tenths, so that the Integer field holds one decimal: a line height of 18.46
      // becomes 185.
      const Integer height = Integer(Round(double(text->LineHeight()) * 10));
      // A piece starts a new line when its Top lies more than half the base font size below the
      // greatest Top so far. At 16 px that is more than 8 px, so slightly shifted runs stay in
      // their line.
      for (const THtLineBlock& lb : blocks) {
        // A line just begun (by a block or a list marker) takes the first piece below; only a line that
        // holds laid-out text already makes the next visual line a new one.
        if (lb.Top > D + f.FontSize / 2.0f && D > -1000000 && lines.back().Height != 0) {
          // A tspan cannot reach from one text element into the next, so the run is closed here
          // and opened again with the same style in the new line.
          closeRun();
          lines.push_back({QString(), height});
          if (!open.isEmpty()) lines.back().Text += QStringLiteral("<tspan style=\"%1\">").arg(XmlEscape(open));
        } else if (lines.back().Height == 0) {
          lines.back().Height = height;
        }
        // The maximum keeps a raised piece from pulling the mark up; the normal text after it
        // would otherwise look like a new line.
        D = std::max(D, lb.Top);
        const TBaseElementStyle& s = (lb.Element ? static_cast<const TElement*>(lb.Element) : e)->Style();
        QString run;
        // The run lists only what differs from the base style, so text in the base style yields an
        // empty run and needs no tspan.
        if (!SameFamily(s.FontFamily(), f.FontName)) run += QStringLiteral("font-family:%1;").arg(fExporter.CssFontStack(s.FontFamily()));
        if (s.FontSizePx() != f.FontSize) run += QStringLiteral("font-size:%1px;").arg(s.FontSizePx());
        if (s.TextColor() != formatColor) run += QStringLiteral("fill:%1;").arg(AlphaColorToHex(s.TextColor(), false));
        const bool bold = s.TextStyle() & THtTextStyle::Bold, italic = s.TextStyle() & THtTextStyle::Italic,
                   underline = s.TextStyle() & THtTextStyle::Underline;
        if (bold != (f.bold == 1)) run += bold ? QStringLiteral("font-weight:bold;") : QStringLiteral("font-weight:normal;");
        if (italic != (f.italic == 1)) run += italic ? QStringLiteral("font-style:italic;") : QStringLiteral("font-style:normal;");
        if (underline != (f.underline == 1))
          run += underline ? QStringLiteral("text-decoration:underline;") : QStringLiteral("text-decoration: none;");
        // Drops the trailing semicolon; an empty run is left as it is.
        run.chop(run.endsWith(QLatin1Char(';')) ? 1 : 0);
        // The old tspan must be closed before another opens, as runs stand side by side and are
        // never nested.
        if (!open.isEmpty() && !lines.back().Text.isEmpty() && run != open) {
          lines.back().Text += QStringLiteral("</tspan>");
          open.clear();
        }
        if (run != base && run != open) {
          open = run;
          if (!run.isEmpty()) lines.back().Text += QStringLiteral("<tspan style=\"%1\">").arg(XmlEscape(run));
        }
        lines.back().Text += SvgText(lb.Text);
      }
      // A run ends with its text element, even when the next one has the same style.
      closeRun();
      open.clear();
      block = false;
      continue;
    }
    const TDisplayStyle display = e->Style().Display();
    // A block is only noted here, and its line begins when text follows. Blocks nested in one
    // another, such as a paragraph in a div, therefore make one line and not two.
    if (IsBlockDisplay(display)) {
      lastBlock = e;
      block = true;
    } else if (display == TDisplayStyle::dsTableCell && !lines.empty()) {
      // Keeps the texts of neighbouring cells apart, since cells begin no line.
      lines.back().Text += QLatin1Char(' ');
    }
  }

  double X = ABox.Left;
  // The renderer does the horizontal alignment through text-anchor; X is only the anchor point. In
  // a box from 10 to 110, centred text gets x 60.
  switch (f.Align) {
    case 1:
      X = ABox.Left + (ABox.Right - ABox.Left) / 2.0;
      base += QStringLiteral(";text-anchor:middle");
      break;
    case 2:
      X = ABox.Right;
      base += QStringLiteral(";text-anchor:end");
      break;
    default: break;
  }
  // The block of N lines is aligned as a whole, then moved down by the font size to get from the
  // line's top to its baseline. For two lines of 16 px centred in a box from 0 to 100, the pitch
  // is 19.2, the block starts at 30.8 and the baselines are 46.8 and 66.
  const double P = f.FontSize * 1.2, N = double(lines.size());
  double Y = ABox.Top;
  if (AVAlign == 1) Y = ABox.Top + (ABox.Height() - N * P) / 2;
  if (AVAlign == 2) Y = ABox.Bottom - N * P;
  if (!ALaidOut) Y += f.FontSize;
  QString result;
  for (const TTextLine& l : lines) {
    if (!l.Text.trimmed().isEmpty()) {
      if (ALaidOut) Y += l.Height / 10.0;
      result += QStringLiteral("<text x=\"%1\" y=\"%2\" dy=\"-0.12em\" style=\"white-space:pre\">%3</text>")
                    .arg(Num(X), Num(Y), l.Text);
    }
    // Lines without visible text write no element but still take up their pitch, so a gap in the
    // text remains.
    if (!ALaidOut) Y += P;
  }
  const TRectF& m = AShape.Margins();
  if (fExporter.ExportVEKAttributes && (m.Left != 0 || m.Top != 0 || m.Right != 0 || m.Bottom != 0))
    base += QStringLiteral(";--mvl-margins:%1,%2,%3,%4;").arg(Num(m.Left), Num(m.Top), Num(m.Right), Num(m.Bottom));
  // The base style is escaped as a whole because the font stack may hold quotes. The runs in the
  // result were escaped when they were added.
  return QStringLiteral("<g style=\"%1\">%2</g>").arg(XmlEscape(base), result);
}

// Writes the pieces of the panel's layout with absolute positions, for the whole body or, with
// AStart, for one element such as a table cell. The base style and the run differences follow the
// scheme of WriteRichTextSvg, but each tspan has its own x and y, so no text-anchor is needed for
// the text itself.
QString TVEKSvgWriter::LaidOutTextSvg(const TVEKTextShape& AShape, const TElement* AStart) {
  TVEKTextFormat f;
  AShape.GetPlainTextFormat(f, AStart);
  const TAlphaColor formatColor = TAlphaColor(f.Color);
  QString base = QStringLiteral("font-family:%1;font-size:%2px;fill:%3")
                     .arg(fExporter.CssFontStack(f.FontName), QString::number(f.FontSize), AlphaColorToHex(formatColor, false));
  if (f.bold == 1) base += QStringLiteral(";font-weight:bold");
  if (f.italic == 1) base += QStringLiteral(";font-style:italic");
  if (f.underline == 1) base += QStringLiteral(";text-decoration:underline");

  const THtPanel& panel = *AShape.HtPanel();
  const THtDocument& doc = panel.Doc();
  // The pieces are measured from the panel, so its position is added to get the shape's
  // coordinates.
  const TPointF origin = panel.Position();
  const TElement* body = doc.BodyElement();
  const TElement* start = AStart ? AStart : (body ? body->NextElement() : nullptr);
  const TElement* end = nullptr;
  // As in WriteRichTextSvg, the first element behind the subtree, or null for the rest of the
  // document.
  for (const TElement* e = AStart ? AStart : body; e && !end; e = e->Parent()) end = e->NextSibling();

  // Every laid-out piece is placed where the canvas lays it out: its line, its left edge and its
  // baseline, so that alignment, justification, shifted runs and the blanks between runs need no
  // renderer's layout. One text element per visual line.
  struct TLine {
    QString Text;
    Single Top = 0;
  };
  std::vector<TLine> lines;
  QString highlights;
  // A list item whose marker waits for the first piece of its text, because only that piece gives
  // the baseline and left edge the marker needs.
  const TElement* pendingMarker = nullptr;
  const TElement* lastBlock = nullptr;
  bool block = false;
  for (const TElement* e = start; e && e != end; e = e->NextElement()) {
    if (!e->IsText()) {
      const TDisplayStyle display = e->Style().Display();
      if (IsBlockDisplay(display)) {
        lastBlock = e;
        block = true;
      }
      continue;
    }
    const std::vector<THtLineBlock> blocks = static_cast<const TTextElement*>(e)->LineBlocks();
    if (blocks.empty()) continue;
    // The item counts only when it is the nearest block begun before the text. Clearing block
    // afterwards keeps later texts of the same item from getting a marker again.
    if (block && lastBlock && lastBlock->Style().Display() == TDisplayStyle::dsListItem) pendingMarker = lastBlock;
    block = false;
    for (const THtLineBlock& lb : blocks) {
      // Pieces whose Tops differ by at most half a pixel share a text element. Each tspan carries
      // its own position, so this grouping moves nothing on the page.
      if (lines.empty() || std::fabs(lb.Top - lines.back().Top) > 0.5f) lines.push_back({QString(), lb.Top});
      TLine& line = lines.back();
      const double x = origin.X + lb.Left, y = origin.Y + lb.Top + lb.Baseline;
      if (pendingMarker) {
        const TBaseElementStyle& ms = pendingMarker->Style();
        QString marker;
        switch (ms.ListStyleType()) {
          case TListStyleType::lsNone: break;
          case TListStyleType::lsCircle:
          case TListStyleType::lsDisc:
          case TListStyleType::lsSquare:
            // The bullet stands left of the text by a distance that grows with the ascent: an
            // ascent of 15 gives 10 + 8, so 18 px.
            marker = QStringLiteral("<tspan x=\"%1\" y=\"%2\" style=\"font-size:%3px\">\u2022</tspan>")
                         .arg(Num(x - (std::floor(lb.Ascent * 2 / 3) + 8)), Num(y), QString::number(ms.FontSizePx()));
            break;
          // The first arg() call fills %1 to %5, and the second puts the number into the remaining
          // %6. TagIndex counts from 0, hence the 1 added.
          default:
            // The number in the item's own font, ending where the item's text begins.
            marker = QStringLiteral("<tspan x=\"%1\" y=\"%2\" style=\"font-size:%3px;font-weight:%4;font-style:%5;"
                                    "text-anchor:end\">%6. </tspan>")
                         .arg(Num(x), Num(y), QString::number(ms.FontSizePx()),
                              (ms.TextStyle() & THtTextStyle::Bold) ? QStringLiteral("bold") : QStringLiteral("normal"),
                              (ms.TextStyle() & THtTextStyle::Italic) ? QStringLiteral("italic") : QStringLiteral("normal"))
                         .arg(pendingMarker->TagIndex() + 1);
        }
        line.Text += marker;
        // Cleared also when the list style is none, so that the marker is dealt with once, at the
        // first piece.
        pendingMarker = nullptr;
      }
      const TElement* owner = lb.Element ? static_cast<const TElement*>(lb.Element) : e;
      const TBaseElementStyle& st = owner->Style();
      QString run;
      if (!SameFamily(st.FontFamily(), f.FontName)) run += QStringLiteral("font-family:%1;").arg(fExporter.CssFontStack(st.FontFamily()));
      if (st.FontSizePx() != f.FontSize) run += QStringLiteral("font-size:%1px;").arg(st.FontSizePx());
      if (st.TextColor() != formatColor) run += QStringLiteral("fill:%1;").arg(AlphaColorToHex(st.TextColor(), false));
      // Opacity has a property of its own and is tested apart from the colour difference, so a
      // translucent run gets it even when its colour equals the base.
      if ((AlphaOf(st.TextColor()) != 255)) run += QStringLiteral("fill-opacity:%1;").arg(AlphaOpacityText(st.TextColor()));
      const bool bold = st.TextStyle() & THtTextStyle::Bold, italic = st.TextStyle() & THtTextStyle::Italic,
                 underline = st.TextStyle() & THtTextStyle::Underline, strike = st.LineThrough();
      if (bold != (f.bold == 1)) run += bold ? QStringLiteral("font-weight:bold;") : QStringLiteral("font-weight:normal;");
      if (italic != (f.italic == 1)) run += italic ? QStringLiteral("font-style:italic;") : QStringLiteral("font-style:normal;");
      // One property holds both kinds of line, so a struck run must name its underline again even
      // if the base has it: the value is then "underline line-through".
      if (underline != (f.underline == 1) || strike) {
        QString decoration = underline ? QStringLiteral("underline") : QString();
        if (strike) decoration += decoration.isEmpty() ? QStringLiteral("line-through") : QStringLiteral(" line-through");
        run += QStringLiteral("text-decoration:%1;").arg(decoration.isEmpty() ? QStringLiteral("none") : decoration);
      }
      if (st.LetterSpacing() != 0) run += QStringLiteral("letter-spacing:%1px;").arg(Num(st.LetterSpacing()));
      if (st.WordSpacing() != 0) run += QStringLiteral("word-spacing:%1px;").arg(Num(st.WordSpacing()));
      // A justified line: its blanks take up what the words leave of the laid-out width. Each word is
      // placed on its own, as not every renderer spaces words.
      QList<std::pair<double, QString>> pieces{{x, lb.Text}};
      if (st.TextAlign() == THAlign::thJustify) {
        // Blanks in a row give empty words, which have no advance but still count for a gap, so
        // they widen the space as they should.
        const QStringList words = lb.Text.trimmed().split(QLatin1Char(' '));
        if (words.size() > 1) {
          const QFontMetricsF metrics(HtFontFor(st).Font);
          const double letter = double(st.LetterSpacing());
          auto advance = [&](const QString& t) { return metrics.horizontalAdvance(t) + letter * double(t.size()); };
          double natural = 0;
          for (const QString& w : words) natural += advance(w);
          // The width left over is shared among the gaps. Words of 40, 50 and 60 in a width of 200
          // leave 50 for two gaps, so they start at 0, 65 and 140 from x.
          const double gap = (double(lb.Width) - natural) / double(words.size() - 1);
          // Unless the gap is clearly wider than a normal blank the line was not stretched, as
          // with the last line of a paragraph, and it stays one piece with its blanks.
          if (gap > advance(QStringLiteral(" ")) + 0.5) {
            pieces.clear();
            double at = x;
            for (const QString& w : words) {
              pieces.append({at, w});
              at += advance(w) + gap;
            }
          }
        }
      }
      run.chop(run.endsWith(QLatin1Char(';')) ? 1 : 0);
      // An inline background (a highlight) lies under its run's glyph box.
      for (const TElement* h = owner; h && h->Style().Display() == TDisplayStyle::dsInline; h = h->Parent()) {
        if (!h->Style().BackgroundPresent() || AlphaOf(h->Style().BackgroundColor()) == 0) continue;
        const TAlphaColor bg = h->Style().BackgroundColor();
        // One rectangle spans the whole piece, so the gaps between the words of a justified line
        // are covered as well. Its top is the baseline less the ascent.
        highlights += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"%6></rect>")
                          .arg(Num(x), Num(y - lb.Ascent), Num(lb.Width), Num(lb.Ascent + lb.Descent),
                               AlphaColorToHex(bg, false),
                               AlphaOf(bg) == 255 ? QString() : QStringLiteral(" fill-opacity=\"%1\"").arg(AlphaOpacityText(bg)));
        // Only the nearest visible background is drawn; those of outer elements are left out.
        break;
      }
      for (const auto& [px, text] : pieces)
        line.Text += QStringLiteral("<tspan x=\"%1\" y=\"%2\"%3>%4</tspan>")
                         .arg(Num(px), Num(y), run.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(XmlEscape(run)),
                              SvgText(text));
    }
  }
  // SVG paints in document order, so the rectangles must come before all text to lie under it.
  QString result = highlights;
  for (const TLine& l : lines)
    if (!l.Text.isEmpty()) result += QStringLiteral("<text xml:space=\"preserve\" style=\"white-space:pre\">%1</text>").arg(l.Text);
  const TRectF& m = AShape.Margins();
  if (fExporter.ExportVEKAttributes && (m.Left != 0 || m.Top != 0 || m.Right != 0 || m.Bottom != 0))
    base += QStringLiteral(";--mvl-margins:%1,%2,%3,%4;").arg(Num(m.Left), Num(m.Top), Num(m.Right), Num(m.Bottom));
  return QStringLiteral("<g style=\"%1\">%2</g>").arg(XmlEscape(base), result);
}

// Returns the fill attribute for a rect and, for a gradient, adds its definition to fDefinitions.
// APrefix becomes part of the gradient's id, so it has to differ for each table and cell in the
// document; otherwise one would refer to another's gradient.
QString TVEKSvgWriter::TableCellFill(const TElement* AElement, const QString& APrefix) {
  using F = TVEKCustomShape::TFillType;
  F type = F::None;
  TAlphaColor c1 = 0, c2 = 0;
  Integer direction = 0;
  TVEKTable::GetFillFromElement(AElement, type, c1, c2, direction);
  switch (type) {
    case F::Color: return QStringLiteral("fill=\"%1\"").arg(AlphaColorToHex(c1, false));
    case F::GradientLinear:
    case F::GradientRadial: {
      const bool linear = type == F::GradientLinear;
      QString d;
      if (linear) {
        TPointF start, stop;
        // The points are fractions of the box and are written as whole percentages: 0.5 becomes
        // 50%.
        GradientPoints(direction, start, stop);
        d = QStringLiteral("<linearGradient id=\"%1gradient\" x1=\"%2%\" y1=\"%3%\" x2=\"%4%\" y2=\"%5%\">")
                .arg(APrefix, QString::number(Round(start.X * 100.0)), QString::number(Round(start.Y * 100.0)),
                     QString::number(Round(stop.X * 100.0)), QString::number(Round(stop.Y * 100.0)));
      } else {
        d = QStringLiteral("<radialGradient id=\"%1gradient\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">").arg(APrefix);
      }
      d += QStringLiteral("<stop offset=\"0%\" style=\"stop-color:%1;stop-opacity:%2\"></stop>")
               .arg(AlphaColorToHex(c1, false), AlphaOpacityText(c1));
      d += QStringLiteral("<stop offset=\"100%\" style=\"stop-color:%1;stop-opacity:%2\"></stop>")
               .arg(AlphaColorToHex(c2, false), AlphaOpacityText(c2));
      d += linear ? QStringLiteral("</linearGradient>") : QStringLiteral("</radialGradient>");
      fDefinitions.append(d);
      // Must name the same id as the definition added above.
      return QStringLiteral("fill=\"url(#%1gradient)\"").arg(APrefix);
    }
    default: return QString();
  }
}

// Writes the table's fill, then for each cell its background and text, and last a single path with
// all border lines. Cells are worked out in coordinates that start inside the outer border, which
// is why B is added wherever a position is written.
void TVEKSvgWriter::WriteTableSvg(TStream& ABody, const TVEKTable& ATable) {
  const TTableElement* table = ATable.Table();
  const TVEKOutlineBrush* stroke = ATable.Stroke();
  const bool stroked = stroke && stroke->Kind() != TBrushKind::None;
  // The geometry uses a whole border width, and 0 without a stroke, so that the same formulas
  // serve tables without borders.
  const Int64 B = stroked ? Round(stroke->Thickness()) : 0;
  // The outer line's centre: 0 for a width of 1, 0.5 for 2 and 1 for 3.
  const double O = (B - 1) / 2.0;
  const TRectF R = ATable.LocalRect();
  Line(ABody, QStringLiteral("<g>"));
  fExporter.IncXMLIndent();
  TPathData border;
  if (stroked) border.AddRectangle(TRectF(Single(O), Single(O), Single(R.Right - O - 1), Single(R.Bottom - O - 1)));
  if (ATable.FillType() != TVEKCustomShape::TFillType::None && table)
    // Marked as the table's own fill: the cells' rectangles beside it are no fill of the table.
    Line(ABody, QStringLiteral("<rect class=\"%6\" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" %5></rect>")
                    .arg(Num(R.Left), Num(R.Top), Num(R.Width() - 1), Num(R.Height() - 1), TableCellFill(table, ATable.Name()),
                         QLatin1String(kSvgTableFillClass)));
  const Integer rows = table ? table->RowCount() : 0, cols = table ? table->ColCount() : 0;
  if (rows > 0 && cols > 0) {
    double S = 0;
    for (Integer r = 0; r < rows; ++r) S += table->RowHeight(r);
    // The height that rows and border lines leave over is shared evenly among the rows. With a
    // height of 100, three rows of 20 and a border of 1, it is (100 - 60 - 4) / 3 = 12 for each.
    const double E = (R.Height() - S - (rows + 1) * double(B)) / rows;
    const double half = B / 2.0;
    // Snaps an inner line to the raster of the outer one: whole numbers for odd widths, halves for
    // even ones. For v = 30.2 a width of 1 gives 31 and a width of 2 gives 32.5.
    auto g = [B, half](double v) {
      return B % 2 == 0 ? double(Round(B + v - half + B)) - 0.5 : double(Round(B + v - half + B - 0.5));
    };
    // Running sums of the column widths, so a cell finds its left edge by its column even when
    // positions before it have no cell.
    std::vector<double> colLeft(size_t(cols) + 1, 0);
    for (Integer c = 0; c < cols; ++c) colLeft[size_t(c) + 1] = colLeft[size_t(c)] + table->ColumnWidth(c);
    const TTableElement::TGrid grid = table->Grid();
    double top = 0;
    for (Integer r = 0; r < rows; ++r) {
      double left = 0, right = 0, bottom = top;
      for (Integer c = 0; c < cols;) {
        bottom = top;
        const TTableCell* cell = grid.At(r, c);
        // A grid position without a cell draws nothing and is stepped over.
        if (!cell) {
          ++c;
          left = right + B;
          continue;
        }
        // Spans are cut to the grid: a span of 5 in column index 2 of 4 columns becomes 2. The
        // lower bound of 1 also keeps the column loop moving on.
        const Integer colSpan = std::max(1, std::min(cell->ColSpan(), cols - c));
        const Integer rowSpan = std::max(1, std::min(cell->RowSpan(), rows - r));
        left = colLeft[size_t(c)];
        right = left;
        for (Integer k = 0; k < colSpan; ++k) right += table->ColumnWidth(c + k) + half;
        right -= B;
        const bool lastCol = c + colSpan >= cols, lastRow = r + rowSpan >= rows;
        // The last column ends at the table's own width and not at the sum of the columns, so
        // rounding leaves no gap before the outer border. The last row does the same with the
        // height.
        if (lastCol) right = double(Round(R.Width())) - 2.0 * B;
        for (Integer k = 1; k <= rowSpan; ++k) {
          bottom += table->RowHeight(r + k - 1) + E;
          // Spacing is added only between the rows a cell spans, not after the last of them.
          if (k < rowSpan) bottom += table->CellSpacingV();
        }
        if (lastRow) bottom = double(Round(R.Height())) - 2.0 * B;
        if (stroked) {
          // Only the lines to the right of and below a cell are drawn; at the table's edge the
          // outer rectangle already supplies them.
          if (!lastCol) {
            const double x = g(right);
            border.MoveTo(TPointF(Single(x), Single(top)));
            border.LineTo(TPointF(Single(x), Single(B + bottom + B - (lastRow ? B : 0))));
          }
          if (!lastRow) {
            const double y = g(bottom);
            border.MoveTo(TPointF(Single(B + left), Single(y)));
            border.LineTo(TPointF(Single(B + right + B - (lastCol ? B : 0)), Single(y)));
          }
        }
        // The background reaches half a border width beyond the cell on each side, so it ends
        // under the middle of the lines. The gradient prefix takes row and column from 1, as in
        // "T_1_2" for a table named T.
        if (cell->Style().BackgroundPresent())
          Line(ABody, QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" %5></rect>")
                          .arg(Num(B + left - half), Num(B + top - half), Num(right - left + B), Num(bottom - top + B),
                               TableCellFill(cell, QStringLiteral("%1_%2_%3").arg(ATable.Name()).arg(r + 1).arg(c + 1))));
        const double P = ATable.CellPadding();
        const TVertAlign va = cell->Style().VerticalAlign();
        const Integer valign = va == TVertAlign::vaBottom ? 2 : va == TVertAlign::vaMiddle ? 1 : 0;
        const TRectF box(Single(B + left + P + 1), Single(B + top + P + 1), Single(right - P - 1), Single(bottom - P));
        // With the cell as start element only its own content is written, at the positions of the
        // panel's layout. This holds for the plain text export of a table too.
        const QString text = WriteRichTextSvg(ATable, box, valign, true, cell);
        if (!text.isEmpty()) Line(ABody, text);
        c += colSpan;
        left = right + B;
      }
      top = bottom + B;
    }
  }
  // The path has content only when there is a stroke, so the stroke can be used here without
  // another test.
  if (!border.IsEmpty()) {
    // The line is drawn in its real thickness, while the positions above use the rounded one.
    const Single t = stroke->Thickness();
    const TAlphaColor color = stroke->Color();
    QString attrs = QStringLiteral("stroke-width=\"%1\" stroke=\"%2\" stroke-linecap=\"butt\"").arg(Num(t), AlphaColorToHex(color, false));
    if ((color >> 24) != 255) attrs += QStringLiteral(" stroke-opacity=\"%1\"").arg(AlphaOpacityText(color));
    const QString dashes = SvgDashArray(stroke->DashArray(), t);
    if (!dashes.isEmpty()) attrs += QStringLiteral(" stroke-dasharray=\"%1\"").arg(dashes);
    // Written after all cells, so that the lines lie over the backgrounds. SVG gives a path no x,
    // y, width or height, so these do not change the drawing.
    Line(ABody, QStringLiteral("<path x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" d=\"%5\" fill=\"none\" %6></path>")
                    .arg(Num(R.Left), Num(R.Top), Num(R.Width()), Num(R.Height()), TVEKExporter::PathDataText(border).trimmed(), attrs));
  }
  fExporter.DecXMLIndent();
  Line(ABody, QStringLiteral("</g>"));
}
