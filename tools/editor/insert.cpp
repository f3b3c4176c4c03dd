// New objects in the current view: where they go, which format they take over, how they are named and how
// the insertion ends; the inserters of texts, curved texts, tables, web frames and copies of gallery
// objects and favourites; the toolbar's insert group with its menus, the gallery's drop on a view and the
// format painter. The pictures are in insert_pictures.cpp.

#include "tools/editor/insert.h"

#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/insert_table.h"
#include "editor/dialogs/insert_webframe.h"
#include "editor/dialogs/internal_drag.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/screenshot_look.h"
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
#include "platform/guarded.h"
#include "platform/path_data.h"
#include "platform/stream.h"
#include "platform/svg/svg_text_path.h"
#include "platform/timer.h"
#include "tools/editor/insert_formats.h"
#include "tools/editor/insert_messages.h"
#include "tools/editor/window_commands.h"

#include <QAction>
#include <QEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace {

// The attribute sets each inserter takes over from its template.
const TCopyAttributes kTextAttributes{TCopyAttribute::CopyOpacity, TCopyAttribute::CopyTextColor,
                                      TCopyAttribute::CopyTextFormat, TCopyAttribute::CopyShadow};
// Stroke and shape come on top of what a straight text takes over. The fit of a curved text
// therefore depends on its template, and InsertCurvedText measures the text after the template has
// been applied.
const TCopyAttributes kCurvedTextAttributes{TCopyAttribute::CopyOpacity,    TCopyAttribute::CopyStroke,
                                            TCopyAttribute::CopyShape,      TCopyAttribute::CopyTextColor,
                                            TCopyAttribute::CopyTextFormat, TCopyAttribute::CopyShadow};
// No text attributes here: the content and its text look come from the HTML that TableHTML
// generates.
const TCopyAttributes kTableAttributes{TCopyAttribute::CopyOpacity, TCopyAttribute::CopyStroke,
                                       TCopyAttribute::CopyFill, TCopyAttribute::CopyShadow};

// Uses the same context that RegisterActions marks its captions with. The two have to change
// together, or the lookups no longer find the translations.
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Single Rounded(Single v) { return Single(std::lround(v)); }

// Runs before the format template where an inserter uses one, so the template's stroke settings
// come last.
void ClearStrokeDefaults(TVEKObject& o) {
  o.SetStrokeDefault(false);
  o.SetStrokeWidthDefault(false);
  o.SetStrokeColorDefault(false);
}

}  // namespace

// --- Placement -----------------------------------------------------------------------------------------------

TRectF TMainInsert::GetInsertPosition(TVEKBase*& Parent) {
  TRectF result;
  TfrmVIEW* view = FHost.CurrentView();
  if (!view) return result;
  // Any other insertion puts the picked tool down.
  if (!FArming && FTool != TTool::None) DropTool();
  TVEKCanvas* canvas = view->CNV;
  TVEKSelection* sel = view->Selector;
  // A new object abandons the one still waiting to be placed.
  if (sel->IsInserting()) sel->EndInsert(false);
  // Recorded after the old placement is abandoned and before the new object gets its parent.
  // FinishInsert hands this value to the view when the object still has to be placed.
  FChangesBeforeInsert = view->AnyChanges();

  TVEKObject* frame = nullptr;
  // An index other than -1 names the frame directly; if it is out of range, the object goes on the
  // canvas. With -1 the first selected container frame is taken.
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
    // One pass in child order: children at (20,20) and then (30,30) move the point to (40,40). The
    // walk ends once the point is past half the width or height. In a frame of 100 by 100,
    // children at 20, 30, 40 and 50 push it to 60, and there it stays.
    for (TVEKObject* child : ChildObjects(*frame)) {
      if (p.X > halfW || p.Y > halfH) break;
      if (child->Position().X == p.X && child->Position().Y == p.Y) p = TPointF(p.X + 10, p.Y + 10);
    }
    result = TRectF(Rounded(p.X), Rounded(p.Y), halfW, halfH);
  } else {
    sel->ClearSelection(true);
    Parent = canvas;
    // The point a quarter into the view is converted to canvas coordinates, so the object appears
    // in the part the user is looking at. A view of 800 by 600 starts from the view point
    // (200,150).
    p = canvas->AbsoluteToLocal(TPointF(Single(view->width()) / 4, Single(view->height()) / 4));
    result = TRectF(Rounded(p.X), Rounded(p.Y), canvas->Width() / 2, canvas->Height() / 2);
  }
  return result;
}

// --- Finishing and the format templates ----------------------------------------------------------------------

void TMainInsert::FinishInsert(TVEKObject* AObject, bool Immediate, bool StartEditing, bool StopAfterFocus) {
  TfrmVIEW* view = FHost.CurrentView();
  if (!view || !AObject) return;
  TVEKSelection* sel = view->Selector;
  // An edit still open elsewhere is applied first: its editor would stay over an unselected object.
  if (sel->IsEditing()) sel->EndEdit(true);
  if (Immediate) FHost.UpdateFindWindow();
  sel->ClearSelection(true);
  if (Immediate) {
    sel->AddOrRemoveObject(AObject, false);
    // Both halves at once: the object's arrival is one step.
    sel->WriteUndo(TUndoStepType::uAdd, sel->Objects(), true, false);
    view->SetAnyChanges(true);
  }
  view->CNV->SetFocus();
  // The keys go to the canvas, also when a popup or a panel had them: Esc abandons a placement there.
  view->setFocus(Qt::OtherFocusReason);
  // This return also skips the placement branch below, so StopAfterFocus belongs with Immediate:
  // the object ends up selected and focused, with no edit started.
  if (StopAfterFocus) return;
  if (!Immediate) {
    sel->StartInsert(AObject);
    view->KeepChangesForPlacement(FChangesBeforeInsert);
  } else if (StartEditing) sel->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
}

