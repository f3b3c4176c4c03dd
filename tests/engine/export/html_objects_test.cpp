// The element every object of the player page gets: visibility, attributes, link, style, frames.

#include "html_fixture.h"

#include "engine/export/html_objects.h"
#include "engine/model/custom_shape.h"
#include "engine/model/group.h"
#include "engine/model/link.h"
#include "engine/model/media.h"
#include "engine/model/shadow.h"
#include "engine/model/spotlight.h"
#include "engine/model/text_shape.h"
#include "platform/string_list.h"

using htmltest::THtmlFixture;

namespace {

class THtmlObjects : public THtmlFixture {
 protected:
  // The default box, 100 x 50 at (10, 20), is what tests compare with when they give no numbers. A
  // rectangle is set so that there is an outline to draw.
  TVEKShape* Shape(TFmxObject* parent = nullptr, float x = 10, float y = 20, float w = 100, float h = 50) {
    auto* s = Add<TVEKShape>(parent, x, y, w, h);
    s->SetShape(new TRectangle());
    return s;
  }
};

}  // namespace

TEST_F(THtmlObjects, AHiddenObject_Should_WriteNothingNotEvenItsVisibleChildren) {
  TVEKShape* parent = Shape();
  // The child stays visible in its own right, so an exporter that checked each object alone would
  // still write it.
  Shape(parent);
  parent->SetVisible(false);
  EXPECT_TRUE(Lines(parent).isEmpty());
}

TEST_F(THtmlObjects, AnObject_Should_WriteOneLineWithItsClassIdAndPlaceThenItsChildren) {
  TVEKShape* parent = Shape(nullptr, 10, 20, 100, 50);
  parent->SetName(QStringLiteral("Box"));
  // The outer blanks must go, and the angle brackets must be escaped inside the class attribute.
  parent->SetHtmlClasses(QStringLiteral("  mvlhideoffline <b> "));
  TVEKShape* child = Shape(parent, 5, 6, 30, 20);
  child->SetName(QStringLiteral("Inner"));
  const QStringList lines = Lines(parent);
  // The four lines are the parent's opening tag with its drawing, the child's opening tag, the
  // child's end tag and the parent's end tag. Children thus stand inside the parent's element,
  // after its SVG.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral(
      "<div class=\"mvlitem shape mvlhideoffline &lt;b&gt;\" id=\"Box\" data-scale=\"1\" data-rotate=\"0\" "
      "style=\"position:absolute;left:10px;top:20px;width:100px;height:50px\"><svg ")))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains(QStringLiteral("id=\"Inner\"")));
  // Relative to the parent: 5 and 6, not the 15 and 26 that canvas coordinates would give, because
  // the browser adds the parent's place itself.
  EXPECT_EQ(Style(lines[1]), QStringLiteral("position:absolute;left:5px;top:6px;width:30px;height:20px"));
  EXPECT_EQ(lines[2], QStringLiteral("</div>"));
  EXPECT_EQ(lines[3], QStringLiteral("</div>"));
}

