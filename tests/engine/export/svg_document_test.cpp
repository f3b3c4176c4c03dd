// The standalone SVG document around the objects: header, root element, metadata, definitions, style
// sheet, scripts, toggles, the file form's atomic replacement and the text conventions.

#include "svg_test_support.h"

#include "engine/export/svg_namespace.h"
#include "engine/model/animation_item.h"
#include "engine/model/custom_shape.h"
#include "engine/model/text_shape.h"
#include "platform/exception.h"
#include "platform/shapes.h"
#include "platform/string_list.h"
#include "support/failing_stream.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace svgtest;

namespace {

// The shape is created on the canvas and parented to its first frame, so callers just keep the
// pointer and do not delete it. Its stroke is off, which leaves the fill as the one thing painted.
// The tests count on names given in creation order: the first rectangle on a canvas is Shape1, the
// next Shape2.
TVEKShape* AddRect(TVEKCanvas& c, float x, float y, float w, float h, TAlphaColor fill = 0xFF3050D0) {
  auto* s = new TVEKShape(&c);
  s->SetParent(FirstFrame(c));
  s->SetBounds(x, y, w, h);
  s->SetShape(new TRectangle());
  s->SetFillColor(fill);
  s->SetFillType(TVEKCustomShape::TFillType::Color);
  s->Stroke()->SetKind(TBrushKind::None);
  return s;
}

// Kind, values and duration are fixed because the toggle tests vary just the scope and the
// trigger. The trigger is passed on as spelled, which the class names in the output depend on.
TVEKAnimationItem* AddItem(TVEKObject* o, TAnimationScope scope, const QString& trigger) {
  auto* item = new TVEKAnimationItem;
  item->Scope = scope;
  item->Kind = TAnimationKind::ScaleBy;
  item->Value1 = item->Value2 = 1.2f;
  item->Duration = 0.3f;
  item->Trigger = trigger;
  o->AddAnimationItem(item);
  return item;
}

// Cuts from the first "<svg" up to and including the next ">", so a header before the root does no
// harm. It relies on no attribute value of the root holding a bare ">".
QString RootTag(const QString& svg) {
  const qsizetype at = svg.indexOf(QLatin1String("<svg"));
  return svg.mid(at, svg.indexOf(QLatin1Char('>'), at) - at + 1);
}

int Count(const QString& haystack, const QString& needle) { return int(haystack.count(needle)); }

}  // namespace

// A background with alpha 0 writes no colour; with any other alpha in the table the colour is
// written without it, so 0x80FF0000 gives #FF0000. The autosize property also needs
// ExportVEKAttributes, as the last row shows: same canvas settings as the fourth, but no style at
// all.
TEST(SvgDocument, RootStyle_Should_FollowBackgroundAlphaAndAutosize) {
  struct Case {
    TAlphaColor background;
    bool autosize, vek;
    const char* style;  // the root's style attribute, or nullptr for none
  };
  const Case cases[] = {
      {0x00FF0000, false, true, nullptr},
      {0x80FF0000, false, true, "background-color:#FF0000"},
      {0xFF123456, false, true, "background-color:#123456"},
      {0x00FFFFFF, true, true, "--mvl-autosize:true"},
      {0xFFFFFFFF, true, true, "background-color:#FFFFFF;--mvl-autosize:true"},
      {0x00FFFFFF, true, false, nullptr},
  };
  for (const Case& c : cases) {
    auto canvas = NewCanvas();
    canvas->SetBackgroundColor(c.background);
    canvas->Config()->AutosizeOnSave = c.autosize;
    const QString root = RootTag(WriteSvgText(*canvas, [&](TVEKExporter& e) { e.ExportVEKAttributes = c.vek; }));
    // The pattern includes both quotes and the blanks around the attribute, so the whole value
    // must match: a declaration too many fails as well as one missing.
    if (c.style)
      EXPECT_TRUE(root.contains(QStringLiteral(" style=\"%1\" ").arg(QLatin1String(c.style)))) << qPrintable(root);
    else
      EXPECT_FALSE(root.contains(QLatin1String("style="))) << qPrintable(root);
  }
}

