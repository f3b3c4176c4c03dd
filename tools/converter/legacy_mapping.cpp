/*
 * Converts the objects of a loaded legacy image into objects on a canvas. The free functions hold
 * the rules as plain calculations on geometry, colours, text and file names, and TKXMapper applies
 * them. MapObject chooses a method by class, which creates the object inside the frame and sets
 * its look; shadow and opacity follow last. A method whose result already contains such an effect
 * lowers ShadowAllowed or OpacityAllowed to keep it from being applied twice. Nothing here raises
 * these flags again, so a caller mapping several objects has to look after them. The picture names
 * handed out are remembered for the life of the mapper.
 */
#include "tools/converter/legacy_mapping.h"

#include "tools/converter/dib_data.h"
#include "tools/converter/legacy_colors.h"
#include "tools/converter/legacy_image.h"
#include "tools/converter/legacy_objects.h"
#include "tools/converter/legacy_settings.h"
#include "tools/converter/legacy_text.h"
#include "engine/format/project_text.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/numeric.h"
#include "platform/path_data.h"
#include "platform/shapes.h"
#include "platform/stream.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;

Integer RoundToInt(double value) {
  // The value is held to the 32-bit range before the cast, so a huge one gives the limit instead
  // of a wrapped number.
  return Integer(std::clamp<Int64>(Round(value), INT32_MIN, INT32_MAX));
}

// Blanks and control characters at either end go, as the legacy program trimmed.
bool IsBlankText(const QString& text) {
  // An empty text counts as blank. A no-break space (0xA0) does not.
  for (QChar c : text)
    if (c.unicode() > 0x20) return false;
  return true;
}

// The font name inside the single quotes of a CSS string, inside a double-quoted HTML attribute.
QString CssFontName(const QString& name) {
  QString css;
  for (QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) continue;
    // The CSS escape has to come before the XML one: a browser undoes the attribute's entities
    // first and parses the CSS afterwards, so the backslashes must be the inner layer.
    if (c == QLatin1Char('\\') || c == QLatin1Char('\'')) css += QLatin1Char('\\');
    css += c;
  }
  return XmlEscape(css);
}

// The old alpha is replaced, not multiplied: 0xFF112233 with 0x80 gives 0x80112233.
void SetAlpha(TAlphaColor& color, Byte alpha) { color = (color & 0x00FFFFFF) | (TAlphaColor(alpha) << 24); }

void ClearStrokeDefaults(TVEKObject& object) {
  object.SetStrokeDefault(false);
  object.SetStrokeWidthDefault(false);
  object.SetStrokeColorDefault(false);
}

// A width of 0 means no outline.
void SetOutline(TVEKObject& object, Integer width, TColor color) {
  // The flags are cleared for a width of 0 as well, since having no outline is also an explicit
  // setting and not the default.
  ClearStrokeDefaults(object);
  TVEKOutlineBrush* stroke = object.Stroke();
  if (width == 0) {
    stroke->SetKind(TBrushKind::None);
    return;
  }
  stroke->SetKind(TBrushKind::Solid);
  stroke->SetThickness(float(width));
  stroke->SetColor(LegacyColor(color));
}

// Cap codes: 1 to 3 an arrow head, 4 to 6 a dot, 7 to 9 a square block, each small to large.
void SetCap(TVEKLine& line, Integer code, bool start) {
  // Any other code leaves the cap as the new line has it.
  if (code < 1 || code > 9) return;
  static constexpr TVEKLine::TLineCap kCaps[3] = {TVEKLine::TLineCap::lcArrow, TVEKLine::TLineCap::lcCircle,
                                                  TVEKLine::TLineCap::lcSquare};
  // Code 5 gives (5 - 1) / 3 = 1, the dot, and (5 - 1) % 3 = 1, the middle size. This relies on
  // TLineCapSize counting from 0, small to large.
  const TVEKLine::TLineCap cap = kCaps[(code - 1) / 3];
  const auto size = TVEKLine::TLineCapSize((code - 1) % 3);
  if (start) {
    line.SetStartCap(cap);
    line.SetStartCapSize(size);
  } else {
    line.SetEndCap(cap);
    line.SetEndCapSize(size);
  }
}

