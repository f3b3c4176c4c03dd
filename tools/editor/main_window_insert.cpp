// New objects in the current view: where they go, which format they take over, how they are named and how
// the insertion ends; the inserters of texts, curved texts, tables, web frames and copies of gallery
// objects and favourites; the toolbar's insert group with its menus, the format painter and the capture
// button's pictures.

#include "tools/editor/main_window.h"

#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/insert_table.h"
#include "editor/dialogs/internal_drag.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/undo_scope.h"
#include "editor/shell/userdata.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_text.h"
#include "engine/format/project_writer.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/stream.h"
#include "tools/editor/insert_messages.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// GetDefaultStyleName puts this in front of the class word, and FindDefaultFormat looks up the
// component of exactly that name on the favourites canvas. With another prefix, defaults stored
// under this one are no longer found and new objects keep their built-in format.
const QString kDefaultStylePrefix = QStringLiteral("DEFAULTSTYLE_ZORBIX_");

// The attribute sets each inserter takes over from its template.
const TCopyAttributes kTextAttributes{TCopyAttribute::CopyOpacity, TCopyAttribute::CopyTextColor,
                                      TCopyAttribute::CopyTextFormat, TCopyAttribute::CopyShadow};
// A curved text takes stroke and shape as well, which a plain text leaves alone.
const TCopyAttributes kCurvedTextAttributes{TCopyAttribute::CopyOpacity,    TCopyAttribute::CopyStroke,
                                            TCopyAttribute::CopyShape,      TCopyAttribute::CopyTextColor,
                                            TCopyAttribute::CopyTextFormat, TCopyAttribute::CopyShadow};
// No text attributes here: the font of a table comes from the paragraphs that TableHTML writes
// into its cells.
const TCopyAttributes kTableAttributes{TCopyAttribute::CopyOpacity, TCopyAttribute::CopyStroke,
                                       TCopyAttribute::CopyFill, TCopyAttribute::CopyShadow};

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Single Rounded(Single v) { return Single(std::lround(v)); }

void ClearStrokeDefaults(TVEKObject& o) {
  o.SetStrokeDefault(false);
  o.SetStrokeWidthDefault(false);
  o.SetStrokeColorDefault(false);
}

// Before the user data exists the stack is built from Arial, so the HTML builders below can run
// without it.
QString DefaultFontStack() {
  return CssFontFamily(Userdata ? Userdata->CanvasDefFontName : QStringLiteral("Arial"));
}

// The number goes into the styles as pixels; 36 stands in while there is no user data.
int DefaultFontSize() { return Userdata ? int(Userdata->CanvasDefFontSize) : 36; }

}  // namespace

// --- Placement -----------------------------------------------------------------------------------------------

TRectF TfrmMAIN::GetInsertPosition(TVEKBase*& Parent) {
  // Finds the parent for a new object and the point where it goes. Without a view Parent stays
  // untouched, which is why the inserters check the view first. Those in this file take just Left
  // and Top from the result and set a size of their own.
  TRectF result;
  TfrmVIEW* view = CurrentView();
  if (!view) return result;
  TVEKCanvas* canvas = view->CNV;
  TVEKSelection* sel = view->Selector;

  // A current frame decides; an index outside the frame list leaves this null and the object goes
  // on the canvas. With index -1 the first selected frame that can hold children is taken.
  TVEKObject* frame = nullptr;
  const int index = view->FrameIndex();
  if (index != -1) {
    if (index >= 0 && index < int(canvas->Frames().size())) frame = canvas->Frames()[index];
  } else {
    for (TVEKObject* o : sel->Objects())
      if (o->GetIsFrame() && o->GetIsContainer()) {
        frame = o;
        break;
      }
  }

  TPointF p;
  if (frame && frame->GetIsContainer()) {
    Parent = frame;
    p = TPointF(20, 20);
    // New objects cascade down and right instead of covering one another.
    const Single halfW = frame->Width() / 2, halfH = frame->Height() / 2;
    // One walk through the children in their order: children at (20,20) and then (30,30) move the
    // point to (40,40). The walk stops once the point has passed the middle, so in a frame of 100
    // by 100 it gets no further than (60,60), however many children follow.
    for (TVEKObject* child : ChildObjects(*frame)) {
      if (p.X > halfW || p.Y > halfH) break;
      if (child->Position().X == p.X && child->Position().Y == p.Y) p = TPointF(p.X + 10, p.Y + 10);
    }
    result = TRectF(Rounded(p.X), Rounded(p.Y), halfW, halfH);
  } else {
    // On the bare canvas the old selection is dropped. The point lies a quarter into the visible
    // view, (200,150) for a view of 800 by 600, and is then converted to canvas coordinates, so
    // that the object appears where the user is looking.
    sel->ClearSelection(true);
    Parent = canvas;
    p = canvas->AbsoluteToLocal(TPointF(Single(view->width()) / 4, Single(view->height()) / 4));
    result = TRectF(Rounded(p.X), Rounded(p.Y), canvas->Width() / 2, canvas->Height() / 2);
  }
  return result;
}

