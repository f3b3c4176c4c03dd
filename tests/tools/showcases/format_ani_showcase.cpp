// The animations panel beside a document view with two groups of animations: one picture per details page
// (the page's line selected), the trigger menu opened from it, and the add-animation dialog in its three
// stages.

#include "editor/dialogs/format_ani.h"
#include "editor/dialogs/insert_animation.h"
#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "panel_window.h"
#include "showcase.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using K = TAnimationKind;
using S = TAnimationScope;

// Makes one item, fills it and hands it to the object o through AddAnimationItem. The four value
// arguments have no fixed meaning here, as what goes into them depends on the kind: MoveBy gets 10
// and 10, ScaleBy gets the factors 1.1 and 1.1.
TVEKAnimationItem* Ani(TVEKObject* o, K kind, S scope, const QString& trigger, float v1 = 0, float v2 = 0,
                       Cardinal v3 = 0, const QString& v4 = QString()) {
  auto* i = new TVEKAnimationItem;
  i->Kind = kind;
  i->Scope = scope;
  i->Trigger = trigger;
  // The conditional binds more loosely than the || chain, so the whole chain is its condition: the
  // three colour kinds and Show get a duration of 0, and the other kinds get 0.3.
  i->Duration = kind == K::FillColor || kind == K::StrokeColor || kind == K::TextColor || kind == K::Show ? 0 : 0.3f;
  i->Interpolation = TInterpolationType::Quadratic;
  i->Value1 = v1;
  i->Value2 = v2;
  // The parameter is unsigned so that callers can write a colour as a plain ARGB literal. The
  // field is signed, so 0xFFFF0000 is stored as -65536 with the same bits.
  i->Value3 = Integer(v3);
  i->Value4 = v4;
  o->AddAnimationItem(i);
  return i;
}

// The shape is created on the view's canvas. With a width of 100, the x positions 10, 130 and 250
// used by Fill leave gaps of 20 between the boxes.
TVEKShape* Box(TfrmVIEW& v, const QString& name, float x) {
  auto* s = new TVEKShape(v.CNV);
  s->SetName(name);
  s->SetBounds(x, 20, 100, 60);
  s->SetShape(new TRectangle());
  return s;
}

// Two groups: anywhere over the picture, and clicks on the button; every kind the panel edits.
void Fill(TfrmVIEW& v) {
  // The first four items share the scope Hover and the trigger "*", the last four share Click and
  // "Button1", and that makes the two groups. Each kind occurs once, so MakePanel can find a line
  // by its kind alone.
  TVEKShape* logo = Box(v, QStringLiteral("Logo"), 10);
  TVEKShape* text = Box(v, QStringLiteral("Caption"), 130);
  Box(v, QStringLiteral("Button1"), 250);
  Ani(logo, K::MoveBy, S::Hover, QStringLiteral("*"), 10, 10);
  Ani(logo, K::ScaleBy, S::Hover, QStringLiteral("*"), 1.1f, 1.1f);
  Ani(logo, K::RotateBy, S::Hover, QStringLiteral("*"), 45);
  Ani(text, K::Opacity, S::Hover, QStringLiteral("*"), 0.5f);
  // Value3 has room for one colour, so the second one travels in Value4 as decimal text:
  // 0xFF2E7DD7 becomes "4281236951".
  Ani(text, K::FillColor, S::Click, QStringLiteral("Button1"), 2, 90, 0xFFFF0000, QString::number(0xFF2E7DD7u));
  Ani(text, K::StrokeColor, S::Click, QStringLiteral("Button1"), 2, 3, 0xFF0060C0);
  Ani(text, K::TextColor, S::Click, QStringLiteral("Button1"), 0, 0, 0xFFFFD700);
  Ani(logo, K::Show, S::Click, QStringLiteral("Button1"));
}

