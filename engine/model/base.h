#pragma once

// The base of the canvas and of every drawn object, and the walk over a control's child objects.

#include "platform/control.h"
#include "platform/types.h"

#include <QList>
#include <QString>

#include <functional>

class TVEKObject;

// The child controls of a control that are of class T (drawing objects unless said otherwise), in child
// order:
//   for (TVEKObject* child : ChildObjects(*this)) ...
// The children are read by index as the walk goes, so the loop may move, resize or restyle them; a loop
// that adds or frees children collects them first.
template <typename T>
class TChildObjectRange {
 public:
  struct TEnd {};
  class TIterator {
   public:
    TIterator(const TControl* parent, int index) : FParent(parent), FIndex(index) { Settle(); }
    T* operator*() const { return FCurrent; }
    TIterator& operator++() {
      ++FIndex;
      Settle();
      return *this;
    }
    bool operator!=(TEnd) const { return FCurrent != nullptr; }

   private:
    void Settle() {
      FCurrent = nullptr;
      for (; FIndex < FParent->ControlsCount(); ++FIndex)
        if ((FCurrent = dynamic_cast<T*>(FParent->Controls(FIndex)))) return;
    }
    const TControl* FParent;
    int FIndex;
    T* FCurrent = nullptr;
  };

  explicit TChildObjectRange(const TControl* parent) : FParent(parent) {}
  TIterator begin() const { return TIterator(FParent, 0); }
  TEnd end() const { return {}; }

 private:
  const TControl* FParent;
};

template <typename T = TVEKObject>
TChildObjectRange<T> ChildObjects(const TControl& parent) {
  return TChildObjectRange<T>(&parent);
}

class TVEKBase : public TControl {
 public:
  explicit TVEKBase(TComponent* AOwner);
  ~TVEKBase() override;

  QString ClassName() const override { return QStringLiteral("TVEKBase"); }

  bool PixelPerfect() const { return FPixelPerfect; }
  void SetPixelPerfect(bool Value) { FPixelPerfect = Value; }
  bool SelectedParent() const { return FSelectedParent; }
  // Marks the container whose members are being selected; nothing here, objects override it.
  virtual void SetSelectedParent(bool Value);

  // Adds the child controls that pass IsOfClass to AList, depth first; a match is not searched further, any
  // other TVEKBase is.
  void GetChildObjectsByClass(const std::function<bool(TControl*)>& IsOfClass, QList<TControl*>& AList);
  template <typename T>
  void GetChildObjectsByClass(QList<T*>& AList) {
    QList<TControl*> found;
    GetChildObjectsByClass([](TControl* c) { return dynamic_cast<T*>(c) != nullptr; }, found);
    for (TControl* c : found) AList.append(static_cast<T*>(c));
  }

  // --- copy identity ---
  // Tells canvases and objects apart in copies: a base drawn at random once per run plus a count, so that
  // no two objects of one run share it and a copy from another run matches nothing here.
  Int64 Identity() const { return FIdentity; }

 protected:
  bool FPixelPerfect = true;
  bool FSelectedParent = false;

 private:
  Int64 FIdentity;
};
