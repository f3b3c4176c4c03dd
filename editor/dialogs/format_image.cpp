/*
 * Builds a panel of three exchangeable pages and turns clicks and slider moves into calls on the
 * picture editor that the view's selection currently holds. Editor() finds that editor anew for
 * each action, so the handlers do nothing once in-place editing has ended. Init goes the other
 * way: it stores the view, picks the page from the editor's mode and loads the controls.
 * UpdatingControls is the shared guard between the two directions: while it is set, values written
 * to the controls are not taken for user input. SetPage clears it on its way out, so a caller that
 * still needs the guard must set it again.
 */
#include "editor/dialogs/format_image.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/kit_services.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/dialogs/track_bar.h"
#include "editor/editing/document_view.h"
#include "editor/editing/image_editor.h"
#include "editor/editing/selection.h"
#include "editor/shell/shell_routines.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/error_sink.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"
#include "platform/shapes.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The help topic of F1 anywhere in the panel.
constexpr int kHelpContext = 750;

// Returns the widget with its own type, so a control can be created, named and stored in its typed
// member in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The size is set in pixels, so the heading does not follow a point size in the application font.
QLabel* Heading(const QString& text, QWidget* parent, const char* name) {
  auto* l = Named(new QLabel(text, parent), name);
  QFont f = l->font();
  f.setPixelSize(13);
  f.setBold(true);
  l->setFont(f);
  return l;
}

QLabel* InfoText(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

// Name is the untranslated source text, looked up when the page is built. Points is in the form
// that ParseSkewPreset reads.
struct TSkewPreset {
  const char* Name;
  const char* Points;
};

// In the order of the preset pictures.
constexpr TSkewPreset kSkewPresets[] = {
    {QT_TRANSLATE_NOOP("FormatImage", "None"), ""},
    {QT_TRANSLATE_NOOP("FormatImage", "Left 1"), "0,0 0,10 0,20 0,0"},
    {QT_TRANSLATE_NOOP("FormatImage", "Left 2"), "0,0 0,0 0,20 0,0"},
    {QT_TRANSLATE_NOOP("FormatImage", "Left 3"), "0,10 0,0 0,20 0,0"},
    {QT_TRANSLATE_NOOP("FormatImage", "Left 4"), "0,20 0,0 0,20 0,0"},
    {QT_TRANSLATE_NOOP("FormatImage", "Right 1"), "0,10 0,0 0,0 0,20"},
    {QT_TRANSLATE_NOOP("FormatImage", "Right 2"), "0,0 0,0 0,0 0,20"},
    {QT_TRANSLATE_NOOP("FormatImage", "Right 3"), "0,0 0,10 0,0 0,20"},
    {QT_TRANSLATE_NOOP("FormatImage", "Right 4"), "0,0 0,20 0,0 0,20"},
    {QT_TRANSLATE_NOOP("FormatImage", "Bottom 1"), "20,0 20,0 0,0 0,0"},
    {QT_TRANSLATE_NOOP("FormatImage", "Bottom 2"), "20,0 0,0 0,0 0,0"},
    {QT_TRANSLATE_NOOP("FormatImage", "Bottom 3"), "0,0 20,0 0,0 0,0"},
    {QT_TRANSLATE_NOOP("FormatImage", "Top 1"), "0,0 0,0 20,0 20,0"},
    {QT_TRANSLATE_NOOP("FormatImage", "Top 2"), "0,0 0,0 20,0 0,0"},
    {QT_TRANSLATE_NOOP("FormatImage", "Top 3"), "0,0 0,0 0,0 20,0"},
};

// The preset picture in the square (12, 4)-(52, 44) of the cell, its name centred in the strip below.
void PaintSkewItem(const TListBoxItem* Item, QPainter& Canvas, const QRectF& R) {
  // Drawn first and half transparent, so the picture and the name stay readable on top of the
  // selection.
  if (Item->IsSelected()) Canvas.fillRect(R, QColor(0x80, 0x80, 0x80, 0x50));
  const QRectF picture(R.left() + 12, R.top() + 4, 40, 40);
  // The save and restore pair keeps the smoothing hint from reaching whatever is painted after
  // this picture.
  Canvas.save();
  Canvas.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!Item->Bitmap().isNull()) Canvas.drawImage(picture, Item->Bitmap());
  Canvas.restore();
  const QRectF text(R.left(), picture.bottom(), R.width(), R.bottom() - picture.bottom());
  Canvas.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, Item->Text());
}

}  // namespace