// Default formats are stored as named objects on the favourites canvas, one name per style. The
// result is null without a gallery or its canvas, when no component has the name, or when the one
// found is not a TVEKObject.
TVEKObject* TMainInsert::FindDefaultFormat(const TVEKObject* AObject) const {
  const TFrmPopup* gallery = FHost.Gallery();
  if (!AObject || !gallery || !gallery->FavCanvas()) return nullptr;
  return dynamic_cast<TVEKObject*>(gallery->FavCanvas()->FindComponent(GetDefaultStyleName(AObject)));
}

// The last sibling's format wins over the stored default. With neither, the object keeps the look
// its inserter gave it, Changed is not called and the result is null. The template is returned
// because InsertShape copies further parts from it.
TVEKObject* TMainInsert::ApplyFormatTemplate(TVEKObject* AObject, TVEKBase* AParent, const TCopyAttributes& Attributes) {
  TVEKObject* source = FindFormatSibling(AObject, AParent);
  if (!source) source = FindDefaultFormat(AObject);
  if (source) {
    AObject->CopyFrom(source, Attributes);
    AObject->Changed(AObject);
  }
  return source;
}

// --- Texts ---------------------------------------------------------------------------------------------------

TVEKObject* TMainInsert::InsertText(const QString& Text, bool IsHTML, bool Immediate, bool StartEditing) {
  TfrmVIEW* view = FHost.CurrentView();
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
  if (view->Screenshot()) ApplyScreenshotLook(*text);
  ApplyFormatTemplate(text.get(), parent, kTextAttributes);
  // The pointer lets go here because the finished object stays in the document; from now on it
  // must not be deleted with this scope.
  TVEKObject* made = text.release();
  FinishInsert(made, Immediate, StartEditing);
  return made;
}

namespace {

// How many characters of the curved text its curve carries, laid out as its picture lays them out.
size_t CarriedCharacters(const TVEKCurvedText& t, const TPathData& curve) {
  TVEKTextFormat f;
  ClearTextFormat(f);
  // The font, size and alignment in effect decide how much fits, so they are read from the object
  // itself, after any template has changed them.
  t.GetPlainTextFormat(f);
  TTextPathRun run;
  run.Text = t.GetPlainText(0);
  run.Font = QFont(f.FontName);
  run.Font.setBold(f.bold == 1);
  run.Font.setItalic(f.italic == 1);
  // A size of zero or less falls back to 16, so the layout has a usable font.
  run.FontSize = f.FontSize > 0 ? f.FontSize : 16;
  TTextPathPlacement placement;
  // The anchor decides which end overruns. Centred text sits with its middle at the curve's middle
  // and loses characters at both ends, while right-aligned text ends at the curve's end and loses
  // its beginning. Other alignments use the default placement.
  if (f.Align == 1) placement = {50, true, TTextPathAnchor::Middle};
  else if (f.Align == 2) placement = {100, true, TTextPathAnchor::End};
  return LayoutTextOnPath(curve, {run}, placement).size();
}

// A text longer than its curve loses its ends: a new curved text is widened until its curve carries it all.
void WidenToCarryText(TVEKCurvedText& t) {
  if (!t.Shape()) return;
  // A straight line of a million units serves as the yardstick. Counting the characters laid out
  // on it, not the length of the string, compares like with like, since both counts come from the
  // same layout.
  TPathData straight;
  straight.MoveTo(TPointF(0, 0));
  straight.LineTo(TPointF(1e6f, 0));
  const size_t all = CarriedCharacters(t, straight);
  // Each round adds 15 percent to the width and leaves the height alone: 300 becomes 345, then
  // 397. The limit of 16 rounds ends the search at about nine times the first width, even if the
  // text still does not fit.
  for (int i = 0; i < 16; ++i) {
    // Built anew in each round, because FitToRect changes the path and the width has grown since
    // the last one.
    std::unique_ptr<TPathData> curve = t.PathDataFromShape(t.Shape(), true);
    curve->FitToRect(TRectF(0, 0, t.Width(), t.Height()));
    if (CarriedCharacters(t, *curve) >= all) return;
    t.SetWidth(Rounded(t.Width() * 1.15f));
  }
}

}  // namespace

TVEKObject* TMainInsert::InsertCurvedText(const QString& Text, bool Immediate, bool StartEditing) {
  TfrmVIEW* view = FHost.CurrentView();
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
  // The box determines the size of the curve, so it must not follow the text by itself;
  // WidenToCarryText sets the width instead.
  text->SetAutoSize(false);
  ApplyFormatTemplate(text.get(), parent, kCurvedTextAttributes);
  // Has to follow the template, which may have brought another font or shape; a width found
  // earlier would suit the wrong look.
  WidenToCarryText(*text);
  TVEKObject* made = text.release();
  FinishInsert(made, Immediate, StartEditing);
  return made;
}

