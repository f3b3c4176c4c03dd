// What stands inside each object's division of the player page, class by class.

#include "html_fixture.h"

#include "engine/export/html_objects.h"

#include "engine/model/callout.h"
#include "engine/model/curved_text.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "engine/model/text_forms.h"

#include <QUrl>

using htmltest::Png;
using htmltest::THtmlFixture;

namespace {

// Adds to the shared fixture the two steps that most tests here repeat: filling an object from
// bytes in memory, and setting its stroke. The tests then export one object with Markup and
// compare the text, so a change in attribute order or number formatting fails them just as a wrong
// value does.
class THtmlContent : public THtmlFixture {
 protected:
  // Creates the object, feeds it the bytes through a memory stream and files them under the given
  // name. That name matters to the tests, because it returns in the page as the exported file's
  // name, such as ./photo.png.
  template <typename T>
  T* Loaded(const QByteArray& bytes, const QString& name, TFmxObject* parent, float w, float h) {
    auto* o = Add<T>(parent, 0, 0, w, h);
    TMemoryStream stream(bytes);
    o->LoadFromStream(stream, name);
    // Sets the size again after loading, so the object has exactly w by h whatever the load did to
    // its bounds. The expected coordinates are computed from these two numbers.
    o->SetBounds(0, 0, w, h);
    return o;
  }

  // Sets only kind and thickness; colour and dash keep their values. Tests that want no border
  // pass thickness 0 together with TBrushKind::None.
  static void Border(TVEKObject* o, float thickness, TBrushKind kind = TBrushKind::Solid) {
    o->Stroke()->SetKind(kind);
    o->Stroke()->SetThickness(thickness);
  }
};

}  // namespace

// The stroke is centred on the outline, so the rectangle moves in by half the thickness on each
// side. With thickness 2 it starts at 1,1 and measures 100 - 2 = 98 by 50 - 2 = 48. The corner
// radii stay at 10; the inset does not reduce them.
TEST_F(THtmlContent, ARoundedRectangle_Should_SitInsideHalfItsBorder) {
  auto* s = Add<TVEKShape>(nullptr, 0, 0, 100, 50);
  auto* r = new TRectangle();
  r->SetXRadius(10);
  r->SetYRadius(10);
  s->SetShape(r);
  Border(s, 2);
  const QString line = Markup(s);
  EXPECT_TRUE(line.contains(QStringLiteral("<svg style=\"position:absolute;overflow:visible\" width=\"100\" height=\"50\" viewBox=\"0 0 100 50\">")));
  EXPECT_TRUE(line.contains(QStringLiteral(" x=\"1\" y=\"1\" rx=\"10\" ry=\"10\" width=\"98\" height=\"48\"></rect></svg>")))
      << line.toStdString();
}

// The ellipse keeps its centre at half the box, 40,20, and loses half the border from each radius:
// 80 / 2 - 2 = 38 and 40 / 2 - 2 = 18.
TEST_F(THtmlContent, EllipsesAndPaths_Should_TakeTheirOwnElements) {
  auto* e = Add<TVEKShape>(nullptr, 0, 0, 80, 40);
  e->SetShape(new TEllipse());
  Border(e, 4);
  EXPECT_TRUE(Markup(e).contains(QStringLiteral(" cx=\"40\" cy=\"20\" rx=\"38\" ry=\"18\"></ellipse>")));
  auto* p = Add<TVEKShape>(nullptr, 0, 0, 80, 40);
  auto* path = new TPath();
  path->Data().SetData(QStringLiteral("M0,0 L10,0 L5,10 Z"));
  p->SetShape(path);
  // Leaves the coordinates open and fixes the element, its class, a start with M and an end with Z
  // followed by a space.
  EXPECT_TRUE(Markup(p).contains(QRegularExpression(QStringLiteral("<path class=\"mvlsvgpath\"[^>]* d=\"M[^\"]+Z \"></path></svg>"))));
}

// No SetShape call is made, so the exporter must supply the rectangle itself. It follows the same
// inset rule: a border of 4 gives an origin of 2,2 and a size of 30 - 4 = 26 by 120 - 4 = 116. The
// colour's top byte is alpha, which is why 0xFFD03030 is written as #D03030.
TEST_F(THtmlContent, AShapeWithoutGeometry_Should_DrawTheRectangleTheCanvasPaints) {
  auto* s = Add<TVEKShape>(nullptr, 0, 0, 30, 120);
  s->SetFillType(TVEKCustomShape::TFillType::Color);
  s->SetFillColor(0xFFD03030);
  Border(s, 4);
  const QString line = Markup(s);
  EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral(
      "<rect class=\"mvlsvgpath\" fill=\"#D03030\" fill-rule=\"evenodd\" [^>]*x=\"2\" y=\"2\" width=\"26\" height=\"116\"></rect></svg>"))))
      << line.toStdString();
}

