/*
 * Checks the exporter's creation and ownership, the replacing of variables in texts, and the small
 * routines that write lines, font stacks, path data and curved text. Each test works on its own
 * canvas and makes its exporters on it, mostly as locals that are gone before the canvas is.
 * Variables go in as name=value lines and show their effect either in an escaped string expanded
 * directly or in the changed HTML of shapes on the canvas. The writing routines are mostly
 * compared with whole literal strings, so a changed separator, order or rounding makes a test
 * fail.
 */
#include "engine/export/exporter.h"

#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/text_shape.h"
#include "platform/exception.h"
#include "platform/path_data.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// GoogleTest builds a new fixture for each test, so a canvas that one test changes, or even
// destroys, is never seen by the next.
class TExporterFixture : public testing::Test {
 protected:
  // Canvas has a default member initializer, which runs before this body, so the pointer can
  // already be used here.
  TExporterFixture() { Canvas->SetSize(800, 600); }

  // An exporter with the given name=value lines as its variables.
  std::unique_ptr<TVEKExporter> WithVariables(std::initializer_list<const char*> lines) {
    // The canvas is this exporter's owner and would free it too, so the returned pointer has to go
    // out of scope while the canvas still lives. A local in a test body does, since the fixture's
    // members are destroyed later.
    auto e = std::make_unique<TVEKExporter>(Canvas.get());
    for (const char* l : lines) e->ExportVariables().Add(QString::fromUtf8(l));
    return e;
  }

  TVEKShape* TextShape(TFmxObject* parent, const QString& html) {
    // The canvas is the owner and the parent only decides where the shape sits in the tree, which
    // is why a raw pointer is handed back and no test deletes it.
    auto* s = new TVEKShape(Canvas.get());
    s->SetParent(parent);
    s->SetBounds(10, 10, 300, 100);
    s->SetHTML(html);
    return s;
  }

  std::unique_ptr<TVEKCanvas> Canvas = std::make_unique<TVEKCanvas>(nullptr);
};

// Runs a writing routine against a memory stream and decodes the bytes as UTF-8, so the tests can
// compare with ordinary strings.
QString Written(const std::function<void(TStream&)>& write) {
  TMemoryStream s;
  write(s);
  return QString::fromUtf8(s.Bytes());
}

}  // namespace

// ---- Creation ----

TEST_F(TExporterFixture, Create_Should_RefuseEveryOwnerButTheCanvas) {
  auto* frame = new TVEKFrame(Canvas.get());
  frame->SetParent(Canvas.get());
  auto* line = new TVEKLine(Canvas.get());
  // Counted after the frame and the line exist, so a higher number later can only come from a
  // refused exporter that stayed registered with its would-be owner.
  const int frameComponents = frame->ComponentCount(), canvasComponents = Canvas->ComponentCount();
  // The casts give the list one element type; the null entry covers an exporter made with no owner
  // at all.
  for (TComponent* owner : {static_cast<TComponent*>(frame), static_cast<TComponent*>(line), static_cast<TComponent*>(nullptr)}) {
    try {
      TVEKExporter refused(owner);
      // Reached only when the constructor did not throw. ADD_FAILURE records this and lets the
      // loop go on to the remaining owners.
      ADD_FAILURE() << "an exporter was made without a canvas";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Instance of \"TVEKExporter\" not created"));
    }
  }
  EXPECT_EQ(frame->ComponentCount(), frameComponents);
  EXPECT_EQ(Canvas->ComponentCount(), canvasComponents);

  // The canvas owns an exporter made on it and frees it with itself.
  auto* exporter = new TVEKExporter(Canvas.get());
  EXPECT_EQ(exporter->Owner(), Canvas.get());
  EXPECT_EQ(exporter->Canvas(), Canvas.get());
  Canvas.reset();  // must not leak or free twice
}

