// The animation styles and the "--mvl-ani" property of the standalone SVG.

#include "svg_test_support.h"

#include "engine/model/animation_item.h"
#include "engine/model/curved_text.h"
#include "engine/model/custom_shape.h"
#include "engine/model/link.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "platform/numeric.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

using namespace svgtest;

namespace {

using K = TAnimationKind;
using S = TAnimationScope;

// Places a rectangle with a non-breaking space as its text in the canvas's first frame. In a fresh
// canvas the first such shape is named Shape1, which the expected selectors rely on, and its
// outline is written as a rect element, hence the ">rect" in fill and stroke rules.
TVEKShape* AddShape(TVEKCanvas& c, float x, float y, float w, float h) {
  auto* s = new TVEKShape(&c);
  s->SetParent(FirstFrame(c));
  s->SetBounds(x, y, w, h);
  s->SetShape(new TRectangle());
  s->SetHTML(QStringLiteral("<body><p>&nbsp;</p></body>"));
  return s;
}

// Appends an item to the object's animation stack and returns the same pointer, so a test can set
// the Value fields afterwards; they need to be set before Written runs. The easing shows up as the
// fourth field of the property: Linear 0, Quadratic 1, Cubic 2, Back 9.
TVEKAnimationItem* Add(TVEKObject* o, S scope, K kind, float duration, TInterpolationType ease = TInterpolationType::Linear,
                       const QString& trigger = QString()) {
  auto* item = new TVEKAnimationItem;
  item->Scope = scope;
  item->Kind = kind;
  item->Duration = duration;
  item->Interpolation = ease;
  item->Trigger = trigger;
  o->AddAnimationItem(item);
  return item;
}

// The group's style and the animation lines of the style sheet.
struct TWritten {
  // Stays empty when the group is not found or its opening tag has no style attribute.
  QString Style;
  // Gathered from the whole document, not just the named object, so a canvas with two animated
  // objects yields the rules of both.
  QStringList Rules;
  QString Defs;
  QStringList Notes;
};

// Exports the canvas and cuts the result into the pieces the tests compare. It searches plain text
// rather than parsing XML, so it depends on id being the first attribute of the group and on the
// writer's CRLF line ends.
TWritten Written(TVEKCanvas& canvas, const QString& name, const TOptions& options = {}) {
  TWritten w;
  const QString svg = QString::fromUtf8(WriteSvg(canvas, options, false, &w.Notes));
  const qsizetype g = svg.indexOf(QStringLiteral("<g id=\"%1\"").arg(name));
  if (g >= 0) {
    const qsizetype s = svg.indexOf(QLatin1String("style=\""), g);
    const qsizetype gt = svg.indexOf(QLatin1Char('>'), g);
    // The style must begin before the tag closes, otherwise it belongs to a later element. The 7
    // skips the characters of style=" so that the value alone is copied.
    if (s >= 0 && s < gt) w.Style = svg.mid(s + 7, svg.indexOf(QLatin1Char('"'), s + 7) - s - 7);
  }
  // A rule counts when its trimmed line starts with # or svg:hover, the latter being the form used
  // for the "*" trigger. Rules keep their document order, which the list comparisons check.
  for (const QString& line : svg.split(QStringLiteral("\r\n")))
    if (line.trimmed().startsWith(QLatin1Char('#')) || line.trimmed().startsWith(QLatin1String("svg:hover")))
      w.Rules << line.trimmed();
  const qsizetype d = svg.indexOf(QLatin1String("<defs>"));
  if (d >= 0) w.Defs = svg.mid(d, svg.indexOf(QLatin1String("</defs>")) - d);
  return w;
}

// Cuts the property out of the style, including its closing semicolon. The first semicolon ends
// it, which works because a semicolon inside a text value is written as %3B. A missing property
// gives a null string, which compares equal to "".
QString Property(const QString& style) {
  const qsizetype at = style.indexOf(QLatin1String("--mvl-ani:"));
  if (at < 0) return QString();
  return style.mid(at, style.indexOf(QLatin1Char(';'), at) - at + 1);
}

}  // namespace