// Two elements are expected from one object: the callout's outline as a path with no fill, and a
// rectangle that carries the fill colour. The rectangle covers the whole 120 by 60 box from 0,0,
// without an inset.
TEST_F(THtmlContent, ACalloutWithoutShape_Should_DrawItsOutlineUnfilledAndAFullRectangle) {
  auto* c = Add<TVEKCalloutShape>(nullptr, 0, 0, 120, 60);
  c->SetFillType(TVEKCustomShape::TFillType::Color);
  c->SetFillColor(0xFFFFFF00);
  const QString line = Markup(c);
  EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("<path class=\"mvlsvgpath\" fill=\"none\" [^>]*d=\"[^\"]*\"></path>"))))
      << line.toStdString();
  EXPECT_TRUE(line.contains(QStringLiteral("<rect class=\"mvlsvgpath\" fill=\"#FFFF00\" fill-rule=\"evenodd\" x=\"0\" y=\"0\" width=\"120\" height=\"60\"></rect>")));

  // The test leaves the stroke at its default, so round caps and joins are required only if that
  // default kind is not None.
  c->SetShape(new TRectangle());
  EXPECT_TRUE(Markup(c).contains(QStringLiteral("stroke-linecap=\"round\" stroke-linejoin=\"round\"")) ||
              c->Stroke()->Kind() == TBrushKind::None);
}

TEST_F(THtmlContent, TextShapes_Should_WriteTheirHtmlOnlyWhenTheyHoldText) {
  auto* blank = Add<TVEKShape>(nullptr, 0, 0, 200, 80);
  blank->SetShape(new TRectangle());
  // A paragraph of nothing but spaces counts as no text. The text division would follow the
  // drawing directly, so the absence of </svg><div shows that none was written.
  blank->SetHTML(QStringLiteral("<p>   </p>"));
  EXPECT_FALSE(Markup(blank).contains(QStringLiteral("</svg><div")));

  auto* filled = Add<TVEKShape>(nullptr, 0, 0, 200, 80);
  filled->SetShape(new TRectangle());
  filled->SetHTML(QStringLiteral("<p>Hello</p>"));
  const QString line = Markup(filled);
  EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral(
      "</svg><div style=\"position:absolute;left:[0-9.]+px;top:[0-9.]+px;width:[0-9.]+px;height:[0-9.]+px;\">.*Hello.*</div>"))))
      << line.toStdString();

  // A plain text and a table always carry their HTML, and no SVG.
  auto* text = Add<TVEKText>(nullptr, 0, 0, 200, 80);
  // The same kind of blank paragraph that a shape drops must still produce a division here, and
  // the table is given no HTML at all.
  text->SetHTML(QStringLiteral("<p> </p>"));
  auto* table = Add<TVEKTable>(nullptr, 0, 0, 200, 80);
  // The casts give both pointers one type, which the braced list needs to be iterated over.
  for (TVEKObject* o : {static_cast<TVEKObject*>(text), static_cast<TVEKObject*>(table)}) {
    const QString m = Markup(o);
    EXPECT_TRUE(m.contains(QStringLiteral("\"><div style=\"position:absolute;left:"))) << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("<svg")));
  }
}

