// The image panel's effect page: the whole-picture colour modifications and the effect regions.
#include "editor/dialogs/format_image.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_button.h"
#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/editing/document_view.h"
#include "editor/editing/image_editor.h"
#include "editor/editing/quick_regions.h"
#include "editor/editing/selection.h"
#include "editor/shell/list_box.h"
#include "platform/bitmap.h"
#include "platform/guarded.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QContextMenuEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Kind = TVEKImageEffect::TEffectKind;
using Shape = TVEKImageEffect::TShapeType;

// Stored as the data of the "Delete Effect" action, where the other actions store a kind.
// popEffectTypeClick tests for it before it casts the tag to a kind.
constexpr int kDeleteTag = -1;
// The position of "Entire Image" in kShapes. It is a menu choice and not a shape type:
// ApplyImageEffects turns it into a rectangle with the bounds of the whole bitmap.
constexpr int kEntireImageTag = 4;
// Below this height the page has no room for its explanatory text.
constexpr int kInfoMinHeight = 530;

// These captions are functions, so the text is fetched when a control is filled and not during
// static initialisation.
QString SIntensity() { return ZB_RESSTR("FormatImage", "Intensity:"); }
QString SOpacity() { return ZB_RESSTR("FormatImage", "Opacity:"); }
QString SMagnify() { return ZB_RESSTR("FormatImage", "Magnify:"); }
QString SMixed() { return ZB_RESSTR("FormatImage", "Mixed"); }

// One row of the type menu. Text is the untranslated literal; BuildEffectPage passes it through
// translate with the same "FormatImage" context that marks it here.
struct TKindRow {
  Kind EffectKind;
  const char* Text;
};

// The type menu, in kind order (item n holds kind n + 2).
constexpr TKindRow kKinds[] = {
    {Kind::Paint, QT_TRANSLATE_NOOP("FormatImage", "Paint Over")},
    {Kind::Highlight, QT_TRANSLATE_NOOP("FormatImage", "Highlight")},
    {Kind::Blur, QT_TRANSLATE_NOOP("FormatImage", "Blur")},
    {Kind::Pixelate, QT_TRANSLATE_NOOP("FormatImage", "Pixelate")},
    {Kind::Magnify, QT_TRANSLATE_NOOP("FormatImage", "Magnify")},
    {Kind::Invert, QT_TRANSLATE_NOOP("FormatImage", "Invert")},
    {Kind::Sharpen, QT_TRANSLATE_NOOP("FormatImage", "Sharpen")},
    {Kind::Sepia, QT_TRANSLATE_NOOP("FormatImage", "Sepia")},
    {Kind::Paper, QT_TRANSLATE_NOOP("FormatImage", "Paper")},
    {Kind::Pencil, QT_TRANSLATE_NOOP("FormatImage", "Pencil")},
    {Kind::Cartoon, QT_TRANSLATE_NOOP("FormatImage", "Posterize")},
};

// The index is the tag of the shape menu and button. ApplyImageEffects casts tags 0 to 3 straight
// to Shape, so the order has to follow that enum, and the last entry has to stay at
// kEntireImageTag.
const char* const kShapes[] = {
    QT_TRANSLATE_NOOP("FormatImage", "Rectangle"), QT_TRANSLATE_NOOP("FormatImage", "Rounded Rect"),
    QT_TRANSLATE_NOOP("FormatImage", "Oblong"), QT_TRANSLATE_NOOP("FormatImage", "Ellipse"),
    QT_TRANSLATE_NOOP("FormatImage", "Entire Image")};

// Both kinds live in the same list as the effect regions, but they are edited through the boxes at
// the top of the page and get no row in the list box.
bool IsColorModification(Kind k) { return k == Kind::Contrast || k == Kind::Saturation; }

// An effect changed to the kind: shape, bounds and outline stay.
void SetChangedValues(TVEKImageEffect& e, Kind k) {
  e.EffectKind = k;
  // For Paint and Highlight, Value2 is the colour. The zero set here is shown as opaque black by
  // UpdateSelectedEffects.
  e.Value2 = 0;
  e.Value3 = 0;
  // Value1 is the strength shown on the 0 to 100 track bar. Paint starts fully opaque at 100, and
  // Invert has no strength, so its bar is disabled when it is the one kind selected.
  switch (k) {
    case Kind::Paint: e.Value1 = 100; break;
    case Kind::Blur:
    case Kind::Magnify: e.Value1 = 10; break;
    case Kind::Pixelate: e.Value1 = 25; break;
    case Kind::Invert: e.Value1 = 0; break;
    default: e.Value1 = 50; break;
  }
}

