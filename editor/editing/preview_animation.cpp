/*
 * Plays one animation item on the real object and puts the object back afterwards. The constructor
 * saves the object's state and, by the item's kind, works out start and stop values and sets the
 * opening look; ProcessAnimation then interpolates between them on each tick. DoFinish only
 * removes the helper shapes and tells the selection, so the object keeps its end state until
 * RestoreState runs, at the latest from the destructor. Cursor kinds add a flash, and for a
 * marquee drag a rectangle, next to the cursor, and give the click its own stretch of the
 * duration.
 */
#include "editor/editing/preview_animation.h"

#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/image.h"
#include "engine/model/media.h"
#include "engine/model/object.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_shape.h"
#include "platform/html/html_document.h"
#include "platform/html/html_panel.h"
#include "platform/numeric.h"
#include "platform/shapes.h"
#include "platform/stream.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

using K = TAnimationKind;

// Times are in the unit of Duration: they lengthen the run of a cursor item, or replace it for a
// plain click.
constexpr Single kClickTime = 0.15f;
constexpr Single kDoubleClickTime = 0.25f;
constexpr Single kFlashSize = 25;

// A cursor kind left out of this list gets neither setup nor ticks, since both default branches
// test it.
bool IsCursorKind(K k) {
  switch (k) {
    case K::CursorClick:
    case K::CursorMove:
    case K::CursorMoveClick:
    case K::CursorClickMove:
    case K::CursorDrag:
    case K::CursorDragMarquee:
    case K::CursorMoveDouble:
    case K::CursorMoveRight: return true;
    default: return false;
  }
}

// A plain move has no click, so it gets no flash.
bool HasFlash(K k) { return IsCursorKind(k) && k != K::CursorMove; }
// The kinds that press first and move afterwards; their flash therefore begins at the start
// position.
bool IsDrag(K k) { return k == K::CursorClickMove || k == K::CursorDrag || k == K::CursorDragMarquee; }

TPointF Centre(const TControl& c) { return TPointF(c.Width() / 2, c.Height() / 2); }

// The first ancestor from the parent up that is the canvas or a frame.
TControl* EnclosingFrame(const TVEKObject& o) {
  for (TControl* p = o.ParentControl(); p; p = p->ParentControl()) {
    if (dynamic_cast<TVEKCanvas*>(p)) return p;
    if (auto* obj = dynamic_cast<TVEKObject*>(p); obj && obj->IsFrame()) return p;
  }
  return nullptr;
}

// The frame shown before Frame in the canvas's frame list, or nullptr when Frame is first or no frame.
TVEKObject* PreviousFrame(const TVEKObject& o, TControl* frame) {
  TVEKCanvas* canvas = o.Base();
  auto* f = dynamic_cast<TVEKObject*>(frame);
  if (!canvas || !f) return nullptr;
  const qsizetype at = canvas->Frames().indexOf(f);
  // One test covers both cases without a predecessor: index 0 for the first frame and -1 for a
  // frame not in the list.
  return at > 0 ? canvas->Frames().at(at - 1) : nullptr;
}

TPointF Convert(const TControl* from, const TControl* to, const TPointF& p) {
  return from ? from->ConvertLocalPointTo(to, p) : p;
}

// The share is not clamped, so an interpolation that overshoots 1 carries the value past its stop.
TPointF Lerp(const TPointF& a, const TPointF& b, Single t) { return a + (b - a) * t; }
Single Lerp(Single a, Single b, Single t) { return a + (b - a) * t; }

TElement* FirstParagraph(THtDocument& doc) {
  // Walks the elements in document order from the root; tags compare without case.
  for (TElement* e = doc.Root(); e; e = e->NextElement()) {
    const QString& tag = e->Tag();
    if (tag.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0 ||
        tag.compare(QLatin1String("li"), Qt::CaseInsensitive) == 0 ||
        tag.compare(QLatin1String("pre"), Qt::CaseInsensitive) == 0)
      return e;
  }
  return nullptr;
}

}  // namespace