// --- Tables --------------------------------------------------------------------------------------------------

TVEKObject* TMainInsert::InsertTable(bool Immediate, bool StartEditing) {
  TfrmVIEW* view = FHost.CurrentView();
  if (!view) return nullptr;
  TTableSize size;
  {
    TFrmInsertTable dialog(FWindow);
    dialog.Init(nullptr);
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
  // ApplyFormatTemplate calls Changed only when it found a template, so this call covers the first
  // table, which has none.
  table->Changed(table.get());
  TVEKObject* made = table.release();
  FinishInsert(made, Immediate, StartEditing);
  return made;
}

// --- Copies of gallery objects and favourites -----------------------------------------------------------------

namespace {

void SolidStroke(TVEKObject& o, float thickness) {
  TVEKOutlineBrush* stroke = o.Stroke();
  stroke->SetKind(TBrushKind::Solid);
  stroke->SetColor(TAlphaColors::Black);
  stroke->SetThickness(thickness);
  stroke->SetDash(TStrokeDash::Solid);
}

void SolidFill(TVEKCustomShape& o, TAlphaColor color) {
  o.SetFillType(TVEKCustomShape::TFillType::Color);
  o.SetFillColor(color);
}

// The first direct child that is a text shape.
TVEKTextShape* FirstTextChild(const TVEKObject& o) {
  for (TVEKTextShape* t : ChildObjects<TVEKTextShape>(o)) return t;
  return nullptr;
}

}  // namespace

// Copies Source into the current view. With KeepFormat the copy retains its own look, as
// favourites do; without it the copy is reset to a neutral look for its type and then takes over a
// sibling's or the default format. The result is null without a view or a source with a base, or
// when writing or reading the copy yields nothing.
TVEKObject* TMainInsert::InsertShape(TVEKObject* Source, bool KeepFormat, bool Immediate, bool StartEditing,
                                     const TPointF& DropPoint) {
  TfrmVIEW* view = FHost.CurrentView();
  if (!view || !Source || !Source->GetBase()) return nullptr;
  TVEKCanvas* canvas = view->CNV;
  // Where the object goes: the insert position, or the point it was dropped at.
  TVEKBase* parent = nullptr;
  const TRectF at = GetInsertPosition(parent);
  TPointF position = at.TopLeft();
  // (0,0) stands for no drop point, and a placement by mouse ignores the point altogether. It
  // arrives in absolute coordinates and is converted for the parent, which can be a frame with its
  // own origin.
  if (Immediate && (DropPoint.X != 0 || DropPoint.Y != 0)) {
    const TPointF local = parent->AbsoluteToLocal(DropPoint);
    position = TPointF(Rounded(local.X), Rounded(local.Y));
  }

  // A copy through the project format, as the clipboard makes one.
  QList<TVEKObject*> copies;
  {
    TMemoryStream stream;
    TVEKWriter writer(Source->GetBase());
    const QList<TVEKObject*> list{Source};
    if (!writer.SaveToStream(stream, &list)) return nullptr;
    // Writing leaves the position at the end of the data, so the reader would find nothing without
    // this.
    stream.SetPosition(0);
    TVEKReader reader(canvas);
    reader.SetParentObject(parent);
    // These receive what the reader reports about the source's surroundings. They are not used
    // afterwards, because position and scale are set explicitly below.
    bool sameView = false;
    Int64 parentId = 0, objectId = 0;
    Single parentScale = 1, parentRotation = 0;
    TPointF parentOffset;
    reader.LoadFromStream(stream, sameView, parentId, objectId, parentScale, parentRotation, parentOffset, &copies);
  }
  if (copies.isEmpty()) return nullptr;
  // One source gives one object; anything else that came along goes again.
  std::unique_ptr<TVEKObject> made(copies.takeFirst());
  // takeFirst has already removed the kept object from the list, so this deletes just the others.
  qDeleteAll(copies);

  // A spotlight keeps to its frame's edges. Placed by the mouse, it covers its frame while the drag draws
  // its hole.
  if (auto* spot = dynamic_cast<TVEKSpotlight*>(made.get())) spot->SetMagnetic(true);
  // The reader's name is free, but the base name's number starts again at the first free one.
  made->SetName(QString());
  // With its name cleared first, the copy itself cannot occupy the name that is being looked for.
  made->SetName(canvas->FindUniqueName(InsertBaseName(made.get())));
  // The copy joins its parent at the insert position, at its natural scale.
  made->SetParent(parent);
  made->SetPosition(position);
  made->SetScale(TPointF(1, 1));
  if (KeepFormat) made->SetRotationAngle(Source->RotationAngle());
  ClearStrokeDefaults(*made);

  // Null for anything but a step marker. Both branches below test it, and so does the copying of
  // the text box at the end.
  auto* step = dynamic_cast<TVEKStepCallout*>(made.get());
  if (KeepFormat) {
    // The favourite's own look; a step marker counts on from the last one of its kind.
    if (step) step->SetValue(step->GetHightestSiblingValue() + 1);
  } else {
    // The neutral look first, then the format of the last sibling or the stored default.
    made->SetShadow(false);
    // A starting size for types that set none of their own. Callouts, step markers, lines and
    // spotlights replace it below; a plain shape stays at 120 by 120.
    made->SetSize(120, 120);
    made->SetRotationAngle(0);
    auto* shape = dynamic_cast<TVEKCustomShape*>(made.get());
    if (shape) shape->SetFillDefault(false);
    // The first matching branch wins, so reordering these tests can change the look of an object
    // that fits more than one of the types.
    if (auto* text = dynamic_cast<TVEKText*>(made.get())) {
      text->Stroke()->SetKind(TBrushKind::None);
      text->SetFillType(TVEKCustomShape::TFillType::None);
      text->Fill()->SetKind(TBrushKind::None);
      text->SetIsHTML(true);
      text->SetHTML(DefaultTextHTML(TTextTemplate::Left, PlainTextToHTML(SDoubleClickToEdit())));
    } else if (auto* spot = dynamic_cast<TVEKSpotlight*>(made.get())) {
      // The spotlight covers its whole parent, replacing the position set above, with the hole in
      // the middle. In a parent of 800 by 440 the centre is (400,220) and the hole measures 440 /
      // 2.2 = 200 each way.
      const Single w = parent->Width(), h = parent->Height();
      spot->SetPosition(0, 0);
      spot->SetSize(w, h);
      spot->SetSpotlightCenter(TPointF(w / 2, h / 2));
      const Single m = std::min(w, h);
      spot->SetSpotlightSize(TPointF(m / 2.2f, m / 2.2f));
      SolidFill(*spot, TAlphaColors::Black);
    } else if (step) {
      step->SetSize(60, 60);
      step->SetIsHTML(false);
      step->SetValue(step->GetHightestSiblingValue() + 1);
      TVEKTextFormat format;
      ClearTextFormat(format);
      // The source's text format is the starting point, so what is not set below, such as the
      // colour, carries over. Font name, size and alignment are then fixed for new markers. A
      // source that is not a text shape leaves the cleared format.
      if (auto* source = dynamic_cast<TVEKTextShape*>(Source)) source->GetPlainTextFormat(format);
      format.FontName = QStringLiteral("Arial");
      format.FontSize = 30;
      format.Align = 1;
      step->SetPlainTextFormat(format);
    } else if (auto* callout = dynamic_cast<TVEKCalloutShape*>(made.get())) {
      callout->SetSize(240, 120);
      SolidStroke(*callout, 2);
      SolidFill(*callout, TAlphaColors::White);
      callout->SetIsHTML(true);
      callout->SetHTML(DefaultTextHTML(TTextTemplate::CentredShape, PlainTextToHTML(SDoubleClickToEdit())));
    } else if (auto* textShape = dynamic_cast<TVEKShape*>(made.get())) {
      SolidStroke(*textShape, 2);
      SolidFill(*textShape, TAlphaColors::White);
      textShape->SetIsHTML(true);
      // A non-breaking space gives the shape a text while it still looks empty.
      textShape->SetHTML(DefaultTextHTML(TTextTemplate::CentredShape, QStringLiteral("&nbsp;")));
    } else if (auto* line = dynamic_cast<TVEKLine*>(made.get())) {
      line->SetSize(120, 60);
      SolidStroke(*line, 3);
    }
    if (view->Screenshot()) ApplyScreenshotLook(*made);
    // CopyShape is left out on purpose: the template lends its look, but the object must remain
    // the kind of shape the user picked.
    const TCopyAttributes gallery{TCopyAttribute::CopyOpacity,   TCopyAttribute::CopyStroke,
                                  TCopyAttribute::CopyFill,      TCopyAttribute::CopyTextColor,
                                  TCopyAttribute::CopyTextFormat, TCopyAttribute::CopyShadow};
    TVEKObject* templ = ApplyFormatTemplate(made.get(), parent, gallery);
    // Needed for an object without a template, for which ApplyFormatTemplate makes no such call.
    made->Changed(made.get());
    // A step marker's text box takes its place and look from the template's.
    TVEKTextShape* mine = step && templ ? FirstTextChild(*step) : nullptr;
    TVEKTextShape* theirs = mine ? FirstTextChild(*templ) : nullptr;
    if (mine && theirs) {
      mine->SetBounds(theirs->Position().X, theirs->Position().Y, theirs->Width(), theirs->Height());
      // Takes over the shape alone. Fill, stroke and text format follow one by one, and the
      // default flags go with fill and stroke, so the box treats them as set or default just as
      // the template's box does.
      mine->CopyFrom(theirs, TCopyAttributes{TCopyAttribute::CopyShape});
      mine->Fill()->Assign(*theirs->Fill());
      mine->SetFillDefault(theirs->FillDefault());
      mine->SetStroke(theirs->Stroke());
      mine->SetStrokeDefault(theirs->StrokeDefault());
      TVEKTextFormat format;
      ClearTextFormat(format);
      theirs->GetPlainTextFormat(format);
      mine->SetPlainTextFormat(format);
      mine->Changed(mine);
    }
  }
  // Insert it: placed, selected, and edited at once if asked.
  TVEKObject* result = made.release();
  FinishInsert(result, Immediate, StartEditing);
  return result;
}

// --- Dragging gallery items onto the view ---------------------------------------------------------------------

namespace {

// The gallery item a drag carries; nullptr for any other drag (other lists' items carry other things).
TListBoxItem* GalleryItem(const TFrmPopup* gallery, const TDragObject& Data) {
  if (!gallery || !Data.MimeData) return nullptr;
  // The payload is an untyped pointer, so the kind has to be checked before the cast below. Other
  // lists drag items of the same kind, hence the comparison with the gallery's own lists
  // afterwards.
  const TInternalDrag* drag = ReadInternalDrag(Data.MimeData, drag_kind::ListItem);
  if (!drag || !drag->Payload) return nullptr;
  auto* item = static_cast<TListBoxItem*>(drag->Payload);
  const TListBox* list = item->ListBox();
  bool ours = list == gallery->lbFavorites || list == gallery->lbCurvedText;
  for (const TThumbnailGrid* l : gallery->ShapeLists()) ours = ours || list == l;
  // An item without an object is refused too, because GalleryDragDrop uses TagObject as the source
  // to copy.
  return ours && item->TagObject ? item : nullptr;
}

}  // namespace

// Operation is left as it came for any other drag, so this handler does not overrule a decision
// made elsewhere.
void TMainInsert::GalleryDragOver(TComponent*, const TDragObject& Data, const TPointF&, TDragOperation& Operation) {
  if (GalleryItem(FHost.Gallery(), Data)) Operation = TDragOperation::Copy;
}

// Drops the item as an immediate insertion. Items from the favourites list keep their format;
// shapes and curved texts take the neutral look and then a template's. What is needed from the
// item is read before the popup is hidden.
void TMainInsert::GalleryDragDrop(TComponent* Sender, const TDragObject& Data, const TPointF& Point) {
  TFrmPopup* gallery = FHost.Gallery();
  TListBoxItem* item = GalleryItem(gallery, Data);
  if (!item) return;
  auto* control = dynamic_cast<TControl*>(Sender);
  const TPointF absolute = control ? control->LocalToAbsolute(Point) : Point;
  // The grabbed point of the thumbnail stays under the pointer.
  const QPoint grab = TagPressPoint(item->Tag);
  // With the pointer at (300,200) and the thumbnail grabbed at (12,8), the object's corner goes to
  // (288,192).
  const TPointF at(absolute.X - Single(grab.x()), absolute.Y - Single(grab.y()));
  auto* source = static_cast<TVEKObject*>(item->TagObject);
  const bool favourite = item->ListBox() == gallery->lbFavorites;
  gallery->HidePopup();
  InsertShape(source, favourite, true, false, at);
}

// --- The toolbar's insert group -------------------------------------------------------------------------------

namespace {

// Runs a function for the events of one object.
class TEventHook : public QObject {
 public:
  // The watched object becomes the parent and deletes the hook along with itself, so callers need
  // not keep the pointer.
  TEventHook(QObject* watched, std::function<bool(QEvent*)> handler)
      : QObject(watched), FHandler(std::move(handler)) {
    watched->installEventFilter(this);
  }
  // A handler that returns true consumes the event; false lets the watched object process it as
  // usual.
  bool eventFilter(QObject*, QEvent* event) override { return FHandler(event); }

 private:
  std::function<bool(QEvent*)> FHandler;
};

}  // namespace

TMainInsert::TMainInsert(QWidget* window, TInsertHost host) : QObject(window), FWindow(window), FHost(std::move(host)) {
  FDblClickTimer = std::make_unique<TTimer>();
  // Stays off until the format painter is clicked. Its 300 ms interval is the time in which
  // further clicks count as a double click.
  FDblClickTimer->SetEnabled(false);
  FDblClickTimer->SetInterval(300);
  FDblClickTimer->SetName(QStringLiteral("dblClickTimer"));
  FDblClickTimer->OnTimer = [this](TTimer*) { RunGuarded([&] { dblClickTimerTimer(); }); };
}

// Defined here, where TTimer is a complete type, as destroying a unique_ptr to it requires.
TMainInsert::~TMainInsert() = default;

QAction* TMainInsert::Action(const QString& name) const { return WindowCommand(FWindow, name); }

void TMainInsert::RegisterActions() {
  struct TRow {
    const char* Name;
    const char* Caption;
    intptr_t Tag;
  };
  static const TRow kImageRows[] = {
      {"actImageModFile", QT_TRANSLATE_NOOP("TfrmMAIN", "Replace Image from File..."), 0},
      {"actImageModClipboard", QT_TRANSLATE_NOOP("TfrmMAIN", "Replace Image from Clipboard"), 1},
      {"actImageModSize", QT_TRANSLATE_NOOP("TfrmMAIN", "Physically Resize Image..."), 2},
  };
  // The three image commands share one handler, which receives the action and can tell them apart
  // by the tags 0, 1 and 2.
  for (const TRow& row : kImageRows)
    AddWindowCommand(FWindow, QString::fromLatin1(row.Name), Tr(row.Caption), QString(), row.Tag,
                     [this](QAction* action) { actImageModExecute(action); });
  QAction* painter = AddWindowCommand(FWindow, QStringLiteral("actFormatPainter"), QString(),
                                      Tr(QT_TRANSLATE_NOOP("TfrmMAIN", "Format Painter")), std::nullopt,
                                      [this](QAction*) { btnFormatPainterClick(); });
  // The painter's state shows as the action's check.
  painter->setCheckable(true);
}

// Has to run before AttachButtons, which adds the items to these two menus. The window owns both.
void TMainInsert::CreatePopups() {
  auto popup = [this](const QString& name) {
    auto* menu = new QMenu(FWindow);
    menu->setObjectName(name);
    return menu;
  };
  popInsertText = popup(QStringLiteral("popInsertText"));
  popInsertMore = popup(QStringLiteral("popInsertMore"));
}

void TMainInsert::AttachButtons() {
  struct TButtonRow {
    const char* Name;
    intptr_t Tag;
    QString (*Hint)();
  };
  // The tags are the case labels of btnInsertClick, so a changed tag needs a matching change
  // there. Buttons are found by object name, and one the window does not have is skipped.
  const TButtonRow buttons[] = {
      {"btnSelect", -1, &SHintSelectObject},      {"btnInsertFav", 0, &SHintFavorites},
      {"btnInsertShape", 1, &SHintInsertShape},   {"btnInsertImage", 4, &SHintInsertImage},
      {"btnInsertText", 9, &SHintInsertText},     {"btnInsertMore", 99, &SHintInsertMore},
  };
  for (const TButtonRow& row : buttons) {
    auto* button = FWindow->findChild<QToolButton*>(QString::fromLatin1(row.Name));
    if (!button) continue;
    SetWidgetTag(button, row.Tag);
    button->setToolTip(row.Hint());
    ConnectGuarded(button, &QToolButton::clicked, this, [this, button] { btnInsertClick(button); });
  }
  const std::tuple<const char*, TTool, QString (*)()> tools[] = {{"btnToolBlur", TTool::Blur, &SHintToolBlur},
                                                                 {"btnToolPixelate", TTool::Pixelate, &SHintToolPixelate}};
  for (const auto& [name, tool, hint] : tools) {
    auto* button = FWindow->findChild<QToolButton*>(QString::fromLatin1(name));
    if (!button) continue;
    button->setToolTip(hint());
    // A plain copy for the lambda, since C++17 does not let a lambda capture a structured binding.
    const TTool picked = tool;
    ConnectGuarded(button, &QToolButton::clicked, this, [this, picked] { PickTool(picked); });
  }
  // The menus' items go through the toolbar's handler, told apart by their tags.
  auto item = [this](QMenu* menu, const QString& name, const QString& caption, intptr_t tag) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    SetWidgetTag(a, tag);
    ConnectGuarded(a, &QAction::triggered, this, [this, a] { btnInsertClick(a); });
  };
  item(popInsertText, QStringLiteral("popInsertTextSimple"), SInsertSimpleText(), 5);
  item(popInsertText, QStringLiteral("popInsertTextTable"), SInsertTextTable(), 6);
  item(popInsertText, QStringLiteral("popInsertTextCurved"), SInsertCurvedText(), 7);
  // Tags 10 to 13 must follow the order of the content types: btnInsertClick subtracts 10, so tag
  // 11 opens the dialog with type 1.
  item(popInsertMore, QStringLiteral("popInsertMoreWebframeYoutube"), TFrmInsertWebframe::ContentTypeName(TVEKWebFrame::TContentType::Youtube), 10);
  item(popInsertMore, QStringLiteral("popInsertMoreWebframeVimeo"), TFrmInsertWebframe::ContentTypeName(TVEKWebFrame::TContentType::Vimeo), 11);
  item(popInsertMore, QStringLiteral("popInsertMoreWebframeMurvel"), TFrmInsertWebframe::ContentTypeName(TVEKWebFrame::TContentType::Murvel), 12);
  item(popInsertMore, QStringLiteral("popInsertMoreWebframeCustom"), TFrmInsertWebframe::ContentTypeName(TVEKWebFrame::TContentType::Custom), 13);
}

