#pragma once

// Any bytes as the undo record file of a small drawing. A fixed series of steps is written against the
// drawing (so that the stack holds their record offsets) and undone; then the file's bytes are replaced
// by the input and every step is redone and undone twice. A damaged record may end its replay (reported
// to the error sink), but nothing may raise, the selection must hold only live objects of the drawing,
// and the drawing must paint and free cleanly. Shared by the fuzz target and the test that replays its
// seeds.

#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/object.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <QByteArray>

#include <memory>

namespace undo_records_check {

struct TDrawing {
  std::unique_ptr<TVEKCanvas> Canvas = std::make_unique<TVEKCanvas>(nullptr);
  std::unique_ptr<TVEKSelection> Selection;
  TMemoryStream* File = nullptr;
  int Steps = 0;

  template <typename T>
  T* Make(const char* name, TFmxObject* parent, float x, float y) {
    auto* o = new T(Canvas.get());
    o->SetName(QLatin1String(name));
    if (parent) o->SetParent(parent);
    o->SetBounds(x, y, 60, 40);
    return o;
  }

  void Step(TUndoStepType kind, const QList<TVEKObject*>& before, const std::function<QList<TVEKObject*>()>& change) {
    Selection->WriteUndo(kind, before, true, false);
    const QList<TVEKObject*> after = change();
    Selection->WriteUndo(kind, after, false, false);
    ++Steps;
  }

  // The drawing and its steps, all undone again.
  TDrawing() {
    Canvas->SetSize(320, 240);
    Selection = std::make_unique<TVEKSelection>(nullptr, Canvas.get());
    auto file = std::make_unique<TMemoryStream>();
    File = file.get();
    Selection->SetUndoStack(std::make_unique<TVEKUndoStack>(Selection.get(), std::move(file)));
    auto* slide = Make<TVEKFrame>("Slide", nullptr, 0, 0);
    slide->SetSize(300, 200);
    slide->SetIsFrame(true);
    auto* a = Make<TVEKShape>("A", slide, 10, 10);
    auto* b = Make<TVEKShape>("B", slide, 90, 10);
    auto* line = Make<TVEKLine>("Ln", nullptr, 20, 120);
    auto* box = Make<TVEKText>("Box", nullptr, 150, 150);
    Step(TUndoStepType::uMove, {box}, [&] {
      box->SetPosition(TPointF(5, 5));
      return QList<TVEKObject*>{box};
    });
    Step(TUndoStepType::uChanged, {line}, [&] {
      line->SetMiddleOffset(9);
      return QList<TVEKObject*>{line};
    });
    Step(TUndoStepType::uGroup, {a, b}, [&] {
      QList<TVEKObject*> l{a, b};
      Canvas->GroupObjects(l);
      l.first()->SetName(QStringLiteral("Grp"));
      return l;
    });
    Selection->WriteUndo(TUndoStepType::uDelete, {box}, true, false);
    delete box;
    ++Steps;
    Step(TUndoStepType::uAllObjects, {}, [&] {
      line->SetVisible(false);
      return QList<TVEKObject*>{};
    });
    Step(TUndoStepType::uCanvasStyles, {}, [&] {
      Canvas->ColorScheme()->BodyFont = QStringLiteral("Serif");
      return QList<TVEKObject*>{};
    });
    for (int i = 0; i < Steps; ++i) Selection->UndoStack()->Undo();
    TComponent::FlushReleased();
  }
  ~TDrawing() {
    Selection.reset();
    Canvas.reset();
  }
};

inline QByteArray ScriptFile() {
  TDrawing d;
  return d.File->Bytes();
}

inline bool SelectionIsLive(const TDrawing& d) {
  for (const TVEKObject* o : d.Selection->Objects()) {
    bool found = false;
    for (int i = 0; i < d.Canvas->ComponentCount() && !found; ++i) found = d.Canvas->Components(i) == o;
    if (!found || !d.Canvas->IsAncestorOf(o)) return false;
  }
  return true;
}

inline const char* CheckUndoRecords(const QByteArray& bytes) {
  TErrorSinkCapture quiet;
  TDrawing d;
  d.File->SetBytes(bytes);
  try {
    TVEKUndoStack& stack = *d.Selection->UndoStack();
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < d.Steps && stack.CanRedo(); ++i) {
        stack.Redo();
        if (!SelectionIsLive(d)) return "the selection holds an object that is not in the drawing";
      }
      for (int i = 0; i < d.Steps && stack.CanUndo(); ++i) {
        stack.Undo();
        if (!SelectionIsLive(d)) return "the selection holds an object that is not in the drawing";
      }
    }
    TComponent::FlushReleased();
    TBitmap shot(80, 60);
    d.Canvas->SetTempCanvas(&shot.Canvas());
    if (shot.Canvas().BeginScene()) {
      d.Canvas->PaintInternal();
      shot.Canvas().EndScene();
    }
    d.Canvas->SetTempCanvas(nullptr);
  } catch (const Exception&) {
    return "a replay raised";
  }
  return "";
}

}  // namespace undo_records_check

using undo_records_check::CheckUndoRecords;
