// The animations of an object in the standalone SVG: the hover and click items that CSS can play become
// style rules (and gradients), played by the class toggles of the document; every item goes into the
// "--mvl-ani" property that the re-import reads.

#include "engine/export/exporter.h"
#include "engine/export/svg_messages.h"
#include "engine/export/svg_writer.h"
#include "engine/format/project_text.h"
#include "engine/model/callout.h"
#include "engine/model/curved_text.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/group.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_forms.h"
#include "platform/numeric.h"
#include "platform/shapes.h"

#include <QUrl>

#include <cmath>
#include <vector>

namespace {

// Takes the value down to single precision before it becomes text, so the digits come from the
// precision in which the item fields are kept. One decimal serves pixels, degrees and seconds; N2
// serves factors and opacities.
QString N1(double v) { return FormatFloatTrimmed(Single(v), 1); }
QString N2(double v) { return FormatFloatTrimmed(Single(v), 2); }
QString Hex(TAlphaColor c) { return AlphaColorToHex(c, false); }
QString HexA(TAlphaColor c) { return AlphaColorToHex(c, true); }
// The alpha sits in the top byte of the colour and is mapped from 0..255 to 0..1: an alpha of 128
// gives 128 / 255, about 0.5.
QString AlphaText(TAlphaColor c) { return N2(double(c >> 24) / 255); }
// Equal within 1e-7 of the smaller magnitude, at least 1e-7.
bool Near(double a, double b) { return std::fabs(a - b) <= std::max(1e-7, 1e-7 * std::min(std::fabs(a), std::fabs(b))); }
// Item values are floating point even where they stand for a type number or a length. Clamping to
// 1e15 keeps the rounded value well inside Int64, and NaN or an infinity becomes 0 instead of
// reaching Round.
Int64 IntegerOf(double v) { return std::isfinite(v) ? Round(std::clamp(v, -1e15, 1e15)) : 0; }

// The second colour of a gradient item: its text as a decimal integer.
bool DecimalColor(const QString& AText, TAlphaColor& AColor) {
  bool ok = false;
  // Parsed as 64 bits because the same colour may be written signed or unsigned: "-1" and
  // "4294967295" both end as $FFFFFFFF after the cast keeps the low 32 bits. When the text is no
  // number, AColor stays as the caller set it.
  const qlonglong v = AText.trimmed().toLongLong(&ok, 10);
  if (ok) AColor = TAlphaColor(quint32(v));
  return ok;
}

// Selectors with their declarations, in the order each selector was first used; looked up without
// regard to case.
class TRuleTable {
 public:
  // Finds or creates the text for a selector. The reference points into the vector, so it holds
  // only until the next call that adds a selector; finish writing to one rule before asking for
  // another. A selector that differs only in case gets the rule under the first spelling.
  QString& Rule(const QString& ASelector) {
    for (auto& r : fRules)
      if (r.first.compare(ASelector, Qt::CaseInsensitive) == 0) return r.second;
    fRules.emplace_back(ASelector, QString());
    return fRules.back().second;
  }
  const std::vector<std::pair<QString, QString>>& Rules() const { return fRules; }