void TMainInsert::PopupMenuUnder(QMenu* Menu, QWidget* Sender) {
  if (!Menu || !Sender) return;
  // (0, the control's height) through the form that holds it to the screen.
  QWidget* form = Sender->window();
  const QPoint inForm = Sender->mapTo(form, QPoint(0, Sender->height()));
  FLastMenuPoint = form->mapToGlobal(inForm);
  FHost.PopupMenu(Menu, FLastMenuPoint);
}

// Handles toolbar buttons and menu items alike. Whatever was clicked, the gallery is hidden and a
// checked animation command is switched off before the tag selects the insertion.
void TMainInsert::btnInsertClick(QObject* Sender) {
  TFrmPopup* gallery = FHost.Gallery();
  if (gallery) gallery->HidePopup();
  if (QAction* animate = Action(QStringLiteral("actAnimate")); animate && animate->isChecked()) animate->trigger();
  // Null for a menu item, because a QAction is not a widget. The cases that need a widget to open
  // something under it belong to the toolbar buttons.
  auto* widget = qobject_cast<QWidget*>(Sender);
  const intptr_t tag = Sender ? WidgetTag(Sender) : 0;
  switch (tag) {
    case -1:
      DropTool();
      if (TfrmVIEW* view = FHost.CurrentView()) {
        view->Selector->EndInsert(false);
        view->Selector->ClearSelection(true);
      }
      break;
    case 0:
      ShowFavoritesPopup(widget);
      break;
    case 1:
      if (gallery) {
        // Shapes and favourites share this callback, so it is set again each time either panel
        // opens; otherwise a click would run the handler of the panel shown before.
        gallery->OnInsertObjectClick = [this](TVEKObject* o) { RunGuarded([&] { DoInsertShapeClick(o); }); };
        gallery->ShowPopup(widget, gallery->PnlShapes, TPlacement::Bottom, true);
      }
      break;
    case 4:
      // A new picture from a file, with the size prompt.
      InsertImageFromFile(false, true);
      break;
    case 5:
      InsertText(SDoubleClickToEdit(), false, false, true);
      break;
    case 6:
      // Dragged out where the user wants it, as a text is.
      InsertTable(false, false);
      break;
    case 7:
      InsertCurvedText(SDoubleClickToEdit(), false, true);
      break;
    case 9:
      PopupMenuUnder(popInsertText, widget);
      break;
    case 10:
    case 11:
    case 12:
    case 13:
      InsertWebFrame(int(tag - 10), true);
      break;
    case 99:
      PopupMenuUnder(popInsertMore, widget);
      break;
    default:
      break;
  }
}

