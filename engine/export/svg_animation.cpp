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

QString N1(double v) { return FormatFloatTrimmed(Single(v), 1); }
QString N2(double v) { return FormatFloatTrimmed(Single(v), 2); }
QString Hex(TAlphaColor c) { return AlphaColorToHex(c, false); }
QString HexA(TAlphaColor c) { return AlphaColorToHex(c, true); }
QString AlphaText(TAlphaColor c) { return N2(double(c >> 24) / 255); }
// Equal within 1e-7 of the smaller magnitude, at least 1e-7.
bool Near(double a, double b) { return std::fabs(a - b) <= std::max(1e-7, 1e-7 * std::min(std::fabs(a), std::fabs(b))); }
Int64 IntegerOf(double v) { return std::isfinite(v) ? Round(std::clamp(v, -1e15, 1e15)) : 0; }

// The second colour of a gradient item: its text as a decimal integer.
bool DecimalColor(const QString& AText, TAlphaColor& AColor) {
  bool ok = false;
  const qlonglong v = AText.trimmed().toLongLong(&ok, 10);
  if (ok) AColor = TAlphaColor(quint32(v));
  return ok;
}

// Selectors with their declarations, in the order each selector was first used; looked up without
// regard to case.
class TRuleTable {
 public:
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
  const qsizetype at = AText.indexOf(AProperty + QLatin1Char(':'));
  if (at < 0) return;
  const qsizetype end = AText.indexOf(QLatin1Char(';'), at);
  if (end < 0) return;
  AText.remove(at, end - at + 1);
}

void SetDeclaration(QString& AText, const QString& AProperty, const QString& AValue) {
  RemoveDeclaration(AText, AProperty);
  AText += AProperty + QLatin1Char(':') + AValue + QLatin1Char(';');
}

void AddTransitions(QString& AText, const TVEKAnimationItem& AItem) {
  if (!Near(AItem.Duration, 0) && !AText.contains(QLatin1String("transition-duration:")))
    AText += QStringLiteral("transition-duration:%1s;").arg(N1(AItem.Duration));
  if (!Near(AItem.Delay, 0) && !AText.contains(QLatin1String("transition-delay:")))
    AText += QStringLiteral("transition-delay:%1s;").arg(N1(AItem.Delay));
  if (!AText.contains(QLatin1String("transition-timing-function:")) && AItem.Interpolation == TInterpolationType::Linear)
    AText += QStringLiteral("transition-timing-function:linear;");
}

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
    GradientPoints(Integer(ADirection % 360), start, stop);
    d = QStringLiteral("<linearGradient id=\"%1\" x1=\"%2%\" y1=\"%3%\" x2=\"%4%\" y2=\"%5%\">")
            .arg(AId, QString::number(Round(start.X * 100.0)), QString::number(Round(start.Y * 100.0)),
                 QString::number(Round(stop.X * 100.0)), QString::number(Round(stop.Y * 100.0)));
  } else {
    d = QStringLiteral("<radialGradient id=\"%1\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">").arg(AId);
  }
  d += QStringLiteral("<stop offset=\"0%\" style=\"stop-color:%1;stop-opacity:%2\"></stop>").arg(Hex(AFirst), AlphaText(AFirst));
  d += QStringLiteral("<stop offset=\"100%\" style=\"stop-color:%1;stop-opacity:%2\"></stop>").arg(Hex(ASecond), AlphaText(ASecond));
  d += ALinear ? QStringLiteral("</linearGradient>") : QStringLiteral("</radialGradient>");
  return d;
}

// "ani(kind value1 value2 value3 =value4" for the kinds without a form of their own; the fourth value is
// percent-encoded behind "=" so that no blank, comma or semicolon of it reaches the property.
QString AnimationKindArgument(const TVEKAnimationItem& AItem) {
  auto number = [](Single v) { return std::isfinite(v) ? QString::number(double(v), 'g', 7) : QStringLiteral("0"); };
  QString r = QStringLiteral("ani(%1 %2 %3 %4")
                  .arg(FormatName(TFormatNameGroup::AnimationKind, AItem.Kind), number(AItem.Value1), number(AItem.Value2),
                       QString::number(AItem.Value3));
  if (!AItem.Value4.isEmpty()) r += QStringLiteral(" =") + QString::fromLatin1(QUrl::toPercentEncoding(AItem.Value4));
  return r;
}

}  // namespace

