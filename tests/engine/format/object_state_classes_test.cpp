// Every storable class: an object with all of its recorded state set is written with every section,
// freed, re-created by class name and read back, as undo brings back a deleted object; the new object
// must equal the old one in every recorded property, in its record, and in what it paints.
#include "engine/format/object_state.h"

#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/image_effects.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/shadow.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include "support/live_paint.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

namespace {

namespace F = TObjectStateFlags;
using TFillType = TVEKCustomShape::TFillType;

// Nine significant digits in 'g' format tell any two different float values apart, while round
// numbers stay short: 12.5f prints as "12.5". A difference in a double beyond the ninth digit goes
// unnoticed.
QString Num(double v) { return QString::number(v, 'g', 9); }
QString Pt(const TPointF& p) { return Num(p.X) + QLatin1Char(',') + Num(p.Y); }
QString Rc(const TRectF& r) { return Pt(r.TopLeft()) + QLatin1Char(' ') + Pt(r.BottomRight()); }
// The length stands before the digest, so a failed comparison of two long buffers prints one short
// line and shows at once whether the sizes differ.
QString Hash(const QByteArray& b) {
  return QString::number(b.size()) + QLatin1Char(':') +
         QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
}
// A null stream gives "none" while an empty one gives "0:" and a digest, so an object without data
// is not taken for one that holds zero bytes.
QString Hash(const TMemoryStream* s) { return s ? Hash(s->Bytes()) : QStringLiteral("none"); }

// Every property the record carries, read through the model, one line each.
QStringList Describe(const TVEKObject& o) {
  // The test compares two of these lists index by index, so the order of the lines must depend on
  // the object's state alone. Lines written conditionally, such as "shadow", change the length of
  // the list when they are absent, and the size check reports that.
  QStringList d;
  auto add = [&d](const char* name, const QString& value) { d << QLatin1String(name) + QLatin1Char('=') + value; };
  // The parent may be the canvas, which the cast turns into null. Objects are identified by name
  // here because a restored object never has the address of the old one.
  const auto* parent = dynamic_cast<const TVEKObject*>(o.Parent());
  add("parent", parent ? parent->Name() : QStringLiteral("(canvas)"));
  add("position", Pt(o.Position()));
  add("size", Num(o.Width()) + QLatin1Char('x') + Num(o.Height()));
  add("scale", Pt(o.Scale()));
  add("rotation", Num(o.RotationAngle()));
  add("index", QString::number(o.Index()));
  // The position in the canvas's frame list, or -1 for an object that is not in it. The const_cast
  // only makes the pointer type fit the list's; nothing is modified.
  add("frame slot", QString::number(o.Base()->Frames().indexOf(const_cast<TVEKObject*>(&o))));
  add("flags", QStringLiteral("%1%2%3%4%5").arg(o.Locked()).arg(o.ClipChildren()).arg(o.Visible()).arg(o.Magnetic()).arg(o.Display()));
  add("opacity", Num(o.Opacity()));
  if (const TVEKShadowEffect* s = o.GetShadowEffect())
    add("shadow", QStringLiteral("%1 %2 %3 %4 %5").arg(s->ShadowColor(), 8, 16).arg(Num(s->Distance()), Num(s->Softness()),
                                                                                     Num(s->Direction()), Num(s->Opacity())));
  const TVEKOutlineBrush* stroke = o.Stroke();
  add("stroke", QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(o.StrokeDefault())
                    .arg(int(stroke->Kind()))
                    .arg(int(stroke->Dash()))
                    .arg(stroke->Color(), 8, 16)
                    .arg(Num(stroke->Thickness())));
  // The bars keep empty fields apart: an object type without classes and classes without an object
  // type give different lines.
  add("role", o.ObjectType() + QLatin1Char('|') + o.HtmlClasses() + QLatin1Char('|') + o.DataAttributes()->Text());
  // The last three texts go in through a single arg() call, which replaces its places in one pass.
  // A title holding something like "%1" is therefore printed as it is and not filled in again by a
  // later argument.
  add("frame", QStringLiteral("%1 %2 %3 %4 %5|%6|%7|%8")
                   .arg(o.IsFrame())
                   .arg(int(o.FrameTransition()))
                   .arg(Num(o.FrameAnimationMultiplier()), Num(o.FrameShowMultiplier()))
                   .arg(int(o.FramePosition()))
                   .arg(o.FrameNext(), o.FrameTitleRaw(), o.FrameNotes()));
  add("link", QStringLiteral("%1|%2|%3|%4|%5")
                  .arg(o.Href(), o.HrefTarget())
                  .arg(o.HrefResumeAutoplay())
                  .arg(o.HrefTitle())
                  .arg(o.HrefCursor()));
  // One line per item, in stack order and with its Index, so a lost, doubled or moved item shows
  // even where the items are otherwise alike.
  for (const TVEKAnimationItem* a : o.AnimationStack())
    add("animation", QStringLiteral("%1 %2 %3 %4|%5 %6 %7 %8|%9 %10 %11 %12 %13%14%15%16")
                         .arg(a->Index)
                         .arg(int(a->Scope))
                         .arg(int(a->Kind))
                         .arg(a->Trigger, Num(a->Value1), Num(a->Value2))
                         .arg(a->Value3)
                         .arg(a->Value4, Num(a->Duration), Num(a->Delay), Num(a->Pause))
                         .arg(int(a->Interpolation))
                         .arg(a->RepeatAni)
                         .arg(a->ReverseAni)
                         .arg(a->ExtraFrame)
                         .arg(a->StartWithPrev));
  // From here on the blocks are independent tests rather than an else chain, because one object
  // can match several of them. A TVEKCalloutShape, for example, adds its geometry and fill, then
  // its text, then its pointers.
  if (auto* line = dynamic_cast<const TVEKLine*>(&o))
    add("line", QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(Num(line->MiddleOffset()))
                    .arg(int(line->LineStyle()))
                    .arg(int(line->StartCap()))
                    .arg(int(line->StartCapSize()))
                    .arg(int(line->EndCap()))
                    .arg(int(line->EndCapSize())));
  if (auto* shape = dynamic_cast<const TVEKCustomShape*>(&o)) {
    const TShape* g = shape->Shape();
    // An object without a shape is valid and gives "none". Rectangles add their two radii and
    // paths their path data; for other shapes, such as an ellipse, the class name is the whole
    // description.
    QString geometry = g ? g->ClassName() : QStringLiteral("none");
    if (auto* r = dynamic_cast<const TRectangle*>(g)) geometry += QLatin1Char(' ') + Num(r->XRadius()) + QLatin1Char(' ') + Num(r->YRadius());
    if (auto* p = dynamic_cast<const TPath*>(g)) geometry += QLatin1Char(' ') + p->Data().Data();
    add("geometry", geometry);
    // All fill values are read whatever the fill type is, including those the type does not use. A
    // value set on the object but not recorded for its type would therefore make the comparison
    // fail, which is why SetFill sets only what fits the type.
    add("fill", QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                    .arg(shape->FillDefault())
                    .arg(int(shape->FillType()))
                    .arg(shape->FillColor(), 8, 16)
                    .arg(shape->FillColor2(), 8, 16)
                    .arg(shape->FillGradientDirection())
                    .arg(Num(shape->FillEffectSize()), shape->FillImageName(), Hash(shape->FillImageData())));
  }
  if (auto* text = dynamic_cast<const TVEKTextShape*>(&o))
    add("text", QStringLiteral("%1 %2 %3 %4|%5")
                    .arg(Rc(text->Margins()))
                    .arg(text->IsHTML())
                    .arg(int(text->VAlign()))
                    .arg(text->AutoSize())
                    .arg(text->HTML()));
  if (auto* step = dynamic_cast<const TVEKStepCallout*>(&o)) add("step type", QString::number(int(step->StepType())));
  if (auto* callout = dynamic_cast<const TVEKCalloutShape*>(&o)) {
    // Each point is listed even when it is not valid for drawing, with " hidden" after it, so both
    // its coordinates and its validity have to survive.
    QStringList points;
    for (Integer i = 0; i < callout->PointerPointsCount(); ++i)
      points << Pt(callout->GetPointerPoint(i)) + (callout->ValidPointerPoint(i) ? QString() : QStringLiteral(" hidden"));
    add("pointers", points.join(QLatin1Char(';')));
    // The outline is compared besides the points, so a restored callout with the right points but
    // an outline that was not rebuilt from them fails here.
    add("outline", callout->Current().Data());
  }
  if (auto* spot = dynamic_cast<const TVEKSpotlight*>(&o))
    add("spotlight", Pt(spot->SpotlightCenter()) + QLatin1Char(' ') + Pt(spot->SpotlightSize()));
  if (auto* image = dynamic_cast<const TVEKCustomImage*>(&o)) {
    add("picture", image->ImageName() + QLatin1Char(' ') + Hash(image->ImageData()));
    add("crop", Rc(image->ImageCliprect()) + QLatin1Char(' ') + QString::number(image->ImageBorderRadius()) +
                    QLatin1Char(' ') + image->ImageClipShape().Data());
    add("skew", Pt(image->SkewTopLeft()) + QLatin1Char(' ') + Pt(image->SkewTopRight()) + QLatin1Char(' ') +
                    Pt(image->SkewBottomRight()) + QLatin1Char(' ') + Pt(image->SkewBottomLeft()));
    for (const TVEKImageEffect* e : image->ImageEffects())
      add("effect", QStringLiteral("%1 %2,%3,%4,%5 %6 %7 %8 %9 %10 %11")
                        .arg(int(e->EffectKind))
                        .arg(e->EffectBounds.Left)
                        .arg(e->EffectBounds.Top)
                        .arg(e->EffectBounds.Right)
                        .arg(e->EffectBounds.Bottom)
                        .arg(int(e->ShapeType))
                        .arg(e->Value1)
                        .arg(e->Value2)
                        .arg(e->Value3)
                        .arg(e->OutlineWidth)
                        .arg(e->OutlineColor, 8, 16));
    // The pixels are hashed in addition to the stored picture bytes above: an object that got its
    // picture back but built a different bitmap from it matches in "picture" and differs here.
    const QImage& bitmap = image->Bitmap()->Image();
    add("working bitmap",
        Hash(QByteArray(reinterpret_cast<const char*>(bitmap.constBits()), int(bitmap.sizeInBytes()))));
  }
  if (auto* cursor = dynamic_cast<const TVEKCursor*>(&o)) add("hotspot", Pt(cursor->Hotspot()));
  if (auto* svg = dynamic_cast<const TVEKSvgImage*>(&o)) add("svg", svg->ImageName() + QLatin1Char(' ') + Hash(svg->Source()));
  if (auto* audio = dynamic_cast<const TVEKAudio*>(&o))
    add("audio", QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(audio->SourceName(), Hash(audio->Source()), Num(audio->Duration()))
                     .arg(audio->ShowControls())
                     .arg(audio->PauseSounds())
                     .arg(audio->Ducking()));
  return d;
}

QByteArray Png(int w, int h) {
  // Two halves, so that crop, clip and skew show.
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(qRgb(200, 30, 30));
  // The left half becomes blue and the right stays red. The painter is a temporary that ends with
  // this statement, so painting is finished before the image is encoded.
  QPainter(&image).fillRect(0, 0, w / 2, h, QColor(20, 40, 220));
  QByteArray bytes;
  // EXPECT rather than ASSERT, since an ASSERT returns without a value and so cannot be used in a
  // function that returns one.
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QStringLiteral("png"), bytes));
  return bytes;
}

