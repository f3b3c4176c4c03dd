/*
 * Turns the animation items of a document into the step attributes that the player page reads.
 * ComputeFrameStartTimes writes TotalDelay into the items and the attribute builders read it, so
 * it has to run for a frame before that frame's texts are made. AnimationAttributes writes an
 * object's own steps, passing cursor kinds to CursorAnimationSteps and leaving spotlight kinds to
 * SpotlightAnimationAttributes. Frame steps begin with the frame's position in the canvas's list,
 * and a further step in the same attribute follows a semicolon. Steps the page cannot fully carry
 * are noted in fLeftOutSteps or fUnresolvedTriggers.
 */
#include "engine/export/html_animation.h"

#include "engine/export/exporter.h"
#include "engine/format/project_text.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "engine/model/object.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_forms.h"
#include "platform/string_list.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Seconds a click's flash lasts. The same value delays the movement of the kinds that click first,
// so changing it moves both.
constexpr Single kFlash = 0.3f;
constexpr Single kDoubleFlash = 0.45f;
// A pause this near zero writes no wait step, and a size ratio this near 1 no scale step, so
// rounding in single precision adds nothing to the page.
constexpr Single kTolerance = 0.0001f;

QString F2(Single v) { return FormatFloatTrimmed(v, 2); }
QString F4(Single v) { return FormatFloatTrimmed(v, 4); }
QString N(Integer v) { return QString::number(v); }

// The cursor kinds whose click comes after the movement: the movement starts 0.3 seconds late.
bool StartsWithClick(TAnimationKind k) {
  return k == TAnimationKind::CursorClickMove || k == TAnimationKind::CursorDrag ||
         k == TAnimationKind::CursorDragMarquee;
}

// Every scope other than FrameOut, hover and click too, comes out as the entry word.
QString ScopeWord(const TVEKAnimationItem& item) {
  return item.Scope == TAnimationScope::FrameOut ? QStringLiteral("frameout") : QStringLiteral("framein");
}

// An object that is no cursor gets a zero hot spot, so sums that add or subtract it still hold.
TPointF Hotspot(const TVEKObject& o) {
  const auto* cursor = dynamic_cast<const TVEKCursor*>(&o);
  return cursor ? cursor->Hotspot() : TPointF(0, 0);
}

TPointF Sub(const TPointF& a, const TPointF& b) { return TPointF(a.X - b.X, a.Y - b.Y); }
TPointF Add(const TPointF& a, const TPointF& b) { return TPointF(a.X + b.X, a.Y + b.Y); }

// A point of one control's local coordinates in another's (the same point when either is missing).
TPointF Convert(const TControl* from, const TControl* to, const TPointF& p) {
  if (!from || !to || from == to) return p;
  return from->ConvertLocalPointTo(to, p);
}

// The nearest frame before position n of the list that holds an object of class T, searching backwards.
template <typename T>
const TVEKObject* EarlierFrameWith(const TVEKCanvas& canvas, Integer n, T** found) {
  // Position n itself is not searched, and n is capped at the list's length. For a frame outside
  // the list n is -1, the loop starts at -2 and nothing is found.
  const QList<TVEKObject*>& frames = canvas.Frames();
  for (Integer i = std::min<Integer>(n, Integer(frames.size())) - 1; i >= 0; --i) {
    if (T* object = frames.at(i)->template FindChildObjectByClass<T>()) {
      *found = object;
      return frames.at(i);
    }
  }
  // *found stays as the caller set it, so callers start it as nullptr.
  return nullptr;
}

}  // namespace

// ---- Timing and names ----

Single EffectiveStepDuration(const TVEKAnimationItem& AItem) {
  // ComputeFrameStartTimes schedules with this length, while the step texts write the item's own
  // Duration: a CursorMoveDouble of 1 second moves for 1 second but holds the sequence for 1.45.
  switch (AItem.Kind) {
    case TAnimationKind::Show:
    case TAnimationKind::Hide:
    case TAnimationKind::SpotlightCursor: return 0;
    case TAnimationKind::CursorClick:
    case TAnimationKind::CursorMoveClick:
    case TAnimationKind::CursorClickMove:
    case TAnimationKind::CursorDrag:
    case TAnimationKind::CursorDragMarquee: return AItem.Duration + kFlash;
    case TAnimationKind::CursorMoveDouble:
    case TAnimationKind::CursorMoveRight: return AItem.Duration + kDoubleFlash;
    default: return AItem.Duration;
  }
}