QString TVEKSvgWriter::BuildObjectCssAnimation(const TVEKObject& AObject) {
  if (AObject.AnimationStack().isEmpty()) return QString();
  const QString& name = AObject.Name();
  // Selectors and ids are made of names only.
  const bool named = TComponent::IsValidIdent(name);

  // Selector parts.
  const QString O = QLatin1Char('#') + name;
  QString P = QStringLiteral(" *"), X = QStringLiteral(" text,tspan"), Q = QStringLiteral(" p,li,span"), G;
  const auto* curved = dynamic_cast<const TVEKCurvedText*>(&AObject);
  if (const auto* callout = dynamic_cast<const TVEKCalloutShape*>(&AObject)) {
    P = callout->Shape() ? QStringLiteral(">path") : QStringLiteral(">rect");
  } else if (const auto* shape = dynamic_cast<const TVEKCustomShape*>(&AObject); shape && shape->Shape()) {
    if (dynamic_cast<const TRectangle*>(shape->Shape()))
      P = QStringLiteral(">rect");
    else if (dynamic_cast<const TEllipse*>(shape->Shape()))
      P = QStringLiteral(">ellipse");
    else
      P = QStringLiteral(">path");
  } else if (dynamic_cast<const TVEKSvgImage*>(&AObject)) {
    P = QStringLiteral(" svg *");
    Q = QStringLiteral(" p,div,li,span");
  }
  if (dynamic_cast<const TVEKGroup*>(&AObject)) G = QStringLiteral(" g");
  if (curved) {
    X = QStringLiteral(" text");
    Q.clear();
  }

  // Base texts.
  const TPointF pos = AObject.Position(), scale = AObject.Scale();
  const QString baseTranslate = Near(pos.X, 0) && Near(pos.Y, 0)
                                    ? QString()
                                    : QStringLiteral("translate(%1px,%2px)").arg(N1(pos.X), N1(pos.Y));
  const QString baseScale = Near(scale.X, 1) ? QString() : QStringLiteral("scale(%1,%2)").arg(N2(scale.X), N2(scale.Y));
  double angle = AObject.RotationAngle();
  if (angle > 180) angle -= 360;
  if (angle < -180) angle += 360;
  const QString baseRotate = Near(angle, 0) ? QString() : QStringLiteral("rotate(%1deg)").arg(N1(angle));
  QString origin = QStringLiteral("%1px %2px").arg(N1(AObject.Width() / 2.0), N1(AObject.Height() / 2.0));
  if (const auto* spot = dynamic_cast<const TVEKSpotlight*>(&AObject))
    origin = QStringLiteral("%1px %2px").arg(N2(spot->SpotlightCenter().X), N2(spot->SpotlightCenter().Y));
  QString translate = baseTranslate, rotate = baseRotate, scaleText = baseScale;

  // The stack in the model's order (a stable sort: equal items keep their places); the object's own
  // stack is left as it is.
  QList<TVEKAnimationItem*> items = AObject.AnimationStack();
  SortAnimationItems(items);

  TRuleTable rules;
  QString property;
  Single minDuration = 99;
  bool first = true;
  auto setBaseDuration = [&](QString& text) {
    if (minDuration > 0 && minDuration < 99) SetDeclaration(text, QStringLiteral("transition-duration"), N1(minDuration) + QLatin1Char('s'));
  };
  auto objectTransform = [&](const TVEKAnimationItem& item) {
    QString& text = rules.Rule(O);
    AddTransitions(text, item);
    SetTransform(text, baseTranslate, baseRotate, baseScale);
    if (!origin.isEmpty()) SetDeclaration(text, QStringLiteral("transform-origin"), origin);
    setBaseDuration(text);
  };

  for (const TVEKAnimationItem* itemPtr : items) {
    const TVEKAnimationItem& item = *itemPtr;
    const bool interactive = item.Scope == TAnimationScope::Hover || item.Scope == TAnimationScope::Click;
    const QString& trigger = item.Trigger;
    if (interactive && !trigger.isEmpty() && trigger != QLatin1String("*") && !TComponent::IsValidIdent(trigger))
      continue;  // reported with the toggles
    if (item.Scope == TAnimationScope::Click && trigger == QLatin1String("*")) continue;

    if (!first) property += QLatin1Char(',');
    first = false;
    QString flags;
    if (item.RepeatAni) flags += QStringLiteral(" repeat");
    if (item.ReverseAni) flags += QStringLiteral(" reverse");

    QString S, gradientId;
    switch (item.Scope) {
      case TAnimationScope::FrameIn: property += QLatin1Char('I'); break;
      case TAnimationScope::FrameOut: property += QLatin1Char('O'); break;
      case TAnimationScope::Hover:
        property += QLatin1Char('H') + trigger;
        if (trigger.isEmpty())
          S = O + QStringLiteral(":hover");
        else if (trigger == QLatin1String("*"))
          S = QStringLiteral("svg:hover ") + O;
        else
          S = QStringLiteral("%1.%2-hover").arg(O, trigger);
        gradientId = name + QStringLiteral(":hover:gradient");
        break;
      case TAnimationScope::Click:
        property += QLatin1Char('C') + trigger;
        S = QStringLiteral("%1.%2-click").arg(O, trigger.isEmpty() ? name : trigger);
        gradientId = S + QStringLiteral(":click:gradient");
        break;
    }
    if (!named) S.clear();
    if (interactive) minDuration = std::min(minDuration, item.Duration);
    property += QStringLiteral(",%1,%2,%3,%4,")
                    .arg(N2(item.Duration), N2(item.Delay), QString::number(int(item.Interpolation)),
                         QString::number(item.StartWithPrev ? 1 : 0));

    switch (item.Kind) {
      case TAnimationKind::Show:
      case TAnimationKind::Hide: {
        const bool show = item.Kind == TAnimationKind::Show;
        property += (show ? QStringLiteral("show(") : QStringLiteral("hide(")) + flags + QLatin1Char(')');
        if (!S.isEmpty()) {
          QString& text = rules.Rule(S);
          SetDeclaration(text, QStringLiteral("visibility"), show ? QStringLiteral("visible") : QStringLiteral("hidden"));
          if (!Near(item.Duration, 0) || !Near(item.Delay, 0)) AddTransitions(text, item);
        }
        break;
      }
      case TAnimationKind::MoveBy:
      case TAnimationKind::ScaleBy:
      case TAnimationKind::RotateBy: {
        if (item.Kind == TAnimationKind::MoveBy) {
          property += QStringLiteral("move(%1 %2%3)").arg(N1(item.Value1), N1(item.Value2), flags);
          translate = QStringLiteral("translate(%1px,%2px)").arg(N1(double(pos.X) + item.Value1), N1(double(pos.Y) + item.Value2));
        } else if (item.Kind == TAnimationKind::ScaleBy) {
          property += QStringLiteral("scale(%1 %2%3)").arg(N2(item.Value1), N2(item.Value2), flags);
          scaleText = QStringLiteral("scale(%1,%2)").arg(N2(item.Value1), N2(item.Value2));
        } else {
          property += QStringLiteral("rotate(%1deg%2)").arg(N1(item.Value1), flags);
          rotate = QStringLiteral("rotate(%1deg)").arg(N1(angle + item.Value1));
        }
        if (!S.isEmpty()) {
          QString& text = rules.Rule(S);
          AddTransitions(text, item);
          SetTransform(text, translate, rotate, scaleText);
          if (item.Kind != TAnimationKind::MoveBy && !origin.isEmpty())
            SetDeclaration(text, QStringLiteral("transform-origin"), origin);
        }
        objectTransform(item);
        break;
      }
      case TAnimationKind::StrokeColor: {
        const Int64 type = IntegerOf(item.Value1);
        const TAlphaColor c = TAlphaColor(item.Value3);
        property += QStringLiteral("stroke(") + QString::number(type);
        if (type >= 1 && type <= 4) property += QLatin1Char(' ') + N1(item.Value2) + QLatin1Char(' ') + HexA(c);
        property += flags + QLatin1Char(')');
        const QString W = N1(item.Value2);
        const QString stroke = QStringLiteral("stroke:%1;stroke-opacity:%2;stroke-width:%3px;").arg(Hex(c), AlphaText(c), W);
        const Int64 length = IntegerOf(AObject.CalculatePathLength());
        QString D;
        switch (type) {
          case 0: D = QStringLiteral("stroke:none;"); break;
          case 1: D = stroke; break;
          case 2: D = stroke + QStringLiteral("stroke-dasharray:%1 %2;").arg(N1(3.0 * item.Value2), W); break;
          case 3: D = stroke + QStringLiteral("stroke-dasharray:%1;").arg(W); break;
          case 4:
            if (length >= 1) D = stroke + QStringLiteral("stroke-dasharray:%1 %1;").arg(length);
            break;
          default: break;
        }
        if (!S.isEmpty()) {
          QString& text = rules.Rule(S + P);
          AddTransitions(text, item);
          text += D;
        }
        QString& rest = rules.Rule(O + P);
        setBaseDuration(rest);
        if (type == 4 && length >= 1) rest += QStringLiteral("stroke-dasharray:0 %1;stroke-linecap:butt;").arg(length);
        break;
      }
      case TAnimationKind::FillColor: {
        const Int64 type = IntegerOf(item.Value1);
        const TAlphaColor c = TAlphaColor(item.Value3);
        // A second colour that is no number is the first one, in the property and the gradient alike.
        TAlphaColor second = c;
        DecimalColor(item.Value4, second);
        property += QStringLiteral("fill(") + QString::number(type);
        if (type == 1) property += QLatin1Char(' ') + HexA(c);
        if (type == 2 || type == 3) property += QLatin1Char(' ') + HexA(c) + QLatin1Char(' ') + HexA(second);
        if (type == 2) property += QLatin1Char(' ') + QString::number(IntegerOf(item.Value2));
        property += flags + QLatin1Char(')');
        QString D;
        if (type == 0) D = QStringLiteral("fill:none;");
        if (type == 1) D = QStringLiteral("fill:%1;fill-opacity:%2;").arg(Hex(c), AlphaText(c));
        if ((type == 2 || type == 3) && !S.isEmpty()) {
          fDefinitions.append(GradientDefinition(gradientId, type == 2, IntegerOf(item.Value2), c, second));
          D = QStringLiteral("fill:url(#%1);").arg(gradientId);
        }
        if (!S.isEmpty()) {
          QString& text = rules.Rule(S + P);
          AddTransitions(text, item);
          text += D;
        }
        setBaseDuration(rules.Rule(O + P));
        break;
      }
      case TAnimationKind::TextColor: {
        const TAlphaColor c = TAlphaColor(item.Value3);
        property += QStringLiteral("text(") + Hex(c) + flags + QLatin1Char(')');
        if (!S.isEmpty()) {
          QString& text = rules.Rule(S + X);
          AddTransitions(text, item);
          text += QStringLiteral("fill:%1;").arg(Hex(c));
        }
        setBaseDuration(rules.Rule(O + X));
        if (!Q.isEmpty()) {
          if (!S.isEmpty()) {
            QString& text = rules.Rule(S + Q);
            AddTransitions(text, item);
            text += QStringLiteral("color:%1 !important;").arg(Hex(c));
          }
          setBaseDuration(rules.Rule(O + Q));
        }
        break;
      }
      case TAnimationKind::Opacity:
        property += QStringLiteral("opacity(%1%2)").arg(N1(item.Value1), flags);
        if (!S.isEmpty()) {
          QString& text = rules.Rule(S + G);
          AddTransitions(text, item);
          SetDeclaration(text, QStringLiteral("opacity"), N1(item.Value1));
        }
        setBaseDuration(rules.Rule(O + G));
        break;
      default:
        // The kinds CSS does not play keep their kind and values for the re-import.
        property += AnimationKindArgument(item) + flags + QLatin1Char(')');
        break;
    }
  }

  // A selector that received nothing (the base duration of frame-scope items) writes no rule.
  if (named)
    for (const auto& [selector, declarations] : rules.Rules())
      if (!declarations.isEmpty()) fStyles.append(QStringLiteral("%1 { %2 }").arg(selector, declarations));
  return first ? QString() : QStringLiteral("--mvl-ani:%1;").arg(property);
}
