// The fill, outline, opacity and shadow, and link sections of the object format panel: how each loads
// from the selection, and what each change does to one selected object.

#include "editor/dialogs/button_grid_popup.h"
#include "editor/dialogs/color_button.h"
#include "editor/dialogs/drop_down_button.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/kit_guards.h"
#include "editor/dialogs/track_bar.h"
#include "editor/dialogs/value_box.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "engine/model/custom_shape.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "platform/bitmap.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"
#include "platform/stream.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace {

using TFillType = TVEKCustomShape::TFillType;

// The value all objects share, or mixed.
template <typename T>
struct TCommon {
  // Stays false until the first Add, so an accumulator that received no object can be told from
  // one holding a default Value.
  bool Any = false;
  bool Differ = false;
  T Value{};
  // Keeps the first value and compares later ones with it: adding 2, 2, 3 leaves Value at 2 with
  // Differ set. Nothing resets Differ, so each load starts with new accumulators.
  void Add(const T& v) {
    if (!Any) {
      Value = v;
      Any = true;
    } else if (!(Value == v)) {
      Differ = true;
    }
  }
  // An empty accumulator counts as mixed too. Test this before reading Value, which is just the
  // first object's value when the objects differ.
  bool Mixed() const { return !Any || Differ; }
};

// A null which matches no button; the Init methods pass it when the selection has no common
// choice.
void Choose(std::initializer_list<QRadioButton*> group, const QRadioButton* which) {
  for (QRadioButton* b : group) b->setChecked(b == which);
}

void SetEditText(QLineEdit* edit, const QString& text) {
  // Setting the same text again would move the caret of an edit the user is typing in.
  if (edit->text() != text) edit->setText(text);
}

// The position in this table is the row of cbLinkCursor, so the order must match the items of that
// list, and the bound 6 in the two functions below must match the length.
constexpr TCursor kLinkCursors[] = {0, -21, -20, 3, 4, 5};
// Indexed by the row of cbLinkTarget in both directions; the bound 4 below depends on the length.
const char* const kLinkTargets[] = {"", "_top", "_blank", "_lightbox"};
const QString kScriptPrefix = QStringLiteral("javascript:");

// The direction index a gradient direction shows: its 45-degree sector within one turn.
int DirectionIndex(Integer degrees) {
  // Truncates rather than rounds: 134 / 45 is 2.97 and gives 2. The remainder folds whole turns,
  // so 405 gives 9 and then 1.
  const int i = int(Trunc(degrees / 45.0)) % 8;
  // The remainder keeps the sign of its operand: -90 gives -2, which becomes 6, the sector of 270
  // degrees.
  return i < 0 ? i + 8 : i;
}

}  // namespace

// Corrects by one turn at most, so the argument must lie from -360 up to but not including 720 to
// end within one turn. For example 45 - 90 = -45 gives 315.
Single NormalizeAngle(Single a) {
  if (a < 0) return a + 360;
  if (a >= 360) return a - 360;
  return a;
}

// Returns 0 for no link, 1 for an address starting with '#', 2 for a script and 3 for anything
// else. InitLinkAndData chooses the radio button from these numbers.
int LinkKindFromHref(const QString& Href) {
  if (Href.isEmpty()) return 0;
  if (Href.startsWith(QLatin1Char('#'))) return 1;
  // 11 is the length of kScriptPrefix, and InitLinkAndData cuts off the same 11 characters, so the
  // prefix and both numbers must change together.
  if (Href.left(11).compare(kScriptPrefix, Qt::CaseInsensitive) == 0) return 2;
  return 3;
}