QString EasingName(TInterpolationType AInterpolation) {
  // The player's power names count one below the degree: quadratic is Power1, cubic Power2.
  switch (AInterpolation) {
    case TInterpolationType::Quadratic: return QStringLiteral("Power1.easeOut");
    case TInterpolationType::Cubic: return QStringLiteral("Power2.easeOut");
    case TInterpolationType::Elastic: return QStringLiteral("Elastic.easeOut");
    case TInterpolationType::Back: return QStringLiteral("Back.easeOut");
    case TInterpolationType::Bounce: return QStringLiteral("Bounce.easeOut");
    // The empty name still takes its place between two commas, so the fields after it keep their
    // positions.
    default: return QString();
  }
}

QString WaitStep(const TVEKAnimationItem& AItem, Single AEndTime, Integer AFrameNumber) {
  // The text starts with a semicolon because it is appended inside an attribute that already holds
  // a step. It starts at 0 and lasts to the end of the pause: frame 2, end time 1.5 and pause 0.75
  // give ";2,wait,0,0,2.25,0,,false".
  if (std::fabs(AItem.Pause) < kTolerance) return QString();
  return QStringLiteral(";%1,wait,0,0,%2,0,,false").arg(N(AFrameNumber), F2(AEndTime + AItem.Pause));
}

bool IsCursorAnimation(TAnimationKind AKind) {
  // A range test on the enumeration's order: a kind inserted between these two counts as a cursor
  // kind at once.
  return AKind >= TAnimationKind::CursorClick && AKind <= TAnimationKind::CursorMoveRight;
}

bool IsSpotlightAnimation(TAnimationKind AKind) {
  // This too rests on the order of the enumeration, with SpotlightZoomIn first and SpotlightCursor
  // last.
  return AKind >= TAnimationKind::SpotlightZoomIn && AKind <= TAnimationKind::SpotlightCursor;
}

QString StepName(TAnimationKind AKind) {
  if (IsCursorAnimation(AKind) || IsSpotlightAnimation(AKind)) return QString();
  // The word comes from the shared table of kind names, so renaming a kind there changes what the
  // player is sent.
  return FormatName(TFormatNameGroup::AnimationKind, AKind);
}

bool IsInteractiveKind(TAnimationKind AKind) {
  // A kind not listed here is refused on hover and click, and AnimationAttributes reports it as
  // left out. A new kind therefore needs an entry once the player can play it.
  switch (AKind) {
    case TAnimationKind::Show:
    case TAnimationKind::Hide:
    case TAnimationKind::FadeIn:
    case TAnimationKind::FadeOut:
    case TAnimationKind::Scale:
    case TAnimationKind::ScaleBy:
    case TAnimationKind::Rotate:
    case TAnimationKind::RotateBy:
    case TAnimationKind::MoveBy:
    case TAnimationKind::Opacity:
    case TAnimationKind::FillColor:
    case TAnimationKind::StrokeColor:
    case TAnimationKind::TextColor: return true;
    default: return false;
  }
}

QString InteractiveStep(const TVEKAnimationItem& AItem, const QString& ATrigger) {
  const bool coloured = AItem.Kind == TAnimationKind::FillColor || AItem.Kind == TAnimationKind::StrokeColor ||
                        AItem.Kind == TAnimationKind::TextColor;
  // Value3 carries the colour with its alpha in the top byte. 0x80FF0000 is written as
  // "#FF0000/0.5", since 128 / 255 is 0.50 in two places.
  const TAlphaColor colour = TAlphaColor(AItem.Value3);
  return QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
      .arg(ATrigger, StepName(AItem.Kind), F2(AItem.Value1), F2(AItem.Value2), F2(AItem.Duration),
           EasingName(AItem.Interpolation),
           coloured ? AlphaColorToHex(colour, false) + QLatin1Char('/') + F2(Single(colour >> 24) / 255.0f) : QString());
}

const TVEKObject* EnclosingFrame(const TVEKObject& AObject) {
  // The walk stops at the first ancestor that is not a TVEKObject, so a frame above such a control
  // is not found.
  for (auto* p = dynamic_cast<const TVEKObject*>(AObject.ParentControl()); p;
       p = dynamic_cast<const TVEKObject*>(p->ParentControl()))
    if (p->IsFrame()) return p;
  return nullptr;
}