TVEKPreviewAnimation::TVEKPreviewAnimation(TVEKSelection* AOwner, TVEKObject* AObject, TVEKAnimationItem* AAniItem)
    : TAnimation(AOwner), FSelection(AOwner), FAniItem(AAniItem) {
  // Object() reads the object back from the parent, so this must come before SetupPreview.
  SetParent(AObject);
  // A floor above zero: the ticks scale time by this duration. A negative delay counts as none.
  SetDuration(std::max(AAniItem->Duration, 0.01f));
  SetDelay(std::max(AAniItem->Delay, 0.0f));
  SetInterpolation(AAniItem->Interpolation);
  SetAnimationType(TAnimationType::Out);

  auto* cursor = dynamic_cast<TVEKCursor*>(AObject);
  TControl* parent = cursor ? cursor->ParentControl() : nullptr;
  // The flash lives in the cursor's parent, so without one there is none and the cursor only
  // moves.
  if (cursor && parent && HasFlash(AAniItem->Kind)) {
    TEllipse* flash = nullptr;
    // The right click shows half a disc, the other clicks a full circle.
    if (AAniItem->Kind == K::CursorMoveRight) {
      auto* pie = new TPie(this);
      pie->SetStartAngle(90);
      pie->SetEndAngle(-90);
      flash = pie;
    } else {
      flash = new TCircle(this);
    }
    flash->SetVisible(false);
    flash->SetHitTest(false);
    flash->SetParent(parent);
    flash->SetIndex(cursor->Index());
    flash->SetSize(kFlashSize, kFlashSize);
    // The hotspot is mapped into the parent's coordinates and the flash centred on it: a hotspot
    // at (100, 60) puts the 25 wide flash at (87.5, 47.5).
    flash->SetPosition(cursor->LocalMatrix().Map(cursor->Hotspot()) - Centre(*flash));
    flash->Stroke().SetKind(TBrushKind::None);
    flash->Fill().SetKind(TBrushKind::Gradient);
    flash->Fill().Gradient().SetStyle(TGradientStyle::Radial);
    flash->Fill().Gradient().SetPoints({{0xAAFF0000, 0}, {0x00FF0000, 1}});
    FCursorFlash = flash;
    if (AAniItem->Kind == K::CursorDragMarquee) {
      auto* marquee = new TRectangle(this);
      marquee->SetVisible(false);
      marquee->SetHitTest(false);
      marquee->SetParent(parent);
      marquee->SetIndex(cursor->Index());
      // Starts as a single unit at the flash's centre and stays hidden until the drag phase sets
      // its real bounds.
      marquee->SetBounds(flash->Position().X + kFlashSize / 2, flash->Position().Y + kFlashSize / 2, 1, 1);
      marquee->Stroke().SetKind(TBrushKind::Solid);
      marquee->Stroke().SetDash(TStrokeDash::Solid);
      marquee->Stroke().SetThickness(1);
      marquee->Stroke().SetColor(0xFFFF0000);
      marquee->Fill().SetKind(TBrushKind::Solid);
      marquee->Fill().SetColor(0x22FF0000);
      FCursorMarquee = marquee;
    }
  }
  // Comes last because SetupCursor works out the flash's growth and needs it to exist.
  SetupPreview();
}

TVEKPreviewAnimation::~TVEKPreviewAnimation() {
  // No end handling here: the owner may be going too.
  RestoreState();
  // DoFinish sets both pointers to null when it deletes the shapes, so this is harmless after a
  // finished run.
  delete FCursorFlash;
  delete FCursorMarquee;
}

TVEKObject* TVEKPreviewAnimation::Object() const { return dynamic_cast<TVEKObject*>(Parent()); }