TEST(SvgAnimation, WorkedExample_Should_GiveThePropertyAndBothRulesExactly) {
  auto canvas = NewCanvas();
  // Empties the canvas's own style sheet, so the exact comparison of the rules below sees just the
  // animation lines.
  canvas->CSS()->Clear();
  TVEKShape* s = AddShape(*canvas, 100, 50, 100, 50);
  TVEKAnimationItem* move = Add(s, S::FrameIn, K::MoveBy, 0.5f, TInterpolationType::Quadratic);
  move->Value1 = 20;
  TVEKAnimationItem* scale = Add(s, S::Hover, K::ScaleBy, 0.3f);
  scale->Value1 = scale->Value2 = 1.2f;
  const TWritten w = Written(*canvas, QStringLiteral("Shape1"));
  // Each item is a run of comma-separated fields: scope, duration, a 0, easing, a 0 and the
  // function. The unset Value2 of the move appears as its 0.
  EXPECT_EQ(Property(w.Style), QStringLiteral("--mvl-ani:I,0.5,0,1,0,move(20 0),H,0.3,0,0,0,scale(1.2 1.2);"));
  // The hover rule also carries the frame-in move: 100 + 20 gives translate(120px,50px), followed
  // by the scale. The resting rule stays at 100px but takes the hover duration of 0.3s. The origin
  // is the middle of the 100 by 50 shape, 50px 25px.
  EXPECT_EQ(w.Rules, (QStringList{
                         QStringLiteral("#Shape1 { transition-timing-function:linear;transform:translate(100px,50px);"
                                        "transform-origin:50px 25px;transition-duration:0.3s; }"),
                         QStringLiteral("#Shape1:hover { transition-duration:0.3s;transition-timing-function:linear;"
                                        "transform:translate(120px,50px) scale(1.2,1.2);transform-origin:50px 25px; }"),
                     }));
}