TEST(SvgDocument, Root_Should_CarryTheSizeRoundedHalfToEvenAndTheNamespaces) {
  auto canvas = NewCanvas(800.5f, 600.5f);
  // The frame's height differs from the canvas's on purpose: 601.5 rounds to 602, while the
  // canvas's 600.5 would give 600, so the expected height proves that the frame is measured. The
  // width 800.5 goes down to 800, where rounding half up would give 801.
  FirstFrame(*canvas)->SetSize(800.5f, 601.5f);
  const QString fixed = RootTag(WriteSvgText(*canvas));
  EXPECT_TRUE(fixed.startsWith(QLatin1String("<svg width=\"800\" height=\"602\" viewBox=\"0 0 800 602\""))) << qPrintable(fixed);
  EXPECT_TRUE(fixed.contains(QLatin1String(" role=\"img\" xmlns=\"http://www.w3.org/2000/svg\" "
                                           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:mvl=\"urn:x-zorbix:mvl\" "
                                           "version=\"1.1\">")))
      << qPrintable(fixed);
  EXPECT_EQ(QLatin1String(kMvlNamespaceUri), QLatin1String("urn:x-zorbix:mvl"));

  // Full width replaces the width by 100% and drops the height; the viewBox still carries 800 by
  // 602, which keeps the proportions. Without the VEK attributes the mvl prefix has no use, so its
  // namespace must go too.
  const QString full = RootTag(WriteSvgText(*canvas, [](TVEKExporter& e) {
    e.ExportSVGFullWidth = true;
    e.ExportVEKAttributes = false;
  }));
  EXPECT_TRUE(full.startsWith(QLatin1String("<svg width=\"100%\" viewBox=\"0 0 800 602\""))) << qPrintable(full);
  EXPECT_FALSE(full.contains(QLatin1String("height=")));
  EXPECT_FALSE(full.contains(QLatin1String("xmlns:mvl")));
}