TEST_F(TExporterFixture, Create_Should_SetTheDefaultsAndTakeTheCanvasSettings) {
  // Both settings have to be in place before the exporter is made, because the constructor is what
  // reads them from the canvas.
  Canvas->Config()->ExportShadows = true;
  Canvas->Config()->MaxImageSize = 3.5f;
  TVEKExporter e(Canvas.get());
  EXPECT_TRUE(e.ExportShadows);
  EXPECT_FLOAT_EQ(e.MaxImgSize(), 3.5f);
  EXPECT_FALSE(e.ExportMediaBlob);
  EXPECT_FALSE(e.ExportImagesBase64);
  EXPECT_FALSE(e.ExportHtmlPlaintext);
  EXPECT_FALSE(e.ExportSVGFullWidth);
  EXPECT_TRUE(e.ExportVEKAttributes);
  EXPECT_FALSE(e.CompactXML());
  EXPECT_FLOAT_EQ(e.SVGMaxImgSizeMultiplicator(), 2.0f);
  EXPECT_TRUE(e.ResourceFolder.isEmpty());
  EXPECT_TRUE(e.PlayerSkin.isEmpty());
  EXPECT_EQ(e.ExportVariables().Count(), 0);
  EXPECT_EQ(e.Notifications().Count(), 0);
  EXPECT_FALSE(e.ConvertPNGtoJPEG());
  EXPECT_FALSE(e.ExportSingleFile());
  EXPECT_EQ(e.ExportImagesCount(), 0);
  EXPECT_EQ(e.ExportMediaCount(), 0);
  EXPECT_FALSE(e.OnProgress);

  // A second exporter made after the change must see false. Together with the true case above,
  // this shows that the value follows the canvas and is not a fixed default.
  Canvas->Config()->ExportShadows = false;
  EXPECT_FALSE(TVEKExporter(Canvas.get()).ExportShadows);
}

TEST_F(TExporterFixture, SetExportVariables_Should_TakeTheListOver) {
  TVEKExporter e(Canvas.get());
  auto list = std::make_unique<TStringList>();
  list->Add(QStringLiteral("A=1"));
  // The address is noted before the move, so the test can tell that the exporter holds this very
  // list and not a copy of its lines.
  TStringList* raw = list.get();
  e.SetExportVariables(std::move(list));
  EXPECT_EQ(&e.ExportVariables(), raw);
  // The line was added as A and is looked up as a: names match without regard to case.
  EXPECT_EQ(e.VariableValue(QStringLiteral("a")), QStringLiteral("1"));
  // Null is accepted and leaves an empty list, not a missing one, so ExportVariables() can still
  // be called afterwards.
  e.SetExportVariables(nullptr);
  EXPECT_EQ(e.ExportVariables().Count(), 0);
}

// ---- Variables ----

TEST_F(TExporterFixture, ExpandVariables_Should_PutInTheEscapedValues) {
  // Values are raw text with placeholders like <%B%>, while the searched texts are HTML with &lt;%
  // and %&gt;. A value is escaped as it is put in, which turns & into &amp; and also lets a
  // placeholder inside the value be found on the next level.
  auto e = WithVariables({"NAME=Tom & Jerry", "A=<%B%>", "B=b", "EMPTY=", "SELF=x<%SELF%>"});
  struct Case {
    const char* text;
    const char* expected;
  };
  // SELF shows the depth limit: levels 0 to 4 each put in one x and the placeholder again, and
  // level 5 returns its text unchanged, hence five x. EMPTY is known and gives nothing, whereas an
  // unknown name is replaced by the name itself.
  const Case cases[] = {
      {"Hello &lt;%NAME%&gt;!", "Hello Tom &amp; Jerry!"},
      {"&lt;%name%&gt;", "Tom &amp; Jerry"},                             // any case
      {"A &amp; B: &lt;%NAME%&gt;", "A &amp; B: Tom &amp; Jerry"},       // entities stay
      {"&lt;%UNKNOWN%&gt; here", "UNKNOWN here"},                        // the bare name
      {"&lt;%A%&gt;", "b"},                                              // a value's placeholders in turn
      {"[&lt;%EMPTY%&gt;]", "[]"},
      {"100% &lt;%NAME%&gt; 5%", "100% Tom &amp; Jerry 5%"},
      {"&lt;%NAME", "&lt;%NAME"},                                        // never closed
      {"&lt;%%&gt;", "&lt;%%&gt;"},                                      // no name
      {"plain &amp; text", "plain &amp; text"},
      {"&lt;%SELF%&gt;", "xxxxx&lt;%SELF%&gt;"},                         // five levels, then as it is
  };
  for (const Case& c : cases)
    EXPECT_EQ(e->ExpandVariables(QString::fromUtf8(c.text), 0), QString::fromUtf8(c.expected)) << c.text;
  // Deep enough already: nothing is replaced.
  EXPECT_EQ(e->ExpandVariables(QStringLiteral("&lt;%NAME%&gt;"), 5), QStringLiteral("&lt;%NAME%&gt;"));
}