QString SConfirmPermanentCrop() {
  return ZB_RESSTR("FormatImage", "Apply permanent crop and physically cut off everything outside the crop area?");
}

// The result has exactly four points whatever the text holds: a missing part, or one without a
// comma, gives (0, 0), and parts after the fourth are ignored. "0,0 0,10 0,20 0,0" gives (0, 0),
// (0, 10), (0, 20), (0, 0).
std::vector<TPointF> ParseSkewPreset(const QString& Text) {
  const QStringList parts = Text.split(QLatin1Char(' '));
  std::vector<TPointF> points;
  for (int i = 0; i < 4; ++i) {
    const QString part = i < parts.size() ? parts[i] : QString();
    const qsizetype comma = part.indexOf(QLatin1Char(','));
    TPointF p;
    if (comma >= 0) {
      p.X = Single(StrToIntDef(part.left(comma), 0));
      // The limit of two characters caps y at 99: "0,100" would be read as y = 10.
      p.Y = Single(StrToIntDef(part.mid(comma + 1, 2), 0));
    }
    points.push_back(p);
  }
  return points;
}

// Recognises the shape by its first two numbers alone and scales from editor units to bitmap
// pixels. With "M0,20 C0,10 ...", an editor 200 wide and a bitmap 400 wide, a = 20 and c = 10 pass
// the test a = 2c, and the radius is 20 / 200 * 400 = 40.
Integer RadiusOfClipShape(const QString& PathText, Single EditorWidth, Integer BitmapWidth) {
  // The first number after the prefix, up to the first blank; the text up to and including the blank goes.
  const auto take = [](QString& text, const QString& prefix, Single& value) {
    // The length is tested at both calls, so more than 20 characters must also be left once the
    // first number has been removed. That rejects short paths before they are parsed.
    if (text.length() <= 20 || !text.startsWith(prefix)) return false;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) return false;
    // Position 3 is where the number starts, because both prefixes are three characters long. A
    // prefix of another length would need this offset changed too.
    value = StrToFloatLoose(text.mid(3, blank - 3), 0);
    text.remove(0, blank + 1);
    return true;
  };
  QString rest = PathText;
  Single a = 0, c = 0;
  if (!take(rest, QStringLiteral("M0,"), a) || !take(rest, QStringLiteral("C0,"), c)) return 0;
  // The width test also protects the division below.
  if (!SameValue(a, 2 * c) || EditorWidth <= 0) return 0;
  return Integer(Round(a / EditorWidth * BitmapWidth));
}

// For a 100 x 80 bitmap the rectangle (4, 4, 96, 76) is 92 wide and 72 high, which equals 100 - 8
// and 80 - 8, so the trim is 4. A rectangle of zero size fails the width test on a real bitmap and
// gives 0.
Integer TrimOfClipRect(const TRectF& R, Integer BitmapWidth, Integer BitmapHeight) {
  if (SameValue(R.Left, R.Top) && Round(R.Width()) == Round(BitmapWidth - 2 * R.Left) &&
      Round(R.Height()) == Round(BitmapHeight - 2 * R.Top))
    return Integer(Round(R.Left));
  return 0;
}

// ---- Creation ----------------------------------------------------------------------------------------

TFrmFormatImage::TFrmFormatImage(QWidget* parent, TFrmPopup* Gallery) : QWidget(parent) {
  setObjectName(QStringLiteral("frmFormatImage"));
  SetHelpContext(this, kHelpContext);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(6);
  // The build steps must come before everything else here: the control pointers have no initial
  // value, and InitControls and SetPage use the pages, the lists and the mode buttons.
  BuildModeButtons();
  BuildCropPage();
  BuildEffectPage();
  BuildSkewPage();
  layout->addWidget(tbImageTools);
  layout->addWidget(pnlCrop, 1);
  layout->addWidget(pnlEffect, 1);
  layout->addWidget(pnlSkew, 1);
  UpdatingControls = false;
  InitControls(Gallery);
  AView = nullptr;
  // With AView still null Editor() returns nullptr, so this only chooses the visible page.
  SetPage(0);
  EnableImageEffects(true);
}

TFrmFormatImage::~TFrmFormatImage() = default;

