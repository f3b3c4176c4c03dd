/*
 * Connects owner buttons with a shared grid of choices. A click on an owner goes to Toggle, which
 * remembers that owner and opens the grid at it; a click in the grid goes to Choose, which closes
 * it, sets the owner's tag and calls its OnChoice. Pictures belong to the popup, and an owner
 * looks its own up by tag plus offset.
 */
#include "editor/dialogs/button_grid_popup.h"

#include "editor/dialogs/dialogs_messages.h"
#include "engine/model/bitmap_routines.h"
#include "platform/guarded.h"
#include "platform/stream.h"

#include <QGridLayout>
#include <QIcon>
#include <QPixmap>

#include <exception>

// Failures end in a null image: a standard exception from the stream is caught here, and bytes
// that cannot be decoded leave the image null.
QImage ResourceImage(const QString& name) {
  try {
    std::unique_ptr<TStream> stream = CreateResourceStream(name);
    QByteArray bytes(int(stream->Size()), '\0');
    stream->Read(bytes.data(), bytes.size());
    QImage image;
    image.loadFromData(bytes);
    return image;
  } catch (const std::exception&) {
    return QImage();
  }
}

TGridOwnerButton::TGridOwnerButton(QWidget* parent) : QToolButton(parent) {
  setIconSize(QSize(20, 20));
  setMinimumSize(28, 28);
  ConnectGuarded(this, &QToolButton::clicked, this, [this] { Clicked(); });
}

void TGridOwnerButton::SetTag(int tag) {
  FTag = tag;
  // With tag 2 and offset 5 the owner shows image 7. A negative tag, no popup or an index outside
  // the list gives a null image, which clears the icon.
  const QImage image = FPopup && tag >= 0 ? FPopup->Image(tag + FImageOffset) : QImage();
  setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

void TGridOwnerButton::SetPopup(TButtonGridPopup* popup) {
  FPopup = popup;
  // A tag set before the popup was attached had no picture to show, so it is applied again.
  SetTag(FTag);
}

void TGridOwnerButton::Clicked() {
  if (FPopup) FPopup->Toggle(this);
}

TButtonGridPopup::TButtonGridPopup(QWidget* owner, const QList<TCell>& cells, QVector<QImage> images, int buttonSize)
    : TPopupPanel(owner), FImages(std::move(images)) {
  auto* grid = new QGridLayout;
  grid->setContentsMargins(3, 3, 3, 3);
  grid->setSpacing(2);
  // The cast is unchecked: the frame's layout has to be a QVBoxLayout.
  static_cast<QVBoxLayout*>(Frame()->layout())->addLayout(grid);
  for (const TCell& cell : cells) {
    auto* b = new QToolButton(Frame());
    b->setObjectName(QStringLiteral("btnGrid%1").arg(cell.Tag));
    b->setToolTip(cell.Hint);
    b->setFixedSize(buttonSize, buttonSize);
    b->setIconSize(QSize(buttonSize - 6, buttonSize - 6));
    b->setAutoRaise(true);
    // ButtonOfTag finds the button again through this property.
    b->setProperty("zbTag", cell.Tag);
    const QImage image = Image(cell.Tag);
    if (!image.isNull()) b->setIcon(QIcon(QPixmap::fromImage(image)));
    else b->setText(cell.Hint);
    const int tag = cell.Tag;
    ConnectGuarded(b, &QToolButton::clicked, this, [this, tag] { Choose(tag); });
    grid->addWidget(b, cell.Row, cell.Column);
    FButtons.append(b);
  }
  OnClose = [this] { FOwner.clear(); };
}

QToolButton* TButtonGridPopup::ButtonOfTag(int tag) const {
  for (QToolButton* b : FButtons)
    if (b->property("zbTag").toInt() == tag) return b;
  return nullptr;
}

void TButtonGridPopup::Toggle(TGridOwnerButton* owner) {
  if (IsOpen() && FOwner == owner) {
    ClosePopup();
    return;
  }
  // The click on the owner took the activation away and closed the popup already: that was the second click.
  if (!IsOpen() && TakeClosedByDeactivation() && PlacementTarget() == owner) return;
  // Closing comes before the new owner is stored, because the close handler clears FOwner.
  if (IsOpen()) ClosePopup();
  FOwner = owner;
  Popup(owner, TPlacement::Bottom);
}

void TButtonGridPopup::Choose(int tag) {
  // A copy is taken since closing clears FOwner; being a QPointer, it also turns null if the owner
  // is destroyed meanwhile.
  QPointer<TGridOwnerButton> owner = FOwner;
  ClosePopup();
  if (!owner) return;
  owner->SetTag(tag);
  if (owner->OnChoice) owner->OnChoice(owner, tag);
}

TButtonGridPopup* CreateDirectionPopup(QWidget* owner) {
  // Rows as the user sees the directions: up-left to up-right, left / radial / right, down-left to down-right.
  const int rows[3][3] = {{5, 6, 7}, {4, 8, 0}, {3, 2, 1}};
  QList<TButtonGridPopup::TCell> cells;
  // The tag comes from the table and not from the position: row 1, column 2 is tag 0, to the
  // right.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) cells.append({r, c, rows[r][c], SDirectionHint(rows[r][c])});
  QVector<QImage> images;
  for (int i = 0; i < 9; ++i) images.append(ResourceImage(QStringLiteral("IMGDIRECTION_%1").arg(i)));
  auto* popup = new TButtonGridPopup(owner, cells, images);
  popup->setObjectName(QStringLiteral("popDirection"));
  return popup;
}

TButtonGridPopup* CreateCapsPopup(QWidget* owner) {
  QList<TButtonGridPopup::TCell> cells;
  for (int t = 0; t < 5; ++t) cells.append({0, t, t, SCapHint(t)});
  QVector<QImage> images;
  // Five cells but ten pictures: an owner with offset 5 reaches the second half.
  for (int i = 0; i < 10; ++i) images.append(ResourceImage(QStringLiteral("IMGCAP_%1").arg(i)));
  auto* popup = new TButtonGridPopup(owner, cells, images);
  popup->setObjectName(QStringLiteral("popCaps"));
  return popup;
}