TEST_F(TExporterFixture, ExpandVariables_Should_StayBoundedWhenValuesMultiply) {
  // Each level would hold fifty copies of the next: 50^5 values in all without a limit.
  QString repeated;
  for (int i = 0; i < 50; ++i) repeated += QStringLiteral("<%A%>");
  auto e = WithVariables({});
  e->ExportVariables().Add(QStringLiteral("A=") + repeated);
  const QString result = e->ExpandVariables(QStringLiteral("x &lt;%A%&gt; y"), 0);
  // Without a limit 50^5 = 312,500,000 placeholders would remain, each 11 characters long as
  // &lt;%A%&gt;, or about 3.4 billion characters. The bound tested here is 8,388,608.
  EXPECT_LT(result.size(), qsizetype(1) << 23);
  EXPECT_TRUE(result.contains(QStringLiteral("&lt;%A%&gt;")));  // left as they are past the limit
  // Reaching the limit stops the replacing, not the copying, so the text after the placeholder
  // must still be there.
  EXPECT_TRUE(result.endsWith(QStringLiteral(" y")));
}

TEST_F(TExporterFixture, ReplaceVariables_Should_ReachTextsInGroupsAndFramesAndLeaveOthersAlone) {
  auto* frame = new TVEKFrame(Canvas.get());
  frame->SetParent(Canvas.get());
  frame->SetBounds(0, 0, 400, 300);
  auto* group = new TVEKGroup(Canvas.get());
  group->SetParent(frame);
  TVEKShape* nested = TextShape(group, QStringLiteral("<p>Hello &lt;%NAME%&gt;</p>"));
  TVEKShape* top = TextShape(Canvas.get(), QStringLiteral("<p>&lt;%name%&gt; was here</p>"));
  TVEKShape* plain = TextShape(Canvas.get(), QStringLiteral("<p>Nothing &amp; more</p>"));
  const QString plainHtml = plain->HTML();
  auto e = WithVariables({"NAME=Tom & Jerry"});

  int changes = 0;
  // Set only after the shapes have their HTML, so the setup does not count as a change.
  Canvas->OnDrawingChanged = [&](TComponent* sender) {
    EXPECT_NE(sender, plain) << "a text without placeholders was given its HTML again";
    ++changes;
  };
  e->ReplaceVariables();
  EXPECT_TRUE(nested->HTML().contains(QStringLiteral("Hello Tom &amp; Jerry")));
  EXPECT_TRUE(top->HTML().contains(QStringLiteral("Tom &amp; Jerry was here")));
  EXPECT_EQ(plain->HTML(), plainHtml);
  EXPECT_GT(changes, 0);
  // The handler refers to locals of this test, and the canvas outlives them, so it has to be
  // removed before the test returns.
  Canvas->OnDrawingChanged = nullptr;
}

// ---- Writing routines ----