TEST(SvgAnimation, Cases_Should_GiveTheirPropertyAndRules) {
  struct Case {
    const char* name;
    std::function<void(TVEKCanvas&, TVEKShape*)> build;
    const char* property;            // the whole property, "" for none
    std::vector<const char*> rules;  // every animation rule, in order
  };
  const Case cases[] = {
      {"no items", [](TVEKCanvas&, TVEKShape*) {}, "", {}},
      {"frame scopes only under the object", [](TVEKCanvas&, TVEKShape* s) {
         Add(s, S::FrameIn, K::RotateBy, 1)->Value1 = 45;
         Add(s, S::FrameOut, K::FadeOut, 1);
         Add(s, S::FrameIn, K::Opacity, 1)->Value1 = 0.5f;
       },
       "--mvl-ani:I,1,0,0,0,rotate(45deg),I,1,0,0,0,opacity(0.5),O,1,0,0,0,ani(fadeout 0 0 0);",
       {"#Shape1 { transition-duration:1s;transition-timing-function:linear;transform:translate(10px,20px);"
        "transform-origin:20px 15px; }"}},
      {"hover on any part of the document", [](TVEKCanvas&, TVEKShape* s) {
         // Opacity is rounded to one decimal, so 0.25 becomes 0.3 in the property and in the rule.
         // The trigger follows the scope letter as H*, and the rule then hangs on svg:hover
         // instead of the shape's own hover. Cubic easing adds no timing function to the rule.
         Add(s, S::Hover, K::Opacity, 0.5f, TInterpolationType::Cubic, QStringLiteral("*"))->Value1 = 0.25f;
       },
       "--mvl-ani:H*,0.5,0,2,0,opacity(0.3);",
       {"svg:hover #Shape1 { transition-duration:0.5s;opacity:0.3; }", "#Shape1 { transition-duration:0.5s; }"}},
      {"a kind without CSS keeps its kind and values", [](TVEKCanvas&, TVEKShape* s) {
         // In the ani(...) form the numbers are kept as they are, so 0.25 is not rounded here and
         // the unset Value2 is written as 0.
         TVEKAnimationItem* i = Add(s, S::FrameIn, K::TypeText, 1);
         i->Value1 = 0.25f;
         i->Value3 = 7;
         // Holds characters that would break the property apart. Space, comma, semicolon and
         // percent are written as %20, %2C, %3B and %25, and the text is marked by a leading
         // equals sign.
         i->Value4 = QStringLiteral("a, b;c%");
         i->RepeatAni = true;
       },
       "--mvl-ani:I,1,0,0,0,ani(typetext 0.25 0 7 =a%2C%20b%3Bc%25 repeat);", {}},
      {"fill and stroke none", [](TVEKCanvas&, TVEKShape* s) {
         // A Value1 of 0 means no brush and gives none. Both items share one hover rule, and with
         // a duration of 0 neither a transition nor a resting rule is written.
         Add(s, S::Hover, K::FillColor, 0, TInterpolationType::Back)->Value1 = 0;
         Add(s, S::Hover, K::StrokeColor, 0, TInterpolationType::Back)->Value1 = 0;
       },
       "--mvl-ani:H,0,0,9,0,fill(0),H,0,0,9,0,stroke(0);",
       {"#Shape1:hover>rect { fill:none;stroke:none; }"}},
      {"two hover moves keep the shorter duration", [](TVEKCanvas&, TVEKShape* s) {
         // The moves do not add up: the later one wins, 10 + 10 = 20px rather than 25px, while the
         // duration is the smaller of 0.4 and 0.8. The property still lists both items unmerged.
         Add(s, S::Hover, K::MoveBy, 0.4f, TInterpolationType::Cubic)->Value1 = 5;
         Add(s, S::Hover, K::MoveBy, 0.8f, TInterpolationType::Cubic)->Value1 = 10;
       },
       "--mvl-ani:H,0.4,0,2,0,move(5 0),H,0.8,0,2,0,move(10 0);",
       {"#Shape1:hover { transition-duration:0.4s;transform:translate(20px,20px); }",
        "#Shape1 { transform:translate(10px,20px);transform-origin:20px 15px;transition-duration:0.4s; }"}},
      {"turned object", [](TVEKCanvas&, TVEKShape* s) {
         // Angles in the rules are brought to the short way round: 270 is written as -90, and 270
         // + 30 = 300 as -60. The property keeps the plain 30deg of the item.
         s->SetRotationAngle(270);
         Add(s, S::Click, K::RotateBy, 1, TInterpolationType::Cubic)->Value1 = 30;
       },
       "--mvl-ani:C,1,0,2,0,rotate(30deg);",
       {"#Shape1.Shape1-click { transition-duration:1s;transform:translate(10px,20px) rotate(-60deg);"
        "transform-origin:20px 15px; }",
        "#Shape1 { transform:translate(10px,20px) rotate(-90deg);transform-origin:20px 15px;transition-duration:1s; }"}},
      {"click gradient keeps the selector", [](TVEKCanvas&, TVEKShape* s) {
         // The trigger names the shape itself, so the selector equals that of the click without a
         // trigger above; just the property differs, with CShape1 instead of C.
         TVEKAnimationItem* i = Add(s, S::Click, K::FillColor, 1, TInterpolationType::Cubic, QStringLiteral("Shape1"));
         i->Value1 = 2;
         i->Value2 = 450;  // brought into 0..359: 90, downwards
         i->Value3 = Integer(0xFFFF0000);
         // The second colour travels as a decimal string. In the property an opaque colour drops
         // its alpha, #FF0000, while a half-transparent one keeps it, #8000FF00. The angle stays
         // 450 there.
         i->Value4 = QString::number(0x8000FF00);
       },
       "--mvl-ani:CShape1,1,0,2,0,fill(2 #FF0000 #8000FF00 450);",
       {"#Shape1.Shape1-click>rect { transition-duration:1s;fill:url(##Shape1.Shape1-click:click:gradient); }",
        "#Shape1>rect { transition-duration:1s; }"}},
  };
  for (const Case& c : cases) {
    // A new canvas for each case makes the shape Shape1 again and keeps rules of earlier cases out
    // of the list.
    auto canvas = NewCanvas();
    TVEKShape* s = AddShape(*canvas, 10, 20, 40, 30);
    c.build(*canvas, s);
    const TWritten w = Written(*canvas, s->Name());
    EXPECT_EQ(Property(w.Style), QString::fromUtf8(c.property)) << c.name;
    QStringList rules;
    for (const char* r : c.rules) rules << QString::fromUtf8(r);
    EXPECT_EQ(w.Rules, rules) << c.name;
  }
}

