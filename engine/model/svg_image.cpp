/*
 * Holds an SVG document in a child control, keeps the bytes it was loaded from beside it, and
 * gives the object the document's proportions. Both ways of loading decode the bytes, let the
 * control parse and measure them, then replace the stored bytes and name, register the document
 * with the canvas and call Changed, which derives the height from the width. They differ on
 * failure: one keeps the former document, the other accepts the new bytes with an error text,
 * which makes painting show a placeholder. Animation previews edit the parsed document in place,
 * and path measuring walks the same tree.
 */
#include "engine/model/svg_image.h"

#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/image.h"
#include "engine/model/text_forms.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/numeric.h"
#include "platform/path_data.h"
#include "platform/resource_strings.h"
#include "platform/stream.h"
#include "platform/svg/svg_document.h"
#include "platform/svg/svg_image.h"

#include <QStringList>

#include <algorithm>
#include <exception>

namespace {

using Kind = TSVGElementKind;

// The attribute texts of one colour animation preview.
struct TAnimationTexts {
  TAnimationKind AniKind = TAnimationKind::Show;
  Single Value1 = 0;
  Integer Style = 0;    // Value1 rounded: the line style or the fill kind
  QString Color;        // Value3 as #RRGGBB
  QString Alpha;        // its alpha as a fraction
  QString Width;        // Value2, one decimal at most
  QString TripleWidth;  // three times Value2
  QString Color2, Alpha2;  // the second colour, from Value4
  QString Id;           // unique per animation item
  TPointF GradientStart, GradientStop;
};

// An alpha of 128 gives 128 / 255, written with two decimals at most as 0.5.
QString AlphaText(TAlphaColor c) { return FormatFloatTrimmed(Single(AlphaOf(c)) / 255, 2); }

QString Percent(Single v) { return QString::number(Round(double(v) * 100)) + QLatin1Char('%'); }

bool IsNamed(const TSVGElement& e, const char* name) {
  return e.LocalName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The gradient runs from the first colour at its start to the second at its end. Each stop carries
// colour and opacity in one style text, for example stop-color:#FF0000;stop-opacity:0.5.
void AppendStops(TSVGElement gradient, const TAnimationTexts& t) {
  const QString style = QStringLiteral("stop-color:%1;stop-opacity:%2");
  TSVGElement first = gradient.AppendChild(QStringLiteral("stop"));
  first.SetAttribute(QStringLiteral("offset"), QStringLiteral("0%"));
  first.SetAttribute(QStringLiteral("style"), style.arg(t.Color, t.Alpha));
  TSVGElement last = gradient.AppendChild(QStringLiteral("stop"));
  last.SetAttribute(QStringLiteral("offset"), QStringLiteral("100%"));
  last.SetAttribute(QStringLiteral("style"), style.arg(t.Color2, t.Alpha2));
}

void SetStroke(TSVGElement child, const TAnimationTexts& t) {
  if (!child.Is(Kind::PathShape)) return;
  const int L = t.Style;
  // Style 0 removes the stroke, 1 to 4 draw one, and any other number leaves the element as it is.
  // Styles 1 and 4 set just colour, opacity and width.
  if (L == 0) {
    child.SetAttribute(QStringLiteral("stroke"), QStringLiteral("none"));
    return;
  }
  if (L < 1 || L > 4) return;
  child.SetAttribute(QStringLiteral("stroke"), t.Color);
  child.SetAttribute(QStringLiteral("stroke-opacity"), t.Alpha);
  child.SetAttribute(QStringLiteral("stroke-width"), t.Width);
  if (L == 2) {
    // Dashes are one stroke width long with gaps of three: a width of 2 gives 2,6.
    child.SetAttribute(QStringLiteral("stroke-dasharray"), t.Width + QLatin1Char(',') + t.TripleWidth);
    child.SetAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("butt"));
  } else if (L == 3) {
    // Dashes of length 1 with round caps appear as dots.
    child.SetAttribute(QStringLiteral("stroke-dasharray"), QStringLiteral("1,") + t.Width);
    child.SetAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("round"));
  }
}

