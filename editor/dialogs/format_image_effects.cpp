#include "editor/dialogs/format_image.h"

#include <QVBoxLayout>

void TFrmFormatImage::BuildEffectPage() {
  pnlEffect = new QWidget(this);
  pnlEffect->setObjectName(QStringLiteral("pnlEffect"));
}

void TFrmFormatImage::InitEffects(TVEKSelection*) {}
void TFrmFormatImage::UpdateSelectedEffects(TVEKSelection*) {}
void TFrmFormatImage::ApplyImageEffects(QObject*) {}
