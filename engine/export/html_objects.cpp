#include "engine/export/html_objects.h"

#include "engine/export/export_media.h"
#include "engine/export/export_messages.h"
#include "engine/export/exporter.h"
#include "engine/export/html_animation.h"
#include "engine/format/project_text.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/link.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/numeric.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <QUrl>

#include <cmath>
#include <vector>

namespace {

constexpr Single kTolerance = 0.0001f;
constexpr TAlphaColor kOpaqueBlack = 0xFF000000;
constexpr double kPiValue = 3.14159265358979323846;

QString F2(Single v) { return FormatFloatTrimmed(v, 2); }
QString F4(Single v) { return FormatFloatTrimmed(v, 4); }
QString I(double v) { return QString::number(Round(v)); }
QString Colour(TAlphaColor c) { return AlphaColorToHex(c, false); }
Byte AlphaOf(TAlphaColor c) { return Byte(c >> 24); }
QString AlphaValue(TAlphaColor c) { return F2(Single(AlphaOf(c)) / 255.0f); }
bool IsOpaque(TAlphaColor c) { return AlphaOf(c) == 0xFF; }

// Into -180 .. 180.
Single WrappedAngle(Single a) {
  if (a > 180) return a - 360;
  if (a < -180) return a + 360;
  return a;
}

}  // namespace

bool IsSafeDataAttributeName(const QString& AName) {
  if (AName.isEmpty() || AName.startsWith(QLatin1String("xml"), Qt::CaseInsensitive)) return false;
  for (QChar c : AName) {
    const char16_t u = c.unicode();
    const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                    u == '_' || u == '.';
    if (!ok) return false;
  }
  return true;
}