// A font the browser lacks falls back to sans-serif, as in the editor, not to the browser's serif.
TEST_F(THtmlContent, FontFamilies_Should_EndInAGenericFamily) {
  // Pairs of input and expected output; equal strings mean the style must pass through untouched.
  // That holds for a list already ending in a generic family in any letter case, for inherit, for
  // an empty value and for properties whose names merely end in font-family. Otherwise the
  // fallback goes right after the last family, before trailing space or !important. Semicolons and
  // commas inside quotes belong to the name, so 'A;B' does not end the declaration.
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"font-family:'Nowhere Face'", "font-family:'Nowhere Face',sans-serif"},
      {"color:red;font-family: Foo ;font-size:3px", "color:red;font-family: Foo,sans-serif ;font-size:3px"},
      {"font-family:'A;B', \"C,D\"", "font-family:'A;B', \"C,D\",sans-serif"},
      {"font-family:'Foo' !important;x:y", "font-family:'Foo',sans-serif !important;x:y"},
      {"FONT-FAMILY:'sans-serif'", "FONT-FAMILY:'sans-serif',sans-serif"},  // quoted, it is a family's name
      {"body {\r\n  font-family: 'x';\r\n}\r\nh1 {\r\n  font-family: Arial;\r\n}",
       "body {\r\n  font-family: 'x',sans-serif;\r\n}\r\nh1 {\r\n  font-family: Arial,sans-serif;\r\n}"},
      {"font-family:Arial, Sans-Serif", "font-family:Arial, Sans-Serif"},
      {"font-family:'Courier New',monospace", "font-family:'Courier New',monospace"},
      {"font-family:inherit", "font-family:inherit"},
      {"font-family:", "font-family:"},
      {"--my-font-family:Foo;x-font-family:Foo", "--my-font-family:Foo;x-font-family:Foo"},
      {"color:red", "color:red"},
  };
  // Calls the helper directly, without an export, and prints the input on failure to tell which
  // row broke.
  for (const auto& c : cases) EXPECT_EQ(WithSansFallback(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;

  // The same rule seen through a whole export. The closing quote in the second check proves that
  // nothing was appended after serif.
  auto* text = Add<TVEKText>(nullptr, 0, 0, 300, 80);
  text->SetHTML(QStringLiteral("<p><span style=\"font-family:'Nowhere Face'\">gone</span> "
                               "<span style=\"font-family:Arial,serif\">kept</span></p>"));
  const QString m = Markup(text);
  EXPECT_TRUE(m.contains(QStringLiteral("font-family:'Nowhere Face',sans-serif"))) << m.toStdString();
  EXPECT_TRUE(m.contains(QStringLiteral("font-family:Arial,serif\""))) << m.toStdString();

  // Curved text becomes an SVG text element, so the paragraph's family has to arrive in that
  // element's own style, with the fallback already added.
  auto* curved = Add<TVEKCurvedText>(nullptr, 0, 100, 200, 100);
  auto* arc = new TPath();
  arc->Data().SetData(QStringLiteral("M0,100 C50,0 150,0 200,100"));
  curved->SetShape(arc);
  curved->SetHTML(QStringLiteral("<p style=\"font-family:'Nowhere Face'\">along</p>"));
  const QString c = Markup(curved);
  EXPECT_TRUE(c.contains(QStringLiteral("<text style=\"font-family:'Nowhere Face',sans-serif;"))) << c.toStdString();
}

// With border-box sizing the CSS width includes the border, so the written size stays the object's
// 260 by 120 and the content gets 256 by 116. Without it the box would grow by 4 in each
// direction.
TEST_F(THtmlContent, ABorderedTextBox_Should_KeepItsBorderInsideItsBox) {
  auto* text = Add<TVEKText>(nullptr, 40, 170, 260, 120);
  text->SetHTML(QStringLiteral("<p>Boxed</p>"));
  Border(text, 2);
  text->Stroke()->SetColor(0xFF30A040);
  const QString m = Markup(text);
  EXPECT_TRUE(m.contains(QStringLiteral("width:260px;height:120px")) &&
              m.contains(QStringLiteral(";border:2px solid #30A040;box-sizing:border-box")))
      << m.toStdString();
}

TEST_F(THtmlContent, Lines_Should_DrawTheirPathAndTheirCaps) {
  auto* line = Add<TVEKLine>(nullptr, 0, 0, 200, 2);
  line->Stroke()->SetThickness(3);
  line->Stroke()->SetColor(0xFF0000FF);
  // The dash pattern scales with the thickness: a dash of three widths and a gap of one, so
  // thickness 3 gives 9,3.
  line->Stroke()->SetDash(TStrokeDash::Dash);
  line->SetEndCap(TVEKLine::TLineCap::lcArrow);
  // Stays after the setters, so that whatever it derives from thickness, dash and cap uses the
  // final values.
  line->UpdatePath();
  const QString m = Markup(line);
  EXPECT_TRUE(m.contains(QStringLiteral("<path fill=\"none\" stroke-width=\"3\" stroke=\"#0000FF\" stroke-dasharray=\"9,3\" d=\"M")))
      << m.toStdString();
  // The cap is a filled shape in the line's colour with no stroke of its own, so the dash pattern
  // cannot break it up. Only the end cap was set, hence no startcap below.
  EXPECT_TRUE(m.contains(QStringLiteral("<path data-type=\"endcap\" fill=\"#0000FF\" stroke=\"none\" d=\"M")));
  EXPECT_FALSE(m.contains(QStringLiteral("startcap")));
}

TEST_F(THtmlContent, APicture_Should_BeAnImageOrWithABorderAPatternInsideIt) {
  auto* picture = Loaded<TVEKImage>(Png(40, 30, 0xFF336699), QStringLiteral("photo.png"), nullptr, 40, 30);
  Border(picture, 0, TBrushKind::None);
  // value(0) returns an empty string if there are no lines, so an empty export fails the check
  // instead of reading past the list.
  EXPECT_TRUE(Lines(picture).value(0).endsWith(
      QStringLiteral("\"><img src=\"./photo.png\" style=\"position:absolute;top:0;left:0;width:100%;height:100%\" />")))
      << Markup(picture).toStdString();

  // A border turns the plain image into the pattern fill of an outline. The image then takes the
  // box inside half the border on each side: 40 - 2 = 38 by 30 - 2 = 28.
  Border(picture, 2);
  const QString m = Markup(picture);
  EXPECT_FALSE(m.contains(QStringLiteral("<img")));
  EXPECT_TRUE(m.contains(QStringLiteral("<image preserveAspectRatio=\"none\" width=\"38\" height=\"28\" xlink:href=\"./photo.png\"></image>")))
      << m.toStdString();
  EXPECT_TRUE(m.contains(QStringLiteral("fill=\"url(#%1pattern)\" fill-rule=\"evenodd\" stroke-width=\"2\"").arg(picture->Name())));
  // The same picture is registered once.
  EXPECT_EQ(Exporter->ExportImagesCount(), 1);
}

// As on the canvas: the placeholder picture fitted into the box at half opacity, placed from inside the
// border; the same file for both.
TEST_F(THtmlContent, AnEmptyPictureAndAWebFrameWithoutPoster_Should_ShowThePlaceholderAtHalfOpacity) {
  const TBitmap& placeholder = TVEKCustomImage::PlaceholderBitmap();
  // Stops the test here, since the expected position below is computed from this bitmap's size.
  ASSERT_FALSE(placeholder.IsEmpty());
  auto* picture = Add<TVEKImage>(nullptr, 0, 0, 400, 100);
  Border(picture, 0, TBrushKind::None);
  // Derives the expected rectangle from the bitmap, so the test still holds if the placeholder's
  // dimensions change.
  const TRectF fitted = placeholder.BoundsF().FitInto(TRectF(0, 0, 400, 100));
  const QString expected = QStringLiteral("<img src=\"./placeholder.png\" style=\"position:absolute;left:%1px;top:%2px;width:%3px;height:%4px;opacity:0.5\" />")
                               .arg(FormatFloatTrimmed(fitted.Left, 2), FormatFloatTrimmed(fitted.Top, 2),
                                    FormatFloatTrimmed(fitted.Width(), 2), FormatFloatTrimmed(fitted.Height(), 2));
  const QStringList lines = Lines(picture);
  // One line opens the division and holds the image, the other closes it; nothing else may be
  // written for an empty picture.
  ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\">") + expected)) << lines[0].toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("</div>"));

  auto* web = Add<TVEKWebFrame>(nullptr, 0, 200, 400, 100);
  Border(web, 4);
  web->SetHtmlClasses(QStringLiteral("playbutton"));
  const QString m = Markup(web);
  // CSS places absolute children from inside the border, so the border's 4 is subtracted from both
  // offsets to keep the picture where the canvas has it. The frame's own position at y 200 plays
  // no part, because the offsets are relative to its division.
  EXPECT_TRUE(m.contains(QStringLiteral("<img src=\"./placeholder.png\" style=\"position:absolute;left:%1px;top:%2px;")
                             .arg(FormatFloatTrimmed(fitted.Left - 4, 2), FormatFloatTrimmed(fitted.Top - 4, 2))))
      << m.toStdString();
  EXPECT_TRUE(m.contains(QStringLiteral("murvel.animateTo")));
  EXPECT_EQ(Exporter->ExportImagesCount(), 1);
}

