// Shows the platform's controls in a scene host window and saves what the screen shows as PNG files:
//
//   host_screenshot OUT_DIR
//
// writes OUT_DIR/host_controls.png (as built), OUT_DIR/host_controls_used.png (after the pointer
// dragged a frame corner and a scroll thumb and came to rest over a grip) and OUT_DIR/host_editors.png (a
// memo and an HTML editor turned by 30 degrees, each clicked into and given a selection with Shift+Right) and
// OUT_DIR/host_selection.png (the selection of a turned shape with its stem and edit button, and of a locked
// one with the lock indicator and no stem). Run it on a virtual X display
// (tests/x11/run_x11.sh, QT_QPA_PLATFORM=xcb) to see the window as the X server shows it; on the
// offscreen platform it saves the widget's own rendering. For looking at, not for asserting.

#include "editor/editing/button_image.h"
#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/html/html_editor.h"
#include "platform/image_control.h"
#include "platform/layout.h"
#include "platform/memo.h"
#include "platform/scroll_bar.h"
#include "platform/selection.h"
#include "platform/shapes.h"
#include "platform_host/scene_host.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

template <typename T>
T* Add(TControl* parent, float x, float y, float w, float h) {
  auto* c = new T(parent);
  c->SetParent(parent);
  c->SetBounds(x, y, w, h);
  return c;
}

template <typename T>
T* AddShape(TControl* parent, float x, float y, float w, float h, TAlphaColor fill) {
  T* s = Add<T>(parent, x, y, w, h);
  s->Fill().SetColor(fill);
  s->Stroke().SetColor(0xFF1F2D3D);
  s->Stroke().SetThickness(2);
  return s;
}

