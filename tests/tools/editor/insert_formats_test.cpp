// What new objects start from, without a window: the HTML of new texts and tables, the table dialog's
// sizes, the names copies and stored default formats take, and a web frame's classes.
#include "tools/editor/insert_formats.h"

#include "editor/dialogs/insert_table.h"
#include "editor/shell/userdata.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Differs in family and size from the defaults (Arial at 36 pixels), so markup that ignored its
// font argument would not match the expected strings.
const TNewTextFont kGeorgia{QStringLiteral("Georgia, serif"), 28};

TEST(InsertFormats, EachTextTemplatePutsTheContentInOneParagraphOfTheGivenFont) {
  struct TRow {
    TTextTemplate Template;
    const char* Expected;
  };
  // The strings are compared whole, so the order of the style properties counts: the curved
  // template puts text-align last, the shape template puts it first. The content goes in already
  // escaped and has to come out as it went in; escaping it again would give "&amp;amp;".
  const TRow rows[] = {
      {TTextTemplate::Left, "<body><p style=\"font-family:Georgia, serif;font-size:28px\">a &amp; b</p></body>"},
      {TTextTemplate::CentredCurved,
       "<body><p style=\"font-family:Georgia, serif;font-size:28px;text-align:center\">a &amp; b</p></body>"},
      {TTextTemplate::CentredShape,
       "<body><p style=\"text-align:center;font-family:Georgia, serif;font-size:28px\">a &amp; b</p></body>"},
  };
  for (const TRow& r : rows)
    EXPECT_EQ(DefaultTextHTML(r.Template, QStringLiteral("a &amp; b"), kGeorgia), QString::fromLatin1(r.Expected))
        << int(r.Template);
}

TEST(InsertFormats, WithoutSettingsNewTextsAreArialAtThirtySixPixels) {
  // Another test's settings are put aside for this one.
  std::unique_ptr<TUserdata> saved = std::move(Userdata);
  // Userdata is null from the move above until it is put back, so this call takes the path without
  // settings.
  const TNewTextFont font = DefaultNewTextFont();
  EXPECT_EQ(font.Family, QStringLiteral("Arial, Helvetica, sans-serif"));
  EXPECT_EQ(font.Size, 36);
  // Leaving out the font argument has to mean this same default font.
  EXPECT_EQ(DefaultTextHTML(TTextTemplate::Left, QStringLiteral("x")),
            DefaultTextHTML(TTextTemplate::Left, QStringLiteral("x"), font));
  // The checks above are EXPECTs, which carry on after a failure, so this line is reached. An
  // ASSERT there could return first and leave the later tests in the program without settings.
  Userdata = std::move(saved);
}

TEST(InsertFormats, ATableHasEqualColumnsOfEmptyParagraphsAndPaddingOnlyWhereItIsNotOne) {
  // The column width is a whole percentage, cut and not rounded: 100 / 3 gives 33. A padding of 1
  // is left out of the style, so none shows here.
  const QString cell = QStringLiteral(
      "<td style=\"vertical-align:top;border:1px solid #000000;border-collapse:collapse;width:33%\">"
      "<p style=\"font-family:Georgia, serif;font-size:28px\">&nbsp;</p></td>");
  const QString row = QStringLiteral("<tr>") + cell + cell + cell + QStringLiteral("</tr>");
  EXPECT_EQ(TableHTML(2, 3, 1, kGeorgia),
            QStringLiteral("<body><table style=\"width:100%;border:1px solid #000000;border-collapse:collapse\">") + row +
                row + QStringLiteral("</table></body>"));
  struct TRow {
    int Rows, Cols, Padding;
    const char* Holds;
    bool Expected;
  };
  // The closing quote in a fragment ties it to the end of a cell's style. The table's own style
  // also holds "width:100%", but followed by a semicolon, so the row with no columns can match
  // only through its one cell. Seven columns give 100 / 7, cut to 14. With no rows there is no
  // "<tr>" at all.
  const TRow rows[] = {
      {1, 2, 4, "width:50%;padding:4px\"", true},
      {1, 2, 0, "width:50%;padding:0px\"", true},
      {1, 2, 1, "padding", false},
      // No columns would divide by zero: one column of the full width.
      {1, 0, 1, "width:100%\"", true},
      {1, 7, 1, "width:14%\"", true},
      {0, 3, 1, "<tr>", false},
  };
  for (const TRow& r : rows)
    EXPECT_EQ(TableHTML(r.Rows, r.Cols, r.Padding, kGeorgia).contains(QString::fromLatin1(r.Holds)), r.Expected)
        << r.Rows << "x" << r.Cols << " padding " << r.Padding << ": " << r.Holds;
  EXPECT_EQ(TableHTML(3, 1, 1, kGeorgia).count(QStringLiteral("<tr>")), 3);
}