// A rectangle child, its corners rounded by a quarter of the smaller side when asked.
void AddRectangleGeometry(TVEKCustomShape& shape, bool rounded, Integer width, Integer height) {
  auto* rect = new TRectangle(&shape);
  if (rounded) {
    // A box of 200 by 80 gets corners of radius 20.
    const float radius = float(std::min(width, height)) / 4;
    rect->SetXRadius(radius);
    rect->SetYRadius(radius);
  }
  shape.AddShape(rect, true);
}

void AddEllipseGeometry(TVEKCustomShape& shape) { shape.AddShape(new TEllipse(&shape), true); }

const QStringList& LinesOf(const TKXWideStrings* lines) {
  // The empty list is static because the function returns a reference, which must outlive the
  // call.
  static const QStringList kNone;
  return lines ? lines->Lines() : kNone;
}

}  // namespace

// ---- The rules ---------------------------------------------------------------------------------------------

TAlphaColor LegacyColor(TColor color, Byte alpha) {
  // System colours must be resolved first, as they hold an index and not colour bytes. A plain
  // legacy colour has red in its low byte (clRed is 0x0000FF).
  return WinColorToAlphaColor(uint32_t(ResolveSystemColor(color)), alpha);
}

// Describes the line as a horizontal one of the right length, to be turned about its centre. In
// each known case X + Width / 2 equals the centre of the legacy box, so the turned line falls back
// into that box. Legacy angles run counter-clockwise and the new ones clockwise, hence 360 -
// rotation. Any other rotation is not marked as Known, and MapLine then keeps the box as it is.
TKXLineGeometry LegacyLineGeometry(Integer left, Integer top, Integer width, Integer height, Integer rotation) {
  TKXLineGeometry g;
  const double L = left, T = top, W = width, H = height;
  g.Y = Single(T + H / 2);
  switch (rotation) {
    case 0:
    case 180:
      g.Known = true;
      g.X = Single(L);
      g.Width = Single(W);
      g.RotationAngle = Single(360 - rotation);
      break;
    case 90:
    case 270:
      g.Known = true;
      // The length is the box's height, centred on its width: left 10, width 20 and height 100
      // give X = 10 + 10 - 50 = -30 and a width of 100.
      g.X = Single(L + W / 2 - H / 2);
      g.Width = Single(H);
      g.RotationAngle = Single(360 - rotation);
      break;
    case 45:
    case 135:
    case 225:
    case 315: {
      g.Known = g.Diagonal = true;
      const float fw = float(width), fh = float(height);
      // The line is the diagonal of the box. A box of 30 by 40 at left 0 gives a width of 50 and X
      // = (30 - 50) / 2 = -10.
      g.Width = std::sqrt(fw * fw + fh * fh);
      g.X = Single(L + (W - double(g.Width)) / 2);
      // The direction from start to end, clockwise on screen.
      const double dx = rotation == 45 || rotation == 315 ? W : -W;
      // Screen y grows downwards, so the two upward directions, 45 and 135, have a negative dy.
      // With the 30 by 40 box, 45 gives atan2(-40, 30), about -53 degrees; the angle follows the
      // box's real proportions, not the nominal 45.
      const double dy = rotation == 45 || rotation == 135 ? -H : H;
      g.RotationAngle = Single(std::atan2(dy, dx) * kDegPerRad);
      break;
    }
    default:
      break;
  }
  return g;
}

// Finds the pointer's tip and, where it lies outside the legacy box, shrinks the body so that body
// and pointer together fit the box. Without a pointer the bounds are the box unchanged.
TKXCalloutPlacement LegacyCalloutPlacement(Integer left, Integer top, Integer width, Integer height,
                                           Integer pointerDirection, Integer pointerOffset) {
  TKXCalloutPlacement p;
  const double W = width, H = height;
  double l = 0, t = 0, r = W, b = H;
  if (pointerOffset > 0) {
    p.HasPointer = true;
    const float theta = float((360.0 - pointerDirection) * std::numbers::pi / 180);
    // The offset is a percentage beyond the ellipse inscribed in the box: a reach of 100 would be
    // W / 2 from the centre, exactly on its edge.
    const double reach = double(pointerOffset) + 100;
    Int64 px = Round(W / 200 * reach * double(std::cos(theta))) + width / 2;
    Int64 py = Round(H / 200 * reach * double(std::sin(theta))) + height / 2;
    if (px > width) {
      // The body shrinks in the ratio of the box to the full extent. With width 200, direction 0
      // and offset 50 the tip is at 150 + 100 = 250, so the body becomes 200 * 200 / 250 = 160
      // wide and the tip moves to the edge at 200. A width of 0 gives a tip at 0 and never reaches
      // this division.
      r = double(Round(W * W / double(px)));
      px = width;
    } else if (px < 0) {
      // The mirror case, where the body keeps its right edge. A tip at -50 with width 200 makes
      // the full extent 250, so the body starts at 200 - 160 = 40.
      l = r - double(Round(W * W / (double(-px) + W)));
      px = 0;
    }
    if (py > height) {
      b = double(Round(H * H / double(py)));
      py = height;
    } else if (py < 0) {
      t = b - double(Round(H * H / (double(-py) + H)));
      py = 0;
    }
    // The tip is given relative to the shrunk body, whose corner is at (l, t). In the case above
    // it is 0 - 40 = -40, left of the body.
    p.Pointer = TPointF(float(double(px) - l), float(double(py) - t));
  }
  p.Bounds = TRectF(float(left + l), float(top + t), float(left + r), float(top + b));
  return p;
}