namespace {

bool IsGenericFamily(const QString& AName) {
  static const char* const kGeneric[] = {"serif",     "sans-serif", "monospace",    "cursive",   "fantasy", "system-ui", "math",
                                         "emoji",     "fangsong",   "ui-serif",     "ui-sans-serif", "ui-monospace",
                                         "ui-rounded", "inherit",   "initial",      "unset",     "revert"};
  for (const char* g : kGeneric)
    if (AName.compare(QLatin1String(g), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

QString WithSansFallback(const QString& ACss) {
  static const QLatin1String kName("font-family");
  QString out;
  qsizetype from = 0;
  for (qsizetype at = ACss.indexOf(kName, 0, Qt::CaseInsensitive); at >= 0; at = ACss.indexOf(kName, at, Qt::CaseInsensitive)) {
    const bool own = at == 0 || ACss.at(at - 1) == QLatin1Char(';') || ACss.at(at - 1) == QLatin1Char('{') ||
                     ACss.at(at - 1).unicode() <= ' ';
    qsizetype p = at + kName.size();
    while (p < ACss.size() && ACss.at(p).unicode() <= ' ') ++p;
    if (!own || p >= ACss.size() || ACss.at(p) != QLatin1Char(':')) {
      at = p;
      continue;
    }
    ++p;
    // The value runs to the ";" or "}" outside quotes; the last family is what follows the last comma.
    const qsizetype start = p;
    QChar quote;
    qsizetype lastComma = -1, important = -1;
    for (; p < ACss.size(); ++p) {
      const QChar c = ACss.at(p);
      if (!quote.isNull()) {
        if (c == QLatin1Char('\\')) ++p;
        else if (c == quote) quote = QChar();
      } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        quote = c;
      } else if (c == QLatin1Char(',')) {
        lastComma = p;
      } else if (c == QLatin1Char('!')) {
        if (important < 0) important = p;
      } else if (c == QLatin1Char(';') || c == QLatin1Char('}')) {
        break;
      }
    }
    qsizetype end = important >= 0 ? important : p;
    while (end > start && ACss.at(end - 1).unicode() <= ' ') --end;
    const QString last = ACss.mid(lastComma >= 0 ? lastComma + 1 : start, end - (lastComma >= 0 ? lastComma + 1 : start)).trimmed();
    if (!last.isEmpty() && !IsGenericFamily(last)) {
      out += ACss.mid(from, end - from) + QStringLiteral(",sans-serif");
      from = end;
    }
    at = p;
  }
  return from == 0 ? ACss : out + ACss.mid(from);
}

QString ScriptStringText(const QString& AText) {
  QString out;
  out.reserve(AText.size());
  for (QChar c : AText) {
    switch (c.unicode()) {
      case '\\': out += QStringLiteral("\\\\"); break;
      case '\'': out += QStringLiteral("\\'"); break;
      case '\n': out += QStringLiteral("\\n"); break;
      case '\r': out += QStringLiteral("\\r"); break;
      case 0x2028: out += QStringLiteral("\\u2028"); break;
      case 0x2029: out += QStringLiteral("\\u2029"); break;
      default: out += c;
    }
  }
  return out;
}

// ---- TVEKExporter ----

void TVEKExporter::WriteObjectHtml(TStream& AStream, TVEKObject& AObject) {
  if (!AObject.Visible()) return;
  // The start times must be known before the frame's descendants write their steps.
  if (AObject.IsFrame()) ComputeFrameStartTimes(AObject);
  const QString opening = THtmlObjectMarkup(*this, AObject).OpeningMarkup();
  WriteLine(AStream, opening);
  for (TVEKObject* child : ChildObjects(AObject)) WriteObjectHtml(AStream, *child);
  if (!opening.isEmpty()) WriteLine(AStream, QStringLiteral("</div>"));
  if (AObject.IsFrame()) {
    const QList<TVEKObject*>& frames = fCanvas->Frames();
    const qsizetype first = frames.indexOf(&AObject);
    if (first < 0) return;
    for (qsizetype i = first + 1; i < frames.size(); ++i)
      if (frames.at(i) == &AObject)
        WriteLine(AStream, QStringLiteral("<div class=\"mvlitem mvlframe\"%1></div>").arg(FrameAttributes(AObject, Integer(i))));
  }
}

bool IsScriptLink(const QString& AHref, QString* AScript) {
  static const QLatin1String scheme("javascript:");
  // As an address parser reads it: blanks and control characters before it go, tabs and line breaks
  // inside it do not count.
  qsizetype matched = 0, i = 0;
  while (i < AHref.size() && AHref[i].unicode() <= 0x20) ++i;
  for (; i < AHref.size() && matched < scheme.size(); ++i) {
    const QChar c = AHref[i];
    if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) continue;
    if (c.toLower() != QChar(scheme[matched])) return false;
    ++matched;
  }
  if (matched < scheme.size()) return false;
  if (AScript) *AScript = AHref.mid(i);
  return true;
}

// ---- THtmlObjectMarkup: working values ----

THtmlObjectMarkup::THtmlObjectMarkup(TVEKExporter& AExporter, TVEKObject& AObject)
    : fExporter(AExporter), fObject(AObject) {
  W = AObject.Width();
  H = AObject.Height();
  B = AObject.BorderWidth();
  S = AObject.Scale().X;
  T = AObject.TotalScale();
  R = WrappedAngle(AObject.RotationAngle());
  // An SVG picture without viewBox is written at its document's own size and scaled by the style.
  if (auto* svg = dynamic_cast<TVEKSvgImage*>(&AObject); svg && !svg->SVGDocHasViewbox()) {
    const TRectF doc = svg->SVGDocBounds();
    if (doc.Width() > 0 && std::fabs((W - 2 * B) - doc.Width()) > kTolerance) {
      const Single d = W / doc.Width() * AObject.Scale().X;
      S = T = d;
      B = B / d * AObject.Scale().X;
      W = doc.Width() + 2 * B;
      H = doc.Height() + 2 * B;
    }
  }
  Wi = Integer(Round(W));
  Hi = Integer(Round(H));
  if (dynamic_cast<const TVEKObject*>(AObject.ParentControl())) {
    X = AObject.Position().X;
    Y = AObject.Position().Y;
  } else {
    const TPointF c = AObject.TotalCenterpoint(), scene = AExporter.fSceneBounds.CenterPoint();
    X = c.X - W / 2 * S - scene.X;
    Y = c.Y - H / 2 * S - scene.Y;
  }
  fDefinitionName = TComponent::IsValidIdent(AObject.Name())
                        ? AObject.Name()
                        : QStringLiteral("mvlobject%1").arg(++AExporter.fUnnamedObjects);
}

QString THtmlObjectMarkup::DefinitionName() const { return fDefinitionName; }

// ---- Attributes ----

QString THtmlObjectMarkup::ClassAttribute() const {
  QString text = QStringLiteral("mvlitem ") + fObject.ClassName().mid(4).toLower();
  const QString classes = fObject.HtmlClasses().trimmed();
  if (!classes.isEmpty()) text += QLatin1Char(' ') + XmlEscape(classes);
  if (fObject.IsFrame()) text += QStringLiteral(" mvlframe");
  return text;
}

QString THtmlObjectMarkup::IdAttribute() const {
  // Only an identifier reaches the page: it stands in ids, references and scripts.
  if (!TComponent::IsValidIdent(fObject.Name())) return QString();
  return QStringLiteral(" id=\"%1\"").arg(fObject.Name());
}

QString THtmlObjectMarkup::TitleAttribute() const {
  if (fObject.HrefTitle().isEmpty()) return QString();
  return QStringLiteral(" title=\"%1\"").arg(XmlEscape(fObject.HrefTitle()));
}

QString THtmlObjectMarkup::LinkAttribute() const {
  const QString& href = fObject.Href();
  if (href.isEmpty()) return QString();
  const QList<TVEKObject*>& frames = fExporter.Canvas()->Frames();
  const auto gotoFrame = [](qsizetype n) { return QStringLiteral(" onclick=\"javascript:murvel.goto(%1,true)\"").arg(n); };
  // Addresses, targets and titles stand inside single-quoted script strings inside an attribute.
  const auto script = [](const QString& s) { return XmlEscape(ScriptStringText(s)); };
  QString onclick;
  if (href == QLatin1String("#--")) {
    onclick = QStringLiteral(" onclick=\"javascript:murvel.goto(0, true)\"");
  } else if (href == QLatin1String("#-")) {
    onclick = QStringLiteral(" onclick=\"javascript:murvel.prev()\"");
  } else if (href == QLatin1String("#+")) {
    onclick = QStringLiteral(" onclick=\"javascript:murvel.next()\"");
  } else if (href == QLatin1String("#++")) {
    onclick = gotoFrame(frames.size() - 1);
  } else if (href.startsWith(QLatin1Char('#'))) {
    const QString name = href.mid(1);
    for (qsizetype n = 0; n < frames.size(); ++n) {
      if (frames.at(n)->Name().compare(name, Qt::CaseInsensitive) != 0) continue;
      onclick = fObject.HrefResumeAutoplay() ? QStringLiteral(" onclick=\"javascript:murvel.play(%1)\"").arg(n)
                                             : gotoFrame(n);
      break;
    }
  } else if (QString code; IsScriptLink(href, &code)) {
    // Classed as the browser reads it: blanks before the scheme, or inside it, do not make a web address.
    const QString trimmed = href.trimmed();
    onclick = QStringLiteral(" onclick=\"%1\"")
                  .arg(XmlEscape(trimmed.left(11).compare(QLatin1String("javascript:"), Qt::CaseInsensitive) == 0
                                     ? trimmed
                                     : QStringLiteral("javascript:") + code));
  } else if (fObject.HrefTarget().compare(QLatin1String("_lightbox"), Qt::CaseInsensitive) == 0) {
    const bool web = dynamic_cast<const TVEKWebFrame*>(&fObject) != nullptr;
    onclick = QStringLiteral(" onclick=\"javascript:murvel.lightbox('%1',%2,%3)\"")
                  .arg(script(href), web ? QString::number(Wi) : QStringLiteral("0"),
                       web ? QString::number(Hi) : QStringLiteral("0"));
  } else if (!fObject.HrefTarget().isEmpty()) {
    onclick = QStringLiteral(" onclick=\"javascript:window.open('%1','%2')\"").arg(script(href), script(fObject.HrefTarget()));
  } else {
    onclick = QStringLiteral(" onclick=\"javascript:window.location.href='%1'\"").arg(script(href));
  }
  if (onclick.isEmpty()) return QString();
  return QStringLiteral(" role=\"link\"") + onclick;
}

QString THtmlObjectMarkup::DataAttributes() {
  QString text = QStringLiteral("data-scale=\"%1\" data-rotate=\"%2\"").arg(F4(S), F2(R));
  const TVEKCanvas& canvas = *fExporter.Canvas();
  if (fObject.IsFrame()) {
    const Integer first = FrameNumber(canvas, &fObject);
    if (first >= 0) text += fExporter.FrameAttributes(fObject, first);
    if (!fObject.FrameNext().isEmpty()) {
      const QList<TVEKObject*>& frames = canvas.Frames();
      for (qsizetype n = 0; n < frames.size(); ++n) {
        if (frames.at(n)->Name().compare(fObject.FrameNext(), Qt::CaseInsensitive) != 0) continue;
        text += QStringLiteral(" data-framenext=\"%1\"").arg(n);
        break;
      }
    }
  }
  const TStringList& data = *fObject.DataAttributes();
  for (Integer i = 0; i < data.Count(); ++i) {
    const QString name = data.Names(i);
    if (!IsSafeDataAttributeName(name)) {
      // A name that is no attribute name would break the element or add attributes of its own.
      fExporter.fNotifications->Add(SDataAttributeLeftOut(name, fObject.Name()));
      continue;
    }
    text += QStringLiteral(" data-%1=\"%2\"").arg(XmlEscape(name), XmlEscape(data.ValueFromIndex(i)));
  }
  return text;
}

// ---- Style pieces ----

QString THtmlObjectMarkup::PositionPiece() const {
  const bool inObject = dynamic_cast<const TVEKObject*>(fObject.ParentControl()) != nullptr;
  const Single K = inObject ? S : T;
  QString text = QStringLiteral("position:absolute;left:%1px;top:%2px;width:%3px;height:%4px")
                     .arg(F2(X + W / 2 * K - W / 2), F2(Y + H / 2 * K - H / 2), F2(W), F2(H));
  switch (fObject.HrefCursor()) {
    case -21: text += QStringLiteral(";cursor:pointer"); break;
    case -20: text += QStringLiteral(";cursor:help"); break;
    case 3: text += QStringLiteral(";cursor:grab"); break;
    case 4: text += QStringLiteral(";cursor:zoom-in"); break;
    case 5: text += QStringLiteral(";cursor:zoom-out"); break;
    default: break;
  }
  if (fObject.IsContainer() && fObject.ClipChildren()) text += QStringLiteral(";overflow:hidden");
  return text;
}

QString THtmlObjectMarkup::BorderPiece() const {
  if (B == 0) return QString();
  const TVEKOutlineBrush* stroke = fObject.Stroke();
  // Inside the box, as the canvas draws it: a border outside would make the object larger by twice its width.
  const TAlphaColor c = stroke->Color();
  // A see-through stroke stays see-through, as on the canvas.
  const QString colour = IsOpaque(c) ? Colour(c)
                                     : QStringLiteral("rgba(%1,%2,%3,%4)")
                                           .arg(QString::number((c >> 16) & 0xFF), QString::number((c >> 8) & 0xFF),
                                                QString::number(c & 0xFF), AlphaValue(c));
  QString text = QStringLiteral(";border:%1px solid %2;box-sizing:border-box").arg(F2(B), colour);
  const std::vector<float> dashes = stroke->DashArray();
  if (dashes.empty()) return text;
  // CSS has no dash-dot and draws its dashes and dots its own way: a dashed border is a picture of the
  // canvas's stroke in the border's place, drawn over the border box at its own size.
  const QString picture =
      QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\"><rect fill=\"none\" %3 "
                     "x=\"%4\" y=\"%4\" width=\"%5\" height=\"%6\"/></svg>")
          .arg(F2(W), F2(H), StrokeAttribute(), F2(B / 2), F2(W - B), F2(H - B));
  return text + QStringLiteral(";border-image:url(data:image/svg+xml,%1) %2")
                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(picture)), F2(B));
}