TEST(SvgAnimation, GradientWithoutASecondColour_Should_UseItsOwnColourTwice) {
  auto canvas = NewCanvas();
  TVEKShape* s = AddShape(*canvas, 10, 20, 40, 30);
  TVEKAnimationItem* i = Add(s, S::Hover, K::FillColor, 1, TInterpolationType::Cubic);
  i->Value1 = 2;
  i->Value2 = -90;  // brought into 0..359: 270, upwards
  i->Value3 = Integer(0x80FF0000);
  // Not a number, so it cannot serve as the second colour and the first one is used for both
  // stops. The alpha 0x80 is 128 of 255, written as a stop-opacity of 0.5.
  i->Value4 = QStringLiteral("red");
  const TWritten w = Written(*canvas, s->Name());
  EXPECT_EQ(Property(w.Style), QStringLiteral("--mvl-ani:H,1,0,2,0,fill(2 #80FF0000 #80FF0000 -90);"));
  EXPECT_TRUE(w.Defs.contains(QLatin1String(
      "<linearGradient id=\"Shape1:hover:gradient\" x1=\"0%\" y1=\"100%\" x2=\"0%\" y2=\"0%\">"
      "<stop offset=\"0%\" style=\"stop-color:#FF0000;stop-opacity:0.5\"></stop>"
      "<stop offset=\"100%\" style=\"stop-color:#FF0000;stop-opacity:0.5\"></stop></linearGradient>")))
      << qPrintable(w.Defs);
  EXPECT_TRUE(w.Rules.contains(QStringLiteral("#Shape1:hover>rect { transition-duration:1s;fill:url(#Shape1:hover:gradient); }")))
      << qPrintable(w.Rules.join(QLatin1Char('|')));
}

TEST(SvgAnimation, DrawnStroke_Should_DashByThePathLengthOrWriteOnlyTransitions) {
  auto canvas = NewCanvas();
  TVEKShape* s = AddShape(*canvas, 10, 20, 40, 30);
  s->Stroke()->SetKind(TBrushKind::Solid);
  s->Stroke()->SetThickness(2);
  TVEKAnimationItem* i = Add(s, S::Hover, K::StrokeColor, 2);
  i->Value1 = 4;
  i->Value2 = 3;
  i->Value3 = Integer(0xFF102030);
  // Taken from the shape instead of being written out, so the expected dashes follow whatever the
  // path calculation gives. It must be at least 1, because a shorter path gets no dashes, as the
  // link below shows.
  const Int64 length = Round(s->CalculatePathLength());
  ASSERT_GE(length, 1);
  TWritten w = Written(*canvas, s->Name());
  EXPECT_EQ(Property(w.Style), QStringLiteral("--mvl-ani:H,2,0,0,0,stroke(4 3 #102030);"));
  // At rest the dash is 0 long with a gap of the full length, so nothing is drawn; on hover the
  // dash covers the whole outline. The butt cap matters, as round or square caps would paint a dot
  // even on a dash of length 0.
  EXPECT_EQ(w.Rules, (QStringList{QStringLiteral("#Shape1:hover>rect { transition-duration:2s;transition-timing-function:linear;"
                                                 "stroke:#102030;stroke-opacity:1;stroke-width:3px;stroke-dasharray:%1 %1; }")
                                      .arg(length),
                                  QStringLiteral("#Shape1>rect { transition-duration:2s;stroke-dasharray:0 %1;stroke-linecap:butt; }")
                                      .arg(length)}));

  // A link has no outline to draw.
  auto* link = new TVEKLink(canvas.get());
  link->SetParent(FirstFrame(*canvas));
  link->SetBounds(0, 0, 10, 10);
  ASSERT_LT(link->CalculatePathLength(), 1);
  TVEKAnimationItem* j = Add(link, S::Hover, K::StrokeColor, 2);
  j->Value1 = 4;
  w = Written(*canvas, link->Name());
  // Rules now also holds those of Shape1, so the link's lines are looked up singly instead of
  // comparing the whole list.
  EXPECT_TRUE(w.Rules.contains(QStringLiteral("#Link1:hover * { transition-duration:2s;transition-timing-function:linear; }")))
      << qPrintable(w.Rules.join(QLatin1Char('|')));
  EXPECT_TRUE(w.Rules.contains(QStringLiteral("#Link1 * { transition-duration:2s; }")));
}