const TVEKObject* PageObjectNamed(const TVEKCanvas& ACanvas, const QString& AName) {
  const auto* object = dynamic_cast<const TVEKObject*>(ACanvas.FindComponent(AName));
  if (!object) return nullptr;
  // A template or an object left out of the drawing is owned by the canvas but gets no element.
  for (const TControl* c = object; c; c = c->ParentControl()) {
    // Reaching the canvas is tested before visibility, so the canvas's own Visible flag has no
    // say. One hidden ancestor below it is enough to rule the object out.
    if (c == &ACanvas) return object;
    if (!c->Visible()) return nullptr;
  }
  // The chain of parents ended without meeting the canvas, so the object is not drawn on the page.
  return nullptr;
}

Integer FrameNumber(const TVEKCanvas& ACanvas, const TVEKObject* AFrame) {
  if (!AFrame) return -1;
  // The cast only matches the list's element type for the search; nothing is changed through it.
  // indexOf gives -1 for a frame that is not in the list.
  return Integer(ACanvas.Frames().indexOf(const_cast<TVEKObject*>(AFrame)));
}

// ---- The exporter's step texts ----

QString TVEKExporter::AnimationAttributes(const TVEKObject& AObject, Single AScale) {
  // Besides returning the text, this sets the flags for stroke and text animations and adds to the
  // two lists of notes, so calling it twice for an object notes its steps twice.
  QString text;
  // Without an enclosing frame the entry and exit steps are dropped, but hover and click steps are
  // still written.
  const TVEKObject* frame = EnclosingFrame(AObject);
  const Integer n = FrameNumber(*fCanvas, frame);
  for (TAnimationScope scope : {TAnimationScope::FrameIn, TAnimationScope::FrameOut}) {
    const TVEKAnimationItem* item = AObject.GetAnimationItem(scope);
    if (!item) continue;
    if (IsCursorAnimation(item->Kind)) {
      // Mode 0 is the movement of the cursor's own element. Its flash and marquee are separate
      // elements, which ask for modes 1 and 2.
      text += CursorAnimationSteps(AObject, *item, 0);
      continue;
    }
    // A spotlight's hole animations go on its inner SVG; they leave the object's other step alone.
    if (IsSpotlightAnimation(item->Kind) || !frame) continue;
    const bool entry = scope == TAnimationScope::FrameIn;
    // For example, a fade in of frame 2 with both values 0, lasting 0.5 seconds from second 1
    // without a named easing, becomes data-framein="2,fadein,0,0,0.5,1,,false". The wait step goes
    // before the closing quote, so it belongs to the same list.
    text += QStringLiteral(" data-%1=\"%2,%3,%4,%5,%6,%7,%8,false%9\"")
                .arg(entry ? QStringLiteral("framein") : QStringLiteral("frameout"), N(n), StepName(item->Kind),
                     F2(item->Value1), F2(item->Value2), F2(item->Duration), F2(item->TotalDelay),
                     EasingName(item->Interpolation), WaitStep(*item, item->Duration + item->TotalDelay, n));
    // These keep their time in the sequence, but the step carries neither the colour nor the path.
    if (item->Kind == TAnimationKind::StrokeColor || item->Kind == TAnimationKind::FillColor ||
        item->Kind == TAnimationKind::TextColor || item->Kind == TAnimationKind::MovePath)
      fLeftOutSteps << QStringLiteral("%1 (%2)").arg(AObject.Name(), StepName(item->Kind));
    // A plain stroke counts on entry and exit, the two SVG kinds and typed text on entry only.
    if (item->Kind == TAnimationKind::Stroke ||
        (entry && (item->Kind == TAnimationKind::SvgStroke || item->Kind == TAnimationKind::SvgDraw)))
      fHasStrokeAnimation = true;
    if (entry && item->Kind == TAnimationKind::TypeText) fHasTextAnimation = true;
  }
  // Hover and click steps. A hover that grows or fades in the object itself keeps its handlers on the
  // element; every other one, and every click step, is a list the player binds to the trigger's element.
  QStringList hovers, clicks;
  // An element can hold one onmouseenter attribute, so only the first hover of this sort goes
  // inline. Later ones are handled as listed steps.
  bool inlineHover = false;
  for (const TVEKAnimationItem* item : AObject.AnimationStack()) {
    if (item->Scope != TAnimationScope::Hover && item->Scope != TAnimationScope::Click) continue;
    const bool hover = item->Scope == TAnimationScope::Hover;
    // An empty trigger and the object's own name, in any letter case, both mean the object itself.
    const bool self = item->Trigger.isEmpty() || item->Trigger.compare(AObject.Name(), Qt::CaseInsensitive) == 0;
    // animateTo sets an absolute scale, so the object's own scale is multiplied in: at AScale 0.5
    // the hover grows to 0.525 and falls back to 0.5. The item's values are not used, only its
    // duration.
    if (hover && self && !inlineHover && item->Kind == TAnimationKind::Scale) {
      text += QStringLiteral(" onmouseenter=\"murvel.animateTo(this,%1,{scale:%2})\""
                             " onmouseleave=\"murvel.animateTo(this,0.2,{scale:%3})\"")
                  .arg(F2(item->Duration), F4(AScale * 1.05f), F4(AScale));
      inlineHover = true;
      continue;
    }
    // The object fades up to full opacity and back to its own. One that is already opaque writes
    // nothing, yet the item is used up and still takes the inline place.
    if (hover && self && !inlineHover && item->Kind == TAnimationKind::FadeIn) {
      if (AObject.Opacity() < 1)
        text += QStringLiteral(" onmouseenter=\"murvel.animateTo(this,%1,{opacity:1})\""
                               " onmouseleave=\"murvel.animateTo(this,0.2,{opacity:%2})\"")
                    .arg(F2(item->Duration), F2(AObject.Opacity()));
      inlineHover = true;
      continue;
    }
    // The trigger is found by its id, which only an identifier gets; "*" is the whole picture.
    const bool anywhere = hover && item->Trigger == QLatin1String("*");
    // "*" is accepted for hover alone. As a click trigger it is no identifier, so that step is
    // noted as left out.
    if (!IsInteractiveKind(item->Kind) || (!self && !anywhere && !TComponent::IsValidIdent(item->Trigger))) {
      fLeftOutSteps << QStringLiteral("%1 (%2)").arg(AObject.Name(), FormatName(TFormatNameGroup::AnimationKind, item->Kind));
      continue;
    }
    // The model names objects without regard to case: the trigger is the object of that name, and the
    // player finds it by the id the page gives it, its name as the object spells it.
    QString trigger;
    // For the object itself the trigger stays empty. Otherwise the target's spelling replaces the
    // item's: "button1" that names an object Button1 is written as "Button1", because an id in the
    // page is matched by case.
    if (anywhere) {
      trigger = item->Trigger;
    } else if (!self) {
      const TVEKObject* target = PageObjectNamed(*fCanvas, item->Trigger);
      if (!target) {
        // A well-formed name that no drawn object bears is noted in its own list, with the name
        // that was looked for.
        fUnresolvedTriggers << QStringLiteral("%1 (%2)").arg(AObject.Name(), item->Trigger);
        continue;
      }
      trigger = target->Name();
    }
    (hover ? hovers : clicks) << InteractiveStep(*item, trigger);
  }
  // Escaping comes after joining, so the whole list is fit to stand between the attribute's
  // quotes.
  if (!hovers.isEmpty()) text += QStringLiteral(" data-hover=\"%1\"").arg(XmlEscape(hovers.join(QLatin1Char(';'))));
  if (!clicks.isEmpty()) text += QStringLiteral(" data-click=\"%1\"").arg(XmlEscape(clicks.join(QLatin1Char(';'))));
  return text;
}