// The resource name is built from the number of the enum value, so renumbering the kinds would
// give the menu the wrong pictures.
QIcon KindIcon(Kind k) { return QIcon(QPixmap::fromImage(ResourceImage(QStringLiteral("IMGEFFECT_%1").arg(int(k))))); }
QIcon ShapeIcon(int tag) { return QIcon(QPixmap::fromImage(ResourceImage(QStringLiteral("IMGEFFECTSHAPE_%1").arg(tag)))); }

// Moves the rectangle without changing its size.
void Offset(TRect& r, Integer dx, Integer dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
}

// Sets the top byte, which holds the alpha: 0x00FF0000 becomes 0xFFFF0000.
TAlphaColor Opaque(TAlphaColor c) { return c | 0xFF000000u; }

}  // namespace

// ---- Creation ----------------------------------------------------------------------------------------

void TFrmFormatImage::BuildEffectPage() {
  pnlEffect = new QWidget(this);
  pnlEffect->setObjectName(QStringLiteral("pnlEffect"));
  // The filter is installed before lbImageEffects is created, which is why eventFilter starts by
  // testing that pointer.
  pnlEffect->installEventFilter(this);
  auto* v = new QVBoxLayout(pnlEffect);
  v->setContentsMargins(0, 0, 0, 0);
  const auto heading = [&](const QString& text, const char* name) {
    auto* l = new QLabel(text, pnlEffect);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setPixelSize(13);
    f.setBold(true);
    l->setFont(f);
    v->addWidget(l);
    return l;
  };
  lblColorMods = heading(ZB_RESSTR("FormatImage", "Color Modifications"), "lblColorMods");
  lbInfoEffect = new QLabel(
      ZB_RESSTR("FormatImage", "Apply general color mods (affecting the entire image) or partial artistic image effects."),
      pnlEffect);
  lbInfoEffect->setObjectName(QStringLiteral("lbInfoEffect"));
  lbInfoEffect->setWordWrap(true);
  v->addWidget(lbInfoEffect);

  auto* mods = new QGridLayout;
  // OnChange is assigned after SetValue, so the starting value of a box cannot reach
  // ApplyImageEffects while the page is being built.
  const auto box = [&](int row, const QString& label, const char* name, double min, double max, double start) {
    mods->addWidget(new QLabel(label, pnlEffect), row, 0);
    auto* b = new TValueBox(pnlEffect);
    b->setObjectName(QString::fromLatin1(name));
    b->SetRange(min, max);
    b->SetStep(10);
    b->SetValue(start);
    b->OnChange = [this](TValueBox* sender) { Safely([&] { ApplyImageEffects(sender); }); };
    mods->addWidget(b, row, 1);
    return b;
  };
  edEffectBrightness = box(0, ZB_RESSTR("FormatImage", "Brightness"), "edEffectBrightness", -100, 100, 0);
  edEffectContrast = box(1, ZB_RESSTR("FormatImage", "Contrast"), "edEffectContrast", -100, 100, 0);
  // The neutral saturation is 100, while brightness and contrast are neutral at 0.
  // ApplyImageEffects removes a modification whose values are back at these numbers.
  edEffectSaturation = box(2, ZB_RESSTR("FormatImage", "Saturation"), "edEffectSaturation", 0, 100, 100);
  v->addLayout(mods);

  lblImageEffects = heading(ZB_RESSTR("FormatImage", "Image Effects"), "lblImageEffects");
  lbImageEffects = new TListBox(pnlEffect);
  lbImageEffects->setObjectName(QStringLiteral("lbImageEffects"));
  lbImageEffects->SetMultiSelectStyle(TMultiSelectStyle::Extended);
  lbImageEffects->SetItemHeight(26);
  lbImageEffects->setMinimumHeight(120);
  // Two filters are needed: the Delete key is delivered to the list box itself, the context menu
  // event to its viewport.
  lbImageEffects->installEventFilter(this);
  lbImageEffects->viewport()->installEventFilter(this);
  // This row stays last. InitEffects inserts the effects above it and deletes rows from the top
  // until one is left, and ListItemEffectClick stops its loop one short of the count.
  ListItemAddEffect = lbImageEffects->AddItem(ZB_RESSTR("FormatImage", "Add Effect"));
  // A selection change and a click both lead to ListItemEffectClick, so one mouse click may run it
  // twice. Its test for a visible menu keeps the "Add Effect" menu from being opened again.
  lbImageEffects->OnChange = [this] { Safely([&] { ListItemEffectClick(lbImageEffects->Selected()); }); };
  lbImageEffects->OnItemClick = [this](TListBoxItem* item) { Safely([&] { ListItemEffectClick(item); }); };
  v->addWidget(lbImageEffects, 1);

  // The type menu: the kinds, a separator and "Delete Effect".
  popEffectType = new QMenu(this);
  popEffectType->setObjectName(QStringLiteral("popEffectType"));
  for (const TKindRow& row : kKinds) {
    QAction* a = popEffectType->addAction(KindIcon(row.EffectKind), QCoreApplication::translate("FormatImage", row.Text));
    a->setData(int(row.EffectKind));
  }
  popEffectDeleteSeparator = popEffectType->addSeparator();
  popEffectDelete = popEffectType->addAction(ZB_RESSTR("FormatImage", "Delete Effect"));
  popEffectDelete->setData(kDeleteTag);
  // The menu serves the type button, the effect rows and the "Add Effect" row, so its items are
  // shown or hidden anew whenever it opens.
  ConnectGuarded(popEffectType, &QMenu::aboutToShow, this, [this] { popEffectTypePopup(); });
  connect(popEffectType, &QMenu::triggered, this, [this](QAction* a) { Safely([&] { popEffectTypeClick(a); }); });

  popEffectShape = new QMenu(this);
  popEffectShape->setObjectName(QStringLiteral("popEffectShape"));
  for (int i = 0; i < int(std::size(kShapes)); ++i)
    popEffectShape->addAction(ShapeIcon(i), QCoreApplication::translate("FormatImage", kShapes[i]))->setData(i);
  connect(popEffectShape, &QMenu::triggered, this, [this](QAction* a) { Safely([&] { popEffectShapeClick(a); }); });

  pnlEffectEdit = new QWidget(pnlEffect);
  pnlEffectEdit->setObjectName(QStringLiteral("pnlEffectEdit"));
  auto* grid = new QGridLayout(pnlEffectEdit);
  grid->setContentsMargins(0, 0, 0, 0);
  const auto dropDown = [&](int row, const QString& label, const char* name) {
    grid->addWidget(new QLabel(label, pnlEffectEdit), row, 0);
    auto* b = new TDropDownButton(pnlEffectEdit);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(b, row, 1, 1, 2);
    return b;
  };
  btnEffectType = dropDown(0, ZB_RESSTR("FormatImage", "Type"), "btnEffectType");
  // The menu is opened through OpenEffectTypeMenu and not directly, because the click handler has
  // to know which component asked for it.
  connect(btnEffectType, &QToolButton::clicked, this,
          [this] { Safely([&] { OpenEffectTypeMenu(btnEffectType, btnEffectType->MenuPoint()); }); });
  btnEffectShape = dropDown(1, ZB_RESSTR("FormatImage", "Shape"), "btnEffectShape");
  ConnectGuarded(btnEffectShape, &QToolButton::clicked, this, [this] { popEffectShape->popup(btnEffectShape->MenuPoint()); });
  // Takes the caption from kKinds[0], so the first row of that table has to remain Paint.
  SetTypeButton(int(Kind::Paint), QCoreApplication::translate("FormatImage", kKinds[0].Text), KindIcon(Kind::Paint));
  SetShapeButton(0);

  grid->addWidget(new QLabel(ZB_RESSTR("FormatImage", "Outline"), pnlEffectEdit), 2, 0);
  edEffectOutlineWidth = new TValueBox(pnlEffectEdit);
  edEffectOutlineWidth->setObjectName(QStringLiteral("edEffectOutlineWidth"));
  edEffectOutlineWidth->SetRange(0, 100);
  edEffectOutlineWidth->SetStep(1);
  edEffectOutlineWidth->SetValue(1);
  edEffectOutlineWidth->OnChange = [this](TValueBox* sender) { Safely([&] { ApplyImageEffects(sender); }); };
  grid->addWidget(edEffectOutlineWidth, 2, 1);
  btnEffectOutlineColor = new TColorButton(pnlEffectEdit, 0xFFFF0000);
  btnEffectOutlineColor->setObjectName(QStringLiteral("btnEffectOutlineColor"));
  btnEffectOutlineColor->OnColorClick = [this](TColorButton* b) { Safely([&] { btnEffecColorClick(b); }); };
  grid->addWidget(btnEffectOutlineColor, 2, 2);

  lbEffectSize = new QLabel(ZB_RESSTR("FormatImage", "Intensity"), pnlEffectEdit);
  lbEffectSize->setObjectName(QStringLiteral("lbEffectSize"));
  grid->addWidget(lbEffectSize, 3, 0);
  tbEffectSize = new TTrackBar(pnlEffectEdit, 0, 100, 1);
  tbEffectSize->setObjectName(QStringLiteral("tbEffectSize"));
  tbEffectSize->SetFormatter(nullptr);
  tbEffectSize->OnChange = [this](TTrackBar* sender) { Safely([&] { ApplyImageEffects(sender); }); };
  grid->addWidget(tbEffectSize, 3, 1);
  btnEffectColor = new TColorButton(pnlEffectEdit, 0xFF000000);
  btnEffectColor->setObjectName(QStringLiteral("btnEffectColor"));
  btnEffectColor->OnColorClick = [this](TColorButton* b) { Safely([&] { btnEffecColorClick(b); }); };
  grid->addWidget(btnEffectColor, 3, 2);
  v->addWidget(pnlEffectEdit);
}

