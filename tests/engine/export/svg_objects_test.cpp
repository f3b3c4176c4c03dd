// The group of each object in the standalone SVG: which objects get one, its attributes in order, link
// actions, toggles, transform, the custom properties the re-import reads, and the bodies.

#include "svg_test_support.h"

#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/custom_shape.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"

#include <gtest/gtest.h>

using namespace svgtest;

namespace {

// Builds the plain blue rectangle most of these tests start from; a null parent puts it into the
// canvas's first frame. The tests look objects up as Shape1, Shape2 and so on, names which follow
// the order of creation, so swapping two AddRect calls in a test changes which object a check
// refers to.
TVEKShape* AddRect(TVEKCanvas& c, TControl* parent, float x, float y, float w, float h) {
  auto* s = new TVEKShape(&c);
  s->SetParent(parent ? parent : FirstFrame(c));
  s->SetBounds(x, y, w, h);
  s->SetShape(new TRectangle());
  s->SetFillColor(0xFF3050D0);
  s->SetFillType(TVEKCustomShape::TFillType::Color);
  // Without a border the body keeps the full size of the shape. Tests that need one switch the
  // kind back to Solid and set colour and thickness themselves.
  s->Stroke()->SetKind(TBrushKind::None);
  return s;
}

// The start tag of the object's group.
QString GroupTag(const QString& svg, const QString& name) {
  // The closing quote belongs to the search text, so that looking for Shape1 does not stop at a
  // Shape10.
  const qsizetype at = svg.indexOf(QStringLiteral("<g id=\"%1\"").arg(name));
  // An absent group gives an empty string. Checks that expect some text then fail, but an
  // EXPECT_FALSE on the result would pass, so pair it with a check that needs the group.
  if (at < 0) return QString();
  // The tag is cut at the first ">" after its start. That holds because attribute values carry
  // this character escaped, as the lightbox title below shows with "&gt;".
  return svg.mid(at, svg.indexOf(QLatin1Char('>'), at) - at + 1);
}

}  // namespace

TEST(SvgObjects, PlainShape_Should_GiveItsGroupAndBodyExactly) {
  auto canvas = NewCanvas();
  // The position 10, 20 appears only in the group's translate, so the rectangle inside begins at
  // 0, 0. The size 40 by 30 appears twice: as --mvl-w and --mvl-h for the re-import and as the
  // width and height that are drawn.
  AddRect(*canvas, nullptr, 10, 20, 40, 30);
  const QString svg = WriteSvgText(*canvas);
  EXPECT_TRUE(svg.contains(QLatin1String(
      "\t<g id=\"Shape1\" class=\"mvlitem shape\" transform=\"translate(10 20)\" "
      "style=\"--mvl-w:40;--mvl-h:30;--mvl-valign:middle;\">\r\n"
      "\t\t<rect fill=\"#3050D0\" fill-rule=\"evenodd\" stroke=\"none\" x=\"0\" y=\"0\" width=\"40\" height=\"30\"></rect>\r\n")))
      << qPrintable(svg);
  // The root's end tag follows the object's group directly, with CRLF line ends and nothing
  // between them.
  EXPECT_TRUE(svg.contains(QLatin1String("\t</g>\r\n</svg>")));
}

TEST(SvgObjects, VisibleAndDisplay_Should_DropTheGroupOrHideIt) {
  auto canvas = NewCanvas();
  TVEKShape* gone = AddRect(*canvas, nullptr, 0, 0, 100, 100);
  AddRect(*canvas, gone, 10, 10, 20, 20);  // Shape2, inside the invisible one
  // Visible off removes the group together with everything inside, which is why Shape2 must be
  // missing too, although its own flag was never touched.
  gone->SetVisible(false);
  TVEKShape* hidden = AddRect(*canvas, nullptr, 0, 0, 50, 50);
  // Display off keeps the group in the document and only hides it, so a re-import can still find
  // the object.
  hidden->SetDisplay(false);
  // The audio object is left visible on purpose: it is missing from the SVG because of its class,
  // not because of a flag.
  auto* audio = new TVEKAudio(canvas.get());
  audio->SetParent(FirstFrame(*canvas));
  audio->SetBounds(0, 0, 50, 50);
  const QString svg = WriteSvgText(*canvas);
  EXPECT_FALSE(svg.contains(QLatin1String("Shape1")));
  EXPECT_FALSE(svg.contains(QLatin1String("Shape2")));
  EXPECT_FALSE(svg.contains(QLatin1String("audio")));
  EXPECT_TRUE(GroupTag(svg, hidden->Name()).endsWith(QLatin1String(" visibility=\"hidden\">"))) << qPrintable(svg);
}