// Sleeps in an event loop until its timer fires, handling what arrives meanwhile.
void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void Mouse(QWidget* w, QEvent::Type type, const QPointF& p, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, p, w->mapTo(w->window(), p.toPoint()), w->mapToGlobal(p.toPoint()), button, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Drag(QWidget* w, const QPointF& from, const QPointF& to) {
  Mouse(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= 8; ++i)
    Mouse(w, QEvent::MouseMove, from + (to - from) * (i / 8.0), Qt::NoButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void Click(QWidget* w, const QPointF& p) {
  Mouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
  Mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers, int times = 1) {
  for (int i = 0; i < times; ++i) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &release);
  }
}

// A layout turned by 30 degrees about its middle, holding one editing control.
template <typename T>
T* TurnedEditor(TLayout& root, TControl*& frame) {
  auto* turned = new TRectangle(&root);
  turned->SetParent(&root);
  turned->SetBounds(70, 110, 250, 150);
  turned->SetRotationAngle(30);
  turned->Fill().SetColor(0xFFFFFFFF);
  turned->Stroke().SetColor(0xFF9AA5B1);
  T* editor = new T(turned);
  editor->SetParent(turned);
  editor->SetBounds(10, 10, 230, 130);
  frame = turned;
  return editor;
}

// What the screen shows of the window; the widget's own rendering where the platform grabs nothing.
QImage Shot(QWidget& window) {
  Wait(200);
  QImage image;
  if (QScreen* screen = window.screen())
    image = screen->grabWindow(window.winId()).toImage();
  if (image.isNull() || image.size() != window.size() * window.devicePixelRatio())
    image = window.grab().toImage();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);

  TSceneHost host;
  host.setWindowTitle(QStringLiteral("Scene host"));
  host.SetFill(0xFFF3F3F3);
  host.resize(640, 420);
  TLayout root;
  host.SetRoot(&root);

  // Painted shapes along the top.
  TRectangle* rect = AddShape<TRectangle>(&root, 20, 20, 110, 70, 0xFFFFC857);
  rect->SetXRadius(12);
  rect->SetYRadius(12);
  AddShape<TEllipse>(&root, 150, 20, 110, 70, 0xFF6FCF97);
  AddShape<TCircle>(&root, 280, 20, 110, 70, 0xFF56CCF2);
  TPie* pie = AddShape<TPie>(&root, 410, 20, 90, 70, 0xFFEB5757);
  pie->SetStartAngle(-30);
  pie->SetEndAngle(240);
  TLine* line = AddShape<TLine>(&root, 520, 20, 90, 70, 0);
  line->Stroke().SetThickness(3);

  // A panel with a picture, a frame and grips.
  TPanel* panel = Add<TPanel>(&root, 20, 110, 560, 260);
  panel->SetColor(0xFFFFFFFF);
  TImage* image = Add<TImage>(panel, 20, 20, 160, 120);
  {
    TBitmap picture(64, 48);
    QPainter p(&picture.Image());
    p.fillRect(0, 0, 64, 48, QColor(0x3D, 0x5A, 0x80));
    p.fillRect(8, 8, 24, 16, QColor(0xEE, 0x6C, 0x4D));
    p.setBrush(QColor(0xE0, 0xFB, 0xFC));
    p.drawEllipse(QRect(34, 20, 22, 22));
    p.end();
    image->SetBitmap(picture);
  }
  TSelection* frame = Add<TSelection>(panel, 230, 40, 180, 120);
  frame->SetGripSize(5);
  frame->SetCursor(-22);
  for (int i = 0; i < 3; ++i) {
    auto* point = Add<TSelectionPoint>(panel, 450 + i * 35, 60 + i * 30, 1, 1);
    point->SetGripSize(6);
    if (i == 1) point->SetColor(0xFFFFFF00);
  }

  // Scroll bars along the right and the bottom.
  TScrollBar* vertical = Add<TScrollBar>(&root, 600, 110, 18, 260);
  vertical->SetOrientation(TOrientation::Vertical);
  vertical->SetMax(1000);
  vertical->SetViewportSize(260);
  vertical->SetValue(300);
  TScrollBar* horizontal = Add<TScrollBar>(&root, 20, 385, 560, 18);
  horizontal->SetMax(2000);
  horizontal->SetViewportSize(560);

  host.show();
  if (QWindow* w = host.windowHandle()) {
    QElapsedTimer t;
    t.start();
    while (!w->isExposed() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  int status = 0;
  const QImage first = Shot(host);
  const QString firstPath = out + QStringLiteral("/host_controls.png");
  if (first.isNull() || !first.save(firstPath)) status = 1;

  // Use it: a frame corner and both thumbs dragged, then the pointer rests over a grip.
  const QPointF panelAt(20, 110);
  Drag(&host, panelAt + QPointF(410, 160), panelAt + QPointF(470, 190));
  const TRectF thumb = horizontal->ThumbRect();
  Drag(&host, QPointF(20 + thumb.CenterPoint().X, 394), QPointF(20 + thumb.CenterPoint().X + 150, 394));
  Drag(&host, QPointF(609, 110 + vertical->ThumbRect().CenterPoint().Y), QPointF(609, 140));
  Mouse(&host, QEvent::MouseMove, panelAt + QPointF(485, 90), Qt::NoButton, Qt::NoButton);
  const QImage second = Shot(host);
  const QString secondPath = out + QStringLiteral("/host_controls_used.png");
  if (second.isNull() || !second.save(secondPath)) status = 1;

  // The editing controls, one host each (each host has a focused control of its own), in one window.
  QWidget editors;
  editors.setWindowTitle(QStringLiteral("Editing controls"));
  editors.resize(780, 400);
  TSceneHost left(&editors), right(&editors);
  left.setGeometry(0, 0, 390, 400);
  right.setGeometry(390, 0, 390, 400);
  left.SetFill(0xFFF3F3F3);
  right.SetFill(0xFFE9EEF3);
  TLayout leftRoot, rightRoot;
  left.SetRoot(&leftRoot);
  right.SetRoot(&rightRoot);
  TControl* memoFrame = nullptr;
  TControl* htmlFrame = nullptr;
  TMemo* memo = TurnedEditor<TMemo>(leftRoot, memoFrame);
  memo->Font().SetFamily(QStringLiteral("DejaVu Sans"));
  memo->Font().SetSize(15);
  memo->SetFontColor(0xFF1F2D3D);
  memo->SetText(QStringLiteral("A plain memo, turned.\nSecond line of text\nthat wraps at the width of the memo."));
  THtmlEditor* html = TurnedEditor<THtmlEditor>(rightRoot, htmlFrame);
  html->Panel().Styles().SetText(QStringLiteral("body { font-family: DejaVu Sans; font-size: 15px; margin: 0 }"
                                                "p { margin: 0 0 6px 0 }"));
  html->SetHTML(QStringLiteral("<p>Rich <b>bold</b> and <i style=\"color:#C0392B\">red italic</i> text.</p>"
                               "<ul><li>a list item</li><li>another one</li></ul>"
                               "<table style=\"border-collapse:collapse\"><tr><td style=\"border:1px solid #888\">cell</td>"
                               "<td style=\"border:1px solid #888\">next</td></tr></table>"));
  editors.show();
  if (QWindow* w = editors.windowHandle()) {
    QElapsedTimer t;
    t.start();
    while (!w->isExposed() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Click into each (the point goes through the turn) and select with Shift+Right.
  Click(&left, memo->LocalToAbsolute(TPointF(60, 30)).ToQt());
  Key(&left, Qt::Key_Right, Qt::ShiftModifier, 9);
  Click(&right, html->LocalToAbsolute(TPointF(40, 8)).ToQt());
  Key(&right, Qt::Key_Right, Qt::ShiftModifier, 12);
  const QImage third = Shot(editors);
  const QString thirdPath = out + QStringLiteral("/host_editors.png");
  if (third.isNull() || !third.save(thirdPath)) status = 1;
  if (memo->SelLength() == 0 || !html->HasSelection()) {
    std::fprintf(stderr, "the editing controls took no selection\n");
    status = 1;
  }

  // The selection over a drawing: a turned shape that can be edited, and a locked one.
  QWidget selections;
  selections.setWindowTitle(QStringLiteral("Selection"));
  selections.resize(780, 400);
  TSceneHost turnedHost(&selections), lockedHost(&selections);
  turnedHost.setGeometry(0, 0, 390, 400);
  lockedHost.setGeometry(390, 0, 390, 400);
  struct TDrawing {
    TLayout Root;
    TVEKCanvas* Canvas;
    TVEKSelection* Selection;
    explicit TDrawing(TSceneHost& host) {
      host.SetFill(0xFFE6E9ED);
      Canvas = new TVEKCanvas(&Root);
      Canvas->SetParent(&Root);
      Canvas->SetBounds(20, 20, 350, 360);
      Selection = new TVEKSelection(&Root, Canvas);
      Selection->SetParent(&Root);
      host.SetRoot(&Root);
    }
    TVEKShape* Shape(float x, float y, float w, float h, TAlphaColor fill) {
      auto* shape = new TVEKShape(Canvas);
      shape->SetBounds(x, y, w, h);
      shape->SetFillType(TVEKCustomShape::TFillType::Color);
      shape->SetFillColor(fill);
      shape->SetHTML(QStringLiteral("<p style=\"font-size:20px\">Shape</p>"));
      return shape;
    }
  };
  TDrawing turnedDrawing(turnedHost), lockedDrawing(lockedHost);
  TVEKShape* turnedShape = turnedDrawing.Shape(90, 120, 170, 90, 0xFF9AD0EC);
  turnedShape->SetRotationAngle(25);
  turnedDrawing.Selection->OnCanEdit = [](const TVEKSelection&) { return true; };
  turnedDrawing.Selection->AddOrRemoveObject(turnedShape, false);
  TVEKShape* lockedShape = lockedDrawing.Shape(80, 120, 190, 100, 0xFFF6C28B);
  lockedShape->SetLocked(true);
  lockedDrawing.Selection->AddOrRemoveObject(lockedShape, false);
  selections.show();
  if (QWindow* w = selections.windowHandle()) {
    QElapsedTimer t;
    t.start();
    while (!w->isExposed() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  const QImage fourth = Shot(selections);
  const QString fourthPath = out + QStringLiteral("/host_selection.png");
  if (fourth.isNull() || !fourth.save(fourthPath)) status = 1;
  if (!turnedDrawing.Selection->EditButton()->Visible() || !lockedDrawing.Selection->LockIndicator()->Visible()) {
    std::fprintf(stderr, "the selections show the wrong buttons\n");
    status = 1;
  }

  std::printf("%s\n%s\n%s\n%s\n", qPrintable(firstPath), qPrintable(secondPath), qPrintable(thirdPath),
              qPrintable(fourthPath));
  turnedHost.SetRoot(nullptr);
  lockedHost.SetRoot(nullptr);
  left.SetRoot(nullptr);
  right.SetRoot(nullptr);
  host.SetRoot(nullptr);
  return status;
}