void SetFill(TSVGElement child, const TAnimationTexts& t) {
  const int L = t.Style;
  // The gradient is created when the walk reaches a defs element; the shapes only refer to it by
  // its id. Walk makes sure that an svg element has a defs child for this.
  if (t.Value1 > 1 && child.Kind() == Kind::Defs && (L == 2 || L == 3)) {
    TSVGElement g = child.AppendChild(QLatin1String(L == 2 ? "linearGradient" : "radialGradient"));
    g.SetAttribute(QStringLiteral("id"), t.Id);
    if (L == 2) {
      // The end points are fractions of the filled shape's box, written as whole percentages: 0.5
      // becomes 50%.
      g.SetAttribute(QStringLiteral("x1"), Percent(t.GradientStart.X));
      g.SetAttribute(QStringLiteral("y1"), Percent(t.GradientStart.Y));
      g.SetAttribute(QStringLiteral("x2"), Percent(t.GradientStop.X));
      g.SetAttribute(QStringLiteral("y2"), Percent(t.GradientStop.Y));
    } else {
      for (const char* a : {"cx", "cy", "r", "fx", "fy"}) g.SetAttribute(QLatin1String(a), QStringLiteral("50%"));
    }
    AppendStops(g, t);
  }
  // Lines and polylines have no inside to fill.
  const Kind k = child.Kind();
  if (k != Kind::Rect && k != Kind::Circle && k != Kind::Ellipse && k != Kind::Polygon && k != Kind::Path) return;
  if (L == 0) {
    child.SetAttribute(QStringLiteral("fill"), QStringLiteral("none"));
  } else if (L == 1) {
    child.SetAttribute(QStringLiteral("fill"), t.Color);
    child.SetAttribute(QStringLiteral("fill-opacity"), t.Alpha);
  } else if (L == 2 || L == 3) {
    // This must be the same id that the gradient received in the defs branch above.
    child.SetAttribute(QStringLiteral("fill"), QStringLiteral("url(#%1)").arg(t.Id));
  }
}

void SetTextColor(TSVGElement child, const TAnimationTexts& t) {
  const Kind k = child.Kind();
  if (k != Kind::Text && k != Kind::TextChild && k != Kind::TextPath) return;
  // The new fill goes first, so the element's own declarations after it still apply.
  child.SetAttribute(QStringLiteral("style"),
                     QStringLiteral("fill:%1 !important;").arg(t.Color) + child.AttributeText(QStringLiteral("style")));
  // Text takes the colour alone; the alpha text is not used here.
  child.SetAttribute(QStringLiteral("color"), t.Color);
  child.SetAttribute(QStringLiteral("fill"), t.Color);
}

void Walk(TSVGElement node, const TAnimationTexts& t) {
  // Nested svg elements are treated like the outer one and get a defs child of their own when they
  // have none.
  if (IsNamed(node, "svg")) {
    bool hasDefs = false;
    for (TSVGElement c = node.FirstChild(); c && !hasDefs; c = c.NextSibling()) hasDefs = IsNamed(c, "defs");
    if (!hasDefs) node.AppendChild(QStringLiteral("defs"));
  }
  // Counted after defs may have been appended, so that a new defs element is visited too and can
  // receive the gradient.
  const int count = node.ChildCount();
  for (int i = 0; i < count; ++i) {
    // An element that cannot be changed is skipped with its subtree; the next sibling goes on.
    try {
      TSVGElement child = node.Child(i);
      if (t.AniKind == TAnimationKind::StrokeColor) SetStroke(child, t);
      if (t.AniKind == TAnimationKind::FillColor) SetFill(child, t);
      if (t.AniKind == TAnimationKind::TextColor) SetTextColor(child, t);
      // Groups match none of the setters, yet the walk goes on into them and so reaches shapes at
      // any depth.
      Walk(child, t);
    } catch (const std::exception&) {
    }
  }
}