TEST(SvgObjects, Transform_Should_BringTheAngleIntoRangeAndTurnAboutTheScaledCentre) {
  struct Case {
    float angle, scale;
    const char* transform;
  };
  // Angles are brought into the range up to 180: 270 becomes 270 - 360 = -90, -200 becomes 160,
  // and 360 becomes 0, which drops the rotate altogether. The centre of the 40 by 30 shape is (20,
  // 15); at scale 0.5 it moves to (10, 7.5), since rotate stands before scale. Numbers are cut to
  // four decimals, so 1.23456 reads 1.2346, and a scale of 1 is left out.
  const Case cases[] = {
      {270, 1, "translate(10 20) rotate(-90 20 15)"},
      {180, 1, "translate(10 20) rotate(180 20 15)"},
      {-200, 1, "translate(10 20) rotate(160 20 15)"},
      {360, 1, "translate(10 20)"},
      {0, 1.23456f, "translate(10 20) scale(1.2346)"},
      {90, 0.5f, "translate(10 20) rotate(90 10 7.5) scale(0.5)"},
  };
  for (const Case& c : cases) {
    auto canvas = NewCanvas();
    TVEKShape* s = AddRect(*canvas, nullptr, 10, 20, 40, 30);
    s->SetRotationAngle(c.angle);
    s->SetScale(TPointF(c.scale, c.scale));
    const QString tag = GroupTag(WriteSvgText(*canvas), s->Name());
    // The quotes around the expected value make this a match of the whole attribute, so a
    // superfluous "rotate(0 ...)" or "scale(1)" would fail the test.
    EXPECT_TRUE(tag.contains(QStringLiteral(" transform=\"%1\" ").arg(QLatin1String(c.transform)))) << qPrintable(tag);
  }
}

TEST(SvgObjects, TurnedAndScaledShape_Should_LieWhereTheCanvasDrawsIt) {
  auto canvas = NewCanvas(300, 300);
  canvas->SetBackgroundColor(0xFFFFFFFF);
  // Scaled by half, the 200 by 40 bar measures 100 by 20 from (40, 100), which puts its centre at
  // (90, 110). The quarter turn about that point makes it cover x 80 to 100 and y 60 to 160.
  // Unturned it would reach from x 40 to 140, so the two points at y 110 left and right of it
  // catch a lost rotation, and the points at y 70 and 150 a wrong centre.
  TVEKShape* s = AddRect(*canvas, nullptr, 40, 100, 200, 40);
  s->SetRotationAngle(90);
  s->SetScale(TPointF(0.5f, 0.5f));
  const QImage own = RenderFrame(*canvas);
  const QImage svg = RenderSvg(WriteSvg(*canvas), 300, 300);
  // The bar stands upright, 20 wide and 100 high, about its scaled centre (90, 110).
  for (QPoint p : {QPoint(90, 70), QPoint(90, 150), QPoint(60, 110), QPoint(120, 110)}) {
    // The two pictures need different tests for "covered". The canvas paints on white, so a
    // covered pixel is one with much blue and little red, as in 3050D0, while the rendered SVG is
    // transparent wherever no object lies and can be judged by its alpha.
    EXPECT_EQ(qAlpha(svg.pixel(p)) > 128, QColor(own.pixel(p)).blue() > 128 && QColor(own.pixel(p)).red() < 128)
        << p.x() << "," << p.y();
  }
}