// Takes the whole snapshot first and only then changes the object for the item's kind. A kind that
// alters a further property needs that property saved here and set back in RestoreState.
void TVEKPreviewAnimation::SetupPreview() {
  TVEKObject* o = Object();
  if (!o) return;
  o->SetAnimating(true);
  // Tells RestoreState that there is a snapshot; without an object it stays unset and nothing is
  // written back.
  FSaved = true;
  FSaveVisible = o->Visible();
  FSaveDisplay = o->Display();
  FSaveOpacity = o->Opacity();
  FSaveScale = o->Scale();
  FSavePosition = o->Position();
  FSaveRotation = o->RotationAngle();
  // The default brush stands in for an object without a stroke, so the saved one can be read
  // without a null test.
  FSaveStroke = std::make_unique<TVEKOutlineBrush>(TBrushKind::Solid, TAlphaColors::Black);
  if (const TVEKOutlineBrush* stroke = o->Stroke()) FSaveStroke->Assign(*stroke);
  auto* shape = dynamic_cast<TVEKCustomShape*>(o);
  if (shape) {
    FSaveFill = std::make_unique<TVEKFillBrush>(TBrushKind::Solid, TAlphaColors::White);
    FSaveFill->Assign(*shape->Fill());
    FSaveFillType = uint8_t(shape->FillType());
    FSaveFillColor = shape->FillColor();
    FSaveFillColor2 = shape->FillColor2();
    FSaveFillDirection = shape->FillGradientDirection();
  }
  auto* svg = dynamic_cast<TVEKSvgImage*>(o);
  if (svg) {
    // The colour kinds change the SVG document itself, so the whole document is kept as bytes and
    // loaded again later.
    TMemoryStream s;
    svg->SVGDocSaveToStream(s);
    FSaveSvg = s.Bytes();
    FSvgSaved = true;
  }
  auto* line = dynamic_cast<TVEKLine*>(o);
  if (line) {
    FSaveStartCap = line->StartCap();
    FSaveEndCap = line->EndCap();
  }
  auto* spot = dynamic_cast<TVEKSpotlight*>(o);
  if (spot) {
    FSaveSpotlightCenter = spot->SpotlightCenter();
    FSaveSpotlightSize = spot->SpotlightSize();
  }
  auto* text = dynamic_cast<TVEKTextShape*>(o);
  auto* audio = dynamic_cast<TVEKAudio*>(o);
  if (audio) FSaveAudioPosition = audio->CurrentPosition();
  FFillColorApplied = FStrokeColorApplied = FTextColorApplied = false;

  const TVEKAnimationItem& i = *FAniItem;
  const TPointF c = Centre(*o);
  switch (i.Kind) {
    case K::Show:
      FStartValue = 0;
      FStopValue = 1;
      // Shown but fully transparent, so the object stays unseen through the delay until the first
      // tick sets its opacity.
      o->SetOpacity(0);
      o->SetDisplay(true);
      break;
    case K::Hide:
      FStartValue = 1;
      FStopValue = 0;
      break;
    case K::FadeIn:
      FStartValue = 0;
      FStopValue = o->Opacity();
      o->SetOpacity(0);
      break;
    case K::FadeOut:
    case K::Opacity:
      FStartValue = o->Opacity();
      // A fade-out ends at 0, the opacity kind at the item's own value.
      FStopValue = i.Kind == K::Opacity ? i.Value1 : 0;
      break;
    case K::Scale:
      FStartValue = o->Scale().X / 10;
      FStopValue = o->Scale().X;
      FStartValue2 = FStartValue;
      FStopValue2 = FStopValue;
      FStopPos = FSavePosition;
      // Shifts the start so that the centre stays put. At position 50, width 200 and scale 1, the
      // half width is 100 and the start scale 0.1: 50 + 100 - 10 = 140, and the centre is 150 both
      // at the start and at the end.
      FStartPos = FSavePosition + c * FStopValue - c * FStartValue;
      // For a spotlight the ticks scale the hole, so the object itself keeps its scale and
      // position.
      if (!spot) {
        o->SetScale(TPointF(FStartValue, FStartValue));
        o->SetPosition(FStartPos);
      }
      break;
    case K::ScaleBy:
      FStartValue = o->Scale().X;
      FStopValue = o->Scale().X * i.Value1;
      FStartValue2 = FStartValue;
      FStopValue2 = FStopValue;
      // A vertical factor of its own when one is given; else both directions by the first.
      if (i.Value2 > 0) {
        FStartValue2 = o->Scale().Y;
        FStopValue2 = o->Scale().Y * i.Value2;
      }
      FStartPos = FSavePosition;
      // The same centring, solved for the end: at position 50, width 200 and scale 1, a factor of
      // 2 gives 50 + 100 - 200 = -50, which keeps the centre at 150.
      FStopPos = TPointF(FStartPos.X + c.X * FStartValue - c.X * FStopValue,
                         FStartPos.Y + c.Y * FStartValue2 - c.Y * FStopValue2);
      break;
    case K::Rotate:
      FStartValue = o->RotationAngle();
      FStopValue = FStartValue + 360;
      break;
    case K::RotateBy:
      FStartValue = o->RotationAngle();
      FStopValue = FStartValue + i.Value1;
      break;
    case K::Stroke:
      // The end cap would show before the line reaches it; the tick puts it back near the end of
      // the run.
      if (line) {
        line->SetEndCap(TVEKLine::TLineCap::lcNone);
        line->UpdatePath();
      }
      // The outline of the bounding box stands in for the path length here; the stroke colour kind
      // asks for the real length.
      FStrokeLength = 2 * o->Width() + 2 * o->Height();
      ProgressiveStroke(true);
      break;
    case K::TypeText:
      if (text) {
        FSaveHTML = text->HTML();
        text->SetHTML(QString());
        FStartValue = 1;
        // Counts characters of the HTML source, tags included, because the tick cuts that source.
        FStopValue = Single(FSaveHTML.length());
        o->SetOpacity(0);
      }
      break;
    case K::CountText:
      if (text) {
        FSaveHTML = text->HTML();
        FStartValue = i.Value1;
        FStopValue = i.Value2;
      }
      break;
    case K::Play:
      if (audio) {
        audio->SetCurrentPosition(0);
        audio->SetPlaying(true);
      }
      FStartValue = 0;
      FStopValue = i.Duration;
      break;
    case K::MoveLeft:
    case K::MoveRight:
    case K::MoveTop:
    case K::MoveBottom: {
      // Without an enclosing frame start and stop stay equal and the object does not move.
      FStartPos = FStopPos = FSavePosition;
      if (TControl* frame = EnclosingFrame(*o)) {
        const Single fw = frame->Width(), fh = frame->Height();
        // Places the start outside the frame: for a frame 800 wide, -800 from the left and 1600
        // from the right.
        const TPointF outside = i.Kind == K::MoveLeft    ? TPointF(-fw, 0)
                                : i.Kind == K::MoveRight ? TPointF(2 * fw, 0)
                                : i.Kind == K::MoveTop   ? TPointF(0, -fh)
                                                         : TPointF(0, 2 * fh);
        const TPointF p = Convert(frame, o->ParentControl(), outside);
        // Only the axis of the movement takes the outside point; the other keeps the object's own
        // position.
        if (i.Kind == K::MoveLeft || i.Kind == K::MoveRight) FStartPos.X = p.X;
        else FStartPos.Y = p.Y;
      }
      o->SetPosition(FStartPos);
      break;
    }
    case K::MoveBy:
      FStartPos = FSavePosition;
      FStopPos = FStartPos + TPointF(i.Value1, i.Value2);
      break;
    case K::SpotlightZoomIn:
    case K::SpotlightZoomOut:
      if (spot) {
        // A hole without extent on an axis gives no factor on it.
        const Single b = o->BorderWidth();
        const TPointF size = FSaveSpotlightSize;
        Single factor = 0;
        // The hole must grow until it covers the object with its borders on both axes, so the
        // larger factor wins. An object of 400 by 300 without border and a hole of 100 by 50 give
        // 4 and 6, hence a big hole of 600 by 300.
        if (size.X > 0) factor = std::max(factor, (o->Width() + 2 * b) / size.X);
        if (size.Y > 0) factor = std::max(factor, (o->Height() + 2 * b) / size.Y);
        // A hole without any extent gives no factor; 1 keeps the size unchanged.
        if (factor <= 0) factor = 1;
        const TPointF big = size * factor;
        FStartSize = i.Kind == K::SpotlightZoomIn ? big : size;
        FStopSize = i.Kind == K::SpotlightZoomIn ? size : big;
        if (i.Kind == K::SpotlightZoomIn) o->SetOpacity(0);
      }
      break;
    case K::SpotlightMove:
      FStartPos = FSaveSpotlightCenter;
      FStopPos = FStartPos + TPointF(i.Value1, i.Value2);
      break;
    case K::SpotlightChain:
    case K::SpotlightCursor:
      if (spot) SetupSpotlightChain();
      break;
    case K::StrokeColor:
      // Mode 4 draws the stroke in along the path; the other modes are applied by the tick.
      if (Round(i.Value1) == 4) {
        FStrokeLength = Single(o->CalculatePathLength());
        ProgressiveStroke(true);
      }
      break;
    case K::TextColor:
      // RestoreState writes this text back for the kind, so it must be saved even though the setup
      // changes nothing.
      if (text) FSaveHTML = text->HTML();
      break;
    default:
      if (IsCursorKind(i.Kind) && dynamic_cast<TVEKCursor*>(o)) SetupCursor(*o);
      break;
  }
}