// AMode picks the element the text is for: 0 the cursor itself, 1 its flash, 2 the marquee of a
// drag. A cursor outside a frame, another mode, or a kind without that element gives an empty
// text.
QString TVEKExporter::CursorAnimationSteps(const TVEKObject& ACursor, const TVEKAnimationItem& AItem,
                                           Integer AMode) const {
  const TVEKObject* frame = EnclosingFrame(ACursor);
  if (!frame) return QString();
  const Integer n = FrameNumber(*fCanvas, frame);
  const QString scope = ScopeWord(AItem);
  const TAnimationKind kind = AItem.Kind;
  const Single dur = AItem.Duration;
  // For kinds that click first the movement waits out the flash: a TotalDelay of 1 starts it at
  // 1.3.
  const Single st = AItem.TotalDelay + (StartsWithClick(kind) ? kFlash : 0);
  const TPointF h = Hotspot(ACursor);
  const TControl* parent = ACursor.ParentControl();

  // Where the movement starts: where the cursor of the nearest earlier frame pointed, or the frame centre.
  TPointF q = Sub(Convert(frame, parent, frame->LocalRect().CenterPoint()), h);
  TVEKCursor* earlier = nullptr;
  // The earlier cursor's place in its frame is taken as the same place in this one, then shifted
  // so that the two hot spots meet. If the parent is the frame, place (100,50), earlier hot spot
  // (4,2) and own hot spot (10,10) give a start of (94,42).
  if (const TVEKObject* earlierFrame = EarlierFrameWith<TVEKCursor>(*fCanvas, n, &earlier)) {
    const TPointF offset = Convert(earlier, earlierFrame, TPointF(0, 0));
    q = Add(Sub(Convert(frame, parent, offset), h), earlier->Hotspot());
  }

  switch (AMode) {
    case 0:
      // A plain click does not move. Its pause is written with the flash in mode 1 instead.
      if (kind == TAnimationKind::CursorClick) return QString();
      return QStringLiteral(" data-%1=\"%2,movefrom,%3,%4,%5,%6,%7,false%8\"")
          .arg(scope, N(n), F2(q.X), F2(q.Y), F2(dur), F2(st), EasingName(AItem.Interpolation),
               WaitStep(AItem, dur + st, n));
    case 1: {
      // These defaults describe a single flash that begins when the movement ends; the cases below
      // change only what differs.
      QString name = QStringLiteral("flash"), scale = QStringLiteral("1"), values = QStringLiteral("0,0");
      Single flashDuration = kFlash, flashStart = st + dur;
      // Stays empty for every kind but the plain click, as the others write their pause with the
      // movement in mode 0.
      QString wait;
      switch (kind) {
        case TAnimationKind::CursorClick:
          // With TotalDelay 2 the flash runs from 2 to 2.3, and the pause is counted from 2.3;
          // Duration plays no part in this text.
          flashStart = AItem.TotalDelay;
          wait = WaitStep(AItem, AItem.TotalDelay + kFlash, n);
          break;
        case TAnimationKind::CursorMoveClick: break;
        // The flash fills the 0.3 seconds before the movement, which st has already put off.
        case TAnimationKind::CursorClickMove: flashStart = AItem.TotalDelay; break;
        case TAnimationKind::CursorDrag:
        case TAnimationKind::CursorDragMarquee:
          name = QStringLiteral("drag");
          scale = QStringLiteral("0.25");
          values = QStringLiteral("1,0");
          break;
        case TAnimationKind::CursorMoveDouble:
          name = QStringLiteral("dblflash");
          flashDuration = kDoubleFlash;
          break;
        // A right click keeps the name "flash" and only lasts longer; its different look comes
        // from the element.
        case TAnimationKind::CursorMoveRight: flashDuration = kDoubleFlash; break;
        default: return QString();
      }
      return QStringLiteral(" data-scale=\"%1\" data-%2=\"%3,%4,%5,%6,%7,,false%8\"")
          .arg(scale, scope, N(n), name, values, F2(flashDuration), F2(flashStart), wait);
    }
    case 2: {
      if (kind != TAnimationKind::CursorDragMarquee) return QString();
      const TPointF p = ACursor.Position();
      // The size is the way from the cursor's final position back to the start, with its sign:
      // start (94,42) and position (300,200) give -206 and -158. Time and delay equal the
      // movement's, so the marquee keeps pace with the cursor.
      return QStringLiteral(" data-scale=\"1\" data-%1=\"%2,size,%3,%4,%5,%6,,false\"")
          .arg(scope, N(n), F2(q.X - p.X), F2(q.Y - p.Y), F2(dur), F2(st));
    }
    default: return QString();
  }
}

