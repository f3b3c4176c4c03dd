// Window placements of TUserdata, on the screens Qt reports: a screen's geometry is its display, its
// available geometry the work area, and its device pixel ratio the scale factor of a window on it.

#include "editor/shell/userdata.h"

#include "platform/numeric.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// Window coordinates as 64-bit edges: a window moved far off screen must not overflow its right edge.
struct TEdges {
  Int64 Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
};

TEdges EdgesOf(const QRect& r) { return {r.x(), r.y(), Int64(r.x()) + r.width(), Int64(r.y()) + r.height()}; }
TEdges EdgesOf(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// The screen holding the larger part of r; none when r is empty or lies on no screen.
QScreen* DisplayFromRect(const TEdges& r) {
  if (r.IsEmpty()) return nullptr;
  QScreen* best = nullptr;
  Int64 bestArea = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const TEdges g = EdgesOf(screen->geometry());
    const Int64 w = std::min(r.Right, g.Right) - std::max(r.Left, g.Left);
    const Int64 h = std::min(r.Bottom, g.Bottom) - std::max(r.Top, g.Top);
    if (w > 0 && h > 0 && w * h > bestArea) {
      bestArea = w * h;
      best = screen;
    }
  }
  return best;
}

bool IsSizeable(const QWidget* form) {
  return form->minimumSize() != form->maximumSize() && !(form->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
}

}  // namespace

void TUserdata::StoreWindow(const QWidget* form) {
  if (!form || form->objectName().isEmpty()) return;
  const TEdges bounds = EdgesOf(form->geometry());
  // A window parked off every screen has no placement worth keeping; the stored one stays.
  QScreen* formDisplay = DisplayFromRect(bounds);
  if (!formDisplay) return;
  const bool maximized = form->isMaximized();
  TEdges rect = bounds;
  if (maximized) {
    // A maximized window's bounds are not its placement: the stored normal rectangle stays unless the
    // window was maximized on another display, where its own bounds, a little inset, take its place.
    TRect stored;
    ReadWindowRect(form->objectName(), stored);
    rect = EdgesOf(stored);
    QScreen* storedDisplay = DisplayFromRect(rect);
    if (!storedDisplay || storedDisplay->geometry() != formDisplay->geometry()) {
      const Int64 inset = Round(8 * formDisplay->devicePixelRatio());
      rect = {bounds.Left + inset, bounds.Top + inset, bounds.Right - inset, bounds.Bottom - inset};
    }
  }
  FWindows.SetValues(form->objectName(), QStringLiteral("%1,%2,%3,%4,%5")
                                             .arg(rect.Left)
                                             .arg(rect.Top)
                                             .arg(rect.Right)
                                             .arg(rect.Bottom)
                                             .arg(maximized ? 1 : 0));
}

void TUserdata::RestoreWindow(QWidget* form) const {
  if (!form || form->objectName().isEmpty()) return;
  TRect stored;
  const bool maximized = ReadWindowRect(form->objectName(), stored);
  const TEdges r = EdgesOf(stored);
  if (r.IsEmpty()) return;
  // A rectangle on no current display (one that was unplugged) goes to the primary display.
  QScreen* display = DisplayFromRect(r);
  if (!display) display = QGuiApplication::primaryScreen();
  if (!display) return;
  const TEdges area = EdgesOf(display->availableGeometry());
  double left = double(r.Left), top = double(r.Top);
  double width = double(r.Right - r.Left), height = double(r.Bottom - r.Top);
  if (!area.IsEmpty() && (r.Left < area.Left || r.Top < area.Top || r.Right > area.Right || r.Bottom > area.Bottom)) {
    const double areaWidth = double(area.Right - area.Left), areaHeight = double(area.Bottom - area.Top);
    const double scale = std::min(areaWidth / width, areaHeight / height);
    width *= scale;
    height *= scale;
    left = double(area.Left) + (areaWidth - width) / 2;
    top = double(area.Top) + (areaHeight - height) / 2;
  }
  if (IsSizeable(form))
    form->setGeometry(int(Round(left)), int(Round(top)), int(Round(width)), int(Round(height)));
  else
    form->move(int(Round(left)), int(Round(top)));
  if (maximized) {
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    form->setProperty("Tag", 0);
  }
}

bool TUserdata::ReadWindowRect(const QString& name, TRect& rect) const {
  rect = TRect();
  if (name.isEmpty()) return false;
  const QStringList parts = FWindows.Values(name).split(QLatin1Char(','));
  if (parts.size() < 4) return false;
  rect = TRect(StrToIntDef(parts[0], 0), StrToIntDef(parts[1], 0), StrToIntDef(parts[2], 0), StrToIntDef(parts[3], 0));
  return parts.size() > 4 && parts[4] == QLatin1String("1");
}