void LoadPicture(TVEKCustomImage& image) {
  // The picture is 60 by 40, so its blue and red halves meet at x = 30.
  TMemoryStream png(Png(60, 40));
  image.LoadFromStream(png, QStringLiteral("halves.png"));
  image.SetImageCliprect(TRectF(4, 2, 56, 38));
  image.SetImageBorderRadius(3);
  TPathData clip;
  clip.AddEllipse(TRectF(0, 0, 10, 8));
  image.SetImageClipShape(&clip);
  // Only two of the four corners move, and by different offsets. Describe prints all four, so
  // corners restored in the wrong order are noticed.
  image.SetSkewPoint(0, TPointF(5, 0));
  image.SetSkewPoint(2, TPointF(-3, 4));
  // The two effects differ in kind, left edge and Value1: Invert at 0 with 4, then Pixelate at 10
  // with 5. Swapped effects therefore change the "effect" lines.
  for (int i = 0; i < 2; ++i) {
    auto* e = new TVEKImageEffect;
    e->EffectKind = i == 0 ? TVEKImageEffect::TEffectKind::Invert : TVEKImageEffect::TEffectKind::Pixelate;
    e->EffectBounds = TRect(10 * i, 5, 10 * i + 25, 30);
    e->ShapeType = TVEKImageEffect::TShapeType::Oval;
    e->Value1 = 4 + i;
    e->OutlineWidth = 2;
    e->OutlineColor = 0xFF00FF00;
    image.AddImageEffect(e);
  }
  // Comes last, once the crop, clip, skew and effects are all in place, so the working bitmap is
  // built from the final settings.
  image.RebuildBitmap();
}