TEST(SvgObjects, Links_Should_GiveRoleTabindexAndAnEscapedAction) {
  struct Case {
    const char* href;
    const char* target;
    const char* onclick;
  };
  // An address with a target opens through window.open, one without a target sets
  // window.location.href, and a "javascript:" prefix in any case is removed and its code run
  // directly, with the target ignored. Addresses are escaped twice, first for the script string
  // and then for the attribute: the quote in "it's" becomes \' and then \&apos;. Script code gets
  // the attribute step alone, since its quotes are part of the code.
  const Case cases[] = {
      {"https://example.com/a", "_blank", "window.open('https://example.com/a','_blank');"},
      {"https://example.com/a", "", "window.location.href='https://example.com/a';"},
      {"JavaScript:go()", "_blank", "go();"},
      {"javascript:alert(\"a<b\" && 'c')", "", "alert(&quot;a&lt;b&quot; &amp;&amp; &apos;c&apos;);"},
      // The address cannot end the script string nor the attribute.
      {"https://x/?q=it's\\\n\"<", "", "window.location.href='https://x/?q=it\\&apos;s\\\\\\n&quot;\\x3C';"},
      {"https://x/", "a'b", "window.open('https://x/','a\\&apos;b');"},
  };
  for (const Case& c : cases) {
    auto canvas = NewCanvas();
    TVEKShape* s = AddRect(*canvas, nullptr, 0, 0, 40, 30);
    s->SetHref(QString::fromUtf8(c.href));
    s->SetHrefTarget(QString::fromUtf8(c.target));
    const QByteArray bytes = WriteSvg(*canvas);
    const QString tag = GroupTag(QString::fromUtf8(bytes), s->Name());
    // endsWith fixes the order style, role, tabindex, onclick, with nothing after them. The
    // "cursor:auto" is there because the shape has a link; the same shape without one has no
    // cursor in its style.
    EXPECT_TRUE(tag.endsWith(QStringLiteral(" style=\"cursor:auto;--mvl-w:40;--mvl-h:30;--mvl-valign:middle;\" role=\"link\" "
                                            "tabindex=\"1\" onclick=\"%1\">")
                                 .arg(QString::fromUtf8(c.onclick))))
        << qPrintable(tag);
    // An empty string means that neither the check of the markup nor the rendering had a
    // complaint. It runs on the exact bytes written, so a badly escaped address shows up here as
    // broken XML.
    EXPECT_EQ(LintAndRender(bytes), QString()) << c.href;
  }
}

TEST(SvgObjects, Lightbox_Should_UseTheWebFrameOrCanvasSizeAndAddItsScriptOnce) {
  // The width has a fraction to show that the script call receives whole numbers: 640.4 is passed
  // as 640, and the web frame's 320.5 as 320, so a half is not rounded up.
  auto canvas = NewCanvas(640.4f, 480);
  TVEKShape* s = AddRect(*canvas, nullptr, 0, 0, 40, 30);
  s->SetHref(QStringLiteral("https://example.com/v"));
  // The two objects spell the target differently, "_LightBox" and "_lightbox", because its case
  // must not matter.
  s->SetHrefTarget(QStringLiteral("_LightBox"));
  s->SetHrefTitle(QStringLiteral("Tom's <video>"));
  auto* frame = new TVEKWebFrame(canvas.get());
  frame->SetParent(FirstFrame(*canvas));
  frame->SetBounds(10, 10, 320.5f, 181);
  frame->SetHref(QStringLiteral("https://example.com/w"));
  frame->SetHrefTarget(QStringLiteral("_lightbox"));
  const QString svg = WriteSvgText(*canvas);
  // The same title is escaped in two ways. Inside the script string the quote and the "<" become
  // \&apos; and \x3C, while the title element holds ordinary text and needs entities alone.
  EXPECT_TRUE(svg.contains(QLatin1String(
      "onclick=\"mvlShowLightbox('https://example.com/v',640,480,'Tom\\&apos;s \\x3Cvideo&gt;');\">\r\n"
      "\t\t<title>Tom&apos;s &lt;video&gt;</title>\r\n")))
      << qPrintable(svg);
  EXPECT_TRUE(svg.contains(QLatin1String("onclick=\"mvlShowLightbox('https://example.com/w',320,181,'');\"")));
  // Two objects call the function, yet its definition may appear once in the document.
  EXPECT_EQ(svg.count(QLatin1String("function mvlShowLightbox(")), 1);
  // The web frame's own cursor is the pointer.
  EXPECT_TRUE(GroupTag(svg, frame->Name()).contains(QLatin1String("style=\"cursor:pointer;")));
}