 private:
  std::vector<std::pair<QString, QString>> fRules;
};

void RemoveDeclaration(QString& AText, const QString& AProperty) {
  // The colon is part of the search, so "transform" does not hit "transform-origin:". Only the
  // first occurrence goes, up to and including its semicolon: in "opacity:0.5;" at is 0, end is 11
  // and 12 characters are removed. A declaration without a closing semicolon is left alone, so
  // writers must end theirs with one.
  const qsizetype at = AText.indexOf(AProperty + QLatin1Char(':'));
  if (at < 0) return;
  const qsizetype end = AText.indexOf(QLatin1Char(';'), at);
  if (end < 0) return;
  AText.remove(at, end - at + 1);
}

void SetDeclaration(QString& AText, const QString& AProperty, const QString& AValue) {
  // Removing first keeps one declaration per property for a selector, and the new one lands at the
  // end of the rule. With several items on one selector the last value therefore stands.
  RemoveDeclaration(AText, AProperty);
  AText += AProperty + QLatin1Char(':') + AValue + QLatin1Char(';');
}

// The first item that writes to a selector settles its duration and delay, since later ones find
// the property present and leave it. Zero values are not written, because zero is the CSS default.
// Without the linear declaration the browser uses its default easing, so other interpolations are
// only approximated here.
void AddTransitions(QString& AText, const TVEKAnimationItem& AItem) {
  if (!Near(AItem.Duration, 0) && !AText.contains(QLatin1String("transition-duration:")))
    AText += QStringLiteral("transition-duration:%1s;").arg(N1(AItem.Duration));
  if (!Near(AItem.Delay, 0) && !AText.contains(QLatin1String("transition-delay:")))
    AText += QStringLiteral("transition-delay:%1s;").arg(N1(AItem.Delay));
  if (!AText.contains(QLatin1String("transition-timing-function:")) && AItem.Interpolation == TInterpolationType::Linear)
    AText += QStringLiteral("transition-timing-function:linear;");
}

// CSS keeps move, turn and scale in a single property, and a later declaration replaces the whole
// of it, so the three parts must be written together. The functions act on the object from right
// to left: it is scaled, then turned, then moved, which keeps the move free of the scale.
void SetTransform(QString& AText, const QString& ATranslate, const QString& ARotate, const QString& AScale) {
  RemoveDeclaration(AText, QStringLiteral("transform"));
  QString value = ATranslate;
  if (!ARotate.isEmpty()) value += QLatin1Char(' ') + ARotate;
  if (!AScale.isEmpty()) value += QLatin1Char(' ') + AScale;
  AText += QStringLiteral("transform:") + value + QLatin1Char(';');
}

QString GradientDefinition(const QString& AId, bool ALinear, Int64 ADirection, TAlphaColor AFirst, TAlphaColor ASecond) {
  QString d;
  if (ALinear) {
    TPointF start, stop;
    // The remainder brings the direction into the range of Integer, whatever the item holds; its
    // sign is kept, so -450 becomes -90. The points come back as fractions, and 0.5 is written as
    // 50%.
    GradientPoints(Integer(ADirection % 360), start, stop);
    d = QStringLiteral("<linearGradient id=\"%1\" x1=\"%2%\" y1=\"%3%\" x2=\"%4%\" y2=\"%5%\">")
            .arg(AId, QString::number(Round(start.X * 100.0)), QString::number(Round(start.Y * 100.0)),
                 QString::number(Round(stop.X * 100.0)), QString::number(Round(stop.Y * 100.0)));
  } else {
    d = QStringLiteral("<radialGradient id=\"%1\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">").arg(AId);
  }
  // The alpha goes into stop-opacity because the colour text is written without it.
  d += QStringLiteral("<stop offset=\"0%\" style=\"stop-color:%1;stop-opacity:%2\"></stop>").arg(Hex(AFirst), AlphaText(AFirst));
  d += QStringLiteral("<stop offset=\"100%\" style=\"stop-color:%1;stop-opacity:%2\"></stop>").arg(Hex(ASecond), AlphaText(ASecond));
  d += ALinear ? QStringLiteral("</linearGradient>") : QStringLiteral("</radialGradient>");
  return d;
}

// "ani(kind value1 value2 value3 =value4" for the kinds without a form of their own; the fourth value is
// percent-encoded behind "=" so that no blank, comma or semicolon of it reaches the property.
QString AnimationKindArgument(const TVEKAnimationItem& AItem) {
  // Seven significant digits suit a Single. Text such as "nan" or "inf" would not be a number to a
  // reader of the property, so it becomes 0.
  auto number = [](Single v) { return std::isfinite(v) ? QString::number(double(v), 'g', 7) : QStringLiteral("0"); };
  QString r = QStringLiteral("ani(%1 %2 %3 %4")
                  .arg(FormatName(TFormatNameGroup::AnimationKind, AItem.Kind), number(AItem.Value1), number(AItem.Value2),
                       QString::number(AItem.Value3));
  // Appended after the placeholders are filled, so the percent signs of the encoding cannot be
  // taken for markers. "a, b" becomes "a%2C%20b". The parenthesis stays open on return: the caller
  // adds the flags and closes it.
  if (!AItem.Value4.isEmpty()) r += QStringLiteral(" =") + QString::fromLatin1(QUrl::toPercentEncoding(AItem.Value4));
  return r;
}

}  // namespace

namespace {

// The selector tails that reach an object's stroke and fill, its SVG text, its HTML text and a group's
// children; the kind of object decides them.
struct TPartSelectors {
  // These tails are appended straight to a state or object selector, so the leading blank matters:
  // it makes them reach descendants at any depth, where ">" reaches direct children only.
  QString Shape = QStringLiteral(" *");
  QString SvgText = QStringLiteral(" text,tspan");
  QString HtmlText = QStringLiteral(" p,li,span");
  QString Group;
};

TPartSelectors PartSelectors(const TVEKObject& AObject) {
  TPartSelectors parts;
  // The callout is tested ahead of the general custom shape, so that its own choice between path
  // and rect applies. An object that fits no branch keeps the defaults above.
  if (const auto* callout = dynamic_cast<const TVEKCalloutShape*>(&AObject)) {
    parts.Shape = callout->Shape() ? QStringLiteral(">path") : QStringLiteral(">rect");
  } else if (const auto* shape = dynamic_cast<const TVEKCustomShape*>(&AObject); shape && shape->Shape()) {
    // The tail has to name the element that the body writer uses for the shape; a shape that is
    // neither rectangle nor ellipse is addressed as a path.
    if (dynamic_cast<const TRectangle*>(shape->Shape()))
      parts.Shape = QStringLiteral(">rect");
    else if (dynamic_cast<const TEllipse*>(shape->Shape()))
      parts.Shape = QStringLiteral(">ellipse");
    else
      parts.Shape = QStringLiteral(">path");
  } else if (dynamic_cast<const TVEKSvgImage*>(&AObject)) {
    // The picture is a nested svg element of its own, so stroke and fill must reach the elements
    // inside it.
    parts.Shape = QStringLiteral(" svg *");
    parts.HtmlText = QStringLiteral(" p,div,li,span");
  }
  // Tested apart from the chain above because it sets a different part. For other objects Group
  // stays empty, and the opacity rule then falls on the object itself.
  if (dynamic_cast<const TVEKGroup*>(&AObject)) parts.Group = QStringLiteral(" g");
  if (dynamic_cast<const TVEKCurvedText*>(&AObject)) {
    // An empty HtmlText tells TextColor to write no HTML rules at all.
    parts.SvgText = QStringLiteral(" text");
    parts.HtmlText.clear();
  }
  return parts;
}

// The rules one object's items write. Each kind's writer returns the item's entry of the property; `on` is
// the selector of the state that plays the item, empty where CSS cannot play it.
class TCssAnimation {
 public:
  // Takes down the resting transform of the object once. The object and the definition list are
  // held by reference and must outlive this helper; gradients go straight into that list, while
  // style rules stay here until the caller fetches them.
  TCssAnimation(const TVEKObject& AObject, QStringList& ADefinitions)
      : fObject(AObject), fDefinitions(ADefinitions), fSelf(QLatin1Char('#') + AObject.Name()),
        fParts(PartSelectors(AObject)), fPos(AObject.Position()) {
    const TPointF scale = AObject.Scale();
    // A part at its neutral value stays an empty string, which SetTransform leaves out or adds
    // nothing for.
    if (!Near(fPos.X, 0) || !Near(fPos.Y, 0))
      fBaseTranslate = QStringLiteral("translate(%1px,%2px)").arg(N1(fPos.X), N1(fPos.Y));
    if (!Near(scale.X, 1)) fBaseScale = QStringLiteral("scale(%1,%2)").arg(N2(scale.X), N2(scale.Y));
    fAngle = AObject.RotationAngle();
    // Brings the angle into -180..180, so 270 becomes -90. CSS interpolates between the plain
    // numbers, so the resting angle and the played one must both start from this same value. One
    // step is enough for angles between -540 and 540.
    if (fAngle > 180) fAngle -= 360;
    if (fAngle < -180) fAngle += 360;
    if (!Near(fAngle, 0)) fBaseRotate = QStringLiteral("rotate(%1deg)").arg(N1(fAngle));
    // By default the object turns and scales around its middle: 100 by 40 gives "50px 20px". A
    // spotlight uses the centre of its light instead.
    fOrigin = QStringLiteral("%1px %2px").arg(N1(AObject.Width() / 2.0), N1(AObject.Height() / 2.0));
    if (const auto* spot = dynamic_cast<const TVEKSpotlight*>(&AObject))
      fOrigin = QStringLiteral("%1px %2px").arg(N2(spot->SpotlightCenter().X), N2(spot->SpotlightCenter().Y));
    // From here on these three hold the running transform, which items change one after another,
    // while the fBase strings keep the resting one.
    fTranslate = fBaseTranslate;
    fRotate = fBaseRotate;
    fScale = fBaseScale;
  }