// The annotations a user draws most, and the areas that carry links, stand in the page as elements.
TEST_F(THtmlObjects, MarkersAndLinkAreas_Should_WriteTheirElementsAndTheirChildren) {
  auto* marker = Add<TVEKMarker>(nullptr, 0, 0, 50, 50);
  marker->SetName(QStringLiteral("Ring"));
  marker->SetShape(new TEllipse());
  marker->Stroke()->SetKind(TBrushKind::Solid);
  // The leading FF is the alpha. Being opaque, the colour comes out as plain #D03030 in the
  // stroke.
  marker->Stroke()->SetColor(0xFFD03030);
  marker->Stroke()->SetThickness(3);
  Shape(marker);
  auto* highlighter = Add<TVEKMarkerLine>(nullptr, 0, 0, 150, 20);
  auto* path = new TPath();
  path->Data().SetData(QStringLiteral("M0,12 C40,0 100,20 150,8"));
  highlighter->SetShape(path);
  highlighter->Stroke()->SetKind(TBrushKind::Solid);
  highlighter->Stroke()->SetThickness(16);

  const QStringList ring = Lines(marker);
  ASSERT_EQ(ring.size(), 4);
  EXPECT_TRUE(ring[0].startsWith(QStringLiteral("<div class=\"mvlitem marker\" id=\"Ring\"")));
  EXPECT_TRUE(ring[0].contains(QStringLiteral("<ellipse class=\"mvlsvgpath\" fill=\"none\" fill-rule=\"evenodd\" "
                                               "stroke-width=\"3\" stroke=\"#D03030\"")))
      << ring[0].toStdString();
  EXPECT_TRUE(ring[1].startsWith(QStringLiteral("<div class=\"mvlitem shape\"")));
  EXPECT_EQ(ring[2], QStringLiteral("</div>"));
  EXPECT_EQ(ring[3], QStringLiteral("</div>"));
  const QString line = Markup(highlighter);
  EXPECT_TRUE(line.startsWith(QStringLiteral("<div class=\"mvlitem markerline\"")));
  // The test sets no opacity on the marker line, so 0.4 is what such a line brings along by
  // itself.
  EXPECT_TRUE(Style(line).contains(QStringLiteral(";opacity:0.4"))) << line.toStdString();
  EXPECT_TRUE(line.contains(QStringLiteral("stroke-width=\"16\"")));
  // Checks only that the curve arrives as a move followed by a cubic segment, and leaves the
  // coordinates open. The [^>]* keeps the match within one tag.
  EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("<path class=\"mvlsvgpath\" fill=\"none\" [^>]* d=\"M[^\"]* C[^\"]*\"")))) << line.toStdString();

  AddFrame(0, 0, 100, 100)->SetName(QStringLiteral("Intro"));
  auto* area = Add<TVEKLink>(nullptr, 10, 20, 50, 40);
  area->SetName(QStringLiteral("Go"));
  // Found despite the lower case. "Intro" is the only frame, so the call goes to index 0.
  area->SetHref(QStringLiteral("#intro"));
  auto* round = Add<TVEKLink>(nullptr, 0, 0, 30, 30);
  round->SetLinkShape(TVEKLink::TLinkShape::lsEllipse);
  // A cursor set on the object replaces the pointer a link otherwise gets: -20 comes out as help,
  // as the style of this area shows below.
  round->SetHrefCursor(-20);
  round->SetHref(QStringLiteral("#+"));
  EXPECT_EQ(Lines(area), (QStringList{QStringLiteral("<div class=\"mvlitem link\" id=\"Go\" role=\"link\" "
                                                     "onclick=\"javascript:murvel.goto(0,true)\" data-scale=\"1\" data-rotate=\"0\" "
                                                     "style=\"position:absolute;left:10px;top:20px;width:50px;height:40px;cursor:pointer\">"),
                                      QStringLiteral("</div>")}));
  EXPECT_EQ(Style(Markup(round)), QStringLiteral("position:absolute;left:0px;top:0px;width:30px;height:30px;cursor:help;border-radius:50%"));
  // Without a link the area is still there, for steps that its hover or click starts.
  auto* bare = Add<TVEKLink>(nullptr, 0, 0, 30, 30);
  EXPECT_EQ(Style(Markup(bare)), QStringLiteral("position:absolute;left:0px;top:0px;width:30px;height:30px"));
}