// The sign of the height is dropped: both kinds are turned into whole points first and then into
// pixels at 96 per inch. A height of 0 stands for 8 points, which gives 8 / 72 * 96 = 10.67, so 11
// pixels.
Integer LegacyFontPixels(Integer height) {
  Integer points = 8;
  if (height < 0)
    points = -MulDiv(height, 72, TKXFont::kPixelsPerInch);
  else if (height > 0)
    points = MulDiv(height, 72, TKXFont::kPixelsPerInch);
  // At least 1, as a tiny height can round to 0 points.
  return std::max(1, RoundToInt(double(points) / 72 * 96));
}

QString LegacyTextHTML(const QStringList& lines, const TKXFont& font, TAlignment alignment) {
  // Blank text becomes one unstyled paragraph with a no-break space, so the result is never empty,
  // not even for a list without lines.
  if (IsBlankText(lines.join(QStringLiteral("\r\n")))) return QStringLiteral("<p>&nbsp;</p>");
  QString style = QStringLiteral("font-family:'") + CssFontName(AnsiToUnicode(font.Name())) +
                  QStringLiteral("';font-size:") + QString::number(LegacyFontPixels(font.Height())) +
                  QStringLiteral("px");
  const TAlphaColor color = LegacyColor(font.Color());
  // The alpha byte is masked out of the comparison. Black is left to the default text colour and
  // writes no style.
  if ((color & 0x00FFFFFF) != 0) style += QStringLiteral(";color:") + AlphaColorToHex(color, false);
  if (font.Style() & TFontStyle::fsBold) style += QStringLiteral(";font-weight:bold");
  if (font.Style() & TFontStyle::fsItalic) style += QStringLiteral(";font-style:italic");
  if (font.Style() & TFontStyle::fsUnderline) style += QStringLiteral(";text-decoration:underline");
  if (alignment == TAlignment::taRightJustify) style += QStringLiteral(";text-align:right");
  if (alignment == TAlignment::taCenter) style += QStringLiteral(";text-align:center");
  QString html;
  for (const QString& line : lines)
    html += QStringLiteral("<p style=\"") + style + QStringLiteral("\">") + XmlEscape(line) + QStringLiteral("</p>");
  return html;
}

TKXFadeEnds LegacyFadeEnds(TKXTransparencyStyle style, Byte bias, Byte endValue, Byte offset) {
  // As the legacy program drew them: a fade value shifted by the offset, held between lo and hi.
  const int hi = 255 - bias;
  // The lower limit may not exceed the upper one: a bias of 255 makes both 0 whatever the end
  // value is.
  const int lo = std::min(hi, 255 - int(endValue));
  const auto limit = [&](int c) {
    c += int(offset) - 125;
    if (c > hi)
      c = hi;
    else if (c < lo)
      c = lo;
    return Byte(std::clamp(c, 0, 255));
  };
  TKXFadeEnds ends;
  if (style == TKXTransparencyStyle::ptsLinear) {
    // An offset of 125 shifts nothing. With bias 55 and end value 200 the limits are 200 and 55,
    // so 255 is held to 200 at the start and 0 is raised to 55 at the end.
    ends.Start = limit(255);
    ends.End = limit(0);
  } else if (style == TKXTransparencyStyle::ptsCircular) {
    ends.Start = limit(endValue);
    ends.End = limit(0);
  }
  return ends;
}

