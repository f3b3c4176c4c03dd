// The image panel for a photograph open in the picture editor of a hidden document view: the crop page
// with rounded corners, the effect page with two regions and its type menu open, and the skew page.

#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/format_image.h"
#include "editor/dialogs/track_bar.h"
#include "editor/editing/document_view.h"
#include "editor/editing/image_editor.h"
#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "panel_window.h"
#include "showcase.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

using Kind = TVEKImageEffect::TEffectKind;

// A landscape drawn here: sky, sun, two hills and a lake, so that crops and effects read as on a photo.
QImage Landscape(int w, int h) {
  // Painted from back to front, so each layer covers part of the one before. Positions are
  // fractions of w and h, so the scene keeps its composition at other sizes.
  QImage image(w, h, QImage::Format_ARGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient ends at 60 percent of the height. Below that its last colour simply continues,
  // and the hills and the lake cover most of it.
  QLinearGradient sky(0, 0, 0, h * 0.6);
  sky.setColorAt(0, QColor(70, 130, 200));
  sky.setColorAt(1, QColor(250, 200, 150));
  p.fillRect(image.rect(), sky);
  p.setBrush(QColor(255, 230, 120));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(w * 0.72, h * 0.3), h * 0.09, h * 0.09);
  for (const auto& [colour, base, amplitude] :
       {std::tuple{QColor(70, 110, 70), 0.55, 0.12}, std::tuple{QColor(40, 85, 50), 0.68, 0.08}}) {
    QPainterPath hill;
    hill.moveTo(0, h);
    // The crest is a sine wave sampled every 8 pixels, and base * 9 shifts its phase so that the
    // two hills do not run parallel. For 800 x 600 the first hill starts at x = 0 with sin(4.95),
    // about -0.97, which gives y of about 400.
    for (int x = 0; x <= w; x += 8) hill.lineTo(x, h * (base - amplitude * std::sin(x * 6.0 / w + base * 9)));
    // Down to the bottom right corner. Filling closes the path along the bottom edge, back to the
    // start at (0, h).
    hill.lineTo(w, h);
    p.fillPath(hill, colour);
  }
  QLinearGradient lake(0, h * 0.8, 0, h);
  lake.setColorAt(0, QColor(90, 140, 190));
  lake.setColorAt(1, QColor(30, 60, 110));
  p.fillRect(QRectF(0, h * 0.82, w, h * 0.18), lake);
  return image;
}

// Page 0 is the crop page, 1 the effect page, and any other value the skew page. The pages act on
// an open picture editor, so the picture is loaded, selected and put into editing before the panel
// is initialised.
QWidget* MakePanel(const QString& name, int page, std::vector<QWidget*>* popups = nullptr) {
  const auto [window, row, view, panel] = MakePanelWindow<TFrmFormatImage>(name, QSize(560, 420), QSize(260, 640));

  QByteArray bytes;
  // The drawing is encoded as PNG and read back from a stream, so the picture receives file bytes
  // with a file name rather than a ready bitmap.
  TBitmapCodecManager::EncodeImage(Landscape(800, 600), QLatin1String("png"), bytes);
  auto* picture = new TVEKImage(view->CNV);
  picture->SetName(QStringLiteral("Photo"));
  picture->SetBounds(20, 20, 520, 390);
  TMemoryStream s(bytes);
  picture->LoadFromStream(s, QStringLiteral("photo.png"));
  view->Selector->AddOrRemoveObject(picture, false);
  view->Selector->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  panel->Init(view);
  auto* editor = dynamic_cast<TVEKImageEditor*>(view->Selector->Editor());
  // Without an image editor there is nothing to set up, so the window is returned with the panel
  // as Init left it and no menu is registered.
  if (!editor) return window;

  if (page == 0) {
    // The value is set before the handler is called, since the handler is given this same bar.
    panel->tbRoundCorners->SetValue(40);
    panel->CropShapeClick(nullptr, panel->tbRoundCorners);
  } else if (page == 1) {
    panel->btnEffect->click();
    // Both regions lie within the 800 x 600 source. The blur is a rectangle of strength 70 without
    // an outline; the magnifier is an ellipse of value 10 with a red outline 6 wide.
    for (const auto& [kind, bounds] : {std::pair{Kind::Blur, TRect(60, 60, 300, 200)},
                                       std::pair{Kind::Magnify, TRect(480, 120, 640, 280)}}) {
      auto* e = new TVEKImageEffect;
      e->EffectKind = kind;
      e->EffectBounds = bounds;
      e->Value1 = kind == Kind::Blur ? 70 : 10;
      e->OutlineWidth = kind == Kind::Magnify ? 6 : 0;
      e->OutlineColor = 0xFFFF0000;
      e->ShapeType = kind == Kind::Magnify ? TVEKImageEffect::TShapeType::Ellipse : TVEKImageEffect::TShapeType::Rectangle;
      editor->ImageEffects().append(e);
    }
    // The magnifier, appended last, becomes the only selected effect. The panel's effect controls
    // are initialised after this, so that they find both the list and the selection in place.
    editor->ImageEffectsSelected() = {editor->ImageEffects().last()};
    editor->UpdateImageEffects(true);
    editor->DisplaySelection();
    panel->InitEffects(view->Selector);
    if (popups) {
      // Opened once the window is placed, under the type button.
      QTimer::singleShot(100, panel, [panel = panel] {
        panel->OpenEffectTypeMenu(panel->btnEffectType, panel->btnEffectType->mapToGlobal(QPoint(0, panel->btnEffectType->height())));
      });
      popups->push_back(panel->popEffectType);
    }
  } else {
    panel->btnSkew->click();
  }
  return window;
}

const TShowcaseRegistration crop(QStringLiteral("format_image_crop"),
                                 [](std::vector<QWidget*>&) { return MakePanel(QStringLiteral("format_image_crop"), 0); });
const TShowcaseRegistration effect(QStringLiteral("format_image_effect"), [](std::vector<QWidget*>& popups) {
  return MakePanel(QStringLiteral("format_image_effect"), 1, &popups);
});
const TShowcaseRegistration skew(QStringLiteral("format_image_skew"),
                                 [](std::vector<QWidget*>&) { return MakePanel(QStringLiteral("format_image_skew"), 2); });

}  // namespace