TEST_F(THtmlObjects, Links_Should_CallThePlayerOrOpenTheAddress) {
  // The frames get the indexes 0 to 3 in this order, which the expected calls rely on: "Detail" is
  // 2, and "#++" leads to the last one, 3.
  for (const char* name : {"Intro", "Middle", "Detail", "End"}) AddFrame(0, 0, 100, 100)->SetName(QString::fromLatin1(name));
  // One link and the exact text it must produce. The expected text starts with a blank, because it
  // is inserted directly after the id attribute.
  struct Case {
    const char* href;
    const char* target;
    bool resume;
    const char* expected;  // the link attribute text; empty: none at all
  };
  // The addresses starting with # steer the player: the first, previous, next or last frame, or
  // one found by name. With resume set, play takes the place of goto. A name that no frame has
  // gives no link at all, not even the role. A script address is written as the handler itself, so
  // its target is ignored and only the attribute escaping applies. Other addresses become the
  // argument of a call that the target chooses.
  const Case cases[] = {
      {"#--", "", false, " role=\"link\" onclick=\"javascript:murvel.goto(0, true)\""},
      {"#-", "", false, " role=\"link\" onclick=\"javascript:murvel.prev()\""},
      {"#+", "", false, " role=\"link\" onclick=\"javascript:murvel.next()\""},
      {"#++", "", false, " role=\"link\" onclick=\"javascript:murvel.goto(3,true)\""},
      {"#dEtAiL", "", false, " role=\"link\" onclick=\"javascript:murvel.goto(2,true)\""},
      {"#Detail", "", true, " role=\"link\" onclick=\"javascript:murvel.play(2)\""},
      {"#Nowhere", "", false, ""},
      {"JavaScript:alert(1)", "_blank", false, " role=\"link\" onclick=\"JavaScript:alert(1)\""},
      {"javascript:f(\"a\")&&g()", "", false, " role=\"link\" onclick=\"javascript:f(&quot;a&quot;)&amp;&amp;g()\""},
      // Blanks before the scheme, or inside it, still make a script, not a web address to go to.
      {"  javascript:f()", "", false, " role=\"link\" onclick=\"javascript:f()\""},
      {"\tjava\nscript:f()", "_blank", false, " role=\"link\" onclick=\"javascript:f()\""},
      // A blank inside the scheme makes a relative address for the browser too.
      {"java script:f()", "", false, " role=\"link\" onclick=\"javascript:window.location.href='java script:f()'\""},
      {"https://example.org/a.png", "_LightBox", false,
       " role=\"link\" onclick=\"javascript:murvel.lightbox('https://example.org/a.png',0,0)\""},
      {"https://example.org/", "_blank", false,
       " role=\"link\" onclick=\"javascript:window.open('https://example.org/','_blank')\""},
      {"https://example.org/?a=1&b=2", "", false,
       " role=\"link\" onclick=\"javascript:window.location.href='https://example.org/?a=1&amp;b=2'\""},
      // Quotes, backslashes and line breaks cannot end the script string or the attribute.
      {"https://x.org/it's\\\n", "w'); alert(1); ('", false,
       " role=\"link\" onclick=\"javascript:window.open('https://x.org/it\\&apos;s\\\\\\n',"
       "'w\\&apos;); alert(1); (\\&apos;')\""},
      {"https://x.org/\"><script>", "", false,
       " role=\"link\" onclick=\"javascript:window.location.href='https://x.org/&quot;&gt;&lt;script&gt;'\""},
  };
  for (const Case& c : cases) {
    // Each case gets a new shape, so that nothing set for one link carries over to the next.
    TVEKShape* s = Shape();
    s->SetHref(QString::fromUtf8(c.href));
    s->SetHrefTarget(QString::fromUtf8(c.target));
    s->SetHrefResumeAutoplay(c.resume);
    // value(0) gives an empty string where there is no line, so a missing element fails the checks
    // instead of stopping the program.
    const QString line = Lines(s).value(0);
    const QString expected = QString::fromUtf8(c.expected);
    // Role and handler go together: an element that announces a link without doing anything would
    // mislead readers of the page.
    if (expected.isEmpty()) {
      EXPECT_FALSE(line.contains(QStringLiteral("role="))) << c.href;
      EXPECT_FALSE(line.contains(QStringLiteral("onclick="))) << c.href;
    } else {
      // The link stands between the id and the data attributes, the role first.
      EXPECT_TRUE(line.contains(QStringLiteral("id=\"%1\"%2 data-scale=").arg(s->Name(), expected)))
          << c.href << "\n" << line.toStdString();
    }
  }
}

TEST_F(THtmlObjects, ALightboxOnAWebFrame_Should_GiveItsSize) {
  // The sizes have fractions to show the rounding to whole pixels: 320.4 becomes 320 and 180.6
  // becomes 181. A shape passes 0,0 instead, as the lightbox case among the links shows.
  auto* web = Add<TVEKWebFrame>(nullptr, 0, 0, 320.4f, 180.6f);
  web->SetHref(QStringLiteral("https://example.org/v"));
  web->SetHrefTarget(QStringLiteral("_lightbox"));
  EXPECT_TRUE(Lines(web).value(0).contains(QStringLiteral("murvel.lightbox('https://example.org/v',320,181)")));
}

