/*
 * Turns a cursor id into a QCursor by trying three sources in turn: a standard platform shape,
 * then a PNG picture from the program's resources, then a blank pointer. A picture that cannot be
 * read or decoded gives the arrow instead, so a known program cursor never leaves the user without
 * a pointer.
 */
#include "editor/editing/win_cursor_service.h"

#include "platform/exception.h"
#include "platform/resource_stream.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QStringList>

#include <memory>

QString CursorResourceName(TCursor ACursor) {
  switch (ACursor) {
    case TVEKCursors::Rotate: return QStringLiteral("VEKCURROTATE");
    case TVEKCursors::HandPan: return QStringLiteral("VEKCURHANDPAN");
    case TVEKCursors::InsertRect: return QStringLiteral("VEKCURINSERTRECT");
    case TVEKCursors::Select: return QStringLiteral("VEKCURSELECT");
    case TVEKCursors::Format: return QStringLiteral("VEKCURFORMAT");
    default: return QString();
  }
}

namespace {

// The cursor drawn by a picture resource, its hot spot from the picture's "HotSpot" text ("x,y").
QCursor PictureCursor(const QString& Name) {
  QByteArray bytes;
  try {
    TResourceStream stream(Name);
    bytes.resize(qsizetype(stream.Size()));
    stream.ReadBuffer(bytes.data(), stream.Size());
  } catch (const Exception&) {
    return QCursor(Qt::ArrowCursor);
  }
  QImage image;
  if (!image.loadFromData(bytes, "PNG")) return QCursor(Qt::ArrowCursor);
  // With -1, -1 Qt puts the hot spot at the picture's centre; that stands when the text is missing
  // or not two parts.
  int x = -1, y = -1;
  const QStringList hot = image.text(QStringLiteral("HotSpot")).split(QLatin1Char(','));
  if (hot.size() == 2) {
    bool okX = false, okY = false;
    x = hot[0].trimmed().toInt(&okX);
    y = hot[1].trimmed().toInt(&okY);
    // The point must lie inside the picture: at 32 by 32, "31,31" is kept and "32,0" goes back to
    // the centre.
    if (!okX || !okY || x < 0 || y < 0 || x >= image.width() || y >= image.height()) x = y = -1;
  }
  return QCursor(QPixmap::fromImage(image), x, y);
}

}  // namespace

QCursor TWinCursorService::ShapeOf(TCursor ACursor) const {
  int shape = 0;
  if (StandardShape(ACursor, shape)) return QCursor(Qt::CursorShape(shape));
  const QString name = CursorResourceName(ACursor);
  if (!name.isEmpty()) return PictureCursor(name);
  return QCursor(Qt::BlankCursor);
}

void InstallWinCursorService() { InstallCursorService(std::make_unique<TWinCursorService>()); }