// Reloads the favourites at each opening and switches the panel between two states. With entries,
// a click inserts one; without, the notice is shown as a help link, and both the manage button and
// the click handler are off.
void TMainInsert::ShowFavoritesPopup(QWidget* Sender) {
  TFrmPopup* gallery = FHost.Gallery();
  if (!gallery) return;
  gallery->LoadFavorites();
  QLabel* notice = gallery->lbNoFavoritesInfo;
  QPushButton* manage = gallery->btnManageFavorites;
  // The panel opens many times but the hook may be installed just once, or one click would show
  // the help repeatedly. The hook reads zbHelpLink at each event, so showing or hiding the notice
  // needs no new hook.
  if (!notice->property("zbHelpHooked").toBool()) {
    // The notice is a help link while it shows.
    notice->setProperty("zbHelpHooked", true);
    new TEventHook(notice, [this, notice](QEvent* event) {
      if (event->type() == QEvent::MouseButtonRelease && notice->property("zbHelpLink").toBool()) {
        RunGuarded([&] { FHost.ShowHelp(notice); });
        return true;
      }
      return false;
    });
  }
  const bool listed = gallery->lbFavorites->Count() != 0;
  // Managing the favourites opens their file as a picture.
  FHost.FollowManageButton(manage, listed);
  if (!listed) {
    manage->setEnabled(false);
    gallery->OnInsertObjectClick = nullptr;
    notice->setProperty("zbHelpLink", true);
    notice->show();
  } else {
    notice->setProperty("zbHelpLink", false);
    notice->hide();
    manage->setEnabled(true);
    gallery->OnInsertObjectClick = [this](TVEKObject* o) { RunGuarded([&] { DoInsertFavoriteClick(o); }); };
  }
  gallery->ShowPopup(Sender, gallery->PnlFavorites, TPlacement::Bottom, true);
}