  const QString& Self() const { return fSelf; }
  const TRuleTable& Rules() const { return fRules; }
  // Call this before the item's writer, since SetBaseDuration reads the minimum of the items noted
  // so far. A duration of 0 brings the minimum to 0, after which no base duration is written.
  void NoteInteractive(const TVEKAnimationItem& AItem) { fMinDuration = std::min(fMinDuration, AItem.Duration); }

  QString ShowHide(const TVEKAnimationItem& AItem, const QString& AOn, const QString& AFlags) {
    const bool show = AItem.Kind == TAnimationKind::Show;
    if (!AOn.isEmpty()) {
      QString& text = fRules.Rule(AOn);
      // Visibility, unlike display, can take part in a CSS transition, so a delay or duration has
      // an effect. An item with neither gets no transition declarations, and no rule for the
      // resting state is written here.
      SetDeclaration(text, QStringLiteral("visibility"), show ? QStringLiteral("visible") : QStringLiteral("hidden"));
      if (!Near(AItem.Duration, 0) || !Near(AItem.Delay, 0)) AddTransitions(text, AItem);
    }
    return (show ? QStringLiteral("show(") : QStringLiteral("hide(")) + AFlags + QLatin1Char(')');
  }

  // A move, scale or turn leaves its transform to the items after it.
  QString Transform(const TVEKAnimationItem& AItem, const QString& AOn, const QString& AFlags) {
    QString entry;
    if (AItem.Kind == TAnimationKind::MoveBy) {
      entry = QStringLiteral("move(%1 %2%3)").arg(N1(AItem.Value1), N1(AItem.Value2), AFlags);
      // The property keeps the distance, CSS gets the destination. An object at (100, 50) moved by
      // (20, -10) gives the entry "move(20 -10" and translate(120px,40px). The sum starts from the
      // object's position, so a second move replaces the first instead of adding to it.
      fTranslate = QStringLiteral("translate(%1px,%2px)")
                       .arg(N1(double(fPos.X) + AItem.Value1), N1(double(fPos.Y) + AItem.Value2));
    } else if (AItem.Kind == TAnimationKind::ScaleBy) {
      entry = QStringLiteral("scale(%1 %2%3)").arg(N2(AItem.Value1), N2(AItem.Value2), AFlags);
      // Unlike move and turn, the factors are not combined with the object's own scale; they take
      // its place.
      fScale = QStringLiteral("scale(%1,%2)").arg(N2(AItem.Value1), N2(AItem.Value2));
    } else {
      entry = QStringLiteral("rotate(%1deg%2)").arg(N1(AItem.Value1), AFlags);
      // The turn is relative to the normalised angle: -90 turned by 45 gives rotate(-45deg).
      fRotate = QStringLiteral("rotate(%1deg)").arg(N1(fAngle + AItem.Value1));
    }
    // The running transform has changed by now even when no state plays the item, so a frame-scope
    // move still counts for a hover item that comes later in the stack.
    if (!AOn.isEmpty()) {
      QString& text = fRules.Rule(AOn);
      AddTransitions(text, AItem);
      SetTransform(text, fTranslate, fRotate, fScale);
      if (AItem.Kind != TAnimationKind::MoveBy && !fOrigin.isEmpty())
        SetDeclaration(text, QStringLiteral("transform-origin"), fOrigin);
    }
    // The resting rule is written for the frame scopes too, so the object has a transform to
    // return to. SetBaseDuration comes after AddTransitions because it replaces the duration that
    // was just added.
    QString& base = fRules.Rule(fSelf);
    AddTransitions(base, AItem);
    SetTransform(base, fBaseTranslate, fBaseRotate, fBaseScale);
    if (!fOrigin.isEmpty()) SetDeclaration(base, QStringLiteral("transform-origin"), fOrigin);
    SetBaseDuration(base);
    return entry;
  }

