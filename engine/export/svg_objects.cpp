// The group of one object in the standalone SVG: its attributes, the custom properties the re-import
// reads, and the bodies of lines and path shapes.

#include "engine/export/exporter.h"
#include "engine/export/html_objects.h"
#include "engine/export/svg_scripts.h"
#include "engine/export/svg_writer.h"
#include "engine/format/image_effect_list.h"
#include "engine/format/project_text.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/link.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/numeric.h"
#include "platform/path_data.h"
#include "platform/shapes.h"
#include "platform/svg/svg_text_path.h"

#include <QFont>

#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <memory>

namespace {

QString Num(Single v) { return FormatFloatTrimmed(v, 2); }
QString Attr(const char* AName, const QString& AValue) {
  return QLatin1Char(' ') + QLatin1String(AName) + QStringLiteral("=\"") + AValue + QLatin1Char('"');
}
// A file name as a custom property value: percent-encoded, so that no quote, blank or semicolon of it
// ends the value or the attribute.
QString PropertyText(const QString& AText) { return QString::fromLatin1(QUrl::toPercentEncoding(AText)); }
// Text for a single-quoted string inside a double-quoted attribute.
QString ScriptArg(const QString& AText) { return XmlEscape(SvgScriptString(AText)); }

const char* const kCapSizeNames[] = {"normal", "small", "large", "extralarge"};
const char* const kCapNames[] = {"none", "circle", "square", "diamond", "arrow"};
const char* const kLineTypeNames[] = {"curved", "bent", "smoothcurved", "scurved", "zigzag"};
const char* const kStepTypeNames[] = {"stepdrop", "stepdropeye", "stepcircle", "steprect", "stepcustom"};
const char* const kVAlignNames[] = {"top", "middle", "bottom"};
// By TStrokeDash.
const char* const kDashNames[] = {"solid", "dash", "dot", "dashdot", "dashdotdot", "custom"};

template <size_t N>
QLatin1String NameOf(const char* const (&ANames)[N], size_t AIndex) {
  return QLatin1String(AIndex < N ? ANames[AIndex] : ANames[0]);
}

// The path text of a shape's own outline data ("" without a free path).
QString ShapePathText(const TShape* AShape) {
  if (const auto* path = dynamic_cast<const TPath*>(AShape)) return path->Data().Data();
  return QString();
}

QString CursorStyle(TCursor ACursor, bool AHasActions) {
  switch (ACursor) {
    case -21: return QStringLiteral("cursor:pointer");
    case -20: return QStringLiteral("cursor:help");
    case 3: return QStringLiteral("cursor:grab");
    case 4: return QStringLiteral("cursor:zoom-in");
    case 5: return QStringLiteral("cursor:zoom-out");
    case 0: return AHasActions ? QStringLiteral("cursor:auto") : QString();
    default: return QString();
  }
}

QString GroupTransform(const TVEKObject& AObject) {
  QStringList parts;
  const TPointF p = AObject.Position();
  if (p.X != 0 || p.Y != 0) parts << QStringLiteral("translate(%1 %2)").arg(Num(p.X), Num(p.Y));
  Single angle = AObject.RotationAngle();
  if (angle > 180) angle -= 360;
  if (angle < -180) angle += 360;
  const TPointF s = AObject.Scale();
  if (angle != 0) {
    // The object turns about its centre after scaling, so the centre is the scaled one.
    const TPointF c = AObject.RotationCenter();
    parts << QStringLiteral("rotate(%1 %2 %3)")
                 .arg(Num(angle), Num(c.X * AObject.Width() * s.X), Num(c.Y * AObject.Height() * s.Y));
  }
  if (s.X != 1 || s.Y != 1) {
    parts << (s.X == s.Y ? QStringLiteral("scale(%1)").arg(FormatFloatTrimmed(s.X, 6))
                         : QStringLiteral("scale(%1 %2)").arg(FormatFloatTrimmed(s.X, 6), FormatFloatTrimmed(s.Y, 6)));
  }
  return parts.join(QLatin1Char(' '));
}

// The characters of a curved text placed along its curve as the canvas lays them out, each its own
// text element turned to the curve: a group in the text's format, or empty without characters.
QString CurvedTextGlyphs(const TVEKCurvedText& AText) {
  TVEKTextFormat f;
  AText.GetPlainTextFormat(f);
  std::unique_ptr<TPathData> curve = AText.Shape() ? AText.PathDataFromShape(AText.Shape(), true) : nullptr;
  if (!curve || curve->IsEmpty()) return QString();
  curve->FitToRect(TRectF(0, 0, AText.Width(), AText.Height()));
  TTextPathRun run;
  run.Text = AText.GetPlainText(0);
  run.Font = QFont(f.FontName);
  run.Font.setBold(f.bold == 1);
  run.Font.setItalic(f.italic == 1);
  run.Font.setUnderline(f.underline == 1);
  run.FontSize = f.FontSize;
  TTextPathPlacement placement;
  if (f.Align == 1) {
    placement.StartOffset = 50;
    placement.OffsetIsPercent = true;
    placement.Anchor = TTextPathAnchor::Middle;
  } else if (f.Align == 2) {
    placement.StartOffset = 100;
    placement.OffsetIsPercent = true;
    placement.Anchor = TTextPathAnchor::End;
  }
  const std::vector<TTextPathGlyph> glyphs = LayoutTextOnPath(*curve, {run}, placement);
  QString out;
  for (const TTextPathGlyph& g : glyphs) {
    // Blanks show as the gap they leave; characters XML cannot hold are left out.
    bool writable = !g.Text.trimmed().isEmpty();
    for (qsizetype i = 0; writable && i < g.Text.size(); ++i) {
      const QChar c = g.Text.at(i);
      if (c.isHighSurrogate() && i + 1 < g.Text.size() && g.Text.at(i + 1).isLowSurrogate()) {
        ++i;
        continue;
      }
      writable = !(c.unicode() < 0x20 || c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF);
    }
    if (!writable) continue;
    out += QStringLiteral("<text x=\"%1\" transform=\"translate(%2 %3) rotate(%4)\">%5</text>")
               .arg(Num(Single(-g.Advance / 2)), Num(g.Position.X), Num(g.Position.Y), Num(Single(g.Angle)),
                    XmlEscape(g.Text));
  }
  if (out.isEmpty()) return QString();
  QString style = QStringLiteral("font-family:%1;font-size:%2px;fill:%3")
                      .arg(XmlEscape(FirstFontName(f.FontName).contains(QLatin1Char(' '))
                                         ? QLatin1Char('\'') + FirstFontName(f.FontName) + QLatin1Char('\'')
                                         : FirstFontName(f.FontName)),
                           QString::number(f.FontSize), AlphaColorToHex(TAlphaColor(f.Color), false));
  if (f.bold == 1) style += QStringLiteral(";font-weight:bold");
  if (f.italic == 1) style += QStringLiteral(";font-style:italic");
  if (f.underline == 1) style += QStringLiteral(";text-decoration:underline");
  return QStringLiteral("<g class=\"mvlglyphs\" style=\"%1\">%2</g>").arg(style, out);
}

}  // namespace