// Sets the stroke up to be drawn in along its length: from nothing at the start, or from where the run
// stands. A stroke without thickness has no length to draw along and is left as it is.
void TVEKPreviewAnimation::ProgressiveStroke(bool UseStartValues) {
  TVEKObject* o = Object();
  TVEKOutlineBrush* stroke = o ? o->Stroke() : nullptr;
  const Single thickness = FSaveStroke ? FSaveStroke->Thickness() : 0;
  // Written as a negated comparison so that a thickness that is not a number is turned away too.
  if (!stroke || !(thickness > 0)) return;
  if (UseStartValues) {
    // Dash lengths count in multiples of the thickness: a path of 400 with thickness 4 becomes
    // 100.
    FStrokeLength /= thickness;
    FStartValue = 0;
    FStopValue = FStrokeLength;
    stroke->SetDash(TStrokeDash::Custom);
    // Zero thickness and a dash of length zero keep the stroke unseen until the first tick gives
    // the thickness back.
    stroke->SetThickness(0);
    stroke->SetCustomDash({0, 4 * FStrokeLength}, 0);
  }
}

void TVEKPreviewAnimation::SetupSpotlightChain() {
  // The cast is unchecked; the caller has already tested that the object is a spotlight.
  auto* spot = static_cast<TVEKSpotlight*>(Object());
  // With no previous frame start and stop stay equal, so the hole stands still unless the cursor
  // part below moves it.
  FStartPos = FStopPos = FSaveSpotlightCenter;
  FStartSize = FStopSize = FSaveSpotlightSize;
  TControl* frame = EnclosingFrame(*spot);
  // The hole is given in the spotlight's own coordinates.
  if (TVEKObject* previous = PreviousFrame(*spot, frame)) {
    // The hole comes from the frame's centre, unless the previous frame has a spotlight to take
    // over from.
    FStartPos = Convert(frame, spot, Centre(*frame));
    if (auto* other = previous->FindChildObjectByClass<TVEKSpotlight>()) {
      const TPointF offset = Convert(other, previous, other->SpotlightCenter());
      // The point was measured inside the previous frame and is now read as a point of this one,
      // as if the two frames lay on top of each other.
      FStartPos = Convert(frame, spot, offset);
      FStartSize = other->SpotlightSize();
    }
  }
  // The plain chain is complete here; only the cursor variant looks for a cursor whose timing it
  // can use.
  if (FAniItem->Kind != K::SpotlightCursor || !frame) return;
  TVEKCursor* cursor = nullptr;
  if (auto* f = dynamic_cast<TVEKObject*>(frame)) cursor = f->FindChildObjectByClass<TVEKCursor>();
  else if (auto* canvas = dynamic_cast<TVEKCanvas*>(frame)) {
    // On the canvas itself each child is tested first and then searched, and the first cursor
    // found wins.
    for (TVEKObject* child : ChildObjects(*canvas)) {
      cursor = dynamic_cast<TVEKCursor*>(child);
      if (!cursor) cursor = child->FindChildObjectByClass<TVEKCursor>();
      if (cursor) break;
    }
  }
  const TVEKAnimationItem* j = cursor ? cursor->GetAnimationItem() : nullptr;
  // Without a cursor item the spotlight keeps its own timing.
  if (!j) return;
  // A start still equal to the target means no earlier position was found, so the hole comes from
  // the frame's centre.
  if (FStartPos == FSaveSpotlightCenter) FStartPos = Convert(frame, spot, Centre(*frame));
  // The hole follows the cursor: the preview plays with the cursor item's timing; the spotlight's own
  // item stays as it is.
  SetDelay(std::max(j->TotalDelay, 0.0f));
  SetDuration(std::max(j->Duration, 0.01f));
  SetInterpolation(j->Interpolation);
}