// --- Finishing and the format templates ----------------------------------------------------------------------

void TfrmMAIN::FinishInsert(TVEKObject* AObject, bool Immediate, bool StartEditing, bool StopAfterFocus) {
  // Two endings: an immediate insertion selects the object, records it and may open its editor;
  // otherwise StartInsert takes the object over and the InsertEnded action brings the find window
  // and the tab caption up to date later. StartEditing counts just for the immediate one, and
  // StopAfterFocus skips both the editor and StartInsert.
  TfrmVIEW* view = CurrentView();
  if (!view || !AObject) return;
  TVEKSelection* sel = view->Selector;
  if (Immediate) UpdateFindWindow();
  // Cleared first, so that the selection handed to the undo step below holds the new object and
  // not what was selected before.
  sel->ClearSelection(true);
  if (Immediate) {
    sel->AddOrRemoveObject(AObject, false);
    // Both halves at once: the object's arrival is one step.
    sel->WriteUndo(TUndoStepType::uAdd, sel->Objects(), true, false);
    view->SetAnyChanges(true);
  }
  // ProcessGlobalKey takes Escape, F2 and Delete for the drawing only while the canvas has the
  // focus.
  view->CNV->SetFocus();
  if (StopAfterFocus) return;
  if (!Immediate) sel->StartInsert(AObject);
  else if (StartEditing) sel->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
}

// Searches from the last child to the first, into groups too, for a visible object whose format
// the new one can take over. The new object already sits in the parent at this point, so it has to
// be skipped or it would find itself.
TVEKObject* TfrmMAIN::FindFormatSibling(const TVEKObject* AObject, const TVEKBase* AParent) {
  if (!AObject || !AParent) return nullptr;
  const auto* step = dynamic_cast<const TVEKStepCallout*>(AObject);
  for (int i = AParent->ControlsCount() - 1; i >= 0; --i) {
    auto* child = dynamic_cast<TVEKObject*>(AParent->Controls(i));
    if (!child || child == AObject || !child->Visible()) continue;
    if (dynamic_cast<TVEKGroup*>(child)) {
      // A match inside a group lies above every earlier sibling: it is the topmost.
      if (TVEKObject* inner = FindFormatSibling(AObject, child)) return inner;
      continue;
    }
    // Class names are compared instead of casting, so an object of a derived class is no match.
    if (child->ClassName().compare(AObject->ClassName(), Qt::CaseInsensitive) != 0) continue;
    // Equal class names are what the static cast rests on. Step callouts match only within their
    // own step type.
    if (step && static_cast<const TVEKStepCallout*>(child)->StepType() != step->StepType()) continue;
    return child;
  }
  return nullptr;
}

// TVEKTable gives "Table"; a null object gives an empty word.
QString TfrmMAIN::ClassWord(const TVEKObject* AObject) {
  // "T" and the engine's three letters.
  return AObject ? AObject->ClassName().mid(4) : QString();
}

// A table gets DEFAULTSTYLE_ZORBIX_TABLE. Step callouts have one default for each step type,
// numbered from 1, so step type 0 ends in "1".
QString TfrmMAIN::GetDefaultStyleName(const TVEKObject* AObject) {
  QString name = kDefaultStylePrefix + ClassWord(AObject).toUpper();
  if (const auto* step = dynamic_cast<const TVEKStepCallout*>(AObject)) name += QString::number(int(step->StepType()) + 1);
  return name;
}

