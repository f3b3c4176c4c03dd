// The elements of callouts and step callouts: the stored pointer forms and the step form.

#include "element_test_support.h"
#include "engine/model/callout.h"
#include "platform/shapes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace elementtest;

namespace {

using TStepType = TVEKStepCallout::TStepType;

std::string Str(const QString& s) { return s.toStdString(); }

struct TCalloutElementFixture : TElementReadFixture {
  // A 200 x 100 callout with a rectangle body at the origin.
  TVEKCalloutShape* NewCallout() {
    auto* c = new TVEKCalloutShape(canvas.get());
    c->SetBounds(0, 0, 200, 100);
    c->SetShape(new TRectangle());
    return c;
  }
};

}  // namespace

TEST_F(TCalloutElementFixture, PointersAreStoredByTheirValidPointsInAngleOrder) {
  struct Case {
    const char* name;
    std::vector<TPointF> set;  // by pointer index
    const char* pointerX;
    const char* pointerY;
    const char* pointers;
  };
  const Case cases[] = {
      // Top (270), right (0), bottom (90): stored right, bottom, top.
      {"three", {{100, -80}, {300, 50}, {100, 190}}, "<missing>", "<missing>",
       "point(300.0000,50.0000);point(100.0000,190.0000);point(100.0000,-80.0000)"},
      // The second point lies on the body and is not drawn: it is lost.
      {"one valid, one not", {{-40.5f, 120}, {50, 50}}, "-40.5000", "120.0000", "<missing>"},
      {"none valid", {{10, 10}}, "<missing>", "<missing>", "<missing>"},
      {"none at all", {}, "<missing>", "<missing>", "<missing>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    TVEKCalloutShape* callout = NewCallout();
    for (size_t k = 0; k < c.set.size(); ++k) callout->SetPointerPoint(Integer(k), c.set[k]);
    const QByteArray xml = WriteObjects(*canvas, {callout});
    EXPECT_EQ(Str(AttributeOf(xml, "calloutshape", "pointer-x")), c.pointerX);
    EXPECT_EQ(Str(AttributeOf(xml, "calloutshape", "pointer-y")), c.pointerY);
    EXPECT_EQ(Str(AttributeOf(xml, "calloutshape", "pointers")), c.pointers);
  }
}

TEST_F(TCalloutElementFixture, StoredPointersBecomePointersInTheirListOrder) {
  auto* callout = ReadOne<TVEKCalloutShape>(
      R"e(<calloutshape width="200" height="100" pointers="point(300,50);point(100,190);point(100,-80)"><rect/></calloutshape>)e");
  ASSERT_NE(callout, nullptr);
  const TPointF expected[] = {{300, 50}, {100, 190}, {100, -80}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(callout->ValidPointerPoint(k));
    EXPECT_FLOAT_EQ(callout->GetPointerPoint(k).X, expected[k].X);
    EXPECT_FLOAT_EQ(callout->GetPointerPoint(k).Y, expected[k].Y);
  }
  EXPECT_FALSE(callout->ValidPointerPoint(3));
}

TEST_F(TCalloutElementFixture, TheSinglePointerFormIsToldByItsAttribute) {
  struct Case {
    const char* attributes;
    int valid;        // valid pointers read
    TPointF first;    // pointer 0 when one is valid
  };
  const Case cases[] = {
      {R"e(pointer-x="250" pointer-y="40")e", 1, {250, 40}},
      // A pointer at x = 0 (as the four-decimal form writes any |x| below 0.00005) is kept.
      {R"e(pointer-x="0.0000" pointer-y="160")e", 1, {0, 160}},
      {R"e(pointer-x="0,00003" pointer-y="-30")e", 1, {0.00003f, -30}},
      // Without "pointer-y" the y is 0.
      {R"e(pointer-x="-20")e", 1, {-20, 0}},
      // The single form wins over a list a foreign writer added.
      {R"e(pointer-x="250" pointer-y="40" pointers="point(0,300);point(300,0)")e", 1, {250, 40}},
      {R"e(pointers="")e", 0, {}},
      {R"e(pointers="garbage")e", 0, {}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    Fresh();
    auto* callout = ReadOne<TVEKCalloutShape>(QByteArray("<calloutshape width=\"200\" height=\"100\" ") +
                                              c.attributes + "><rect/></calloutshape>");
    ASSERT_NE(callout, nullptr);
    const std::vector<TPointF> valid = callout->GetValidPointerPoints();
    ASSERT_EQ(int(valid.size()), c.valid);
    if (c.valid) {
      EXPECT_FLOAT_EQ(callout->GetPointerPoint(0).X, c.first.X);
      EXPECT_FLOAT_EQ(callout->GetPointerPoint(0).Y, c.first.Y);
    }
    EXPECT_TRUE(errors.Messages().isEmpty());
  }
}

TEST_F(TCalloutElementFixture, AListBeyondTheMaximumKeepsTheFirstPointers) {
  QByteArray list;
  for (int k = 0; k < 500; ++k) list += (k ? ";" : "") + QByteArray("point(") + QByteArray::number(300 + k) + ",50)";
  auto* callout = ReadOne<TVEKCalloutShape>("<calloutshape width=\"200\" height=\"100\" pointers=\"" + list +
                                            "\"><rect/></calloutshape>");
  ASSERT_NE(callout, nullptr);
  EXPECT_EQ(callout->PointerPointsCount(), callout->PointerPointsMax());
  EXPECT_EQ(int(callout->GetValidPointerPoints().size()), callout->PointerPointsMax());
  EXPECT_FLOAT_EQ(callout->GetPointerPoint(9).X, 309);
}

TEST_F(TCalloutElementFixture, StepTypesByNameAndTheirPointers) {
  struct Case {
    const char* element;
    TStepType type;
    int valid;
  };
  const Case cases[] = {
      {R"e(<stepcallout steptype="StepCircle"/>)e", TStepType::StepCircle, 0},
      {R"e(<stepcallout steptype="steprect"/>)e", TStepType::StepRect, 0},
      {R"e(<stepcallout steptype="STEPCUSTOM"/>)e", TStepType::StepCustom, 0},
      {R"e(<stepcallout steptype="hexagon"/>)e", TStepType::StepDrop, 0},
      // A new step callout is a custom one, a stored one without form a drop.
      {R"e(<stepcallout/>)e", TStepType::StepDrop, 0},
      // The form is in place before the pointers: a circle takes three, a drop only one.
      {R"e(<stepcallout width="40" height="40" steptype="stepcircle" pointers="point(90,20);point(20,-50);point(-40,20)"/>)e",
       TStepType::StepCircle, 3},
      {R"e(<stepcallout width="40" height="40" steptype="stepdrop" pointers="point(90,20);point(20,-50);point(-40,20)"/>)e",
       TStepType::StepDrop, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    Fresh();
    auto* step = ReadOne<TVEKStepCallout>(c.element);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->StepType(), c.type);
    EXPECT_EQ(int(step->GetValidPointerPoints().size()), c.valid);
  }
}

TEST_F(TCalloutElementFixture, AStepCalloutStoresItsFormAfterItsPointer) {
  auto* step = new TVEKStepCallout(canvas.get());
  step->SetBounds(0, 0, 40, 40);
  step->SetStepType(TStepType::StepRect);
  step->SetPointerPoint(0, TPointF(80, 20));
  const QByteArray xml = WriteObjects(*canvas, {step});
  const int x = xml.indexOf("pointer-x=");
  const int type = xml.indexOf("steptype=\"steprect\"");
  const int margin = xml.indexOf("margin-left=");
  ASSERT_GE(x, 0) << xml.constData();
  EXPECT_LT(x, type);
  EXPECT_LT(type, margin);
  // A plain callout has no form to store.
  Fresh();
  TVEKCalloutShape* callout = NewCallout();
  EXPECT_EQ(Str(AttributeOf(WriteObjects(*canvas, {callout}), "calloutshape", "steptype")), "<missing>");
}

// A damaged stroke width far beyond any the editor gives made the callout grow past the stored-size bound
// on reading; the next read then cut it down and scaled its pointers by thousands, pass after pass.
TEST_F(TCalloutElementFixture, AnAbsurdStrokeWidthNeitherGrowsTheCalloutNorMovesItsPointers) {
  const char* widths[] = {"200000", "1e30", "nan", "-5"};
  for (const char* width : widths) {
    SCOPED_TRACE(width);
    Fresh();
    const QByteArray element = QByteArray(R"e(<calloutshape width="200" height="100" stroke="solid" stroke-width=")e") +
                               width + R"e(" pointers="point(300,50);point(100,190)"><rect/></calloutshape>)e";
    auto* callout = ReadOne<TVEKCalloutShape>(element);
    ASSERT_NE(callout, nullptr);
    EXPECT_GE(callout->Stroke()->Thickness(), 0);
    EXPECT_LE(callout->Stroke()->Thickness(), 1000);
    QByteArray written = WriteObjects(*canvas, {callout});
    for (int pass = 0; pass < 2; ++pass) {
      Fresh();
      ASSERT_TRUE(ReadObjects(written, *canvas));
      const QByteArray again = WriteObjects(*canvas, TopLevel(*canvas));
      EXPECT_EQ(again.toStdString(), written.toStdString()) << "pass " << pass;
      written = again;
    }
    EXPECT_LT(AttributeOf(written, "calloutshape", "width").toDouble(), 10000);
  }
}

// A step marker stored as growing with its text scaled its number to its new size, grew with the number
// again, and so on until the stack ran out.
TEST_F(TCalloutElementFixture, AStepCalloutNeverGrowsWithItsText) {
  auto* step = ReadOne<TVEKStepCallout>(
      R"e(<stepcallout width="40" height="40" stroke-width="2" valign="top" autosize="true"><text>&lt;p&gt;12&lt;/p&gt;</text></stepcallout>)e");
  ASSERT_NE(step, nullptr);
  EXPECT_FALSE(step->AutoSize());
  EXPECT_FLOAT_EQ(step->Width(), step->Height());
  EXPECT_EQ(Str(AttributeOf(WriteObjects(*canvas, {step}), "stepcallout", "autosize")), "<missing>");
}