TEST_F(THtmlObjects, TitleAndCursor_Should_StandWithoutALinkToo) {
  TVEKShape* s = Shape();
  s->SetHrefTitle(QStringLiteral("Tom & Jerry"));
  // With no address set, the pointer in the style can come only from this value.
  s->SetHrefCursor(-21);
  const QString line = Lines(s).value(0);
  EXPECT_TRUE(line.contains(QStringLiteral(" title=\"Tom &amp; Jerry\" data-scale=")));
  EXPECT_TRUE(Style(line).endsWith(QStringLiteral(";cursor:pointer")));
}

TEST_F(THtmlObjects, ScaleAndRotation_Should_GiveTheTransformPieceAndTheDataAttributes) {
  struct Case {
    float scale, angle;
    const char* scaleText;
    const char* rotateText;
    const char* transform;  // empty: no transform piece
  };
  // Angles are brought within half a turn of zero: 270 - 360 = -90 and -200 + 360 = 160. Scales
  // keep up to four decimals, so 0.33333 becomes 0.3333. A scale of 1 and an angle of 0 each drop
  // out of the transform, and with both the whole piece goes.
  const Case cases[] = {
      {1, 0, "1", "0", ""},
      {1, 270, "1", "-90", ";transform: rotate(-90deg)"},
      {1, -200, "1", "160", ";transform: rotate(160deg)"},
      {1.5f, 0, "1.5", "0", ";transform: scale(1.5,1.5)"},
      {0.33333f, 45.5f, "0.3333", "45.5", ";transform: scale(0.3333,0.3333) rotate(45.5deg)"},
  };
  for (const Case& c : cases) {
    TVEKShape* s = Shape(nullptr, 0, 0, 100, 50);
    s->SetScale(TPointF(c.scale, c.scale));
    s->SetRotationAngle(c.angle);
    const QString line = Lines(s).value(0);
    // The two data attributes are written even for scale 1 and angle 0, unlike the transform.
    EXPECT_EQ(Attribute(line, QStringLiteral("data-scale")), QString::fromLatin1(c.scaleText)) << c.angle;
    EXPECT_EQ(Attribute(line, QStringLiteral("data-rotate")), QString::fromLatin1(c.rotateText)) << c.angle;
    const QString style = Style(line);
    // Tests the first character, which is the terminating zero in an empty text. The transform has
    // to be the last piece of the style here.
    if (*c.transform)
      EXPECT_TRUE(style.endsWith(QString::fromLatin1(c.transform))) << style.toStdString();
    else
      EXPECT_FALSE(style.contains(QStringLiteral("transform"))) << style.toStdString();
  }
}

TEST_F(THtmlObjects, APlaceOnTheCanvas_Should_BeTheUnscaledBoxAboutTheVisualCentre) {
  // A 100 x 50 box at (10, 20) scaled by 2 about its top-left corner shows its centre at (110, 70).
  TVEKShape* s = Shape(nullptr, 10, 20, 100, 50);
  s->SetScale(TPointF(2, 2));
  // Half the unscaled size is taken off the centre: 110 - 50 = 60 and 70 - 25 = 45. CSS scales
  // about the middle of an element by default, so doubling this box covers 10 to 210 across and 20
  // to 120 down, the area the object takes up on the canvas.
  const QString style = Style(Lines(s).value(0));
  EXPECT_TRUE(style.startsWith(QStringLiteral("position:absolute;left:60px;top:45px;width:100px;height:50px;transform:")))
      << style.toStdString();
}

TEST_F(THtmlObjects, Opacity_Should_BeWrittenOnlyBelowOne) {
  TVEKShape* s = Shape();
  EXPECT_FALSE(Style(Lines(s).value(0)).contains(QStringLiteral("opacity")));
  // Rounded to two decimals, so 0.456 becomes 0.46.
  s->SetOpacity(0.456f);
  EXPECT_TRUE(Style(Lines(s).value(0)).endsWith(QStringLiteral(";opacity:0.46")));
}