void SetText(TVEKTextShape& text) {
  text.SetHTML(QStringLiteral("<body><p>Undo <b>keeps</b> this</p></body>"));
  // Four different margins, so that two sides exchanged in the record cannot pass as equal.
  text.SetMargins(TRectF(3, 4, 5, 6));
  text.SetVAlign(TVEKTextShape::TVerticalAlign::vaBottom);
}

// The fill with the values its type records: the second colour for gradients, the direction for linear
// ones, the picture for a picture fill, the effect size for every other type.
void SetFill(TVEKCustomShape& shape, TFillType type) {
  shape.SetFillDefault(false);
  shape.SetFillType(type);
  shape.SetFillColor(0xFF336699);
  switch (type) {
    // A linear gradient runs through both cases: it gets direction 45 here and then the second
    // colour below. A radial one enters at the next label and keeps its direction untouched.
    case TFillType::GradientLinear: shape.SetFillGradientDirection(45); [[fallthrough]];
    case TFillType::GradientRadial: shape.SetFillColor2(0x80FFCC00); break;
    // The braces are required: without them the default label would jump past the initialisation
    // of the stream, which C++ does not allow.
    case TFillType::Bitmap: {
      TMemoryStream png(Png(8, 8));
      shape.LoadFillBitmapFromStream(png, QStringLiteral("fill.png"));
      break;
    }
    // Plain colour fills land here too, not just the effect types.
    default: shape.SetFillEffectSize(6); break;
  }
}

