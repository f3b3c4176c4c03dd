#pragma once

// A stand-in in-place editor that records what is asked of it, installed as the factory of every kind for
// the life of a TTestEditors.

#include "editor/editing/inplace_editor.h"
#include "editor/editing/selection.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/virtual_keys.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace zbtest {

// What the stand-in editors did; outlives them.
struct TEditorLog {
  QStringList Calls;  // "apply", "cancel", "key <code>", "command <n> <data>"
  QList<TInplaceEditRequest> Requests;
  // Run by ApplyChanges (the change a real editor would make, with its undo step).
  std::function<void(TVEKCustomInplaceEditor&)> OnApply;
};

class TTestEditor : public TVEKCustomInplaceEditor {
 public:
  TTestEditor(TVEKSelection* AOwner, std::shared_ptr<TEditorLog> ALog)
      : TVEKCustomInplaceEditor(AOwner), fLog(std::move(ALog)) {}
  QString ClassName() const override { return QStringLiteral("TTestEditor"); }

  // The left and right arrows are taken; Delete fails.
  void HandleKey(Word& Key, TShiftState, bool& Handled) override {
    fLog->Calls.append(QStringLiteral("key %1").arg(Key));
    if (Key == vk::Delete) throw EInvalidOperation(QStringLiteral("refused"));
    if (Key == vk::Left || Key == vk::Right) Handled = true;
  }
  bool CanExecute(TVEKEditorCommand, NativeInt) override { return true; }
  void Command(TVEKEditorCommand ACommand, NativeInt AData) override {
    fLog->Calls.append(QStringLiteral("command %1 %2").arg(int(ACommand)).arg(AData));
  }
  bool ApplyChanges() override {
    fLog->Calls.append(QStringLiteral("apply"));
    if (fLog->OnApply) fLog->OnApply(*this);
    return true;
  }
  void CancelEdit() override { fLog->Calls.append(QStringLiteral("cancel")); }

 protected:
  // An outline where the editor lies, for looking at pictures.
  void Paint(const TPaintContext& Context) override {
    if (!Context.Canvas) return;
    const TStateScope state(*Context.Canvas);
    Context.Canvas->Stroke().SetKind(TBrushKind::Solid);
    Context.Canvas->Stroke().SetColor(0xFF2060C0);
    Context.Canvas->Stroke().SetThickness(1);
    Context.Canvas->DrawRect(LocalRect(), 1);
  }

 private:
  std::shared_ptr<TEditorLog> fLog;
};

struct TTestEditors {
  std::shared_ptr<TEditorLog> Log = std::make_shared<TEditorLog>();
  TInplaceEditorFactory Previous[3];
  TTestEditors() {
    for (int k = 0; k < 3; ++k) {
      auto log = Log;
      Previous[k] = SetInplaceEditorFactory(
          TInplaceEditorKind(k), [log](TVEKSelection& s, const TInplaceEditRequest& r) -> TVEKCustomInplaceEditor* {
            log->Requests.append(r);
            return new TTestEditor(&s, log);
          });
    }
  }
  ~TTestEditors() {
    for (int k = 0; k < 3; ++k) SetInplaceEditorFactory(TInplaceEditorKind(k), std::move(Previous[k]));
  }
};

}  // namespace zbtest