  // Stroke types: 0 none, 1 solid, 2 dashed, 3 dotted, 4 drawn along the path.
  QString Stroke(const TVEKAnimationItem& AItem, const QString& AOn, const QString& AFlags) {
    const Int64 type = IntegerOf(AItem.Value1);
    const TAlphaColor color = TAlphaColor(AItem.Value3);
    QString entry = QStringLiteral("stroke(") + QString::number(type);
    // Width and colour belong to types 1 to 4 only; the entry for another type holds just its
    // number.
    if (type >= 1 && type <= 4) entry += QLatin1Char(' ') + N1(AItem.Value2) + QLatin1Char(' ') + HexA(color);
    entry += AFlags + QLatin1Char(')');
    const QString width = N1(AItem.Value2);
    const QString stroke =
        QStringLiteral("stroke:%1;stroke-opacity:%2;stroke-width:%3px;").arg(Hex(color), AlphaText(color), width);
    const Int64 length = IntegerOf(fObject.CalculatePathLength());
    QString declarations;
    switch (type) {
      case 0: declarations = QStringLiteral("stroke:none;"); break;
      case 1: declarations = stroke; break;
      case 2:
        // A dash is three widths long with a gap of one: width 2 gives "6 2". The dotted type
        // gives a single number, which CSS uses for dash and gap alike.
        declarations = stroke + QStringLiteral("stroke-dasharray:%1 %2;").arg(N1(3.0 * AItem.Value2), width);
        break;
      case 3: declarations = stroke + QStringLiteral("stroke-dasharray:%1;").arg(width); break;
      case 4:
        // A dash as long as the path covers all of it. Together with the resting "0 length" below,
        // the transition lengthens the dash from nothing to the full outline. A path shorter than
        // one unit after rounding gets neither.
        if (length >= 1) declarations = stroke + QStringLiteral("stroke-dasharray:%1 %1;").arg(length);
        break;
      default: break;
    }
    if (!AOn.isEmpty()) {
      QString& text = fRules.Rule(AOn + fParts.Shape);
      AddTransitions(text, AItem);
      // Appended, not replaced: when two items share the selector, both sets stand in the rule and
      // CSS takes the later value of each property.
      text += declarations;
    }
    QString& rest = fRules.Rule(fSelf + fParts.Shape);
    SetBaseDuration(rest);
    // The butt cap keeps the zero-length dash invisible; a round or square cap would leave a dot
    // at the start of the path.
    if (type == 4 && length >= 1) rest += QStringLiteral("stroke-dasharray:0 %1;stroke-linecap:butt;").arg(length);
    return entry;
  }

