// Shows the sample document in a document view and saves what the view shows as PNG files:
//
//   view_screenshot OUT_DIR
//
// writes OUT_DIR/view_fitted.png (the whole sample fitted, light checkerboard, scroll bars),
// view_turned.png (the same turned by 30 degrees), view_frame.png (one frame shown and zoomed, turned by 15
// degrees, the other frames dimmed over the dark checkerboard) and view_tiled.png (a tiled background
// picture under the canvas). Run it on a virtual X display (tests/x11/run_x11.sh, QT_QPA_PLATFORM=xcb) to
// see the window as the X server shows it; on the offscreen platform it saves the widget's own rendering.
// For looking at, not for asserting.

#include "sample_document.h"

#include "editor/editing/document_view.h"
#include "engine/model/canvas.h"
#include "platform/animation.h"
#include "platform/bitmap.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <memory>

namespace {

bool Save(TfrmVIEW& view, const QDir& dir, const QString& name) {
  QApplication::processEvents();
  const QImage image = view.grab().toImage();
  const QString path = dir.filePath(name);
  if (image.isNull() || !image.save(path)) {
    std::fprintf(stderr, "view_screenshot: cannot save %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

std::unique_ptr<TfrmVIEW> SampleView(Word checkerboard) {
  std::unique_ptr<TfrmVIEW> view(TfrmVIEW::CreateSize(nullptr, 800, 600, 96, QString()));
  sample::BuildSampleDocument(view->CNV);
  view->CNV->SetBackgroundColor(0x00FFFFFF);
  view->resize(1000, 700);
  view->SetBounds(0, 0, 1000, 700);
  view->SetCheckeredBackground(checkerboard);
  view->UpdateBackground();
  view->show();
  return view;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: view_screenshot OUT_DIR\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(QStringLiteral("."))) return 1;
  bool ok = true;
  try {
    {
      auto view = SampleView(1);
      view->IntoView(nullptr, true, true, true, false);
      ok &= Save(*view, dir, QStringLiteral("view_fitted.png"));
      view->SetRotation(30, 0);
      ok &= Save(*view, dir, QStringLiteral("view_turned.png"));
    }
    {
      auto view = SampleView(2);
      view->SetFrameIndex(1);
      view->IntoView(view->CNV->Frames()[1], true, false, true, false);
      view->SetZoom(view->GetZoom() * 0.6f, 0);
      view->SetRotation(15, 0);
      ok &= Save(*view, dir, QStringLiteral("view_frame.png"));
    }
    {
      auto view = SampleView(1);
      TBitmap* picture = view->CNV->BackgroundImage();
      picture->SetSize(64, 64);
      picture->Clear(0xFF3060A0);
      picture->ClearRect(TRectF(0, 0, 32, 32), 0xFFE0A030);
      picture->ClearRect(TRectF(32, 32, 64, 64), 0xFF40A060);
      view->CNV->SetBackgroundImageName(QStringLiteral("tiles.png"));
      view->CNV->SetBackgroundMode(TVEKCanvas::TBackgroundMode::Tile);
      view->CNV->SetBackgroundSize(2);
      view->CNV->SetBackgroundOpacity(0.5f);
      view->UpdateBackground();
      view->IntoView(nullptr, true, true, true, false);
      ok &= Save(*view, dir, QStringLiteral("view_tiled.png"));
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "view_screenshot: %s\n", qPrintable(e.Message()));
    return 1;
  }
  return ok ? 0 : 1;
}