QString SafePictureFileName(const QString& name) {
  static const QString kReserved = QStringLiteral("\\/:*?\"<>|");
  QString safe;
  for (QChar c : name) {
    // Each half of a surrogate pair becomes its own underscore, so the cut to 100 units below
    // cannot split a character.
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || kReserved.contains(c) || c.isSurrogate())
      safe += QLatin1Char('_');
    else
      safe += c;
  }
  const auto trimmable = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('.'); };
  while (!safe.isEmpty() && trimmable(safe.front())) safe.remove(0, 1);
  while (!safe.isEmpty() && trimmable(safe.back())) safe.chop(1);
  // The cut can expose a space or dot at the new end, so the end is trimmed once more.
  safe.truncate(100);
  while (!safe.isEmpty() && trimmable(safe.back())) safe.chop(1);
  if (safe.isEmpty()) return QStringLiteral("Picture");
  // Device names are no file names on Windows, whatever extension follows.
  const QString stem = safe.section(QLatin1Char('.'), 0, 0).toUpper();
  static const QSet<QString> kDevices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                         QStringLiteral("NUL")};
  // COM1 to COM9 and LPT1 to LPT9 count, COM10 does not. Only the part before the first dot is
  // compared, so "con.old" becomes "_con.old".
  const bool numbered = stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
                        stem[3] >= QLatin1Char('1') && stem[3] <= QLatin1Char('9');
  if (kDevices.contains(stem) || numbered) safe.prepend(QLatin1Char('_'));
  return safe;
}

// ---- One conversion ------------------------------------------------------------------------------------

TKXMapper::TKXMapper(TVEKCanvas& canvas, TVEKObject& frame) : FCanvas(canvas), FFrame(frame) {}

TVEKObject* TKXMapper::MapObject(const TKXBase& object) {
  TVEKObject* result = nullptr;
  // The first matching class wins, so a class derived from another one in this chain has to be
  // tested before its base. An object that matches no branch gives nullptr and creates nothing.
  if (auto* bitmap = dynamic_cast<const TKXBitmap*>(&object)) {
    const TKXTransparency* t = bitmap->Transparency();
    // A flat transparency is the same for all pixels, so it stays with the original picture and
    // MapOpacity applies it afterwards.
    const TKXTransparencyStyle style = t ? t->Style() : TKXTransparencyStyle::ptsNone;
    // A fade or a soft edge is in the drawn picture's alpha bytes; the loaded one has neither.
    const bool drawn = style == TKXTransparencyStyle::ptsLinear || style == TKXTransparencyStyle::ptsCircular ||
                       style == TKXTransparencyStyle::ptsShapeDither;
    if (drawn) OpacityAllowed = false;
    result = MapPicture(object, drawn ? *bitmap->DrawDIB() : *bitmap->OriginalDIB());
  } else if (auto* lens = dynamic_cast<const TKXLens*>(&object)) {
    // A drawn picture has the transparency in its alpha bytes already (a button's are computed again
    // as it is read): an opacity on top would fade it twice.
    OpacityAllowed = false;
    result = MapPicture(object, *lens->DrawDIB());
  } else if (auto* button = dynamic_cast<const TKXButton*>(&object)) {
    OpacityAllowed = false;
    result = MapPicture(object, *button->DrawDIB());
  } else if (auto* cursor = dynamic_cast<const TKXCursorBitmap*>(&object)) {
    OpacityAllowed = false;
    result = MapPicture(object, *cursor->DrawDIB());
  } else if (auto* dazzle = dynamic_cast<const TKXDazzle*>(&object)) {
    ShadowAllowed = false;
    OpacityAllowed = false;
    result = MapPicture(object, *dazzle->DrawDIB());
  } else if (auto* line = dynamic_cast<const TKXLine*>(&object)) {
    result = MapLine(*line);
  } else if (auto* shape = dynamic_cast<const TKXShapeObject*>(&object)) {
    result = MapShape(*shape);
  } else if (auto* text = dynamic_cast<const TKXText*>(&object)) {
    result = MapText(*text);
  } else if (auto* callout = dynamic_cast<const TKXCallout*>(&object)) {
    result = MapCallout(*callout);
  }
  if (!result) return nullptr;
  // The shadow has to come after the mapping, because its direction depends on the rotation that
  // MapLine and MapText set.
  MapShadow(object, *result);
  MapOpacity(object, *result);
  return result;
}

