// The elements of text-bearing shapes: margins, text kind, alignment, autosize and the HTML.

#include "element_test_support.h"
#include "engine/model/curved_text.h"
#include "engine/model/custom_shape.h"
#include "engine/model/text_shape.h"
#include "platform/html/html_panel.h"
#include "support/live_paint.h"

#include <gtest/gtest.h>

using namespace elementtest;

namespace {

using TVerticalAlign = TVEKTextShape::TVerticalAlign;
using TTextKind = TVEKTextShape::TTextKind;
using TFillType = TVEKCustomShape::TFillType;

std::string Str(const QString& s) { return s.toStdString(); }

struct TTextElementFixture : TElementReadFixture {};

}  // namespace

TEST_F(TTextElementFixture, AlignmentIsReadOnlyWhenStored) {
  struct Case {
    const char* element;
    TVerticalAlign align;
  };
  const Case cases[] = {
      {"<shape/>", TVerticalAlign::vaMiddle},
      {R"(<shape valign=""/>)", TVerticalAlign::vaMiddle},
      {R"(<shape valign="bottom"/>)", TVerticalAlign::vaBottom},
      {R"(<shape valign="TOP"/>)", TVerticalAlign::vaTop},
      {R"(<shape valign="sideways"/>)", TVerticalAlign::vaTop},
      {"<text/>", TVerticalAlign::vaTop},
      {R"(<text valign="middle"/>)", TVerticalAlign::vaMiddle},
      // Curved text always sits in the middle.
      {R"(<curvedtext valign="bottom"/>)", TVerticalAlign::vaMiddle},
      // Autosize puts the text at the top.
      {R"(<shape valign="bottom" autosize="yes"/>)", TVerticalAlign::vaTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    Fresh();
    auto* shape = ReadOne<TVEKTextShape>(c.element);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->VAlign(), c.align);
  }
}

TEST_F(TTextElementFixture, KindsMarginsAndAutosize) {
  auto* shape = ReadOne<TVEKShape>(
      R"(<shape textkind="SlideNum" margin-left="4,5" margin-right="6" margin-top="x" autosize="false"/>)");
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->TextKind(), TTextKind::tkSlideNum);
  EXPECT_FLOAT_EQ(shape->Margins().Left, 4.5f);
  EXPECT_FLOAT_EQ(shape->Margins().Top, 0);
  EXPECT_FLOAT_EQ(shape->Margins().Right, 6);
  EXPECT_FLOAT_EQ(shape->Margins().Bottom, 0);
  EXPECT_FALSE(shape->AutoSize());
  // Missing margins are 0, not the side margins a new shape has.
  auto* bare = ReadOne<TVEKShape>(R"(<shape textkind="nonsense"/>)");
  EXPECT_EQ(bare->TextKind(), TTextKind::tkText);
  EXPECT_FLOAT_EQ(bare->Margins().Left, 0);
  EXPECT_FLOAT_EQ(bare->Margins().Right, 0);
  // Autosize clears the margins read before it.
  auto* grows = ReadOne<TVEKText>(R"(<text margin-left="9" margin-right="9" autosize="1"/>)");
  EXPECT_TRUE(grows->AutoSize());
  EXPECT_FLOAT_EQ(grows->Margins().Left, 0);
}

