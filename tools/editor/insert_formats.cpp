/*
 * Turns a kind of object, a font or the table dialog's texts into the names, sizes and HTML a new
 * object starts with. The functions keep no state and change no object; the default font is read
 * from the global settings. InsertTableSize limits what was typed, and TableHTML builds markup
 * from such numbers. A format to copy is sought in two ways: FindFormatSibling walks live
 * children, while GetDefaultStyleName just builds the name of a stored default. Both tell step
 * callouts apart by step type.
 */
#include "tools/editor/insert_formats.h"

#include "editor/dialogs/insert_table.h"
#include "editor/shell/userdata.h"
#include "engine/model/callout.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "tools/editor/insert_messages.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kDefaultStylePrefix = QStringLiteral("DEFAULTSTYLE_ZORBIX_");

}  // namespace

TNewTextFont DefaultNewTextFont() {
  if (!Userdata) return {CssFontFamily(QStringLiteral("Arial")), 36};
  return {CssFontFamily(Userdata->CanvasDefFontName), int(Userdata->CanvasDefFontSize)};
}

// Walks the children from last to first, since the last one lies on top, and returns the first
// match. With the children shape A, a group holding shape B, and a text, a new shape of the same
// class gets B.
TVEKObject* FindFormatSibling(const TVEKObject* AObject, const TVEKBase* AParent) {
  if (!AObject || !AParent) return nullptr;
  const auto* step = dynamic_cast<const TVEKStepCallout*>(AObject);
  for (int i = AParent->ControlsCount() - 1; i >= 0; --i) {
    auto* child = dynamic_cast<TVEKObject*>(AParent->Controls(i));
    // AObject may already be a child of AParent and must not match itself. A hidden group is
    // skipped here with all it holds.
    if (!child || child == AObject || !child->Visible()) continue;
    // A group is searched but never returned, so an AObject that is itself a group ends with
    // nullptr.
    if (dynamic_cast<TVEKGroup*>(child)) {
      // A match inside a group lies above every earlier sibling: it is the topmost.
      if (TVEKObject* inner = FindFormatSibling(AObject, child)) return inner;
      continue;
    }
    if (child->ClassName().compare(AObject->ClassName(), Qt::CaseInsensitive) != 0) continue;
    // The equal class name checked above is what permits the static_cast.
    if (step && static_cast<const TVEKStepCallout*>(child)->StepType() != step->StepType()) continue;
    return child;
  }
  return nullptr;
}

QString ClassWord(const TVEKObject* AObject) {
  // "T" and the engine's three letters.
  return AObject ? AObject->ClassName().mid(4) : QString();
}

// A step callout of step type 0 gives DEFAULTSTYLE_ZORBIX_STEPCALLOUT1; a null object gives the
// bare prefix.
QString GetDefaultStyleName(const TVEKObject* AObject) {
  QString name = kDefaultStylePrefix + ClassWord(AObject).toUpper();
  if (const auto* step = dynamic_cast<const TVEKStepCallout*>(AObject)) name += QString::number(int(step->StepType()) + 1);
  return name;
}

QString DefaultTextHTML(TTextTemplate Template, const QString& Content, const TNewTextFont& Font) {
  const QString& font = Font.Family;
  const QString size = QString::number(Font.Size);
  switch (Template) {
    case TTextTemplate::CentredCurved:
      // One arg() call with three texts fills the places in a single pass, so a "%1" inside
      // Content stays as it is. Chained calls would replace it.
      return QStringLiteral("<body><p style=\"font-family:%1;font-size:%2px;text-align:center\">%3</p></body>")
          .arg(font, size, Content);
    case TTextTemplate::CentredShape:
      return QStringLiteral("<body><p style=\"text-align:center;font-family:%1;font-size:%2px\">%3</p></body>")
          .arg(font, size, Content);
    case TTextTemplate::Left:
      break;
  }
  return QStringLiteral("<body><p style=\"font-family:%1;font-size:%2px\">%3</p></body>").arg(font, size, Content);
}