template <typename T>
T* TKXMapper::CreateObject(const TKXBase& legacy) {
  auto* object = new T(&FCanvas);
  object->SetParent(&FFrame);
  GiveName(*object, legacy.Name());
  object->SetBounds(float(legacy.Left()), float(legacy.Top()), float(legacy.Width()), float(legacy.Height()));
  return object;
}

void TKXMapper::GiveName(TVEKObject& object, const QString& name) {
  // An empty or unusable name keeps the provisional one, which is already free.
  if (!TComponent::IsValidIdent(name)) return;
  // The new object is already on the canvas, so the search may find the object itself; only a
  // different holder forces a numbered name.
  TComponent* holder = FCanvas.FindComponent(name);
  if (holder == &object) return;
  object.SetName(holder ? FCanvas.FindUniqueName(name) : name);
}

TVEKObject* TKXMapper::MapPicture(const TKXBase& legacy, const TDIBData& picture) {
  auto* image = CreateObject<TVEKImage>(legacy);
  LoadPicture(*image, picture, AnsiToUnicode(legacy.DisplayName()));
  const TKXShape* shape = legacy.Shape();
  // Only bitmaps and lenses are cut to their shape here; the other picture classes are returned
  // whole.
  const bool clipped = dynamic_cast<const TKXBitmap*>(&legacy) || dynamic_cast<const TKXLens*>(&legacy);
  if (!clipped || !shape) return image;
  // The square forms are not made square and a mask is not applied.
  const TRectF r(0, 0, image->Width(), image->Height());
  TPathData clip;
  switch (shape->Style()) {
    case TKXShapeStyle::pssRoundRect:
    case TKXShapeStyle::pssRoundSquare: {
      const float radius = float(std::min(legacy.Width(), legacy.Height())) / 4;
      clip.AddRectangle(r, radius, radius, TCorners::All(), TCornerType::Round);
      break;
    }
    case TKXShapeStyle::pssEllipse:
    case TKXShapeStyle::pssCircle: clip.AddEllipse(r); break;
    // The remaining styles leave the path empty, and an empty path means no clipping at all.
    default: break;
  }
  if (!clip.IsEmpty()) {
    image->SetImageClipShape(&clip);
    // The picture was loaded before the clip shape was known, so the bitmap is built again with
    // it.
    image->RebuildBitmap();
  }
  return image;
}

void TKXMapper::LoadPicture(TVEKImage& image, const TDIBData& picture, const QString& name) {
  QByteArray png;
  const QImage pixels = picture.ToImage();
  // An empty picture loads nothing and leaves the object a placeholder without picture data.
  if (pixels.isNull() || !TBitmapCodecManager::EncodeImage(pixels, QStringLiteral("png"), png)) return;
  // The bytes are made from the pixels, which are therefore the decoded picture already.
  image.LoadDecoded(png, UniquePictureName(SafePictureFileName(name) + QStringLiteral(".png")), pixels);
}

QString TKXMapper::UniquePictureName(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot < 0 ? name : name.left(dot);
  const QString ext = dot < 0 ? QString() : name.mid(dot);
  QString candidate = name;
  // Names are compared in lower case, since two files differing only in case would collide on some
  // file systems. With "Photo.png" taken, "photo.png" becomes "photo_2.png", then "photo_3.png".
  for (int n = 2; FPictureNames.contains(candidate.toLower()); ++n)
    candidate = stem + QLatin1Char('_') + QString::number(n) + ext;
  FPictureNames.insert(candidate.toLower());
  return candidate;
}

TVEKObject* TKXMapper::MapLine(const TKXLine& legacy) {
  auto* line = CreateObject<TVEKLine>(legacy);
  const TKXLineGeometry g =
      LegacyLineGeometry(legacy.Left(), legacy.Top(), legacy.Width(), legacy.Height(), legacy.Rotation());
  if (g.Known) {
    // The width is set first because the position of a diagonal is worked out from the width read
    // back.
    line->SetWidth(g.Width);
    // The line may refuse a width below its minimum; the diagonals centre the width it took.
    const float x = g.Diagonal ? float(legacy.Left() + (double(legacy.Width()) - line->Width()) / 2) : g.X;
    line->SetPosition(x, g.Y);
    line->SetRotationAngle(g.RotationAngle);
  }
  ClearStrokeDefaults(*line);
  TVEKOutlineBrush* stroke = line->Stroke();
  stroke->SetKind(TBrushKind::Solid);
  stroke->SetThickness(float(legacy.LineWidth()));
  stroke->SetColor(LegacyColor(legacy.Color()));
  SetCap(*line, legacy.StartCap(), true);
  SetCap(*line, legacy.EndCap(), false);
  // Comes last, so that the path is made with the final width, thickness and caps.
  line->UpdatePath();
  return line;
}