// Null while the gallery window or its favourites canvas does not exist, and also when no
// component has the name; ApplyFormatTemplate then leaves the object as it is.
TVEKObject* TfrmMAIN::FindDefaultFormat(const TVEKObject* AObject) const {
  if (!AObject || !FFrmPopup || !FFrmPopup->FavCanvas()) return nullptr;
  return dynamic_cast<TVEKObject*>(FFrmPopup->FavCanvas()->FindComponent(GetDefaultStyleName(AObject)));
}

// A sibling in the same parent goes before the stored default; without either the object keeps its
// own settings and null comes back. The inserters call this before FinishInsert, so that the undo
// step records the object with its final format.
TVEKObject* TfrmMAIN::ApplyFormatTemplate(TVEKObject* AObject, TVEKBase* AParent, const TCopyAttributes& Attributes) {
  TVEKObject* source = FindFormatSibling(AObject, AParent);
  if (!source) source = FindDefaultFormat(AObject);
  if (source) {
    AObject->CopyFrom(source, Attributes);
    AObject->Changed(AObject);
  }
  return source;
}

// --- Texts ---------------------------------------------------------------------------------------------------

QString TfrmMAIN::PlainTextToHTML(const QString& Text) {
  // Escaping comes first, or the break tags added below would be escaped themselves. The pair CR
  // LF is replaced before its single characters, so that one Windows line end gives one break and
  // not two.
  QString html = XmlEscape(Text);
  html.replace(QStringLiteral("\r\n"), QStringLiteral("<br/>"));
  html.replace(QLatin1Char('\r'), QStringLiteral("<br/>"));
  html.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
  return html;
}

// Content must already be HTML; plain text goes through PlainTextToHTML first. The three values
// are filled in by one arg call, which does not look into inserted text, so a "%2" typed by the
// user stays as typed.
QString TfrmMAIN::DefaultTextHTML(TTextTemplate Template, const QString& Content) {
  const QString font = DefaultFontStack();
  const QString size = QString::number(DefaultFontSize());
  switch (Template) {
    case TTextTemplate::CentredCurved:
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

// HTML is taken as it comes, without the default font; plain text is escaped and wrapped in a
// paragraph that carries it.
TVEKObject* TfrmMAIN::InsertText(const QString& Text, bool IsHTML, bool Immediate, bool StartEditing) {
  TfrmVIEW* view = CurrentView();
  if (!view) return nullptr;
  TVEKBase* parent = nullptr;
  const TRectF at = GetInsertPosition(parent);
  // Owned here until it is complete: a failure half-way leaves nothing behind.
  std::unique_ptr<TVEKText> text(new TVEKText(view->CNV));
  text->SetParent(parent);
  text->SetBounds(at.Left, at.Top, 300, 100);
  text->SetScale(TPointF(1, 1));
  // The object keeps its outline when the colour scheme changes.
  ClearStrokeDefaults(*text);
  text->SetHTML(IsHTML ? Text : DefaultTextHTML(TTextTemplate::Left, PlainTextToHTML(Text)));
  text->SetAutoSize(true);
  ApplyFormatTemplate(text.get(), parent, kTextAttributes);
  // The guard lets go before FinishInsert, because from there on the selection and the undo step
  // refer to the object and it must not be deleted under them.
  TVEKObject* made = text.release();
  FinishInsert(made, Immediate, StartEditing);
  return made;
}

TVEKObject* TfrmMAIN::InsertCurvedText(const QString& Text, bool Immediate, bool StartEditing) {
  TfrmVIEW* view = CurrentView();
  if (!view) return nullptr;
  TVEKBase* parent = nullptr;
  const TRectF at = GetInsertPosition(parent);
  std::unique_ptr<TVEKCurvedText> text(new TVEKCurvedText(view->CNV));
  text->SetParent(parent);
  text->SetBounds(at.Left, at.Top, 300, 100);
  text->SetScale(TPointF(1, 1));
  ClearStrokeDefaults(*text);
  text->SetIsHTML(false);
  text->SetHTML(DefaultTextHTML(TTextTemplate::CentredCurved, PlainTextToHTML(Text)));
  // Unlike a plain text, the curve keeps its box of 300 by 100 instead of fitting it to the words.
  text->SetAutoSize(false);
  ApplyFormatTemplate(text.get(), parent, kCurvedTextAttributes);
  TVEKObject* made = text.release();
  FinishInsert(made, Immediate, StartEditing);
  return made;
}

// --- Tables --------------------------------------------------------------------------------------------------

TfrmMAIN::TTableSize TfrmMAIN::InsertTableSize(const QString& Rows, const QString& Cols, const QString& Padding) {
  // Anything but a whole number, such as an empty box or "2.5", gives the fallback; blanks around
  // the number do not matter.
  auto number = [](const QString& text, int fallback) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok) return fallback;
    // Far beyond any limit either way; the limits below take it.
    return int(std::clamp<qlonglong>(v, -1000000, 1000000));
  };
  TTableSize size;
  // Rows have no lower limit here: zero or less passes through, and InsertTable then ends without
  // inserting anything.
  size.Rows = std::min(number(Rows, 3), TFrmInsertTable::kMaxRowsCols);
  // The cell width divides by the column count: at least one column.
  size.Cols = std::clamp(number(Cols, 3), 1, TFrmInsertTable::kMaxRowsCols);
  size.Padding = std::clamp(number(Padding, 1), 0, TFrmInsertTable::kMaxCellPadding);
  return size;
}

