// Fills, strokes, drop shadows and pictures of the standalone SVG: the attribute strings of the object
// bodies, and the definitions they refer to (gradients, patterns, filters, clips, picture symbols).

#include "engine/export/exporter.h"
#include "engine/export/play_button.h"
#include "engine/export/svg_messages.h"
#include "engine/export/svg_writer.h"
#include "engine/format/project_text.h"
#include "engine/format/xml_helpers.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/callout.h"
#include "engine/model/custom_shape.h"
#include "engine/model/image.h"
#include "engine/model/media.h"
#include "engine/model/shadow.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_forms.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/numeric.h"

#include <pugixml.hpp>

#include <cmath>
#include <memory>

namespace {

// Two decimals are enough for lengths in the attributes; factors and offsets that get multiplied
// later are written with four.
QString Num(Single v) { return FormatFloatTrimmed(v, 2); }
QString Alpha(TAlphaColor c) { return AlphaOpacityText(c); }
// Brings its leading blank, so attributes can be chained with +=. The value goes in unescaped and
// must hold no quotes or markup; the callers here pass numbers and keywords.
QString Attr(const char* AName, const QString& AValue) {
  return QLatin1Char(' ') + QLatin1String(AName) + QStringLiteral("=\"") + AValue + QLatin1Char('"');
}
// Accepts null, so callers can pass an object's stroke unchecked. A brush with a kind but no
// thickness counts as no stroke.
bool StrokeDrawn(const TVEKOutlineBrush* s) { return s && s->Kind() != TBrushKind::None && s->Thickness() > 0; }

// The extension of a file name with its dot, lower case ("" without one).
QString LowerExtension(const QString& AFileName) {
  const qsizetype dot = AFileName.lastIndexOf(QLatin1Char('.'));
  const qsizetype slash = std::max(AFileName.lastIndexOf(QLatin1Char('/')), AFileName.lastIndexOf(QLatin1Char('\\')));
  // A dot before the last separator belongs to a folder: in "v1.2/photo" the dot is at 2 and the
  // slash at 4, so there is no extension. Both kinds of slash are looked for because names may
  // come from either platform style.
  if (dot < 0 || dot < slash) return QString();
  return AFileName.mid(dot).toLower();
}

QString WithExtension(const QString& AFileName, const QString& AExtension) {
  // A name without an extension simply gets the new one appended: "photo" becomes "photo.jpg".
  const QString ext = LowerExtension(AFileName);
  return AFileName.left(AFileName.size() - ext.size()) + AExtension;
}

// AFileName supplies the format and the MIME type only; the encoded bytes stay in memory. The
// extension therefore has to be the one of the wanted output, not of the picture's source.
QString EncodedDataUri(const TBitmap& ABitmap, const QString& AFileName,
                       const TBitmapCodecSaveParams* AParams = nullptr) {
  TMemoryStream encoded;
  SaveBitmapToStream(ABitmap, encoded, AFileName, AParams);
  return DataUriOfStream(encoded, MimeTypeOfExtension(AFileName));
}

struct TUtf8Writer : pugi::xml_writer {
  QByteArray Bytes;
  // pugixml hands over the text in several pieces, so each call must append.
  void write(const void* data, size_t size) override { Bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

}  // namespace

// ---- Fill and stroke ----

QString TVEKSvgWriter::FillAttributes(const TVEKObject& AObject) {
  const auto* shape = dynamic_cast<const TVEKCustomShape*>(&AObject);
  // Returns nothing for objects without a fill of their own, which is different from a fill of
  // type None: that one writes an attribute.
  if (!shape || !shape->Fill()->IsStored()) return QString();
  const QString name = shape->Name();
  switch (shape->FillType()) {
    case TVEKCustomShape::TFillType::None:
      // SVG paints black when no fill is given, so an empty fill must be stated. With fill-opacity
      // 0 there is still a fill, though invisible, and by the SVG default it still takes the
      // pointer over its area; "none" leaves only the stroke to do so.
      return StrokeDrawn(shape->Stroke()) ? QStringLiteral("fill=\"none\"") : QStringLiteral("fill-opacity=\"0\"");
    case TVEKCustomShape::TFillType::Color: {
      const TAlphaColor c = shape->FillColor();
      QString r = QStringLiteral("fill=\"%1\"").arg(AlphaColorToHex(c, false));
      // The colour text has no alpha, so it is written apart, and left out when opaque because 1
      // is the default.
      if ((c >> 24) < 255) r += Attr("fill-opacity", Alpha(c));
      return r;
    }
    case TVEKCustomShape::TFillType::GradientLinear:
    case TVEKCustomShape::TFillType::GradientRadial: {
      const bool linear = shape->FillType() == TVEKCustomShape::TFillType::GradientLinear;
      const TGradient& g = shape->Fill()->Gradient();
      const TAlphaColor c1 = shape->FillColor(), c2 = shape->FillColor2();
      // Positions are fractions of the box and are written as whole percentages: 0.25 becomes 25%.
      // The id is made from the object's name, and the returned attribute must use exactly the
      // same one.
      QString d = linear ? QStringLiteral("<linearGradient id=\"%1:gradient\" x1=\"%2%\" y1=\"%3%\" x2=\"%4%\" y2=\"%5%\">")
                               .arg(name, QString::number(Round(g.StartPosition().X * 100.0)),
                                    QString::number(Round(g.StartPosition().Y * 100.0)),
                                    QString::number(Round(g.StopPosition().X * 100.0)),
                                    QString::number(Round(g.StopPosition().Y * 100.0)))
                         : QStringLiteral("<radialGradient id=\"%1:gradient\" cx=\"50%\" cy=\"50%\" r=\"50%\" fx=\"50%\" "
                                          "fy=\"50%\">")
                               .arg(name);
      d += QStringLiteral("<stop offset=\"0%\" style=\"stop-color:%1;stop-opacity:%2\"></stop>")
               .arg(AlphaColorToHex(c1, false), Alpha(c1));
      d += QStringLiteral("<stop offset=\"100%\" style=\"stop-color:%1;stop-opacity:%2\"></stop>")
               .arg(AlphaColorToHex(c2, false), Alpha(c2));
      d += linear ? QStringLiteral("</linearGradient>") : QStringLiteral("</radialGradient>");
      fDefinitions.append(d);
      return QStringLiteral("fill=\"url(#%1:gradient)\"").arg(name);
    }
    case TVEKCustomShape::TFillType::Bitmap:
    case TVEKCustomShape::TFillType::EffectBlur:
    case TVEKCustomShape::TFillType::EffectPixelate:
    case TVEKCustomShape::TFillType::EffectMagnify: return PatternFill(*shape);
  }
  return QString();
}

QString TVEKSvgWriter::PatternFill(const TVEKCustomShape& AShape) {
  QString uri;
  TPointF pictureSize;
  // An error in decoding or encoding is reported and does not stop the export; what was assigned
  // to uri before it stays in use.
  try {
    if (AShape.FillType() == TVEKCustomShape::TFillType::Bitmap) {
      // The stored picture as it is; a fill without one shows nothing, as on the canvas.
      TMemoryStream* data = const_cast<TVEKCustomShape&>(AShape).FillImageData();
      if (data && data->Size() > 0) {
        // The uri is set before the picture is decoded. If decoding fails, the stored bytes still
        // go out, but pictureSize stays zero and the picture is stretched whole over the area.
        uri = DataUriOfStream(*data, MimeTypeOfExtension(AShape.FillImageName()));
        TBitmap picture;
        // Decoding reads from the current position and moves it, so the stream is rewound before
        // and again afterwards for its next reader.
        data->SetPosition(0);
        picture.LoadFromStream(*data);
        data->SetPosition(0);
        pictureSize = TPointF(picture.Width(), picture.Height());
      }
    } else {
      // The effect shows what lies beneath the shape: captured unless the capture it keeps still holds.
      const_cast<TVEKCustomShape&>(AShape).UpdateFillEffect();
      const TBitmap& bitmap = AShape.Fill()->Bitmap().Bitmap();
      TBitmapCodecSaveParams params;
      params.Quality = 70;
      if (!bitmap.IsEmpty()) uri = EncodedDataUri(bitmap, QStringLiteral("fill.jpg"), &params);
    }
  } catch (const Exception& e) {
    Notify(ExceptionText(e));
  }
  // Without a picture no pattern is defined, and the shape gets an invisible fill instead of a
  // reference to a missing id.
  if (uri.isEmpty()) return QStringLiteral("fill-opacity=\"0\"");
  // A callout with a shape measures its current outline, whose bounds can differ from the local
  // rectangle.
  TRectF area = AShape.LocalRect();
  if (const auto* callout = dynamic_cast<const TVEKCalloutShape*>(&AShape); callout && callout->Shape())
    area = callout->Current().GetBounds();
  const QString name = AShape.Name();
  const Int64 aw = Round(area.Width()), ah = Round(area.Height());
  // The part of the picture the canvas shows, stretched over the area; the tile cuts off the rest.
  QString place;
  // pictureSize is set for stored pictures only, so the effects always take the plain pattern
  // further down.
  if (pictureSize.X > 0 && pictureSize.Y > 0) {
    const TRectF part = AShape.FillPictureSourceRect(pictureSize);
    if (part.Width() > 0 && part.Height() > 0 && !(part == TRectF(0, 0, pictureSize.X, pictureSize.Y))) {
      // The scale is that of the visible part, applied to the whole picture. With a 200 by 100
      // picture, a part from x 50 to 150 and an area 300 wide, kx is 3: the image becomes 600 wide
      // and starts at -150, so that exactly the part lies within the tile.
      const double kx = double(aw) / part.Width(), ky = double(ah) / part.Height();
      place = QStringLiteral(" x=\"%1\" y=\"%2\"").arg(Num(Single(-part.Left * kx)), Num(Single(-part.Top * ky)));
      fDefinitions.append(QStringLiteral("<pattern id=\"%1:pattern\" x=\"0\" y=\"0\" width=\"1\" height=\"1\">"
                                         "<image preserveAspectRatio=\"none\"%2 width=\"%3\" height=\"%4\" xlink:href=\"%5\">"
                                         "</image></pattern>")
                              .arg(name, place, Num(Single(pictureSize.X * kx)), Num(Single(pictureSize.Y * ky)), uri));
      return QStringLiteral("fill=\"url(#%1:pattern)\"").arg(name);
    }
  }
  // Width and height 1 are fractions of the shape's bounding box by default, so one tile covers
  // it. The image inside is measured in user units, hence the explicit area size.
  fDefinitions.append(QStringLiteral("<pattern id=\"%1:pattern\" x=\"0\" y=\"0\" width=\"1\" height=\"1\">"
                                     "<image preserveAspectRatio=\"none\" width=\"%2\" height=\"%3\" xlink:href=\"%4\">"
                                     "</image></pattern>")
                          .arg(name, QString::number(aw), QString::number(ah), uri));
  return QStringLiteral("fill=\"url(#%1:pattern)\"").arg(name);
}

QString TVEKSvgWriter::StrokeAttributes(const TVEKObject& AObject) const {
  const TVEKOutlineBrush* s = AObject.Stroke();
  // The attribute is written even without a stroke, so that no stroke from an enclosing element is
  // inherited.
  if (!StrokeDrawn(s)) return QStringLiteral("stroke=\"none\"");
  const Single t = s->Thickness();
  const TAlphaColor c = s->Color();
  QString r = QStringLiteral("stroke-width=\"%1\" stroke=\"%2\"").arg(Num(t), AlphaColorToHex(c, false));
  const bool callout = dynamic_cast<const TVEKCalloutShape*>(&AObject) != nullptr;
  // Callouts always get round ends and corners. The cap test below excludes them, because the same
  // attribute twice in one element is not well-formed XML.
  if (callout) r += Attr("stroke-linecap", QStringLiteral("round")) + Attr("stroke-linejoin", QStringLiteral("round"));
  if ((c >> 24) != 255) r += Attr("stroke-opacity", Alpha(c));
  // The thickness is passed along because the dash lengths are taken in relation to it; a solid
  // line gives an empty text and no attribute.
  const QString dashes = SvgDashArray(s->DashArray(), t);
  if (!dashes.isEmpty()) r += Attr("stroke-dasharray", dashes);
  if (!callout && s->Cap() == TStrokeCap::Round) r += Attr("stroke-linecap", QStringLiteral("round"));
  return r;
}

// ---- Shadow ----

QString TVEKSvgWriter::WriteShadowFilter(const TVEKObject& AObject) {
  const TVEKShadowEffect* shadow = AObject.ShadowEffect();
  if (!shadow) return QString();
  // Turns angle and distance into an offset: direction 0 with distance 10 gives (10, 0), direction
  // 90 gives (0, 10), which is downwards in SVG.
  const double direction = double(shadow->Direction()) * M_PI / 180.0;
  const TPointF d(Single(std::cos(direction) * shadow->Distance()), Single(std::sin(direction) * shadow->Distance()));
  fDefinitions.append(TVEKExporter::ShadowFilterDefinition(AObject.Name() + QStringLiteral(":dropshadow"), AObject, d));
  return QStringLiteral("filter=\"url(#%1:dropshadow)\"").arg(AObject.Name());
}

// ---- Pictures ----

QString TVEKSvgWriter::WriteImageSymbol(const QString& AFileName, const TBitmap* ABitmap, TMemoryStream* AStream,
                                        const TRect& ASourceRect, Integer ADisplayWidth, Integer ADisplayHeight,
                                        bool AForcePNG, bool AEmbed) {
  const QString originalExt = LowerExtension(AFileName);
  QString ext = originalExt;
  // The dots at both ends make this a match of whole extensions: ".jp" would be looked up as
  // ".jp." and is not found. Formats outside the list are converted, TIFF to JPEG and the rest,
  // such as ".bmp", to PNG.
  if (ext.isEmpty() || !QStringLiteral(".png.jpg.jpeg.gif.").contains(ext + QLatin1Char('.')))
    ext = (ext == QLatin1String(".tif") || ext == QLatin1String(".tiff")) ? QStringLiteral(".jpg") : QStringLiteral(".png");
  else if (fExporter.ConvertPNGtoJPEG() && ext == QLatin1String(".png") && !AForcePNG)
    ext = QStringLiteral(".jpg");
  // Applied last, so a forced PNG wins over both rules above.
  if (AForcePNG) ext = QStringLiteral(".png");
  const QString exportName = WithExtension(AFileName, ext);

  // One of the two must be given: the stream is preferred, and the bitmap is dereferenced only
  // when there is no stream.
  std::unique_ptr<TExportImageSource> source = AStream ? TExportImageSource::Shared(*AStream)
                                                       : TExportImageSource::Shared(*ABitmap);
  const Integer rw = ASourceRect.Width(), rh = ASourceRect.Height();
  // The key is a cheap first test; the content is compared only when name and size agree. Two
  // different pictures with the same file name thus get symbols of their own.
  const QString key = QStringLiteral("%1;%2;%3").arg(exportName.toLower(), QString::number(rw), QString::number(rh));
  for (size_t i = 0; i < fSymbols.size(); ++i)
    if (fSymbols[i].Key == key && SameImageContent(*fSymbols[i].Source, *source))
      return QStringLiteral("image:") + QString::number(i + 1);
  fSymbols.push_back({key, std::move(source)});
  const QString id = QStringLiteral("image:") + QString::number(fSymbols.size());

  // The plain file name is what a linked picture uses, and also what remains when embedding fails.
  QString reference = exportName;
  if (AEmbed) {
    try {
      std::unique_ptr<TBitmap> working;
      // The stream, not the shown bitmap, is the picture of the symbol: the bitmap may be cropped.
      auto decoded = [&] {
        auto b = std::make_unique<TBitmap>();
        if (AStream) {
          AStream->SetPosition(0);
          b->LoadFromStream(*AStream);
        } else {
          b->Assign(*ABitmap);
        }
        return b;
      };
      // A GIF goes out byte for byte: resizing would lose its animation.
      const Single limit = fExporter.SVGMaxImgSizeMultiplicator();
      if (ext != QLatin1String(".gif") && limit > 0 && rw > 0 && rh > 0) {
        Int64 w = rw, h = rh;
        // Each side may be at most the displayed size times the limit, and the other follows in
        // proportion. A 4000 by 2000 picture shown at 500 by 400 with limit 2 becomes 1000 by 500.
        // The height is tested after the width was reduced, so both bounds hold, and the lower
        // bound of 1 prevents an empty bitmap.
        if (w > ADisplayWidth * limit) {
          w = std::max<Int64>(1, Round(ADisplayWidth * double(limit)));
          h = std::max<Int64>(1, Round(double(rh) / rw * w));
        }
        if (h > ADisplayHeight * limit) {
          h = std::max<Int64>(1, Round(ADisplayHeight * double(limit)));
          w = std::max<Int64>(1, Round(double(rw) / rh * h));
        }
        if (w != rw || h != rh) {
          Notify(SEmbeddedFileResized(exportName, rw, rh, Integer(w), Integer(h)));
          working = decoded();
          working->Resize(int(w), int(h));
        }
      }
      // The original bytes can be used only if neither size nor format changed; otherwise the
      // picture is encoded again under the new extension.
      if (AStream && !working && ext == originalExt) {
        reference = DataUriOfStream(*AStream, MimeTypeOfExtension(exportName));
      } else {
        if (!working) working = decoded();
        reference = EncodedDataUri(*working, exportName);
      }
    } catch (const Exception& e) {
      Notify(ExceptionText(e));
      // Reset to the file name, so the symbol still refers to a picture and the export goes on.
      reference = exportName;
    } catch (const std::exception& e) {
      Notify(QString::fromUtf8(e.what()));
      reference = exportName;
    }
  }
  // The symbol keeps the source size even when the embedded picture was reduced. The callers place
  // it in those units, so a reduction does not shift or rescale anything. The reference is escaped
  // because a file name may contain characters such as "&".
  fDefinitions.append(QStringLiteral("<symbol id=\"%1\"><image width=\"%2\" height=\"%3\" preserveAspectRatio=\"none\" "
                                     "xlink:href=\"%4\" /></symbol>")
                          .arg(id, QString::number(rw), QString::number(rh), XmlEscape(reference)));
  return id;
}

void TVEKSvgWriter::WritePictureElement(TStream& ABody, const TVEKCustomImage& AImage, const QString& AStroke) {
  const Single B = AImage.BorderWidth(), W = AImage.Width(), H = AImage.Height();
  // Skew and effects exist only in the shown bitmap, not in the stored file, so such a picture
  // must be embedded even when the export is set to link its pictures.
  const bool render = !AImage.SkewZero() || !AImage.ImageEffects().isEmpty();
  const bool embed = render || fExporter.ExportImagesBase64;
  const TBitmap& bitmap = *AImage.Bitmap();
  TMemoryStream* data = const_cast<TVEKCustomImage&>(AImage).ImageData();
  // An empty stream is treated like none, so the tests below need to look at the pointer only.
  if (data && data->Size() == 0) data = nullptr;
  const Integer sw = Integer(Round(W)), sh = Integer(Round(H));
  TRect R;
  TRectF C;
  QString id;
  // A stored picture without a shown bitmap can still be written from its stream; the placeholder
  // is for the cases where the needed source is absent.
  if (bitmap.IsEmpty() && (render || !data)) {
    WritePlaceholder(ABody, AImage, AStroke);
    return;
  }
  if (render) {
    // The shown bitmap is taken as a whole, so the clip rectangle is not applied a second time.
    R = TRect(0, 0, bitmap.Width(), bitmap.Height());
    C = TRectF(0, 0, R.Width(), R.Height());
    // No GIF is encoded from a bitmap here: a rendered GIF goes out as PNG.
    const bool png = !AImage.SkewZero() || LowerExtension(AImage.ImageName()) == QLatin1String(".gif");
    id = WriteImageSymbol(AImage.ImageName(), &bitmap, nullptr, R, sw, sh, png, true);
  } else {
    R = AImage.OrgBitmapRect();
    if (R.IsEmpty()) return;
    C = AImage.ImageCliprect();
    // An empty clip rectangle means the whole picture. It also keeps the divisions for K below
    // away from zero.
    if (C.Width() <= 0 || C.Height() <= 0) C = TRectF(R.Left, R.Top, R.Right, R.Bottom);
    // When embedding, the displayed size is passed for the size limit. A linked picture is not
    // resized, so its own size is passed.
    id = embed ? WriteImageSymbol(AImage.ImageName(), &bitmap, data, R, sw, sh, false, true)
               : WriteImageSymbol(AImage.ImageName(), &bitmap, data, R, R.Width(), R.Height(), false, false);
  }
  const TRectF I(R.Left - C.Left, R.Top - C.Top, R.Left - C.Left + R.Width(), R.Top - C.Top + R.Height());
  // The border's half on each side leaves W - B for the picture: a width of 210 with border 10 and
  // a visible part of 100 gives a scale of 2.
  const TPointF K((W - B) / C.Width(), (H - B) / C.Height());
  // The picture fills the box inside half its border, as on the canvas: the move, made before the
  // scale, takes the border's half at the picture's own scale.
  const TPointF T(B / 2 / K.X - C.Left, B / 2 / K.Y - C.Top);
  const bool moved = !(I == C) || B > 0, scaled = K.X != 1 || K.Y != 1;
  // Offsets need more digits than lengths, as the scale multiplies their rounding error.
  const auto offset = [](Single v) { return FormatFloatTrimmed(v, 4); };

  const QString name = AImage.Name();
  const bool clipShape = !AImage.ImageClipShape().IsEmpty();
  QString clipElement, clipAttr;
  // The clip is written for a stroke, too, because its element is also the one that shows the
  // stroke.
  if (StrokeDrawn(AImage.Stroke()) || clipShape || !AImage.ImageCliprect().IsEmpty()) {
    std::unique_ptr<TPathData> path = clipShape ? AImage.GetImagePath() : nullptr;
    const TRectF bounds = path ? path->GetBounds() : TRectF();
    // A path without width or height would divide by zero, so it falls back to the rectangle.
    if (path && bounds.Width() > 0 && bounds.Height() > 0) {
      path->Scale((W - B) / bounds.Width(), (H - B) / bounds.Height());
      path->Translate(B / 2, B / 2);
      clipElement = QStringLiteral("<path id=\"%1:clipshape\" fill=\"none\" %2 d=\"%3\"></path>")
                        .arg(name, AStroke, TVEKExporter::PathDataText(*path));
    } else {
      clipElement = QStringLiteral("<rect id=\"%1:clipshape\" fill=\"none\" %2 x=\"%3\" y=\"%4\" width=\"%5\" height=\"%6\"></rect>")
                        .arg(name, AStroke, Num(B / 2), Num(B / 2), Num(W - B), Num(H - B));
    }
    clipAttr = QStringLiteral(" clip-path=\"url(#%1:clippath)\"").arg(name);
    QString transform;
    // The clip is applied in the picture's own coordinates, inside the transform of the use
    // element, while the clip shape is given in the object's. So this is the inverse of the
    // placement below: placement scales and then translates, this translates by -T and then scales
    // by 1 / K. Change the two together.
    if (moved) transform += QStringLiteral(" translate(%1,%2)").arg(offset(-T.X), offset(-T.Y));
    if (scaled)
      transform += QStringLiteral(" scale(%1,%2)").arg(FormatFloatTrimmed(1 / K.X, 4), FormatFloatTrimmed(1 / K.Y, 4));
    fDefinitions.append(QStringLiteral("<clipPath id=\"%1:clippath\"%2><use xlink:href=\"#%1:clipshape\" /></clipPath>")
                            .arg(name, TVEKExporter::XMLAttribute(QStringLiteral("transform"), transform)));
  }
  QString placement;
  if (scaled) placement += QStringLiteral(" scale(%1,%2)").arg(FormatFloatTrimmed(K.X, 4), FormatFloatTrimmed(K.Y, 4));
  if (moved) placement += QStringLiteral(" translate(%1,%2)").arg(offset(T.X), offset(T.Y));
  // The clip element follows the picture, so its stroke is painted on top of it; the clipPath in
  // the definitions refers to it by id.
  Line(ABody, QStringLiteral("<use width=\"%1\" height=\"%2\"%3 xlink:href=\"#%4\"%5 />%6")
                  .arg(QString::number(R.Width()), QString::number(R.Height()),
                       TVEKExporter::XMLAttribute(QStringLiteral("transform"), placement), id, clipAttr, clipElement));
}

void TVEKSvgWriter::WritePlaceholder(TStream& ABody, const TVEKCustomImage& AImage, const QString& AStroke) {
  // As on the canvas: the placeholder picture fitted in, at half opacity. An image of its own, not a
  // picture symbol, so that reading the document back leaves the picture empty.
  const TBitmap& picture = TVEKCustomImage::PlaceholderBitmap();
  // Encoded once and kept for later empty images of the document. After a failure the text stays
  // empty, so the next one tries again.
  if (!picture.IsEmpty() && fPlaceholderUri.isEmpty()) {
    try {
      fPlaceholderUri = EncodedDataUri(picture, QStringLiteral("placeholder.png"));
    } catch (const Exception& e) {
      Notify(ExceptionText(e));
    }
  }
  if (!fPlaceholderUri.isEmpty()) {
    const TRectF fitted = picture.BoundsF().FitInto(TRectF(0, 0, AImage.Width(), AImage.Height()));
    Line(ABody, QStringLiteral("<image class=\"mvlplaceholder\" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" opacity=\"0.5\" "
                               "preserveAspectRatio=\"none\" xlink:href=\"%5\" />")
                    .arg(Num(fitted.Left), Num(fitted.Top), Num(fitted.Width()), Num(fitted.Height()), fPlaceholderUri));
  }
  // The canvas strokes the whole box around it; the element carries the stroke back.
  if (StrokeDrawn(AImage.Stroke()))
    Line(ABody, QStringLiteral("<rect id=\"%1:clipshape\" fill=\"none\" %2 x=\"0\" y=\"0\" width=\"%3\" height=\"%4\"></rect>")
                    .arg(AImage.Name(), AStroke, Num(AImage.Width()), Num(AImage.Height())));
}

void TVEKSvgWriter::WriteSvgPictureSvg(TStream& ABody, const TVEKSvgImage& AImage) {
  const TMemoryStream* source = AImage.Source();
  // With no source, and likewise when parsing fails below, nothing is written to the body.
  if (!source || source->Size() == 0) return;
  pugi::xml_document doc;
  try {
    XmlParse(doc, source->Bytes());
  } catch (const Exception& e) {
    Notify(ExceptionText(e));
    return;
  }
  pugi::xml_node root = doc.document_element();
  // append_attribute would add a second attribute of the same name, so the old size has to go
  // first.
  root.remove_attribute("width");
  root.remove_attribute("height");
  root.append_attribute("width").set_value(Num(AImage.Width()).toUtf8().constData());
  root.append_attribute("height").set_value(Num(AImage.Height()).toUtf8().constData());
  // Width and height alone would crop or pad the drawing. The viewBox makes it scale to the
  // object's box, so one is made from the document's bounds when it is lacking.
  if (!AImage.SVGDocHasViewbox()) {
    const TRectF b = AImage.SVGDocBounds();
    root.append_attribute("viewBox").set_value(
        QStringLiteral("0 0 %1 %2").arg(Num(b.Width()), Num(b.Height())).toUtf8().constData());
  }
  TUtf8Writer writer;
  // Printing from the root element leaves out any declaration or doctype of the source, which may
  // not appear inside another document. The raw format adds no indentation, which could show up as
  // blanks in text.
  root.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  ABody.WriteBytes(writer.Bytes);
  fExporter.WriteLine(ABody, QString());
}

void TVEKSvgWriter::WriteWebFramePlayButton(TStream& ABody, const TVEKWebFrame& AFrame) {
  const TRectF r = AFrame.GetPlaybuttonRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const Single W = AFrame.Width(), H = AFrame.Height(), pw = r.Width(), ph = r.Height();
  // One factor from the width serves both directions, so the button keeps its proportions.
  const Single s = pw / kPlayButtonBoxWidth;
  // Scales the outline first and then moves it by half the free space, so the move is not scaled:
  // a button 68 wide in a frame of 640 starts at 286.
  auto placed = [&](const char* AText) {
    TPathData p;
    p.SetData(QLatin1String(AText));
    p.Scale(s, s);
    p.Translate((W - pw) / 2, (H - ph) / 2);
    return p.Data();
  };
  // Opaque, as the canvas draws it.
  Line(ABody, QStringLiteral("<g fill-opacity=\"1\" style=\"transform-origin:%1px %2px\"><path fill=\"%3\" "
                             "fill-rule=\"evenodd\" stroke-width=\"2\" stroke=\"#FFFFFF\" d=\"%4\"></path>")
                  .arg(QString::number(Round(W / 2.0)), QString::number(Round(H / 2.0)),
                       AlphaColorToHex(kPlayButtonColor, false), placed(kPlayButtonOutline)));
  Line(ABody, QStringLiteral("<path fill=\"#FFFFFF\" fill-rule=\"evenodd\" stroke=\"none\" d=\"%1\"></path></g>")
                  .arg(placed(kPlayButtonTriangle)));
  // The style rules are needed once per document, however many frames it has. The search text must
  // stay a part of kWebFramePlayButtonCSS, or the rules would be added again for each frame.
  bool present = false;
  for (const QString& line : fStyles) present = present || line.contains(QLatin1String(".webframe.playbutton:hover"));
  if (!present)
    for (const QString& rule : QString::fromLatin1(kWebFramePlayButtonCSS).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      fStyles.append(rule);
}