TEST_F(TExporterFixture, XMLAttribute_Should_TrimAndDropBlankValues) {
  // The result starts with its own separating space. Attributes can therefore be joined without
  // more ado, and a dropped one leaves no gap.
  EXPECT_EQ(TVEKExporter::XMLAttribute(QStringLiteral("x"), QStringLiteral("  a  ")), QStringLiteral(" x=\"a\""));
  EXPECT_EQ(TVEKExporter::XMLAttribute(QStringLiteral("x"), QStringLiteral("   ")), QString());
  EXPECT_EQ(TVEKExporter::XMLAttribute(QStringLiteral("x"), QString()), QString());
  EXPECT_EQ(TVEKExporter::XMLAttribute(QStringLiteral("id"), QStringLiteral("\t a b\r\n")), QStringLiteral(" id=\"a b\""));
  // Callers escape: nothing is escaped here.
  EXPECT_EQ(TVEKExporter::XMLAttribute(QStringLiteral("v"), QStringLiteral("&amp;")), QStringLiteral(" v=\"&amp;\""));
}

TEST_F(TExporterFixture, WriteLineAndIndent_Should_FollowCompactXML) {
  TVEKExporter e(Canvas.get());
  EXPECT_EQ(Written([&](TStream& s) { e.WriteLine(s, QStringLiteral("<a>é</a>")); }),
            QStringLiteral("<a>é</a>\r\n"));
  // toUtf8 goes back to the raw bytes: é is C3 A9 in UTF-8, and unlike WriteLine nothing is added
  // after the text.
  EXPECT_EQ(Written([&](TStream& s) { e.WriteText(s, QStringLiteral("é")); }).toUtf8(), QByteArray("\xC3\xA9"));
  e.IncXMLIndent();
  e.IncXMLIndent();
  EXPECT_EQ(e.XMLIndent(), QStringLiteral("\t\t"));
  e.DecXMLIndent();
  EXPECT_EQ(e.XMLIndent(), QStringLiteral("\t"));
  e.DecXMLIndent();
  // One step down more than there were steps up: the indent stays empty instead of going below
  // zero.
  e.DecXMLIndent();
  EXPECT_EQ(e.XMLIndent(), QString());

  e.SetCompactXML(true);
  EXPECT_EQ(Written([&](TStream& s) { e.WriteLine(s, QStringLiteral("<a/>")); }), QStringLiteral("<a/>"));
  // In compact mode the indent reads as empty even after an increment, just as WriteLine leaves
  // out its line end.
  e.IncXMLIndent();
  EXPECT_EQ(e.XMLIndent(), QString());
}