TEST(SvgAnimation, TextColourOnACurvedText_Should_WriteOnlyTheTextRule) {
  auto canvas = NewCanvas();
  auto* curved = new TVEKCurvedText(canvas.get());
  curved->SetParent(FirstFrame(*canvas));
  curved->SetBounds(10, 10, 200, 60);
  auto* path = new TPath();
  path->Data().SetData(QStringLiteral("M0,60 C50,0 150,0 200,60"));
  curved->SetShape(path);
  curved->SetHTML(QStringLiteral("<body><p>curve</p></body>"));
  TVEKAnimationItem* i = Add(curved, S::Hover, K::TextColor, 0.5f, TInterpolationType::Cubic);
  // The alpha of 0x80 does not reach the text colour: property and rule both give #FF8000.
  i->Value3 = Integer(0x80FF8000);
  TVEKShape* s = AddShape(*canvas, 10, 100, 40, 30);
  Add(s, S::Hover, K::TextColor, 0.5f, TInterpolationType::Cubic)->Value3 = Integer(0xFF0000FF);
  const TWritten w = Written(*canvas, curved->Name());
  EXPECT_EQ(Property(w.Style), QStringLiteral("--mvl-ani:H,0.5,0,2,0,text(#FF8000);"));
  // The curved text is drawn as SVG text and gets one pair of rules. The ordinary shape gets a
  // second pair for p, li and span, which set color instead of fill. Both objects appear because
  // Written collects from the whole document.
  EXPECT_EQ(w.Rules, (QStringList{QStringLiteral("#CurvedText1:hover text { transition-duration:0.5s;fill:#FF8000; }"),
                                  QStringLiteral("#CurvedText1 text { transition-duration:0.5s; }"),
                                  QStringLiteral("#Shape1:hover text,tspan { transition-duration:0.5s;fill:#0000FF; }"),
                                  QStringLiteral("#Shape1 text,tspan { transition-duration:0.5s; }"),
                                  QStringLiteral("#Shape1:hover p,li,span { transition-duration:0.5s;color:#0000FF !important; }"),
                                  QStringLiteral("#Shape1 p,li,span { transition-duration:0.5s; }")}));
}

TEST(SvgAnimation, TriggerThatIsNoName_Should_BeLeftOutOfRulesAndProperty) {
  auto canvas = NewCanvas();
  TVEKShape* s = AddShape(*canvas, 10, 20, 40, 30);
  Add(s, S::FrameIn, K::FadeIn, 1);
  // Braces in a trigger would end the selector and corrupt the style sheet, so the item is dropped
  // and one note is expected. The fade-in beside it shows that the other items survive; it has no
  // CSS rule of its own, so the list is empty.
  Add(s, S::Click, K::Opacity, 1, TInterpolationType::Linear, QStringLiteral("a{}b"))->Value1 = 0.5f;
  const TWritten w = Written(*canvas, s->Name());
  EXPECT_EQ(Property(w.Style), QStringLiteral("--mvl-ani:I,1,0,0,0,ani(fadein 0 0 0);"));
  EXPECT_TRUE(w.Rules.isEmpty()) << qPrintable(w.Rules.join(QLatin1Char('|')));
  EXPECT_EQ(w.Notes.size(), 1);
}

TEST(SvgAnimation, Export_Should_LeaveTheStackAsItWasAndWriteRulesWithoutProperties) {
  auto canvas = NewCanvas();
  TVEKShape* s = AddShape(*canvas, 10, 20, 40, 30);
  // Hover is added before the frame entry on purpose of the order check at the end: grouping by
  // scope during export must not reorder the object's own stack.
  TVEKAnimationItem* hover = Add(s, S::Hover, K::Opacity, 1);
  hover->Value1 = 0.5f;
  TVEKAnimationItem* entry = Add(s, S::FrameIn, K::FadeIn, 1);
  const TWritten w = Written(*canvas, s->Name(), [](TVEKExporter& e) { e.ExportVEKAttributes = false; });
  EXPECT_FALSE(w.Style.contains(QLatin1String("--mvl")));
  EXPECT_TRUE(w.Rules.contains(QStringLiteral("#Shape1:hover { transition-duration:1s;transition-timing-function:linear;opacity:0.5; }")));
  // Stops the test here if the size is wrong, since the next lines index the stack. Comparing
  // pointers also shows that the items were not replaced by copies.
  ASSERT_EQ(s->AnimationStack().size(), 2);
  EXPECT_EQ(s->AnimationStack()[0], hover);
  EXPECT_EQ(s->AnimationStack()[1], entry);
}