// The id given to each button is its page number for SetPage and also the value cast to the
// editor's mode in ImageEditModeClick, so the three numberings must agree. The order on screen
// (effect, crop, skew) is independent of the ids.
void TFrmFormatImage::BuildModeButtons() {
  tbImageTools = Named(new QWidget(this), "tbImageTools");
  auto* row = new QHBoxLayout(tbImageTools);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  grpImageTools = new QButtonGroup(this);
  grpImageTools->setObjectName(QStringLiteral("ImageTools"));
  grpImageTools->setExclusive(true);
  const auto make = [&](const char* name, const QString& text, const QString& hint, int tag) {
    auto* b = Named(new QToolButton(tbImageTools), name);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grpImageTools->addButton(b, tag);
    row->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, b] { Safely([&] { ImageEditModeClick(b); }); });
    return b;
  };
  btnEffect = make("btnEffect", ZB_RESSTR("FormatImage", "Effect"), ZB_RESSTR("FormatImage", "Add image effects"), 1);
  btnCrop = make("btnCrop", ZB_RESSTR("FormatImage", "Crop"), ZB_RESSTR("FormatImage", "Crop image and apply shape"), 0);
  btnSkew = make("btnSkew", ZB_RESSTR("FormatImage", "Skew"), ZB_RESSTR("FormatImage", "Skew image (3D effect)"), 2);
  // setChecked does not emit clicked, so no mode change is started here.
  btnCrop->setChecked(true);
}

void TFrmFormatImage::BuildCropPage() {
  pnlCrop = Named(new QWidget(this), "pnlCrop");
  auto* v = new QVBoxLayout(pnlCrop);
  v->setContentsMargins(0, 0, 0, 0);
  lblCropShapes = Heading(ZB_RESSTR("FormatImage", "Crop Shapes"), pnlCrop, "lblCropShapes");
  v->addWidget(lblCropShapes);
  v->addWidget(InfoText(ZB_RESSTR("FormatImage", "To crop this image, move the corner points of the image."), pnlCrop));
  lbCropshapes = Named(new TThumbnailGrid(pnlCrop), "lbCropshapes");
  lbCropshapes->SetCellSize(32, 32);
  lbCropshapes->SetFixedColumns(5);
  lbCropshapes->SetDragEnabled(false);
  // This item has no tag object. CropShapeClick therefore builds no path for it, which is what
  // tells it apart from the shape items.
  liRemoveCropshape = lbCropshapes->AddThumbnail(QImage(), nullptr);
  liRemoveCropshape->SetBitmap(ResourceImage(QStringLiteral("IMGCROPSHAPE_REMOVE")));
  liRemoveCropshape->OnClick = [this](TListBoxItem* item) { Safely([&] { CropShapeClick(item, nullptr); }); };
  v->addWidget(lbCropshapes, 1, Qt::AlignHCenter);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  const auto slider = [&](int row, const QString& label, float max, float frequency, TTrackBar*& bar, QLineEdit*& box,
                          const char* barName, const char* boxName) {
    grid->addWidget(new QLabel(label, pnlCrop), row, 0);
    bar = Named(new TTrackBar(pnlCrop, 0, max, frequency), barName);
    bar->SetFormatter(nullptr);
    grid->addWidget(bar, row, 1);
    box = Named(new QLineEdit(QStringLiteral("0px"), pnlCrop), boxName);
    box->setReadOnly(true);
    box->setFixedWidth(52);
    grid->addWidget(box, row, 2);
    TTrackBar* b = bar;
    // The bar passed on only says that a slider was moved: CropShapeClick reads both sliders each
    // time, because corner radius and trim together make one path.
    bar->OnChange = [this, b](TTrackBar*) { Safely([&] { CropShapeClick(nullptr, b); }); };
  };
  slider(0, ZB_RESSTR("FormatImage", "Rounded Corners"), 256, 4, tbRoundCorners, edRoundCorners, "tbRoundCorners",
         "edRoundCorners");
  slider(1, ZB_RESSTR("FormatImage", "Trim Borders"), 8, 1, tbBorderTrim, edBorderTrim, "tbBorderTrim", "edBorderTrim");
  v->addLayout(grid);
  btnPermantentCrop = Named(new QPushButton(ZB_RESSTR("FormatImage", "Crop Permanently"), pnlCrop), "btnPermantentCrop");
  btnPermantentCrop->setToolTip(ZB_RESSTR(
      "FormatImage", "Permanently apply image crop and physically remove portions of the image that are not visible"));
  connect(btnPermantentCrop, &QPushButton::clicked, this, [this] { Safely([&] { btnPermantentCropClick(); }); });
  v->addWidget(btnPermantentCrop);
  v->addStretch(1);
}

