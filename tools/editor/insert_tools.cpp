// The annotation tools: a key or a button picks one, and it stays picked for the next object of its kind.
// Arrows, rectangles, steps and texts are the gallery's and the text menu's objects placed by a drag or a
// click; blur and pixelate draw an effect region straight onto the picture under the drag.

#include "tools/editor/insert.h"

#include "editor/dialogs/insert_gallery.h"
#include "editor/editing/document_view.h"
#include "editor/editing/quick_regions.h"
#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "platform/guarded.h"
#include "tools/editor/insert_messages.h"

#include <QAction>
#include <QTimer>

namespace {

using TTool = TMainInsert::TTool;

bool PlacesObjects(TTool t) { return t == TTool::Arrow || t == TTool::Rectangle || t == TTool::Step || t == TTool::Text; }

}  // namespace

TMainInsert::TTool TMainInsert::ToolOfKey(Word Key) {
  switch (Key) {
    case 'A': return TTool::Arrow;
    case 'R': return TTool::Rectangle;
    case 'N': return TTool::Step;
    case 'T': return TTool::Text;
    case 'B': return TTool::Blur;
    case 'P': return TTool::Pixelate;
    default: return TTool::None;
  }
}

TVEKObject* TMainInsert::ToolSource(const char* Name) const {
  TFrmPopup* gallery = FHost.Gallery();
  if (!gallery) return nullptr;
  gallery->EnsureGallery();
  return dynamic_cast<TVEKObject*>(gallery->ResCanvas()->FindComponent(QString::fromLatin1(Name)));
}

void TMainInsert::PickTool(TTool Tool) {
  DropTool();
  TfrmVIEW* view = FHost.CurrentView();
  if (!view || Tool == TTool::None) return;
  // As the toolbar's insert group does: the gallery closes and the animation mode ends.
  if (TFrmPopup* gallery = FHost.Gallery()) gallery->HidePopup();
  if (QAction* animate = Action(QStringLiteral("actAnimate")); animate && animate->isChecked()) animate->trigger();
  // A text still open is finished as a click elsewhere would.
  if (view->Selector->IsEditing()) view->Selector->EndEdit(true);
  FTool = Tool;
  FToolView = view;
  // The view takes the keys from here: Esc puts the tool down.
  view->setFocus(Qt::OtherFocusReason);
  ArmTool();
}

void TMainInsert::DropTool() {
  const TTool was = FTool;
  FTool = TTool::None;
  TfrmVIEW* view = FToolView.Get();
  FToolView = nullptr;
  if (!view) return;
  view->OnRegionDrawn = nullptr;
  if (PlacesObjects(was) && view->Selector->IsInserting() && !view->Selector->DrawingDashRect()) {
    FArming = true;
    view->Selector->EndInsert(false);
    FArming = false;
  }
}

void TMainInsert::ArmTool() {
  TfrmVIEW* view = FToolView.Get();
  if (!view || view != FHost.CurrentView()) {
    DropTool();
    return;
  }
  struct TArming {
    bool& Flag;
    explicit TArming(bool& f) : Flag(f) { Flag = true; }
    ~TArming() { Flag = false; }
  } arming(FArming);
  TVEKObject* made = nullptr;
  switch (FTool) {
    case TTool::Arrow: made = InsertShape(ToolSource("Line02"), false, false, false); break;
    case TTool::Rectangle: made = InsertShape(ToolSource("basicShape01"), false, false, false); break;
    case TTool::Step: made = InsertShape(ToolSource("Step01"), false, false, false); break;
    case TTool::Text: made = InsertText(SDoubleClickToEdit(), false, false, true); break;
    case TTool::Blur:
    case TTool::Pixelate:
      view->OnRegionDrawn = [this](TfrmVIEW* sender, const TRectF& band) { RunGuarded([&] { RegionDrawn(sender, band); }); };
      // Esc reaches the tool from the canvas, also after a click on the tool's button.
      view->CNV->SetFocus();
      return;
    case TTool::None: return;
  }
  if (!made) {
    FTool = TTool::None;
    FToolView = nullptr;
  }
}

void TMainInsert::ScheduleRearm() {
  const TTool tool = FTool;
  QTimer::singleShot(0, this, [this, tool] {
    RunGuarded([&] {
      TfrmVIEW* view = FToolView.Get();
      if (FTool != tool || !view) return;
      TVEKSelection* sel = view->Selector;
      if (sel->IsEditing() || sel->IsInserting()) return;
      ArmTool();
    });
  });
}

void TMainInsert::ToolInsertEnded(bool Placed) {
  if (FArming || !PlacesObjects(FTool)) return;
  if (!Placed) {
    DropTool();
    return;
  }
  ScheduleRearm();
}

void TMainInsert::ToolEditClosed() {
  if (!FArming && FTool == TTool::Text) ScheduleRearm();
}

void TMainInsert::RegionDrawn(TfrmVIEW* View, const TRectF& Band) {
  if (!View || (FTool != TTool::Blur && FTool != TTool::Pixelate)) return;
  TVEKImage* picture = PictureUnder(*View->CNV, Band);
  if (!picture) return;
  const auto kind = FTool == TTool::Blur ? TVEKImageEffect::TEffectKind::Blur : TVEKImageEffect::TEffectKind::Pixelate;
  if (!AddEffectRegion(*View->Selector, *picture, PicturePixels(*picture, Band), kind)) return;
  View->SetAnyChanges(true);
  View->DoSelectionAction(View->Selector, TSelectionAction::DrawingChanged, TPoint(0, 0));
}
