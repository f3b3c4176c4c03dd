// The document level of the SVG re-import: telling our files from foreign ones, the canvas settings of
// the root, and the reading rules the element readers share.

#include "engine/export/svg_reader.h"

#include "engine/export/svg_namespace.h"
#include "engine/format/project_document.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_text.h"
#include "engine/format/xml_helpers.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/frame.h"
#include "engine/model/text_forms.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <QStringList>

namespace {

// Decides whether an SVG is one of our own documents and, if so, rebuilds the canvas from it. The
// stream overload parses once to test the root, then either reads the parsed tree or rewinds and
// hands the same bytes to ImportSVG; the file overload goes through it, while the text overload
// takes own documents only. Reading clears the canvas, applies the root's settings and imports the
// object groups into one new frame. The style and transform lookups give the caller's default when
// a value is missing, so the code using them needs no error path.
QString AttrText(const pugi::xml_node& AElement, const char* AName) { return XmlAttrText(AElement, AName); }

// Whether the root marks the document as one of ours.
bool IsOwnDocument(const pugi::xml_node& ARoot) {
  // This is a plain attribute lookup on the root, not namespace resolution. A declaration with an
  // empty value counts as foreign.
  const QString name = QStringLiteral("xmlns:") + QLatin1String(kMvlNamespacePrefix);
  return !XmlAttrText(ARoot, name.toLatin1().constData()).isEmpty();
}

void ParseSvg(pugi::xml_document& ADoc, const QByteArray& ABytes) {
  XmlParse(ADoc, ABytes, kXmlParseOptions, {kSvgImportMaxDepth, kSvgImportMaxElements});
}

}  // namespace

// ---- Reading rules ----

QString SvgStyleValue(const QString& AStyle, const QString& AName, const QString& ADefault) {
  if (AName.isEmpty()) return ADefault;
  const qsizetype at = AStyle.indexOf(AName, 0, Qt::CaseInsensitive);
  if (at < 0) return ADefault;
  QString value;
  bool quoted = false, started = false;
  // Quotes only switch the meaning of ";" and are dropped. With the name font-family, the text
  // font-family:"A;B",C;fill:red gives A;B,C.
  for (qsizetype i = at + AName.size(); i < AStyle.size(); ++i) {
    const QChar c = AStyle.at(i);
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
    } else if (c == QLatin1Char(':')) {
      // Nothing is collected before a colon, so blanks between the name and the colon do not reach
      // the value.
      started = true;
    } else if (c == QLatin1Char(';') && !quoted) {
      break;
    } else if (started) {  // a ";" inside quotes too: a font family "A;B" keeps it
      value += c;
    }
  }
  // Blanks and control characters both go.
  qsizetype first = 0, last = value.size();
  while (first < last && value.at(first).unicode() <= ' ') ++first;
  while (last > first && value.at(last - 1).unicode() <= ' ') --last;
  value = value.mid(first, last - first);
  return value.isEmpty() ? ADefault : value;
}

// For example, "translate(5)" with the default (0,0) gives (5,0), while "scale(2)" gives (2,2).
// The bracket is part of the search, so the name must stand directly before it.
TPointF SvgTransformValue(const QString& ATransform, const QString& AName, const TPointF& ADefault) {
  const qsizetype at = ATransform.indexOf(AName + QLatin1Char('('), 0, Qt::CaseInsensitive);
  if (at < 0) return ADefault;
  const qsizetype open = at + AName.size() + 1;
  const qsizetype close = ATransform.indexOf(QLatin1Char(')'), open);
  // Without a closing bracket the length is -1, which makes mid() take the rest of the text.
  const std::vector<Single> numbers = ParseFloatList(ATransform.mid(open, close < 0 ? -1 : close - open));
  TPointF result = ADefault;
  if (!numbers.empty()) {
    result.X = numbers[0];
    if (AName.compare(QLatin1String("scale"), Qt::CaseInsensitive) == 0) result.Y = numbers[0];
  }
  if (numbers.size() >= 2) result.Y = numbers[1];
  return result;
}

QString SvgCanvasCss(const QString& AStyleText) {
  QString text = AStyleText;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QStringList lines = text.split(QLatin1Char('\n'));
  // The writer begins the content with a line break and ends it with the indentation of the closing
  // tag; each line stands one TAB deeper than that. A document written compact has neither.
  QString indent;
  // At least two lines are needed, so that last() still has a line to look at once the first is
  // removed.
  if (lines.size() >= 2 && lines.first().isEmpty()) {
    lines.removeFirst();
    // A last line of one TAB gives an indent of two TABs. When the last line is not blank, it
    // stays as content and no indentation is removed.
    if (lines.last().trimmed().isEmpty()) indent = lines.takeLast() + QLatin1Char('\t');
  }
  // The last marker line is the writer's: generated lines never hold one.
  const QString marker = QLatin1String(kSvgGeneratedStylesMarker);
  for (qsizetype i = lines.size() - 1; i >= 0; --i)
    if (lines.at(i).trimmed() == marker) {
      lines = lines.mid(0, i);
      break;
    }
  if (!indent.isEmpty())
    for (QString& l : lines)
      if (l.startsWith(indent)) l.remove(0, indent.size());
  return lines.join(QStringLiteral("\r\n"));
}

