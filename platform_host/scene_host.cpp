#include "platform_host/scene_host.h"

#include "platform/canvas.h"
#include "platform/cursor_service.h"
#include "platform/error_sink.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Dispatches nest when a handler spins an event loop (a message box); the deferred-free queue is
// flushed only when the outermost one ends, never under a handler that is still running.
int& DispatchDepth() {
  static int depth = 0;
  return depth;
}

bool ButtonOf(Qt::MouseButton qt, TMouseButton& button) {
  switch (qt) {
    case Qt::LeftButton: button = TMouseButton::mbLeft; return true;
    case Qt::RightButton: button = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: button = TMouseButton::mbMiddle; return true;
    default: return false;
  }
}

TShiftState ShiftOf(const QInputEvent* event, Qt::MouseButtons buttons) {
  return ShiftStateFromQt(int(event->modifiers()), int(buttons));
}

TPointF PointOf(const QPointF& p) { return TPointF(p); }

Qt::DropAction DropActionOf(TDragOperation operation) {
  switch (operation) {
    case TDragOperation::Move: return Qt::MoveAction;
    case TDragOperation::Link: return Qt::LinkAction;
    default: return Qt::CopyAction;
  }
}

}  // namespace

TSceneHost::TSceneHost(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_OpaquePaintEvent);
  FInput.OnCursorChanged = [this](TCursor cursor) { ShowCursor(cursor); };
}

TSceneHost::~TSceneHost() { SetRoot(nullptr); }

void TSceneHost::SetRoot(TControl* root) {
  TControl* old = FInput.Root();
  if (old == root) return;
  if (old && old->Scene() == this) old->SetScene(nullptr);
  FInput.SetRoot(root);
  SetLayer(nullptr);
  if (root) {
    root->SetScene(this);
    root->SetSize(float(width()), float(height()));
  }
  InvalidatePainted();
}

void TSceneHost::SetLayer(TControl* layer) {
  if (layer == FLayer) return;
  if (FLayer) FLayer->SetKeptLayer(false);
  FLayer = layer;
  if (FLayer) FLayer->SetKeptLayer(true);
  FLayerPainted = QImage();
  InvalidatePainted();
}

void TSceneHost::SetFill(TAlphaColor color) {
  if (color == FFill) return;
  FFill = color;
  InvalidatePainted();
}

void TSceneHost::InvalidatePainted() {
  FPaintedAll = false;
  FStale = QRegion();
  update();
}

void TSceneHost::AddUpdateRect(const TRectF& absoluteRect) {
  if (IsUpdatingDisabled()) return;
  // Anti-aliased edges reach half a pixel beyond the rectangle.
  const QRect r = absoluteRect.ToQt().toAlignedRect().adjusted(-1, -1, 1, 1);
  if (FPaintedAll) {
    FStale += r;
    if (FLayer) FLayerStale += r;
    // A region of many rectangles costs more to add to (and to paint by) than it saves: past a few dozen,
    // as when thousands of objects change at once, it stands for its bounds. The layer's stays within.
    constexpr int kMaxStaleRects = 32;
    if (FStale.rectCount() > kMaxStaleRects) {
      FStale = QRegion(FStale.boundingRect());
      if (FLayer) FLayerStale = QRegion(FLayerStale.boundingRect());
    }
  }
  update(r);
}

namespace {

// Moves the pixels of a picture by whole pixels; what comes in from outside keeps its old content.
void ShiftPixels(QImage& image, int dx, int dy) {
  const int w = image.width(), h = image.height();
  if (std::abs(dx) >= w || std::abs(dy) >= h) return;
  const int bpp = 4;
  const int width = (w - std::abs(dx)) * bpp;
  const int from = std::max(0, -dx) * bpp, to = std::max(0, dx) * bpp;
  auto move = [&](int y) {
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    std::memmove(bits + stride * y + to, bits + stride * (y - dy) + from, size_t(width));
  };
  // Rows are copied in the direction that reads each source row before it is overwritten.
  if (dy > 0)
    for (int y = h - 1; y >= dy; --y) move(y);
  else
    for (int y = 0; y < h + dy; ++y) move(y);
}

// Whole pixels within the little a float sum of offsets misses by.
bool WholePixels(double v, int& out) {
  const double r = std::nearbyint(v);
  if (!(std::fabs(v - r) < 1e-3) || std::fabs(r) > 1e6) return false;
  out = int(r);
  return true;
}

}  // namespace

