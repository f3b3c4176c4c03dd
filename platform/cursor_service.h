#pragma once

// The cursor service: turns a cursor id into the shape a host shows. Controls name cursors by id (their
// Cursor property); the host asks the service for the shape of the id in effect. The platform's service
// knows the standard ids -1 to -22; the editor installs its own at start, derived from it, for the
// program's cursors (ids from 1001).

#include "platform/input.h"

#include <memory>

class QCursor;

class ICursorService {
 public:
  virtual ~ICursorService() = default;
  // Makes the cursor the current one; crDefault is kept as crArrow.
  virtual void SetCursor(TCursor cursor) = 0;
  virtual TCursor GetCursor() const = 0;
  // The shape that shows the current cursor (a blank one for crNone and for ids the service does not
  // know).
  virtual QCursor CurrentShape() const = 0;
};

class TPlatformCursorService : public ICursorService {
 public:
  void SetCursor(TCursor cursor) override;
  TCursor GetCursor() const override { return FCursor; }
  QCursor CurrentShape() const override;

  // The shape of an id: the standard ids onto Qt's shapes, anything else blank. Derived services add
  // their own ids and fall back to this.
  virtual QCursor ShapeOf(TCursor cursor) const;
  // The Qt::CursorShape of a standard id (crDefault as the arrow); false for any other id.
  static bool StandardShape(TCursor cursor, int& qtShape);

 private:
  TCursor FCursor = cursors::crArrow;
};

// The service in use: the installed one, else the platform's.
ICursorService& CursorService();
// Installs a service (nullptr puts the platform's back); returns the one it replaces, if installed.
std::unique_ptr<ICursorService> InstallCursorService(std::unique_ptr<ICursorService> service);