// A clicked favourite keeps its own look and goes in at once, with its undo step, at the position
// GetInsertPosition finds.
void TMainInsert::DoInsertFavoriteClick(TVEKObject* Sender) {
  if (TFrmPopup* gallery = FHost.Gallery()) gallery->HidePopup();
  InsertShape(Sender, true, true, false);
}

void TMainInsert::DoInsertShapeClick(TVEKObject* Sender) {
  if (TFrmPopup* gallery = FHost.Gallery()) gallery->HidePopup();
  // The user places the shape by dragging.
  InsertShape(Sender, false, false, false);
}

// --- The format painter ---------------------------------------------------------------------------------------

void TMainInsert::btnFormatPainterClick() {
  TfrmVIEW* view = FHost.CurrentView();
  TVEKSelection* sel = view ? view->Selector : nullptr;
  QAction* action = Action(QStringLiteral("actFormatPainter"));
  if (sel && sel->IsFormatPainting(false)) {
    sel->EndFormatPaint();
    action->setChecked(false);
    // After painting, the command is available again only for a single selected object that can
    // pass on its format.
    action->setEnabled(sel->Objects().size() == 1 && sel->Objects().first()->CanCopyFrom());
    action->setShortcut(QKeySequence());
    FHost.HighlightFormatPainter(false);
    return;
  }
  action->setChecked(true);
  // The clicks within one interval are counted; an enabled timer keeps running.
  FDblClickTimer->SetTag(FDblClickTimer->Tag() + 1);
  FDblClickTimer->SetEnabled(true);
  // Escape triggers the same action, so pressing it during painting leads to the branch above that
  // ends it. That branch also gives the key back.
  action->setShortcut(QKeySequence(Qt::Key_Escape));
  FHost.HighlightFormatPainter(true);
}