QString THtmlObjectMarkup::TransformPiece() const {
  const bool scaled = std::fabs(S - 1) >= kTolerance, turned = std::fabs(R) >= kTolerance;
  if (!scaled && !turned) return QString();
  QString text = QStringLiteral(";transform:");
  if (scaled) text += QStringLiteral(" scale(%1,%1)").arg(F4(S));
  if (turned) text += QStringLiteral(" rotate(%1deg)").arg(F2(R));
  return text;
}

QString THtmlObjectMarkup::OpacityPiece() const {
  QString text;
  if (fObject.Opacity() != 1) text = QStringLiteral(";opacity:%1").arg(F2(fObject.Opacity()));
  // A hidden object stays hidden, as on the canvas and in the SVG, until a step shows it.
  if (!fObject.Display()) text += QStringLiteral(";visibility:hidden");
  return text;
}

TPointF THtmlObjectMarkup::ShadowOffset() const {
  const TVEKShadowEffect* shadow = fObject.ShadowEffect();
  if (!shadow) return TPointF(0, 0);
  const double a = double(shadow->Direction()) * kPiValue / 180.0;
  return TPointF(Single(std::cos(a) * shadow->Distance()), Single(std::sin(a) * shadow->Distance()));
}

QString THtmlObjectMarkup::ShadowPiece() const {
  const TVEKShadowEffect* shadow = fObject.ShadowEffect();
  const bool text = dynamic_cast<const TVEKText*>(&fObject) != nullptr;
  if (!shadow || (!fExporter.ExportShadows && !text) || dynamic_cast<const TVEKAudio*>(&fObject)) return QString();
  const QString value = TVEKExporter::CssShadowValue(fObject, ShadowOffset());
  return (text ? QStringLiteral(";text-shadow:") : QStringLiteral(";box-shadow:")) + value;
}

