/*
 * Creates the command buttons and paints each as a solid square with its picture stretched over
 * it. CreateButton loads the picture, sets the size and attaches the handlers, and a handler turns
 * hovering on. Entering and leaving then flip a flag and repaint, and Paint takes the square's
 * colour from that flag.
 */
#include "editor/editing/button_image.h"

#include "editor/editing/selection.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/stream.h"

QString ButtonResourceName(int Kind) {
  switch (Kind) {
    case TButtonKind::EditLocked: return QStringLiteral("VEKBTNEDITLOCKED");
    case TButtonKind::Edit: return QStringLiteral("VEKBTNEDIT");
    case TButtonKind::EditOk: return QStringLiteral("VEKBTNEDITOK");
    case TButtonKind::EditCancel: return QStringLiteral("VEKBTNEDITCANCEL");
    // The empty name makes CreateButton skip the loading, so an unknown kind is still a working
    // button without a picture.
    default: return QString();
  }
}

void TButtonImage::DoMouseEnter() {
  TImage::DoMouseEnter();
  if (!fHovers) return;
  fMouseOnButton = true;
  Repaint();
}

void TButtonImage::DoMouseLeave() {
  TImage::DoMouseLeave();
  if (!fHovers) return;
  fMouseOnButton = false;
  Repaint();
}

void TButtonImage::Paint(const TPaintContext& Context) {
  TCanvas* canvas = Context.Canvas;
  if (!canvas || !Visible()) return;
  const TStateScope state(*canvas);
  canvas->Fill().SetKind(TBrushKind::Solid);
  canvas->Fill().SetColor(fMouseOnButton ? 0xFF36669F : 0xFF000000);
  // Filled before the picture, so the hover colour shows wherever the picture is transparent.
  canvas->FillRect(LocalRect(), 1);
  if (!Bitmap().IsEmpty()) canvas->DrawBitmap(Bitmap(), Bitmap().BoundsF(), LocalRect(), 1);
}

TButtonImage* CreateButton(TControl* Owner, int Kind, float X, float Y, const QString& Hint, TButtonClick OnClick,
                           TButtonMouseUp OnMouseUp) {
  auto* button = new TButtonImage(Owner);
  button->SetParent(Owner);
  const QString resource = ButtonResourceName(Kind);
  if (!resource.isEmpty()) {
    try {
      std::unique_ptr<TStream> picture = CreateResourceStream(resource);
      button->Bitmap().LoadFromStream(*picture);
    } catch (const Exception&) {
      // A missing picture leaves a plain square; the button still works.
    }
  }
  const auto* selection = dynamic_cast<const TVEKSelection*>(Owner);
  // With an owner that is no TVEKSelection, or a selection without a base, the size is a plain 24,
  // not scaled for the DPI.
  const Single size = selection && selection->Base() ? selection->Base()->DpiF(24) : 24;
  button->SetWrapMode(TImageWrapMode::Stretch);
  button->SetSize(size, size);
  button->SetPosition(TPointF(X, Y));
  button->SetTag(Kind);
  button->SetHint(Hint);
  // Hovering is decided here once; a handler assigned to the button later does not turn it on.
  if (OnClick || OnMouseUp) {
    button->SetCursor(cursors::crHandPoint);
    button->SetHovers(true);
    if (OnClick) button->OnClick = std::move(OnClick);
    if (OnMouseUp) button->OnMouseUp = std::move(OnMouseUp);
  }
  return button;
}