// A target outside the table gives -1, which a combo box shows as no current row.
int LinkTargetIndex(const QString& Target) {
  for (int i = 0; i < 4; ++i)
    if (Target.compare(QLatin1String(kLinkTargets[i]), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// An index outside the table, such as the -1 of a list without a current row, gives a null string,
// so ApplyLink then clears the target.
QString LinkTargetOfIndex(int Index) {
  return Index >= 0 && Index < 4 ? QString::fromLatin1(kLinkTargets[Index]) : QString();
}

int LinkCursorIndex(int Cursor) {
  for (int i = 0; i < 6; ++i)
    if (kLinkCursors[i] == Cursor) return i;
  return -1;
}

// An index outside the table falls back to cursor 0, the same value as row 0.
int LinkCursorOfIndex(int Index) { return Index >= 0 && Index < 6 ? kLinkCursors[Index] : 0; }

// The type is the style's ordinal plus one, with 0 reserved for a curved line without an offset
// and -1 for an object that is no line. ApplyStroke reads the tag of btnLineType by the same
// numbering, so both must change together.
int TfrmFormatObject::LineTypeOf(const TVEKObject* AObject) {
  const auto* line = dynamic_cast<const TVEKLine*>(AObject);
  if (!line) return -1;
  // The offset is a float, so anything within 0.0001 of zero counts as none. A curved line with a
  // larger offset falls through to its ordinal plus one.
  if (line->LineStyle() == TVEKLine::TLineStyle::lsCurved && std::fabs(line->MiddleOffset()) < 0.0001f) return 0;
  return int(line->LineStyle()) + 1;
}

// ---- Fill ------------------------------------------------------------------------------------------------

void TfrmFormatObject::InitFill(TVEKSelection* S) {
  const QList<TVEKObject*>& objects = S->SelectedObjects();
  // first() requires a non-empty list, so this section must not be loaded with nothing selected.
  TVEKObject* first = objects.first();
  // fillClass groups the fill types by radio button. Linear and radial share class 3, so a
  // selection mixing them still checks rbGradientFill although fillType is mixed.
  TCommon<int> fillClass, fillType, direction;
  TCommon<TAlphaColor> color, color2;
  // If the classes differ or the objects are no shapes, nothing is added; the accumulators then
  // count as mixed and the controls show their neutral values.
  if (S->SelectionAllSameClass() && dynamic_cast<TVEKCustomShape*>(first)) {
    for (TVEKObject* o : objects) {
      auto* shape = dynamic_cast<TVEKCustomShape*>(o);
      if (!shape) continue;
      const TFillType t = shape->FillType();
      // Class 4 collects the fill types that have no radio button; the switch further down leaves
      // all buttons unchosen for it.
      int c = 4;
      switch (t) {
        case TFillType::None: c = 1; break;
        case TFillType::Color: c = 2; break;
        case TFillType::GradientLinear:
        case TFillType::GradientRadial: c = 3; break;
        case TFillType::Bitmap: c = 5; break;
        default: c = 4; break;
      }
      fillClass.Add(c);
      fillType.Add(int(t));
      color.Add(shape->FillColor());
      color2.Add(shape->FillColor2());
      direction.Add(shape->FillGradientDirection());
    }
  }
  // Images return before the colour and direction buttons are reached, so those keep what they
  // showed before.
  if (S->SelectionAllSameClass() && dynamic_cast<TVEKImage*>(first)) {
    Choose({rbNoFill, rbSolidFill, rbGradientFill, rbPictureFill}, rbPictureFill);
    return;
  }
  QRadioButton* chosen = nullptr;
  if (!fillClass.Mixed()) {
    switch (fillClass.Value) {
      case 1: chosen = rbNoFill; break;
      case 2: chosen = rbSolidFill; break;
      case 3: chosen = rbGradientFill; break;
      case 5: chosen = rbPictureFill; break;
      default: break;
    }
  }
  Choose({rbNoFill, rbSolidFill, rbGradientFill, rbPictureFill}, chosen);
  btnFillColor->SetColor(color.Mixed() ? 0xFFFFFFFF : color.Value);
  // The second colour is shown for gradients only. Otherwise the button mirrors the first one,
  // which therefore has to be set on the line before.
  btnFillColor2->SetColor(color2.Mixed() || chosen != rbGradientFill ? btnFillColor->Color() : color2.Value);
  // Tags 0 to 7 are steps of 45 degrees, 8 is radial and -1 means no common direction; ApplyFill
  // reads the same numbers back.
  if (!fillType.Mixed() && fillType.Value == int(TFillType::GradientRadial))
    btnFillDirection->SetTag(8);
  else
    btnFillDirection->SetTag(direction.Mixed() ? -1 : DirectionIndex(direction.Value));
}

// The identity of Sender decides which property is written. A picture is recognised by its sender
// being a QFile, which is what ChangePictureClick passes.
void TfrmFormatObject::ApplyFill(TVEKObject* O, QObject* Sender) {
  auto* shape = dynamic_cast<TVEKCustomShape*>(O);
  if (!shape) return;
  // Runs for every sender, so even a change of colour alone takes the shape off its default fill.
  shape->SetFillDefault(false);
  if (Sender == rbNoFill) {
    shape->SetFillType(TFillType::None);
  } else if (Sender == rbSolidFill) {
    shape->SetFillType(TFillType::Color);
  } else if (Sender == rbGradientFill || Sender == btnFillDirection) {
    // The radio button shares this path with the direction button, so choosing a gradient applies
    // the direction currently shown. Tag 3 gives 135 degrees.
    const int index = btnFillDirection->Tag();
    if (index == 8) {
      shape->SetFillType(TFillType::GradientRadial);
    } else if (index >= 0) {
      shape->SetFillType(TFillType::GradientLinear);
      shape->SetFillGradientDirection(index * 45);
    } else if (shape->FillType() != TFillType::GradientLinear) {
      // Mixed directions: each linear gradient keeps its own, any other fill runs from top to bottom.
      shape->SetFillType(TFillType::GradientLinear);
      shape->SetFillGradientDirection(90);
    }
    // A second colour of 0 is treated as not set and copies the first, so the gradient starts out
    // in one colour until btnFillColor2 gives it another.
    if (shape->FillColor2() == 0) shape->SetFillColor2(shape->FillColor());
  } else if (dynamic_cast<QFile*>(Sender)) {
    // The picture was decoded before the cycle; a load that still fails puts the fill type back.
    const TFillType before = shape->FillType();
    shape->SetFillType(TFillType::Bitmap);
    try {
      // Each shape gets its own stream over FPictureBytes, so every load starts at the first byte.
      TMemoryStream stream(FPictureBytes);
      shape->LoadFillBitmapFromStream(stream, FPictureName);
      if (shape->Fill()->Bitmap().Bitmap().IsEmpty()) shape->SetFillType(before);
    } catch (const std::exception&) {
      shape->SetFillType(before);
    }
  }
  // Separate from the chain above: the colour buttons match none of its branches, so they change
  // colours without touching the fill type.
  if (Sender == btnFillColor) {
    shape->SetFillColor(btnFillColor->Color());
    if (shape->FillColor2() == 0) shape->SetFillColor2(shape->FillColor());
  } else if (Sender == btnFillColor2) {
    shape->SetFillColor2(btnFillColor2->Color());
  }
  shape->Changed(shape);
  shape->Repaint();
}

// Reads and decodes the file once, then applies it with the open QFile as sender. ApplyFill takes
// the data from FPictureBytes and FPictureName, so both must be set before ApplyToObject is
// called.
void TfrmFormatObject::ChangePictureClick() {
  TFileDialogRequest request;
  request.Filter = ZB_RESSTR("FormatObject", "Images") + QStringLiteral("|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp");
  const TFileDialogResult result = OpenFileDialog(request);
  if (!result.Accepted || result.FileName.isEmpty()) return;
  // Lower case lets "JPG" pass. The list below is searched with a dot on both sides, so a partial
  // suffix such as "jp" does not match inside "jpg".
  const QString ext = QFileInfo(result.FileName).suffix().toLower();
  // A name without an extension is no picture file either.
  if (ext.isEmpty() || !QStringLiteral(".jpg.jpeg.jpe.png.gif.bmp.").contains(QLatin1Char('.') + ext + QLatin1Char('.')))
    return;
  QFile file(result.FileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EFOpenError(SCannotOpenFile(result.FileName, file.errorString()));
  FPictureBytes = file.readAll();
  FPictureName = QFileInfo(result.FileName).fileName();
  // A file that decodes to no picture changes no fill.
  try {
    TMemoryStream probe(FPictureBytes);
    TBitmap picture;
    picture.LoadFromStream(probe);
    if (picture.IsEmpty()) return;
  } catch (const std::exception&) {
    FPictureBytes.clear();
    return;
  }
  ApplyToObject(&file, TFormatScope::fsFill);
  FPictureBytes.clear();
}

// ---- Outline ---------------------------------------------------------------------------------------------

void TfrmFormatObject::InitOutline(TVEKSelection* S) {
  const QList<TVEKObject*>& objects = S->SelectedObjects();
  TCommon<int> on, dash, lineType, startCap, endCap, capSize;
  TCommon<float> thickness;
  TCommon<TAlphaColor> color;
  bool anyLine = false;
  for (TVEKObject* o : objects) {
    const TVEKOutlineBrush* stroke = o->Stroke();
    // Any brush kind other than Solid counts as no outline.
    on.Add(stroke->Kind() == TBrushKind::Solid ? 1 : 0);
    thickness.Add(stroke->Thickness());
    color.Add(stroke->Color());
    dash.Add(int(stroke->Dash()));
    // Only lines feed these four accumulators. Without a line they stay empty and count as mixed,
    // giving the tags -1 and the slider position 2.
    if (auto* line = dynamic_cast<TVEKLine*>(o)) {
      anyLine = true;
      lineType.Add(LineTypeOf(line));
      startCap.Add(int(line->StartCap()));
      endCap.Add(int(line->EndCap()));
      // The end cap's size stands for both ends, because ApplyStroke writes one size to both.
      capSize.Add(int(line->EndCapSize()));
    }
  }
  // The width is also blank when only some objects have an outline, even if their stored thickness
  // is equal.
  if (thickness.Mixed() || on.Mixed())
    edOutlineWidth->Clear();
  else
    edOutlineWidth->SetValue(thickness.Value);
  btnOutlineColor->SetColor(color.Mixed() ? 0xFF000000 : color.Value);
  // A single line in the selection disables this choice, and the test below then never checks it
  // either.
  rbNoOutline->setEnabled(!anyLine);
  QRadioButton* chosen = nullptr;
  if (!anyLine && !on.Mixed() && on.Value == 0) chosen = rbNoOutline;
  // A dash button needs an outline on every object and one common dash style; a style other than
  // these three leaves the group without a choice.
  if (!on.Mixed() && on.Value == 1 && !dash.Mixed()) {
    if (dash.Value == int(TStrokeDash::Solid)) chosen = rbSolidOutline;
    if (dash.Value == int(TStrokeDash::Dash)) chosen = rbDashedOutline;
    if (dash.Value == int(TStrokeDash::Dot)) chosen = rbDottedOutline;
  }
  Choose({rbNoOutline, rbSolidOutline, rbDashedOutline, rbDottedOutline}, chosen);
  SetLineTypeButton(lineType.Mixed() ? -1 : lineType.Value);
  btnStartCap->SetTag(startCap.Mixed() ? -1 : startCap.Value);
  btnEndCap->SetTag(endCap.Mixed() ? -1 : endCap.Value);
  // Slider positions are one above the size's ordinal; ApplyStroke subtracts the 1 again.
  tbCapSize->SetValue(capSize.Mixed() ? 2 : capSize.Value + 1);
  // The cap controls need a selection of lines alone. Lines selected together with shapes still
  // load their values above but cannot be changed here.
  const bool lines = S->SelectionAllSameClass() && dynamic_cast<TVEKLine*>(objects.first());
  for (QWidget* w : std::initializer_list<QWidget*>{btnStartCap, btnEndCap, tbCapSize, lblStartCap, lblEndCap, lblCapSize})
    w->setEnabled(lines);
}

void TfrmFormatObject::ApplyStroke(TVEKObject* O, QObject* Sender) {
  // All three flags are cleared for every sender, so even a change of cap or line type marks the
  // whole outline as no longer default.
  O->SetStrokeDefault(false);
  O->SetStrokeWidthDefault(false);
  O->SetStrokeColorDefault(false);
  TVEKOutlineBrush* stroke = O->Stroke();
  if (Sender == rbNoOutline) {
    // Asked before the kind changes: without a stroke every border is 0.
    const bool border = O->BorderWidth() != 0;
    stroke->SetKind(TBrushKind::None);
    if (border) stroke->SetThickness(0);
  } else {
    if (Sender == rbSolidOutline) {
      stroke->SetKind(TBrushKind::Solid);
      stroke->SetDash(TStrokeDash::Solid);
    } else if (Sender == rbDashedOutline) {
      stroke->SetKind(TBrushKind::Solid);
      stroke->SetDash(TStrokeDash::Dash);
      stroke->SetCap(TStrokeCap::Flat);
    } else if (Sender == rbDottedOutline) {
      stroke->SetKind(TBrushKind::Solid);
      stroke->SetDash(TStrokeDash::Dot);
      stroke->SetCap(TStrokeCap::Round);
    }
    // Brings back an outline that rbNoOutline had set to thickness 0. It runs before the width and
    // colour are written below, so a width of 0 entered in the edit is still applied.
    if (stroke->Thickness() == 0) stroke->SetThickness(1);
    if (stroke->Color() == 0) stroke->SetColor(0xFF000000);
  }
  // A cleared edit has no value, and then each object keeps its own width.
  if (Sender == edOutlineWidth && edOutlineWidth->Value() && stroke->Thickness() != float(*edOutlineWidth->Value()))
    stroke->SetThickness(float(*edOutlineWidth->Value()));
  if (Sender == btnOutlineColor) {
    O->SetStrokeColorDefault(false);
    stroke->SetColor(btnOutlineColor->Color());
  }
  if (auto* line = dynamic_cast<TVEKLine*>(O)) {
    if (Sender == btnLineType) {
      // The -1 of a selection without a common type matches neither branch and leaves the line as
      // it is.
      const int tag = int(WidgetTag(btnLineType));
      if (tag == 0) {
        line->SetLineStyle(TVEKLine::TLineStyle::lsCurved);
        line->SetMiddleOffset(0);
      } else if (tag >= 1 && tag <= 5) {
        line->SetLineStyle(TVEKLine::TLineStyle(tag - 1));
        if (line->MiddleOffset() == 0) line->SetMiddleOffset(line->Width() / 4);
      }
    } else if (Sender == btnStartCap && btnStartCap->Tag() >= 0) {
      line->SetStartCap(TVEKLine::TLineCap(btnStartCap->Tag()));
    } else if (Sender == btnEndCap && btnEndCap->Tag() >= 0) {
      line->SetEndCap(TVEKLine::TLineCap(btnEndCap->Tag()));
    } else if (Sender == tbCapSize) {
      // Position 2.6 gives 1.6 and rounds to size 2. The clamp keeps the cast within the ordinals
      // 0 to 3.
      const auto size = TVEKLine::TLineCapSize(std::clamp<Int64>(Round(tbCapSize->Value() - 1), 0, 3));
      line->SetStartCapSize(size);
      line->SetEndCapSize(size);
    }
  }
  O->Changed(O);
  O->Repaint();
}

// ---- Opacity and shadow ----------------------------------------------------------------------------------

void TfrmFormatObject::InitShadow(TVEKSelection* S) {
  // Both are compared as rounded integers, so tiny differences do not count as mixed: opacities
  // 0.499 and 0.501 both give 50.
  TCommon<Int64> opacity, softness;
  TCommon<bool> shadow;
  TCommon<TAlphaColor> color;
  TCommon<float> distance;
  TCommon<int> direction;  // degrees on screen; 360 stands for radial (no offset)
  for (TVEKObject* o : S->SelectedObjects()) {
    opacity.Add(Round(o->Opacity() * 100.0));
    shadow.Add(o->Shadow());
    // Objects without an effect add nothing here, so the values shown are those shared by the
    // objects that have one.
    if (const TVEKShadowEffect* effect = o->ShadowEffect()) {
      color.Add(effect->ShadowColor());
      distance.Add(effect->Distance());
      softness.Add(Round(effect->Softness() * 10.0));
      // The effect's direction is relative to the object, so the rotation is added to get screen
      // degrees: rotation 30 and direction 15 give 45, tag 1 below.
      if (effect->Distance() == 0)
        direction.Add(360);
      else  // a direction that rounds up to a whole turn is 0 degrees: only no offset is radial
        direction.Add(int(Round(NormalizeAngle(o->RelativeRotationAngle() + effect->Direction()))) % 360);
    }
  }
  tbOpacity->SetValue(opacity.Mixed() ? 100.0f : float(opacity.Value));
  QRadioButton* chosen = nullptr;
  if (!shadow.Mixed()) chosen = shadow.Value ? rbShadow : rbNoShadow;
  Choose({rbNoShadow, rbShadow}, chosen);
  btnShadowColor->SetColor(color.Mixed() ? 0xFF000000 : color.Value);
  // Integer division turns 0 to 359 into the tags 0 to 7 and the radial 360 into 8, the numbers
  // ApplyShadow expects.
  btnShadowDirection->SetTag(direction.Mixed() ? -1 : direction.Value / 45);
  edShadowDistance->SetValue(distance.Mixed() ? 3 : distance.Value);
  tbShadowSoftness->SetValue(softness.Mixed() ? 3.0f : float(softness.Value));
}

void TfrmFormatObject::ApplyShadow(TVEKSelection* S, TVEKObject* O, QObject* Sender) {
  // Children of a selected object keep their own opacity; the shadow changes below make no such
  // exception.
  if (Sender == tbOpacity && !S->IsChildOfSelected(O)) O->SetOpacity(tbOpacity->Value() / 100.0f);
  if (Sender == rbNoShadow || Sender == rbShadow) {
    O->SetShadow(Sender == rbShadow);
    // Either radio button resets an existing effect to 45 degrees on screen and opaque black, and
    // the two buttons are set to match. Distance and softness stay.
    if (TVEKShadowEffect* effect = O->ShadowEffect()) {
      effect->SetDirection(NormalizeAngle(45 - O->RelativeRotationAngle()));
      effect->SetShadowColor(0xFF000000);
      btnShadowDirection->SetTag(1);
      btnShadowColor->SetColor(0xFF000000);
    }
  }
  if (TVEKShadowEffect* effect = O->ShadowEffect()) {
    if (Sender == btnShadowDirection && btnShadowDirection->Tag() >= 0) {
      const int index = btnShadowDirection->Tag();
      if (index == 8) {
        effect->SetDirection(NormalizeAngle(45 - O->RelativeRotationAngle()));
        effect->SetDistance(0);
      } else {
        // The rotation is taken off again, the reverse of InitShadow: tag 2 on an object rotated
        // by 30 stores 60.
        effect->SetDirection(NormalizeAngle(index * 45 - O->RelativeRotationAngle()));
        // Distance 0 is how radial is stored, so a real direction needs an offset; otherwise
        // InitShadow would load it as radial again.
        if (effect->Distance() == 0) effect->SetDistance(3);
      }
    } else if (Sender == edShadowDistance && edShadowDistance->Value()) {
      effect->SetDistance(float(*edShadowDistance->Value()));
    } else if (Sender == tbShadowSoftness) {
      effect->SetSoftness(tbShadowSoftness->Value() / 10.0f);
    } else if (Sender == btnShadowColor) {
      effect->SetShadowColor(btnShadowColor->Color());
    }
  }
  O->Changed(O);
}

// ---- Link ------------------------------------------------------------------------------------------------

void TfrmFormatObject::InitLinkAndData(TVEKSelection* S) {
  TCommon<int> kind, cursor;
  TCommon<QString> href, target, title;
  for (TVEKObject* o : S->SelectedObjects()) {
    kind.Add(LinkKindFromHref(o->Href()));
    href.Add(o->Href());
    target.Add(o->HrefTarget());
    title.Add(o->HrefTitle());
    cursor.Add(o->HrefCursor());
  }
  const int k = kind.Mixed() ? -1 : kind.Value;
  QRadioButton* chosen = nullptr;
  // An address starting with '#' has no button of its own and shows as no link; both edits below
  // are then emptied.
  if (k == 0 || k == 1) chosen = rbLinkNone;
  if (k == 2) chosen = rbLinkScript;
  if (k == 3) chosen = rbLinkWeb;
  Choose({rbLinkNone, rbLinkWeb, rbLinkScript}, chosen);
  // The edit holds the script without its prefix, which ApplyLink puts in front again.
  SetEditText(edLinkScript, k == 2 && !href.Mixed() ? href.Value.mid(11) : QString());
  SetEditText(edLinkAddress, k == 3 && !href.Mixed() ? href.Value : QString());
  cbLinkTarget->setCurrentIndex(target.Mixed() ? -1 : LinkTargetIndex(target.Value));
  if (!title.Mixed()) SetEditText(edLinkTitle, title.Value);
  cbLinkCursor->setCurrentIndex(cursor.Mixed() ? -1 : LinkCursorIndex(cursor.Value));
}

// The radio group is settled before ApplyToObject runs, because ApplyLink looks at the checked
// button as well as at the sender.
void TfrmFormatObject::LinkClicked(QObject* Sender) {
  if (UpdatingControls) return;
  {
    TUpdatingGuard guard(UpdatingControls);
    if (auto* b = dynamic_cast<QRadioButton*>(Sender)) Choose({rbLinkNone, rbLinkWeb, rbLinkScript}, b);
    // The cursor a link usually wants is shown; the objects get it only when the list is changed.
    if (Sender == rbLinkNone && cbLinkCursor->currentIndex() == 1) cbLinkCursor->setCurrentIndex(0);
    // Only rows 0 and 1 are exchanged here, so a cursor chosen from another row stays.
    if ((Sender == rbLinkWeb || Sender == rbLinkScript) && cbLinkCursor->currentIndex() == 0)
      cbLinkCursor->setCurrentIndex(1);
  }
  UpdateControls(Sender);
  ApplyToObject(Sender, TFormatScope::fsLink);
}

// The checked radio button selects the branch and Sender the property within it. With no button
// checked, as for mixed links, the last branch applies, so a typed address becomes a web link.
void TfrmFormatObject::ApplyLink(TVEKObject* O, QObject* Sender) {
  // The mouse-over text and the cursor change only themselves, whatever link the objects have.
  if (Sender == edLinkTitle) {
    O->SetHrefTitle(edLinkTitle->text());
    return;
  }
  if (Sender == cbLinkCursor) {
    O->SetHrefCursor(TCursor(LinkCursorOfIndex(cbLinkCursor->currentIndex())));
    return;
  }
  if (rbLinkNone->isChecked()) {
    O->SetHref(QString());
    O->SetHrefTarget(QString());
    O->SetHrefResumeAutoplay(false);
  } else if (rbLinkScript->isChecked()) {
    // Other senders, such as the target list, change nothing while a script link is chosen.
    if (Sender == edLinkScript || Sender == rbLinkScript) {
      const QString script = edLinkScript->text();
      O->SetHref(script.isEmpty() ? QStringLiteral("javascript:alert(\"Hello world!\")") : kScriptPrefix + script);
      O->SetHrefTarget(QString());
      O->SetHrefResumeAutoplay(false);
    }
  } else {
    if (Sender == edLinkAddress || Sender == rbLinkWeb) {
      O->SetHref(edLinkAddress->text());
      // An empty address would load as no link the next time, so the default address takes its
      // place.
      if (O->Href().isEmpty()) O->SetHref(FDefaultWebAddress);
      O->SetHrefResumeAutoplay(false);
    } else if (Sender == cbLinkTarget) {
      O->SetHrefTarget(LinkTargetOfIndex(cbLinkTarget->currentIndex()));
      O->SetHrefResumeAutoplay(false);
    }
  }
}