// Polygon and polyline points: blank-separated "x,y" items; items of another form are passed over.
void AddPoints(TPathData& path, const QString& points, bool close) {
  bool first = true;
  for (const QString& item : points.split(QLatin1Char(' '))) {
    const QStringList xy = item.split(QLatin1Char(','));
    if (xy.size() != 2) continue;
    const TPointF p(StrToFloatLoose(xy[0], 0), StrToFloatLoose(xy[1], 0));
    // The flag marks the first accepted point, not the first item, so the path still begins with a
    // move when leading items are passed over.
    if (first)
      path.MoveTo(p);
    else
      path.LineTo(p);
    first = false;
  }
  // Closing adds the edge back to the start: the points 0,0 10,0 10,10 measure 20 as a polyline
  // and about 34.1 as a polygon.
  if (close && !path.IsEmpty()) path.ClosePath();
}

double Number(const TSVGElement& e, const char* name) { return e.AttributeNumber(QLatin1String(name)); }

double OptionalNumber(const TSVGElement& e, const char* name) {
  return e.HasAttribute(QLatin1String(name)) ? Number(e, name) : 0;
}

// Raises for attributes that are no plain numbers: the caller counts such an element for nothing. A missing
// coordinate is 0, as SVG takes it.
double OutlineLength(const TSVGElement& e) {
  TPathData path;
  switch (e.Kind()) {
    case Kind::Rect: {
      const float x = float(OptionalNumber(e, "x")), y = float(OptionalNumber(e, "y"));
      path.AddRectangle(TRectF(x, y, x + float(Number(e, "width")), y + float(Number(e, "height"))),
                        float(OptionalNumber(e, "rx")), float(OptionalNumber(e, "ry")), AllCorners, TCornerType::Round);
      break;
    }
    case Kind::Ellipse: {
      const float rx = float(Number(e, "rx")), ry = float(Number(e, "ry"));
      // The centre is left out, because the position does not change the length. The same goes for
      // circles: a radius of 10 gives about 62.8 wherever the circle lies.
      path.AddEllipse(TRectF(-rx, -ry, rx, ry));
      break;
    }
    case Kind::Circle: {
      const float r = float(Number(e, "r"));
      path.AddEllipse(TRectF(-r, -r, r, r));
      break;
    }
    case Kind::Path: path.SetData(e.AttributeText(QStringLiteral("d"))); break;
    case Kind::Line:
      path.MoveTo(TPointF(float(OptionalNumber(e, "x1")), float(OptionalNumber(e, "y1"))));
      path.LineTo(TPointF(float(OptionalNumber(e, "x2")), float(OptionalNumber(e, "y2"))));
      break;
    case Kind::Polygon:
    case Kind::Polyline:
      AddPoints(path, e.AttributeText(QStringLiteral("points")), e.Kind() == Kind::Polygon);
      break;
    default: break;
  }
  // Groups, text and other kinds leave the path empty and count as 0; their children are measured
  // by Measure.
  return path.IsEmpty() ? 0 : FlattenedPathLength(path);
}

double Measure(const TSVGElement& node) {
  double result = 0;
  const int count = node.ChildCount();
  for (int i = 0; i < count; ++i) {
    try {
      const TSVGElement child = node.Child(i);
      const double own = OutlineLength(child);
      // The result is the longest single outline at any depth, not the sum: shapes of 40 and 60
      // give 60. An element whose own attributes raise is skipped together with its children,
      // since they are measured after it in the same try block.
      result = std::max({result, own, Measure(child)});
    } catch (const std::exception&) {
    }
  }
  return result;
}

bool IsRelative(const TSVGDimension& d) {
  // Percentages, viewport units and missing units depend on the surroundings, so such a size says
  // nothing about the document by itself.
  return d.Unit == TSVGUnit::Undefined || d.Unit == TSVGUnit::Percent || d.Unit == TSVGUnit::Vw ||
         d.Unit == TSVGUnit::Vh;
}

}  // namespace

// ---- Creation and destruction ----

TVEKSvgImage::TVEKSvgImage(TComponent* AOwner, QStringView AClassName)
    : TVEKGraphicObject(AOwner, AClassName), fSource(std::make_unique<TMemoryStream>()) {
  // The object owns and parents its control; the control paints the document as a child.
  fSVGImage = new TSVG2Image(nullptr);
  fSVGImage->SetParent(this);
  AttachControl();
  // Called from a constructor, this runs the version of this class even when a derived object is
  // being built.
  Changed(this);
}

