#pragma once

// A canvas and its selection with an undo stack on a scene host's root, the canvas at the host's origin:
// what the editing sessions driven with complete Qt events start from.

#include "editor/editing/selection.h"
#include "editor/editing/undo_file.h"
#include "editor/editing/undo_stack.h"
#include "engine/format/object_state.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/stream.h"
#include "support/host/host_driver.h"
#include "support/object_state_probe.h"

#include <QPointF>
#include <QString>

#include <memory>

namespace zbtest {

class TCanvasSession {
 public:
  // UndoPrefix names the session's undo file in the private temporary folder.
  explicit TCanvasSession(const QString& UndoPrefix) {
    Canvas->SetSize(800, 600);
    Canvas->SetParent(&Driver.Root());
    Selection = std::make_unique<TVEKSelection>(nullptr, Canvas.get());
    Selection->SetParent(&Driver.Root());
    Selection->SetUndoStack(std::make_unique<TVEKUndoStack>(Selection.get(), NewPrivateTempFileName(UndoPrefix, {})));
  }
  ~TCanvasSession() {
    Selection->SetParent(nullptr);
    Selection.reset();
    Canvas->SetParent(nullptr);
    Canvas.reset();
  }
  TCanvasSession(const TCanvasSession&) = delete;
  TCanvasSession& operator=(const TCanvasSession&) = delete;

  THostDriver Driver{800, 600};
  std::unique_ptr<TVEKCanvas> Canvas = std::make_unique<TVEKCanvas>(nullptr);
  std::unique_ptr<TVEKSelection> Selection;
};

// Everything the undo stack records of an object.
inline QPointF Q(const TPointF& p) { return QPointF(p.X, p.Y); }

}  // namespace zbtest