TRectangle* RoundRect(float rx, float ry) {
  auto* r = new TRectangle();
  r->SetXRadius(rx);
  r->SetYRadius(ry);
  return r;
}

// Returns a new path on each call, because every object it is given to needs a shape instance of
// its own.
TPath* Triangle() {
  auto* p = new TPath();
  p->Data().SetData(QStringLiteral("M0,0 L10,0 L5,8 Z"));
  return p;
}

// One row of the table. The test creates the object by ClassName, sets the common state and then
// calls Configure on it, so Configure may override common values.
struct TClassCase {
  // Used both for the first object and for the re-created one. It need not be unique: TVEKSvgImage
  // has two rows with different content.
  const char* ClassName;
  // Sets the class's own recorded state (after the common state is set).
  std::function<void(TVEKObject&)> Configure;
};

// The static_casts in the rows are unchecked, so the class cast to must fit the name in the same
// row; a mismatch is undefined behaviour, not a failed expectation. Rows with an empty function
// have nothing to set here beyond the common state. To cover another class, add a row.
const TClassCase kClasses[] = {
    {"TVEKFrame", [](TVEKObject&) {}},
    {"TVEKGroup", [](TVEKObject&) {}},
    {"TVEKLink", [](TVEKObject&) {}},
    {"TVEKShape",
     [](TVEKObject& o) {
       auto& s = static_cast<TVEKShape&>(o);
       s.SetShape(RoundRect(6, 4));
       SetFill(s, TFillType::Bitmap);
       SetText(s);
     }},
    {"TVEKCalloutShape",
     [](TVEKObject& o) {
       auto& s = static_cast<TVEKCalloutShape&>(o);
       s.SetShape(new TEllipse());
       SetFill(s, TFillType::GradientRadial);
       SetText(s);
       // The body is 120 by 80, from SetCommonState. This point lies to its right, the next one at
       // its middle and the third below and to the left.
       s.SetPointerPoint(0, TPointF(150, 40));
       s.SetPointerPoint(1, TPointF(60, 40));  // inside the body: kept, not drawn
       s.SetPointerPoint(2, TPointF(-30, 100));
     }},
    {"TVEKStepCallout",
     [](TVEKObject& o) {
       auto& s = static_cast<TVEKStepCallout&>(o);
       s.SetShape(new TEllipse());
       SetFill(s, TFillType::EffectBlur);
       SetText(s);
       // A circle takes several pointers, a new step callout (custom) only one.
       s.SetStepType(TVEKStepCallout::TStepType::StepCircle);
       // Both points lie outside the 120 by 80 body, one to the right and one below.
       s.SetPointerPoint(0, TPointF(200, 40));
       s.SetPointerPoint(1, TPointF(40, 150));
     }},
    {"TVEKSpotlight",
     [](TVEKObject& o) {
       auto& s = static_cast<TVEKSpotlight&>(o);
       s.SetShape(RoundRect(2, 2));
       SetFill(s, TFillType::Color);
       // Away from (60, 40), the middle of the 120 by 80 bounds, so a spotlight that is merely
       // centred again does not pass.
       s.SetSpotlightCenter(TPointF(40, 30));
       s.SetSpotlightSize(TPointF(20, 12));
     }},
    {"TVEKMarker",
     [](TVEKObject& o) {
       auto& s = static_cast<TVEKMarker&>(o);
       s.SetShape(Triangle());
       SetFill(s, TFillType::GradientLinear);
     }},
    {"TVEKMarkerLine", [](TVEKObject& o) { static_cast<TVEKMarkerLine&>(o).SetShape(Triangle()); }},
    {"TVEKLine",
     [](TVEKObject& o) {
       auto& l = static_cast<TVEKLine&>(o);
       l.SetMiddleOffset(15);
       l.SetLineStyle(TVEKLine::TLineStyle::lsSCurved);
       l.SetStartCap(TVEKLine::TLineCap::lcArrow);
       l.SetStartCapSize(TVEKLine::TLineCapSize::lcsLarge);
       l.SetEndCap(TVEKLine::TLineCap::lcDiamond);
       l.SetEndCapSize(TVEKLine::TLineCapSize::lcsExtraLarge);
       l.Changed(&l);
     }},
    {"TVEKText",
     [](TVEKObject& o) {
       auto& t = static_cast<TVEKText&>(o);
       SetText(t);
       // Follows SetText, so that the record is written with the flag off while the text still
       // contains markup.
       t.SetIsHTML(false);
     }},
    {"TVEKCurvedText",
     [](TVEKObject& o) {
       auto& t = static_cast<TVEKCurvedText&>(o);
       t.SetShape(Triangle());
       SetText(t);
     }},
    {"TVEKTable",
     [](TVEKObject& o) {
       auto& t = static_cast<TVEKTable&>(o);
       // The HTML has to be set before the border, alignment and padding: they live in it, so
       // setting it later would replace them. For the same reason the stroke from SetCommonState
       // is not enough and is set again below with other values.
       t.SetHTML(QStringLiteral("<body><table><tr><td>1</td><td>2</td></tr></table></body>"));
       t.SetAutoSize(true);
       // Border and cell alignment live in the HTML.
       t.Stroke()->SetKind(TBrushKind::Solid);
       t.Stroke()->SetDash(TStrokeDash::Dot);
       t.Stroke()->SetColor(0xFF2040C0);
       t.Stroke()->SetThickness(2);
       t.SetVAlign(TVEKTextShape::TVerticalAlign::vaBottom);
       t.SetCellPadding(5);
     }},
    {"TVEKImage", [](TVEKObject& o) { LoadPicture(static_cast<TVEKImage&>(o)); }},
    {"TVEKCursor",
     [](TVEKObject& o) {
       auto& c = static_cast<TVEKCursor&>(o);
       LoadPicture(c);
       c.SetHotspot(TPointF(3, 4));
     }},
    {"TVEKSvgImage",
     [](TVEKObject& o) {
       TMemoryStream svg(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                                    "<circle cx=\"10\" cy=\"10\" r=\"8\" fill=\"#c03\"/></svg>"));
       static_cast<TVEKSvgImage&>(o).LoadFromStream(svg, QStringLiteral("dot.svg"));
     }},
    // A stored document that does not parse: its bytes come back with it.
    {"TVEKSvgImage",
     [](TVEKObject& o) {
       // Cut off inside the circle tag, and loaded through LoadStoredFromStream instead of
       // LoadFromStream as in the row above. The "svg" line hashes the source, so the broken bytes
       // must return exactly as they were.
       TMemoryStream svg(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\"><circle"));
       static_cast<TVEKSvgImage&>(o).LoadStoredFromStream(svg, QStringLiteral("cut.svg"));
     }},
    {"TVEKAudio",
     [](TVEKObject& o) {
       auto& a = static_cast<TVEKAudio&>(o);
       SetFill(a, TFillType::Color);
       // The length is given because the header contains zero bytes. Without it the array would
       // end at the first one, after 5 of the 16 bytes.
       TMemoryStream clip(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
       a.LoadFromStream(clip, QStringLiteral("beep.wav"));
       // Set by hand after loading, since the 16 bytes are only the start of a header and hold no
       // sound to measure.
       a.SetDuration(12.5f);
       a.SetShowControls(true);
       a.SetPauseSounds(true);
       a.SetDucking(40);
     }},
    {"TVEKWebFrame",
     [](TVEKObject& o) {
       auto& w = static_cast<TVEKWebFrame&>(o);
       LoadPicture(w);
       // Replaces the "first second" set by SetCommonState, so the role line of this object starts
       // with "note|playbutton|".
       w.SetHtmlClasses(QStringLiteral("playbutton"));
     }},
};