// An element can have a single onclick attribute, so a link and a click animation on the same
// object have to share it.
TEST(SvgObjects, ClickToggle_Should_RunInsideTheLinksOnclick) {
  auto canvas = NewCanvas();
  TVEKShape* s = AddRect(*canvas, nullptr, 0, 0, 40, 30);
  s->SetHref(QStringLiteral("https://example.com/"));
  // Cursor -20 is written as "help" and replaces the "auto" a linked shape otherwise gets.
  s->SetHrefCursor(-20);
  auto* item = new TVEKAnimationItem;
  item->Scope = TAnimationScope::Click;
  item->Kind = TAnimationKind::FadeOut;
  s->AddAnimationItem(item);
  const QString tag = GroupTag(WriteSvgText(*canvas), s->Name());
  EXPECT_TRUE(tag.contains(QLatin1String("style=\"cursor:help;")));
  // The link's statement comes first and the toggle after it. The toggled class is the object's
  // name with "-click" appended, and the object itself is the element it is set on.
  EXPECT_TRUE(tag.endsWith(QLatin1String(
      " onclick=\"window.location.href='https://example.com/';mvlToggleClass('Shape1','Shape1-click');\">")))
      << qPrintable(tag);
}

TEST(SvgObjects, WithoutVekAttributes_Should_KeepOnlyCursorAndOverflowInTheStyle) {
  auto canvas = NewCanvas();
  TVEKShape* outer = AddRect(*canvas, nullptr, 0, 0, 100, 100);
  outer->SetClipChildren(true);
  // Cursor 4 is written as "zoom-in". It needs no link to appear in the style.
  outer->SetHrefCursor(4);
  outer->SetMagnetic(true);
  AddRect(*canvas, nullptr, 0, 0, 20, 20);
  // The callback changes the exporter before it writes; here it turns off the custom properties
  // that the re-import reads.
  const QString svg = WriteSvgText(*canvas, [](TVEKExporter& e) { e.ExportVEKAttributes = false; });
  // No ";" follows the overflow when it closes the style. The second half of the test shows it
  // acting as separator once properties follow.
  EXPECT_TRUE(GroupTag(svg, QStringLiteral("Shape1")).contains(QLatin1String(" style=\"cursor:zoom-in;overflow:hidden\"")))
      << qPrintable(svg);
  // A shape with neither cursor nor clipping has nothing left to say, and then the whole attribute
  // is omitted instead of being written empty.
  EXPECT_FALSE(GroupTag(svg, QStringLiteral("Shape2")).contains(QLatin1String("style=")));
  EXPECT_FALSE(svg.contains(QLatin1String("--mvl-")));
  // With the properties, they follow the overflow after a ";".
  const QString vek = WriteSvgText(*canvas);
  EXPECT_TRUE(GroupTag(vek, QStringLiteral("Shape1"))
                  .contains(QLatin1String(" style=\"cursor:zoom-in;overflow:hidden;--mvl-w:100;--mvl-h:100;--mvl-magnetic:true;"
                                          "--mvl-valign:middle;\"")));
}

