// The text format of the selection: merged over the selected text shapes, and applied to them.
#include "editor/editing/selection.h"

#include "editing_test_support.h"
#include "engine/model/image.h"
#include "engine/model/text_shape.h"

#include <gtest/gtest.h>

namespace {

using zbtest::TEditing;

TVEKText* Html(TEditing& e, const QString& name, const QString& html) {
  auto* t = e.Make<TVEKText>(name);
  t->SetHTML(html);
  return t;
}

// Each call fills a new format, so a value left from an earlier reading cannot hide a field that
// GetTextFormat did not set.
TVEKTextFormat Read(TEditing& e) {
  TVEKTextFormat f;
  e.Selection->GetTextFormat(f);
  return f;
}

// Both paragraphs carry the same style, so a merge over them agrees on each field the tests read.
const QString kBold12 = QStringLiteral(
    "<p style=\"text-align:left;font-size:12px;font-weight:bold\">one two</p>"
    "<p style=\"text-align:left;font-size:12px;font-weight:bold\">three</p>");

TEST(SelectionTextFormat, OneShape_UniformAndMixed) {
  TEditing e;
  e.Select({Html(e, "A", kBold12)});
  TVEKTextFormat f = Read(e);
  EXPECT_EQ(f.Align, 0);
  EXPECT_EQ(f.FontSize, 12);
  EXPECT_EQ(f.bold, 1);
  EXPECT_EQ(f.italic, 0);
  EXPECT_EQ(f.LineStyle, QStringLiteral("html/body/p"));

  e.Select({Html(e, "B",
                 "<p style=\"font-size:12px;font-weight:bold\">one <span style=\"font-weight:normal\">two</span></p>")});
  f = Read(e);
  // -1 means the text disagrees: the first word is bold and the span is not. The span says nothing
  // of its size and inherits 12 from its paragraph, so FontSize stays uniform.
  EXPECT_EQ(f.bold, -1);
  EXPECT_EQ(f.FontSize, 12);
}

TEST(SelectionTextFormat, SeveralShapes) {
  struct Case {
    const char* what;
    QString first, second;
    Integer size;
    QString lineStyle;
  };
  // The two fields mark a disagreement differently: FontSize turns to -1, LineStyle to "*".
  // Paragraph against heading leaves the size at 20, since each field is merged by itself.
  const Case cases[] = {
      {"12 and 20", "<p style=\"font-size:12px\">a</p>", "<p style=\"font-size:20px\">b</p>", -1, "html/body/p"},
      // A field found mixed in one shape stays mixed for the whole selection.
      {"mixed then 20", "<p><span style=\"font-size:12px\">a</span><span style=\"font-size:14px\">b</span></p>",
       "<p style=\"font-size:20px\">b</p>", -1, "html/body/p"},
      {"p against h1", "<p style=\"font-size:20px\">a</p>", "<h1 style=\"font-size:20px\">b</h1>", 20, "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TEditing e;
    e.Select({Html(e, "A", c.first), Html(e, "B", c.second)});
    const TVEKTextFormat f = Read(e);
    EXPECT_EQ(f.FontSize, c.size);
    EXPECT_EQ(f.LineStyle, c.lineStyle);
  }
}

TEST(SelectionTextFormat, PicturesAreSkipped_AndNoTextLeavesEverythingUnset) {
  TEditing e;
  auto* picture = e.Make<TVEKImage>("P");
  e.Select({picture});
  const TVEKTextFormat none = Read(e);
  EXPECT_TRUE(none.LineStyle.isEmpty());
  EXPECT_TRUE(none.FontName.isEmpty());
  // -1 also stands for a field no text has filled. An empty LineStyle, where a mixed one would
  // read "*", shows that nothing was merged.
  EXPECT_EQ(none.FontSize, -1);
  EXPECT_EQ(none.Align, -1);
  EXPECT_EQ(none.bold, -1);
  EXPECT_EQ(none.Color, -1);
  e.Select({picture, Html(e, "A", kBold12)});
  // The picture comes first in the selection yet adds no value of its own, so 12 is not turned
  // into -1.
  EXPECT_EQ(Read(e).FontSize, 12);
  EXPECT_TRUE(e.Selection->GetIsAllSelected());
}

TEST(SelectionTextFormat, SetTextFormat_OnEverySelectedShapeOrOne) {
  TEditing e;
  auto* a = Html(e, "A", "<p style=\"font-size:12px\">a</p>");
  auto* b = Html(e, "B", "<p style=\"font-size:12px\">b</p>");
  e.Select({a, b});
  TVEKTextFormat f;
  ClearTextFormat(f);
  f.bold = 1;
  e.Selection->SetTextFormat(f);
  EXPECT_EQ(Read(e).bold, 1);
  f.bold = 0;
  // Naming a shape limits the change to it. A now has 0 and B still 1, so the pair reads -1, and
  // selecting B alone below shows its 1 untouched.
  e.Selection->SetTextFormat(f, a);
  EXPECT_EQ(Read(e).bold, -1);
  e.Select({b});
  EXPECT_EQ(Read(e).bold, 1);
}

TEST(SelectionTextFormat, SetTextFormat_ClosesAnOpenEditorAndOpensItAgain) {
  TEditing e;
  auto* t = e.Make<TVEKText>("T");
  t->SetIsHTML(false);
  t->SetPlainText(QStringLiteral("plain"));
  t->SetHTML(t->HTML());
  e.Select({t});
  e.Selection->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  ASSERT_NE(e.Selection->Editor(), nullptr);
  const TVEKCustomInplaceEditor* first = e.Selection->Editor();
  TVEKTextFormat f;
  ClearTextFormat(f);
  f.Align = 2;
  e.Selection->SetTextFormat(f);
  EXPECT_TRUE(e.Selection->IsEditing());
  // The old pointer is compared and not followed, since the first editor may be gone by now.
  EXPECT_NE(e.Selection->Editor(), first);
  TVEKTextFormat read;
  t->GetPlainTextFormat(read);
  EXPECT_EQ(read.Align, 2);
  e.Selection->EndEdit(false);
  TComponent::FlushReleased();
}

}  // namespace