bool TSceneHost::LayerMoved(const TControl* control, const TMatrix& before, const TMatrix& after) {
  if (control != FLayer || !FPaintedAll || FLayerPainted.isNull()) return false;
  // Only a move: a zoom or a turn changes every pixel.
  if (before.m11 != after.m11 || before.m12 != after.m12 || before.m21 != after.m21 || before.m22 != after.m22)
    return false;
  const qreal ratio = FLayerPainted.devicePixelRatio();
  int dx = 0, dy = 0, px = 0, py = 0;
  if (!WholePixels(double(after.m31) - double(before.m31), dx) || !WholePixels(double(after.m32) - double(before.m32), dy) ||
      !WholePixels(dx * ratio, px) || !WholePixels(dy * ratio, py))
    return false;
  if (dx == 0 && dy == 0) return true;
  ShiftPixels(FLayerPainted, px, py);
  const QRect all = rect();
  FLayerStale.translate(dx, dy);
  FLayerStale += QRegion(all) - QRegion(all.translated(dx, dy));
  FLayerStale &= all;
  // Around the layer, what lies under and over it is drawn again with the shifted picture.
  FStale = QRegion(all);
  update();
  return true;
}

float TSceneHost::SceneScale() const { return float(devicePixelRatioF()); }

TSizeF TSceneHost::ScreenSize() const {
  const QScreen* s = screen();
  return s ? TSizeF(float(s->size().width()), float(s->size().height())) : TSizeF();
}

template <typename F>
void TSceneHost::Dispatch(F&& f) {
  ++DispatchDepth();
  try {
    f();
  } catch (...) {
    ReportCurrentException();
  }
  if (--DispatchDepth() == 0) TComponent::FlushReleased();
}

void TSceneHost::ShowCursor(TCursor cursor) {
  ICursorService& service = CursorService();
  service.SetCursor(cursor);
  setCursor(service.CurrentShape());
}

// --- Painting and size -------------------------------------------------------------------------------

void TSceneHost::paintEvent(QPaintEvent* event) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (FPainted.size() != pixels || FPainted.devicePixelRatio() != ratio) {
    FPainted = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    FPainted.setDevicePixelRatio(ratio);
    FPaintedAll = false;
  }
  if (FLayer && (FLayerPainted.size() != pixels || FLayerPainted.devicePixelRatio() != ratio)) {
    FLayerPainted = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    FLayerPainted.setDevicePixelRatio(ratio);
    FPaintedAll = false;
  }
  if (!FPaintedAll) {
    FStale = QRegion(rect());
    FLayerStale = FLayer ? FStale : QRegion();
  }
  if (!FStale.isEmpty()) {
    // Cleared first, so that what a handler reports while the tree paints is painted next time.
    const QRegion stale = FStale & rect();
    FStale = QRegion();
    FPaintedAll = true;
    PaintLayer();
    QPainter painter(&FPainted);
    painter.setClipRegion(stale);
    for (const QRect& r : stale) painter.fillRect(r, QColor::fromRgba(FFill));
    if (TControl* root = Root()) {
      TCanvas canvas(&painter);
      TSceneScope scene(canvas);
      if (scene) {
        FCanvas = &canvas;
        // The layer is drawn from its picture, one device pixel onto one.
        const std::function<void(TControl&, const TPaintContext&)> drawLayer =
            [&](TControl& layer, const TPaintContext& context) {
              if (context.Canvas != &canvas) {
                TPaintContext own = context;
                own.KeptLayer = nullptr;
                layer.PaintTree(own);
                return;
              }
              painter.save();
              painter.resetTransform();
              painter.setOpacity(1);
              painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
              for (const QRect& r : stale)
                painter.drawImage(r, FLayerPainted, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
              painter.restore();
            };
        try {
          TPaintContext context = root->LiveContext(&canvas);
          if (FLayer) {
            context.KeptLayer = FLayer;
            context.PaintKeptLayer = &drawLayer;
          }
          root->PaintTree(context);
        } catch (...) {
          ReportCurrentException();
        }
        FCanvas = nullptr;
      }
    }
  }
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& r : event->region()) painter.drawImage(r, FPainted, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
}