namespace {

// A rounded rectangle's outline starts in SVG after its top-left corner, on the canvas before it: a dashed
// one is shifted by the corner's length so that its dashes fall where the canvas draws them.
QString RoundedDashOffset(const TVEKCustomShape& AShape, const TRectF& ARect, const TRectangle& AGeometry) {
  const TVEKOutlineBrush* s = AShape.Stroke();
  if (!s || s->Kind() == TBrushKind::None || !(s->Thickness() > 0) || SvgDashArray(s->DashArray(), s->Thickness()).isEmpty())
    return QString();
  TPathData outline;
  outline.AddRectangle(ARect, AGeometry.XRadius(), AGeometry.YRadius(), AGeometry.Corners(), AGeometry.CornerType());
  // The corner: from the first point up to where the top side begins.
  const TPathData corner = outline.Flattened(0.05f);
  double length = 0;
  if (corner.Count() == 0 || corner[0].Point.Y <= ARect.Top) return QString();
  for (int i = 1; i < corner.Count(); ++i) {
    const TPathPoint& p = corner[i];
    if (p.Kind != TPathPointKind::LineTo) break;
    const TPointF d = p.Point - corner[i - 1].Point;
    length += std::hypot(double(d.X), double(d.Y));
    if (p.Point.Y <= ARect.Top) break;
  }
  return length > 0 ? QStringLiteral(" stroke-dashoffset=\"%1\"").arg(Num(Single(length))) : QString();
}

}  // namespace