// The saved position is where the cursor ends. The start comes from the cursor of the previous
// frame, else from the centre of this frame, else from the saved position itself.
void TVEKPreviewAnimation::SetupCursor(TVEKObject& Cursor) {
  const K kind = FAniItem->Kind;
  FStopPos = FSavePosition;
  if (kind == K::CursorClick) {
    FStartPos = FStopPos;
    // A plain click does not move, so the item's own duration is replaced by the click time.
    SetDuration(kClickTime);
  } else {
    TControl* frame = EnclosingFrame(Cursor);
    TControl* parent = Cursor.ParentControl();
    FStartPos = frame ? Convert(frame, parent, Centre(*frame)) : FSavePosition;
    if (TVEKObject* previous = PreviousFrame(Cursor, frame)) {
      if (auto* other = previous->FindChildObjectByClass<TVEKCursor>()) {
        // The other cursor's origin within its frame is read as a point of this frame, so the
        // pointer seems to carry on from there.
        const TPointF offset = Convert(other, previous, TPointF(0, 0));
        FStartPos = Convert(frame, parent, offset);
      }
    }
    switch (kind) {
      case K::CursorMoveClick:
      case K::CursorMoveRight:
        // The click follows the move: a duration of 1 becomes 1.15, with the move ending at 1 and
        // the flash filling the rest.
        FDelayAfter = kClickTime;
        SetDuration(Duration() + kClickTime);
        break;
      case K::CursorClickMove:
      case K::CursorDrag:
      // Here the click comes first, so the run gets longer but FDelayAfter stays zero; the tick
      // splits off the first 0.15 itself.
      case K::CursorDragMarquee: SetDuration(Duration() + kClickTime); break;
      case K::CursorMoveDouble:
        FDelayAfter = kDoubleClickTime;
        SetDuration(Duration() + kDoubleClickTime);
        break;
      default: break;
    }
    Cursor.SetPosition(FStartPos);
  }
  // The rest only prepares the flash, which a plain move or a cursor without parent does not have.
  if (!FCursorFlash) return;
  FStartValue = 1;
  // A drag grows the flash from 25 to 75, the other clicks to 100.
  FStopValue = kind == K::CursorDrag || kind == K::CursorDragMarquee ? 3 : 4;
  const TPointF hotspot = static_cast<TVEKCursor&>(Cursor).Hotspot();
  // The constructor put the flash at the cursor's resting place, but a drag presses at the start
  // of its path.
  if (IsDrag(kind)) FCursorFlash->SetPosition(FStartPos + hotspot - Centre(*FCursorFlash));
  const TPointF fc = Centre(*FCursorFlash);
  FCursorFlashStartPos = FCursorFlash->Position();
  // Keeps the flash's centre fixed while it grows: with a half size of 12.5 and growth from 1 to
  // 4, the position moves by 12.5 - 50 = -37.5 on both axes.
  FCursorFlashStopPos = FCursorFlashStartPos + fc * FStartValue - fc * FStopValue;
}

// The flash grown to the share U of its growth, about its centre, and shown.
void TVEKPreviewAnimation::FlashAt(Single U) {
  // The share U runs from 0 to 1 over one click; size and position must use the same share or the
  // flash would drift off its centre.
  if (!FCursorFlash) return;
  const Single s = Lerp(FStartValue, FStopValue, U);
  FCursorFlash->SetScale(TPointF(s, s));
  FCursorFlash->SetPosition(Lerp(FCursorFlashStartPos, FCursorFlashStopPos, U));
  FCursorFlash->SetVisible(true);
}