TEST(SvgObjects, Line_Should_WriteItsPropertiesAndOwnStroke) {
  auto canvas = NewCanvas();
  auto* line = new TVEKLine(canvas.get());
  line->SetParent(FirstFrame(*canvas));
  line->SetBounds(10, 50, 200, 2);
  line->SetLineStyle(TVEKLine::TLineStyle::lsBent);
  line->SetMiddleOffset(12.5f);
  line->SetStartCap(TVEKLine::TLineCap::lcCircle);
  // The names of the sizes do not match the words written: lcsSmall is written as "normal" and
  // lcsDefault as "small". The reader has to use the same table, or cap sizes would change on a
  // round trip.
  line->SetStartCapSize(TVEKLine::TLineCapSize::lcsSmall);
  line->SetEndCap(TVEKLine::TLineCap::lcArrow);
  line->SetEndCapSize(TVEKLine::TLineCapSize::lcsDefault);
  line->Stroke()->SetKind(TBrushKind::Solid);
  line->Stroke()->SetColor(0xFFD03030);
  line->Stroke()->SetThickness(3);
  line->Stroke()->SetDash(TStrokeDash::Dot);
  // The path is brought up to date last, after bounds, style, caps and stroke have been set, so
  // that the export sees the finished line.
  line->UpdatePath();
  const QString svg = WriteSvgText(*canvas);
  EXPECT_TRUE(GroupTag(svg, line->Name())
                  .contains(QLatin1String("style=\"--mvl-w:200;--mvl-h:2;--mvl-linetype:bent;--mvl-offset:12.5;"
                                          "--mvl-startcap:circle;--mvl-startcapsize:normal;--mvl-endcap:arrow;"
                                          "--mvl-endcapsize:small;\"")))
      << qPrintable(svg);
  // For a dotted stroke both dash and gap equal the thickness, here 3. The path has no fill, as
  // the line is open.
  EXPECT_TRUE(svg.contains(QLatin1String(
      "<path fill=\"none\" stroke-width=\"3\" stroke=\"#D03030\" stroke-dasharray=\"3,3\" d=\"M")));
  // The circle and the arrow are each a path of their own, filled with the stroke's colour and
  // without an outline, which makes two beside the line itself.
  EXPECT_EQ(svg.count(QLatin1String("<path fill=\"#D03030\" stroke=\"none\" d=\"M")), 2);
}

TEST(SvgObjects, Callouts_Should_WritePointersTypeAndBody) {
  auto canvas = NewCanvas();
  // No pointer is set on this callout, so the pointers property must be absent and not written
  // with zeros.
  auto* plain = new TVEKCalloutShape(canvas.get());
  plain->SetParent(FirstFrame(*canvas));
  plain->SetBounds(10, 10, 100, 60);
  auto* r = new TRectangle();
  r->SetXRadius(6);
  r->SetYRadius(4);
  plain->SetShape(r);
  plain->Stroke()->SetKind(TBrushKind::Solid);
  plain->Stroke()->SetThickness(2);
  plain->Changed(plain);
  auto* pointed = new TVEKCalloutShape(canvas.get());
  pointed->SetParent(FirstFrame(*canvas));
  pointed->SetBounds(150, 10, 100, 60);
  pointed->SetShape(new TEllipse());
  // Pointers are written in the order of their index as "x,y" pairs with a blank between them.
  // They are relative to the callout and may lie outside its 100 by 60 area, below it or at a
  // negative x as here.
  pointed->SetPointerPoint(0, TPointF(50, 120.25f));
  pointed->SetPointerPoint(1, TPointF(-30, 30));
  pointed->Changed(pointed);
  auto* step = new TVEKStepCallout(canvas.get());
  step->SetParent(FirstFrame(*canvas));
  step->SetBounds(300, 10, 60, 60);
  step->SetStepType(TVEKStepCallout::TStepType::StepDropEye);
  const QString svg = WriteSvgText(*canvas);
  const QString plainTag = GroupTag(svg, plain->Name());
  EXPECT_FALSE(plainTag.contains(QLatin1String("--mvl-pointers")));
  EXPECT_TRUE(plainTag.contains(QLatin1String("--mvl-callouttype:rectangle;--mvl-rx:6;--mvl-ry:4;")));
  EXPECT_TRUE(GroupTag(svg, pointed->Name())
                  .contains(QLatin1String("--mvl-pointers:50,120.25 -30,30;--mvl-callouttype:ellipse;")))
      << qPrintable(GroupTag(svg, pointed->Name()));
  EXPECT_TRUE(GroupTag(svg, step->Name()).contains(QLatin1String("--mvl-steptype:stepdropeye;")));
  // The step callout is 60 by 60, so the white circle sits at its centre (30, 30).
  EXPECT_TRUE(svg.contains(QLatin1String("<circle stroke=\"none\" fill=\"#FFFFFF\" cx=\"30\" cy=\"30\" r=\"20\"></circle>")));
  EXPECT_TRUE(svg.contains(QLatin1String("stroke-linecap=\"round\" stroke-linejoin=\"round\"")));
}

