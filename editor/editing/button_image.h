#pragma once

// The small square command buttons of the selection and the in-place editors: a picture on a dark
// square that lights up while the pointer is over a button that reacts to clicks.

#include "platform/image_control.h"

#include <QString>

#include <functional>

class TButtonImage : public TImage {
 public:
  explicit TButtonImage(TComponent* AOwner) : TImage(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TButtonImage"); }

  bool MouseOnButton() const { return fMouseOnButton; }
  // Set while a click or mouse-up handler is given: entering and leaving light the button and dim it.
  bool Hovers() const { return fHovers; }
  void SetHovers(bool Value) { fHovers = Value; }

  void DoMouseEnter() override;
  void DoMouseLeave() override;

 protected:
  void Paint(const TPaintContext& Context) override;

 private:
  bool fMouseOnButton = false;
  bool fHovers = false;
};

using TButtonClick = std::function<void(TControl* Sender)>;
using TButtonMouseUp = std::function<void(TControl* Sender, TMouseButton Button, TShiftState Shift, float X, float Y)>;

// A button of Kind (its tag) on Owner, which is its parent too: DpiF(24) square at (X, Y), showing the
// kind's picture and Hint. With a handler it shows the hand pointer and lights up under the pointer.
TButtonImage* CreateButton(TControl* Owner, int Kind, float X, float Y, const QString& Hint, TButtonClick OnClick,
                           TButtonMouseUp OnMouseUp);
