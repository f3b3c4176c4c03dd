/*
 * Keeps the current cursor as an id and turns it into a Qt shape only when CurrentShape is asked.
 * That goes through the virtual ShapeOf, so a derived service's own ids take effect there. One
 * service is in use at a time: the installed one, or a built-in fallback that lives in
 * CursorService.
 */
#include "platform/cursor_service.h"

#include <QCursor>

#include <utility>

void TPlatformCursorService::SetCursor(TCursor cursor) {
  FCursor = cursor == cursors::crDefault ? TCursor(cursors::crArrow) : cursor;
}

QCursor TPlatformCursorService::CurrentShape() const { return ShapeOf(FCursor); }

bool TPlatformCursorService::StandardShape(TCursor cursor, int& qtShape) {
  using namespace cursors;
  switch (cursor) {
    case crDefault: case crArrow: case crDrag: case crMultiDrag: qtShape = Qt::ArrowCursor; return true;
    case crNone: qtShape = Qt::BlankCursor; return true;
    case crCross: qtShape = Qt::CrossCursor; return true;
    case crIBeam: qtShape = Qt::IBeamCursor; return true;
    case crSize: case crSizeAll: qtShape = Qt::SizeAllCursor; return true;
    case crSizeNESW: qtShape = Qt::SizeBDiagCursor; return true;
    case crSizeNS: case crVSplit: qtShape = Qt::SizeVerCursor; return true;
    case crSizeNWSE: qtShape = Qt::SizeFDiagCursor; return true;
    case crSizeWE: case crHSplit: qtShape = Qt::SizeHorCursor; return true;
    case crUpArrow: qtShape = Qt::UpArrowCursor; return true;
    case crHourGlass: case crSQLWait: qtShape = Qt::WaitCursor; return true;
    case crNoDrop: case crNo: qtShape = Qt::ForbiddenCursor; return true;
    case crAppStart: qtShape = Qt::BusyCursor; return true;
    case crHelp: qtShape = Qt::WhatsThisCursor; return true;
    case crHandPoint: qtShape = Qt::PointingHandCursor; return true;
    // Leaves qtShape untouched, which ShapeOf relies on.
    default: return false;
  }
}

QCursor TPlatformCursorService::ShapeOf(TCursor cursor) const {
  // Preset to blank so that an unknown id, for which StandardShape writes nothing, gives a blank
  // cursor.
  int shape = Qt::BlankCursor;
  StandardShape(cursor, shape);
  return QCursor(Qt::CursorShape(shape));
}

namespace {

std::unique_ptr<ICursorService>& Installed() {
  static std::unique_ptr<ICursorService> service;
  return service;
}

}  // namespace

ICursorService& CursorService() {
  static TPlatformCursorService platform;
  return Installed() ? *Installed() : platform;
}

// Ownership of the replaced service passes to the caller. Dropping the result destroys it, and
// references obtained earlier from CursorService then dangle.
std::unique_ptr<ICursorService> InstallCursorService(std::unique_ptr<ICursorService> service) {
  return std::exchange(Installed(), std::move(service));
}