TEST(SvgObjects, Spotlights_Should_NameTheirHoleAndShowInsideTheirRectangleOnly) {
  struct Case {
    TShape* shape;
    const char* type;
  };
  // Takes the two corner radii, which decide between "rectangle" and "roundrect" in the cases
  // below.
  auto rect = [](float rx, float ry) {
    auto* r = new TRectangle();
    r->SetXRadius(rx);
    r->SetYRadius(ry);
    return r;
  };
  // The radii 0 and 5 still count as a plain rectangle: with one radius at zero the corners stay
  // square. The shapes are handed to the spotlight with SetShape, so each one serves a single pass
  // of the loop.
  const Case cases[] = {{rect(0, 5), "rectangle"}, {rect(4, 4), "roundrect"}, {new TEllipse(), "ellipse"}};
  for (const Case& c : cases) {
    auto canvas = NewCanvas(300, 300);
    canvas->SetBackgroundColor(0xFFFFFFFF);
    auto* spot = new TVEKSpotlight(canvas.get());
    spot->SetParent(FirstFrame(*canvas));
    spot->SetBounds(100, 100, 100, 80);
    spot->SetShape(c.shape);
    spot->SetSpotlightCenter(TPointF(50, 40));
    spot->SetSpotlightSize(TPointF(20, 10));
    spot->SetFillColor(0xC0000000);
    spot->SetFillType(TVEKCustomShape::TFillType::Color);
    spot->Changed(spot);
    const QByteArray bytes = WriteSvg(*canvas);
    const QString tag = GroupTag(QString::fromUtf8(bytes), spot->Name());
    EXPECT_TRUE(tag.contains(QStringLiteral("--mvl-spotlighttype:%1;--mvl-center:50,40;--mvl-size:20,10;").arg(QLatin1String(c.type))))
        << qPrintable(tag);
    // The spotlight covers x 100 to 200 and y 100 to 180, and its hole is centred at (150, 140).
    // The point (110, 110) lies inside the rectangle but clear of the hole and must show the fill,
    // whose alpha is C0, or 192.
    const QImage image = RenderSvg(bytes, 300, 300);
    EXPECT_LT(qAlpha(image.pixel(50, 50)), 10) << c.type;     // outside the spotlight
    EXPECT_GT(qAlpha(image.pixel(110, 110)), 150) << c.type;  // darkened
    EXPECT_LT(qAlpha(image.pixel(150, 140)), 10) << c.type;   // the hole
  }
}