TEST_F(THtmlObjects, DataAttributes_Should_FollowInOrderAndLeaveOutNamesThatCannotStand) {
  TVEKShape* s = Shape();
  s->SetName(QStringLiteral("Box"));
  s->DataAttributes()->Add(QStringLiteral("step=1 & 2"));
  // The name ends at the first equals sign, so here it is the part up to and including the word
  // onclick. Its quote and blank rule it out, and the value is dropped with it.
  s->DataAttributes()->Add(QStringLiteral("x\" onclick=\"alert(1)"));
  // Names that begin with xml are refused in upper or lower case.
  s->DataAttributes()->Add(QStringLiteral("XMLns=a"));
  s->DataAttributes()->Add(QStringLiteral("my-key_2.b=\"q\""));
  const QString line = Lines(s).value(0);
  EXPECT_TRUE(line.contains(QStringLiteral(
      "data-scale=\"1\" data-rotate=\"0\" data-step=\"1 &amp; 2\" data-my-key_2.b=\"&quot;q&quot;\" style=")))
      << line.toStdString();
  EXPECT_FALSE(line.contains(QStringLiteral("alert")));
  // One notification for each refused entry, in the order of the list, so index 1 is the XMLns
  // entry. It gives the object's name as well, so that the user can find it.
  EXPECT_EQ(Exporter->Notifications().Count(), 2);
  EXPECT_TRUE(Exporter->Notifications().Strings(1).contains(QStringLiteral("XMLns")));
  EXPECT_TRUE(Exporter->Notifications().Strings(1).contains(QStringLiteral("Box")));
}

TEST_F(THtmlObjects, SafeDataAttributeNames_Should_BeLettersDigitsDashUnderscoreAndDot) {
  // "mlx" shows that only a leading "xml" is refused, not the same letters in another order. A
  // name may also start with a digit, since "data-" goes in front of it.
  for (const char* good : {"a", "Step-2", "x_y.z", "0", "mlx"}) EXPECT_TRUE(IsSafeDataAttributeName(QString::fromLatin1(good))) << good;
  // The two escaped bytes are one letter outside ASCII in UTF-8, which is why this list is read
  // with fromUtf8. "Letters" means the ASCII ones here.
  for (const char* bad : {"", "a b", "a=b", "x\"", "xml", "XmlThing", "\xc3\xa4", "a/b", "a:b"})
    EXPECT_FALSE(IsSafeDataAttributeName(QString::fromUtf8(bad))) << bad;
}

TEST_F(THtmlObjects, AnObjectWithoutName_Should_HaveNoIdAndDefinitionsOfItsOwn) {
  Exporter->ExportShadows = true;
  TVEKShape* a = Shape();
  TVEKShape* b = Shape();
  for (TVEKShape* s : {a, b}) {
    // Objects start out with a name, so it has to be emptied to reach this case.
    s->SetName(QString());
    s->SetShadow(true);
  }
  const QString ma = Lines(a).value(0), mb = Lines(b).value(0);
  EXPECT_TRUE(ma.startsWith(QStringLiteral("<div class=\"mvlitem shape\" data-scale="))) << ma.toStdString();
  const QString fa = Attribute(ma, QStringLiteral("filter")), fb = Attribute(mb, QStringLiteral("filter"));
  EXPECT_FALSE(fa.isEmpty());
  // The ids in a page are shared by its elements. If both shapes used the same filter id, one of
  // them would be drawn with the other's shadow. The next check rules out an id built from the
  // empty name, which would be the same for both.
  EXPECT_NE(fa, fb);
  EXPECT_FALSE(fa.startsWith(QStringLiteral("url(#:")));
}