namespace {

// Whether a translucent object is drawn by one shape element alone, fill and stroke both shown: no text,
// children, shadow or animation (which may change the opacity of the whole group).
bool FoldsOpacity(const TVEKObject& AObject, const QString& AShadow) {
  const auto* shape = dynamic_cast<const TVEKCustomShape*>(&AObject);
  if (!shape || !(AObject.Opacity() < 1) || !AShadow.isEmpty() || !AObject.AnimationStack().isEmpty()) return false;
  if (!dynamic_cast<const TVEKShape*>(shape) || dynamic_cast<const TVEKCalloutShape*>(shape)) return false;
  if (ChildObjects(AObject).begin() != ChildObjects(AObject).end() || !shape->Shape()) return false;
  if (const auto* text = dynamic_cast<const TVEKTextShape*>(shape); text && !text->GetPlainText(0).trimmed().isEmpty()) return false;
  const TVEKOutlineBrush* s = shape->Stroke();
  return shape->FillType() != TVEKCustomShape::TFillType::None && s && s->Kind() != TBrushKind::None && s->Thickness() > 0;
}

// The attributes with AName set to the colour's alpha times AOpacity, in as many decimals as it takes to
// read the alpha back when the value is divided by the opacity.
QString WithFoldedOpacity(const QString& AAttributes, const char* AName, TAlphaColor AColor, Single AOpacity) {
  QString out = AAttributes;
  out.remove(QRegularExpression(QStringLiteral("\\s*%1=\"[^\"]*\"").arg(QLatin1String(AName))));
  const double opacity = double(Num(AOpacity).toDouble());
  const double value = double(AColor >> 24) / 255 * opacity;
  QString text;
  for (int decimals = 2; decimals <= 6; ++decimals) {
    text = FormatFloatTrimmed(Single(value), decimals);
    if (opacity > 0 && Round(text.toDouble() / opacity * 255) == Int64(AColor >> 24)) break;
  }
  return out + QStringLiteral(" %1=\"%2\"").arg(QLatin1String(AName), text);
}

}  // namespace

QString TVEKSvgWriter::GroupActions(const TVEKObject& AObject, const QString& AClickToggles,
                                    const QString& AHoverToggles) {
  QString actions;
  const QString& href = AObject.Href();
  if (!href.isEmpty()) {
    QString onclick;
    QString code;
    if (!IsScriptLink(href, &code)) {
      const QString& target = AObject.HrefTarget();
      if (target.compare(QLatin1String("_lightbox"), Qt::CaseInsensitive) == 0) {
        const TVEKCanvas& canvas = *fExporter.Canvas();
        const bool frame = dynamic_cast<const TVEKWebFrame*>(&AObject) != nullptr;
        const Int64 w = Round(frame ? AObject.Width() : canvas.Width());
        const Int64 h = Round(frame ? AObject.Height() : canvas.Height());
        onclick = QStringLiteral("mvlShowLightbox('%1',%2,%3,'%4');")
                      .arg(ScriptArg(href), QString::number(w), QString::number(h), ScriptArg(AObject.HrefTitle()));
        if (!HasScript(QStringLiteral("mvlShowLightbox("))) fScripts.append(SvgLightboxScript());
      } else if (!target.isEmpty()) {
        onclick = QStringLiteral("window.open('%1','%2');").arg(ScriptArg(href), ScriptArg(target));
      } else {
        onclick = QStringLiteral("window.location.href='%1';").arg(ScriptArg(href));
      }
    } else {
      // The re-import keeps the ";" in the link: it is added once, not at every save.
      onclick = XmlEscape(code) + (code.trimmed().endsWith(QLatin1Char(';')) ? QString() : QStringLiteral(";"));
    }
    actions = Attr("role", QStringLiteral("link")) +
              Attr("tabindex", QString::number(++fTabIndex)) + Attr("onclick", onclick);
  }
  if (!AClickToggles.isEmpty()) {
    if (actions.isEmpty())
      actions = Attr("onclick", AClickToggles);
    else
      actions.insert(actions.size() - 1, AClickToggles);
  }
  if (!AHoverToggles.isEmpty())
    actions += Attr("onmouseenter", AHoverToggles) + Attr("onmouseleave", AHoverToggles);
  return actions;
}