TEST(SvgObjects, ShapeBodies_Should_FollowTheGeometry) {
  struct Case {
    TShape* shape;
    const char* body;  // start of the body line
  };
  auto rect = [](float rx, float ry) {
    auto* r = new TRectangle();
    r->SetXRadius(rx);
    r->SetYRadius(ry);
    return r;
  };
  auto* star = new TPath();
  // The path is drawn in a 100 by 100 space and the shape is 100 by 60, so its points must be
  // stretched. The body begins with two moves to the corners of the bounds, (0, 0) and (100, 60),
  // which the re-import strips again.
  star->Data().SetData(QStringLiteral("M50,0 L100,100 L0,100 Z"));
  // The border lies inside the shape: half of the thickness 4 is taken off on each side. That
  // gives x and y 2, a width of 100 - 4 = 96 and a height of 56, and for the ellipse radii of 50 -
  // 2 = 48 and 30 - 2 = 28.
  const Case cases[] = {
      {new TEllipse(), "<ellipse fill=\"#3050D0\" fill-rule=\"evenodd\" stroke-width=\"4\" stroke=\"#000000\" cx=\"50\" cy=\"30\" rx=\"48\" ry=\"28\"></ellipse>"},
      {rect(0, 0), "<rect fill=\"#3050D0\" fill-rule=\"evenodd\" stroke-width=\"4\" stroke=\"#000000\" x=\"2\" y=\"2\" width=\"96\" height=\"56\"></rect>"},
      {rect(8, 6), "<rect fill=\"#3050D0\" fill-rule=\"evenodd\" stroke-width=\"4\" stroke=\"#000000\" x=\"2\" y=\"2\" rx=\"8\" ry=\"6\" width=\"96\" height=\"56\"></rect>"},
      {star, "<path fill=\"#3050D0\" fill-rule=\"evenodd\" stroke-width=\"4\" stroke=\"#000000\" d=\"M0,0 M100,60 M"},
      // Without geometry the canvas draws the rectangle; so does the document.
      {nullptr, "<rect fill=\"#3050D0\" fill-rule=\"evenodd\" stroke-width=\"4\" stroke=\"#000000\" x=\"2\" y=\"2\" width=\"96\" height=\"56\"></rect>"},
  };
  for (const Case& c : cases) {
    auto canvas = NewCanvas();
    TVEKShape* s = AddRect(*canvas, nullptr, 0, 0, 100, 60);
    s->SetShape(c.shape);
    s->Stroke()->SetKind(TBrushKind::Solid);
    s->Stroke()->SetColor(0xFF000000);
    s->Stroke()->SetThickness(4);
    const QString svg = WriteSvgText(*canvas);
    EXPECT_TRUE(svg.contains(QLatin1String(c.body))) << c.body << "\n" << qPrintable(svg);
  }
}

TEST(SvgObjects, GroupsAndContainers_Should_NestTheirChildren) {
  auto canvas = NewCanvas();
  TVEKShape* a = AddRect(*canvas, nullptr, 10, 10, 20, 20);
  TVEKShape* b = AddRect(*canvas, nullptr, 50, 10, 20, 20);
  QList<TVEKObject*> members{a, b};
  canvas->GroupObjects(members);
  const QString svg = WriteSvgText(*canvas);
  const qsizetype group = svg.indexOf(QLatin1String("\t<g id=\"Group1\" class=\"mvlitem group\""));
  // The comparisons below need a valid position, since a group that was not found would give -1
  // and let them pass.
  ASSERT_GE(group, 0) << qPrintable(svg);
  // The extra tab of indentation, together with the later position, shows that the shape lies
  // inside the group and not beside it.
  EXPECT_GT(svg.indexOf(QLatin1String("\t\t<g id=\"Shape1\"")), group);
  EXPECT_GT(svg.indexOf(QLatin1String("\t\t<g id=\"Shape2\"")), group);
  EXPECT_EQ(LintAndRender(svg.toUtf8()), QString());
}

TEST(SvgObjects, TextBox_Should_DrawItsBorderOnlyWhenItHasOne) {
  auto canvas = NewCanvas();
  auto* boxed = new TVEKText(canvas.get());
  boxed->SetParent(FirstFrame(*canvas));
  boxed->SetBounds(10, 10, 100, 40);
  boxed->Stroke()->SetKind(TBrushKind::Solid);
  boxed->Stroke()->SetColor(0xFF909090);
  boxed->Stroke()->SetThickness(2);
  auto* bare = new TVEKText(canvas.get());
  bare->SetParent(FirstFrame(*canvas));
  bare->SetBounds(10, 60, 100, 40);
  bare->Stroke()->SetKind(TBrushKind::None);
  const QString svg = WriteSvgText(*canvas);
  // Two text boxes but one rectangle: the box without a border adds none, and neither does the
  // canvas background.
  EXPECT_EQ(svg.count(QLatin1String("<rect ")), 1) << qPrintable(svg);
  // With a thickness of 2 the border moves in by 1 on each side, so 100 by 40 is drawn as 98 by 38
  // from (1, 1).
  EXPECT_TRUE(svg.contains(QLatin1String(
      "<rect fill=\"none\" fill-rule=\"evenodd\" stroke-width=\"2\" stroke=\"#909090\" x=\"1\" y=\"1\" width=\"98\" height=\"38\"></rect>")));
}
