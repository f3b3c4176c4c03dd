#pragma once

// A drop-down of image buttons in rows and columns, each with a tag and a hint. The owning button opens
// it at itself and a second click closes it; choosing a button hands its tag and picture to the owning
// button, closes the popup and reports the choice. Two are ready-made: the directions (eight angles and
// "Radial") and the line caps.

#include "editor/dialogs/popup_panel.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <QVector>

#include <functional>

class QGridLayout;
class TButtonGridPopup;

// The button that owns a popup: it shows the picture of its Tag (none for -1).
class TGridOwnerButton : public QToolButton {
 public:
  explicit TGridOwnerButton(QWidget* parent = nullptr);

  int Tag() const { return FTag; }
  // Shows the popup's picture at tag + ImageOffset (none for -1); no event.
  void SetTag(int tag);
  // The start-cap and end-cap buttons share one popup and show different pictures (end caps + 5).
  void SetImageOffset(int offset) { FImageOffset = offset; SetTag(FTag); }
  void SetPopup(TButtonGridPopup* popup);
  TButtonGridPopup* Popup() const { return FPopup; }

  // A choice was made in the popup; the tag is set already.
  std::function<void(TGridOwnerButton*, int tag)> OnChoice;

 private:
  void Clicked();

  QPointer<TButtonGridPopup> FPopup;
  int FTag = -1;
  int FImageOffset = 0;
};

class TButtonGridPopup : public TPopupPanel {
 public:
  struct TCell {
    int Row, Column, Tag;
    QString Hint;
  };

  // images: the picture list (indexed by tag + an owner's offset).
  TButtonGridPopup(QWidget* owner, const QList<TCell>& cells, QVector<QImage> images, int buttonSize = 28);

  const QVector<QImage>& Images() const { return FImages; }
  QImage Image(int index) const { return index >= 0 && index < FImages.size() ? FImages[index] : QImage(); }
  // The button of a tag; nullptr when none.
  QToolButton* ButtonOfTag(int tag) const;
  QList<QToolButton*> Buttons() const { return FButtons; }
  // The owner the popup is open for.
  TGridOwnerButton* OpenFor() const { return FOwner; }

  // Opens at the owner (the buttons show the owner's picture set), or closes when open for it already.
  void Toggle(TGridOwnerButton* owner);
  // Chooses the button of that tag, as a click does.
  void Choose(int tag);

 private:
  QList<QToolButton*> FButtons;
  QVector<QImage> FImages;
  QPointer<TGridOwnerButton> FOwner;
};

// Tags 0 to 7 for 0° to 315° clockwise from the right, 8 "Radial"; image index = tag.
TButtonGridPopup* CreateDirectionPopup(QWidget* owner);
// Tags 0 to 4: "None", "Circle", "Square", "Diamond", "Arrow"; start caps are images 0 to 4, end caps 5 to 9.
TButtonGridPopup* CreateCapsPopup(QWidget* owner);
// A picture of the program's resources ("IMGDIRECTION_0"); a null image when there is none.
QImage ResourceImage(const QString& name);
