// The preferences on each tab, both tabs of the about box, the resize question with its band, the
// confirm-close question with its preview and the clipboard-picture question.

#include "editor/dialogs/about.h"
#include "editor/dialogs/confirm_close.h"
#include "editor/dialogs/preferences.h"
#include "editor/dialogs/resize_image.h"
#include "editor/dialogs/use_clipboard_image.h"
#include "editor/editing/document_view.h"
#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "showcase.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

namespace {

// Builds the small dialogs from fixed sample data and registers each one under a name; the window
// itself is made when the registered function is called. The preferences and confirm-close windows
// first see to it that the global Userdata exists, and an instance already there is kept and
// shared. One helper paints the sample picture, which reaches the resize question as a bitmap and
// the clipboard question as PNG bytes.
void EnsureSettings() {
  if (!Userdata) Userdata = std::make_unique<TUserdata>(QStringLiteral("/nonexistent/Zorbix"));
}

// A picture with something to see: a sky, a sun and a hill.
QImage Landscape(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(QColor(110, 170, 230));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 200, 40));
  p.drawEllipse(QPointF(w * 0.2, h * 0.25), h * 0.12, h * 0.12);
  p.setBrush(QColor(60, 150, 70));
  // The centre lies below the bottom edge, so only the top of the ellipse shows. With h = 400 the
  // centre is at 440 and the radius 200, so the hill rises to y = 240.
  p.drawEllipse(QPointF(w * 0.6, h * 1.1), w * 0.7, h * 0.5);
  return image;
}

QWidget* MakePreferences(int tab) {
  EnsureSettings();
  // The tab goes in through a static member, not through Init, so the value outlives the call and
  // each preferences showcase has to set its own.
  TFrmPreferences::LastTabIndex = tab;
  auto* dialog = new TFrmPreferences;
  dialog->setObjectName(QStringLiteral("preferences_%1").arg(tab));
  dialog->Init();
  return dialog;
}

QWidget* MakeAbout(int tab) {
  auto* dialog = new TFrmAbout;
  dialog->ShowTab(tab);
  return dialog;
}

const TShowcaseRegistration prefs0(QStringLiteral("preferences_main"), [](std::vector<QWidget*>&) { return MakePreferences(0); });
const TShowcaseRegistration prefs1(QStringLiteral("preferences_canvas"), [](std::vector<QWidget*>&) { return MakePreferences(1); });
const TShowcaseRegistration prefs2(QStringLiteral("preferences_new"), [](std::vector<QWidget*>&) { return MakePreferences(2); });
const TShowcaseRegistration prefs3(QStringLiteral("preferences_text"), [](std::vector<QWidget*>&) { return MakePreferences(3); });
const TShowcaseRegistration about0(QStringLiteral("about"), [](std::vector<QWidget*>&) { return MakeAbout(0); });
const TShowcaseRegistration about1(QStringLiteral("about_like"), [](std::vector<QWidget*>&) { return MakeAbout(1); });

const TShowcaseRegistration resize(QStringLiteral("resize_image"), [](std::vector<QWidget*>&) -> QWidget* {
  auto* dialog = new TFrmResizeImage;
  // The picture outlives the dialog's painting: it belongs to the dialog.
  auto* picture = new TBitmap(Landscape(4000, 3000));
  // QObject emits destroyed from its own destructor, after those of the derived dialog classes
  // have run, so the bitmap is still there while they do.
  QObject::connect(dialog, &QObject::destroyed, [picture] { delete picture; });
  dialog->Init(picture, TRectF(0, 0, 800, 600), true);
  return dialog;
});

const TShowcaseRegistration confirm(QStringLiteral("confirm_close"), [](std::vector<QWidget*>&) -> QWidget* {
  EnsureSettings();
  auto* dialog = new TFrmConfirmClose;
  TfrmVIEW* view = TfrmVIEW::CreateSize(nullptr, 400, 300, 96, QString());
  view->setParent(dialog);
  view->hide();
  view->SetFilename(QStringLiteral("/home/user/Pictures/diagram.zorbx"));
  const TAlphaColor colours[] = {0xFFE04040, 0xFF40A060, 0xFF3070D0};
  for (int i = 0; i < 3; ++i) {
    auto* s = new TVEKShape(view->CNV);
    s->SetParent(view->CNV);
    s->SetName(QStringLiteral("Shape%1").arg(i + 1));
    // The boxes step down to the right: lefts 30, 150, 270 and tops 60, 90, 120. The last one ends
    // at 370 by 240, inside the 400 by 300 canvas.
    s->SetBounds(30 + 120 * i, 60 + 30 * i, 100, 120);
    s->SetShape(new TRectangle());
    s->SetFillType(TVEKCustomShape::TFillType::Color);
    s->SetFillColor(colours[i]);
  }
  dialog->Init(view, true);
  return dialog;
});

const TShowcaseRegistration clipboard(QStringLiteral("use_clipboard_image"), [](std::vector<QWidget*>&) -> QWidget* {
  auto* dialog = new TFrmUseClipboardImage;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  Landscape(640, 400).save(&buffer, "PNG");
  // The stream is a local that is gone when the lambda returns, so Init must have read the picture
  // by the time it is done.
  TMemoryStream stream(png);
  dialog->Init(stream);
  return dialog;
});

}  // namespace