QString TVEKExporter::SpotlightAnimationAttributes(const TVEKSpotlight& ASpotlight) const {
  const TVEKObject* frame = EnclosingFrame(ASpotlight);
  if (!frame) return QString();
  const Integer n = FrameNumber(*fCanvas, frame);
  const Single W = ASpotlight.Width(), H = ASpotlight.Height(), B = ASpotlight.BorderWidth();
  const TPointF size = ASpotlight.SpotlightSize();
  // The factor at which the hole, less its border, covers the whole control in both directions,
  // with a fifth to spare. A control of 400 x 300 with a hole of 104 x 54 and border 4 gives
  // max(4, 6) * 1.2 = 7.2.
  const Single zoom = std::max(W / (size.X - B), H / (size.Y - B)) * 1.2f;
  QString text;
  for (TAnimationScope scope : {TAnimationScope::FrameIn, TAnimationScope::FrameOut}) {
    const TVEKAnimationItem* item = ASpotlight.GetAnimationItem(scope);
    if (!item || !IsSpotlightAnimation(item->Kind)) continue;
    // Not const, since a spotlight that follows a cursor may take over the cursor's scope below;
    // each turn of the loop sets it anew.
    QString attribute = scope == TAnimationScope::FrameIn ? QStringLiteral("data-framein") : QStringLiteral("data-frameout");
    const QString easing = EasingName(item->Interpolation);
    const QString wait = WaitStep(*item, item->Duration + item->TotalDelay, n);
    const auto step = [&](const QString& name, const QString& v1, const QString& v2) {
      return QStringLiteral(" %1=\"%2,%3,%4,%5,%6,%7,%8,false%9\"")
          .arg(attribute, N(n), name, v1, v2, F2(item->Duration), F2(item->TotalDelay), easing, wait);
    };
    switch (item->Kind) {
      // Zooming in writes the covering factor and then 1; zooming out writes the same pair
      // reversed.
      case TAnimationKind::SpotlightZoomIn: text += step(QStringLiteral("scale"), F4(zoom), QStringLiteral("1")); break;
      case TAnimationKind::SpotlightZoomOut: text += step(QStringLiteral("scale"), QStringLiteral("1"), F4(zoom)); break;
      case TAnimationKind::SpotlightMove: text += step(QStringLiteral("moveby"), F2(item->Value1), F2(item->Value2)); break;
      default: {
        // Chain and cursor: the hole comes from where the last spotlight of an earlier frame was, or from
        // the frame centre, timed by the frame's cursor when it follows one.
        const TVEKCursor* cursor =
            item->Kind == TAnimationKind::SpotlightCursor ? frame->FindChildObjectByClass<TVEKCursor>() : nullptr;
        TVEKSpotlight* previous = nullptr;
        const TVEKObject* previousFrame = EarlierFrameWith<TVEKSpotlight>(*fCanvas, n, &previous);
        // With neither a cursor to follow nor an earlier spotlight there is no movement to write,
        // so the hole simply stands in its place.
        if (!cursor && !previous) break;
        Single dur = item->Duration, st = item->TotalDelay;
        QString ease = easing;
        if (cursor) {
          // The cursor's scope, duration, delay and easing replace the spotlight's own, so that
          // hole and cursor travel together. A cursor without an animation leaves the spotlight's
          // values in force.
          if (const TVEKAnimationItem* j = cursor->GetAnimationItem()) {
            attribute = j->Scope == TAnimationScope::FrameOut ? QStringLiteral("data-frameout") : QStringLiteral("data-framein");
            dur = j->Duration;
            st = j->TotalDelay + (StartsWithClick(j->Kind) ? kFlash : 0);
            ease = EasingName(j->Interpolation);
          }
        }
        const TControl* parent = ASpotlight.ParentControl();
        // Start from the frame's centre: the shift from the hole's centre to it, added to the
        // hole's corner. Frame centre (200,150), hole centre (320,180) and corner (300,160) give
        // (180,130).
        TPointF q = Add(Sub(Convert(frame, &ASpotlight, frame->LocalRect().CenterPoint()), ASpotlight.SpotlightCenter()),
                        ASpotlight.Current().GetBounds().TopLeft());
        Single ratio = 1;
        if (previous) {
          // As with cursors, the earlier spotlight's place in its frame is carried over to this
          // frame. Its hole's corner is added and this spotlight's origin taken away, because the
          // step moves the inner SVG within the spotlight.
          const TPointF offset = Convert(previous, previousFrame, TPointF(0, 0));
          const TPointF own = Convert(&ASpotlight, frame, TPointF(0, 0));
          q = Sub(Add(Convert(frame, parent, offset), previous->Current().GetBounds().TopLeft()), own);
          const TPointF s = ASpotlight.SpotlightSize(), s2 = previous->SpotlightSize();
          // One factor for both directions keeps the hole's proportions. From 200 x 150 to 100 x
          // 50 it is min(3, 2) = 2, so the hole starts no larger than the earlier one either way.
          ratio = std::min(s2.Y / s.Y, s2.X / s.X);
        }
        text += QStringLiteral(" %1=\"%2,movefrom,%3,%4,%5,%6,%7,false")
                    .arg(attribute, N(n), F2(q.X), F2(q.Y), F2(dur), F2(st), ease);
        if (std::fabs(ratio - 1) >= kTolerance)
          text += QStringLiteral(";%1,scale,%2,1,%3,%4,%5,false").arg(N(n), F4(ratio), F2(dur), F2(st), ease);
        // A hole that follows a cursor adds no wait of its own, since the cursor's own steps carry
        // the cursor's pause.
        if (item->Kind == TAnimationKind::SpotlightChain) text += WaitStep(*item, dur + st, n);
        // The quote closes only here because the scale and wait steps before it are optional parts
        // of the same attribute.
        text += QLatin1Char('"');
      }
    }
  }
  return text;
}