TVEKObject* TKXMapper::MapShape(const TKXShapeObject& legacy) {
  auto* shape = CreateObject<TVEKShape>(legacy);
  const TKXShape* outline = legacy.Shape();
  // A legacy object without a shape is drawn as a plain rectangle, and the width of 0 passed to
  // SetOutline below gives it no outline.
  switch (outline ? outline->Style() : TKXShapeStyle::pssRectangle) {
    case TKXShapeStyle::pssRectangle:
    case TKXShapeStyle::pssSquare: AddRectangleGeometry(*shape, false, legacy.Width(), legacy.Height()); break;
    case TKXShapeStyle::pssRoundRect:
    case TKXShapeStyle::pssRoundSquare: AddRectangleGeometry(*shape, true, legacy.Width(), legacy.Height()); break;
    case TKXShapeStyle::pssEllipse:
    case TKXShapeStyle::pssCircle: AddEllipseGeometry(*shape); break;
    case TKXShapeStyle::pssMask: break;
  }
  SetOutline(*shape, outline ? outline->PenWidth() : 0, outline ? outline->PenColor() : 0);

  shape->SetFillDefault(false);
  const TKXBrush* brush = legacy.Brush();
  // A missing brush counts as clear, so the branches that read the brush's colours run only when
  // there is one.
  const TKXBrushStyle brushStyle = brush ? brush->Style() : TKXBrushStyle::pbsClear;
  switch (brushStyle) {
    case TKXBrushStyle::pbsClear: shape->SetFillType(TVEKCustomShape::TFillType::None); break;
    case TKXBrushStyle::pbsSolid:
      shape->SetFillType(TVEKCustomShape::TFillType::Color);
      shape->SetFillColor(LegacyColor(brush->StartColor()));
      break;
    case TKXBrushStyle::pbsGradient:
      shape->SetFillType(TVEKCustomShape::TFillType::GradientLinear);
      shape->SetFillColor(LegacyColor(brush->StartColor()));
      shape->SetFillColor2(LegacyColor(brush->EndColor()));
      break;
    case TKXBrushStyle::pbsBitmap: shape->SetFillType(TVEKCustomShape::TFillType::Bitmap); break;
  }

  // A fade goes into the fill's alphas; an unfilled shape has no fill to carry it.
  const TKXTransparency* t = legacy.Transparency();
  const TKXTransparencyStyle fade = t ? t->Style() : TKXTransparencyStyle::ptsNone;
  // An unfilled shape skips this and leaves OpacityAllowed alone, so MapOpacity can still fade its
  // outline evenly by the bias.
  if ((fade == TKXTransparencyStyle::ptsLinear || fade == TKXTransparencyStyle::ptsCircular) &&
      brushStyle != TKXBrushStyle::pbsClear) {
    const TKXFadeEnds ends = LegacyFadeEnds(fade, t->Bias(), t->EndValue(), t->Offset());
    TAlphaColor first = shape->FillColor(), second = shape->FillColor2();
    SetAlpha(first, ends.Start);
    SetAlpha(second, ends.End);
    shape->SetFillColor(first);
    shape->SetFillColor2(second);
    if (fade == TKXTransparencyStyle::ptsLinear) {
      // Alpha can vary only along a gradient, so even a solid fill becomes one here.
      shape->SetFillType(TVEKCustomShape::TFillType::GradientLinear);
      shape->SetFillGradientDirection(360 - Integer(t->Direction()));
    } else {
      shape->SetFillType(TVEKCustomShape::TFillType::GradientRadial);
    }
    // The alphas now hold the transparency, bias included, and an opacity on top would apply it
    // again.
    OpacityAllowed = false;
  }
  return shape;
}

TVEKObject* TKXMapper::MapText(const TKXText& legacy) {
  auto* text = CreateObject<TVEKText>(legacy);
  // The legacy orientation runs counter-clockwise, so 90 becomes 270. 0 is left out, as it would
  // otherwise set 360.
  if (legacy.Orientation() != 0) text->SetRotationAngle(float(360.0 - legacy.Orientation()));
  text->SetMargins(TRectF(float(legacy.LeftOffset()), 0, 0, 0));
  text->SetAutoSize(false);
  text->SetHTML(LegacyTextHTML(LinesOf(legacy.Lines()), *legacy.Font(), legacy.Alignment()));
  return text;
}

