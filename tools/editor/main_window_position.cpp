// "Position, Size and Name...": the position dialog for the selection, the rename of a single object
// under the element-name rules, and the typed position, size, rotation and flags applied to every
// selected object.

#include "tools/editor/main_window.h"

#include "editor/dialogs/find_window_texts.h"
#include "editor/dialogs/kit_services.h"
#include "editor/dialogs/position_dialog.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/undo_scope.h"
#include "engine/model/canvas.h"
#include "engine/model/group.h"
#include "engine/model/object.h"
#include "engine/model/object_geometry.h"
#include "engine/model/text_forms.h"
#include "platform/error_sink.h"

#include <QCheckBox>
#include <QLineEdit>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

const QString kHideOfflineClass = QStringLiteral("mvlhideoffline");

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The rotation folded into 0 to 360; 360 itself stays.
Single FoldAngle(Single angle) {
  if (!std::isfinite(angle)) return 0;
  if (angle < 0) angle += Single(360) * std::ceil(-angle / 360);
  if (angle > 360) angle -= Single(360) * std::ceil((angle - 360) / 360);
  return angle;
}

QString WithHideOffline(const QString& classes, bool on) {
  const bool has = classes.contains(kHideOfflineClass);
  if (on && !has) return (classes + QLatin1Char(' ') + kHideOfflineClass).trimmed();
  if (!on && has) {
    QString rest = classes;
    rest.remove(rest.indexOf(kHideOfflineClass), kHideOfflineClass.size());
    rest = rest.trimmed();
    while (rest.contains(QStringLiteral("  "))) rest.replace(QStringLiteral("  "), QStringLiteral(" "));
    return rest.trimmed();
  }
  return classes;
}

// Whether the box holds a new number: a box left empty, or with a lone sign or point, changes nothing.
bool Changed(const TPositionValueBox* box, const QString& start) {
  return box->Text() != start && !std::isnan(StrToFloatLoose(box->Text(), std::numeric_limits<float>::quiet_NaN()));
}

// What the dialog holds after OK: for each value whether the user changed it.
struct TTyped {
  const TFrmPosition& D;
  bool Left = Changed(D.edLeft, D.sLeft);
  bool Top = Changed(D.edTop, D.sTop);
  bool Width = Changed(D.edWidth, D.sWidth);
  bool Height = Changed(D.edHeight, D.sHeight);
  bool Rotation = Changed(D.edRotation, D.sRotation);
  bool Magnetic = D.cbMagnetic->isEnabled() && Flag(D.cbMagnetic->isChecked()) != D.sMagnetic;
  bool DisplayNone = Flag(D.cbDisplayNone->isChecked()) != D.sDisplayNone;
  bool HideOffline = Flag(D.cbHideOffline->isChecked()) != D.sHideOffline;

  bool Any() const { return Left || Top || Width || Height || Rotation || Magnetic || DisplayNone || HideOffline; }
};

// A changed box that is not empty.
bool Use(bool changed, const TPositionValueBox* box) { return changed && !box->Text().isEmpty(); }

void Apply(TVEKObject* o, const TTyped& t, TVEKCanvas* canvas) {
  const TFrmPosition& d = t.D;
  if (Use(t.Left, d.edLeft) || Use(t.Top, d.edTop)) {
    TPointF p = o->Position();
    if (Use(t.Left, d.edLeft)) p.X = StrToFloatLoose(d.edLeft->Text(), p.X);
    if (Use(t.Top, d.edTop)) p.Y = StrToFloatLoose(d.edTop->Text(), p.Y);
    o->SetPosition(p);
  }
  // A typed size is the object's own size, as the dialog shows it, whatever the scale of its frame.
  if (Use(t.Width, d.edWidth)) {
    const Single w = StrToFloatLoose(d.edWidth->Text(), o->Width());
    o->SetPosition(o->Position() + RotatedResizeOffset(o, w, o->Height()));
    o->SetWidth(w);
  }
  if (Use(t.Height, d.edHeight)) {
    const Single h = StrToFloatLoose(d.edHeight->Text(), o->Height());
    o->SetPosition(o->Position() + RotatedResizeOffset(o, o->Width(), h));
    o->SetHeight(h);
  }
  if (Use(t.Rotation, d.edRotation)) o->SetRotationAngleWithShadow(FoldAngle(StrToFloatLoose(d.edRotation->Text(), 0)));
  if (t.Magnetic) o->SetMagnetic(d.cbMagnetic->isChecked());
  if (t.DisplayNone) o->SetDisplay(!d.cbDisplayNone->isChecked());
  if (t.HideOffline) o->SetHtmlClasses(WithHideOffline(o->HtmlClasses(), d.cbHideOffline->isChecked()));
  if (auto* group = dynamic_cast<TVEKGroup*>(canvas ? canvas->FindObjectGroup(o) : nullptr)) group->UpdateSize();
}

}  // namespace

void TfrmMAIN::actPositionSizeExecute() { PositionSize(false); }

void TfrmMAIN::PositionSize(bool NameChangeOnly) {
  TfrmVIEW* view = CurrentView();
  if (!view || !view->Selector) return;
  TVEKSelection& selection = *view->Selector;
  TFrmPosition dialog;
  dialog.Init(view, NameChangeOnly);
  if (dialog.Run() != mr::Ok) return;
  const QList<TVEKObject*> objects = selection.Objects();

  if (objects.size() == 1 && dialog.edName->text() != objects.first()->Name()) {
    TVEKObject* object = objects.first();
    // A blank name keeps the old one; the other values still apply.
    const QString name = dialog.edName->text().trimmed();
    if (!name.isEmpty() && name != object->Name()) {
      if (name.left(3).compare(QStringLiteral("mvl"), Qt::CaseInsensitive) == 0) {
        ShowErrorMessage(SFindIdReserved());
        return;
      }
      // A change of letter case only is the object's own name.
      if (name.compare(object->Name(), Qt::CaseInsensitive) != 0 &&
          view->CNV->FindUniqueName(name).compare(name, Qt::CaseInsensitive) != 0) {
        ShowErrorMessage(SFindIdTaken(name));
        return;
      }
      struct TStatesAfter {
        TfrmMAIN* Window;
        ~TStatesAfter() {
          try {
            Window->UpdateCommandStates(nullptr, TCommandScope::Moved);
          } catch (...) {
            ReportCurrentException();
          }
        }
      } statesAfter{this};
      object->SetOldName(object->Name());
      // The name step holds old and new name together, so it is written once the new name is set; a
      // rename that fails changes nothing and writes no step.
      view->CNV->RenameObject(object, name, true);
      selection.WriteUndo(TUndoStepType::uNameChanged, {object}, true, false);
      object->Changed(object);
    }
  }

  const TTyped typed{dialog};
  if (!typed.Any() || objects.isEmpty()) return;
  TUndoScope step(selection, TUndoStepType::uChanged, objects);
  step.Then = [view, &selection] {
    view->SetAnyChanges(true);
    selection.DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
  };
  for (TVEKObject* o : objects) Apply(o, typed, view->CNV);
  step.Close();
}