// The state every class records, set to values that are no defaults.
void SetCommonState(TVEKObject& o) {
  // Fractions in the position reveal a record that rounds to whole units; the different width and
  // height reveal swapped ones.
  o.SetBounds(30.5f, 40.25f, 120, 80);
  o.SetScale(TPointF(1.5f, 1.5f));
  o.SetRotationAngle(12.5f);
  o.SetLocked(true);
  o.SetClipChildren(true);
  o.SetMagnetic(true);
  o.SetOpacity(0.8f);
  // The shadow must be switched on before its effect is fetched: an object without a shadow may
  // return null, as Describe allows for, and the effect is used at once.
  o.SetShadow(true);
  TVEKShadowEffect* s = o.GetShadowEffect();
  s->SetShadowColor(0xFF203040);
  s->SetDistance(6);
  s->SetSoftness(0.4f);
  s->SetDirection(60);
  s->SetOpacity(0.5f);
  o.SetStrokeDefault(false);
  o.Stroke()->SetKind(TBrushKind::Solid);
  o.Stroke()->SetDash(TStrokeDash::Dash);
  o.Stroke()->SetColor(0xFF0A0B0C);
  o.Stroke()->SetThickness(3);
  o.SetObjectType(QStringLiteral("note"));
  o.SetHtmlClasses(QStringLiteral("first second"));
  // Two entries, so the line break between them has to survive as well.
  o.DataAttributes()->SetText(QStringLiteral("k=v\r\nw=x"));
  // Names the frame that the test creates on each canvas.
  o.SetHref(QStringLiteral("#Frame1"));
  o.SetHrefTarget(QStringLiteral("_self"));
  o.SetHrefResumeAutoplay(true);
  o.SetHrefTitle(QStringLiteral("Go on"));
  o.SetHrefCursor(1002);
  // Index runs 4, 3 while the stack runs 0, 1, so a reader that sorted the items by Index would be
  // caught. RepeatAni is set only on the first item and StartWithPrev only on the second, so these
  // two flags cannot be exchanged unnoticed.
  for (int i = 0; i < 2; ++i) {
    auto* a = new TVEKAnimationItem;
    a->Index = 4 - i;
    a->Scope = i == 0 ? TAnimationScope::Click : TAnimationScope::FrameIn;
    a->Kind = i == 0 ? TAnimationKind::MoveBy : TAnimationKind::FadeIn;
    // The name of the sibling that the test creates ahead of the subject.
    a->Trigger = QStringLiteral("Before");
    a->Value1 = 1.25f;
    a->Value2 = -2;
    a->Value3 = 7;
    a->Value4 = QStringLiteral("v4");
    a->Duration = 0.75f;
    a->Delay = 0.5f;
    a->Pause = 0.25f;
    a->Interpolation = TInterpolationType::Back;
    a->RepeatAni = i == 0;
    a->ReverseAni = true;
    a->StartWithPrev = i == 1;
    a->ExtraFrame = true;
    o.AddAnimationItem(a);
  }
}