QString TVEKSvgWriter::CustomProperties(const TVEKObject& AObject) {
  QString p = QStringLiteral("--mvl-w:%1;--mvl-h:%2;").arg(Num(AObject.Width()), Num(AObject.Height()));
  if (AObject.Magnetic()) p += QStringLiteral("--mvl-magnetic:true;");
  if (!AObject.AnimationStack().isEmpty()) p += BuildObjectCssAnimation(AObject);
  if (const auto* text = dynamic_cast<const TVEKTextShape*>(&AObject)) {
    p += QStringLiteral("--mvl-valign:%1;").arg(NameOf(kVAlignNames, size_t(text->VAlign())));
    if (!text->IsHTML()) p += QStringLiteral("--mvl-plaintext:true;");
    // A text box is read back sized by its text unless the document says it has a size of its own.
    if (dynamic_cast<const TVEKText*>(text) && !dynamic_cast<const TVEKTable*>(text) && !text->AutoSize())
      p += QStringLiteral("--mvl-autosize:false;");
    p += ExactHtmlProperty(*text);
  }
  if (const auto* callout = dynamic_cast<const TVEKCalloutShape*>(&AObject)) {
    QStringList points;
    for (Integer i = 0; i < callout->PointerPointsCount(); ++i) {
      if (!callout->ValidPointerPoint(i)) continue;
      const TPointF pt = callout->GetPointerPoint(i);
      points << Num(pt.X) + QLatin1Char(',') + Num(pt.Y);
    }
    if (!points.isEmpty()) p += QStringLiteral("--mvl-pointers:%1;").arg(points.join(QLatin1Char(' ')));
    if (const auto* step = dynamic_cast<const TVEKStepCallout*>(callout)) {
      p += QStringLiteral("--mvl-steptype:%1;").arg(NameOf(kStepTypeNames, size_t(step->StepType())));
    } else if (const auto* rect = dynamic_cast<const TRectangle*>(callout->Shape())) {
      p += QStringLiteral("--mvl-callouttype:rectangle;--mvl-rx:%1;--mvl-ry:%2;").arg(Num(rect->XRadius()), Num(rect->YRadius()));
    } else if (dynamic_cast<const TEllipse*>(callout->Shape())) {
      p += QStringLiteral("--mvl-callouttype:ellipse;");
    } else {
      p += QStringLiteral("--mvl-callouttype:path(%1);").arg(ShapePathText(callout->Shape()));
    }
  }
  if (const auto* line = dynamic_cast<const TVEKLine*>(&AObject)) {
    p += QStringLiteral("--mvl-linetype:%1;").arg(NameOf(kLineTypeNames, size_t(line->LineStyle())));
    if (line->MiddleOffset() != 0) p += QStringLiteral("--mvl-offset:%1;").arg(Num(line->MiddleOffset()));
    // A cap size is kept also while its cap is off, unless it is the size a document without one gives.
    const auto unnamed = NameToEnum<TVEKLine::TLineCapSize>(QString(), TFormatNameGroup::LineCapSize);
    if (line->StartCap() == TVEKLine::TLineCap::lcNone && line->StartCapSize() != unnamed)
      p += QStringLiteral("--mvl-startcapsize:%1;").arg(NameOf(kCapSizeNames, size_t(line->StartCapSize())));
    if (line->EndCap() == TVEKLine::TLineCap::lcNone && line->EndCapSize() != unnamed)
      p += QStringLiteral("--mvl-endcapsize:%1;").arg(NameOf(kCapSizeNames, size_t(line->EndCapSize())));
    if (line->StartCap() != TVEKLine::TLineCap::lcNone)
      p += QStringLiteral("--mvl-startcap:%1;--mvl-startcapsize:%2;")
               .arg(NameOf(kCapNames, size_t(line->StartCap())), NameOf(kCapSizeNames, size_t(line->StartCapSize())));
    if (line->EndCap() != TVEKLine::TLineCap::lcNone)
      p += QStringLiteral("--mvl-endcap:%1;--mvl-endcapsize:%2;")
               .arg(NameOf(kCapNames, size_t(line->EndCap())), NameOf(kCapSizeNames, size_t(line->EndCapSize())));
  }
  if (const auto* spot = dynamic_cast<const TVEKSpotlight*>(&AObject)) {
    QString type;
    if (dynamic_cast<const TEllipse*>(spot->Shape()))
      type = QStringLiteral("ellipse");
    else if (const auto* rect = dynamic_cast<const TRectangle*>(spot->Shape()))
      type = rect->XRadius() == 0 ? QStringLiteral("rectangle") : QStringLiteral("roundrect");
    else
      type = QStringLiteral("path(%1)").arg(ShapePathText(spot->Shape()));
    const TPointF c = spot->SpotlightCenter(), s = spot->SpotlightSize();
    p += QStringLiteral("--mvl-spotlighttype:%1;--mvl-center:%2,%3;--mvl-size:%4,%5;")
             .arg(type, Num(c.X), Num(c.Y), Num(s.X), Num(s.Y));
  }
  if (const auto* svg = dynamic_cast<const TVEKSvgImage*>(&AObject); svg && !svg->ImageName().isEmpty())
    p += QStringLiteral("--mvl-imagename:%1;").arg(PropertyText(svg->ImageName()));
  // The group turns by the angle within a half turn either way; the object keeps its own.
  if (const Single angle = AObject.RotationAngle(); angle > 180 || angle < -180)
    p += QStringLiteral("--mvl-rotation:%1;").arg(Num(angle));
  if (const auto* image = dynamic_cast<const TVEKCustomImage*>(&AObject)) {
    if (image->ImageBorderRadius() >= 1) p += QStringLiteral("--mvl-border-radius:%1;").arg(image->ImageBorderRadius());
    if (!image->ImageName().isEmpty()) p += QStringLiteral("--mvl-imagename:%1;").arg(PropertyText(image->ImageName()));
    // A picture drawn with its effects or skew shows as rendered; the picture it is made from goes into a
    // symbol of its own, with what was done to it, for the re-import.
    TMemoryStream* data = const_cast<TVEKCustomImage*>(image)->ImageData();
    if ((!image->SkewZero() || !image->ImageEffects().isEmpty()) && data && data->Size() > 0) {
      const TRect R = image->OrgBitmapRect();
      const QString id = WriteImageSymbol(image->ImageName(), image->Bitmap(), data, R, R.Width(), R.Height(), false, true);
      const TRectF c = image->ImageCliprect();
      // By number: a style value holds no colon.
      p += QStringLiteral("--mvl-source:%1;").arg(id.mid(id.indexOf(QLatin1Char(':')) + 1));
      if (!c.IsEmpty()) p += QStringLiteral("--mvl-crop:%1,%2,%3,%4;").arg(Num(c.Left), Num(c.Top), Num(c.Right), Num(c.Bottom));
      if (!image->SkewZero()) {
        QStringList points;
        for (int i = 0; i < 4; ++i) points << Num(image->GetSkewPoint(i).X) + QLatin1Char(',') + Num(image->GetSkewPoint(i).Y);
        p += QStringLiteral("--mvl-skew:%1;").arg(points.join(QLatin1Char(' ')));
      }
      // The outline in its own units: the clip element beside the picture is the skewed one.
      if (!image->ImageClipShape().IsEmpty())
        p += QStringLiteral("--mvl-clipshape:%1;").arg(image->ImageClipShape().Data().trimmed());
      if (!image->ImageEffects().isEmpty()) {
        TMemoryStream list;
        WriteImageEffects(list, image->ImageEffects(), 0);
        p += QStringLiteral("--mvl-effects:%1;").arg(QString::fromLatin1(list.Bytes().toBase64()));
      }
    }
    if (const auto* cursor = dynamic_cast<const TVEKCursor*>(image); cursor && !(cursor->Hotspot() == TPointF(0, 0)))
      p += QStringLiteral("--mvl-hotspot:%1,%2;").arg(Num(cursor->Hotspot().X), Num(cursor->Hotspot().Y));
  }
  if (const auto* shape = dynamic_cast<const TVEKCustomShape*>(&AObject)) {
    // The outline as the shape keeps it: the drawn one is fitted inside the border.
    if (!dynamic_cast<const TVEKCalloutShape*>(shape) && !dynamic_cast<const TVEKSpotlight*>(shape)) {
      if (!shape->Shape())
        p += QStringLiteral("--mvl-shape:none;");
      else if (const auto* path = dynamic_cast<const TPath*>(shape->Shape()))
        p += QStringLiteral("--mvl-path:%1;").arg(path->Data().Data().trimmed());
    }
    if (shape->FillType() == TVEKCustomShape::TFillType::Bitmap && shape->FillImageData())
      p += QStringLiteral("--mvl-fillimage:%1;").arg(PropertyText(shape->FillImageName()));
    if (shape->FillDefault()) p += QStringLiteral("--mvl-filldefault:true;");
    {
      // The colours the fill keeps but does not show: the gradient's stops say both, a colour fill its
      // first (the second then follows it at alpha 0 unless set otherwise), other fills neither.
      using F = TVEKCustomShape::TFillType;
      const F type = shape->FillType();
      const TAlphaColor c1 = shape->FillColor(), c2 = shape->FillColor2();
      const bool gradient = type == F::GradientLinear || type == F::GradientRadial;
      const bool said = gradient || (type == F::Color ? c2 == (c1 & 0x00FFFFFF) : c1 == 0xFFFFFFFF && c2 == 0x00FFFFFF);
      if (!said) p += QStringLiteral("--mvl-fillcolors:%1,%2;").arg(AlphaColorToHexWithAlpha(c1), AlphaColorToHexWithAlpha(c2));
    }
    // An effect fill shows what lies beneath: the pattern is its picture of now, the effect is what it is.
    using F = TVEKCustomShape::TFillType;
    const F type = shape->FillType();
    if (type == F::EffectBlur || type == F::EffectPixelate || type == F::EffectMagnify)
      p += QStringLiteral("--mvl-filleffect:%1,%2;")
               .arg(type == F::EffectBlur ? QStringLiteral("blur") : type == F::EffectPixelate ? QStringLiteral("pixelate")
                                                                                                : QStringLiteral("magnify"),
                    FormatFloatTrimmed(shape->FillEffectSize(), 4));
  }
  // A stroke that is off keeps its colour and width, which no attribute says; so does the stroke of a
  // link area or a group, which draw none, with its dash and cap.
  const bool undrawn = dynamic_cast<const TVEKLink*>(&AObject) || dynamic_cast<const TVEKGroup*>(&AObject);
  if (const TVEKOutlineBrush* s = AObject.Stroke(); s && (s->Kind() == TBrushKind::None || !(s->Thickness() > 0))) {
    if (s->Color() != TAlphaColors::Black || s->Thickness() != 0)
      p += QStringLiteral("--mvl-strokeoff:%1,%2,%3;")
               .arg(s->Kind() == TBrushKind::None ? QStringLiteral("none") : QStringLiteral("solid"),
                    AlphaColorToHexWithAlpha(s->Color()), Num(s->Thickness()));
  } else if (s && undrawn) {
    p += QStringLiteral("--mvl-strokeoff:solid,%1,%2,%3,%4;")
             .arg(AlphaColorToHexWithAlpha(s->Color()), Num(s->Thickness()), NameOf(kDashNames, size_t(s->Dash())),
                  s->Cap() == TStrokeCap::Round ? QStringLiteral("round") : QStringLiteral("flat"));
  }
  // The links to the colour scheme's stroke, which the stroke attributes cannot say.
  if (AObject.StrokeDefault() || AObject.StrokeWidthDefault() || AObject.StrokeColorDefault())
    p += QStringLiteral("--mvl-strokedefaults:%1,%2,%3;")
             .arg(AObject.StrokeDefault() ? 1 : 0)
             .arg(AObject.StrokeWidthDefault() ? 1 : 0)
             .arg(AObject.StrokeColorDefault() ? 1 : 0);
  return p;
}