TEST_F(THtmlObjects, ALoneFrame_Should_BeHiddenWithItsOpacity) {
  TVEKFrame* frame = AddFrame(0, 0, 400, 300);
  frame->SetName(QStringLiteral("Start"));
  frame->SetOpacity(0.5f);
  const QStringList lines = Lines(frame);
  // Just the opening and the end tag: a frame without children draws nothing, so it needs no place
  // and stays hidden.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("<div class=\"mvlitem frame mvlframe\" id=\"Start\" data-scale=\"1\"")));
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" style=\"display:none;opacity:0.5\">"))) << lines[0].toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("</div>"));

  // With a child it is placed; a group is handled the same way.
  Shape(frame);
  EXPECT_TRUE(Style(Lines(frame).value(0)).startsWith(QStringLiteral("position:absolute;left:0px;top:0px;width:400px")));
  auto* group = Add<TVEKGroup>(nullptr, 0, 0, 10, 10);
  EXPECT_EQ(Style(Lines(group).value(0)), QStringLiteral("display:none"));
}

TEST_F(THtmlObjects, AFrame_Should_CarryItsFrameAttributesAndTheNextFrame) {
  // The multipliers below act on these defaults: the transition takes 1.5 x 2 = 3. A show
  // multiplier of -1 gives 0, not the negative product -4.
  Canvas->Config()->DefaultGotoTime = 1.5f;
  Canvas->Config()->DefaultStayTime = 4;
  TVEKFrame* first = AddFrame(100, 50, 400, 300);
  TVEKFrame* second = AddFrame(600, 50, 200, 100);
  first->SetName(QStringLiteral("One"));
  second->SetName(QStringLiteral("Two"));
  first->SetFrameNext(QStringLiteral("two"));
  first->SetFrameAnimationMultiplier(2);
  first->SetFrameShowMultiplier(-1);
  first->SetFrameTransition(TVEKObject::TTransitionType::ttStrongZoomOut);
  first->SetFramePosition(TVEKObject::TVEKFramePosition::FitMargin);
  // Written unchanged as data-framer, whereas data-rotate folds angles into half a turn either
  // way.
  first->SetRotationAngle(370);
  const QString line = Lines(first).value(0);
  // The centre follows from the bounds: 100 + 400 / 2 = 300 and 50 + 300 / 2 = 200. The next frame
  // is given as its index, found by name without regard to case.
  EXPECT_TRUE(line.contains(QStringLiteral(
      " data-frameindex=\"0\" data-framew=\"400\" data-frameh=\"300\" data-framecx=\"300\" data-framecy=\"200\""
      " data-framer=\"370\" data-frametrans=\"3\" data-framezoomout=\"2\" data-frameshow=\"0\""
      " data-frameposition=\"margin\" data-framenext=\"1\"")))
      << line.toStdString();

  struct Case {
    TVEKObject::TTransitionType transition;
    const char* zoom;  // empty: no attribute
  };
  const Case cases[] = {{TVEKObject::TTransitionType::ttNone, ""},
                        {TVEKObject::TTransitionType::ttPanRotate, ""},
                        {TVEKObject::TTransitionType::ttZoomOut, "1"},
                        {TVEKObject::TTransitionType::ttStrongZoomOut, "2"}};
  for (const Case& c : cases) {
    second->SetFrameTransition(c.transition);
    // Asks for the attributes directly, with the frame's index 1. Where no zoom is expected, a
    // missing attribute gives a null string, which compares equal to the empty QString.
    EXPECT_EQ(Attribute(Exporter->FrameAttributes(*second, 1), QStringLiteral("data-framezoomout")),
              *c.zoom ? QString::fromLatin1(c.zoom) : QString());
  }
}

TEST_F(THtmlObjects, AFrameThatStandsAgainInTheList_Should_BeFollowedByAPlaceholderForEachLaterPosition) {
  TVEKFrame* repeated = AddFrame(0, 0, 400, 300);
  Shape(repeated);
  AddFrame(500, 0, 400, 300);
  // The editor keeps a frame once; lists of other origins may repeat one, and the page plays it again.
  auto& frames = const_cast<QList<TVEKObject*>&>(Canvas->Frames());
  // The list now holds the repeated frame at 0, 2 and 3, with the other frame at 1.
  frames.append(repeated);
  frames.append(repeated);
  const QStringList lines = Lines(repeated);
  // Four lines for the frame and its child, then one line for each of the two later positions.
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(Attribute(lines[0], QStringLiteral("data-frameindex")), QStringLiteral("0"));
  EXPECT_EQ(lines[2], QStringLiteral("</div>"));
  EXPECT_EQ(lines[3], QStringLiteral("</div>"));
  for (int i : {4, 5}) {
    EXPECT_TRUE(lines[i].startsWith(QStringLiteral("<div class=\"mvlitem mvlframe\" data-frameindex=\"%1\" ").arg(i - 2)));
    EXPECT_TRUE(lines[i].endsWith(QStringLiteral("\"></div>")));
    EXPECT_FALSE(lines[i].contains(QStringLiteral("data-scale")));
  }
}