TVEKObject* TKXMapper::MapCallout(const TKXCallout& legacy) {
  auto* callout = CreateObject<TVEKCalloutShape>(legacy);
  const TKXCalloutPlacement placement = LegacyCalloutPlacement(
      legacy.Left(), legacy.Top(), legacy.Width(), legacy.Height(), legacy.PointerDirection(), legacy.PointerOffset());
  // The bounds must be set before the pointer, whose point is relative to the shrunk body. The
  // corner radius below still follows the full legacy box.
  if (placement.HasPointer) callout->SetBoundsRect(placement.Bounds);
  switch (legacy.CalloutShape()) {
    case TKXCalloutShape::csRectangle: AddRectangleGeometry(*callout, false, legacy.Width(), legacy.Height()); break;
    case TKXCalloutShape::csRoundRect: AddRectangleGeometry(*callout, true, legacy.Width(), legacy.Height()); break;
    case TKXCalloutShape::csEllipse:
    case TKXCalloutShape::csBubble: AddEllipseGeometry(*callout); break;
  }
  if (placement.HasPointer) SetCalloutPointer(*callout, placement.Pointer);
  callout->SetVAlign(TVEKTextShape::TVerticalAlign::vaTop);
  callout->SetHTML(LegacyTextHTML(LinesOf(legacy.Lines()), *legacy.Font(), legacy.Alignment()));
  SetOutline(*callout, legacy.BorderWidth(), legacy.BorderColor());
  callout->SetFillDefault(false);
  callout->SetFillType(TVEKCustomShape::TFillType::Color);
  callout->SetFillColor(LegacyColor(legacy.FillColor()));
  return callout;
}

void TKXMapper::SetCalloutPointer(TVEKCalloutShape& callout, const TPointF& point) {
  // The point is in the callout's own coordinates; Changed settles its validity.
  callout.SetPointerPoint(0, point);
  callout.Changed(&callout);
}

void TKXMapper::MapShadow(const TKXBase& legacy, TVEKObject& object) {
  const TKXShadow* shadow = legacy.Shadow();
  if (!ShadowAllowed || !shadow || shadow->Style() == TKXShadowStyle::pssNone) return;
  // With a shadow direction of 45 and an object turned to 270, the effect gets 360 - 45 - 270 =
  // 45. The loops below bring other results into the range 0 to 360.
  object.SetShadow(true);
  TVEKShadowEffect* effect = object.GetShadowEffect();
  if (!effect) return;
  // The legacy direction is counter-clockwise and on screen; the effect's turns with the object.
  float direction = float(360 - Integer(shadow->Direction())) - object.RotationAngle();
  while (direction < 0) direction += 360;
  while (direction > 360) direction -= 360;
  effect->SetDirection(direction);
  effect->SetDistance(float(shadow->Offset()));
  effect->SetShadowColor(LegacyColor(shadow->Color()));
  effect->SetSoftness(float(shadow->Dither()) / 20);
}

void TKXMapper::MapOpacity(const TKXBase& legacy, TVEKObject& object) {
  const TKXTransparency* t = legacy.Transparency();
  if (!OpacityAllowed || !t || t->Style() == TKXTransparencyStyle::ptsNone) return;
  // The bias is the amount taken away: 51 gives 1 - 51 / 255 = 0.8, and 255 makes the object
  // invisible. Any style but ptsNone counts, so a fade that was not put into pixels or fill alphas
  // becomes an even opacity.
  object.SetOpacity(1.0f - float(t->Bias()) / 255);
}

TVEKImage* TKXMapper::MapBackground(const TKXImage& image) {
  const TDIBData* picture = image.BackgroundDIB();
  // No object is made for an empty background, unlike MapPicture, which keeps a placeholder.
  if (!picture || picture->Empty()) return nullptr;
  auto* background = new TVEKImage(&FCanvas);
  // Index 0 puts the background before the objects already in the frame, so it may be mapped after
  // them.
  FFrame.InsertObject(0, background);
  background->SetName(FCanvas.FindUniqueName(QStringLiteral("Background")));
  // The size comes from the picture itself, not from the image's Width and Height.
  background->SetBounds(0, 0, float(picture->Width()), float(picture->Height()));
  LoadPicture(*background, *picture, QStringLiteral("Background"));
  return background;
}
