// What the SVG re-import rebuilds from SVG means of its own: fills (colours, gradients, picture
// patterns), pictures with their crop, the document of an SVG picture, the text of text shapes, drop
// shadows, and the animation items of the "--mvl-ani" property.

#include "engine/export/svg_reader.h"

#include "engine/format/project_reader.h"
#include "engine/format/image_effect_list.h"
#include "engine/format/project_text.h"
#include "engine/format/xml_helpers.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/image.h"
#include "engine/model/image_effects.h"
#include "engine/model/object.h"
#include "engine/model/shadow.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/exception.h"
#include "platform/numeric.h"
#include "platform/path_data.h"
#include "platform/stream.h"

#include <QFileInfo>

#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <memory>

namespace {

// Turns the elements of an object group back into model properties: fill, picture, text, shadow
// and animation. The readers follow ids into the root's defs through FindDefsNode, and picture
// fills and pictures both get their bytes from PictureSource. What plain SVG cannot express is
// taken from "--mvl-" style properties, often on the nearest enclosing group whose class begins
// with "mvlitem ". Order counts within the readers: a picture must be loaded before its crop can
// be computed, and the exact text replaces the one rebuilt from markup.
QString AttrText(const pugi::xml_node& AElement, const char* AName) { return XmlAttrText(AElement, AName); }

// Text and comments between elements are passed over. A null node gives a null node back, so the
// result of a failed lookup can be passed in without a test.
pugi::xml_node FirstChildElement(const pugi::xml_node& AElement) {
  for (pugi::xml_node c = AElement.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return c;
  return pugi::xml_node();
}

pugi::xml_node SecondChildElement(const pugi::xml_node& AElement) {
  const pugi::xml_node first = FirstChildElement(AElement);
  for (pugi::xml_node c = first ? first.next_sibling() : pugi::xml_node(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return c;
  return pugi::xml_node();
}

// Replaces the alpha of the colour and keeps its other three bytes. An opacity of 0.5 gives an
// alpha of 128; values outside 0 to 1 are clamped, which matters because dividing by the folded
// opacity can exceed 1.
TAlphaColor WithOpacity(TAlphaColor AColor, double AOpacity) {
  const Int64 a = std::clamp<Int64>(Round(std::clamp(AOpacity, 0.0, 1.0) * 255), 0, 255);
  return (AColor & 0x00FFFFFF) | (TAlphaColor(a) << 24);
}

// "url(#id)" to "id"; empty for any other text.
QString UrlId(const QString& AValue) {
  if (!AValue.startsWith(QLatin1String("url(#"))) return QString();
  QString id = AValue.mid(5);
  if (id.endsWith(QLatin1Char(')'))) id.chop(1);
  return id;
}

// Collects the output in one array, since pugixml may deliver a node in several pieces.
struct TUtf8Writer : pugi::xml_writer {
  QByteArray Bytes;
  void write(const void* data, size_t size) override { Bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

QByteArray NodeXml(const pugi::xml_node& ANode) {
  TUtf8Writer w;
  // Raw format adds no line breaks or indentation, which would otherwise become part of the text
  // in the result.
  ANode.print(w, "", pugi::format_raw, pugi::encoding_utf8);
  return w.Bytes;
}

// Every character of the element and its descendants, in order.
QString TextContent(const pugi::xml_node& AElement) {
  QByteArray utf8;
  // A depth-first walk without recursion: down to the first child, else on to the next sibling,
  // else up until an ancestor has one. Arriving back at the starting element ends the walk, so its
  // own siblings are not read.
  for (pugi::xml_node n = AElement.first_child(); n;) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) utf8.append(n.value());
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != AElement && !n.next_sibling()) n = n.parent();
    if (!n || n == AElement) break;
    n = n.next_sibling();
  }
  return QString::fromUtf8(utf8);
}

// The extensions a picture file beside the document may have.
bool IsPictureFileName(const QString& AName) {
  static const char* const kExtensions[] = {".png", ".jpg", ".jpeg", ".gif", ".bmp", ".webp", ".tif", ".tiff"};
  for (const char* e : kExtensions)
    if (AName.endsWith(QLatin1String(e), Qt::CaseInsensitive)) return true;
  return false;
}

// A file a document names, when it is a relative name inside the document's folder: no scheme, no drive,
// no absolute path and no ".." part. Empty otherwise.
QString PictureFileInFolder(const QString& ADocument, const QString& AReference) {
  // A document without a file name has no folder to search, so its relative references yield
  // nothing.
  if (ADocument.isEmpty() || AReference.isEmpty() || !IsPictureFileName(AReference)) return QString();
  // The colon covers both a drive and a scheme. Names with a percent sign are refused because
  // nothing is decoded here: "%2E%2E" would pass the test for ".." below as an ordinary part.
  if (AReference.startsWith(QLatin1Char('/')) || AReference.startsWith(QLatin1Char('\\')) ||
      AReference.contains(QLatin1Char(':')) || AReference.contains(QLatin1Char('%')))
    return QString();
  // Backslashes become slashes before the split, so that "..\a.png" is recognised on every
  // platform. An empty part, as in "a//b.png", is refused as well.
  const QStringList parts = QString(AReference).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
  for (const QString& p : parts)
    if (p == QLatin1String("..") || p.isEmpty()) return QString();
  const QString path = ResolveRelativePath(ADocument, parts.join(QLatin1Char('/')));
  // Links inside the folder may point anywhere: the file itself must lie below the folder.
  const QString folder = QFileInfo(QFileInfo(ADocument).absolutePath()).canonicalFilePath();
  // The canonical path has its links resolved and is empty when the file does not exist.
  const QString file = QFileInfo(path).canonicalFilePath();
  // The slash is added before comparing, because "/doc" is also the beginning of "/docs/a.png".
  if (folder.isEmpty() || file.isEmpty() || !file.startsWith(folder + QLatin1Char('/'))) return QString();
  return file;
}

}  // namespace

// ---- Fills ----

void TVEKSvgImport::ReadFill(const pugi::xml_node& E, TVEKCustomShape& AShape) const {
  using F = TVEKCustomShape::TFillType;
  // The document says which fill the shape has; the colour scheme no longer decides it.
  AShape.SetFillDefault(false);
  // The shape starts with no fill, so the early returns below, such as for "none" or an id that is
  // not found, leave it unfilled.
  AShape.SetFillType(F::None);
  AShape.Fill()->SetKind(TBrushKind::None);
  const QString fill = AttrText(E, "fill");
  if (fill.isEmpty() || fill.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) return;
  if (!fill.startsWith(QLatin1String("url(#"))) {
    AShape.SetFillType(F::Color);
    // The writer may have multiplied the object's opacity into the fill; dividing takes it out
    // again. A fill-opacity of 0.3 with a folded opacity of 0.5 gives 0.6, an alpha of 153.
    AShape.SetFillColor(WithOpacity(HexToAlphaColor(fill), XmlAttrFloat(E, "fill-opacity", 1) / fFoldedOpacity));
    AShape.Fill()->SetKind(TBrushKind::Solid);
    return;
  }
  // Any element name is accepted here, since the kind of the element found decides which fill is
  // built.
  const pugi::xml_node d = FindDefsNode("*", UrlId(fill));
  if (!d) return;
  if (XmlNameIs(d, "pattern")) {
    const pugi::xml_node image = FirstChildElement(d);
    if (!XmlNameIs(image, "image")) return;
    QString name = QStringLiteral("pattern.png");
    // The fill picture's own name where the object's group gives it.
    pugi::xml_node group = E;
    // The search starts at the element itself and climbs. The blank after the class word is
    // required, so "mvlitem" alone does not match. If no group is found the node ends up null, and
    // the properties read from it are skipped.
    while (group && !(XmlNameIs(group, "g") && AttrText(group, "class").startsWith(QLatin1String("mvlitem "), Qt::CaseInsensitive)))
      group = group.parent();
    // An effect fill comes back as the effect, which renders its own picture again.
    if (group && AttrText(group, "style").contains(QLatin1String("--mvl-filleffect:"))) {
      // "pixelate,8" gives the pixelate fill with size 8. An unknown kind becomes a blur, and a
      // missing size reads as 0.
      const QStringList effect = SvgStyleValue(AttrText(group, "style"), QStringLiteral("--mvl-filleffect")).split(QLatin1Char(','));
      const QString kind = effect.value(0).trimmed().toLower();
      AShape.SetFillType(kind == QLatin1String("pixelate") ? F::EffectPixelate
                         : kind == QLatin1String("magnify") ? F::EffectMagnify
                                                            : F::EffectBlur);
      AShape.SetFillEffectSize(StrToFloatLoose(effect.value(1), 0));
      // The pattern's image is not loaded on this path, so the flag has to ask for the effect to
      // be rendered.
      AShape.FillEffectNeedsUpdate = true;
      return;
    }
    // Three cases are kept apart: without the property the name comes from the picture source, a
    // filled property supplies the name, and an empty one means the fill picture had no name.
    bool named = false;
    QString stored;
    if (group && AttrText(group, "style").contains(QLatin1String("--mvl-fillimage:"))) {
      named = true;
      // The name is percent-encoded in the style because a bare ";" would end the value:
      // "a%3Bb.png" comes back as "a;b.png".
      stored = QUrl::fromPercentEncoding(SvgStyleValue(AttrText(group, "style"), QStringLiteral("--mvl-fillimage")).toLatin1());
      if (!stored.isEmpty()) name = stored;
    }
    std::unique_ptr<TMemoryStream> data = PictureSource(image, name, true);
    // The type is set before the data is tested, so a shape whose picture cannot be found is still
    // a bitmap fill, only with its brush kind left at None.
    AShape.SetFillType(F::Bitmap);
    if (!data) return;
    try {
      AShape.LoadFillBitmapFromStream(*data, name);
      // A fill picture without a name keeps none.
      if (named && stored.isEmpty()) AShape.SetFillImageName(QString());
      // Reached only after the picture has loaded. When loading throws, the brush keeps the kind
      // None set at the top.
      AShape.Fill()->SetKind(TBrushKind::Bitmap);
      AShape.Fill()->Bitmap().SetWrapMode(TWrapMode::TileStretch);
    } catch (const Exception&) {
      // A picture that does not decode leaves the fill without one.
    }
    return;
  }
  if (XmlNameIs(d, "linearGradient")) {
    auto point = [&](const char* AX, const char* AY) {
      auto one = [&](const char* AName) {
        // Rounding brings each percentage to 0 or 1, so that the exact comparisons with the table
        // can match: "100%" and "70%" give 1, "30%" and a missing attribute give 0.
        return Single(Round(ParseFloatText(AttrText(d, AName).remove(QLatin1Char('%')), 0) / 100.0));
      };
      return TPointF(one(AX), one(AY));
    };
    const TPointF start = point("x1", "y1"), stop = point("x2", "y2");
    AShape.SetFillType(F::GradientLinear);
    // Each row pairs the start and stop corners of the box with an angle in degrees. From (0,0) to
    // (0,1), top to bottom, is 90. When no row fits, the direction is left as it was and only the
    // two positions are set.
    static const struct {
      Single X1, Y1, X2, Y2;
      Integer Direction;
    } kDirections[] = {{0, 0, 1, 0, 0},   {0, 0, 1, 1, 45},  {0, 0, 0, 1, 90},  {1, 0, 0, 1, 135},
                       {1, 0, 0, 0, 180}, {1, 1, 0, 0, 225}, {0, 1, 0, 0, 270}, {0, 1, 1, 0, 315}};
    for (const auto& k : kDirections)
      if (start.X == k.X1 && start.Y == k.Y1 && stop.X == k.X2 && stop.Y == k.Y2) AShape.SetFillGradientDirection(k.Direction);
    AShape.Fill()->Gradient().SetStartPosition(start);
    AShape.Fill()->Gradient().SetStopPosition(stop);
  } else {
    // Whatever element is neither a pattern nor a linear gradient is read as a radial one, and its
    // geometry is not looked at.
    AShape.SetFillType(F::GradientRadial);
  }
  // A stop without a colour or opacity counts as opaque white.
  auto stopColor = [](const pugi::xml_node& AStop) {
    const QString style = XmlAttrText(AStop, "style");
    return WithOpacity(HexToAlphaColor(SvgStyleValue(style, QStringLiteral("stop-color"), QStringLiteral("#FFFFFF"))),
                       StrToFloatLoose(SvgStyleValue(style, QStringLiteral("stop-opacity"), QStringLiteral("1")), 1));
  };
  // Only the first two child elements are looked at. A child that is not a stop leaves its colour
  // as it was, and further stops are ignored.
  if (const pugi::xml_node s = FirstChildElement(d); XmlNameIs(s, "stop")) AShape.SetFillColor(stopColor(s));
  if (const pugi::xml_node s = SecondChildElement(d); XmlNameIs(s, "stop")) AShape.SetFillColor2(stopColor(s));
  AShape.Fill()->SetKind(TBrushKind::Gradient);
}

// ---- Pictures ----

std::unique_ptr<TMemoryStream> TVEKSvgImport::PictureSource(const pugi::xml_node& I, QString& ABaseName,
                                                            bool APattern) const {
  // The plain attribute goes first; the xlink form is the older SVG spelling of the same
  // reference.
  QString ref = AttrText(I, "href");
  if (ref.isEmpty()) ref = AttrText(I, "xlink:href");
  if (ref.left(5).compare(QLatin1String("data:"), Qt::CaseInsensitive) == 0) {
    // Only the 20 characters after "data:" are examined, so the payload is not searched.
    // "image/jpeg;base64," takes 18 and fits; a header whose "base64," ends later is treated as
    // not being base64.
    const QString head = ref.mid(5, 20).toLower();
    const QString ext = head.startsWith(QLatin1String("image/jpeg"))  ? QStringLiteral(".jpg")
                        : head.startsWith(QLatin1String("image/png")) ? QStringLiteral(".png")
                        : head.startsWith(QLatin1String("image/gif")) ? QStringLiteral(".gif")
                                                                      : QString();
    // The declared type wins over the extension in the name: "photo.bmp" holding a PNG becomes
    // "photo.png". For other types the name stays as it is.
    if (!ext.isEmpty()) ABaseName = QFileInfo(ABaseName).completeBaseName() + ext;
    const qsizetype base64 = head.indexOf(QLatin1String("base64,"));
    if (base64 < 0) return nullptr;
    auto data = std::make_unique<TMemoryStream>();
    // The payload begins after "data:", the part before the marker and the marker's 7 characters.
    // For "data:image/png;base64," that is 5 + 10 + 7 = 22.
    data->SetBytes(QByteArray::fromBase64(ref.mid(5 + base64 + 7).toLatin1()));
    if (data->Size() == 0) return nullptr;
    return data;
  }
  // Only a picture beside the document: never a path elsewhere, an address or another scheme.
  const QString path = PictureFileInFolder(fFileName, ref);
  // The isFile test turns away a folder whose name ends like a picture's.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return nullptr;
  try {
    auto data = std::make_unique<TMemoryStream>();
    data->LoadFromFile(path);
    data->SetPosition(0);
    // A fill picture is named by its full path, a picture object by the file name alone. The name
    // changes only once the file has been read.
    ABaseName = APattern ? path : QFileInfo(path).fileName();
    return data;
  } catch (const Exception&) {
    return nullptr;
  }
}

// Restores what the picture's drawn form cannot give back. ReadPicture calls this after loading
// the source picture, and each property is applied only when it is complete; the bitmap is rebuilt
// once at the end, with all of them in place.
void TVEKSvgImport::ReadPictureState(const QString& AStyle, TVEKCustomImage& AImage) const {
  // Splitting a missing value gives one empty piece, so the test for four pieces also covers an
  // absent property.
  const QStringList crop = SvgStyleValue(AStyle, QStringLiteral("--mvl-crop")).split(QLatin1Char(','));
  if (crop.size() == 4)
    AImage.SetImageCliprect(TRectF(StrToFloatLoose(crop[0], 0), StrToFloatLoose(crop[1], 0), StrToFloatLoose(crop[2], 0),
                                   StrToFloatLoose(crop[3], 0)));
  const QStringList skew = SvgStyleValue(AStyle, QStringLiteral("--mvl-skew")).split(QLatin1Char(' '));
  if (skew.size() == 4)
    for (int i = 0; i < 4; ++i) AImage.SetSkewPoint(i, ParsePointText(skew[i]));
  if (const QString outline = SvgStyleValue(AStyle, QStringLiteral("--mvl-clipshape")); !outline.isEmpty()) {
    TPathData shape;
    try {
      // An outline that cannot be parsed is cleared and then ignored, leaving the picture without
      // a clip shape from here.
      shape.SetData(outline);
    } catch (const Exception&) {
      shape.Clear();
    }
    if (!shape.IsEmpty()) AImage.SetImageClipShape(&shape);
  }
  const QByteArray effects = QByteArray::fromBase64(SvgStyleValue(AStyle, QStringLiteral("--mvl-effects")).toLatin1());
  if (!effects.isEmpty()) {
    TMemoryStream in(effects);
    QList<TVEKImageEffect*> list;
    Integer tag = 0;
    try {
      ReadImageEffects(in, list, tag);
    } catch (const Exception&) {
      // A list cut short gives the effects read so far.
    }
    for (TVEKImageEffect* effect : list) AImage.AddImageEffect(effect);
  }
  AImage.RebuildBitmap();
}

// There are two routes. With "--mvl-source" the original picture is loaded and its crop, skew and
// effects come from the style. Otherwise the picture the use element refers to is loaded, and the
// crop is worked out backwards from its placement and the size of the clip outline.
void TVEKSvgImport::ReadPicture(const pugi::xml_node& E, TVEKCustomImage& AImage) const {
  bool ok = false;
  // The radius must be a whole number; "4.5" does not convert and gives 0.
  const Integer radius = SvgStyleValue(AttrText(E, "style"), QStringLiteral("--mvl-border-radius"), QStringLiteral("0")).toInt(&ok);
  AImage.SetImageBorderRadius(ok ? radius : 0);
  const pugi::xml_node U = XmlFindElement(E, "use");
  if (!U) {
    // An empty picture strokes the box around its placeholder.
    const QString clipId = AImage.Name() + QStringLiteral(":clipshape");
    for (pugi::xml_node C = E.first_child(); C; C = C.next_sibling())
      if (C.type() == pugi::node_element && XmlNameIs(C, "rect") &&
          QString::fromUtf8(C.attribute("id").value()).compare(clipId, Qt::CaseInsensitive) == 0) {
        ReadStroke(C, AImage);
        break;
      }
    return;
  }
  const QString transform = AttrText(U, "transform");
  const TPointF translate = SvgTransformValue(transform, QStringLiteral("translate"), TPointF(0, 0));
  // The x and y attributes and the translation both move the picture, so they are added.
  TPointF offset(XmlAttrSingle(U, "x", 0) + translate.X, XmlAttrSingle(U, "y", 0) + translate.Y);
  const Integer placedW = XmlAttrInt(U, "width", 0), placedH = XmlAttrInt(U, "height", 0);
  const TPointF scale = SvgTransformValue(transform, QStringLiteral("scale"), TPointF(1, 1));

  QString ref = AttrText(U, "href");
  if (ref.isEmpty()) ref = AttrText(U, "xlink:href");
  // A picture drawn with its effects or skew names the symbol of the picture it was made from.
  const QString style = AttrText(E, "style");
  const QString source = SvgStyleValue(style, QStringLiteral("--mvl-source"));
  // The source replaces the reference of the use element: the source "a.png" leads to the symbol
  // with the id "image:a.png".
  if (!source.isEmpty()) ref = QStringLiteral("#image:") + source;
  if (ref.startsWith(QLatin1Char('#'))) {
    const QString id = ref.mid(1);
    const pugi::xml_node symbol = FindDefsNode("symbol", id);
    const pugi::xml_node image = FirstChildElement(symbol);
    if (XmlNameIs(image, "image")) {
      // The fallback name is the id without its first colon, so "image:a.png" gives "imagea.png".
      // An id without a colon stays whole, as no characters are removed.
      QString name = QString(id).remove(id.indexOf(QLatin1Char(':')), id.contains(QLatin1Char(':')) ? 1 : 0);
      // The picture's own name where the document gives it.
      const QString stored = QUrl::fromPercentEncoding(
          SvgStyleValue(AttrText(E, "style"), QStringLiteral("--mvl-imagename")).toLatin1());
      if (!stored.isEmpty()) name = stored;
      if (std::unique_ptr<TMemoryStream> data = PictureSource(image, name, false)) {
        try {
          // Loading comes before the crop because the crop is measured in pixels of the loaded
          // bitmap.
          AImage.LoadFromStream(*data, name);
        } catch (const Exception&) {
          // The picture stays empty; the read goes on.
        }
      }
      // The style already states the crop on this route, so the method returns before the
      // calculation from the placement.
      if (!source.isEmpty()) {
        // The clip outline still carries the picture's stroke.
        const QString clipId = AImage.Name() + QStringLiteral(":clipshape");
        for (pugi::xml_node C = E.first_child(); C; C = C.next_sibling())
          if (C.type() == pugi::node_element &&
              QString::fromUtf8(C.attribute("id").value()).compare(clipId, Qt::CaseInsensitive) == 0) {
            ReadStroke(C, AImage);
            break;
          }
        ReadPictureState(style, AImage);
        return;
      }
    }
  }

  // Without a clip path there is no outline to take a stroke or a crop from.
  if (AttrText(U, "clip-path").isEmpty()) return;
  const QString clipId = AImage.Name() + QStringLiteral(":clipshape");
  for (pugi::xml_node C = E.first_child(); C; C = C.next_sibling()) {
    if (C.type() != pugi::node_element || QString::fromUtf8(C.attribute("id").value()).compare(clipId, Qt::CaseInsensitive) != 0)
      continue;
    // The stroke is read first because the border width enters the offset below.
    ReadStroke(C, AImage);
    const bool rect = XmlNameIs(C, "rect"), path = XmlNameIs(C, "path");
    // An outline of another kind gives its stroke but no crop.
    if (!rect && !path) return;
    TPathData shape;
    Single cw = 0, ch = 0;
    if (rect) {
      cw = XmlAttrSingle(C, "width", 0);
      ch = XmlAttrSingle(C, "height", 0);
    } else {
      try {
        shape.SetData(AttrText(C, "d"));
      } catch (const Exception&) {
        shape.Clear();
      }
      // For a path only the size of its bounding box counts in the crop; the outline itself is set
      // as the clip shape further down.
      const TRectF b = shape.GetBounds();
      cw = b.Width();
      ch = b.Height();
    }
    const Single W = Single(AImage.Bitmap()->Width()), H = Single(AImage.Bitmap()->Height());
    // A picture placed at no size, or not at all, has no crop to compute.
    if (placedW == 0 || placedH == 0 || scale.X == 0 || scale.Y == 0 || W <= 0 || H <= 0) return;
    // The writer moves the picture by half the border, at the picture's scale, less the crop's origin.
    if (transform.contains(QLatin1String("translate("), Qt::CaseInsensitive)) {
      // With a border of 4 and a scale of 2, half the border is 2, which is 1 in the picture's own
      // units.
      const Single half = AImage.BorderWidth() / 2;
      offset = TPointF(offset.X - half / scale.X, offset.Y - half / scale.Y);
    }
    TRectF R;
    // Converts from placed units to bitmap pixels. A 400 by 200 bitmap placed at 200 by 100 with
    // offset (-50, -10) has two pixels per unit; with a clip of 100 by 60 at scale 1 the crop runs
    // from (100, 20) to (300, 140).
    R.Left = -offset.X * W / placedW;
    R.Top = -offset.Y * H / placedH;
    R.Right = R.Left + (cw / scale.X) * W / placedW;
    R.Bottom = R.Top + (ch / scale.Y) * H / placedH;
    // The placement is written with a few decimals only: the crop is taken to a tenth of a pixel, so
    // that reading what was written from it gives it again.
    for (Single* v : {&R.Left, &R.Top, &R.Right, &R.Bottom}) *v = Single(std::round(double(*v) * 10) / 10);
    // Extreme sizes or offsets can overflow to infinity; such a result leaves the crop unset.
    if (!std::isfinite(R.Left) || !std::isfinite(R.Top) || !std::isfinite(R.Right) || !std::isfinite(R.Bottom)) return;
    // A crop that covers the whole bitmap is stored as an empty rectangle, so an uncropped picture
    // does not come back as a cropped one.
    if (SameValue(R.Left, 0) && SameValue(R.Top, 0) && Round(R.Right) == Round(W) && Round(R.Bottom) == Round(H)) R = TRectF();
    AImage.SetImageCliprect(R);
    if (path && !shape.IsEmpty()) AImage.SetImageClipShape(&shape);
    // Called after both the rectangle and the clip shape are set, so that it works on the final
    // pair.
    AImage.UpdateCliprect(false);
    return;
  }
}

// Prints the nested SVG back to markup and loads it like a file. Nothing is caught here, so a
// failure in loading goes to the caller, unlike in ReadPicture.
void TVEKSvgImport::ReadSvgDocument(const pugi::xml_node& ASvg, TVEKSvgImage& AImage) const {
  TMemoryStream data;
  // The three bytes are the UTF-8 byte order mark, matching the encoding NodeXml prints in.
  data.WriteBytes(QByteArray("\xEF\xBB\xBF", 3) + NodeXml(ASvg));
  data.SetPosition(0);
  // The picture's own name where its group gives it.
  QString name = AImage.Name() + QStringLiteral(".svg");
  // The search ends at the nearest object group even when it gives no name; an outer group's name
  // belongs to another object.
  for (pugi::xml_node g = ASvg.parent(); g; g = g.parent()) {
    if (!XmlNameIs(g, "g") || !AttrText(g, "class").startsWith(QLatin1String("mvlitem "), Qt::CaseInsensitive)) continue;
    const QString stored = QUrl::fromPercentEncoding(SvgStyleValue(AttrText(g, "style"), QStringLiteral("--mvl-imagename")).toLatin1());
    if (!stored.isEmpty()) name = stored;
    break;
  }
  AImage.LoadFromStream(data, name);
}

// ---- Text ----

void TVEKSvgImport::ReadText(const pugi::xml_node& E, TVEKTextShape& AShape) const {
  // The body of a foreignObject, directly in the group or inside a switch, is preferred because it
  // holds the text as markup. Only without one is the text put together from the SVG text lines.
  pugi::xml_node F = XmlDirectChild(E, "foreignObject");
  const pugi::xml_node sw = XmlDirectChild(E, "switch");
  if (!F && sw) F = XmlDirectChild(sw, "foreignObject");
  // Returns false and leaves the margins untouched unless exactly four values are given, so a
  // caller's estimate survives a missing property.
  auto marginsOf = [](const QString& AStyle, TRectF& AMargins) {
    const QStringList pieces = SvgStyleValue(AStyle, QStringLiteral("--mvl-margins")).split(QLatin1Char(','));
    if (pieces.size() != 4) return false;
    AMargins = TRectF(StrToFloatLoose(pieces[0], 0), StrToFloatLoose(pieces[1], 0), StrToFloatLoose(pieces[2], 0),
                      StrToFloatLoose(pieces[3], 0));
    return true;
  };
  if (F) {
    const TVEKOutlineBrush* s = AShape.Stroke();
    const Single border = s && s->Kind() != TBrushKind::None ? s->Thickness() : 0;
    const Single left = std::max<Single>(0, XmlAttrSingle(F, "x", 0) - border);
    // An estimate from the placement, in the order left, top, right, bottom. With a shape width of
    // 200, a border of 2, x = 12 and a body width of 176, left is 10 and right is 200 - 10 - 176 -
    // 4 = 10. Top and bottom stay 0.
    TRectF margins(left, 0, AShape.Width() - left - XmlAttrSingle(F, "width", 0) - 2 * border, 0);
    // The text lines beside the foreignObject carry all four margins as written.
    pugi::xml_node lines = sw ? XmlDirectChild(sw, "g") : pugi::xml_node();
    // Plain text keeps its body in the switch and its lines beside it.
    if (!lines || AttrText(lines, "class") == QLatin1String("mvlglyphs")) lines = XmlDirectChild(E, "g");
    // The foreignObject's own margins come first, then those of the text lines; if neither has
    // four values the estimate stands.
    if (!marginsOf(AttrText(F, "style"), margins) && lines) marginsOf(AttrText(lines, "style"), margins);
    AShape.SetMargins(margins);
    const pugi::xml_node body = FirstChildElement(F);
    if (XmlNameIs(body, "body")) AShape.SetHTML(SvgBodyHtml(body));
  } else {
    pugi::xml_node T = XmlDirectChild(E, "g");
    if (!T) T = XmlDirectChild(E, "text");
    if (T) {
      const QString style = AttrText(T, "style");
      TRectF margins;
      if (!marginsOf(style, margins)) margins = TRectF();
      AShape.SetMargins(margins);
      // Only the first family of a list is kept: "Arial,sans-serif" gives "Arial".
      QString p = QStringLiteral("font-family:%1;").arg(SvgStyleValue(style, QStringLiteral("font-family")).section(QLatin1Char(','), 0, 0));
      p += QStringLiteral("font-size:%1;").arg(SvgStyleValue(style, QStringLiteral("font-size")));
      for (const char* name : {"font-weight", "font-style", "text-decoration"}) {
        const QString v = SvgStyleValue(style, QLatin1String(name));
        if (!v.isEmpty()) p += QStringLiteral("%1:%2;").arg(QLatin1String(name), v);
      }
      const QString fill = SvgStyleValue(style, QStringLiteral("fill"));
      if (!fill.isEmpty()) p += QStringLiteral("color:%1;").arg(fill);
      // An anchor that is missing or has another value adds no alignment.
      const QString anchor = SvgStyleValue(style, QStringLiteral("text-anchor"));
      if (anchor.compare(QLatin1String("start"), Qt::CaseInsensitive) == 0) p += QStringLiteral("text-align:left;");
      if (anchor.compare(QLatin1String("middle"), Qt::CaseInsensitive) == 0) p += QStringLiteral("text-align:center;");
      if (anchor.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0) p += QStringLiteral("text-align:right;");
      // Each child element becomes one paragraph with the same style. Style and text are both
      // escaped, as a quote or a "<" in them would otherwise break the markup being built.
      QString html = QStringLiteral("<body>");
      for (pugi::xml_node c = T.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
          html += QStringLiteral("<p style=\"%1\">%2</p>").arg(XmlEscape(p), XmlEscape(TextContent(c)));
      html += QStringLiteral("</body>");
      AShape.SetHTML(html);
    }
  }
  // The text as it was spelt, where the XHTML cannot say it (character references, markup the cleaning
  // drops): the writer gives it only then.
  for (pugi::xml_node g = E; g; g = g.parent()) {
    // The search begins at the element itself, and only the nearest object group is asked.
    if (!(XmlNameIs(g, "g") && AttrText(g, "class").startsWith(QLatin1String("mvlitem "), Qt::CaseInsensitive))) continue;
    const QString exact = SvgStyleValue(AttrText(g, "style"), QStringLiteral("--mvl-html"));
    // This comes after both branches so that the exact text replaces the rebuilt one. Base64 has
    // no quotes or semicolons, so the markup passes through the style lookup whole.
    if (!exact.isEmpty()) AShape.SetHTML(QString::fromUtf8(QByteArray::fromBase64(exact.toLatin1())));
    break;
  }
  // Done last, when margins and text are final. The canvas's colour scheme is ready by then, as
  // ReadDocument reads it before the objects.
  AShape.StyleChanged(fReader.Canvas()->ColorScheme());
}

// Prints only the children, so attributes of the body element itself do not reach the HTML.
QString SvgBodyHtml(const pugi::xml_node& ABody) {
  QByteArray html("<body>");
  for (pugi::xml_node c = ABody.first_child(); c; c = c.next_sibling()) html += NodeXml(c);
  html += "</body>";
  // The body comes as XHTML; the empty elements go back to their HTML form.
  static const QRegularExpression empty(QStringLiteral("<(br|hr|img|wbr)((?:\\s[^<>]*?)?)\\s*/>"));
  // For example, "<br/>" becomes "<br>", and an img tag keeps its attributes and loses the slash.
  // The name must be followed by a blank or the end of the tag, so longer names that merely begin
  // with "br" are left alone.
  return QString::fromUtf8(html).replace(empty, QStringLiteral("<\\1\\2>"));
}

// Parses under the same limits as a whole document. A root other than body gives an empty result
// too.
QString SvgBodyHtml(const QString& ABodyMarkup) {
  pugi::xml_document doc;
  try {
    XmlParse(doc, ABodyMarkup.toUtf8(), kXmlParseOptions, {kSvgImportMaxDepth, kSvgImportMaxElements});
  } catch (const Exception&) {
    return QString();
  }
  const pugi::xml_node body = doc.document_element();
  return XmlNameIs(body, "body") ? SvgBodyHtml(body) : QString();
}

// ---- Shadows ----

void TVEKSvgImport::ReadShadow(const pugi::xml_node& E, TVEKObject& AObject) const {
  // The id must contain "dropshadow", so an object with some other filter gets no shadow from it.
  const QString filter = AttrText(E, "filter");
  if (!filter.contains(QLatin1String("dropshadow")) || !filter.startsWith(QLatin1String("url(#"))) return;
  const pugi::xml_node D = FindDefsNode("filter", UrlId(filter));
  if (!D) return;
  // Switched on only after the filter has been found, so a reference to a missing one leaves the
  // object unchanged.
  AObject.SetShadow(true);
  TVEKShadowEffect* shadow = AObject.ShadowEffect();
  if (!shadow) return;
  // Documents that give the filter region in their own units write the canvas's blur and opacity;
  // older ones a blur of 12 per softness and a fixed half opacity, which the shadow's own opacity keeps.
  const bool canvasShadow = AttrText(D, "filterUnits") == QLatin1String("userSpaceOnUse");
  // In the older form a deviation of 6 gives a softness of 0.5.
  if (const pugi::xml_node blur = XmlFindElement(D, "feGaussianBlur"))
    shadow->SetSoftness(Single(XmlAttrFloat(blur, "stdDeviation", 0) /
                               (canvasShadow ? TShadowEffect::kSigmaPerSoftness : 12)));
  if (canvasShadow)
    if (const pugi::xml_node alpha = XmlFindElement(D, "feFuncA"))
      shadow->SetOpacity(Single(XmlAttrFloat(alpha, "slope", shadow->Opacity())));
  // Turns the offset into an angle in degrees and a length. With y pointing down, (0, 5) is a
  // direction of 90 at distance 5, and (3, 4) also has distance 5. Upward offsets give negative
  // angles, and the distance is rounded to a whole number.
  if (const pugi::xml_node offset = XmlFindElement(D, "feOffset")) {
    const double dx = XmlAttrFloat(offset, "dx", 0), dy = XmlAttrFloat(offset, "dy", 0);
    shadow->SetDirection(Single(std::atan2(dy, dx) * 57.29577951308232));
    shadow->SetDistance(Single(Round(std::hypot(dx, dy))));
  }
  // Starts from opaque black. The masks below replace one channel at a time and keep the alpha,
  // because the opacity is held by the shadow separately.
  TAlphaColor color = 0xFF000000;
  if (const pugi::xml_node transfer = XmlFindElement(D, "feComponentTransfer")) {
    for (pugi::xml_node f = transfer.first_child(); f; f = f.next_sibling()) {
      const QString name = QString::fromUtf8(f.name());
      if (f.type() != pugi::node_element || !name.startsWith(QLatin1String("feFunc"), Qt::CaseInsensitive)) continue;
      const QStringList pieces = AttrText(f, "tableValues").split(QLatin1Char(' '));
      if (pieces.isEmpty()) continue;
      // Only the first table value counts. "0.5 0.5" for green gives 128, which turns 0xFF000000
      // into 0xFF008000.
      const TAlphaColor byte = TAlphaColor(std::clamp<Int64>(Round(double(StrToFloatLoose(pieces[0], 0)) * 255), 0, 255));
      // What follows "feFunc" names the channel; the alpha function matches none of the three and
      // is passed over.
      const QString channel = name.mid(6);
      if (channel.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0) color = (color & 0xFF00FFFF) | (byte << 16);
      if (channel.compare(QLatin1String("G"), Qt::CaseInsensitive) == 0) color = (color & 0xFFFF00FF) | (byte << 8);
      if (channel.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) color = (color & 0xFFFFFF00) | byte;
    }
  }
  shadow->SetShadowColor(color);
}

// ---- Animation items ----

void ReadSvgAnimationItems(TVEKObject& AObject, const QString& AValue) {
  // An item is a run of comma-separated tokens: scope letter with trigger, duration, delay,
  // interpolation, an optional start-with-previous number, then the kind with its arguments.
  // "Cbox,0.5,0,0,1,rotate(90)" is a click on "box" that lasts 0.5 and starts with the previous
  // item.
  if (AValue.isEmpty()) return;
  const QStringList tokens = AValue.split(QLatin1Char(','));
  const qsizetype n = tokens.size();
  auto integer = [](const QString& AText, bool& AOk) { return AText.trimmed().toInt(&AOk, 10); };
  qsizetype p = 0;
  // An empty token ends the list, so a trailing comma does no harm. It also guarantees the first
  // character read from the scope below.
  while (p < n && !tokens.at(p).isEmpty()) {
    auto item = std::make_unique<TVEKAnimationItem>();
    const QString scope = tokens.at(p);
    switch (scope.at(0).toUpper().unicode()) {
      case 'C': item->Scope = TAnimationScope::Click; break;
      case 'H': item->Scope = TAnimationScope::Hover; break;
      case 'O': item->Scope = TAnimationScope::FrameOut; break;
      default: item->Scope = TAnimationScope::FrameIn;
    }
    item->Trigger = scope.mid(1);
    ++p;
    // Ensures that four more tokens exist, which covers the three values read next and the one
    // tested after them.
    if (p < n - 3) {
      item->Duration = StrToFloatLoose(tokens.at(p), 0);
      item->Delay = StrToFloatLoose(tokens.at(p + 1), 0);
      bool ok = false;
      const int interpolation = integer(tokens.at(p + 2), ok);
      // The range is checked before the cast, so the enum cannot receive a number beyond its last
      // value; anything else becomes linear.
      item->Interpolation = ok && interpolation >= 0 && interpolation <= int(TInterpolationType::Bounce)
                                ? TInterpolationType(interpolation)
                                : TInterpolationType::Linear;
      p += 3;
      // This token may be absent. In "Hbox,0.5,0,0,rotate(90)" the text does not convert to a
      // number, so it is not consumed and is read as the kind instead.
      const int withPrevious = integer(tokens.at(p), ok);
      if (ok && withPrevious >= 0) {
        item->StartWithPrev = withPrevious != 0;
        ++p;
      }
      const QString K = p < n ? tokens.at(p) : QString();
      ++p;
      const qsizetype open = K.indexOf(QLatin1Char('('));
      // The opening bracket stays in the head, so "move(" is compared whole. The last character of
      // the token is dropped as the closing bracket.
      const QString head = open < 0 ? QString() : K.left(open + 1);
      QStringList args = open < 0 ? QStringList() : SplitValueList(K.mid(open + 1, K.size() - open - 2).trimmed());
      // The flags are taken from the end in either order, which leaves the kind's own arguments at
      // their fixed positions.
      while (!args.isEmpty() && !args.last().isEmpty() && QLatin1String("repeat,reverse").contains(args.last())) {
        const QString flag = args.takeLast();
        if (flag.compare(QLatin1String("repeat"), Qt::CaseInsensitive) == 0) item->RepeatAni = true;
        if (flag.compare(QLatin1String("reverse"), Qt::CaseInsensitive) == 0) item->ReverseAni = true;
      }
      // A missing argument reads as empty text, and so as 0 where a number is wanted; short
      // argument lists need no checks.
      auto arg = [&](qsizetype i) { return i < args.size() ? args.at(i) : QString(); };
      auto num = [&](qsizetype i) { return StrToFloatLoose(arg(i), 0); };
      // The colour is kept as a signed number, so one with full alpha turns negative: 0xFF000000
      // becomes -16777216.
      auto color = [&](qsizetype i) { return Integer(HexToAlphaColor(arg(i))); };
      auto is = [&](const char* AHead) { return head.compare(QLatin1String(AHead), Qt::CaseInsensitive) == 0; };
      if (is("move(")) {
        item->Kind = TAnimationKind::MoveBy;
        item->Value1 = num(0);
        item->Value2 = num(1);
      } else if (is("scale(")) {
        item->Kind = TAnimationKind::ScaleBy;
        item->Value1 = num(0);
        item->Value2 = num(1);
      } else if (is("rotate(")) {
        item->Kind = TAnimationKind::RotateBy;
        item->Value1 = num(0);
      } else if (is("opacity(")) {
        item->Kind = TAnimationKind::Opacity;
        item->Value1 = num(0);
      } else if (is("fill(")) {
        item->Kind = TAnimationKind::FillColor;
        item->Value1 = num(0);
        // The first argument decides how many follow: types 1 to 3 have a colour, 2 and 3 a second
        // one, stored as decimal text in Value4, and type 2 also a whole number that goes to
        // Value2.
        const Int64 type = Round(double(item->Value1));
        if (type >= 1 && type <= 3) item->Value3 = color(1);
        if (type == 2 || type == 3) item->Value4 = QString::number(color(2));
        if (SameValue(item->Value1, 2)) {
          bool okValue = false;
          const int direction = arg(3).toInt(&okValue, 10);
          item->Value2 = okValue ? Single(direction) : 0;
        }
      } else if (is("stroke(")) {
        item->Kind = TAnimationKind::StrokeColor;
        item->Value1 = num(0);
        item->Value2 = num(1);
        item->Value3 = color(2);
      } else if (is("text(")) {
        item->Kind = TAnimationKind::TextColor;
        item->Value3 = color(0);
      } else if (is("hide(")) {
        item->Kind = TAnimationKind::Hide;
      } else if (is("ani(") && !arg(0).isEmpty()) {
        // The general form for the remaining kinds: the kind's name, then two numbers and a whole
        // number, then an optional text.
        item->Kind = NameToEnum<TAnimationKind>(arg(0), TFormatNameGroup::AnimationKind);
        item->Value1 = num(1);
        item->Value2 = num(2);
        bool okValue = false;
        const int third = arg(3).toInt(&okValue, 10);
        item->Value3 = okValue ? third : 0;
        // The equals sign marks a text argument. It is percent-encoded because a comma in it would
        // have split the token list: "=a%2Cb" gives "a,b".
        if (arg(4).startsWith(QLatin1Char('=')))
          item->Value4 = QUrl::fromPercentEncoding(arg(4).mid(1).toLatin1());
      }
    }
    // A trigger must name an object (or be empty or "*"): any other text could not be written again.
    const QString& t = item->Trigger;
    // Ownership leaves the unique_ptr only here; an item with an unusable trigger is destroyed,
    // and reading goes on with the next one.
    if (t.isEmpty() || t == QLatin1String("*") || TComponent::IsValidIdent(t)) AObject.AddAnimationItem(item.release());
  }
}