TEST_F(THtmlObjects, Gradients_Should_GoToTheDefinitionsByPercent) {
  TVEKShape* s = Shape();
  s->SetName(QStringLiteral("G"));
  s->SetFillType(TVEKCustomShape::TFillType::GradientLinear);
  s->SetFillColor(0xFFFF0000);
  // The alpha 0x80 is 128 of 255, about 0.502, and is written as 0.5. The colour itself goes out
  // without it, as #0000FF.
  s->SetFillColor2(0x800000FF);
  // Positions are fractions of the object's box, so (1, 1) becomes 100% both ways and the gradient
  // runs from corner to corner.
  s->Fill()->Gradient().SetStartPosition(TPointF(0, 0));
  s->Fill()->Gradient().SetStopPosition(TPointF(1, 1));
  const QString line = Lines(s).value(0);
  EXPECT_TRUE(line.contains(QStringLiteral(
      "<defs><linearGradient id=\"Ggradient\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\">"
      "<stop offset=\"0%\" style=\"stop-color:#FF0000;stop-opacity:1\"></stop>"
      "<stop offset=\"100%\" style=\"stop-color:#0000FF;stop-opacity:0.5\"></stop></linearGradient></defs>")))
      << line.toStdString();
  // The reference must repeat the id of the definition exactly, which is the object's name
  // followed by "gradient".
  EXPECT_TRUE(line.contains(QStringLiteral(" fill=\"url(#Ggradient)\" fill-rule")));
}

TEST_F(THtmlObjects, FillAndStroke_Should_FollowTheirKinds) {
  struct Case {
    TVEKCustomShape::TFillType fill;
    TAlphaColor color;
    TStrokeDash dash;
    float thickness;
    const char* fillText;
    const char* strokeText;
  };
  // The alpha 0x40 is 64 of 255 and gives 0.25; an opaque colour writes no opacity attribute. Dash
  // lengths grow with the line: at thickness 2 a dash is 3 x 2 = 6 with a gap of 2, and at 1.5 a
  // dot and its gap are 1.5 each. A thickness of 0 turns the stroke off although its kind is
  // Solid.
  const Case cases[] = {
      {TVEKCustomShape::TFillType::None, 0xFF00FF00, TStrokeDash::Solid, 2, "fill=\"none\"",
       "stroke-width=\"2\" stroke=\"#00FF00\""},
      {TVEKCustomShape::TFillType::Color, 0x4000FF00, TStrokeDash::Dash, 2, "fill=\"#00FF00\" fill-opacity=\"0.25\"",
       "stroke-width=\"2\" stroke=\"#00FF00\" stroke-opacity=\"0.25\" stroke-dasharray=\"6,2\""},
      {TVEKCustomShape::TFillType::Color, 0xFF123456, TStrokeDash::Dot, 1.5f, "fill=\"#123456\"",
       "stroke-width=\"1.5\" stroke=\"#123456\" stroke-dasharray=\"1.5,1.5\""},
      {TVEKCustomShape::TFillType::Color, 0xFF123456, TStrokeDash::Solid, 0, "fill=\"#123456\"", "stroke=\"none\""},
  };
  for (const Case& c : cases) {
    TVEKShape* s = Shape();
    s->SetFillType(c.fill);
    s->SetFillColor(c.color);
    s->Stroke()->SetKind(TBrushKind::Solid);
    s->Stroke()->SetColor(c.color);
    s->Stroke()->SetDash(c.dash);
    s->Stroke()->SetThickness(c.thickness);
    const QString line = Lines(s).value(0);
    EXPECT_TRUE(line.contains(QStringLiteral("\"mvlsvgpath\" %1 fill-rule=\"evenodd\" %2 ")
                                  .arg(QString::fromLatin1(c.fillText), QString::fromLatin1(c.strokeText))))
        << line.toStdString();
  }
}