// Paints the whole canvas on opaque white, so the image also shows where the object stands among
// its siblings and not just how it looks alone.
QImage Paint(TVEKCanvas& canvas) { return zbtest::PaintLive(canvas, 0xFFFFFFFF)->Image(); }

// Used before the deletion and again on the restored object, always with all sections, so the two
// byte arrays can be compared directly.
QByteArray Record(const TVEKObject& o) {
  TMemoryStream s;
  WriteObjectState(s, &o, F::All);
  return s.Bytes();
}

// Each row gets a canvas of its own, so no names, frame slots or siblings carry over from the row
// before. Failed expectations let the remaining classes run, labelled by the trace; only a class
// name that cannot be created ends the whole test.
TEST(ObjectStateClasses, EveryClass_Should_ComeBackEqualFromItsRecord) {
  for (const TClassCase& c : kClasses) {
    SCOPED_TRACE(c.ClassName);
    const QString className = QLatin1String(c.ClassName);
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    canvas->SetSize(800, 600);
    TVEKObject* frame = TVEKObject::CreateObjectFromClassname(QStringLiteral("TVEKFrame"), canvas.get());
    frame->SetName(QStringLiteral("Frame1"));
    frame->SetBounds(10, 20, 700, 500);
    frame->SetIsFrame(true);
    // Created ahead of the subject, with "After" added once the subject is configured. The subject
    // thus stands in the middle, and a restored object left at the end of the list has the wrong
    // index.
    auto* before = new TVEKGroup(canvas.get());
    before->SetName(QStringLiteral("Before"));
    before->SetParent(frame);

    TVEKObject* subject = TVEKObject::CreateObjectFromClassname(className, canvas.get());
    ASSERT_NE(subject, nullptr);
    subject->SetName(QStringLiteral("Subject"));
    const bool isFrame = className == QLatin1String("TVEKFrame");
    // A frame sits on the canvas in the first slot; everything else in the frame between two siblings.
    if (!isFrame) subject->SetParent(frame);
    SetCommonState(*subject);
    if (isFrame) {
      subject->SetIsFrame(true);
      // Slot 0 is ahead of Frame1, which was created first, so a restored frame that is simply
      // appended to the list ends up in the wrong slot.
      canvas->PlaceFrame(0, subject);
      subject->SetFrameTransition(TVEKObject::TTransitionType::ttZoomOut);
      subject->SetFrameAnimationMultiplier(1.5f);
      subject->SetFrameShowMultiplier(0.5f);
      subject->SetFramePosition(TVEKObject::TVEKFramePosition::FillWindow);
      subject->SetFrameNext(QStringLiteral("Frame1"));
      subject->SetFrameTitleRaw(QStringLiteral("Intro"));
      subject->SetFrameNotes(QStringLiteral("Say hello"));
    }
    // Runs after the common state, so that a row can replace parts of it, as the table does with
    // its stroke and the web frame with its classes.
    c.Configure(*subject);
    auto* after = new TVEKGroup(canvas.get());
    after->SetName(QStringLiteral("After"));
    // The cast gives both branches of the conditional a common type, as a canvas pointer and an
    // object pointer do not convert to each other.
    after->SetParent(isFrame ? static_cast<TFmxObject*>(canvas.get()) : frame);

    // All three views must be taken while the subject still exists; after the deletion they are
    // the only trace of it to compare with.
    const QStringList described = Describe(*subject);
    const QByteArray record = Record(*subject);
    const QImage painted = Paint(*canvas);

    // Deleted before the new object is made, so the name and the place among the siblings are free
    // again and the final painting shows one subject, not two.
    delete subject;
    TVEKObject* back = TVEKObject::CreateObjectFromClassname(className, canvas.get());
    // Only the name is set by hand. Parent, index, frame slot and everything else Describe prints
    // must come from the record, so do not add setup calls here: they would hide a property that
    // is not restored.
    back->SetName(QStringLiteral("Subject"));
    TMemoryStream s(record);
    ReadObjectState(s, back);
    // The reader must stop exactly at the end. Bytes left over mean that writer and reader
    // disagree about the layout, even if all properties happen to match.
    EXPECT_EQ(s.Position(), s.Size());

    const QStringList restored = Describe(*back);
    // Does not stop the test, so the lines can still be printed. If one line is missing, all later
    // ones shift and differ too; the first mismatch is the one to look at.
    EXPECT_EQ(restored.size(), described.size());
    // Limited to the shorter list, so that lists of different length are not read past their end.
    for (int i = 0; i < std::min(restored.size(), described.size()); ++i)
      EXPECT_EQ(restored[i].toStdString(), described[i].toStdString());
    // Compared inside EXPECT_TRUE, so a failure does not dump the whole record into the log; the
    // same goes for the image below. The property lines above say what differs.
    EXPECT_TRUE(Record(*back) == record);
    EXPECT_TRUE(Paint(*canvas) == painted);
  }
}

}  // namespace
