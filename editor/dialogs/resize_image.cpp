#include "editor/dialogs/resize_image.h"

#include "editor/dialogs/kit_guards.h"
#include "editor/dialogs/value_box.h"
#include "engine/format/project_text.h"
#include "platform/bitmap.h"
#include "platform/resource_strings.h"

#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHelpContext = 820;

int RoundInt(double v) { return int(std::lround(v)); }

}  // namespace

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
    return box;
  };
  edWidth = makeBox("edWidth");
  edHeight = makeBox("edHeight");
  form->addRow(ZB_RESSTR("ResizeImage", "Width"), edWidth);
  form->addRow(ZB_RESSTR("ResizeImage", "Height"), edHeight);
  column->addLayout(form);
  edWidth->OnChange = [this](TValueBox*) { WidthChanged(); };
  edHeight->OnChange = [this](TValueBox*) { HeightChanged(); };
  AddButton(ZB_RESSTR("ResizeImage", "Resize Image"), 1, QStringLiteral("btnResize"), true);
  AddButton(ZB_RESSTR("ResizeImage", "Keep Original"), 2, QStringLiteral("btnKeepOriginal"));
  SetMinimumClientSize(420, 0);
}

void TFrmResizeImage::Init(const TBitmap* ABitmap, const TRectF& ASize, bool ShowWarning) {
  FBitmap = ABitmap;
  lbWarning->setVisible(ShowWarning);
  FSuggestedSize = FNewSize = TRectF(0, 0, ASize.Width(), ASize.Height());
  const int pw = FBitmap ? FBitmap->Width() : 0, ph = FBitmap ? FBitmap->Height() : 0;
  lbPhysicalSize->setText(ZB_RESSTR("ResizeImage", "The physical size of this image is %1 x %2 pixels").arg(pw).arg(ph));
  // No factor leaves more than the picture has; a size without width allows only the suggested one.
  const double sw = FSuggestedSize.Width();
  FMaxFactor = sw > 0 && pw > 0 ? std::clamp(pw / sw, kMinFactor, kMaxFactor) : 1;
  FactorChanged(1);
  FitLayout();
}

void TFrmResizeImage::ApplyFactor(double factor, int decimals) {
  FFactor = std::clamp(factor, kMinFactor, FMaxFactor);
  FNewSize = TRectF(0, 0, float(FSuggestedSize.Width() * FFactor), float(FSuggestedSize.Height() * FFactor));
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
}

void TFrmResizeImage::WidthChanged() {
  if (FUpdatingControls || FSuggestedSize.Width() <= 0) return;
  TUpdatingGuard updating(FUpdatingControls);
  const double w = edWidth->Value().value_or(edWidth->Tag());
  edHeight->SetValue(RoundInt(w / FSuggestedSize.Width() * FSuggestedSize.Height()));
  ApplyFactor(w / FSuggestedSize.Width(), 1);
}

void TFrmResizeImage::HeightChanged() {
  if (FUpdatingControls || FSuggestedSize.Width() <= 0 || FSuggestedSize.Height() <= 0) return;
  TUpdatingGuard updating(FUpdatingControls);
  const double h = edHeight->Value().value_or(edHeight->Tag());
  edWidth->SetValue(RoundInt(h / FSuggestedSize.Height() * FSuggestedSize.Width()));
  ApplyFactor(edWidth->Value().value_or(edWidth->Tag()) / FSuggestedSize.Width(), 1);
}