// Handles the resize of the page, the Delete key in the list and the context menu of the list.
// Returning true keeps the list from handling the last two itself; the resize is passed on.
bool TFrmFormatImage::eventFilter(QObject* Watched, QEvent* Event) {
  if (!lbImageEffects) return QWidget::eventFilter(Watched, Event);
  if (Watched == pnlEffect && Event->type() == QEvent::Resize) {
    pnlEffectResize();
  } else if (Watched == lbImageEffects && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    TListBoxItem* item = lbImageEffects->Selected();
    // Delete does nothing special on "Add Effect", which stands for no effect.
    if (key->key() == Qt::Key_Delete && item && item != ListItemAddEffect) {
      Safely([&] { DeleteSelectedEffects(); });
      return true;
    }
  } else if (Watched == lbImageEffects->viewport() && Event->type() == QEvent::ContextMenu) {
    auto* menu = static_cast<QContextMenuEvent*>(Event);
    TListBoxItem* item = lbImageEffects->ItemByPoint(float(menu->pos().x()), float(menu->pos().y()));
    // A right click on a row passes that row, a click on the empty area passes the list box.
    // popEffectTypePopup chooses the menu items by this difference.
    Safely([&] { OpenEffectTypeMenu(item ? static_cast<const void*>(item) : lbImageEffects, menu->globalPos()); });
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TFrmFormatImage::pnlEffectResize() {
  lbInfoEffect->setVisible(pnlEffect->height() >= kInfoMinHeight);
}

// ---- Buttons -----------------------------------------------------------------------------------------

QAction* TFrmFormatImage::EffectTypeItem(TVEKImageEffect::TEffectKind K) const {
  // Returns null for a kind without a menu item, such as Contrast or Saturation. Callers have to
  // test for that.
  for (QAction* a : popEffectType->actions())
    if (!a->isSeparator() && a->data().toInt() == int(K) && a != popEffectDelete) return a;
  return nullptr;
}

void TFrmFormatImage::SetTypeButton(int Tag, const QString& Text, const QIcon& Icon) {
  // The "tag" property is where ApplyImageEffects reads the chosen kind. A tag of -1 stands for
  // differing kinds or no selection and changes nothing there.
  btnEffectType->setProperty("tag", Tag);
  btnEffectType->setText(Text);
  btnEffectType->setIcon(Icon);
}

void TFrmFormatImage::SetShapeButton(int Tag) {
  btnEffectShape->setProperty("tag", Tag);
  // A negative tag means that the selected effects differ in shape. Other tags index kShapes, so
  // they have to lie between 0 and 4.
  if (Tag < 0) {
    btnEffectShape->setText(SMixed());
    btnEffectShape->setIcon(QIcon());
    return;
  }
  btnEffectShape->setText(QCoreApplication::translate("FormatImage", kShapes[Tag]));
  btnEffectShape->setIcon(ShapeIcon(Tag));
}

// ---- The list ----------------------------------------------------------------------------------------

void TFrmFormatImage::InitEffects(TVEKSelection*) {
  // Rebuilds the rows from the editor's effect list and copies the editor's selection to them,
  // then lets UpdateSelectedEffects fill the edit controls.
  TVEKImageEditor* ed = Editor();
  if (!ed) return;
  // The earlier state is put back at the end and not simply set to false, so a caller that is
  // already updating keeps its protection.
  const bool was = UpdatingControls;
  UpdatingControls = true;
  lbImageEffects->BeginUpdate();
  while (lbImageEffects->Count() > 1) lbImageEffects->Delete(0);
  const QList<TVEKImageEffect*>& effects = ed->ImageEffects();
  // Walking backwards and inserting at row 0 keeps the order of the list: for effects A and B, B
  // goes in first and A above it, giving A, B, "Add Effect".
  for (qsizetype i = effects.size() - 1; i >= 0; --i) {
    TVEKImageEffect* e = effects[i];
    if (e->EffectKind == Kind::Contrast) {
      edEffectBrightness->SetValue(e->Value1);
      edEffectContrast->SetValue(e->Value2);
    } else if (e->EffectKind == Kind::Saturation) {
      edEffectSaturation->SetValue(e->Value1);
    } else {
      QAction* a = EffectTypeItem(e->EffectKind);
      TListBoxItem* item = lbImageEffects->InsertItem(0, TListBoxItemKind::Item, a ? a->text() : QString());
      if (a) item->SetBitmap(ResourceImage(QStringLiteral("IMGEFFECT_%1").arg(int(e->EffectKind))));
      // The row holds a plain pointer to the effect. Once an effect is deleted its row must go
      // too, so the rows have to be filled again after a deletion.
      item->TagObject = e;
      item->SetIsSelected(ed->ImageEffectsSelected().contains(e));
    }
  }
  ListItemAddEffect->SetIsSelected(false);
  lbImageEffects->EndUpdate();
  UpdatingControls = was;
  UpdateSelectedEffects(AView ? AView->Selector : nullptr);
}

void TFrmFormatImage::ListItemEffectClick(TListBoxItem* Sender) {
  // Selection changes made by the program while UpdatingControls is set must not be written back
  // to the editor.
  if (UpdatingControls || !Sender) return;
  if (Sender == ListItemAddEffect) {
    if (!ListItemAddEffect->IsSelected()) return;
    if (popEffectType->isVisible()) return;
    // Scrolling comes first, because the menu position below is worked out from the scroll bar
    // values.
    lbImageEffects->ScrollToItem(ListItemAddEffect);
    const QPointF scroll(lbImageEffects->horizontalScrollBar()->value(), lbImageEffects->verticalScrollBar()->value());
    // Turns the row's position in the list into viewport coordinates and moves it one row height
    // right and down. With a row at (0, 78), 26 high, and the list scrolled by 52, the menu opens
    // at (26, 52), just below the row.
    const QPointF at = ListItemAddEffect->BoundsRect().topLeft() - scroll +
                       QPointF(ListItemAddEffect->BoundsRect().height(), ListItemAddEffect->BoundsRect().height());
    OpenEffectTypeMenu(ListItemAddEffect, lbImageEffects->viewport()->mapToGlobal(at.toPoint()));
    return;
  }
  TVEKImageEditor* ed = Editor();
  if (!ed) return;
  // This is a reference to the editor's own selection, which is replaced in place by the selected
  // rows. The "Add Effect" row is left out of the loop.
  QList<TVEKImageEffect*>& selected = ed->ImageEffectsSelected();
  selected.clear();
  for (int i = 0; i < lbImageEffects->Count() - 1; ++i) {
    TListBoxItem* item = lbImageEffects->ListItems(i);
    if (item->IsSelected() && item->TagObject) selected.append(static_cast<TVEKImageEffect*>(item->TagObject));
  }
  ed->DisplaySelection();
  UpdateSelectedEffects(AView->Selector);
}

void TFrmFormatImage::DeleteSelectedEffects() {
  TVEKImageEditor* ed = Editor();
  if (!ed) return;
  // The editor removes its selected effects. The panel is loaded again afterwards, because the
  // rows still point to them.
  ed->DeleteSelection();
  Init(AView);
}

// ---- The type and shape menus ------------------------------------------------------------------------

void TFrmFormatImage::OpenEffectTypeMenu(const void* Component, const QPoint& Global) {
  // Has to be set before popup(), since popEffectTypePopup runs from aboutToShow and reads it.
  // popEffectTypeClick reads it again once an item is chosen.
  FPopupComponent = Component;
  popEffectType->popup(Global);
}

void TFrmFormatImage::popEffectTypePopup() {
  const void* c = FPopupComponent;
  const bool addSelected = ListItemAddEffect->IsSelected();
  bool kinds = true, remove = true;
  // For "Add Effect" the menu offers the kinds without deletion. On the empty area with no "Add
  // Effect" selected it offers deletion alone. From an effect row or the type button it offers
  // both.
  if (c == ListItemAddEffect || (c == lbImageEffects && addSelected)) {
    remove = false;
  } else if (c == lbImageEffects) {
    kinds = false;
  }
  for (QAction* a : popEffectType->actions()) {
    if (a == popEffectDelete || a == popEffectDeleteSeparator) continue;
    // Highlight cannot be picked here, but its action stays in the menu so that EffectTypeItem can
    // still supply the caption and icon for an existing highlight.
    a->setVisible(kinds && a->data().toInt() != int(Kind::Highlight));
  }
  popEffectDeleteSeparator->setVisible(kinds && remove);
  popEffectDelete->setVisible(remove);
}

void TFrmFormatImage::popEffectTypeClick(QAction* Item) {
  const int tag = Item->data().toInt();
  if (tag == kDeleteTag) {
    DeleteSelectedEffects();
    return;
  }
  // Opened from anywhere but the "Add Effect" row, the menu changes the kind of the selected
  // effects. The button gets the tag first, because ApplyImageEffects reads it from there.
  if (FPopupComponent != ListItemAddEffect) {
    SetTypeButton(tag, Item->text(), Item->icon());
    ApplyImageEffects(btnEffectType);
    return;
  }
  TVEKImageEditor* ed = Editor();
  if (!ed) return;
  const Integer bw = ed->EditBitmap().Width();
  const Integer bh = ed->EditBitmap().Height();
  auto* e = new TVEKImageEffect;
  SetNewEffectValues(*e, Kind(tag));
  TRectF base = ed->GetClipRect();
  // With no clip rectangle the size is taken from the whole bitmap.
  if (base.IsEmpty()) base = TRectF(0, 0, Single(bw), Single(bh));
  const double w = base.Width(), h = base.Height();
  // A base of 1000 x 800 gives left 50, top 40, right 200 and bottom 80, a region of 150 x 40.
  TRect r(Integer(Round(w / 20)), Integer(Round(h / 20)), Integer(Round(w / 5)), Integer(Round(h / 10)));
  QList<TVEKImageEffect*>& effects = ed->ImageEffects();
  // Shifts the new region by the top left corner of the last effect, so new ones are staggered and
  // do not cover each other. After a last effect at (50, 40), the region above starts at (100,
  // 80).
  if (!effects.isEmpty() && !effects.last()->EffectBounds.IsEmpty()) {
    Offset(r, effects.last()->EffectBounds.Left, effects.last()->EffectBounds.Top);
  }
  // Pushes the region back into the picture, but not past the left or top edge. In a bitmap 1000
  // wide, 900 to 1050 moves by max(-50, -900) = -50 to 850 to 1000.
  if (r.Right > bw) Offset(r, std::max(bw - r.Right, -r.Left), 0);
  if (r.Bottom > bh) Offset(r, 0, std::max(bh - r.Bottom, -r.Top));
  // A magnifier starts as a square with the width of the region, so 150 x 40 becomes 150 x 150.
  if (Kind(tag) == Kind::Magnify) r.Bottom = r.Top + r.Width();
  e->EffectBounds = r;
  // From here on the effect belongs to the editor's list.
  effects.append(e);
  ed->UpdateImageEffects(true);
  ed->Repaint();
  // The new effect becomes the whole selection before the panel is loaded again, so its values
  // appear in the edit controls.
  ed->ImageEffectsSelected().clear();
  ed->ImageEffectsSelected().append(e);
  ed->DisplaySelection();
  ed->SetAnyChanges();
  Init(AView);
}

void TFrmFormatImage::popEffectShapeClick(QAction* Item) {
  SetShapeButton(Item->data().toInt());
  ApplyImageEffects(btnEffectShape);
}

void TFrmFormatImage::btnEffecColorClick(TColorButton* Sender) {
  if (!FColorSelection) return;
  // The colour is chosen later, when the button may already be gone. The guarded pointer turns the
  // callback into a no-op in that case.
  QPointer<TColorButton> button(Sender);
  FColorSelection->ColorDropdown(Sender, Sender->Color(), false, [this, button](TAlphaColor c) {
    if (!button) return;
    // The alpha of the chosen colour is dropped, since the opacity of an effect is kept separately
    // in Value1.
    button->SetColor(Opaque(c));
    Safely([&] { ApplyImageEffects(button); });
  });
}

// ---- Showing and applying ----------------------------------------------------------------------------

void TFrmFormatImage::UpdateSelectedEffects(TVEKSelection*) {
  // Fills the modification boxes and the edit controls from the editor's effects. Where the
  // selected effects differ, a control shows a neutral value and leaves the effects alone.
  TVEKImageEditor* ed = Editor();
  if (!ed) return;
  const bool was = UpdatingControls;
  UpdatingControls = true;
  const Integer bw = ed->EditBitmap().Width();
  const Integer bh = ed->EditBitmap().Height();
  const TRect whole(0, 0, bw, bh);
  // The neutral values, shown when the picture has no modification of that kind.
  Integer brightness = 0, contrast = 0, saturation = 100;
  bool haveContrast = false, haveSaturation = false;
  // Collects one property over the selected effects. The first value is kept and a later different
  // one sets Mixed: 50, 50, 70 gives Value 50 and Mixed true.
  struct TCommon {
    bool Any = false, Mixed = false;
    Int64 Value = 0;
    void Add(Int64 v) {
      if (Any && v != Value) Mixed = true;
      if (!Any) Value = v;
      Any = true;
    }
  } kind, value1, value2, shape, outlineColor, outlineWidth;
  bool allWhole = true;
  Integer maxOutline = 0;
  const QList<TVEKImageEffect*>& selected = ed->ImageEffectsSelected();
  for (const TVEKImageEffect* e : ed->ImageEffects()) {
    if (e->EffectKind == Kind::Contrast && !haveContrast) {
      haveContrast = true;
      brightness = e->Value1;
      contrast = e->Value2;
    } else if (e->EffectKind == Kind::Saturation && !haveSaturation) {
      haveSaturation = true;
      saturation = e->Value1;
    }
    // Modifications are left out here even if they are selected, because the edit controls below
    // deal with effect regions.
    if (IsColorModification(e->EffectKind) || !selected.contains(e)) continue;
    kind.Add(int(e->EffectKind));
    value1.Add(e->Value1);
    value2.Add(e->Value2);
    shape.Add(int(e->ShapeType));
    outlineColor.Add(e->OutlineColor);
    outlineWidth.Add(e->OutlineWidth);
    maxOutline = std::max(maxOutline, e->OutlineWidth);
    if (!(e->EffectBounds == whole)) allWhole = false;
  }
  edEffectBrightness->SetValue(brightness);
  edEffectContrast->SetValue(contrast);
  edEffectSaturation->SetValue(saturation);
  pnlEffectEdit->setEnabled(kind.Any);
  if (kind.Any) {
    if (kind.Mixed) {
      SetTypeButton(-1, SMixed(), QIcon());
    } else if (QAction* a = EffectTypeItem(Kind(kind.Value))) {
      SetTypeButton(int(kind.Value), a->text(), a->icon());
    }
    // The reverse of the shape choice in ApplyImageEffects: rectangles are shown as "Entire Image"
    // when the bounds of each selected effect equal the bitmap.
    if (shape.Mixed)
      SetShapeButton(-1);
    else
      SetShapeButton(Shape(shape.Value) == Shape::Rectangle && allWhole ? kEntireImageTag : int(shape.Value));
    // Differing widths show the largest, so 1 and 4 show 4.
    edEffectOutlineWidth->SetValue(maxOutline);
    btnEffectOutlineColor->SetColor(outlineColor.Mixed ? 0xFF000000u : TAlphaColor(outlineColor.Value));
    tbEffectSize->SetValue(value1.Mixed ? 0.0f : float(value1.Value));
    // For mixed kinds, Contrast is just a filler: the branches for a particular kind also test
    // Mixed and are skipped.
    const Kind k = kind.Mixed ? Kind::Contrast : Kind(kind.Value);
    bool colorShown = false;
    // For these two kinds Value1 is an opacity and Value2 a colour, so the label changes and the
    // colour button appears.
    if (!kind.Mixed && (k == Kind::Paint || k == Kind::Highlight)) {
      lbEffectSize->setText(SOpacity());
      tbEffectSize->setEnabled(true);
      colorShown = true;
      // Colours that differ show black, as the outline swatch does.
      btnEffectColor->SetColor(value2.Mixed ? 0xFF000000u : Opaque(TAlphaColor(value2.Value)));
    } else if (!kind.Mixed && k == Kind::Magnify) {
      lbEffectSize->setText(SMagnify());
      tbEffectSize->setEnabled(true);
    } else {
      lbEffectSize->setText(SIntensity());
      tbEffectSize->setEnabled(kind.Mixed || k != Kind::Invert);
    }
    btnEffectColor->setVisible(colorShown);
    if (!colorShown) btnEffectColor->SetColor(0xFF000000u);
  } else {
    // Nothing is selected. The tag -1 keeps the type button from standing for a real kind.
    SetTypeButton(-1, QString(), QIcon());
    SetShapeButton(0);
    edEffectOutlineWidth->SetValue(0);
    btnEffectOutlineColor->SetColor(0xFF000000u);
    tbEffectSize->SetValue(0);
    btnEffectColor->hide();
  }
  UpdatingControls = was;
}

// Writes the one property that belongs to Sender into the effects and leaves the others as they
// are, then has the editor compute and draw the picture again.
void TFrmFormatImage::ApplyImageEffects(QObject* Sender) {
  if (UpdatingControls) return;
  TVEKImageEditor* ed = Editor();
  if (!ed) return;
  // Changes to controls made from here on must not start this method again.
  UpdatingControls = true;
  QList<TVEKImageEffect*>& effects = ed->ImageEffects();
  // The first effect of a colour-modification kind, made at the front when there is none.
  const auto modification = [&](Kind k) {
    for (TVEKImageEffect* e : effects)
      if (e->EffectKind == k) return e;
    auto* e = new TVEKImageEffect;
    e->EffectKind = k;
    // Modifications go to the front, so the end of the list stays with the regions, whose last one
    // popEffectTypeClick uses to place a new effect.
    effects.prepend(e);
    return e;
  };
  const auto drop = [&](TVEKImageEffect* e) {
    // The effect has to leave both lists before it is deleted, or the selection would keep a
    // dangling pointer.
    effects.removeOne(e);
    ed->ImageEffectsSelected().removeOne(e);
    delete e;
  };
  const Integer bw = ed->EditBitmap().Width();
  const Integer bh = ed->EditBitmap().Height();
  if (Sender == edEffectSaturation) {
    TVEKImageEffect* e = modification(Kind::Saturation);
    // A box without a value falls back to its Tag().
    e->Value1 = Integer(Round(edEffectSaturation->Value().value_or(edEffectSaturation->Tag())));
    if (e->Value1 == 100) drop(e);
  } else if (Sender == edEffectBrightness || Sender == edEffectContrast) {
    // Brightness and contrast share one effect, as Value1 and Value2. Both boxes are read
    // whichever changed, and the effect is dropped when both are 0: brightness 20 with contrast 0
    // keeps it.
    TVEKImageEffect* e = modification(Kind::Contrast);
    e->Value1 = Integer(Round(edEffectBrightness->Value().value_or(edEffectBrightness->Tag())));
    e->Value2 = Integer(Round(edEffectContrast->Value().value_or(edEffectContrast->Tag())));
    if (e->Value1 == 0 && e->Value2 == 0) drop(e);
  } else {
    // Highlights share their opacity and colour: a change to one selected highlight is written to
    // the others in the picture, selected or not.
    const auto allHighlights = [&](const std::function<void(TVEKImageEffect*)>& set) {
      for (TVEKImageEffect* h : effects)
        if (h->EffectKind == Kind::Highlight) set(h);
    };
    for (TVEKImageEffect* e : ed->ImageEffectsSelected()) {
      if (Sender == btnEffectType) {
        const int tag = btnEffectType->property("tag").toInt();
        // An effect that already has the chosen kind keeps its values; the others get the defaults
        // of the new kind.
        if (tag >= 0 && int(e->EffectKind) != tag) SetChangedValues(*e, Kind(tag));
      } else if (Sender == edEffectOutlineWidth) {
        e->OutlineWidth = Integer(Round(edEffectOutlineWidth->Value().value_or(edEffectOutlineWidth->Tag())));
      } else if (Sender == btnEffectOutlineColor) {
        e->OutlineColor = btnEffectOutlineColor->Color();
      } else if (Sender == btnEffectShape) {
        const int tag = btnEffectShape->property("tag").toInt();
        if (tag == kEntireImageTag) {
          e->ShapeType = Shape::Rectangle;
          e->EffectBounds = TRect(0, 0, bw, bh);
        } else if (tag >= 0) {
          e->ShapeType = Shape(tag);
        }
      } else if (Sender == tbEffectSize) {
        const Integer v = Integer(Round(tbEffectSize->Value()));
        e->Value1 = v;
        if (e->EffectKind == Kind::Highlight) allHighlights([v](TVEKImageEffect* h) { h->Value1 = v; });
      } else if (Sender == btnEffectColor) {
        // The colour goes into a signed field with its bits unchanged: 0xFF000000 is stored as
        // -16777216, and the cast in UpdateSelectedEffects turns it back.
        const Integer v = Integer(btnEffectColor->Color());
        e->Value2 = v;
        if (e->EffectKind == Kind::Highlight) allHighlights([v](TVEKImageEffect* h) { h->Value2 = v; });
      }
    }
  }
  // The picture is computed before it is drawn, and in skew mode the skewed image is renewed in
  // between so that it includes the new effects.
  ed->UpdateImageEffects(true);
  if (ed->ImageEditMode() == TVEKImageEditor::TImageEditMode::Skew) ed->UpdateSkew();
  ed->Repaint();
  if (ed->ImageEditMode() == TVEKImageEditor::TImageEditMode::Effect) ed->DisplaySelection();
  ed->SetAnyChanges();
  // Cleared before the controls are filled again, so that they show what was really stored.
  UpdatingControls = false;
  UpdateSelectedEffects(AView->Selector);
}