TTableSize InsertTableSize(const QString& Rows, const QString& Cols, const QString& Padding) {
  auto number = [](const QString& text, int fallback) {
    bool ok = false;
    // A number too long for 64 bits fails to parse like a word does, and gives the fallback
    // instead of the limit.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok) return fallback;
    // Far beyond any limit either way; the limits below take it.
    return int(std::clamp<qlonglong>(v, -1000000, 1000000));
  };
  TTableSize size;
  // Zero and negative row counts pass through; the row loop in TableHTML then adds nothing.
  size.Rows = std::min(number(Rows, 3), TFrmInsertTable::kMaxRowsCols);
  // The cell width divides by the column count: at least one column.
  size.Cols = std::clamp(number(Cols, 3), 1, TFrmInsertTable::kMaxRowsCols);
  size.Padding = std::clamp(number(Padding, 1), 0, TFrmInsertTable::kMaxCellPadding);
  return size;
}

QString TableHTML(int Rows, int Cols, int Padding, const TNewTextFont& Font) {
  Cols = std::max(Cols, 1);
  // Whole percentages need not add up to 100: 3 columns get 33% each, 6 get 17%.
  QString cellStyle = QStringLiteral("vertical-align:top;border:1px solid #000000;border-collapse:collapse;width:") +
                      QString::number(std::lround(100.0 / Cols)) + QLatin1Char('%');
  // Padding 1 writes no declaration, while 0 is written out as padding:0px.
  if (Padding != 1) cellStyle += QStringLiteral(";padding:%1px").arg(Padding);
  const QString cell = QStringLiteral("<td style=\"%1\"><p style=\"font-family:%2;font-size:%3px\">&nbsp;</p></td>")
                           .arg(cellStyle, Font.Family, QString::number(Font.Size));
  // All cells are alike, so one cell and one row are built once and then repeated.
  QString row = QStringLiteral("<tr>");
  for (int c = 0; c < Cols; ++c) row += cell;
  row += QStringLiteral("</tr>");
  QString html = QStringLiteral("<body><table style=\"width:100%;border:1px solid #000000;border-collapse:collapse\">");
  for (int r = 0; r < Rows; ++r) html += row;
  html += QStringLiteral("</table></body>");
  return html;
}

QString InsertBaseName(const TVEKObject* AObject) {
  // Tested in this order: a table is a text, a marker line a marker, a step callout a callout.
  if (dynamic_cast<const TVEKFrame*>(AObject)) return SBaseNameSlide();
  if (dynamic_cast<const TVEKTable*>(AObject)) return SBaseNameTable();
  if (dynamic_cast<const TVEKText*>(AObject)) return SBaseNameText();
  if (dynamic_cast<const TVEKImage*>(AObject) || dynamic_cast<const TVEKSvgImage*>(AObject)) return SBaseNameImage();
  if (dynamic_cast<const TVEKCursor*>(AObject)) return SBaseNameCursor();
  if (dynamic_cast<const TVEKSpotlight*>(AObject)) return SBaseNameSpotlight();
  if (dynamic_cast<const TVEKMarkerLine*>(AObject)) return SBaseNameHighlight();
  if (dynamic_cast<const TVEKMarker*>(AObject)) return SBaseNameMarker();
  if (dynamic_cast<const TVEKLine*>(AObject)) return SBaseNameLine();
  if (dynamic_cast<const TVEKStepCallout*>(AObject)) return SBaseNameStep();
  if (dynamic_cast<const TVEKCalloutShape*>(AObject)) return SBaseNameCallout();
  if (dynamic_cast<const TVEKShape*>(AObject)) return SBaseNameShape();
  // Other classes take their untranslated class word with a 1; a null object fails every cast and
  // gives just "1".
  return ClassWord(AObject) + QLatin1Char('1');
}

QString WebFrameClasses(int ContentType, const QString& Current, bool PlayButton) {
  QString classes;
  switch (ContentType) {
    case 0: classes = QStringLiteral("youtube"); break;
    case 1: classes = QStringLiteral("vimeo"); break;
    case 2: classes = QStringLiteral("vyrelo"); break;
    default: classes = Current; break;
  }
  if (PlayButton) classes += QStringLiteral(" playbutton");
  // With an empty Current the added " playbutton" starts with a space, which trimming removes.
  return classes.trimmed();
}