void TFrmFormatImage::BuildSkewPage() {
  pnlSkew = Named(new QWidget(this), "pnlSkew");
  auto* v = new QVBoxLayout(pnlSkew);
  v->setContentsMargins(0, 0, 0, 0);
  lblSkewPresets = Heading(ZB_RESSTR("FormatImage", "Skew Presets"), pnlSkew, "lblSkewPresets");
  v->addWidget(lblSkewPresets);
  v->addWidget(
      InfoText(ZB_RESSTR("FormatImage", "To skew the image individually, move the corner points of the image."), pnlSkew));
  lbSkewDefaults = Named(new TThumbnailGrid(pnlSkew), "lbSkewDefaults");
  lbSkewDefaults->SetCellSize(64, 64);
  lbSkewDefaults->SetFixedColumns(2);
  lbSkewDefaults->SetDragEnabled(false);
  for (int i = 0; i < int(std::size(kSkewPresets)); ++i) {
    // The index selects the picture resource, so inserting or moving a table row also means
    // renumbering the pictures. The points travel as the item's detail text, which lbSkewItemClick
    // reads back.
    TListBoxItem* item = lbSkewDefaults->AddThumbnail(ResourceImage(QStringLiteral("IMGSKEW_%1").arg(i)), nullptr,
                                                      QString(), QString(), QString::fromLatin1(kSkewPresets[i].Points));
    // The context must be the same "FormatImage" that the table entries are marked with, or the
    // translation is not found.
    item->SetText(QCoreApplication::translate("FormatImage", kSkewPresets[i].Name));
    item->OnPaint = [](TListBoxItem* it, QPainter& p, const QRectF& r) { PaintSkewItem(it, p, r); };
    item->OnClick = [this](TListBoxItem* it) { Safely([&] { lbSkewItemClick(it); }); };
  }
  v->addWidget(lbSkewDefaults, 1, Qt::AlignHCenter);
}

void TFrmFormatImage::InitControls(TFrmPopup* Gallery) {
  for (QWidget* page : {pnlCrop, pnlEffect, pnlSkew}) page->hide();
  // FGallery is a QPointer and turns null when the gallery is destroyed; FillCropShapes then
  // leaves the list as it is.
  FGallery = Gallery;
}

void TFrmFormatImage::FillCropShapes() {
  if (FCropShapesFilled || !FGallery) return;
  // Set before the gallery is built, so a nested call returns at once and the shapes cannot be
  // added twice.
  FCropShapesFilled = true;
  // Building the gallery takes a moment: the first edited picture waits for it, the program's start does not.
  FGallery->EnsureGallery();
  for (TThumbnailGrid* list : {FGallery->lbShapeBasic, FGallery->lbShapePaper, FGallery->lbShapeArrows}) {
    for (int i = 0; i < list->Count(); ++i) {
      TListBoxItem* source = list->ListItems(i);
      // Group headers are captions of the gallery's lists and carry no shape to crop with.
      if (source->IsGroupHeader()) continue;
      // Only the object's pointer is taken over, so the gallery must outlive any use of these
      // items.
      TListBoxItem* item = lbCropshapes->AddThumbnail(TFrmPopup::Thumbnail(source), source->TagObject);
      item->SetHitTest(true);
      item->OnPaint = [](TListBoxItem* it, QPainter& p, const QRectF& r) { TFrmPopup::ListBoxItemPaint(it, p, r); };
      item->OnClick = [this](TListBoxItem* it) { Safely([&] { CropShapeClick(it, nullptr); }); };
    }
  }
}

// ---- State -------------------------------------------------------------------------------------------

TVEKImageEditor* TFrmFormatImage::Editor() const {
  // The tests run from the outside in, so a result other than nullptr also means that AView and
  // its Selector are set. Callers rely on this when they use AView->Selector without a test of
  // their own.
  if (!AView || !AView->Selector || !AView->Selector->IsEditing()) return nullptr;
  // The selection can be editing with some other kind of editor; the cast then gives nullptr and
  // the panel stays passive.
  return dynamic_cast<TVEKImageEditor*>(AView->Selector->Editor());
}

void TFrmFormatImage::EnableImageEffects(bool Value) {
  tbImageTools->setVisible(Value);
  if (!Value) SetPage(0);
}

