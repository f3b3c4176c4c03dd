#include "engine/model/base.h"

#include <QRandomGenerator>

#include <atomic>

namespace {

// Drawn once per run, well inside the positive 64-bit range so that counting up never wraps.
Int64 NextIdentity() {
  static const Int64 base = Int64(QRandomGenerator::system()->bounded(quint64(1) << 40, quint64(1) << 61));
  static std::atomic<Int64> count{0};
  return base + ++count;
}

}  // namespace

TVEKBase::TVEKBase(TComponent* AOwner) : TControl(AOwner), FIdentity(NextIdentity()) {}

TVEKBase::~TVEKBase() = default;

void TVEKBase::SetSelectedParent(bool) {}

void TVEKBase::GetChildObjectsByClass(const std::function<bool(TControl*)>& IsOfClass, QList<TControl*>& AList) {
  for (int i = 0; i < ControlsCount(); ++i) {
    TControl* c = Controls(i);
    if (IsOfClass(c))
      AList.append(c);
    else if (auto* b = dynamic_cast<TVEKBase*>(c))
      b->GetChildObjectsByClass(IsOfClass, AList);
  }
}