// Every dash is drawn in the canvas's geometry: a solid border stays CSS, the others are a picture of the
// stroke over the border box (CSS draws no dash-dot, and its dashes and dots are its own).
TEST_F(THtmlContent, DashedBorders_Should_DrawTheCanvasDashes) {
  struct TCase {
    TStrokeDash Dash;
    const char* Array;
  };
  // Each array is built from the thickness of 2: a dash is three widths (6), a dot one width (2)
  // and each gap one width (2). A null array marks the solid case, which must have no border
  // image.
  const TCase cases[] = {{TStrokeDash::Solid, nullptr},
                         {TStrokeDash::Dash, "6,2"},
                         {TStrokeDash::Dot, "2,2"},
                         {TStrokeDash::DashDot, "6,2,2,2"},
                         {TStrokeDash::DashDotDot, "6,2,2,2,2,2"}};
  for (const TCase& c : cases) {
    auto* text = Add<TVEKText>(nullptr, 0, 0, 200, 80);
    text->SetHTML(QStringLiteral("<p>Boxed</p>"));
    Border(text, 2);
    text->Stroke()->SetColor(0xFF30A040);
    text->Stroke()->SetDash(c.Dash);
    // The stroke picture sits in the style as a percent-encoded data URL; decoding it lets the
    // expected SVG be written in readable form.
    const QString style = QUrl::fromPercentEncoding(Style(Markup(text)).toLatin1());
    // The plain CSS border is required for the dashed cases too: it reserves the 2 pixels that the
    // border image is painted into.
    EXPECT_TRUE(style.contains(QStringLiteral(";border:2px solid #30A040;box-sizing:border-box"))) << style.toStdString();
    if (!c.Array) {
      EXPECT_FALSE(style.contains(QStringLiteral("border-image"))) << style.toStdString();
    } else {
      // The picture covers the full border box of 200 by 80, and its rectangle is inset by half
      // the stroke: 1,1 and 198 by 78. The final 2 is the slice width, equal to the thickness, so
      // the edges are not rescaled.
      EXPECT_TRUE(style.contains(QStringLiteral(
          ";border-image:url(data:image/svg+xml,<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"80\">"
          "<rect fill=\"none\" stroke-width=\"2\" stroke=\"#30A040\" stroke-dasharray=\"%1\" x=\"1\" y=\"1\" width=\"198\" "
          "height=\"78\"/></svg>) 2")
                                     .arg(QLatin1String(c.Array))))
          << style.toStdString();
    }
    delete text;
  }
  // A see-through border stays see-through.
  auto* faint = Add<TVEKText>(nullptr, 0, 0, 200, 80);
  faint->SetHTML(QStringLiteral("<p>Boxed</p>"));
  Border(faint, 2);
  // Alpha 0x80 is 128, and 128 / 255 rounds to 0.5; the other bytes 30, A0 and 40 are 48, 160 and
  // 64. A six-digit hex colour would lose the alpha.
  faint->Stroke()->SetColor(0x8030A040);
  EXPECT_TRUE(Style(Markup(faint)).contains(QStringLiteral(";border:2px solid rgba(48,160,64,0.5);box-sizing:border-box")))
      << Markup(faint).toStdString();
  // A bordered picture draws its outline as a path, in the same geometry.
  auto* picture = Loaded<TVEKImage>(Png(40, 30, 0xFF336699), QStringLiteral("photo.png"), nullptr, 40, 30);
  Border(picture, 2);
  picture->Stroke()->SetDash(TStrokeDash::DashDot);
  const QString m = Markup(picture);
  // No linecap may appear, because round or square caps lengthen every dash by half the width at
  // both ends. At thickness 2 that is 1 + 1, which would use up the gaps of 2.
  EXPECT_TRUE(m.contains(QStringLiteral("stroke-dasharray=\"6,2,2,2\"")) && !m.contains(QStringLiteral("linecap")))
      << m.toStdString();
}