QString TfrmMAIN::TableHTML(int Rows, int Cols, int Padding) {
  Cols = std::max(Cols, 1);
  // The share of each column is rounded to whole percent: 3 columns get 33% each, 7 get 14%.
  QString cellStyle = QStringLiteral("vertical-align:top;border:1px solid #000000;border-collapse:collapse;width:") +
                      QString::number(std::lround(100.0 / Cols)) + QLatin1Char('%');
  // A padding of 1 writes no style, while 0 is written out as 0px. The percent sign of the width
  // is already in the string, so the padding is formatted on its own and appended.
  if (Padding != 1) cellStyle += QStringLiteral(";padding:%1px").arg(Padding);
  const QString cell = QStringLiteral("<td style=\"%1\"><p style=\"font-family:%2;font-size:%3px\">&nbsp;</p></td>")
                           .arg(cellStyle, DefaultFontStack(), QString::number(DefaultFontSize()));
  QString row = QStringLiteral("<tr>");
  for (int c = 0; c < Cols; ++c) row += cell;
  row += QStringLiteral("</tr>");
  QString html = QStringLiteral("<body><table style=\"width:100%;border:1px solid #000000;border-collapse:collapse\">");
  for (int r = 0; r < Rows; ++r) html += row;
  html += QStringLiteral("</table></body>");
  return html;
}

TVEKObject* TfrmMAIN::InsertTable(bool Immediate, bool StartEditing) {
  TfrmVIEW* view = CurrentView();
  if (!view) return nullptr;
  TTableSize size;
  {
    TFrmInsertTable dialog(this);
    dialog.Init(nullptr);
    // Asked before GetInsertPosition, which may clear the selection: a cancelled dialog leaves
    // everything as it was.
    if (ShowModal(&dialog) != mr::Ok) return nullptr;
    size = InsertTableSize(dialog.edRows->Edit()->text(), dialog.edCols->Edit()->text(),
                           dialog.edCellPadding->Edit()->text());
  }
  if (size.Rows < 1) return nullptr;
  TVEKBase* parent = nullptr;
  const TRectF at = GetInsertPosition(parent);
  std::unique_ptr<TVEKTable> table(new TVEKTable(view->CNV));
  table->SetParent(parent);
  // One column and one row more than the grid; the auto size fits the height.
  table->SetBounds(at.Left, at.Top, Single(80 * (size.Cols + 1)), Single(20 * (size.Rows + 1)));
  table->SetScale(TPointF(1, 1));
  ClearStrokeDefaults(*table);
  table->SetFillDefault(false);
  table->SetHTML(TableHTML(size.Rows, size.Cols, size.Padding));
  table->SetAutoSize(true);
  ApplyFormatTemplate(table.get(), parent, kTableAttributes);
  // ApplyFormatTemplate reports a change only when it found a source; this one comes in either
  // case.
  table->Changed(table.get());
  TVEKObject* made = table.release();
  FinishInsert(made, Immediate, StartEditing);
  return made;
}