// Splits the run of a cursor item into movement and click. T is the eased share of the main part,
// while Time is the plain time needed to place the click phase.
void TVEKPreviewAnimation::CursorTick(TVEKObject& Cursor, Single Time, Single T) {
  const K kind = FAniItem->Kind;
  const Single mainEnd = Duration() - FDelayAfter;
  switch (kind) {
    case K::CursorClick: FlashAt(T); break;
    case K::CursorMove: Cursor.SetPosition(Lerp(FStartPos, FStopPos, T)); break;
    case K::CursorMoveClick:
    case K::CursorMoveRight:
    case K::CursorMoveDouble: {
      if (Time <= mainEnd) {
        Cursor.SetPosition(Lerp(FStartPos, FStopPos, T));
        break;
      }
      // The last tick of the move may fall short of its end, so the cursor is set exactly on the
      // target before the click.
      if (Cursor.Position() != FStopPos) Cursor.SetPosition(FStopPos);
      const Single tail = kind == K::CursorMoveDouble ? kDoubleClickTime : kClickTime;
      // The share of the click phase: with a duration of 1.15 and a tail of 0.15, time 1.075 gives
      // 0.5.
      Single u = (Time - (Duration() - tail)) / tail;
      if (kind == K::CursorMoveDouble) {
        // Two flashes in one tail: shares 0.25 and 0.75 both become 0.5, so the growth runs
        // through twice.
        if (u > 0.5f) u -= 0.5f;
        u *= 2;
      }
      // Rounding or a late tick can push the share slightly outside its range.
      FlashAt(std::clamp(u, 0.0f, 1.0f));
      break;
    }
    case K::CursorClickMove:
    case K::CursorDrag:
    case K::CursorDragMarquee: {
      // Press first: the cursor waits at its start while the flash grows.
      if (Time <= kClickTime) {
        FlashAt(Time / kClickTime);
        break;
      }
      // The button is released before a click-move travels on, whereas a drag keeps its flash
      // visible under the pointer.
      if (kind == K::CursorClickMove && FCursorFlash) FCursorFlash->SetVisible(false);
      Cursor.SetPosition(Lerp(FStartPos, FStopPos, T));
      const TPointF hotspot = static_cast<TVEKCursor&>(Cursor).Hotspot();
      if (FCursorFlash && FCursorFlash->Visible()) {
        const TPointF at = Convert(&Cursor, FCursorFlash->ParentControl(), hotspot);
        // The half size must be multiplied by the scale the flash has reached: at scale 3 that is
        // 12.5 * 3 = 37.5.
        FCursorFlash->SetPosition(at - Centre(*FCursorFlash) * FCursorFlash->Scale().X);
      }
      if (FCursorMarquee) {
        const TPointF a = FStartPos + hotspot, b = Cursor.Position() + hotspot;
        // Sorting the corners allows a drag in any direction: from (100, 100) to (60, 140) gives
        // left 60, top 100, right 100 and bottom 140.
        FCursorMarquee->SetBoundsRect(TRectF(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
                                             std::max(a.Y, b.Y)));
        FCursorMarquee->SetVisible(true);
      }
      break;
    }
    default: break;
  }
}

void TVEKPreviewAnimation::CountTick(Single T) {
  auto* text = dynamic_cast<TVEKTextShape*>(Object());
  // The number is written into the laid-out document, so a text without a panel is skipped.
  if (!text || !text->HtPanel()) return;
  text->SetOpacity(FSaveOpacity);
  THtPanel& panel = *text->HtPanel();
  if (TElement* e = FirstParagraph(panel.Doc())) {
    // The user's own number format: thousands separators, no decimals.
    const QString number = QLocale().toString(double(Lerp(FStartValue, FStopValue, T)), 'f', 0);
    // The paragraph's whole content gives way to one plain text element; its inline formatting
    // returns when RestoreState sets the saved HTML.
    e->ClearChildren();
    e->AddChild(std::make_unique<TTextElement>(number));
    // The layout must be computed again, as the number's width changes while it counts.
    panel.Recalc();
  }
  text->Repaint();
}