TEST(InsertFormats, DefaultStyleNamesFollowTheClassWordAndTheStepType) {
  TVEKCanvas canvas(nullptr);
  // The step objects differ in their type alone, and the type is what picks the number at the end
  // of the style name: 1 for StepDrop, 4 for StepRect, 5 for StepCustom.
  auto step = [&canvas](TVEKStepCallout::TStepType type) {
    auto* s = new TVEKStepCallout(&canvas);
    s->SetStepType(type);
    return s;
  };
  struct TRow {
    std::function<TVEKObject*()> Make;
    const char* Name;
  };
  const TRow rows[] = {
      {[&canvas] { return new TVEKShape(&canvas); }, "DEFAULTSTYLE_ZORBIX_SHAPE"},
      {[&canvas] { return new TVEKText(&canvas); }, "DEFAULTSTYLE_ZORBIX_TEXT"},
      {[&canvas] { return new TVEKLine(&canvas); }, "DEFAULTSTYLE_ZORBIX_LINE"},
      {[&canvas] { return new TVEKCalloutShape(&canvas); }, "DEFAULTSTYLE_ZORBIX_CALLOUTSHAPE"},
      {[=] { return step(TVEKStepCallout::TStepType::StepDrop); }, "DEFAULTSTYLE_ZORBIX_STEPCALLOUT1"},
      {[=] { return step(TVEKStepCallout::TStepType::StepRect); }, "DEFAULTSTYLE_ZORBIX_STEPCALLOUT4"},
      {[=] { return step(TVEKStepCallout::TStepType::StepCustom); }, "DEFAULTSTYLE_ZORBIX_STEPCALLOUT5"},
  };
  for (const TRow& row : rows) {
    // An object is made when its row's turn comes and deleted at the end of the pass, so it is
    // gone before the canvas, which was declared earlier and is destroyed later.
    std::unique_ptr<TVEKObject> o(row.Make());
    EXPECT_EQ(GetDefaultStyleName(o.get()), QString::fromLatin1(row.Name));
  }
}

TEST(InsertFormats, CopiedObjectsAreNamedByTheirKind) {
  TVEKCanvas canvas(nullptr);
  struct TRow {
    std::function<TVEKObject*()> Make;
    const char* Name;
  };
  // A pointer, so that the lambdas can capture it by value and stay short.
  TVEKCanvas* c = &canvas;
  // Bitmap and SVG pictures share the base name "Image1", while a marker line is a "Highlight1"
  // and a marker a "Marker1".
  const TRow rows[] = {
      {[c] { return new TVEKFrame(c); }, "Slide1"},         {[c] { return new TVEKTable(c); }, "Table1"},
      {[c] { return new TVEKText(c); }, "Text1"},           {[c] { return new TVEKImage(c); }, "Image1"},
      {[c] { return new TVEKSvgImage(c); }, "Image1"},      {[c] { return new TVEKCursor(c); }, "Cursor1"},
      {[c] { return new TVEKSpotlight(c); }, "Spotlight1"}, {[c] { return new TVEKMarkerLine(c); }, "Highlight1"},
      {[c] { return new TVEKMarker(c); }, "Marker1"},       {[c] { return new TVEKLine(c); }, "Line1"},
      {[c] { return new TVEKStepCallout(c); }, "Step1"},    {[c] { return new TVEKCalloutShape(c); }, "Callout1"},
      {[c] { return new TVEKShape(c); }, "Shape1"},         {[c] { return new TVEKGroup(c); }, "Group1"},
      {[c] { return new TVEKWebFrame(c); }, "WebFrame1"},
  };
  for (const TRow& row : rows) {
    std::unique_ptr<TVEKObject> o(row.Make());
    EXPECT_EQ(InsertBaseName(o.get()), QString::fromLatin1(row.Name)) << row.Name;
  }
}

TEST(InsertFormats, WebFrameClassesFollowTheContentTypeAndThePlayButton) {
  struct TRow {
    int Type;
    const char* Current;
    bool Play;
    const char* Expected;
  };
  // Types 0, 1 and 2 replace whatever class was there, so "old" gives way to "youtube"; type 3
  // keeps the current one. The play button adds a second word, with no leading space when the
  // class before it is empty.
  const TRow rows[] = {
      {0, "old", false, "youtube"},     {0, "", true, "youtube playbutton"}, {1, "", true, "vimeo playbutton"},
      {2, "x", false, "vyrelo"},        {3, "mine", false, "mine"},          {3, "mine", true, "mine playbutton"},
      {3, "", true, "playbutton"},
  };
  for (const TRow& r : rows)
    EXPECT_EQ(WebFrameClasses(r.Type, QString::fromLatin1(r.Current), r.Play), QString::fromLatin1(r.Expected))
        << r.Type << r.Current << r.Play;
}

TEST(InsertFormats, TableSizesAreKeptToWhatATableTakes) {
  struct TRow {
    const char* Rows;
    const char* Cols;
    const char* Padding;
    int ExpectRows, ExpectCols, ExpectPadding;
  };
  // Columns are held to 1 to 200, so 0 and -3 become 1 and 100000 becomes 200. Rows have the same
  // upper limit but may be 0. A negative padding becomes 0. Text that is no number falls back to 3
  // rows, 3 columns and a padding of 1.
  const TRow rows[] = {
      {"2", "0", "1", 2, 1, 1},       {"2", "-3", "1", 2, 1, 1},       {"2", "1", "1", 2, 1, 1},
      {"2", "200", "1", 2, 200, 1},   {"2", "100000", "1", 2, 200, 1}, {"100000", "2", "-4", 200, 2, 0},
      {"x", "", "?", 3, 3, 1},        {"0", "3", "1", 0, 3, 1},
  };
  for (const TRow& r : rows) {
    // Names the three inputs in a failure message, since the checks below would otherwise report
    // bare numbers.
    SCOPED_TRACE(std::string(r.Rows) + "/" + r.Cols + "/" + r.Padding);
    const auto size = InsertTableSize(QString::fromLatin1(r.Rows), QString::fromLatin1(r.Cols),
                                      QString::fromLatin1(r.Padding));
    EXPECT_EQ(size.Rows, r.ExpectRows);
    EXPECT_EQ(size.Cols, r.ExpectCols);
    EXPECT_EQ(size.Padding, r.ExpectPadding);
  }
}

}  // namespace
