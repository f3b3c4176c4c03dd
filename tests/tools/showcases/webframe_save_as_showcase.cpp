// The web-frame dialog for each content type with an address, a title and a poster, and the save-as
// dialog for an SVG with its embed code shown.

#include "editor/dialogs/insert_webframe.h"
#include "editor/dialogs/save_as.h"
#include "editor/shell/userdata.h"
#include "showcase.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimeEdit>

namespace {

// Makes the web-frame dialog for four content types and the save-as dialog for an SVG, each with
// fixed texts. Every window is made only after the user theme in the global Userdata has been set
// from the application's palette, so a change of palette between two showcases is picked up.
// Userdata is created on first need and then shared by them.
void ThemeFromPalette() {
  if (!Userdata) Userdata = std::make_unique<TUserdata>(QStringLiteral("/nonexistent/Zorbix"));
  // Lightness runs from 0 to 255, so 128 splits it in the middle: a white window (255) gives the
  // light theme, a grey of 32 the dark one.
  const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
  Userdata->SetUserTheme(dark ? TSystemThemeKind::Dark : TSystemThemeKind::Light);
}

QWidget* MakeWebframe(const QString& name, TVEKWebFrame::TContentType type, const char* url, const char* title) {
  ThemeFromPalette();
  auto* dialog = new TFrmInsertWebframe;
  dialog->setObjectName(name);
  dialog->Init(nullptr, type);
  dialog->edURL->setText(QString::fromLatin1(url));
  dialog->edTitle->setText(QString::fromLatin1(title));
  // Drawn after Init and after both texts are set, so the type, address and title are in place by
  // then.
  dialog->DrawPlaceholderPoster();
  // Only these two types get a start time; 1:30 is the same moment as start=90 in the YouTube
  // sample address.
  if (type == TVEKWebFrame::TContentType::Youtube || type == TVEKWebFrame::TContentType::Vimeo)
    dialog->edStartTime->setTime(QTime(0, 1, 30));
  return dialog;
}

QWidget* MakeSaveAs(const QString& name) {
  ThemeFromPalette();
  // Set before Init and kept in the shared Userdata, so it stays true for windows made later in
  // the same process.
  Userdata->DefaultSaveShowCode = true;
  auto* dialog = new TFrmSaveAs;
  dialog->setObjectName(name);
  dialog->Init(QStringLiteral("/tmp/screenshot.svg"), true, true, 800, 600);
  return dialog;
}

const TShowcaseRegistration youtube(QStringLiteral("webframe_youtube"), [](std::vector<QWidget*>&) {
  return MakeWebframe(QStringLiteral("webframe_youtube"), TVEKWebFrame::TContentType::Youtube,
                      "https://www.youtube.com/embed/abc123?autoplay=1&start=90", "A first video");
});
const TShowcaseRegistration vimeo(QStringLiteral("webframe_vimeo"), [](std::vector<QWidget*>&) {
  return MakeWebframe(QStringLiteral("webframe_vimeo"), TVEKWebFrame::TContentType::Vimeo,
                      "https://player.vimeo.com/video/4711?autoplay=1&#t=45s", "A second video");
});
const TShowcaseRegistration murvel(QStringLiteral("webframe_murvel"), [](std::vector<QWidget*>&) {
  return MakeWebframe(QStringLiteral("webframe_murvel"), TVEKWebFrame::TContentType::Murvel,
                      "https://www.example.com/talk/show.html", "A presentation");
});
const TShowcaseRegistration custom(QStringLiteral("webframe_custom"), [](std::vector<QWidget*>&) {
  return MakeWebframe(QStringLiteral("webframe_custom"), TVEKWebFrame::TContentType::Custom, "https://www.example.com/",
                      "A page");
});
const TShowcaseRegistration saveAs(QStringLiteral("save_as_code"),
                                   [](std::vector<QWidget*>&) { return MakeSaveAs(QStringLiteral("save_as_code")); });

}  // namespace