TEST_F(TExporterFixture, CssFontStack_Should_TakeTheFallbacksOrQuoteTheName) {
  TVEKExporter e(Canvas.get());
  struct Case {
    const char* name;
    const char* expected;
  };
  // Known names match in any case and come out in the table's own spelling with their fallbacks.
  // Other names get quotes only when they hold a space and have none yet.
  const Case cases[] = {
      {"arial", "Arial, Helvetica, sans-serif"},
      {"SEGOE UI", "Segoe UI, Tahoma, Verdana, Arial, sans-serif"},
      {"Wingdings", "Wingdings, Tidbits"},
      {"My Font", "'My Font'"},
      {"'My Font'", "'My Font'"},
      {"Unknown", "Unknown"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(e.CssFontStack(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST_F(TExporterFixture, PathDataText_Should_WriteOneCommandAPointWithTwoDecimals) {
  TPathData triangle;
  triangle.MoveTo(TPointF(0, 0));
  triangle.LineTo(TPointF(10.5f, 0));
  triangle.LineTo(TPointF(5, 8.25f));
  triangle.ClosePath();
  // Trailing zeros are dropped, so 10.5 stays 10.5, and each command ends with a space, including
  // the last one.
  EXPECT_EQ(TVEKExporter::PathDataText(triangle), QStringLiteral("M0,0 L10.5,0 L5,8.25 Z "));

  TPathData curve;
  curve.MoveTo(TPointF(-1.234f, 2));
  curve.CurveTo(TPointF(1, 2), TPointF(3.005f, 4), TPointF(5, 6));
  // One C takes all three points of the curve. Rounding is to the nearest hundredth: -1.234 gives
  // -1.23, and 3.005f gives 3.01 because the nearest float lies just above 3.005.
  EXPECT_EQ(TVEKExporter::PathDataText(curve), QStringLiteral("M-1.23,2 C1,2 3.01,4 5,6 "));
  EXPECT_EQ(TVEKExporter::PathDataText(TPathData()), QString());
}

TEST_F(TExporterFixture, CurvedTextMarkup_Should_WriteTheTextOnItsPathByAlignment) {
  auto* text = new TVEKCurvedText(Canvas.get());
  text->SetParent(Canvas.get());
  text->SetBounds(0, 0, 300, 100);
  // The name is part of the expected markup, since the textPath finds its path by it as
  // #Arc1-path.
  text->SetName(QStringLiteral("Arc1"));
  TVEKExporter e(Canvas.get());
  struct Case {
    const char* html;
    const char* expected;
  };
  // Alignment turns into a pair of settings that must agree: left is anchor start with no offset,
  // centre is middle at 50%, right is end at 100%.
  const Case cases[] = {
      {"<p style=\"text-align:left;font-family:Arial;font-size:20px;color:#FF0000\">Tom &amp; &lt;Jerry&gt;</p>",
       "<text style=\"font-family:Arial, Helvetica, sans-serif;font-size:20px;fill:#FF0000;text-anchor:start\">"
       "<textPath xlink:href=\"#Arc1-path\">Tom &amp; &lt;Jerry&gt;</textPath></text>"},
      {"<p style=\"text-align:center;font-family:Georgia;font-size:24px;color:#0000FF\"><b>Mid</b></p>",
       "<text style=\"font-family:Georgia, serif;font-size:24px;fill:#0000FF;font-weight:bold;text-anchor:middle\">"
       "<textPath xlink:href=\"#Arc1-path\" startOffset=\"50%\">Mid</textPath></text>"},
      {"<p style=\"text-align:right;font-family:'My Font';font-size:18px;color:#008000\"><i><u>End</u></i></p>",
       "<text style=\"font-family:'My Font';font-size:18px;fill:#008000;font-style:italic;"
       "text-decoration:underline;text-anchor:end\"><textPath xlink:href=\"#Arc1-path\" startOffset=\"100%\">End"
       "</textPath></text>"},
  };
  for (const Case& c : cases) {
    // The same shape is used again for each case, so bold or a colour left over from the case
    // before would show up as a difference.
    text->SetHTML(QString::fromUtf8(c.html));
    EXPECT_EQ(e.CurvedTextMarkup(*text), QString::fromUtf8(c.expected)) << c.html;
  }
}

TEST_F(TExporterFixture, CurvedTextMarkup_Should_KeepOutsideTextFromBreakingTheMarkup) {
  auto* text = new TVEKCurvedText(Canvas.get());
  text->SetParent(Canvas.get());
  text->SetBounds(0, 0, 300, 100);
  text->SetName(QStringLiteral("Arc2"));
  // A font name that would end the style attribute, and a control character no XML document holds.
  text->SetHTML(QStringLiteral("<p style=\"font-family:'x&quot; onload=&quot;y'\">a&#1;b</p>"));
  TVEKExporter e(Canvas.get());
  const QString markup = e.CurvedTextMarkup(*text);
  // In HTML source &quot; stands for a real quote, so the name holds two of them. They must be
  // written as &quot; again, or the style attribute would end in the middle of the font name.
  EXPECT_TRUE(markup.startsWith(QStringLiteral("<text style=\"font-family:'x&quot; onload=&quot;y';")))
      << markup.toStdString();
  EXPECT_FALSE(markup.contains(QChar(1))) << markup.toStdString();
  // The control character is dropped and not replaced, so a and b end up next to each other.
  EXPECT_TRUE(markup.endsWith(QStringLiteral(">ab</textPath></text>"))) << markup.toStdString();
}