void TVEKSvgWriter::WriteObjectSvg(TStream& ABody, const TVEKObject& AObject) {
  if (dynamic_cast<const TVEKFrame*>(&AObject)) {
    for (const TVEKObject* child : ChildObjects(AObject)) WriteObjectSvg(ABody, *child);
    return;
  }
  if (!AObject.Visible() || dynamic_cast<const TVEKAudio*>(&AObject)) return;

  const QString& name = AObject.Name();
  QString attrs;
  if (!name.isEmpty()) attrs += Attr("id", name);
  QString classes = QStringLiteral("mvlitem ") + AObject.ClassName().mid(4).toLower();
  if (!AObject.HtmlClasses().trimmed().isEmpty()) classes += QLatin1Char(' ') + XmlEscape(AObject.HtmlClasses().trimmed());
  attrs += TVEKExporter::XMLAttribute(QStringLiteral("class"), classes);
  if (AObject.HtmlClasses().contains(QLatin1String("mvlhideoffline")) && !HasScript(QStringLiteral("function initsvg()")))
    fScripts.append(SvgOfflineScript());

  const QString key = name.toLower();
  const QString hover = name.isEmpty() ? QString() : fToggles.value(key + QStringLiteral(".onhover"));
  const QString click = name.isEmpty() ? QString() : fToggles.value(key + QStringLiteral(".onclick"));
  const QString actions = GroupActions(AObject, click, hover);

  QString style = CursorStyle(AObject.HrefCursor(), !actions.isEmpty());
  if (AObject.IsContainer() && AObject.ClipChildren()) {
    if (!style.isEmpty()) style += QLatin1Char(';');
    style += QStringLiteral("overflow:hidden");
  }
  const QString shadow = fExporter.ExportShadows ? WriteShadowFilter(AObject) : QString();
  QString fill = FillAttributes(AObject);
  QString stroke = StrokeAttributes(AObject);
  // The canvas paints a translucent shape's fill and stroke one over the other, each at the shape's
  // opacity, so that the fill shows through the stroke; a group's opacity would lay them down as one.
  // A shape that is nothing but its outline takes the opacity into its fill and stroke instead.
  const bool folded = FoldsOpacity(AObject, shadow);
  if (folded) {
    const auto* shape = static_cast<const TVEKCustomShape*>(&AObject);
    using F = TVEKCustomShape::TFillType;
    const TAlphaColor fillAlpha = shape->FillType() == F::Color ? shape->FillColor() : 0xFF000000;
    fill = WithFoldedOpacity(fill, "fill-opacity", fillAlpha, AObject.Opacity());
    stroke = WithFoldedOpacity(stroke, "stroke-opacity", AObject.Stroke()->Color(), AObject.Opacity());
  }
  if (fExporter.ExportVEKAttributes) {
    if (!style.isEmpty() && !style.endsWith(QLatin1Char(';'))) style += QLatin1Char(';');
    style += CustomProperties(AObject);
    if (folded) style += QStringLiteral("--mvl-opacity:%1;").arg(Num(AObject.Opacity()));
  } else if (!AObject.AnimationStack().isEmpty()) {
    // The rules of the animations still reach the style sheet.
    BuildObjectCssAnimation(AObject);
  }

  attrs += TVEKExporter::XMLAttribute(QStringLiteral("transform"), GroupTransform(AObject));
  attrs += TVEKExporter::XMLAttribute(QStringLiteral("style"), style);
  if (!shadow.isEmpty()) attrs += QLatin1Char(' ') + shadow;
  if (AObject.Opacity() != 1 && !folded) attrs += Attr("opacity", Num(AObject.Opacity()));
  if (!AObject.Display()) attrs += Attr("visibility", QStringLiteral("hidden"));
  attrs += actions;

  Line(ABody, QStringLiteral("<g") + attrs + QLatin1Char('>'));
  fExporter.IncXMLIndent();
  if (!AObject.HrefTitle().isEmpty())
    Line(ABody, QStringLiteral("<title>") + XmlEscape(AObject.HrefTitle()) + QStringLiteral("</title>"));
  WriteBody(ABody, AObject, fill, stroke);
  if (const auto* curved = dynamic_cast<const TVEKCurvedText*>(&AObject)) {
    std::unique_ptr<TPathData> path = curved->PathDataFromShape(curved->Shape(), false);
    Line(ABody, QStringLiteral("<path id=\"%1-path\" fill=\"none\" %2 d=\"%3\"></path>")
                    .arg(XmlEscape(name), stroke, path ? TVEKExporter::PathDataText(*path) : QString()));
    // The text on its curve is for reading back and for search; what shows are the characters placed
    // as the canvas places them, which renderers without text on paths draw too.
    QString markup = fExporter.CurvedTextMarkup(*curved);
    markup.insert(5, QStringLiteral(" visibility=\"hidden\""));
    Line(ABody, markup);
    const QString glyphs = CurvedTextGlyphs(*curved);
    const QString body = fExporter.ExportVEKAttributes ? HiddenTextBody(*curved) : QString();
    if (!glyphs.isEmpty() || !body.isEmpty()) Line(ABody, QStringLiteral("<switch>%1%2</switch>").arg(body, glyphs));
  } else if (const auto* text = dynamic_cast<const TVEKTextShape*>(&AObject)) {
    WriteTextSvg(ABody, *text, stroke);
  }
  for (const TVEKObject* child : ChildObjects(AObject)) WriteObjectSvg(ABody, *child);
  fExporter.DecXMLIndent();
  Line(ABody, QStringLiteral("</g>"));
}