TVEKSvgImage::~TVEKSvgImage() {
  // Must come before the control is deleted: the document is registered under its address inside
  // the control, and without a control UnregisterDoc does nothing.
  UnregisterDoc();
  // The member is null before the deletion starts, so methods reached meanwhile take their path
  // for a missing control.
  delete std::exchange(fSVGImage, nullptr);
  fSource.reset();
}

void TVEKSvgImage::AttachControl() {
  if (!fSVGImage) return;
  fSVGImage->SetAlign(TAlignLayout::Client);
  // The control covers the whole object; with hit testing off it does not take the mouse from the
  // object.
  fSVGImage->SetHitTest(false);
}

void TVEKSvgImage::Loaded() {
  TVEKGraphicObject::Loaded();
  AttachControl();
}

void TVEKSvgImage::RegisterDoc() {
  // Without a canvas nothing is registered. The canvas gets the document's address as the key,
  // together with the current image name.
  if (TVEKCanvas* canvas = GetBase(); canvas && fSVGImage) canvas->RegisterImage(SVGDoc(), fImageName);
}

void TVEKSvgImage::UnregisterDoc() {
  if (TVEKCanvas* canvas = GetBase(); canvas && fSVGImage) canvas->UnregisterImage(SVGDoc());
}

// ---- Loading and the document ----

void TVEKSvgImage::LoadFromFile(const QString& AFilename) {
  // Opening lies outside any try block here, so its errors reach the caller, while LoadFromStream
  // swallows those from reading and parsing.
  TFileStream stream(AFilename, TFileMode::fmOpenRead);
  LoadFromStream(stream, AFilename);
}

void TVEKSvgImage::LoadFromStream(TStream& AStream, const QString& AFilename) {
  if (!fSVGImage) return;
  TMemoryStream data;
  QString text;
  try {
    data.CopyFrom(AStream, 0);
    text = SVGText::Decode(data.Bytes());
  } catch (const std::exception&) {
    return;
  }
  // The old text comes back when the control refuses the new one.
  const QString previous = fSVGImage->SVG().Text();
  try {
    fSVGImage->SVG().SetText(text);
    fSVGImage->ParseSVG();
    // Measuring belongs to the test: a document that parses but cannot be measured is refused too.
    fSVGImage->CalcSize();
  } catch (const std::exception&) {
    // Stored bytes, name and error text have not been touched yet, so they still describe the
    // former document.
    fSVGImage->SVG().SetText(previous);
    return;
  }
  // An empty name means that nothing was loaded before. The new name has to be set before
  // RegisterDoc, which passes it on.
  if (!fImageName.isEmpty()) UnregisterDoc();
  // Keeps the bytes as they were read, not the decoded text.
  fSource->SetBytes(data.Bytes());
  fImageName = ExtractFileName(AFilename);
  fLoadError.clear();
  RegisterDoc();
  Changed(this);
}

void TVEKSvgImage::LoadStoredFromStream(TStream& AStream, const QString& AFilename) {
  if (!fSVGImage) return;
  TMemoryStream data;
  try {
    data.CopyFrom(AStream, 0);
  } catch (const std::exception&) {
    // When the bytes themselves cannot be read, nothing changes; only decoding, parsing and
    // measuring errors are recorded below.
    return;
  }
  QString error;
  try {
    fSVGImage->SVG().SetText(SVGText::Decode(data.Bytes()));
    fSVGImage->ParseSVG();
    fSVGImage->CalcSize();
  } catch (const Exception& e) {
    error = e.Message();
  } catch (const std::exception&) {
    error = ZB_RESSTR("VEKObjects", "The SVG document cannot be read.");
  }
  // Nothing is left for the control to parse again at every paint.
  if (!error.isEmpty()) fSVGImage->SVG().Clear();
  if (!fImageName.isEmpty()) UnregisterDoc();
  // The bytes and the name are kept even when parsing failed, so the stored document is not lost
  // to the object.
  fSource->SetBytes(data.Bytes());
  fImageName = ExtractFileName(AFilename);
  // Empty after success. Any other text makes PaintObject draw the placeholder.
  fLoadError = error;
  RegisterDoc();
  Changed(this);
}