  // Fill types: 0 none, 1 a colour, 2 a linear gradient, 3 a radial one.
  QString Fill(const TVEKAnimationItem& AItem, const QString& AOn, const QString& AGradientId, const QString& AFlags) {
    const Int64 type = IntegerOf(AItem.Value1);
    const TAlphaColor color = TAlphaColor(AItem.Value3);
    // A second colour that is no number is the first one, in the property and the gradient alike.
    TAlphaColor second = color;
    // The result can be ignored because a failed parse leaves second as it was.
    DecimalColor(AItem.Value4, second);
    QString entry = QStringLiteral("fill(") + QString::number(type);
    if (type == 1) entry += QLatin1Char(' ') + HexA(color);
    if (type == 2 || type == 3) entry += QLatin1Char(' ') + HexA(color) + QLatin1Char(' ') + HexA(second);
    if (type == 2) entry += QLatin1Char(' ') + QString::number(IntegerOf(AItem.Value2));
    entry += AFlags + QLatin1Char(')');
    QString declarations;
    if (type == 0) declarations = QStringLiteral("fill:none;");
    if (type == 1) declarations = QStringLiteral("fill:%1;fill-opacity:%2;").arg(Hex(color), AlphaText(color));
    // The gradient is defined only where a rule will refer to it. Items that CSS cannot play still
    // carry both colours and the direction in their entry.
    if ((type == 2 || type == 3) && !AOn.isEmpty()) {
      fDefinitions.append(GradientDefinition(AGradientId, type == 2, IntegerOf(AItem.Value2), color, second));
      declarations = QStringLiteral("fill:url(#%1);").arg(AGradientId);
    }
    if (!AOn.isEmpty()) {
      QString& text = fRules.Rule(AOn + fParts.Shape);
      AddTransitions(text, AItem);
      text += declarations;
    }
    SetBaseDuration(fRules.Rule(fSelf + fParts.Shape));
    return entry;
  }

