#pragma once

// The program's cursor service: the standard cursors as the platform shows them, the program's five
// cursors (1001 to 1005) from their pictures, and no pointer at all for any other positive id.

#include "platform/cursor_service.h"

#include <QString>

namespace TVEKCursors {
inline constexpr TCursor Rotate = 1001;      // "VEKCURROTATE"
inline constexpr TCursor HandPan = 1002;     // "VEKCURHANDPAN"
inline constexpr TCursor InsertRect = 1003;  // "VEKCURINSERTRECT"
inline constexpr TCursor Select = 1004;      // "VEKCURSELECT"
inline constexpr TCursor Format = 1005;      // "VEKCURFORMAT"
}  // namespace TVEKCursors

// The picture resource of a program cursor; empty for any other id.
QString CursorResourceName(TCursor ACursor);

class TWinCursorService : public TPlatformCursorService {
 public:
  QCursor ShapeOf(TCursor ACursor) const override;
};

// Installs the program's cursor service in place of the platform's; the editor calls it at start, before
// any window exists.
void InstallWinCursorService();