TEST_F(TTextElementFixture, TheHtmlComesFromTheTextChildOrTheElementItself) {
  struct Case {
    const char* element;
    const char* body;  // what the body holds
  };
  const Case cases[] = {
      {"<shape><text>&lt;p&gt;child &amp;amp; text&lt;/p&gt;</text></shape>", "<p>child &amp; text</p>"},
      // The first "text" element below, at any depth, in any case.
      {"<shape><rect/><x><TEXT><![CDATA[<p>deep</p>]]></TEXT></x><text>&lt;p&gt;later&lt;/p&gt;</text></shape>",
       "<p>deep</p>"},
      // Documents of earlier versions kept the HTML in the element.
      {"<shape>&lt;p&gt;old form&lt;/p&gt;<rect/></shape>", "<p>old form</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    Fresh();
    auto* shape = ReadOne<TVEKTextShape>(c.element);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(Str(shape->GetBodyHTML().trimmed()), c.body);
    EXPECT_TRUE(shape->IsHTML());
  }
  // No text at all: the default paragraph.
  auto* empty = ReadOne<TVEKShape>("<shape/>");
  EXPECT_EQ(Str(empty->GetHTML()), Str(empty->DefaultHTML(QString()) + QStringLiteral("\r\n")));
}

TEST_F(TTextElementFixture, TheStoredHtmlIsEscapedCharacterContentWithItsLineBreaks) {
  auto* source = new TVEKShape(canvas.get());
  source->SetHTML(QStringLiteral("<body>\r\n<p>a &amp; b</p>\r\n</body>"));
  const QByteArray xml = WriteObjects(*canvas, {source});
  EXPECT_TRUE(xml.contains("<text>&lt;body&gt;\r\n&lt;p&gt;a &amp;amp; b&lt;/p&gt;\r\n&lt;/body&gt;\r\n</text>"))
      << xml.constData();
  Fresh();
  ASSERT_TRUE(Read(xml));
  EXPECT_EQ(Str(static_cast<TVEKShape*>(TopLevel(*canvas).first())->GetHTML()),
            "<body>\r\n<p>a &amp; b</p>\r\n</body>\r\n");
}

TEST_F(TTextElementFixture, AllObjectsPlainTextReadsEveryTextShapeAsPlainText) {
  reader->SetReadProps({TReadProp::AllFrames, TReadProp::Animations, TReadProp::AllObjectsPlainText});
  ASSERT_TRUE(Read(ObjectsDocument(R"(<shape id="S"/><text id="T"/><curvedtext id="C"/>
      <group><objects><shape id="Inner"/></objects></group><marker id="M"/>)")));
  for (const char* name : {"S", "T", "C", "Inner"}) {
    auto* shape = dynamic_cast<TVEKTextShape*>(canvas->FindComponent(QString::fromLatin1(name)));
    ASSERT_NE(shape, nullptr) << name;
    EXPECT_FALSE(shape->IsHTML()) << name;
  }
  Fresh();
  EXPECT_TRUE(ReadOne<TVEKShape>("<shape/>")->IsHTML());
}

TEST_F(TTextElementFixture, TextBoxesHaveNoFillWhateverTheElementSaysButCurvedTextReadsIts) {
  auto* box = ReadOne<TVEKText>(R"(<text fill-type="color" fill="#FF0000"/>)");
  EXPECT_EQ(box->FillType(), TFillType::None);
  EXPECT_FALSE(box->FillDefault());
  auto* curved = ReadOne<TVEKCurvedText>(R"(<curvedtext fill-type="color" fill="#FF0000"/>)");
  EXPECT_EQ(curved->FillType(), TFillType::Color);
  EXPECT_EQ(curved->FillColor(), 0xFFFF0000u);
  // Neither stores a fill of its own.
  auto* source = new TVEKText(canvas.get());
  source->SetFillType(TFillType::Color);
  const QByteArray xml = WriteObjects(*canvas, {source});
  EXPECT_EQ(AttributeOf(xml, "text", "fill-type"), QStringLiteral("<missing>"));
}

// A shape read from a document, its panel made only when it is asked for, shows as the shape it was
// written from: the same HTML lines, height, panel place and pixels.
TEST_F(TTextElementFixture, AShapeReadBackShowsAsTheShapeItWasWrittenFrom) {
  const QString html = QStringLiteral("<body>\n<p style=\"color:#FF0000\">Red words that wrap</p>\r<p>two</p></body>");
  struct Case {
    const char* name;
    bool textBox;
    TVerticalAlign align;
    bool autoSize;
  };
  const Case cases[] = {
      {"shape, text in the middle", false, TVerticalAlign::vaMiddle, false},
      {"shape, text at the bottom", false, TVerticalAlign::vaBottom, false},
      {"text box growing with its text", true, TVerticalAlign::vaTop, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TVEKCanvas> built = NewCanvas();
    TVEKTextShape* source = c.textBox ? static_cast<TVEKTextShape*>(new TVEKText(built.get())) : new TVEKShape(built.get());
    source->SetBounds(40, 30, 220, 160);
    source->SetMargins(TRectF(6, 0, 10, 0));
    source->SetVAlign(c.align);
    source->SetAutoSize(c.autoSize);
    source->SetHTML(html);
    source->StyleChanged(built->ColorScheme());
    const QByteArray xml = WriteObjects(*built, {source});
    Fresh();
    ASSERT_TRUE(Read(xml));
    auto* read = dynamic_cast<TVEKTextShape*>(TopLevel(*canvas).first());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Str(read->GetHTML()), Str(source->GetHTML()));
    EXPECT_EQ(zbtest::PaintLive(*canvas, 0xFFFFFFFF)->Image(), zbtest::PaintLive(*built, 0xFFFFFFFF)->Image());
    EXPECT_FLOAT_EQ(read->Height(), source->Height());
    EXPECT_EQ(read->HtPanel()->BoundsRect(), source->HtPanel()->BoundsRect());
    EXPECT_EQ(Str(read->GetBodyHTML()), Str(source->GetBodyHTML()));
  }
}

// The shapes of a document mostly carry the same text: each shape still gets its own, whatever the
// shape before it had.
TEST_F(TTextElementFixture, EachShapeGetsItsOwnTextWhereManyShareOne) {
  const char* texts[] = {"&lt;body&gt;&lt;p&gt;a&lt;/p&gt;&lt;/body&gt;", "&lt;body&gt;&lt;p&gt;a&lt;/p&gt;&lt;/body&gt;",
                         "&lt;body&gt;&lt;p&gt;b&lt;/p&gt;&lt;/body&gt;",
                         "&lt;body&gt;&lt;p&gt;a<![CDATA[b]]>&lt;/p&gt;&lt;/body&gt;",
                         "&lt;body&gt;&lt;p&gt;ab&lt;/p&gt;&lt;/body&gt;", "", "&lt;body&gt;&lt;p&gt;a&lt;/p&gt;&lt;/body&gt;"};
  const char* expected[] = {"a", "a", "b", "ab", "ab", "", "a"};
  QByteArray elements;
  for (const char* t : texts) elements += QByteArray("<shape><text>") + t + "</text></shape>";
  ASSERT_TRUE(Read(ObjectsDocument(elements)));
  const QList<TVEKObject*> shapes = TopLevel(*canvas);
  ASSERT_EQ(shapes.size(), qsizetype(std::size(expected)));
  for (qsizetype i = 0; i < shapes.size(); ++i) {
    auto* shape = dynamic_cast<TVEKShape*>(shapes[i]);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(Str(shape->PlainText().trimmed()), expected[i]) << i;
  }
}

// The editor never lets a curved text grow with its text; a file that asks for it reads with growing off
// and writes back the same from then on.
TEST_F(TTextElementFixture, ACurvedTextNeverGrowsWithItsText) {
  QByteArray xml = ObjectsDocument(
      R"(<curvedtext x="10" y="220" id="Curve" width="200" height="100" textkind="list" valign="top" autosize="true">)"
      R"(<text>&lt;p&gt;a text far longer than one line of the box, longer still, and longer&lt;/p&gt;</text></curvedtext>)");
  QList<QByteArray> written;
  for (int pass = 0; pass < 3; ++pass) {
    Fresh();
    ASSERT_TRUE(Read(xml));
    auto* curved = dynamic_cast<TVEKCurvedText*>(TopLevel(*canvas).first());
    ASSERT_NE(curved, nullptr);
    EXPECT_FALSE(curved->AutoSize());
    EXPECT_FLOAT_EQ(curved->Height(), 100);
    EXPECT_EQ(curved->VAlign(), TVerticalAlign::vaMiddle);
    xml = WriteObjects(*canvas, {curved});
    written << xml;
  }
  EXPECT_EQ(Str(AttributeOf(written[0], "curvedtext", "autosize")), "<missing>");
  EXPECT_EQ(written[1], written[0]);
  EXPECT_EQ(written[2], written[1]);
}

// After the text and its sheet are read the shape's size still meets the text's minimums: a width too
// narrow for text, a height below the border's, an auto-sized text's height.
TEST_F(TTextElementFixture, AShapeReadMeetsTheMinimumsOfItsText) {
  struct Case {
    const char* element;
    float width, height;  // a height of 0: the laid-out text's height
  };
  const Case cases[] = {
      {R"(<shape width="5" height="40"><text>&lt;p&gt;Words&lt;/p&gt;</text></shape>)", 10, 40},
      {R"(<shape width="5" height="40"/>)", 5, 40},
      {R"(<shape width="60" height="3" stroke="solid" stroke-width="2"/>)", 60, 9},
      {R"(<shape width="11" height="40" stroke="solid" stroke-width="1"><text>&lt;p&gt;W&lt;/p&gt;</text></shape>)", 12, 40},
      {R"(<text width="200" height="10" autosize="true"><text>&lt;p&gt;Words&lt;/p&gt;</text></text>)", 200, 0},
      {R"(<shape width="60" height="40"><text>&lt;p&gt;Words&lt;/p&gt;</text></shape>)", 60, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    Fresh();
    auto* shape = ReadOne<TVEKTextShape>(c.element);
    ASSERT_NE(shape, nullptr);
    EXPECT_FLOAT_EQ(shape->Width(), c.width);
    if (c.height > 0) {
      EXPECT_FLOAT_EQ(shape->Height(), c.height);
    } else {
      EXPECT_GT(shape->Height(), 10);
      EXPECT_FLOAT_EQ(shape->Height(), shape->HtPanel()->Height() + 2 * shape->BorderWidth());
    }
  }
}

// A plain shape whose stored size meets every minimum takes the one size pass of its geometry, and reads
// as the same shape as one sized again once read.
TEST_F(TTextElementFixture, APlainShapeReadTakesOneSizePass) {
  QByteArray elements;
  const int count = 20;
  for (int i = 0; i < count; ++i)
    elements += QByteArray(R"(<shape x="10" y="10" width="60" height="40" margin-left="18" margin-right="18">)"
                           R"(<text>&lt;p&gt;Words&lt;/p&gt;</text></shape>)");
  const uint64_t before = TVEKTextShape::SizePassCount();
  ASSERT_TRUE(Read(ObjectsDocument(elements)));
  EXPECT_EQ(TVEKTextShape::SizePassCount() - before, uint64_t(count));
  const QList<TVEKObject*> shapes = TopLevel(*canvas);
  ASSERT_EQ(shapes.size(), count);
  auto* shape = dynamic_cast<TVEKShape*>(shapes.first());
  ASSERT_NE(shape, nullptr);
  const TRectF panel = shape->HtPanel()->BoundsRect();
  Single w = shape->Width(), h = shape->Height(), lw = w, lh = h;
  shape->ApplyNewSize(false, w, h, lw, lh);
  EXPECT_FLOAT_EQ(w, 60);
  EXPECT_FLOAT_EQ(h, 40);
  EXPECT_EQ(shape->HtPanel()->BoundsRect(), panel);
}