QString THtmlObjectMarkup::Tag(const QString& AStyle) const {
  return QStringLiteral("<div class=\"%1\"%2%3%4 %5%6 style=\"%7\">")
      .arg(fClass, fId, fTitle, fLink, fData, fAnimation, AStyle);
}

// ---- Shadow filter, fill and stroke of inline SVG ----

QString THtmlObjectMarkup::ShadowFilterDefinitions() const {
  const TVEKShadowEffect* shadow = fObject.ShadowEffect();
  if (!shadow || !fExporter.ExportShadows) return QString();
  return QStringLiteral("<defs>") +
         TVEKExporter::ShadowFilterDefinition(DefinitionName() + QStringLiteral(":dropshadow"), fObject, ShadowOffset());
}

QString THtmlObjectMarkup::FilterAttribute() const {
  if (!fObject.Shadow() || !fExporter.ExportShadows) return QString();
  return QStringLiteral(" filter=\"url(#%1:dropshadow)\"").arg(DefinitionName());
}

QString THtmlObjectMarkup::RegisterPicture(const QString& AName, std::unique_ptr<TExportImageSource> ASource) {
  const QString name = fExporter.ExportImageFileName(AName, std::move(ASource), &fObject);
  if (name.isEmpty()) return QString();
  return XmlEscape(fExporter.RelativeFileUrl(fExporter.fImagesFolder + QLatin1Char('/') + name));
}