const void* TVEKSvgImage::SVGDoc() const { return fSVGImage ? &fSVGImage->SVG() : nullptr; }

void TVEKSvgImage::SVGDocSaveToStream(TStream& AStream) const {
  if (fSVGImage) fSVGImage->SVG().SaveToStream(AStream);
}

void TVEKSvgImage::SVGDocLoadFromStream(TStream& AStream) {
  if (!fSVGImage) return;
  // Works on the control's document alone: the stored bytes, the name and the error text stay as
  // they are, and errors go to the caller.
  fSVGImage->SVG().Clear();
  fSVGImage->SVG().LoadFromStream(AStream);
}

TBitmap* TVEKSvgImage::Bitmap() const { return fSVGImage ? fSVGImage->Bitmap() : nullptr; }

TRectF TVEKSvgImage::SVGDocBounds() const {
  TRectF result(0, 0, Width(), Height());
  TSVGDocument* doc = fSVGImage ? fSVGImage->SVGRoot() : nullptr;
  if (!doc) return result;
  const TSVGElement svg = doc->OuterSvg();
  if (!svg) return result;
  const TSVGViewBox box = svg.ViewBox();
  if (box.Defined) result = box.ToRectF();
  const TSVGDimension w = svg.Width(), h = svg.Height();
  // Later sources override earlier ones: the object's size, then the view box, then a width and
  // height that are both absolute. A view box of 24 by 24 with a size of 48 by 48 pixels gives 48
  // by 48; with a width of 100% it gives the view box. A failed conversion keeps the earlier
  // result.
  if (!IsRelative(w) && !IsRelative(h)) {
    try {
      result = TRectF(0, 0, float(w.ToPixels()), float(h.ToPixels()));
    } catch (const ESVGError&) {
    }
  }
  return result;
}

bool TVEKSvgImage::SVGDocHasViewbox() const {
  TSVGDocument* doc = fSVGImage ? fSVGImage->SVGRoot() : nullptr;
  if (!doc) return false;
  const TSVGElement svg = doc->OuterSvg();
  return svg && svg.ViewBox().Defined;
}

void TVEKSvgImage::ChangeSvgAnimation(const TVEKAnimationItem* AAni) {
  if (!AAni || !fSVGImage) return;
  TSVGDocument* doc = fSVGImage->SVGRoot();
  if (!doc) return;
  TSVGElement svg = doc->OuterSvg();
  if (!svg) return;
  TAnimationTexts t;
  t.AniKind = AAni->Kind;
  t.Value1 = AAni->Value1;
  t.Style = int(Round(AAni->Value1));
  const TAlphaColor c = TAlphaColor(uint32_t(AAni->Value3));
  t.Color = AlphaColorToHex(c, false);
  t.Alpha = AlphaText(c);
  t.Width = FormatFloatTrimmed(AAni->Value2, 1);
  t.TripleWidth = FormatFloatTrimmed(3 * AAni->Value2, 1);
  // Text that is no number gives 0, which is black with an alpha of 0.
  const TAlphaColor c2 = TAlphaColor(uint32_t(StrToInt64Def(AAni->Value4.trimmed(), 0)));
  t.Color2 = AlphaColorToHex(c2, false);
  t.Alpha2 = AlphaText(c2);
  t.Id = QString::number(quintptr(AAni));
  // Value2 has two uses: the stroke width for stroke animations and the gradient direction for
  // fills.
  GradientPoints(Integer(Round(AAni->Value2)), t.GradientStart, t.GradientStop);
  try {
    // Changes the parsed document in place; the bytes in fSource are not touched and still hold
    // the picture as loaded.
    Walk(svg, t);
    // Saved and read back, so the document takes every changed attribute as it would from a file.
    TMemoryStream xml;
    doc->SaveToStream(xml);
    xml.SetPosition(0);
    doc->LoadFromStream(xml);
  } catch (const std::exception&) {
  }
  // Runs after a failure too, since some elements may already have been changed by then.
  fSVGImage->Repaint();
}

