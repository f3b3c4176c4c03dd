/*
 * Keeps one record of the drag in progress and lets drop targets get back to it from mime data.
 * MakeInternalDragData fills the record and writes a process token and drag number into the data;
 * ReadInternalDrag returns the record only while both match. The data must therefore be made
 * before StartInternalDrag runs, and EndInternalDrag clears the record.
 */
#include "editor/dialogs/internal_drag.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QRandomGenerator>
#include <QWidget>

#include <cstdlib>

namespace {

QByteArray ProcessToken() {
  static const QByteArray token = [] {
    QByteArray t(16, '\0');
    // Four 32-bit values fill the 16 bytes, giving 32 hex characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(t.data()), 4);
    return t.toHex();
  }();
  return token;
}

struct TCurrentDrag {
  quint64 Number = 0;
  bool Active = false;
  TInternalDrag Drag;
};

TCurrentDrag& Current() {
  static TCurrentDrag current;
  return current;
}

TDragStarter& Starter() {
  static TDragStarter starter;
  return starter;
}

}  // namespace

QString InternalDragMimeType() { return QStringLiteral("application/x-zorbix-internal-drag"); }

QMimeData* MakeInternalDragData(const TInternalDrag& drag) {
  TCurrentDrag& c = Current();
  // A new number makes data from an earlier drag mismatch, even if that drag was never ended.
  ++c.Number;
  c.Active = true;
  c.Drag = drag;
  auto* data = new QMimeData;
  data->setData(InternalDragMimeType(), ProcessToken() + ':' + QByteArray::number(c.Number));
  return data;
}

const TInternalDrag* ReadInternalDrag(const QMimeData* data) {
  const TCurrentDrag& c = Current();
  if (!data || !c.Active || !data->hasFormat(InternalDragMimeType())) return nullptr;
  const QByteArray expected = ProcessToken() + ':' + QByteArray::number(c.Number);
  if (data->data(InternalDragMimeType()) != expected) return nullptr;
  if (!c.Drag.Source) return nullptr;  // the source went away during the drag
  // Points into the shared record, so the next drag or EndInternalDrag changes what the caller
  // sees.
  return &c.Drag;
}

const TInternalDrag* ReadInternalDrag(const QMimeData* data, int kind) {
  const TInternalDrag* d = ReadInternalDrag(data);
  return d && d->Kind == kind ? d : nullptr;
}

void EndInternalDrag() {
  Current().Active = false;
  Current().Drag = TInternalDrag();
}

void StartInternalDrag(QWidget* source, QMimeData* data, const QImage& picture) {
  if (Starter()) {
    // This path does not end the drag itself.
    Starter()(source, data, picture);
    return;
  }
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  if (!picture.isNull()) drag->setPixmap(QPixmap::fromImage(picture));
  // Blocks until the drop, so targets read the record before it is cleared.
  drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
  EndInternalDrag();
}

TDragStarter SetDragStarter(TDragStarter starter) {
  TDragStarter previous = std::move(Starter());
  Starter() = std::move(starter);
  return previous;
}

bool IsDragDistance(const QPoint& press, const QPoint& now) {
  // From (10,10), (12,12) is no drag but (13,10) is.
  return std::abs(now.x() - press.x()) >= 3 || std::abs(now.y() - press.y()) >= 3;
}

intptr_t PressPointTag(const QPoint& p) { return intptr_t(p.x()) * 65536 + p.y(); }

QPoint TagPressPoint(intptr_t tag) { return QPoint(int(tag / 65536), int(tag % 65536)); }