void THtmlObjectMarkup::MakeFillAttribute(TVEKCustomShape& AShape) {
  using TFillType = TVEKCustomShape::TFillType;
  fDefinitions = ShadowFilterDefinitions();
  fFill.clear();
  const auto openDefinitions = [this] {
    if (fDefinitions.isEmpty()) fDefinitions = QStringLiteral("<defs>");
  };
  const auto stop = [](const char* offset, TAlphaColor c) {
    return QStringLiteral("<stop offset=\"%1\" style=\"stop-color:%2;stop-opacity:%3\"></stop>")
        .arg(QLatin1String(offset), Colour(c), AlphaValue(c));
  };
  const TVEKFillBrush* brush = AShape.Fill();
  if (brush->IsStored()) {
    switch (AShape.FillType()) {
      case TFillType::None: fFill = QStringLiteral("fill=\"none\""); break;
      case TFillType::Color: {
        const TAlphaColor c = AShape.FillColor();
        fFill = QStringLiteral("fill=\"%1\"").arg(Colour(c));
        if (!IsOpaque(c)) fFill += QStringLiteral(" fill-opacity=\"%1\"").arg(AlphaValue(c));
        break;
      }
      case TFillType::GradientLinear:
      case TFillType::GradientRadial: {
        openDefinitions();
        const bool linear = AShape.FillType() == TFillType::GradientLinear;
        if (linear) {
          const TPointF a = brush->Gradient().StartPosition(), b = brush->Gradient().StopPosition();
          fDefinitions += QStringLiteral("<linearGradient id=\"%1gradient\" x1=\"%2%\" y1=\"%3%\" x2=\"%4%\" y2=\"%5%\">")
                              .arg(DefinitionName(), I(double(a.X) * 100), I(double(a.Y) * 100), I(double(b.X) * 100),
                                   I(double(b.Y) * 100));
        } else {
          fDefinitions += QStringLiteral("<radialGradient id=\"%1gradient\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" fy=\"50%\">")
                              .arg(DefinitionName());
        }
        fDefinitions += stop("0%", AShape.FillColor()) + stop("100%", AShape.FillColor2());
        fDefinitions += linear ? QStringLiteral("</linearGradient>") : QStringLiteral("</radialGradient>");
        fFill = QStringLiteral("fill=\"url(#%1gradient)\"").arg(DefinitionName());
        break;
      }
      case TFillType::Bitmap:
      case TFillType::EffectBlur:
      case TFillType::EffectPixelate:
      case TFillType::EffectMagnify: {
        QString address;
        if (AShape.FillType() == TFillType::Bitmap) {
          if (TMemoryStream* data = AShape.FillImageData())
            address = RegisterPicture(AShape.FillImageName(), CloneImageSource(*TExportImageSource::Shared(*data)));
        } else {
          // Captured for the page as the renders capture, whatever the glass kept (the renders capture only
          // the glasses they show, the editor's view its own way); the thumbnails' capture serves when they
          // made one. One that captures nothing (no size) shows no fill.
          if (!AShape.FillCapturedForOutputSince(fExporter.fReuseCapturesFrom)) {
            TPaintContext render;
            render.PaintTo = true;
            render.Preview = true;
            render.FullStrength = true;
            const_cast<TVEKCustomShape&>(AShape).UpdateFillEffect(render);
          }
          if (const TBitmap& fill = AShape.Fill()->Bitmap().Bitmap(); !fill.IsEmpty())
            address = RegisterPicture(DefinitionName() + QStringLiteral("_patternimage.png"),
                                      CloneImageSource(*TExportImageSource::Shared(fill)));
        }
        // Without a picture the shape shows no fill rather than a reference to nothing.
        if (address.isEmpty()) {
          fFill = QStringLiteral("fill=\"none\"");
          break;
        }
        Integer w = Wi, h = Hi;
        if (auto* callout = dynamic_cast<const TVEKCalloutShape*>(&AShape); callout && callout->Shape()) {
          const TRectF bounds = callout->Current().GetBounds();
          w = Integer(Round(bounds.Width()));
          h = Integer(Round(bounds.Height()));
        }
        // The part of the picture the canvas shows, stretched over the area; the tile cuts off the rest.
        QString place = QStringLiteral(" width=\"%1\" height=\"%2\"").arg(QString::number(w), QString::number(h));
        if (AShape.FillType() == TFillType::Bitmap) {
          TBitmap picture;
          try {
            TMemoryStream* data = AShape.FillImageData();
            data->SetPosition(0);
            picture.LoadFromStream(*data);
            data->SetPosition(0);
          } catch (const Exception&) {
            picture.SetSize(0, 0);
          }
          const TPointF size(picture.Width(), picture.Height());
          const TRectF part = AShape.FillPictureSourceRect(size);
          if (!picture.IsEmpty() && part.Width() > 0 && part.Height() > 0 && !(part == TRectF(0, 0, size.X, size.Y))) {
            const double kx = double(w) / part.Width(), ky = double(h) / part.Height();
            place = QStringLiteral(" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                        .arg(F2(Single(-part.Left * kx)), F2(Single(-part.Top * ky)), F2(Single(size.X * kx)),
                             F2(Single(size.Y * ky)));
          }
        }
        openDefinitions();
        fDefinitions += QStringLiteral("<pattern id=\"%1pattern\" x=\"0\" y=\"0\" width=\"1\" height=\"1\">"
                                       "<image preserveAspectRatio=\"none\"%2 xlink:href=\"%3\"></image>"
                                       "</pattern>")
                            .arg(DefinitionName(), place, address);
        fFill = QStringLiteral("fill=\"url(#%1pattern)\"").arg(DefinitionName());
        break;
      }
    }
  }
  if (!fDefinitions.isEmpty()) fDefinitions += QStringLiteral("</defs>");
}