  // SVG text takes a fill, HTML text a colour that outweighs its own.
  QString TextColor(const TVEKAnimationItem& AItem, const QString& AOn, const QString& AFlags) {
    const QString color = Hex(TAlphaColor(AItem.Value3));
    // The SVG and HTML parts get separate rules, since SVG text is painted with fill and ignores
    // color as its paint, while HTML text is the reverse. The alpha of the item's colour is not
    // written.
    if (!AOn.isEmpty()) {
      QString& text = fRules.Rule(AOn + fParts.SvgText);
      AddTransitions(text, AItem);
      text += QStringLiteral("fill:%1;").arg(color);
    }
    SetBaseDuration(fRules.Rule(fSelf + fParts.SvgText));
    if (!fParts.HtmlText.isEmpty()) {
      if (!AOn.isEmpty()) {
        QString& text = fRules.Rule(AOn + fParts.HtmlText);
        AddTransitions(text, AItem);
        text += QStringLiteral("color:%1 !important;").arg(color);
      }
      SetBaseDuration(fRules.Rule(fSelf + fParts.HtmlText));
    }
    return QStringLiteral("text(") + color + AFlags + QLatin1Char(')');
  }

  QString Opacity(const TVEKAnimationItem& AItem, const QString& AOn, const QString& AFlags) {
    if (!AOn.isEmpty()) {
      // For a group the rule goes to the g elements inside it. For other objects the tail is
      // empty, so this is the same rule that Transform and ShowHide write to, and the transition
      // times already there stay.
      QString& text = fRules.Rule(AOn + fParts.Group);
      AddTransitions(text, AItem);
      SetDeclaration(text, QStringLiteral("opacity"), N1(AItem.Value1));
    }
    SetBaseDuration(fRules.Rule(fSelf + fParts.Group));
    return QStringLiteral("opacity(%1%2)").arg(N1(AItem.Value1), AFlags);
  }

 private:
  // The way back from a played state takes the shortest interactive item's time.
  void SetBaseDuration(QString& AText) const {
    // 99 is the starting value and means that no interactive item was noted; with that or with 0
    // nothing is written.
    if (fMinDuration > 0 && fMinDuration < 99)
      SetDeclaration(AText, QStringLiteral("transition-duration"), N1(fMinDuration) + QLatin1Char('s'));
  }