// Runs on each tick and sets the object from the saved and prepared values, not from its current
// ones, so skipped or repeated ticks do not add up. One-off changes such as colours are held by
// the applied flags.
void TVEKPreviewAnimation::ProcessAnimation() {
  TVEKObject* o = Object();
  if (!o) return;
  const Single time = CurrentTime();
  // The selection gets the position with the delay included, in thousandths: a delay of 0.5 and a
  // time of 1.25 give 1750.
  if (FSelection)
    FSelection->DoSelectionAction(TSelectionAction::PreviewTime, TPoint(Integer(Round((Delay() + time) * 1000.0)), 0));
  const Single mainEnd = Duration() - FDelayAfter;
  // False only in the closing click of a cursor item or past the end; the other kinds have no
  // FDelayAfter.
  const bool main = time <= mainEnd;
  const auto T = Single(Interpolation::Normalized(time, mainEnd, Interpolation(), AnimationType()));
  const TVEKAnimationItem& i = *FAniItem;
  auto* spot = dynamic_cast<TVEKSpotlight*>(o);
  auto* shape = dynamic_cast<TVEKCustomShape*>(o);
  auto* svg = dynamic_cast<TVEKSvgImage*>(o);
  auto* text = dynamic_cast<TVEKTextShape*>(o);
  switch (i.Kind) {
    case K::Show:
      // The test for zero makes this a single switch, not a write on each tick.
      if (main && o->Opacity() == 0) o->SetOpacity(FSaveOpacity);
      break;
    case K::Hide:
      if (main && o->Opacity() != 0) o->SetOpacity(0);
      break;
    case K::FadeIn:
    case K::FadeOut:
    case K::Opacity:
      if (main) o->SetOpacity(Lerp(FStartValue, FStopValue, T));
      break;
    case K::Scale:
    case K::ScaleBy:
      if (!main) break;
      if (spot) {
        // The factors apply to the saved size, so the hole does not compound from tick to tick.
        spot->SetSpotlightSize(TPointF(FSaveSpotlightSize.X * Lerp(FStartValue, FStopValue, T),
                                       FSaveSpotlightSize.Y * Lerp(FStartValue2, FStopValue2, T)));
      } else {
        o->SetScale(TPointF(Lerp(FStartValue, FStopValue, T), Lerp(FStartValue2, FStopValue2, T)));
        o->SetPosition(Lerp(FStartPos, FStopPos, T));
      }
      break;
    case K::Rotate:
    case K::RotateBy:
      if (main) o->SetRotationAngle(Lerp(FStartValue, FStopValue, T));
      break;
    case K::Stroke:
      if (main && FSaveStroke && FSaveStroke->Thickness() > 0) {
        TVEKOutlineBrush* stroke = o->Stroke();
        // The setup took the thickness away to hide the stroke; the first tick gives it back.
        if (stroke->Thickness() != FSaveStroke->Thickness()) stroke->SetThickness(FSaveStroke->Thickness());
        const Single v = Lerp(0, FStrokeLength, T);
        // One dash of the drawn length and a gap of the full length: at 30 of 100 the first 30
        // show, and the gap is long enough to leave the remaining 70 blank.
        stroke->SetCustomDash({v, FStrokeLength}, 0);
        auto* line = dynamic_cast<TVEKLine*>(o);
        // The cap returns once, when 99 percent is drawn, and only if the line had one.
        if (line && line->EndCap() == TVEKLine::TLineCap::lcNone && v >= 0.99f * FStrokeLength &&
            FSaveEndCap != TVEKLine::TLineCap::lcNone) {
          line->SetEndCap(FSaveEndCap);
          line->UpdatePath();
        }
        o->Repaint();
      }
      break;
    case K::TypeText:
      if (main && text) {
        o->SetOpacity(FSaveOpacity);
        // For a source of 40 characters and a share of one third, 1 + 39 / 3 = 14 characters are
        // set.
        text->SetHTML(FSaveHTML.left(int(Round(Lerp(FStartValue, FStopValue, T)))));
        o->Repaint();
      }
      break;
    case K::CountText:
      if (main) CountTick(T);
      break;
    case K::MoveLeft:
    case K::MoveRight:
    case K::MoveTop:
    case K::MoveBottom:
    case K::MoveBy:
      if (main) o->SetPosition(Lerp(FStartPos, FStopPos, T));
      break;
    case K::SpotlightZoomIn:
    case K::SpotlightZoomOut:
      if (main && spot) {
        spot->SetSpotlightSize(Lerp(FStartSize, FStopSize, T));
        // The setup hid the spotlight for the delay; once the big hole is in place it may be seen.
        if (i.Kind == K::SpotlightZoomIn) o->SetOpacity(FSaveOpacity);
      }
      break;
    case K::SpotlightMove:
      if (main && spot) spot->SetSpotlightCenter(Lerp(FStartPos, FStopPos, T));
      break;
    case K::SpotlightChain:
    case K::SpotlightCursor:
      if (main && spot) {
        spot->SetSpotlightSize(Lerp(FStartSize, FStopSize, T));
        spot->SetSpotlightCenter(Lerp(FStartPos, FStopPos, T));
      }
      break;
    case K::StrokeColor: {
      // Modes 0 to 3 set the flag and run once; mode 4 leaves it unset because its dash grows with
      // each tick.
      if (!main || FStrokeColorApplied) break;
      if (svg) {
        svg->ChangeSvgAnimation(&i);
        FStrokeColorApplied = true;
        break;
      }
      TVEKOutlineBrush* stroke = o->Stroke();
      if (!stroke) break;
      switch (Round(i.Value1)) {
        case 0: stroke->SetKind(TBrushKind::None); FStrokeColorApplied = true; break;
        case 1: stroke->SetKind(TBrushKind::Solid); stroke->SetDash(TStrokeDash::Solid); FStrokeColorApplied = true; break;
        case 2: stroke->SetKind(TBrushKind::Solid); stroke->SetDash(TStrokeDash::Dash); FStrokeColorApplied = true; break;
        case 3: stroke->SetKind(TBrushKind::Solid); stroke->SetDash(TStrokeDash::Dot); FStrokeColorApplied = true; break;
        case 4:
          if (FSaveStroke && FSaveStroke->Thickness() > 0) {
            if (stroke->Thickness() != FSaveStroke->Thickness()) stroke->SetThickness(FSaveStroke->Thickness());
            stroke->SetCustomDash({Lerp(0, FStrokeLength, T), FStrokeLength}, 0);
          }
          break;
        default: break;
      }
      // Mode 0 removes the stroke, so it needs no thickness or colour.
      if (i.Value1 > 0) {
        stroke->SetThickness(i.Value2);
        stroke->SetColor(TAlphaColor(i.Value3));
      }
      o->Repaint();
      break;
    }
    case K::FillColor:
      if (FFillColorApplied) break;
      if (svg) {
        svg->ChangeSvgAnimation(&i);
      } else if (shape && shape->Fill()->IsStored()) {
        const auto second = [&] {
          bool ok = false;
          // The second colour arrives as decimal text: "4294901760" is 0xFFFF0000, opaque red.
          // Text that is no number gives opaque black.
          const qlonglong v = i.Value4.trimmed().toLongLong(&ok);
          return ok ? TAlphaColor(uint32_t(v)) : TAlphaColor(0xFF000000);
        };
        using F = TVEKCustomShape::TFillType;
        switch (Round(i.Value1)) {
          case 0: shape->SetFillType(F::None); break;
          case 1:
            shape->SetFillType(F::Color);
            shape->SetFillColor(TAlphaColor(i.Value3));
            break;
          case 2:
          case 3:
            shape->SetFillType(Round(i.Value1) == 2 ? F::GradientLinear : F::GradientRadial);
            shape->SetFillColor(TAlphaColor(i.Value3));
            shape->SetFillColor2(second());
            // The direction has a meaning for the linear gradient only.
            if (Round(i.Value1) == 2) shape->SetFillGradientDirection(Integer(Round(i.Value2)));
            break;
          default: break;
        }
      }
      // Set whether or not a branch matched, so the fill is tried once per run.
      FFillColorApplied = true;
      o->Repaint();
      break;
    case K::TextColor:
      if (FTextColorApplied) break;
      if (svg) {
        svg->ChangeSvgAnimation(&i);
      } else if (text) {
        TVEKTextFormat format;
        ClearTextFormat(format);
        // The step through an unsigned 32-bit value keeps the result from being negative: opaque
        // white stays 4294967295 and does not become -1, which the plain-text editor takes as no
        // colour.
        format.Color = Int64(uint32_t(i.Value3));
        text->SetTextFormat(format);
      }
      FTextColorApplied = true;
      break;
    default:
      // The cast guards the unchecked casts to the cursor class inside CursorTick.
      if (IsCursorKind(i.Kind) && dynamic_cast<TVEKCursor*>(o)) CursorTick(*o, time, T);
      break;
  }
}