void TVEKSvgWriter::WriteBody(TStream& ABody, const TVEKObject& AObject, const QString& AFill, const QString& AStroke) {
  if (const auto* image = dynamic_cast<const TVEKCustomImage*>(&AObject)) {
    WritePictureElement(ABody, *image, AStroke);
    if (const auto* frame = dynamic_cast<const TVEKWebFrame*>(image)) WriteWebFramePlayButton(ABody, *frame);
  } else if (const auto* svg = dynamic_cast<const TVEKSvgImage*>(&AObject)) {
    const TVEKOutlineBrush* s = svg->Stroke();
    if (s && s->Kind() != TBrushKind::None)
      Line(ABody, QStringLiteral("<rect fill=\"none\" %1 x=\"0\" y=\"0\" width=\"%2\" height=\"%3\"></rect>")
                      .arg(AStroke, Num(svg->Width()), Num(svg->Height())));
    WriteSvgPictureSvg(ABody, *svg);
  } else if (const auto* line = dynamic_cast<const TVEKLine*>(&AObject)) {
    WriteLineBody(ABody, *line);
  } else if (const auto* shape = dynamic_cast<const TVEKCustomShape*>(&AObject)) {
    // A text box draws its border as the canvas does (a table draws its own, a curved text none).
    const bool borderedTextBox = dynamic_cast<const TVEKText*>(shape) && !dynamic_cast<const TVEKTable*>(shape) &&
                                 shape->BorderWidth() > 0;
    if (dynamic_cast<const TVEKShape*>(shape) || dynamic_cast<const TVEKSpotlight*>(shape) ||
        dynamic_cast<const TVEKMarker*>(shape) || borderedTextBox)
      WriteShapeBody(ABody, *shape, AFill, AStroke);
  }
}