  const TVEKObject& fObject;
  QStringList& fDefinitions;
  const QString fSelf;
  const TPartSelectors fParts;
  const TPointF fPos;
  double fAngle = 0;
  QString fOrigin, fBaseTranslate, fBaseRotate, fBaseScale, fTranslate, fRotate, fScale;
  TRuleTable fRules;
  Single fMinDuration = 99;
};

// The item's scope in the property, and the selector of the state that plays it with its gradient's id.
QString ScopeEntry(const TVEKAnimationItem& AItem, const QString& AName, const QString& ASelf, QString& AOn,
                   QString& AGradientId) {
  // AOn and AGradientId are filled for hover and click only. They stay empty for the frame scopes,
  // which is how the kind writers learn that there is no rule to write.
  const QString& trigger = AItem.Trigger;
  switch (AItem.Scope) {
    case TAnimationScope::FrameIn: return QStringLiteral("I");
    case TAnimationScope::FrameOut: return QStringLiteral("O");
    case TAnimationScope::Hover:
      // Three sources of a hover: no trigger means the object itself, "*" means the pointer
      // anywhere over the svg, and a name means a class that is toggled on this object. For object
      // A with trigger B the last gives "#A.B-hover".
      if (trigger.isEmpty())
        AOn = ASelf + QStringLiteral(":hover");
      else if (trigger == QLatin1String("*"))
        AOn = QStringLiteral("svg:hover ") + ASelf;
      else
        AOn = QStringLiteral("%1.%2-hover").arg(ASelf, trigger);
      AGradientId = AName + QStringLiteral(":hover:gradient");
      return QLatin1Char('H') + trigger;
    case TAnimationScope::Click:
      // A click has no lasting CSS state, so it is always a class. Without a trigger the object's
      // own name is used: "#A.A-click".
      AOn = QStringLiteral("%1.%2-click").arg(ASelf, trigger.isEmpty() ? AName : trigger);
      AGradientId = AOn + QStringLiteral(":click:gradient");
      return QLatin1Char('C') + trigger;
  }
  return QString();
}

}  // namespace

QString TVEKSvgWriter::BuildObjectCssAnimation(const TVEKObject& AObject) {
  if (AObject.AnimationStack().isEmpty()) return QString();
  const QString& name = AObject.Name();
  // Selectors and ids are made of names only.
  const bool named = TComponent::IsValidIdent(name);
  TCssAnimation css(AObject, fDefinitions);

  // The stack in the model's order (a stable sort: equal items keep their places); the object's own
  // stack is left as it is.
  QList<TVEKAnimationItem*> items = AObject.AnimationStack();
  SortAnimationItems(items);

  QString property;
  bool first = true;
  for (const TVEKAnimationItem* itemPtr : items) {
    const TVEKAnimationItem& item = *itemPtr;
    const bool interactive = item.Scope == TAnimationScope::Hover || item.Scope == TAnimationScope::Click;
    const QString& trigger = item.Trigger;
    if (interactive && !trigger.isEmpty() && trigger != QLatin1String("*") && !TComponent::IsValidIdent(trigger))
      continue;  // reported with the toggles
    // No toggle exists for a click on anything, so such an item is left out of the property as
    // well.
    if (item.Scope == TAnimationScope::Click && trigger == QLatin1String("*")) continue;

    // The separator comes after the skips above, so a skipped item leaves no stray comma behind.
    if (!first) property += QLatin1Char(',');
    first = false;
    QString flags;
    // Each flag brings its own leading blank, so the writers can append the text directly after
    // their last value.
    if (item.RepeatAni) flags += QStringLiteral(" repeat");
    if (item.ReverseAni) flags += QStringLiteral(" reverse");

    QString on, gradientId;
    property += ScopeEntry(item, name, css.Self(), on, gradientId);
    // With the selector cleared, the writers return their entry and leave the state rules and
    // gradients alone.
    if (!named) on.clear();
    if (interactive) css.NoteInteractive(item);
    // The fields ahead of the kind are scope, duration, delay, interpolation and
    // start-with-previous, such as "H,0.5,0," and two numbers. The interpolation is stored as the
    // number of its enumerator, so reordering that enumeration would change what saved documents
    // mean.
    property += QStringLiteral(",%1,%2,%3,%4,")
                    .arg(N2(item.Duration), N2(item.Delay), QString::number(int(item.Interpolation)),
                         QString::number(item.StartWithPrev ? 1 : 0));

    switch (item.Kind) {
      case TAnimationKind::Show:
      case TAnimationKind::Hide: property += css.ShowHide(item, on, flags); break;
      case TAnimationKind::MoveBy:
      case TAnimationKind::ScaleBy:
      case TAnimationKind::RotateBy: property += css.Transform(item, on, flags); break;
      case TAnimationKind::StrokeColor: property += css.Stroke(item, on, flags); break;
      case TAnimationKind::FillColor: property += css.Fill(item, on, gradientId, flags); break;
      case TAnimationKind::TextColor: property += css.TextColor(item, on, flags); break;
      case TAnimationKind::Opacity: property += css.Opacity(item, on, flags); break;
      default:
        // The kinds CSS does not play keep their kind and values for the re-import.
        property += AnimationKindArgument(item) + flags + QLatin1Char(')');
        break;
    }
  }

  // A selector that received nothing (the base duration of frame-scope items) writes no rule.
  if (named)
    for (const auto& [selector, declarations] : css.Rules().Rules())
      if (!declarations.isEmpty()) fStyles.append(QStringLiteral("%1 { %2 }").arg(selector, declarations));
  // first is still true when every item was skipped, and then no empty property is written.
  return first ? QString() : QStringLiteral("--mvl-ani:%1;").arg(property);
}