QString TVEKExporter::FrameAttributes(const TVEKObject& AFrame, Integer APosition) const {
  // Width and height are written as they appear in the whole scene: 800 wide at a total scale of
  // 0.5 becomes 400. The centre is counted from the middle of fSceneBounds.
  const Single T = AFrame.TotalScale();
  const TPointF c = Sub(AFrame.TotalCenterpoint(), fSceneBounds.CenterPoint());
  const TVEKCanvasConfig& config = *fCanvas->Config();
  QString text = QStringLiteral(
                     " data-frameindex=\"%1\" data-framew=\"%2\" data-frameh=\"%3\" data-framecx=\"%4\""
                     " data-framecy=\"%5\" data-framer=\"%6\"")
                     .arg(N(APosition), F2(AFrame.Width() * T), F2(AFrame.Height() * T), F2(c.X), F2(c.Y),
                          F2(AFrame.TotalRotationAngle()));
  // The frame's multiplier stretches the configured time, and a negative product is written as 0.
  // The show time below is treated alike.
  text += QStringLiteral(" data-frametrans=\"%1\"")
              .arg(F2(std::max(0.0f, config.DefaultGotoTime * AFrame.FrameAnimationMultiplier())));
  switch (AFrame.FrameTransition()) {
    case TVEKObject::TTransitionType::ttZoomOut: text += QStringLiteral(" data-framezoomout=\"1\""); break;
    case TVEKObject::TTransitionType::ttStrongZoomOut: text += QStringLiteral(" data-framezoomout=\"2\""); break;
    // Any other transition writes no attribute.
    default: break;
  }
  text += QStringLiteral(" data-frameshow=\"%1\"")
              .arg(F2(std::max(0.0f, config.DefaultStayTime * AFrame.FrameShowMultiplier())));
  switch (AFrame.FramePosition()) {
    case TVEKObject::TVEKFramePosition::Fit: text += QStringLiteral(" data-frameposition=\"fit\""); break;
    case TVEKObject::TVEKFramePosition::FitMargin: text += QStringLiteral(" data-frameposition=\"margin\""); break;
    case TVEKObject::TVEKFramePosition::FillWindow: text += QStringLiteral(" data-frameposition=\"fill\""); break;
  }
  return text;
}