// Changes only what the panel shows; the editor's mode is switched by ImageEditModeClick. A value
// outside 0 to 2 is stored but leaves the visible page as it was.
void TFrmFormatImage::SetPage(int Value) {
  UpdatingControls = true;
  const auto show = [this](QWidget* page, QToolButton* button) {
    // The other pages are hidden before the wanted one is shown, so two pages never take up room
    // in the layout together.
    for (QWidget* p : {pnlCrop, pnlEffect, pnlSkew})
      if (p != page) p->hide();
    page->show();
    button->setChecked(true);
  };
  switch (Value) {
    case 0: show(pnlCrop, btnCrop); break;
    case 1: show(pnlEffect, btnEffect); break;
    case 2: show(pnlSkew, btnSkew); break;
    default: break;
  }
  FPage = Value;
  // Clears the choice in both lists, so a preset or shape picked earlier does not look current on
  // the newly shown page.
  lbCropshapes->SetItemIndex(-1);
  lbSkewDefaults->SetItemIndex(-1);
  UpdatingControls = false;
  // Must follow the clearing of the flag, since UpdateControls returns at once while it is set.
  UpdateControls(this);
}

void TFrmFormatImage::Init(TfrmVIEW* Source) {
  // Stops a nested call, for instance when something run during loading asks for another Init.
  if (UpdatingControls) return;
  UpdatingControls = true;
  AView = Source;
  if (Source) FillCropShapes();
  using Mode = TVEKImageEditor::TImageEditMode;
  TVEKImageEditor* ed = Editor();
  if (ed && !AView->Selector->Objects().isEmpty()) {
    switch (ed->ImageEditMode()) {
      case Mode::Crop:
        SetPage(0);
        // SetPage has just cleared the flag, so it is set again to keep the loading of the sliders
        // from being taken for input.
        UpdatingControls = true;
        InitCrop(AView->Selector);
        break;
      case Mode::Effect:
        SetPage(1);
        UpdatingControls = true;
        InitEffects(AView->Selector);
        break;
      case Mode::Skew:
        SetPage(2);
        UpdatingControls = true;
        break;
    }
  }
  UpdatingControls = false;
  UpdateControls(this);
}

// Permanent cropping is offered as soon as there is either a clip rectangle or a clip shape.
// Without an editor the button keeps its last state.
void TFrmFormatImage::UpdateControls(QObject*) {
  if (UpdatingControls) return;
  TVEKImageEditor* ed = Editor();
  if (!ed) return;
  btnPermantentCrop->setEnabled(!ed->GetClipRect().IsEmpty() || !ed->GetClipShape().IsEmpty());
}

// ---- Crop --------------------------------------------------------------------------------------------

void TFrmFormatImage::ShowPixels() {
  edRoundCorners->setText(QStringLiteral("%1px").arg(Round(tbRoundCorners->Value())));
  edBorderTrim->setText(QStringLiteral("%1px").arg(Round(tbBorderTrim->Value())));
}

// Reads the trim from the clip rectangle and the radius from the editor's stored value. Only when
// that value is 0 is the radius worked out from the clip shape's path.
void TFrmFormatImage::InitCrop(TVEKSelection*) {
  TVEKImageEditor* ed = Editor();
  if (!ed) return;
  const Integer bw = ed->EditBitmap().Width();
  const Integer bh = ed->EditBitmap().Height();
  const Integer trim = TrimOfClipRect(ed->GetClipRect(), bw, bh);
  Integer radius = ed->BorderRadius();
  if (radius == 0 && !ed->GetClipShape().IsEmpty()) radius = RadiusOfClipShape(ed->GetClipShape().Data(), ed->Width(), bw);
  // The earlier state is put back instead of plain false, because Init calls this with the flag
  // already set and clears it itself.
  const bool was = UpdatingControls;
  UpdatingControls = true;
  // Without the flag a changed slider value would run CropShapeClick and write the value just
  // loaded back into the editor as a new crop.
  tbRoundCorners->SetValue(float(radius));
  tbBorderTrim->SetValue(float(trim));
  UpdatingControls = was;
  ShowPixels();
}

