/*
 * Lets the user pick a pixel size for a picture as one factor of a suggested size, which a track
 * bar, a width box and a height box show together. Init stores the picture and the suggested size,
 * works out the largest factor and starts from factor 1. After that, an edit in one control enters
 * its handler, which has ApplyFactor set the result and the label and writes the other controls
 * while FUpdatingControls is set, so their change reports are ignored. The picture is drawn in the
 * preview but not altered here.
 */
#include "editor/dialogs/resize_image.h"

#include "editor/dialogs/kit_guards.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "engine/format/project_text.h"
#include "platform/bitmap.h"
#include "platform/resource_strings.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHelpContext = 820;

// Halves round away from zero: 166.5 becomes 167.
int RoundInt(double v) { return int(std::lround(v)); }

constexpr int kPreviewWidth = 360;
constexpr int kPreviewHeight = 200;
// While the bar has the focus it moves in quarter steps.
constexpr float kFocusedFrequency = 0.25f;

}  // namespace

// The picture faint, with the part the suggested size covers at full strength in a red dashed frame.
class TResizePreview : public QWidget {
 public:
  explicit TResizePreview(QWidget* parent) : QWidget(parent) {}
  // Keeps the pointer, not a copy, so the bitmap must live as long as the preview may paint.
  void SetPicture(const TBitmap* bitmap, const TRectF& suggested) {
    FBitmap = bitmap;
    FSuggested = suggested;
    update();
  }
  // Where the whole picture goes: fitted, keeping its proportions, at the top left.
  QRectF Fitted() const {
    if (!FBitmap || FBitmap->IsEmpty()) return QRectF();
    // The smaller ratio wins so that both sides fit: 1000 x 500 gives min(0.36, 0.4) and so 360 x
    // 180. A small picture is enlarged: 100 x 100 becomes 200 x 200.
    const double scale = std::min(width() / double(FBitmap->Width()), height() / double(FBitmap->Height()));
    return QRectF(0, 0, FBitmap->Width() * scale, FBitmap->Height() * scale);
  }
  // The suggested part in the preview.
  QRectF Highlight() const {
    const QRectF fitted = Fitted();
    if (fitted.isEmpty()) return QRectF();
    const double scale = fitted.width() / FBitmap->Width();
    // Cut to the picture, since a suggested size larger than it would push the frame past its
    // edge. With 1000 x 500 shown at scale 0.36, a suggested 500 x 250 becomes 180 x 90.
    const QRectF part(0, 0, std::min<double>(FSuggested.Width(), FBitmap->Width()),
                      std::min<double>(FSuggested.Height(), FBitmap->Height()));
    return QRectF(0, 0, part.width() * scale, part.height() * scale);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QRectF fitted = Fitted();
    // An empty rectangle also stands for a null bitmap, so FBitmap needs no further test below.
    if (fitted.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage& image = FBitmap->Image();
    p.setOpacity(0.3);
    p.drawImage(fitted, image);
    p.setOpacity(1);
    const QRectF target = Highlight();
    // This is in image pixels, while target is in widget pixels; the same limit in both keeps the
    // strong part exactly over the faint one.
    const QRectF source(0, 0, std::min<double>(FSuggested.Width(), image.width()),
                        std::min<double>(FSuggested.Height(), image.height()));
    p.drawImage(target, image, source);
    QPen pen(Qt::red, 1, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A pen one pixel wide is centred on its path, so moving half a pixel inwards keeps the frame
    // within the part.
    p.drawRect(target.adjusted(0.5, 0.5, -0.5, -0.5));
  }

 private:
  const TBitmap* FBitmap = nullptr;
  TRectF FSuggested;
};

TFrmResizeImage::TFrmResizeImage(QWidget* parent) : TKitDialog(parent, kHelpContext) {
  setObjectName(QStringLiteral("FrmResizeImage"));
  setWindowTitle(ZB_RESSTR("ResizeImage", "Physically Resize Image"));
  auto* column = new QVBoxLayout(Body());
  column->setContentsMargins(0, 0, 0, 0);
  lbWarning = new QLabel(ZB_RESSTR("ResizeImage", "This image is very large! We recommend to physically resize the "
                                                  "image before inserting it."),
                         Body());
  lbWarning->setObjectName(QStringLiteral("lbWarning"));
  lbWarning->setWordWrap(true);
  // The band stands out from the dialog whatever the look.
  lbWarning->setStyleSheet(QStringLiteral("QLabel { background-color: #FFF2B3; color: #000000; padding: 8px; }"));
  column->addWidget(lbWarning);
  lbPhysicalSize = new QLabel(Body());
  lbPhysicalSize->setObjectName(QStringLiteral("lbPhysicalSize"));
  column->addWidget(lbPhysicalSize);
  imgPreview = new TResizePreview(Body());
  imgPreview->setObjectName(QStringLiteral("imgPreview"));
  imgPreview->setFixedSize(kPreviewWidth, kPreviewHeight);
  column->addWidget(imgPreview, 0, Qt::AlignHCenter);
  // A child of the preview and in no layout, so it floats over the picture; Init has to call
  // adjustSize after changing its text.
  lbSuggestedSize = new QLabel(imgPreview);
  lbSuggestedSize->setObjectName(QStringLiteral("lbSuggestedSize"));
  lbSuggestedSize->setAutoFillBackground(true);
  lbSuggestedSize->move(1, 1);
  trackResize = new TTrackBar(Body(), float(kMinFactor), 1, 0);
  trackResize->setObjectName(QStringLiteral("trackResize"));
  trackResize->SetFormatter(nullptr);
  trackResize->Slider()->installEventFilter(this);
  trackResize->OnChange = [this](TTrackBar* bar) { FactorChanged(bar->Value()); };
  column->addWidget(trackResize);
  lbResizeTo = new QLabel(Body());
  lbResizeTo->setObjectName(QStringLiteral("lbResizeTo"));
  column->addWidget(lbResizeTo);
  auto* form = new QFormLayout;
  auto makeBox = [this](const char* name) {
    auto* box = new TValueBox(Body());
    box->setObjectName(QString::fromLatin1(name));
    box->SetDecimals(0);
    box->SetRange(kMinSize, kMaxSize);
    box->SetStep(10);
    box->SetUnit(QStringLiteral("px"));
    box->setMaximumWidth(140);
    return box;
  };
  edWidth = makeBox("edWidth");
  edHeight = makeBox("edHeight");
  form->addRow(ZB_RESSTR("ResizeImage", "Width"), edWidth);
  form->addRow(ZB_RESSTR("ResizeImage", "Height"), edHeight);
  column->addLayout(form);
  // Set after the boxes are configured, so that their setup cannot run the handlers.
  edWidth->OnChange = [this](TValueBox*) { WidthChanged(); };
  edHeight->OnChange = [this](TValueBox*) { HeightChanged(); };
  // The numbers 1 and 2 are the modal results by which the caller tells the two answers apart.
  AddButton(ZB_RESSTR("ResizeImage", "Resize Image"), 1, QStringLiteral("btnResize"), true);
  AddButton(ZB_RESSTR("ResizeImage", "Keep Original"), 2, QStringLiteral("btnKeepOriginal"));
  SetMinimumClientSize(420, 0);
}

void TFrmResizeImage::Init(const TBitmap* ABitmap, const TRectF& ASize, bool ShowWarning) {
  FBitmap = ABitmap;
  lbWarning->setVisible(ShowWarning);
  // A null picture counts as 0 x 0, which leaves FMaxFactor at 1 below.
  const int pw = FBitmap ? FBitmap->Width() : 0, ph = FBitmap ? FBitmap->Height() : 0;
  // A caller whose object has no size yet suggests nothing: the picture's own size stands in, so the
  // coupled boxes never divide by zero.
  const bool noSize = !(ASize.Width() > 0 && ASize.Height() > 0);
  FSuggestedSize = noSize ? TRectF(0, 0, float(pw), float(ph)) : TRectF(0, 0, ASize.Width(), ASize.Height());
  FNewSize = FSuggestedSize;
  lbPhysicalSize->setText(ZB_RESSTR("ResizeImage", "The physical size of this image is %1 x %2 pixels").arg(pw).arg(ph));
  lbSuggestedSize->setText(ZB_RESSTR("ResizeImage", " %1 x %2 px ")
                               .arg(RoundInt(FSuggestedSize.Width()))
                               .arg(RoundInt(FSuggestedSize.Height())));
  lbSuggestedSize->adjustSize();
  imgPreview->SetPicture(FBitmap, FSuggestedSize);
  // No factor leaves more than the picture has; a size without width allows only the suggested one.
  const double sw = FSuggestedSize.Width();
  // The lower bound matters too: the clamp in ApplyFactor needs a maximum not below kMinFactor.
  // With 1000 suggested, a picture 3000 wide allows 3, one 8000 wide is held at 4, and one 500
  // wide allows 0.5, so the starting factor 1 becomes 0.5.
  FMaxFactor = sw > 0 && pw > 0 ? std::clamp(pw / sw, kMinFactor, kMaxFactor) : 1;
  trackResize->SetRange(float(kMinFactor), float(FMaxFactor));
  trackResize->SetValue(1);
  // Called directly so that the boxes, the label and FNewSize are filled whether or not SetValue
  // reports a change.
  FactorChanged(1);
  FitLayout();
}

void TFrmResizeImage::ApplyFactor(double factor, int decimals) {
  FFactor = std::clamp(factor, kMinFactor, FMaxFactor);
  FNewSize = TRectF(0, 0, float(FSuggestedSize.Width() * FFactor), float(FSuggestedSize.Height() * FFactor));
  // Only the text is rounded; FNewSize keeps its fraction. A suggested 333 x 250 at 0.5 is stored
  // as 166.5 x 125 and shown as 167 x 125.
  lbResizeTo->setText(ZB_RESSTR("ResizeImage", "Resize to: %1 x %2 (%3 x)")
                          .arg(RoundInt(FNewSize.Width()))
                          .arg(RoundInt(FNewSize.Height()))
                          .arg(FloatToText(Single(FFactor), decimals, QLocale().decimalPoint().front())));
}

void TFrmResizeImage::FactorChanged(double factor) {
  if (FUpdatingControls) return;
  TUpdatingGuard updating(FUpdatingControls);
  ApplyFactor(factor, 2);
  edWidth->SetValue(RoundInt(FNewSize.Width()));
  edHeight->SetValue(RoundInt(FNewSize.Height()));
  // The bar gets the clamped factor back, so it agrees with the boxes when the requested one was
  // out of range.
  trackResize->SetValue(float(FFactor));
}

// Only switches the frequency; the event still goes on to the base class, so the slider's own
// focus handling is kept.
bool TFrmResizeImage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == trackResize->Slider()) {
    if (event->type() == QEvent::FocusIn) trackResize->SetFrequency(kFocusedFrequency);
    else if (event->type() == QEvent::FocusOut) trackResize->SetFrequency(0);
  }
  return TKitDialog::eventFilter(watched, event);
}