// The view is filled before Init, because the lines are searched straight afterwards. Without
// popups the line of the selected kind stays current; with popups the group line takes its place.
QWidget* MakePanel(const QString& name, K selected, std::vector<QWidget*>* popups = nullptr) {
  const auto [window, row, view, panel] = MakePanelWindow<TfrmFormatAni>(name, QSize(400, 300), QSize(340, 760));
  Fill(*view);
  panel->Init(view, false, nullptr);
  panel->SetDetailsHeight(340);
  for (int r = 0; r < panel->Lines().size(); ++r) {
    const auto& line = panel->Lines()[r];
    // Group is tested first, so Item is not touched on a group line. The index in Lines() is used
    // directly as the list row, so both have to keep the same order. If no line matches, the row
    // stays as Init left it.
    if (!line.Group && line.Item->Kind == selected) {
      panel->lbAnimations->setCurrentRow(r);
      break;
    }
  }
  if (popups) {
    // The group line, then its trigger menu once the window is placed.
    panel->lbAnimations->setCurrentRow(0);
    // The panel is the timer's context, so the click is dropped if the panel is destroyed within
    // the 100 ms. The capture makes a named copy because panel is a structured binding.
    QTimer::singleShot(100, panel, [panel = panel] { panel->btnAniTrigger->click(); });
    // The menu is handed over now, although it opens only when the timer fires.
    popups->push_back(panel->popTrigger);
  }
  return window;
}

struct TPage {
  const char* Name;
  K Kind;
};
// The name is the end of the showcase's name, so "move" becomes format_ani_move. A kind listed
// here needs an item in Fill, or its page would be photographed without its line selected.
const TPage kPages[] = {{"move", K::MoveBy},       {"scale", K::ScaleBy},         {"rotate", K::RotateBy},
                        {"opacity", K::Opacity},   {"fill", K::FillColor},        {"outline", K::StrokeColor},
                        {"text", K::TextColor},    {"show", K::Show}};

// The constructor does the work: defining the one constant of this type adds all the pages to the
// list during static initialisation.
struct TPageRegistrations {
  TPageRegistrations() {
    for (const TPage& p : kPages) {
      const QString name = QStringLiteral("format_ani_") + QString::fromLatin1(p.Name);
      const K kind = p.Kind;
      // The name and kind are captured by value, because the function runs long after the loop's
      // variables are gone.
      Showcases().push_back({name, [name, kind](std::vector<QWidget*>&) { return MakePanel(name, kind); }});
    }
  }
};
const TPageRegistrations pages;

const TShowcaseRegistration trigger(QStringLiteral("format_ani_trigger_menu"), [](std::vector<QWidget*>& popups) {
  return MakePanel(QStringLiteral("format_ani_trigger_menu"), K::MoveBy, &popups);
});

// The dialog beside a hidden view of its own; stage 1 nothing chosen, 2 a trigger and an element, 3 also two
// properties.
QWidget* MakeDialog(const QString& name, int stage) {
  auto* dialog = new TFrmInsertAnimation;
  dialog->setObjectName(name);
  // Created without a parent and then given to the dialog, so the view lives as long as the dialog
  // that was initialised with it and is deleted along with it.
  TfrmVIEW* view = TfrmVIEW::CreateSize(nullptr, 400, 300, 96, QString());
  view->setParent(dialog);
  view->hide();
  Fill(*view);
  TfrmFormatAni images;
  dialog->SetImages(images.Images());
  dialog->Init(view, nullptr);
  if (stage == 1) {
    dialog->rbClickObject->setChecked(true);
  } else {
    // Stages 2 and 3 both pass through here, so stage 3 is stage 2 with the property choice added
    // below.
    dialog->rbHoverObject->setChecked(true);
    dialog->cbHoverTarget->setCurrentIndex(2);
  }
  if (stage == 3) {
    dialog->lbAnimationTypes->item(0)->setSelected(true);
    dialog->lbAnimationTypes->item(4)->setSelected(true);
  }
  return dialog;
}

const TShowcaseRegistration dialog1(QStringLiteral("insert_animation_step1"),
                                    [](std::vector<QWidget*>&) { return MakeDialog(QStringLiteral("insert_animation_step1"), 1); });
const TShowcaseRegistration dialog2(QStringLiteral("insert_animation_step2"),
                                    [](std::vector<QWidget*>&) { return MakeDialog(QStringLiteral("insert_animation_step2"), 2); });
const TShowcaseRegistration dialog3(QStringLiteral("insert_animation_step3"),
                                    [](std::vector<QWidget*>&) { return MakeDialog(QStringLiteral("insert_animation_step3"), 3); });

}  // namespace