TEST_F(THtmlObjects, Shadows_Should_NeedTheOptionExceptOnTexts) {
  TVEKShape* shape = Shape();
  auto* text = Add<TVEKText>(nullptr, 0, 0, 200, 40);
  for (TVEKObject* o : {static_cast<TVEKObject*>(shape), static_cast<TVEKObject*>(text)}) {
    o->SetShadow(true);
    o->ShadowEffect()->SetDistance(4);
    // With direction 90 the distance goes straight down: 0 across and 4 down, in the text's style
    // as well as in the shape's filter.
    o->ShadowEffect()->SetDirection(90);
    o->ShadowEffect()->SetSoftness(0.5f);
    o->ShadowEffect()->SetShadowColor(0xFF336699);
  }
  Exporter->ExportShadows = false;
  // Softness 0.5 gives a blur of 10px here and a deviation of 5 in the filter below, since a CSS
  // blur radius is twice the deviation. The colour parts 0x33, 0x66 and 0x99 are 51, 102 and 153.
  EXPECT_TRUE(Style(Lines(text).value(0)).endsWith(QStringLiteral(";text-shadow:0px 4px 10px rgba(51,102,153,0.6)")));
  EXPECT_FALSE(Lines(shape).value(0).contains(QStringLiteral("shadow")));

  Exporter->ExportShadows = true;
  const QString line = Lines(shape).value(0);
  // The area reaches 21 beyond the 100 x 50 box on each side: 100 + 42 = 142 and 50 + 42 = 92.
  // SourceAlpha is black, so each discrete function picks its first value, which colours the
  // shadow: 51 / 255 = 0.2, then 0.4 and 0.6. The sRGB setting keeps these numbers from being read
  // as linear light. The empty merge node takes the finished shadow, and the object is drawn over
  // it.
  EXPECT_TRUE(line.contains(QStringLiteral(
      "<defs><filter id=\"%1:dropshadow\" filterUnits=\"userSpaceOnUse\" x=\"-21\" y=\"-21\" width=\"142\" height=\"92\" "
      "color-interpolation-filters=\"sRGB\">"
      "<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"5\" /><feOffset dx=\"0\" dy=\"4\" />"
      "<feComponentTransfer><feFuncR type=\"discrete\" tableValues=\"0.2 1 0 0\" />"
      "<feFuncG type=\"discrete\" tableValues=\"0.4 1 0 0\" /><feFuncB type=\"discrete\" tableValues=\"0.6 1 0 0\" />"
      "<feFuncA type=\"linear\" slope=\"0.6\"/></feComponentTransfer><feMerge><feMergeNode />"
      "<feMergeNode in=\"SourceGraphic\" /></feMerge></filter>").arg(shape->Name())))
      << line.toStdString();
  // Either element will do for a rectangle; what counts is that it refers to the filter defined
  // above.
  EXPECT_TRUE(line.contains(QStringLiteral("<path class=\"mvlsvgpath\" filter=\"url(#%1:dropshadow)\"").arg(shape->Name())) ||
              line.contains(QStringLiteral("<rect class=\"mvlsvgpath\" filter=\"url(#%1:dropshadow)\"").arg(shape->Name())));
  // The shape's shadow is drawn inside its SVG, not by its style.
  EXPECT_FALSE(Style(line).contains(QStringLiteral("shadow")));
}

TEST_F(THtmlObjects, ScriptStrings_Should_EscapeWhatEndsThem) {
  // Quote and backslash get a backslash in front, and the line breaks become two characters each,
  // since a raw one would end the string. In links the attribute escaping comes on top of this,
  // turning \' into \&apos; in the page.
  EXPECT_EQ(ScriptStringText(QStringLiteral("a'b\\c\r\nd")), QStringLiteral("a\\'b\\\\c\\r\\nd"));
  EXPECT_EQ(ScriptStringText(QStringLiteral("https://example.org/?a=1")), QStringLiteral("https://example.org/?a=1"));
}