void TFrmResizeImage::WidthChanged() {
  if (FUpdatingControls || FSuggestedSize.Width() <= 0) return;
  TUpdatingGuard updating(FUpdatingControls);
  const double w = edWidth->Value().value_or(edWidth->Tag());
  // A suggested 1000 x 500 and a typed width of 600 give height 300 and factor 0.6.
  edHeight->SetValue(RoundInt(w / FSuggestedSize.Width() * FSuggestedSize.Height()));
  ApplyFactor(w / FSuggestedSize.Width(), 1);
  trackResize->SetValue(float(FFactor));
}

void TFrmResizeImage::HeightChanged() {
  // Both sides are divisors here: the height for the new width, the width for the factor.
  if (FUpdatingControls || FSuggestedSize.Width() <= 0 || FSuggestedSize.Height() <= 0) return;
  TUpdatingGuard updating(FUpdatingControls);
  const double h = edHeight->Value().value_or(edHeight->Tag());
  edWidth->SetValue(RoundInt(h / FSuggestedSize.Height() * FSuggestedSize.Width()));
  // The width is read back from its box, so the factor follows the rounded number shown. For a
  // suggested 1000 x 333, height 100 gives 300.3, the box gets 300 and the factor is 0.3.
  ApplyFactor(edWidth->Value().value_or(edWidth->Tag()) / FSuggestedSize.Width(), 1);
  trackResize->SetValue(float(FFactor));
}