// ---- The document ----

TVEKSvgImport::TVEKSvgImport(TVEKReader& AReader, const pugi::xml_node& ARoot, const QString& AFileName)
    : fReader(AReader), fRoot(ARoot), fFileName(AFileName) {}

pugi::xml_node TVEKSvgImport::FindDefsNode(const char* AName, const QString& AId) const {
  const pugi::xml_node defs = XmlDirectChild(fRoot, "defs");
  if (!defs) return pugi::xml_node();
  const bool any = qstrcmp(AName, "*") == 0;
  const QByteArray id = AId.toUtf8();
  for (pugi::xml_node c = defs.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || (!any && !XmlNameIs(c, AName))) continue;
    if (id == c.attribute("id").value()) return c;
  }
  return pugi::xml_node();
}

// The order matters: the canvas is emptied first, its size is set before the frame copies it, and
// the object groups come last because they rely on the canvas settings.
bool TVEKSvgImport::ReadDocument() {
  TVEKCanvas& canvas = *fReader.Canvas();
  TVEKCanvasConfig& config = *canvas.Config();
  canvas.Clear();
  const Single w = XmlAttrSingle(fRoot, "width", 800), h = XmlAttrSingle(fRoot, "height", 600);
  canvas.SetSize(w, h);
  const QString style = AttrText(fRoot, "style");
  if (!style.isEmpty()) {
    // A style without a background colour gives the same transparent white as a root without a
    // style.
    canvas.SetBackgroundColor(HexToAlphaColor(SvgStyleValue(style, QStringLiteral("background-color"), QStringLiteral("#00FFFFFF"))));
    config.AutosizeOnSave =
        SvgStyleValue(style, QStringLiteral("--mvl-autosize")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  } else {
    canvas.SetBackgroundColor(0x00FFFFFF);
    config.AutosizeOnSave = false;
  }
  if (const pugi::xml_node css = XmlDirectChild(fRoot, "style")) canvas.CSS()->SetText(SvgCanvasCss(XmlText(css)));
  // The colour scheme comes before the objects: what they take from it is read with it.
  if (const pugi::xml_node scheme = XmlDirectChild(XmlDirectChild(fRoot, "metadata"), kSvgColorSchemeElement))
    ReadColorSchemeElement(scheme, *canvas.ColorScheme());
  config.MetaTitle = XmlText(XmlDirectChild(fRoot, "title"));
  config.MetaDescription = XmlText(XmlDirectChild(fRoot, "desc"));

  auto* frame = new TVEKFrame(&canvas);
  frame->SetParent(&canvas);
  frame->SetFramePosition(TVEKObject::TVEKFramePosition::Fit);
  // The frame covers the whole canvas: at 800 by 600 its position is (400, 300).
  frame->SetSize(canvas.Width(), canvas.Height());
  frame->SetPosition(canvas.Width() / 2, canvas.Height() / 2);
  frame->SetScale(TPointF(1, 1));
  frame->SetIsFrame(true);
  frame->SetName(QStringLiteral("slide1"));

  bool result = false;
  {
    frame->BeginUpdate();
    // The destructor ends the update and then recalculates the canvas size, also when the import
    // throws. Without it an exception would leave the frame between BeginUpdate and EndUpdate.
    struct TEndUpdate {
      TVEKFrame& Frame;
      TVEKCanvas& Canvas;
      ~TEndUpdate() {
        Frame.EndUpdate();
        Canvas.DoCalcSize();
      }
    } endUpdate{*frame, canvas};
    result = ImportSvgElement(fRoot, *frame);
  }
  return result;
}

// ---- TVEKReader's SVG overloads ----

bool TVEKReader::LoadFromSVG(const QString& AFileName) {
  try {
    TFileStream file(AFileName, TFileMode::fmOpenRead);
    // The name travels along because pictures stored beside the document are looked up relative to
    // it.
    return LoadFromSVG(file, AFileName);
  } catch (const Exception&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

bool TVEKReader::LoadFromSVG(TStream& AStream, const QString& AFileName) {
  // The stream need not begin at zero, so its position on entry is kept for the second read.
  const Int64 start = AStream.Position();
  pugi::xml_document doc;
  ParseSvg(doc, AStream.ReadRemaining());
  if (IsOwnDocument(doc.document_element())) return LoadFromSVG(doc, AFileName);
  // Frees the parsed tree before the foreign import reads the same bytes again.
  doc.reset();
  AStream.SetPosition(start);
  return ImportSVG(AStream, AFileName);
}

bool TVEKReader::LoadFromSVG(const QString& ASvgData, const QString& AFileName) {
  pugi::xml_document doc;
  // Only the parse is guarded. Exceptions thrown while the model is being built go to the caller.
  try {
    ParseSvg(doc, ASvgData.toUtf8());
  } catch (const Exception&) {
    return false;
  }
  if (!IsOwnDocument(doc.document_element())) return false;
  return LoadFromSVG(doc, AFileName);
}

bool TVEKReader::LoadFromSVG(const pugi::xml_document& XML, const QString& AFileName) {
  TVEKSvgImport import(*this, XML.document_element(), AFileName);
  return import.ReadDocument();
}
