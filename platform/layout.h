#pragma once

// Container controls: TLayout holds and arranges children and paints nothing; TPanel fills its area.

#include "platform/control.h"

class TLayout : public TControl {
 public:
  explicit TLayout(TComponent* owner = nullptr) : TControl(owner) {}
  QString ClassName() const override { return QStringLiteral("TLayout"); }
};

class TPanel : public TControl {
 public:
  explicit TPanel(TComponent* owner = nullptr) : TControl(owner) {}
  QString ClassName() const override { return QStringLiteral("TPanel"); }

  // The background; a light grey until set.
  TAlphaColor Color() const { return FColor; }
  void SetColor(TAlphaColor c);

 protected:
  void Paint(const TPaintContext& context) override;

 private:
  TAlphaColor FColor = 0xFFF0F0F0;
};