TEST(SvgDocument, Header_Should_BeWrittenOnlyWhenAsked) {
  auto canvas = NewCanvas();
  // Without the header flag the bytes begin right at the root, with no byte order mark, and end at
  // its closing tag without a line break.
  const QByteArray bare = WriteSvg(*canvas);
  EXPECT_TRUE(bare.startsWith("<svg ")) << bare.left(40).constData();
  EXPECT_TRUE(bare.endsWith("</svg>"));
  const QByteArray headed = WriteSvg(*canvas, {}, true);
  EXPECT_TRUE(headed.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n<!--"));
  // The banner is a comment of five lines, then the root.
  const QByteArray banner = headed.mid(headed.indexOf("<!--"), headed.indexOf("-->") + 3 - headed.indexOf("<!--"));
  // Five lines are parted by four line breaks.
  EXPECT_EQ(banner.count("\r\n"), 4);
  // Takes off the four characters that open the comment and the three that close it, 7 in all,
  // before looking: XML allows no double hyphen inside a comment.
  EXPECT_FALSE(banner.mid(4, banner.size() - 7).contains("--"));
  EXPECT_TRUE(headed.mid(headed.indexOf("-->")).startsWith("-->\r\n<svg "));
  EXPECT_EQ(LintAndRender(headed), QString());
}

TEST(SvgDocument, CompactXML_Should_WriteNoTabAndNoLineBreak) {
  auto canvas = NewCanvas();
  // The shadow brings a filter into the definitions and the title adds a text element, so there is
  // nested content whose indentation can be seen. The indented run comes first to prove that the
  // tabs and breaks are there to be removed.
  AddRect(*canvas, 10, 10, 50, 50)->SetShadow(true);
  canvas->Config()->MetaTitle = QStringLiteral("T");
  const QByteArray indented = WriteSvg(*canvas, [](TVEKExporter& e) { e.ExportShadows = true; });
  EXPECT_TRUE(indented.contains("\r\n\t<defs>\r\n\t\t<filter"));
  EXPECT_TRUE(indented.contains("\r\n\t<g id=\"Shape1\""));
  const QByteArray compact = WriteSvg(*canvas, [](TVEKExporter& e) {
    e.ExportShadows = true;
    e.SetCompactXML(true);
  });
  EXPECT_FALSE(compact.contains('\t'));
  EXPECT_FALSE(compact.contains('\r'));
  EXPECT_FALSE(compact.contains('\n'));
  EXPECT_EQ(LintAndRender(compact), QString());
}

// Blank means empty or nothing but spaces. That test does not trim what is written: the last row
// keeps its outer spaces, and its quotes are escaped along with the angle brackets.
TEST(SvgDocument, TitleAndDescription_Should_BeEscapedAndLeftOutWhenBlank) {
  struct Case {
    const char* text;
    const char* element;  // nullptr: none written
  };
  const Case cases[] = {
      {"", nullptr},
      {"   ", nullptr},
      {"Tom & Jerry", "Tom &amp; Jerry"},
      {" <b>\"x\"</b> ", " &lt;b&gt;&quot;x&quot;&lt;/b&gt; "},
  };
  for (const Case& c : cases) {
    auto canvas = NewCanvas();
    canvas->Config()->MetaTitle = QString::fromUtf8(c.text);
    canvas->Config()->MetaDescription = QString::fromUtf8(c.text);
    const QString svg = WriteSvgText(*canvas);
    if (c.element) {
      EXPECT_TRUE(svg.contains(QStringLiteral("\t<title>%1</title>\r\n").arg(QString::fromUtf8(c.element)))) << c.text;
      EXPECT_TRUE(svg.contains(QStringLiteral("\t<desc>%1</desc>\r\n").arg(QString::fromUtf8(c.element)))) << c.text;
    } else {
      EXPECT_FALSE(svg.contains(QLatin1String("<title>"))) << c.text;
      EXPECT_FALSE(svg.contains(QLatin1String("<desc>"))) << c.text;
    }
  }
}

TEST(SvgDocument, EmptyFrame_Should_WriteTheStyleSheetButNoDefsNorScript) {
  auto canvas = NewCanvas();
  // Cleared first so that the added rule is the whole sheet, whatever CSS a new canvas brings
  // along.
  canvas->CSS()->Clear();
  canvas->CSS()->Add(QStringLiteral(".a { color:red }"));
  const QString svg = WriteSvgText(*canvas);
  EXPECT_FALSE(svg.contains(QLatin1String("<defs>")));
  EXPECT_FALSE(svg.contains(QLatin1String("<script")));
  EXPECT_FALSE(svg.contains(QLatin1String("<g")));
  EXPECT_TRUE(svg.contains(QLatin1String("\t<style><![CDATA[\r\n\t\t.a { color:red }\r\n\t]]></style>\r\n</svg>")))
      << qPrintable(svg);

  // With no CSS left the element itself is dropped, not written empty.
  canvas->CSS()->Clear();
  EXPECT_FALSE(WriteSvgText(*canvas).contains(QLatin1String("<style")));
}

TEST(SvgDocument, StyleSheet_Should_KeepTheDocumentWellFormedForAnyCss) {
  auto canvas = NewCanvas();
  canvas->CSS()->Clear();
  // The CSS holds characters that are markup in plain XML, and also the sequence that ends a CDATA
  // section, which would cut the sheet short if it were copied as it is.
  const QString css = QStringLiteral("p::after { content:\"a < b & c ]]> d\" }");
  canvas->CSS()->Add(css);
  const QByteArray svg = WriteSvg(*canvas);
  EXPECT_EQ(LintAndRender(svg), QString());
  // Read back, the style element holds the CSS as it was.
  {
    const QString text = QString::fromUtf8(svg);
    QString joined = text.mid(text.indexOf(QLatin1String("<![CDATA[")));
    joined = joined.left(joined.indexOf(QLatin1String("</style>")));
    // The writer gets past an end mark in the CSS by closing the section and opening another in
    // the middle of it. Removing each such seam joins the pieces again. The outer CDATA marks are
    // still in the string, hence the search for the CSS instead of a comparison.
    joined.replace(QLatin1String("]]><![CDATA["), QString());
    EXPECT_TRUE(joined.contains(css)) << qPrintable(joined);
  }
}

// The handler goes on the trigger, while each call names the object to change and a class made of
// the trigger's name and the scope. Clicks on Shape1 thus collect the calls for Shape2 and Shape3
// in one attribute. The class keeps the item's own spelling, so the first is shape1-click and the
// second Shape1-click.
TEST(SvgDocument, ClickToggles_Should_ShareOneOnclickOfTheTrigger) {
  auto canvas = NewCanvas();
  TVEKShape* button = AddRect(*canvas, 10, 10, 40, 40);
  TVEKShape* a = AddRect(*canvas, 60, 10, 40, 40);
  TVEKShape* b = AddRect(*canvas, 110, 10, 40, 40);
  AddItem(a, TAnimationScope::Click, QStringLiteral("shape1"));  // names compare without regard to case
  AddItem(b, TAnimationScope::Click, button->Name());
  AddItem(b, TAnimationScope::Click, button->Name());  // the same call again is not repeated
  // A hover writes the same toggle for entering and for leaving, so that the second call undoes
  // the first.
  AddItem(a, TAnimationScope::Hover, button->Name());
  AddItem(b, TAnimationScope::Click, QString());  // b's own click
  const QString svg = WriteSvgText(*canvas);
  EXPECT_TRUE(svg.contains(QLatin1String("<g id=\"Shape1\" class=\"mvlitem shape\"")));
  EXPECT_TRUE(svg.contains(QLatin1String(
      " onclick=\"mvlToggleClass('Shape2','shape1-click');mvlToggleClass('Shape3','Shape1-click');\" "
      "onmouseenter=\"mvlToggleClass('Shape2','Shape1-hover');\" onmouseleave=\"mvlToggleClass('Shape2','Shape1-hover');\">")))
      << qPrintable(svg);
  EXPECT_TRUE(svg.contains(QLatin1String("<g id=\"Shape3\"")));
  // An empty click trigger stands for the object itself, so Shape3 toggles its own class. The
  // closing bracket in the pattern shows that nothing follows the call.
  EXPECT_TRUE(svg.contains(QLatin1String(" onclick=\"mvlToggleClass('Shape3','Shape3-click');\">")));
  EXPECT_EQ(Count(svg, QStringLiteral("function mvlToggleClass(e,t)")), 1);
  EXPECT_TRUE(svg.contains(QLatin1String("\t<script><![CDATA[\r\n\tfunction mvlToggleClass(e,t){")));
  EXPECT_FALSE(RootTag(svg).contains(QLatin1String("onload")));
  EXPECT_EQ(LintAndRender(svg.toUtf8()), QString());
}

TEST(SvgDocument, HoverWithoutTrigger_Should_MakeNoToggle) {
  auto canvas = NewCanvas();
  TVEKShape* a = AddRect(*canvas, 10, 10, 40, 40);
  AddItem(a, TAnimationScope::Hover, QString());
  AddItem(a, TAnimationScope::Hover, QStringLiteral("*"));
  // The trigger names a shape that exists, so here it is the scope alone that keeps a toggle from
  // being written. The two hovers above fail on their trigger instead; an empty one works for
  // clicks but not for hovers.
  AddItem(a, TAnimationScope::FrameIn, QStringLiteral("Shape1"));
  const QString svg = WriteSvgText(*canvas);
  EXPECT_FALSE(svg.contains(QLatin1String("mvlToggleClass")));
  EXPECT_FALSE(svg.contains(QLatin1String("<script")));
}

TEST(SvgDocument, TriggerThatIsNoName_Should_MakeNoToggleNorScriptAndBeReportedOnce) {
  // Each entry breaks the form of a name in its own way: quotes and brackets, a blank, a leading
  // digit, and a real shape's name with more text after it. The last shows that a valid beginning
  // is not enough.
  const char* const triggers[] = {"x');alert(1);('", "a b", "1abc", "Shape1\"><script>"};
  for (const char* t : triggers) {
    auto canvas = NewCanvas();
    AddRect(*canvas, 10, 10, 40, 40);
    TVEKShape* a = AddRect(*canvas, 60, 10, 40, 40);
    AddItem(a, TAnimationScope::Click, QString::fromUtf8(t));
    AddItem(a, TAnimationScope::Hover, QString::fromUtf8(t));
    QStringList notes;
    const QByteArray svg = WriteSvg(*canvas, {}, false, &notes);
    EXPECT_FALSE(svg.contains("mvlToggleClass")) << t;
    EXPECT_FALSE(svg.contains("<script")) << t;
    EXPECT_FALSE(svg.contains("alert")) << t;
    EXPECT_EQ(notes.size(), 2) << t;  // one for each item
    EXPECT_EQ(LintAndRender(svg), QString()) << t;
  }
}

TEST(SvgDocument, OfflineClass_Should_AddTheScriptOnceAndStartItOnLoad) {
  auto canvas = NewCanvas();
  // The blanks are uneven on purpose: the class attribute is expected with the outer ones trimmed
  // and the double one inside kept.
  AddRect(*canvas, 10, 10, 40, 40)->SetHtmlClasses(QStringLiteral(" mvlhideoffline  big "));
  AddRect(*canvas, 60, 10, 40, 40)->SetHtmlClasses(QStringLiteral("mvlhideoffline"));
  const QString svg = WriteSvgText(*canvas);
  // Two shapes carry the class, yet the function is defined once.
  EXPECT_EQ(Count(svg, QStringLiteral("function initsvg()")), 1);
  EXPECT_TRUE(RootTag(svg).contains(QLatin1String(" role=\"img\" onload=\"initsvg()\" xmlns=")));
  EXPECT_TRUE(svg.contains(QLatin1String("class=\"mvlitem shape mvlhideoffline  big\"")));
}

TEST(SvgDocument, Numbers_Should_UseADecimalPointWhateverTheLocale) {
  // Must be in force while the document is written; a number formatted by the locale would then
  // come out as 10,25.
  zbtest::TCommaDecimalLocale comma;
  auto canvas = NewCanvas();
  TVEKShape* s = AddRect(*canvas, 10.25f, 20.5f, 40.125f, 30);
  s->SetScale(TPointF(1.23456f, 1.23456f));
  s->SetOpacity(0.5f);
  const QString svg = WriteSvgText(*canvas);
  // The scale is cut to four decimals, 1.23456 to 1.2346, and equal factors are written as one
  // number.
  EXPECT_TRUE(svg.contains(QLatin1String(" transform=\"translate(10.25 20.5) scale(1.2346)\"")));
  // Sizes have two decimals. 40.125 is exact in binary, so this is a true tie, and it goes up to
  // 40.13, unlike the half-to-even rounding of the root's size.
  EXPECT_TRUE(svg.contains(QLatin1String("--mvl-w:40.13;--mvl-h:30;")));
  EXPECT_TRUE(svg.contains(QLatin1String(" opacity=\"0.5\"")));
}

TEST(SvgDocument, FrameIndexOutsideTheFrames_Should_RaiseInTheStreamForm) {
  auto canvas = NewCanvas();
  TVEKExporter exporter(canvas.get());
  TMemoryStream out;
  // A new canvas has one frame, so 1 is the first index past the end and -1 the one before the
  // start. The file form answers a bad index with false and a notification instead.
  EXPECT_THROW(exporter.SaveToSVG(out, 1, false), EListError);
  EXPECT_THROW(exporter.SaveToSVG(out, -1, false), EListError);
}

TEST(SvgDocument, FailingStream_Should_RaiseAtEveryPoint) {
  auto canvas = NewCanvas();
  AddRect(*canvas, 10, 10, 40, 40);
  // Measured with the header because the loop below writes it too. The bound has to be the true
  // length: a stream with room for the whole document would not raise.
  const qsizetype full = WriteSvg(*canvas, {}, true).size();
  // Steps of 37 bytes put the failure in the header, the root and the objects without a run for
  // every byte. Each pass has a new exporter, so no state is left from the failed one.
  for (Int64 n = 0; n < full; n += 37) {
    TVEKExporter exporter(canvas.get());
    zbtest::TFailingStream out(n);
    EXPECT_THROW(exporter.SaveToSVG(out, 0, true), EWriteError) << n;
  }
}

TEST(SvgDocument, FileForm_Should_ReplaceTheFileOnlyWithAWholeDocument) {
  auto canvas = NewCanvas();
  AddRect(*canvas, 10, 10, 40, 40);
  // The last check counts the files in this folder, hidden ones included, so the test must not put
  // anything else there.
  const QString folder = zbtest::TempDir();
  const QString path = folder + QStringLiteral("/atomic.svg");
  const QByteArray old("<svg>old</svg>");
  // The file closes when the lambda returns, so its bytes are on disk before the exporter runs. A
  // failed assertion leaves just the lambda, not the test.
  auto writeOld = [&] {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  };

  writeOld();
  {
    TVEKExporter exporter(canvas.get());
    EXPECT_FALSE(exporter.SaveToSVG(path, 3));  // no such frame
    EXPECT_EQ(exporter.Notifications().Count(), 1);
  }
  EXPECT_EQ(zbtest::ReadFileBytes(path), old);

  // The file form writes the header without being asked, so the reference is made with it.
  const QByteArray whole = WriteSvg(*canvas, {}, true);
  // Stops the write near the start, halfway and one byte short of the end; the last shows that
  // even a single lost byte counts as a failure.
  for (rlim_t limit : {rlim_t(10), rlim_t(whole.size() / 2), rlim_t(whole.size() - 1)}) {
    writeOld();
    bool saved = true;
    {
      // The inner block ends the limit before the next pass writes the old file again: its 14
      // bytes would not fit under the limit of 10.
      zbtest::TFileSizeLimit sizeLimit(limit);
      TVEKExporter exporter(canvas.get());
      saved = exporter.SaveToSVG(path, 0);
    }
    EXPECT_FALSE(saved) << limit;
    EXPECT_EQ(zbtest::ReadFileBytes(path), old) << limit;
  }

  TVEKExporter unwritable(canvas.get());
  // A folder that does not exist gives false, not an exception.
  EXPECT_FALSE(unwritable.SaveToSVG(folder + QStringLiteral("/no/such/folder/x.svg"), 0));

  TVEKExporter exporter(canvas.get());
  EXPECT_TRUE(exporter.SaveToSVG(path, 0));
  EXPECT_EQ(zbtest::ReadFileBytes(path), whole);
  // No temporary file is left behind.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
