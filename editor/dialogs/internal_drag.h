#pragma once

// Drags inside the program: list items, colour swatches, the eyedropper. The data carries a private MIME
// type with a token made once per process and the number of the drag in progress; the source and its
// payload stay in the process, so data from another program (or an old drag) names nothing and is refused.
// Targets accept only the kinds they know.
//
// Starting a drag goes through one replaceable routine: the desktop's drag loop by default; tests install
// a recorder, because the offscreen platform performs no drags, and deliver the drop events themselves.

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace drag_kind {
inline constexpr int ListItem = 1;      // a thumbnail of a grid list
inline constexpr int CustomColor = 2;   // a custom colour swatch of a colour picker
inline constexpr int Eyedropper = 3;    // the colour picker's eyedropper
}  // namespace drag_kind

struct TInternalDrag {
  int Kind = 0;
  QPointer<QObject> Source;  // the widget the drag started from
  void* Payload = nullptr;   // what is dragged (a list item, a drawing object); not owned
  QPoint PressPoint;         // where the source was grabbed, in its own coordinates
};

// The private MIME type.
QString InternalDragMimeType();
// New data for a drag of that kind; it becomes the drag in progress.
QMimeData* MakeInternalDragData(const TInternalDrag& drag);
// The drag the data stands for, when it is this process's drag in progress; nullptr otherwise.
const TInternalDrag* ReadInternalDrag(const QMimeData* data);
// The drag of that kind, or nullptr (foreign data, another kind).
const TInternalDrag* ReadInternalDrag(const QMimeData* data, int kind);
// The drag in progress ends (its data names nothing afterwards).
void EndInternalDrag();

// Starts the drag of the data from source with the picture; returns when the drag has ended.
using TDragStarter = std::function<void(QWidget* source, QMimeData* data, const QImage& picture)>;
// Starts a drag through the installed starter (the desktop's drag loop without one); the data is taken over.
void StartInternalDrag(QWidget* source, QMimeData* data, const QImage& picture);
// Installs a starter (empty restores the desktop's); returns the previous one.
TDragStarter SetDragStarter(TDragStarter starter);

// The 3-pixel rule: a drag starts once the pointer has moved 3 pixels or more either way from the press.
bool IsDragDistance(const QPoint& press, const QPoint& now);
// The press point as a tag (X × 65536 + Y, whole pixels) and back.
intptr_t PressPointTag(const QPoint& p);
QPoint TagPressPoint(intptr_t tag);