double TVEKSvgImage::CalculatePathLength() const {
  TSVGDocument* doc = fSVGImage ? fSVGImage->SVGRoot() : nullptr;
  if (!doc) return 0;
  const TSVGElement svg = doc->OuterSvg();
  return svg ? Measure(svg) : 0;
}

// ---- Size, stroke and painting ----

double TVEKSvgImage::PictureAspect() const {
  // The document's own proportions where it gives its size: its bitmap is that size rounded up, and a
  // picture 15.5 wide and 16 high drawn into 16 x 16 pixels is still not square.
  if (TSVGDocument* doc = fSVGImage ? fSVGImage->SVGRoot() : nullptr) {
    if (const TSVGElement svg = doc->OuterSvg()) {
      TRectF own;
      if (const TSVGViewBox box = svg.ViewBox(); box.Defined) own = box.ToRectF();
      const TSVGDimension w = svg.Width(), h = svg.Height();
      // The same order of preference as in SVGDocBounds, but without falling back on the object's
      // size: the height is computed from this ratio, so the object would only confirm its own
      // shape.
      if (!IsRelative(w) && !IsRelative(h)) {
        try {
          own = TRectF(0, 0, float(w.ToPixels()), float(h.ToPixels()));
        } catch (const ESVGError&) {
        }
      }
      if (own.Width() > 0 && own.Height() > 0) return double(own.Height()) / double(own.Width());
    }
  }
  const TBitmap* b = Bitmap();
  // A result of 0 means that no proportions are known, and the callers then leave the height
  // alone.
  return b && b->Width() > 0 && b->Height() > 0 ? double(b->Height()) / double(b->Width()) : 0;
}

void TVEKSvgImage::Changed(TComponent* Sender) {
  if (const double aspect = PictureAspect(); aspect > 0) {
    const Single bw = BorderWidth();
    // The border lies outside the picture on both sides, so it is taken off before scaling and
    // added again afterwards: width 104, border 2 and a ratio of 0.5 give 0.5 * 100 + 4 = 54.
    SetHeight(Single(aspect * (Width() - 2 * bw) + 2 * bw));
  }
  TVEKGraphicObject::Changed(Sender);
}

bool TVEKSvgImage::ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                                Single& ALastHeight) {
  // Only a new width recomputes the height. A request that changes the height alone passes
  // through, which lets the height set by Changed arrive unaltered.
  if (const double aspect = PictureAspect(); aspect > 0 && !SameValue(ANewWidth, Width())) {
    const Single bw = BorderWidth();
    ANewHeight = Single(aspect * (ANewWidth - 2 * bw) + 2 * bw);
  }
  return TVEKGraphicObject::ApplyNewSize(NewPlatformDefault, ANewWidth, ANewHeight, ALastWidth, ALastHeight);
}

void TVEKSvgImage::StrokeChanged(TComponent* Sender) {
  TVEKGraphicObject::StrokeChanged(Sender);
  // The border width is part of the height, so the height is worked out again after a stroke
  // change.
  Changed(this);
}

void TVEKSvgImage::PaintObject(const TPaintContext& Context) {
  if (!Context.Canvas) return;
  TSceneScope scene(*Context.Canvas);
  if (!scene) return;
  if (!fLoadError.isEmpty()) {
    // A stored document that does not parse shows the pictures' placeholder, as a bitmap that does not
    // decode does.
    const TBitmap& picture = TVEKCustomImage::PlaceholderBitmap();
    if (!picture.IsEmpty())
      Context.Canvas->DrawBitmap(picture, picture.BoundsF(), picture.BoundsF().FitInto(TRectF(0, 0, Width(), Height())),
                                 Context.Opacity / 2, false);
  }
  // Drawn in both cases, and after the placeholder so that it lies on top. The document itself is
  // not drawn here but by the child control.
  DrawStrokeRect(Context, Stroke(), TRectF(0, 0, Width(), Height()));
}
