#pragma once

// A popup that drops down under (or at) a control and closes when the user clicks elsewhere or it loses
// activation. It casts a soft black shadow (distance 2, direction
// 45, softness 0.3, opacity 0.3). A content panel is moved in on opening and given back to its own
// parent on closing.

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

enum class TPlacement : uint8_t { Bottom, Top, Left, Right, Center };

class TPopupPanel : public QWidget {
 public:
  explicit TPopupPanel(QWidget* owner = nullptr);
  ~TPopupPanel() override;

  // Moves content in (it is given back on closing), places the window at target and shows it.
  void Popup(QWidget* content, QWidget* target, TPlacement placement = TPlacement::Bottom);
  // Opens with the content already inside.
  void Popup(QWidget* target, TPlacement placement = TPlacement::Bottom) { Popup(nullptr, target, placement); }
  void ClosePopup();
  bool IsOpen() const { return isVisible(); }
  QWidget* Content() const { return FContent; }
  QWidget* PlacementTarget() const { return FTarget; }
  // The frame inside the shadow margin that holds the content.
  QWidget* Frame() const { return FFrame; }
  // Whether the popup closed by losing activation during the last few hundred milliseconds (asked once:
  // the answer is cleared). The click on the owner that took the activation away must not reopen it. (A
  // click that closes the popup itself is not handed on to the owner.)
  bool TakeClosedByDeactivation();
  // Fits the window to the content's size (after the content changed its size).
  void FitToContent();

  // After closing, once the content is back.
  std::function<void()> OnClose;

  // The space around the frame that the shadow takes.
  static constexpr int kShadowMargin = 4;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool FTranslucent = true;  // the shadow shows: the desktop blends translucent windows
  void GiveContentBack();

  QWidget* FFrame;
  QVBoxLayout* FFrameLayout;
  QPointer<QWidget> FContent;
  QPointer<QWidget> FContentParent;
  QPointer<QWidget> FTarget;
  bool FContentWasVisible = false;
  bool FClosing = false;
  qint64 FDeactivatedAt = -1;
};
