#include "engine/model/base.h"

TVEKBase::TVEKBase(TComponent* AOwner) : TControl(AOwner) {}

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