void TVEKSvgWriter::WriteLineBody(TStream& ABody, const TVEKLine& ALine) {
  const TVEKOutlineBrush* s = ALine.Stroke();
  const Single t = s ? s->Thickness() : 0;
  const TAlphaColor color = s ? s->Color() : TAlphaColors::Black;
  const QString colorText = AlphaColorToHex(color, false);
  QString stroke = QStringLiteral("stroke-width=\"%1\" stroke=\"%2\"").arg(Num(t), colorText);
  QString fill = QStringLiteral("fill=\"%1\"").arg(colorText);
  // A translucent line stays translucent.
  if ((color >> 24) != 0xFF) {
    const QString alpha = AlphaOpacityText(color);
    stroke += Attr("stroke-opacity", alpha);
    fill += Attr("fill-opacity", alpha);
  }
  if (s) stroke += SvgDashAttributes(*s);
  Line(ABody, QStringLiteral("<path fill=\"none\" %1 d=\"%2\"></path>").arg(stroke, TVEKExporter::PathDataText(ALine.PathLine())));
  if (ALine.StartCap() != TVEKLine::TLineCap::lcNone)
    Line(ABody, QStringLiteral("<path %1 stroke=\"none\" d=\"%2\"></path>").arg(fill, TVEKExporter::PathDataText(ALine.PathCaps0())));
  if (ALine.EndCap() != TVEKLine::TLineCap::lcNone)
    Line(ABody, QStringLiteral("<path %1 stroke=\"none\" d=\"%2\"></path>").arg(fill, TVEKExporter::PathDataText(ALine.PathCaps1())));
}