void TVEKPreviewAnimation::DoFinish() {
  TAnimation::DoFinish();
  SetEnabled(false);
  delete FCursorFlash;
  // Cleared so that the destructor does not delete the shape a second time.
  FCursorFlash = nullptr;
  delete FCursorMarquee;
  FCursorMarquee = nullptr;
  // Comes last, after the animation's own cleanup; no member is used after this call.
  if (FSelection) FSelection->AnimationFinished(this);
}

// Writes the snapshot back, once. The common properties are set for each kind, while fill, SVG
// document and text are limited to the kinds that changed them.
void TVEKPreviewAnimation::RestoreState() {
  if (FRestored || !FSaved) return;
  // Set before the object is looked up, so a later call does nothing even if the object was gone.
  FRestored = true;
  TVEKObject* o = Object();
  if (!o) return;
  o->SetVisible(FSaveVisible);
  o->SetDisplay(FSaveDisplay);
  o->SetOpacity(FSaveOpacity);
  o->SetScale(FSaveScale);
  o->SetPosition(FSavePosition);
  o->SetRotationAngle(FSaveRotation);
  if (TVEKOutlineBrush* stroke = o->Stroke(); stroke && FSaveStroke) stroke->Assign(*FSaveStroke);
  FSaveStroke.reset();
  const K kind = FAniItem->Kind;
  if (auto* shape = dynamic_cast<TVEKCustomShape*>(o); shape && FSaveFill) {
    // Only a fill the preview changed is set back: a fill effect has no brush to be rebuilt from.
    if (kind == K::FillColor) {
      shape->ApplyFillFromBrush(FSaveFill.get());
      shape->SetFillColor(FSaveFillColor);
      shape->SetFillColor2(FSaveFillColor2);
      shape->SetFillGradientDirection(FSaveFillDirection);
      shape->SetFillType(TVEKCustomShape::TFillType(FSaveFillType));
      // Assigned last, so the saved brush overrides whatever the setters above did to the fill.
      shape->Fill()->Assign(*FSaveFill);
    }
    FSaveFill.reset();
  }
  auto* svg = dynamic_cast<TVEKSvgImage*>(o);
  // Loading the document again is kept to the colour kinds, the ones that edit it.
  if (svg && FSvgSaved && (kind == K::StrokeColor || kind == K::FillColor || kind == K::TextColor)) {
    TMemoryStream s(FSaveSvg);
    svg->SVGDocLoadFromStream(s);
    svg->Repaint();
  }
  auto* text = dynamic_cast<TVEKTextShape*>(o);
  // The HTML was saved for exactly these kinds; for another kind this would overwrite the text
  // with a value never taken from it.
  if (text && (kind == K::TypeText || kind == K::CountText || kind == K::TextColor)) text->SetHTML(FSaveHTML);
  if (auto* line = dynamic_cast<TVEKLine*>(o)) {
    // Both caps are set back for each kind, and the path is rebuilt because the caps are part of
    // it.
    line->SetStartCap(FSaveStartCap);
    line->SetEndCap(FSaveEndCap);
    line->UpdatePath();
  }
  if (auto* spot = dynamic_cast<TVEKSpotlight*>(o)) {
    spot->SetSpotlightCenter(FSaveSpotlightCenter);
    spot->SetSpotlightSize(FSaveSpotlightSize);
  }
  if (auto* audio = dynamic_cast<TVEKAudio*>(o)) audio->SetCurrentPosition(FSaveAudioPosition);
  // Cleared after all properties are back, so the object counts as animating throughout the
  // restore.
  o->SetAnimating(false);
  o->Repaint();
}