void TSceneHost::PaintLayer() {
  if (!FLayer || FLayerStale.isEmpty()) return;
  const QRegion stale = FLayerStale & rect();
  FLayerStale = QRegion();
  // A scroll along both axes uncovers two strips; painted one at a time, each leaves out what lies outside
  // it (culling sees only the clip's bounding box). Many pieces are painted at once.
  std::vector<QRegion> parts;
  if (stale.rectCount() <= 4)
    for (const QRect& r : stale) parts.emplace_back(r);
  else
    parts.push_back(stale);
  QPainter painter(&FLayerPainted);
  TCanvas canvas(&painter);
  TSceneScope scene(canvas);
  if (!scene) return;
  FCanvas = &canvas;
  for (const QRegion& part : parts) {
    // The pass before left its last matrix on the painter; the clip is in the host's coordinates.
    canvas.SetMatrix(TMatrix::Identity());
    painter.setClipRegion(part);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : part) painter.fillRect(r, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    try {
      FLayer->PaintTree(FLayer->LiveContext(&canvas));
    } catch (...) {
      ReportCurrentException();
    }
  }
  FCanvas = nullptr;
}

void TSceneHost::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (TControl* root = Root()) Dispatch([&] { root->SetSize(float(width()), float(height())); });
}

// --- Mouse -------------------------------------------------------------------------------------------

void TSceneHost::Press(QMouseEvent* event, bool doubleClick) {
  TMouseButton button;
  if (!ButtonOf(event->button(), button)) return;
  TShiftState shift = ShiftOf(event, event->buttons());
  if (doubleClick) shift |= TShiftState::ssDouble;
  const TPointF p = PointOf(event->position());
  Dispatch([&] {
    if (OnActivate) OnActivate(this);
    FInput.MouseDown(button, shift, p);
  });
  event->accept();
}

void TSceneHost::mousePressEvent(QMouseEvent* event) { Press(event, false); }

void TSceneHost::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, true); }

void TSceneHost::mouseMoveEvent(QMouseEvent* event) {
  const TShiftState shift = ShiftOf(event, event->buttons());
  const TPointF p = PointOf(event->position());
  Dispatch([&] { FInput.MouseMove(shift, p); });
  event->accept();
}

void TSceneHost::mouseReleaseEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!ButtonOf(event->button(), button)) return;
  const TShiftState shift = ShiftOf(event, event->buttons());
  const TPointF p = PointOf(event->position());
  Dispatch([&] { FInput.MouseUp(button, shift, p); });
  event->accept();
}

void TSceneHost::wheelEvent(QWheelEvent* event) {
  // Some platforms turn Shift+wheel into a sideways wheel; either way one notch is 120.
  const QPoint angle = event->angleDelta();
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  const TShiftState shift = ShiftOf(event, event->buttons());
  const TPointF p = PointOf(event->position());
  bool handled = false;
  Dispatch([&] { handled = FInput.MouseWheel(shift, delta, p); });
  event->setAccepted(handled);
}

void TSceneHost::enterEvent(QEnterEvent* event) {
  const TPointF p = PointOf(event->position());
  Dispatch([&] { FInput.PointerEntered(p); });
}

void TSceneHost::leaveEvent(QEvent*) {
  Dispatch([&] { FInput.PointerLeft(); });
}

// --- Keys and text -----------------------------------------------------------------------------------