void TVEKSvgWriter::WriteShapeBody(TStream& ABody, const TVEKCustomShape& AShape, const QString& AFillAttributes,
                                   const QString& AStroke) {
  // A fill that is not stored has no attributes; without them SVG would fill in black.
  const QString AFill = AFillAttributes.isEmpty() ? QStringLiteral("fill=\"none\"") : AFillAttributes;
  const Single B = AShape.BorderWidth(), W = AShape.Width(), H = AShape.Height();
  if (const auto* callout = dynamic_cast<const TVEKCalloutShape*>(&AShape)) {
    const QString outline = TVEKExporter::PathDataText(callout->Current());
    if (callout->Shape()) {
      Line(ABody, QStringLiteral("<path %1 fill-rule=\"evenodd\" %2 d=\"%3\"></path>").arg(AFill, AStroke, outline));
    } else {
      Line(ABody, QStringLiteral("<rect %1 fill-rule=\"evenodd\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\"></rect>")
                      .arg(AFill, Num(B / 2), Num(B / 2), Num(W - B), Num(H - B)));
      Line(ABody, QStringLiteral("<path fill=\"none\" %1 d=\"%2\"></path>").arg(AStroke, outline));
    }
    if (const auto* step = dynamic_cast<const TVEKStepCallout*>(callout);
        step && step->StepType() == TVEKStepCallout::TStepType::StepDropEye)
      Line(ABody, QStringLiteral("<circle stroke=\"none\" fill=\"#FFFFFF\" cx=\"%1\" cy=\"%2\" r=\"%3\"></circle>")
                      .arg(Num(W / 2), Num(H / 2), Num(W * 0.33333f)));
    return;
  }
  if (const auto* spot = dynamic_cast<const TVEKSpotlight*>(&AShape); spot && spot->Shape()) {
    // The overlay reaches far beyond the object; like the canvas, the document shows it inside the
    // object's rectangle only.
    const QString name = spot->Name();
    fDefinitions.append(QStringLiteral("<clipPath id=\"%1:clip\"><rect x=\"0\" y=\"0\" width=\"%2\" height=\"%3\"></rect>"
                                       "</clipPath>")
                            .arg(name, Num(W), Num(H)));
    Line(ABody, QStringLiteral("<path %1 fill-rule=\"evenodd\" %2 clip-path=\"url(#%3:clip)\" d=\"%4\"></path>")
                    .arg(AFill, AStroke, name, TVEKExporter::PathDataText(spot->Current())));
    return;
  }
  // A path shape without geometry is drawn as its rectangle.
  const TShape* shape = AShape.Shape();
  if (dynamic_cast<const TEllipse*>(shape)) {
    Line(ABody, QStringLiteral("<ellipse %1 fill-rule=\"evenodd\" %2 cx=\"%3\" cy=\"%4\" rx=\"%5\" ry=\"%6\"></ellipse>")
                    .arg(AFill, AStroke, Num(W / 2), Num(H / 2), Num((W - B) / 2), Num((H - B) / 2)));
  } else if (const auto* rect = dynamic_cast<const TRectangle*>(shape); rect || !shape) {
    if (!rect || (rect->XRadius() == 0 && rect->YRadius() == 0))
      Line(ABody, QStringLiteral("<rect %1 fill-rule=\"evenodd\" %2 x=\"%3\" y=\"%4\" width=\"%5\" height=\"%6\"></rect>")
                      .arg(AFill, AStroke, Num(B / 2), Num(B / 2), Num(W - B), Num(H - B)));
    else
      Line(ABody, QStringLiteral("<rect %1 fill-rule=\"evenodd\" %2 x=\"%3\" y=\"%4\" rx=\"%5\" ry=\"%6\" width=\"%7\" "
                                 "height=\"%8\"></rect>")
                      .arg(AFill, AStroke + RoundedDashOffset(AShape, TRectF(B / 2, B / 2, W - B / 2, H - B / 2), *rect),
                           Num(B / 2), Num(B / 2), Num(rect->XRadius()), Num(rect->YRadius()), Num(W - B), Num(H - B)));
  } else {
    std::unique_ptr<TPathData> path = AShape.PathDataCombined();
    if (path && !path->IsEmpty())
      Line(ABody, QStringLiteral("<path %1 fill-rule=\"evenodd\" %2 d=\"%3\"></path>")
                      .arg(AFill, AStroke, TVEKExporter::PathDataText(*path)));
  }
}