TEST_F(THtmlContent, ACursor_Should_WriteItsFlashAndMarqueeOnlyForClicksAndDrags) {
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  auto* cursor = Loaded<TVEKCursor>(Png(32, 32, 0xFF000000), QStringLiteral("arrow.png"), frame, 32, 32);
  Border(cursor, 0, TBrushKind::None);
  cursor->SetHotspot(TPointF(8, 4));
  // The item is kept so that its kind can be changed below and the same cursor exported again.
  TVEKAnimationItem* item = Animate(cursor, TAnimationScope::FrameIn, TAnimationKind::CursorDragMarquee, 1);
  const QString m = Markup(cursor);
  const qsizetype marquee = m.indexOf(QStringLiteral("<svg class=\"mvlitem mvlcursormarquee\" data-scale=\"1\" data-framein=\"0,size,"));
  const qsizetype flash = m.indexOf(QStringLiteral("<svg class=\"mvlitem mvlcursorflash\" data-scale=\"0.25\" data-framein=\"0,drag,1,0,0.3,"));
  const qsizetype img = m.indexOf(QStringLiteral("<img src="));
  // indexOf gives -1 when nothing is found, so this check also anchors the next two: each later
  // position must exceed one that is known to exist. The order matters because elements of one
  // layer paint in source order, which puts the cursor image over the flash and the flash over the
  // marquee.
  EXPECT_GE(marquee, 0) << m.toStdString();
  EXPECT_GT(flash, marquee);
  EXPECT_GT(img, flash);
  // The full flash: a 32-wide square about the hot spot (8 / 32 of the width, the height scaled the same way).
  EXPECT_TRUE(m.contains(QStringLiteral("ViewBox=\"0 0 100 100\" style=\"position:absolute;display:none;left:-8px;top:-12px;width:32px;height:32px\">")))
      << m.toStdString();
  // The marquee starts at the hot spot, 8,4, with no size.
  EXPECT_TRUE(m.contains(QStringLiteral("left:8px;top:4px;width:0;height:0")));

  // A move to the right shows only the right half of the flash. The box begins at the hot spot's x
  // of 8 and is 16 wide, half of 32, with a view box of 50 instead of 100; overflow:hidden cuts
  // off the rest. The top stays 4 - 16 = -12.
  item->Kind = TAnimationKind::CursorMoveRight;
  EXPECT_TRUE(Markup(cursor).contains(QStringLiteral("ViewBox=\"0 0 50 100\" style=\"position:absolute;overflow:hidden;display:none;left:8px;top:-12px;width:16px;height:32px\">")))
      << Markup(cursor).toStdString();
  item->Kind = TAnimationKind::CursorMove;
  const QString plain = Markup(cursor);
  EXPECT_FALSE(plain.contains(QStringLiteral("mvlcursorflash")));
  EXPECT_FALSE(plain.contains(QStringLiteral("mvlcursormarquee")));
}