bool TSceneHost::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // Keys the focused control takes are not window shortcuts.
      auto* k = static_cast<QKeyEvent*>(event);
      const TKeyInput in = KeyInputFromQt(k->key(), int(k->modifiers()), k->text());
      const TShiftState shift = ShiftOf(k, QGuiApplication::mouseButtons());
      bool takes = false;
      Dispatch([&] { takes = FInput.FocusedTakesKey(in.Key, in.KeyChar, shift); });
      if (takes) {
        event->accept();
        return true;
      }
      return QWidget::event(event);
    }
    case QEvent::KeyPress: {
      // Tab goes to the tree before Qt moves the focus with it.
      auto* k = static_cast<QKeyEvent*>(event);
      if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
          !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        keyPressEvent(k);
        if (!k->isAccepted()) focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
        return true;
      }
      return QWidget::event(event);
    }
    case QEvent::ToolTip: {
      auto* h = static_cast<QHelpEvent*>(event);
      const QString hint = FInput.CurrentHint();
      if (hint.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
      } else {
        QToolTip::showText(h->globalPos(), hint, this);
      }
      return true;
    }
    default:
      return QWidget::event(event);
  }
}

void TSceneHost::keyPressEvent(QKeyEvent* event) {
  const TKeyInput in = KeyInputFromQt(event->key(), int(event->modifiers()), event->text());
  const TShiftState shift = ShiftOf(event, QGuiApplication::mouseButtons());
  Word key = in.Key;
  QChar keyChar = in.KeyChar;
  // Text of more than one unit (a character outside the basic plane) follows the key as typing.
  const QString rest = in.KeyChar.isNull() && event->text().size() > 1 ? event->text() : QString();
  if (key == 0 && keyChar.isNull() && rest.isEmpty()) {
    event->ignore();
    return;
  }
  Dispatch([&] {
    if (key != 0 || !keyChar.isNull()) FInput.KeyDown(key, keyChar, shift);
    for (QChar c : rest) {
      Word none = 0;
      FInput.KeyDown(none, c, shift);
    }
  });
  // A key no receiver took goes on to the parent widgets.
  event->setAccepted(key == 0);
}

void TSceneHost::keyReleaseEvent(QKeyEvent* event) {
  // Qt repeats a held key as release and press pairs; only the last release counts.
  if (event->isAutoRepeat()) return;
  const TKeyInput in = KeyInputFromQt(event->key(), int(event->modifiers()), event->text());
  const TShiftState shift = ShiftOf(event, QGuiApplication::mouseButtons());
  Word key = in.Key;
  QChar keyChar = in.KeyChar;
  if (key == 0) {
    event->ignore();
    return;
  }
  Dispatch([&] { FInput.KeyUp(key, keyChar, shift); });
  event->setAccepted(key == 0);
}

void TSceneHost::inputMethodEvent(QInputMethodEvent* event) {
  // What an input method commits arrives as typing, one character at a time.
  const QString text = event->commitString();
  if (!text.isEmpty())
    Dispatch([&] {
      for (QChar c : text) {
        Word none = 0;
        QChar keyChar = c;
        FInput.KeyDown(none, keyChar, TShiftState());
      }
    });
  event->accept();
}

void TSceneHost::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // A capture taken without a button held would otherwise outlast the host's focus.
  if (QGuiApplication::mouseButtons() == Qt::NoButton) FInput.CancelCapture();
}

// --- Drops -------------------------------------------------------------------------------------------

void TSceneHost::DragAt(QDropEvent* event) {
  const TDragObject data = DragObjectFromMime(event->mimeData());
  TDragOperation operation = TDragOperation::None;
  const TPointF p = PointOf(event->position());
  Dispatch([&] { FInput.DragOver(data, p, operation); });
  if (operation == TDragOperation::None) {
    event->ignore();
    return;
  }
  const Qt::DropAction action = DropActionOf(operation);
  if (event->possibleActions() & action)
    event->setDropAction(action);
  else
    event->setDropAction(event->proposedAction());
  event->accept();
}

void TSceneHost::dragEnterEvent(QDragEnterEvent* event) { DragAt(event); }

void TSceneHost::dragMoveEvent(QDragMoveEvent* event) { DragAt(event); }

void TSceneHost::dragLeaveEvent(QDragLeaveEvent* event) {
  Dispatch([&] { FInput.DragLeave(); });
  event->accept();
}

void TSceneHost::dropEvent(QDropEvent* event) {
  const TDragObject data = DragObjectFromMime(event->mimeData());
  const TPointF p = PointOf(event->position());
  Dispatch([&] { FInput.DragDrop(data, p); });
  event->acceptProposedAction();
}