void TMainInsert::dblClickTimerTimer() {
  FDblClickTimer->SetEnabled(false);
  // One click in the interval leaves the tag at 1 and paints once; two or more make it multiple.
  // The timer is stopped and the tag reset before the early return, so the next click starts
  // counting from zero.
  const bool multiple = FDblClickTimer->Tag() > 1;
  FDblClickTimer->SetTag(0);
  TfrmVIEW* view = FHost.CurrentView();
  if (!view || view->Selector->Objects().isEmpty()) return;
  view->Selector->StartFormatPaint(view->Selector->Objects().first(), multiple);
}

// --- Web frames -----------------------------------------------------------------------------------------------

namespace {

// A picture name that no picture of the canvas has yet: the name itself, else "name2.jpg", "name3.jpg" ...
QString FreeImageName(const TVEKCanvas& canvas, const QString& name) {
  auto taken = [&canvas](const QString& n) {
    for (const TVEKCanvas::TImageEntry& e : canvas.Images())
      if (e.Name.compare(n, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  if (!taken(name)) return name;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot >= 0 ? name.left(dot) : name, ext = dot >= 0 ? name.mid(dot) : QString();
  for (int n = 2;; ++n)
    if (const QString next = stem + QString::number(n) + ext; !taken(next)) return next;
}

}  // namespace

TVEKObject* TMainInsert::InsertWebFrame(int ContentType, bool Immediate) {
  TfrmVIEW* view = FHost.CurrentView();
  if (!view) return nullptr;
  // Keeps the cast below within the four content types the menu offers; a 7, for instance, would
  // be treated as 3.
  const int type = std::clamp(ContentType, 0, 3);
  TFrmInsertWebframe dialog(FWindow);
  dialog.Init(nullptr, TVEKWebFrame::TContentType(type));
  if (ShowModal(&dialog) != mr::Ok) return nullptr;

  TVEKBase* parent = nullptr;
  const TRectF at = GetInsertPosition(parent);
  std::unique_ptr<TVEKWebFrame> frame(new TVEKWebFrame(view->CNV));
  frame->SetParent(parent);
  frame->SetPosition(at.TopLeft());
  frame->SetScale(TPointF(1, 1));
  ClearStrokeDefaults(*frame);
  dialog.FPosterStream->SetPosition(0);
  // A name not yet used on the canvas keeps the new poster apart from the pictures already there.
  frame->LoadFromStream(*dialog.FPosterStream, FreeImageName(*view->CNV, dialog.FPosterImage));
  // The frame takes the poster's proportions; a poster without width gives no frame.
  const Single bw = Single(frame->Bitmap()->Width()), bh = Single(frame->Bitmap()->Height());
  if (bw <= 0 || bh <= 0) return nullptr;
  // Wide posters shrink to the canvas and smaller ones keep their size. A poster of 1600 by 900 on
  // a canvas 800 wide gives a frame of 800 by 450.
  const Single w = std::min(view->CNV->Width(), bw);
  frame->SetSize(w, w / bw * bh);
  frame->SetHref(dialog.edURL->text());
  frame->SetHrefTarget(QStringLiteral("_lightbox"));
  frame->SetHrefTitle(dialog.edTitle->text());
  frame->SetHtmlClasses(WebFrameClasses(type, frame->HtmlClasses(), dialog.cbPlaybutton->isChecked()));
  TVEKObject* made = frame.release();
  FinishInsert(made, Immediate, false, true);
  return made;
}

// Changes poster, link, title and classes of an existing frame. Its content type is passed to the
// dialog and used again for the classes, and its size stays, so the new poster is cropped to fit.
void TMainInsert::EditWebFrame(TVEKWebFrame* WebFrame) {
  TfrmVIEW* view = FHost.CurrentView();
  if (!view || !WebFrame) return;
  TFrmInsertWebframe dialog(FWindow);
  const TVEKWebFrame::TContentType type = WebFrame->GetContentType();
  dialog.Init(view, type);
  if (ShowModal(&dialog) == mr::Ok) {
    // Opened before the first change, so that the step can hold the old state. It covers the
    // selected objects, so WebFrame has to be among them for its change to be undone.
    TUndoScope step(*view->Selector, TUndoStepType::uChanged, view->Selector->Objects());
    step.Then = [view] { view->SetAnyChanges(true); };
    dialog.FPosterStream->SetPosition(0);
    WebFrame->LoadFromStream(*dialog.FPosterStream, dialog.FPosterImage);
    // The largest centred part of the poster with the frame's proportions.
    const Single bw = Single(WebFrame->Bitmap()->Width()), bh = Single(WebFrame->Bitmap()->Height());
    const Single fw = WebFrame->Width(), fh = WebFrame->Height();
    // The checks keep the divisions from meeting a zero. For a poster of 1600 by 900 in a frame of
    // 400 by 400, the scale is the smaller of 4 and 2.25, the part measures 900 by 900, and the
    // clip runs from (350,0) to (1250,900).
    if (bw > 0 && bh > 0 && fw > 0 && fh > 0) {
      const Single scale = std::min(bw / fw, bh / fh);
      const Single cw = fw * scale, ch = fh * scale;
      WebFrame->SetImageCliprect(TRectF((bw - cw) / 2, (bh - ch) / 2, (bw + cw) / 2, (bh + ch) / 2));
    }
    WebFrame->SetHref(dialog.edURL->text());
    WebFrame->SetHrefTarget(QStringLiteral("_lightbox"));
    WebFrame->SetHrefTitle(dialog.edTitle->text());
    WebFrame->SetHtmlClasses(WebFrameClasses(int(type), QString(), dialog.cbPlaybutton->isChecked()));
    WebFrame->Changed(WebFrame);
    WebFrame->Repaint();
    step.Close();
  }
  // Reached after a cancelled dialog as well, so the keys go back to the canvas either way.
  view->CNV->SetFocus();
}