void TVEKExporter::ComputeFrameStartTimes(TVEKObject& AFrame) {
  TStringList list;
  AFrame.GetAnimatedChildObjects(list);
  // Single precision, as the times are kept.
  Single s = 0, e = 0;
  for (Integer i = 0; i < list.Count(); ++i) {
    auto* object = list.ObjectAs<TVEKObject>(i);
    TVEKAnimationItem* j = object ? object->GetAnimationItem() : nullptr;
    if (!j) continue;
    const Single d = EffectiveStepDuration(*j);
    // An item of index 0 starts the count afresh. With delay 1, length 2 and no pause it starts at
    // 1 and sets e to 3.
    if (j->Index == 0) {
      s = j->Delay;
      e = s + d + j->Pause;
      j->TotalDelay = s;
    } else if (j->StartWithPrev) {
      // Next to that item, one with delay 0.5 and length 3 starts at 1.5 and moves e to 4.5. The
      // maximum keeps a shorter companion from pulling the end back.
      j->TotalDelay = s + j->Delay;
      e = std::max(e, s + j->Delay + d + j->Pause);
    } else {
      // Waits for everything before it: after those two, an item without delay starts at 4.5. s is
      // worked out from the old e, so it has to be set before e is.
      j->TotalDelay = e + j->Delay;
      s = e + j->Delay + j->Pause;
      e = e + d + j->Delay + j->Pause;
    }
  }
}