// An SVG picture from anywhere: its script and handlers must not reach the page, with a link or without.
const QByteArray kHostileSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 20\" onload=\"zbHook('onload')\">"
    "<script>zbHook('script')</script><path d=\"M0,0 L40,20\" stroke=\"red\"/></svg>";

TEST_F(THtmlContent, AnSvgPicture_Should_BeAnImageOfACleanedCopy) {
  auto* picture = Loaded<TVEKSvgImage>(kHostileSvg, QStringLiteral("logo.svg"), nullptr, 40, 20);
  Border(picture, 0, TBrushKind::None);
  // Runs once without a link and once with one, as both must give the same image element and never
  // an object element.
  for (const QString& href : {QString(), QStringLiteral("https://example.org/")}) {
    picture->SetHref(href);
    const QString m = Markup(picture);
    EXPECT_TRUE(Lines(picture).value(0).endsWith(QStringLiteral(
        "\"><img src=\"./logo.svg\" style=\"position:absolute;top:0;left:0;width:100%;height:100%\"/>")))
        << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("<object"))) << m.toStdString();
  }
  // Still one file after several exports of the same picture, so index 0 below is the file that
  // every one of them refers to.
  ASSERT_EQ(Exporter->ExportImagesCount(), 1);
  // The markup holds only a file name, so the removal of script and handlers has to be checked in
  // the registered bytes. The next checks also make sure that the drawing itself survived.
  const QByteArray file = Exporter->ExportImageSource(0).Stream()->Bytes();
  EXPECT_FALSE(file.contains("zbHook")) << file.constData();
  EXPECT_TRUE(file.contains("<path d=\"M0,0 L40,20\" stroke=\"red\"")) << file.constData();
}