QString THtmlObjectMarkup::StrokeAttribute() const {
  const TVEKOutlineBrush* stroke = fObject.Stroke();
  const Single t = stroke->Thickness();
  if (stroke->Kind() == TBrushKind::None || t == 0) return QStringLiteral("stroke=\"none\"");
  QString text = QStringLiteral("stroke-width=\"%1\" stroke=\"%2\"").arg(F2(t), Colour(stroke->Color()));
  const bool callout = dynamic_cast<const TVEKCalloutShape*>(&fObject) != nullptr;
  if (callout) text += QStringLiteral(" stroke-linecap=\"round\" stroke-linejoin=\"round\"");
  if (!IsOpaque(stroke->Color())) text += QStringLiteral(" stroke-opacity=\"%1\"").arg(AlphaValue(stroke->Color()));
  const QString dashes = SvgDashArray(stroke->DashArray(), t);
  if (!dashes.isEmpty()) text += QStringLiteral(" stroke-dasharray=\"%1\"").arg(dashes);
  if (!callout && stroke->Cap() == TStrokeCap::Round) text += QStringLiteral(" stroke-linecap=\"round\"");
  return text;
}

QString THtmlObjectMarkup::SvgOpening() const {
  return QStringLiteral("<svg style=\"position:absolute;overflow:visible\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">")
      .arg(QString::number(Wi), QString::number(Hi));
}

// ---- The opening markup ----

QString THtmlObjectMarkup::OpeningMarkup() {
  fClass = ClassAttribute();
  fId = IdAttribute();
  fTitle = TitleAttribute();
  fLink = LinkAttribute();
  fData = DataAttributes();
  fAnimation = fExporter.AnimationAttributes(fObject, S);
  if (dynamic_cast<TVEKFrame*>(&fObject) || dynamic_cast<TVEKGroup*>(&fObject)) return ContainerMarkup();
  if (auto* link = dynamic_cast<TVEKLink*>(&fObject)) return LinkAreaMarkup(*link);
  if (dynamic_cast<TVEKText*>(&fObject)) return TextMarkup();
  if (auto* line = dynamic_cast<TVEKLine*>(&fObject)) return LineMarkup(*line);
  if (auto* web = dynamic_cast<TVEKWebFrame*>(&fObject)) return WebFrameMarkup(*web);
  if (auto* picture = dynamic_cast<TVEKCustomImage*>(&fObject)) return PictureMarkup(*picture);
  if (auto* svg = dynamic_cast<TVEKSvgImage*>(&fObject)) return SvgPictureMarkup(*svg);
  if (auto* audio = dynamic_cast<TVEKAudio*>(&fObject)) return AudioMarkup(*audio);
  if (auto* shape = dynamic_cast<TVEKCustomShape*>(&fObject)) return ShapeMarkup(*shape);
  return Tag(PositionPiece() + TransformPiece() + OpacityPiece());
}

QString THtmlObjectMarkup::LinkAreaMarkup(const TVEKLink& ALink) {
  // Nothing to see: an area that takes the pointer, with the hand where it leads somewhere.
  QString style = PositionPiece();
  if (fObject.HrefCursor() == 0 && !fLink.isEmpty()) style += QStringLiteral(";cursor:pointer");
  if (ALink.LinkShape() == TVEKLink::TLinkShape::lsEllipse) style += QStringLiteral(";border-radius:50%");
  return Tag(style + TransformPiece() + OpacityPiece());
}

QString THtmlObjectMarkup::ContainerMarkup() {
  const bool hidden = fObject.Href().isEmpty() && !(ChildObjects(fObject).begin() != ChildObjects(fObject).end());
  if (hidden) return Tag(QStringLiteral("display:none") + OpacityPiece());
  return Tag(PositionPiece() + TransformPiece() + OpacityPiece());
}