// Both inputs end in one path for the editor: a shape item supplies its outline, a slider a
// rectangle with rounded corners. An item first resets radius and sliders, as its shape replaces
// the rounded rectangle.
void TFrmFormatImage::CropShapeClick(TListBoxItem* Item, TTrackBar* Slider) {
  if (UpdatingControls) return;
  TVEKImageEditor* ed = Editor();
  if (!ed) return;
  UpdatingControls = true;
  if (!Slider) {
    ed->SetBorderRadius(0);
    tbRoundCorners->SetValue(0);
    tbBorderTrim->SetValue(0);
  }
  std::unique_ptr<TPathData> path;
  if (Item && Item->TagObject) {
    // The static_cast requires every tag object in this list to be a TVEKObject; the dynamic_cast
    // then sorts out those that are not shapes, which leave the path empty.
    if (auto* shape = dynamic_cast<TVEKShape*>(static_cast<TVEKObject*>(Item->TagObject))) {
      // A path shape already holds its outline, so its data is used directly; other shapes must
      // first be converted. The result belongs to this method, so RemoveLeadingMoveTos works on it
      // and not on the gallery's shape.
      if (const auto* inner = dynamic_cast<const TPath*>(shape->Shape()))
        path = std::make_unique<TPathData>(inner->Data());
      else
        path = shape->PathDataFromShape(shape->Shape(), true);
      if (path) RemoveLeadingMoveTos(*path);
    }
  } else if (Slider) {
    const Integer bw = ed->EditBitmap().Width();
    const Integer bh = ed->EditBitmap().Height();
    TRectF rect = ed->GetClipRect();
    ed->SetBorderRadius(Integer(Round(tbRoundCorners->Value())));
    if (tbBorderTrim->Value() > 0) {
      // Never more than leaves one pixel: a small picture keeps a rectangle.
      const Integer t = std::min<Integer>(Integer(Round(tbBorderTrim->Value())), (std::min(bw, bh) - 1) / 2);
      // For a bitmap 9 x 30 and a slider at 8, t is min(8, (9 - 1) / 2) = 4, which gives the
      // rectangle (4, 4, 5, 26), one pixel wide.
      rect = TRectF(Single(t), Single(t), Single(bw - t), Single(bh - t));
      ed->SetClipRect(rect);
    }
    // No clip rectangle yet means the whole picture, so the corners are rounded at its edges.
    if (rect == TRectF(0, 0, 0, 0)) rect = TRectF(0, 0, Single(bw), Single(bh));
    // A radius above half the shorter side would make opposite corners overlap. In a rectangle 100
    // x 60 a slider at 256 gives 30, while the editor's stored border radius stays 256.
    const Single r = Single(Round(std::min({double(tbRoundCorners->Value()), rect.Width() / 2.0, rect.Height() / 2.0})));
    path = std::make_unique<TPathData>();
    path->AddRectangle(rect, r, r);
  }
  // The path is passed as a number but stays owned here and is freed right after the call, so the
  // receiver may use the pointer only during the command.
  ed->Command(TVEKEditorCommand::editApplyShape, reinterpret_cast<NativeInt>(path.get()));
  path.reset();
  UpdatingControls = false;
  // The new crop can enable or disable the permanent crop, and the pixel boxes are refreshed last
  // because the sliders' handlers return early while the flag is set.
  UpdateControls(this);
  ShowPixels();
}

// Does nothing without an open picture editor or when the question is declined. The crop goes
// through the selection, not through the editor's command as in CropShapeClick.
void TFrmFormatImage::btnPermantentCropClick() {
  if (!Editor()) return;
  if (!AskYesNo(SConfirmPermanentCrop())) return;
  AView->Selector->SelectionCropImagePermanent();
}

// ---- Skew --------------------------------------------------------------------------------------------

void TFrmFormatImage::lbSkewItemClick(TListBoxItem* Item) {
  if (UpdatingControls || !Item) return;
  TVEKImageEditor* ed = Editor();
  if (!ed) return;
  // The parser guarantees four points, so each corner gets a value even from a text with fewer
  // parts.
  ed->SetSkewPoints(ParseSkewPreset(lbSkewDefaults->Detail(Item)));
  ed->SetAnyChanges();
}

// ---- Mode buttons ------------------------------------------------------------------------------------

void TFrmFormatImage::ImageEditModeClick(QToolButton* Sender) {
  const int tag = grpImageTools->id(Sender);
  if (!UpdatingControls) SetPage(tag);
  TVEKImageEditor* ed = Editor();
  // A button outside the group has the id -1, which must not be cast to an edit mode.
  if (!ed || tag < 0 || tag > 2) return;
  // A call to UpdateControls made while the editor switches its mode returns at once and so does
  // not act on a half-changed state.
  UpdatingControls = true;
  ed->SetImageEditMode(TVEKImageEditor::TImageEditMode(tag));
  if (tag == 1) {
    UpdatingControls = false;
    InitEffects(AView->Selector);
  }
  UpdatingControls = false;
}