// These two animations work on the picture's paths, which a page cannot reach inside an img
// element. The SVG is therefore written into the page, its paths get the mvlsvgpath class, and no
// image file is registered.
TEST_F(THtmlContent, AnSvgPictureWhoseOutlinesAreDrawn_Should_StandInlineCleaned) {
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  for (TAnimationKind kind : {TAnimationKind::SvgStroke, TAnimationKind::SvgDraw}) {
    auto* picture = Loaded<TVEKSvgImage>(kHostileSvg, QStringLiteral("logo.svg"), frame, 40, 20);
    // The kind's number makes the two names differ, and with them the ids built as name plus -svg.
    picture->SetName(QStringLiteral("Logo%1").arg(int(kind)));
    Animate(picture, TAnimationScope::FrameIn, kind);
    const QString m = Markup(picture);
    EXPECT_FALSE(m.contains(QStringLiteral("zbHook"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("<svg id=\"%1-svg\"").arg(picture->Name()))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("<path d=\"M0,0 L40,20\" stroke=\"red\" class=\"mvlsvgpath\"/>"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral(",%1,").arg(kind == TAnimationKind::SvgStroke ? "svgstroke" : "svgdraw")))
        << m.toStdString();
  }
  EXPECT_EQ(Exporter->ExportImagesCount(), 0);
}

TEST_F(THtmlContent, AnSvgPictureThatIsNoDocument_Should_BeLeftOutWithAMessage) {
  auto* picture = Loaded<TVEKSvgImage>(kHostileSvg, QStringLiteral("cut.svg"), nullptr, 40, 20);
  picture->SetName(QStringLiteral("Cut"));
  // The stored bytes of a picture that was loaded whole and then cut short.
  picture->Source()->Clear();
  // The first 60 bytes end inside the opening svg tag, just before onload, so the stored data is
  // no longer well-formed XML. Loading has to come first, because the test is about a picture that
  // becomes unreadable only afterwards.
  picture->Source()->WriteBytes(kHostileSvg.left(60));
  const QString m = Markup(picture);
  EXPECT_FALSE(m.contains(QStringLiteral("zbHook"))) << m.toStdString();
  EXPECT_FALSE(m.contains(QStringLiteral("<img"))) << m.toStdString();
  EXPECT_EQ(Exporter->ExportImagesCount(), 0);
  // The message names both the file and the object, so the user can find which picture is absent
  // from the page.
  EXPECT_TRUE(Exporter->Notifications().Text().contains(QStringLiteral("\"cut.svg\" of \"Cut\"")))
      << Exporter->Notifications().Text().toStdString();
}

TEST_F(THtmlContent, PicturesInText_Should_BeFilesOfThePageOrLeftOut) {
  const QByteArray png = Png(3, 2, 0xFF00FF00);
  auto* text = Add<TVEKText>(nullptr, 0, 0, 300, 100);
  text->SetName(QStringLiteral("Note"));
  // Three kinds of source in one paragraph: a web address, a path that climbs out of the folder,
  // and embedded data. Only the last carries its own bytes, and only that one may stay.
  text->SetHTML(QStringLiteral("<p>A <img src=\"https://tracker.example/p.gif\"> b <img src=\"../../../../etc/hostname\">"
                               " c <img src=\"data:image/png;base64,%1\"> d</p>")
                    .arg(QString::fromLatin1(png.toBase64())));
  const QString m = Markup(text);
  EXPECT_FALSE(m.contains(QStringLiteral("tracker.example"))) << m.toStdString();
  EXPECT_FALSE(m.contains(QStringLiteral("hostname"))) << m.toStdString();
  EXPECT_FALSE(m.contains(QStringLiteral("data:"))) << m.toStdString();
  EXPECT_EQ(m.count(QStringLiteral("<img")), 1) << m.toStdString();
  // Embedded data has no file name, so the object's name supplies it: Note gives Note-text.png.
  EXPECT_TRUE(m.contains(QStringLiteral("<img src=\"./Note-text.png\""))) << m.toStdString();
  ASSERT_EQ(Exporter->ExportImagesCount(), 1);
  // The file must equal the original bytes, so the picture is decoded from base64 but not encoded
  // anew as a PNG.
  EXPECT_EQ(Exporter->ExportImageSource(0).Stream()->Bytes(), png);
  // Both dropped sources are reported with their full text, although neither may appear in the
  // page.
  const QString notes = Exporter->Notifications().Text();
  EXPECT_TRUE(notes.contains(QStringLiteral("https://tracker.example/p.gif"))) << notes.toStdString();
  EXPECT_TRUE(notes.contains(QStringLiteral("../../../../etc/hostname"))) << notes.toStdString();
}

TEST_F(THtmlContent, AudioWithoutStroke_Should_DrawWhiteAndStartHiddenWithoutControls) {
  auto* audio = Loaded<TVEKAudio>(QByteArray("ID3\x03 not really a song"), QStringLiteral("my song.mp3"), nullptr, 64, 64);
  Border(audio, 0, TBrushKind::None);
  audio->SetShowControls(false);
  audio->SetDucking(40);
  audio->SetPauseSounds(true);
  const QString m = Markup(audio);
  EXPECT_TRUE(Style(m).startsWith(QStringLiteral("display:none;position:absolute;"))) << m.toStdString();
  // The space in the name is replaced by its code as four hex digits, 0020, giving my0020song.mp3.
  EXPECT_TRUE(m.contains(QStringLiteral(" data-source=\"./my0020song.mp3\" data-ducking=\"40\" data-pause=\"1\">"))) << m.toStdString();
  EXPECT_TRUE(m.contains(QStringLiteral("mvlsvgaudioplay\" style=\"display:block\" fill=\"#FFFFFF\" d=\"M24.62,19.39 L44.61,32 L24.62,44.61 Z\"")))
      << m.toStdString();
  EXPECT_TRUE(m.contains(QStringLiteral("fill=\"none\" stroke-width=\"4\" stroke=\"#FFFFFF\" stroke-opacity=\"0.5\" cx=\"50%\"")));
  EXPECT_TRUE(m.contains(QStringLiteral("style=\"fill:#FFFFFF;font-size:8px\"></text></svg>")));
  EXPECT_TRUE(Exporter->HasAudioAnimation());
  EXPECT_EQ(Exporter->ExportMediaCount(), 1);

  audio->SetShowControls(true);
  Border(audio, 2);
  // The ring is drawn at half the stroke's opacity: 0x80 is about 0.5, and half of that is 0.25,
  // while the text takes the full 0.5. The ring's width stays 4 although the border is now 2.
  audio->Stroke()->SetColor(0x80FF0000);
  const QString shown = Markup(audio);
  EXPECT_TRUE(Style(shown).startsWith(QStringLiteral("position:absolute;")));
  EXPECT_TRUE(shown.contains(QStringLiteral("stroke-width=\"4\" stroke=\"#FF0000\" stroke-opacity=\"0.25\" cx")));
  EXPECT_TRUE(shown.contains(QStringLiteral("style=\"fill:#FF0000;fill-opacity:0.5;font-size:8px\"")));

  // With this switch on, the page refers to the media by number instead of by file name; the
  // single registered sound is number 0.
  Exporter->ExportMediaBlob = true;
  EXPECT_TRUE(Markup(audio).contains(QStringLiteral(" data-source=\"blob:0\"")));
}

TEST_F(THtmlContent, AWideWebFramePoster_Should_BeCentredAndCoverTheHeight) {
  // The poster is scaled to the frame's height, here by 100 / 100 = 1, and stays 400 wide.
  // Centring gives (200 - 400) / 2 = -100, and the division's overflow:hidden cuts 100 pixels from
  // each side.
  auto* web = Loaded<TVEKWebFrame>(Png(400, 100, 0xFF000080), QStringLiteral("poster.png"), nullptr, 200, 100);
  Border(web, 0, TBrushKind::None);
  const QString m = Markup(web);
  EXPECT_TRUE(Style(m).endsWith(QStringLiteral(";overflow:hidden")));
  EXPECT_TRUE(m.contains(QStringLiteral("<img src=\"./poster.png\" style=\"position:absolute;left:-100px;top:0px;width:400px;height:100px\" />")))
      << m.toStdString();
  EXPECT_FALSE(m.contains(QStringLiteral("animateTo")));

  // The play button and its hover scripts depend on this class alone; the export just before had
  // neither. The transform origin is the frame's centre, 100,50.
  web->SetHtmlClasses(QStringLiteral("playbutton"));
  const QString button = Markup(web);
  EXPECT_TRUE(button.contains(QStringLiteral(
      "<svg style=\"position:absolute;overflow:visible\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\" "
      "onmouseenter=\"murvel.animateTo(this,0.3,{scale:1.10})\" onmouseleave=\"murvel.animateTo(this,0.2,{scale:1})\">"
      "<g fill-opacity=\"1\" style=\"transform-origin:100px 50px\"><path fill=\"#E52D27\" fill-rule=\"evenodd\" stroke-width=\"2\" stroke=\"#FFFFFF\" d=\"M")))
      << button.toStdString();
  EXPECT_TRUE(button.contains(QStringLiteral("<path fill=\"#FFFFFF\" fill-rule=\"evenodd\" stroke=\"none\" d=\"M")));
}

TEST_F(THtmlContent, ASpotlight_Should_PutItsHoleIntoAnInnerSvg) {
  auto* spot = Add<TVEKSpotlight>(nullptr, 0, 0, 300, 200);
  spot->SetShape(new TEllipse());
  spot->SetSpotlightCenter(TPointF(150, 100));
  spot->SetSpotlightSize(TPointF(50, 40));
  const QString m = Markup(spot);
  EXPECT_TRUE(Style(m).contains(QStringLiteral("height:200px;overflow:hidden"))) << m.toStdString();
  // The inner SVG may start outside the object, so the pattern allows negative offsets and leaves
  // the numbers open. The outer division's overflow:hidden then limits it to the 300 by 200 box.
  EXPECT_TRUE(m.contains(QRegularExpression(QStringLiteral(
      "\"><svg class=\"mvlitem\" style=\"position:absolute;left:-?[0-9.]+px;top:-?[0-9.]+px;width:[0-9.]+px;height:[0-9.]+px\" viewBox=\"0 0 [0-9.]+ [0-9.]+\">"))))
      << m.toStdString();
}

// The browser leaves lone move points out of a path's bounding box; the canvas does not. The picture's
// pattern is therefore placed in the SVG's own units, on the box the canvas draws the picture into.
TEST_F(THtmlContent, AClippedPictureWithABorder_Should_LieInTheBoxTheCanvasDrawsItInto) {
  auto* picture = Loaded<TVEKImage>(Png(140, 90, 0xFF336699), QStringLiteral("photo.png"), nullptr, 140, 90);
  TPathData oval;
  // The clip shape has its own 100 by 100 coordinates, unrelated to the picture's 140 by 90; the
  // export has to stretch it to the picture's box.
  oval.AddEllipse(TRectF(0, 0, 100, 100));
  picture->SetImageClipShape(&oval);
  Border(picture, 4);
  // Comes after the clip shape and border are set, so the bitmap is rebuilt with both before the
  // export.
  picture->RebuildBitmap();
  const QString m = Markup(picture);
  // Half the border of 4 on each side leaves an origin of 2,2 and a size of 140 - 4 = 136 by 90 -
  // 4 = 86.
  EXPECT_TRUE(m.contains(QStringLiteral("<pattern id=\"%1pattern\" patternUnits=\"userSpaceOnUse\" x=\"2\" y=\"2\" width=\"136\" height=\"86\">"
                                        "<image preserveAspectRatio=\"none\" width=\"136\" height=\"86\"")
                             .arg(picture->Name())))
      << m.toStdString();
  // The outline spans the same box.
  const QRegularExpressionMatch d = QRegularExpression(QStringLiteral(" d=\"([^\"]*)\"")).match(m);
  ASSERT_TRUE(d.hasMatch());
  TPathData outline;
  outline.SetData(d.captured(1));
  // Reads the written outline back and measures it, so the check does not depend on how the curves
  // are split up. The box runs from 2,2 to 2 + 136 = 138 and 2 + 86 = 88; the tolerance of 0.05
  // absorbs rounding in the written coordinates.
  const TRectF b = outline.GetBounds();
  EXPECT_NEAR(b.Left, 2, 0.05);
  EXPECT_NEAR(b.Top, 2, 0.05);
  EXPECT_NEAR(b.Right, 138, 0.05);
  EXPECT_NEAR(b.Bottom, 88, 0.05);
}
