// The text section's code button, driven through its menu: which text is highlighted, how pasted line
// numbers are taken, the exact HTML the shape gets in light and dark, and what a failure leaves.
#include "editor/dialogs/format_object.h"

#include "editor/dialogs/drop_down_button.h"
#include "editor/editing/rich_text_editor.h"
#include "editor/shell/userdata.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "format_panel_fixture.h"
#include "platform/error_sink.h"
#include "platform/highlight/syn_highlighter.h"
#include "platform/html/html_document.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace {

using zbtest::StateOf;
using zbtest::TPanelFixture;

// Highlights code held in text shapes by clicking through the panel's language menu, and checks
// the HTML, the saved records and the undo depth that result. While a test runs, the process-wide
// Userdata and error sink are replaced by ones the fixture owns, so stored choices and reported
// errors can be read without touching the real settings. A test makes a shape from plain lines,
// adds settings to Userdata, loads the section with SelectText, and then calls Highlight. The base
// fixture is built before the swap and destroyed after it is undone, so the panel's own
// construction and destruction see the previous Userdata.
struct TCodeFixture : TPanelFixture {
  QTemporaryDir SettingsDir;
  std::unique_ptr<TUserdata> Previous;
  TErrorSink PreviousSink;
  QStringList Errors;
  TCodeFixture() {
    Previous = std::move(Userdata);
    Userdata = std::make_unique<TUserdata>(SettingsDir.filePath(QStringLiteral("bin/Zorbix")));
    // The sink captures this fixture and appends to Errors, so it must not stay installed once the
    // fixture is gone.
    PreviousSink = SetErrorSink([this](const QString& text) { Errors << text; });
  }
  ~TCodeFixture() {
    // The sink goes back first, while Errors still exists. Members are destroyed only after this
    // body, so the temporary settings folder is still there when the next line destroys the test's
    // Userdata.
    SetErrorSink(PreviousSink);
    Userdata = std::move(Previous);
  }
  TVEKText* Text(const QString& name, const QString& plain, const TRectF& r = TRectF(20, 20, 320, 220)) {
    auto* t = Make<TVEKText>(name, r);
    QString body;
    // Splitting keeps empty parts, so "a\n\nb" gives three paragraphs, the middle one holding only
    // &nbsp;. Escaping keeps a "<" in the code as text instead of letting it start a tag.
    for (const QString& line : plain.split(QLatin1Char('\n')))
      body += QStringLiteral("<p>") + (line.isEmpty() ? QStringLiteral("&nbsp;") : line.toHtmlEscaped()) + QStringLiteral("</p>");
    t->SetHTML(QStringLiteral("<body>") + body + QStringLiteral("</body>"));
    return t;
  }
  // The section is loaded after the selection is made, and its heading is opened last so that the
  // code button can be clicked. An ASSERT that fails inside these helpers ends only the helper;
  // the test itself goes on.
  void SelectText(std::initializer_list<TVEKObject*> objects) {
    Select(objects);
    Panel->InitText(&Selection());
    Expand(Panel->lblTextFormat);
  }
  // Finds an item by its exact visible text. A missing one is recorded as a failure and returned
  // as null, since a function with a return value cannot use ASSERT.
  QAction* Item(const QString& text) {
    for (QAction* a : Panel->popCodeHighlight->actions())
      if (a->text() == text) return a;
    ADD_FAILURE() << "no item " << text.toStdString();
    return nullptr;
  }
  // Goes through the real button and popup. The popup must be showing before the item's rectangle
  // is used as the place to click.
  void Highlight(const QString& language) {
    QAction* a = Item(language);
    ASSERT_NE(a, nullptr);
    Driver.Click(Panel->btnCodeHighlight);
    ASSERT_TRUE(Panel->popCodeHighlight->isVisible());
    Driver.Click(Panel->popCodeHighlight, Panel->popCodeHighlight->actionGeometry(a).center());
  }
  // The shape's stored body, its lines joined.
  static QString Body(const TVEKTextShape* t) { return t->BodyHTML(); }
};

TEST(FormatTextCode, Menu_ConfigureASeparatorAndTheLanguages_TheLastOneChecked) {
  TCodeFixture f;
  // The stored name is in lower case while the item reads "Python", so the expected check mark
  // holds only if the two are matched without regard to case. The setting has to be in place
  // before the menu is built.
  Userdata->SYN.Add(QStringLiteral("SynLastHighlighter=python"));
  f.Panel->BuildCodeMenu();
  const QList<QAction*> items = f.Panel->popCodeHighlight->actions();
  // Fourteen is the configure item, the separator and the twelve languages listed at the end of
  // the test. Stopping here on a shorter menu also protects the indexing that follows.
  ASSERT_GE(items.size(), 14);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Configure Syntax Highlighters"));
  EXPECT_TRUE(items[1]->isSeparator());
  QStringList names;
  // Each language is compared with the expected state, so a second checked item fails as well as a
  // missing check on Python.
  for (qsizetype i = 2; i < items.size(); ++i) {
    names << items[i]->text();
    EXPECT_EQ(items[i]->isChecked(), items[i]->text() == QStringLiteral("Python")) << names.last().toStdString();
  }
  for (const char* n : {"C/C++", "C#", "Java", "JavaScript", "Python", "Pascal", "PHP", "SQL", "HTML", "XML", "CSS", "Shell Script"})
    EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
}

TEST(FormatTextCode, NumberedLines_LoseTheirNumbers_AndTheExportCountsOnFromThem) {
  struct Case {
    const char* text;
    const char* numbers;   // the line numbers written, in order
    const char* contains;  // the code as it shows
    const char* absent;
  };
  // The first line's number starts the count and later ones are dropped. "10 x" followed by a bare
  // "y" gives 10 and 11. In the last case the empty line takes 8, so the line that came in as "8
  // int b;" is written as 9. The bytes C2 A0 are a no-break space in UTF-8, which must be accepted
  // after a number like a plain space.
  const Case cases[] = {
      {"1 int a;\n2 int b;", "1,2", "</span> int a;</p>", "1 int"},
      {"10 x\ny", "10,11", "10</span> x</p>", nullptr},
      {"7\xC2\xA0int a;\n\n8 int b;", "7,8,9", "</span> int a;</p>", "7\xC2\xA0int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TCodeFixture f;
    auto* t = f.Text(QStringLiteral("T"), QString::fromUtf8(c.text));
    f.SelectText({t});
    // The expected fragments have "int" directly after the number's closing tag, so they need a
    // language that leaves int unmarked. C/C++ would put a span between them.
    f.Highlight(QStringLiteral("Shell Script"));
    const QString body = TCodeFixture::Body(t);
    QStringList numbers;
    const QString mark = QStringLiteral("<span style=\"color:#808080\">");
    // Collects the text of each span in the line number colour, up to the next tag. Any &nbsp;
    // inside the span is removed so that only the digits are compared.
    for (qsizetype at = body.indexOf(mark); at >= 0; at = body.indexOf(mark, at + 1)) {
      const qsizetype from = at + mark.size();
      numbers << body.mid(from, body.indexOf(QLatin1Char('<'), from) - from).remove(QStringLiteral("&nbsp;"));
    }
    EXPECT_EQ(numbers.join(QLatin1Char(',')), QString::fromLatin1(c.numbers)) << body.toStdString();
    EXPECT_TRUE(body.contains(QString::fromUtf8(c.contains))) << body.toStdString();
    if (c.absent) {
      EXPECT_FALSE(body.contains(QString::fromUtf8(c.absent))) << body.toStdString();
    }
  }
}

TEST(FormatTextCode, TwoObjectsSelected_OnlyTheChoiceAndTheChecksChange) {
  TCodeFixture f;
  auto* a = f.Text(QStringLiteral("A"), QStringLiteral("int a;"));
  auto* b = f.Text(QStringLiteral("B"), QStringLiteral("int b;"), TRectF(20, 250, 320, 290));
  // Taken before the panel sees the shape, so a change made merely by loading the section would
  // show up too.
  const QByteArray before = StateOf(a);
  f.SelectText({a, b});
  f.Highlight(QStringLiteral("Java"));
  // The choice is stored under the item's visible text even though no shape was written.
  EXPECT_EQ(Userdata->SYN.Values(QStringLiteral("SynLastHighlighter")), QStringLiteral("Java"));
  EXPECT_TRUE(f.Item(QStringLiteral("Java"))->isChecked());
  EXPECT_FALSE(f.Item(QStringLiteral("C/C++"))->isChecked());
  // A second choice must move the check mark, not add another one.
  f.Highlight(QStringLiteral("C/C++"));
  EXPECT_FALSE(f.Item(QStringLiteral("Java"))->isChecked());
  EXPECT_EQ(StateOf(a), before);
  EXPECT_EQ(f.UndoDepth(), 0);
}

// The exact fragment a text shape gets: the font of the settings in pixels, the text colour, the line
// numbers' colour, and the kinds' spans; markup in the code is text.
TEST(FormatTextCode, GoldenHtml_CppAndPython_LightAndDark) {
  struct Case {
    const char* language;
    const char* code;
    bool dark;
    const char* html;
  };
  // The strings are compared whole, including the \r\n line ends and the missing one after the
  // closing div. One space follows the number and each pair of indenting spaces becomes "&nbsp; ",
  // so two spaces give " &nbsp; " and four give " &nbsp; &nbsp; ". Dark mode changes the text and
  // line number colours; the keyword colour is the same in both cases.
  const Case cases[] = {
      {"C/C++", "if (a < b && c) // \"x\"\n  return 0x1F;", false,
       "<div style=\"font-family:'Courier New',Courier,monospace;font-size:12px;color:#000000\">\r\n"
       "<p><span style=\"color:#808080\">1</span> <span style=\"color:#000080;font-weight:bold;\">if</span> "
       "(a &lt; b &amp;&amp; c) <span style=\"color:#008000;font-style:italic;\">// &quot;x&quot;</span></p>\r\n"
       "<p><span style=\"color:#808080\">2</span> &nbsp; <span style=\"color:#000080;font-weight:bold;\">return</span> "
       "<span style=\"color:#4169E1;\">0x1F</span>;</p>\r\n"
       "</div>"},
      {"Python", "def f(x):\n    return 'a < b'", true,
       "<div style=\"font-family:'Courier New',Courier,monospace;font-size:12px;color:#FFFFFF\">\r\n"
       "<p><span style=\"color:#D3D3D3\">1</span> <span style=\"color:#000080;font-weight:bold;\">def</span> "
       "<span style=\"color:#800080;font-weight:bold;\">f</span>(x):</p>\r\n"
       "<p><span style=\"color:#D3D3D3\">2</span> &nbsp; &nbsp; <span style=\"color:#000080;font-weight:bold;\">return</span> "
       "<span style=\"color:#4169E1;\">&#39;a &lt; b&#39;</span></p>\r\n"
       "</div>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    TCodeFixture f;
    // Each case has its own fixture and Userdata, so the dark setting does not carry over to
    // another case.
    if (c.dark) Userdata->SYN.Add(QStringLiteral("SynFormatDarkMode=1"));
    auto* t = f.Text(QStringLiteral("T"), QString::fromUtf8(c.code));
    f.SelectText({t});
    f.Highlight(QString::fromLatin1(c.language));
    EXPECT_EQ(TCodeFixture::Body(t).toStdString(), std::string(c.html));

    // Saved and read back, the shape keeps the fragment and its text.
    TMemoryStream saved;
    {
      TVEKWriter writer(&f.Canvas());
      ASSERT_TRUE(writer.SaveToStream(saved, nullptr));
    }
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    {
      TVEKReader reader(canvas.get());
      // Writing has moved the stream's position, so it goes back to the start for the reader.
      saved.SetPosition(0);
      ASSERT_TRUE(reader.LoadFromStream(saved));
    }
    // The cast gives null both for a name that was not found and for an object of another type, so
    // the next check covers the two.
    auto* loaded = dynamic_cast<TVEKTextShape*>(canvas->FindComponent(QStringLiteral("T")));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->BodyHTML().toStdString(), std::string(c.html));
    EXPECT_EQ(loaded->GetPlainTextRaw(0, false), t->GetPlainTextRaw(0, false));
  }
}

TEST(FormatTextCode, OneStep_UndoAndRedoGiveTheExactRecords_AndTheTextStaysWhole) {
  TCodeFixture f;
  // The emoji takes two UTF-16 units in a QString, the other characters one each. A span boundary
  // placed inside that pair would damage the text.
  const QString code = QString::fromUtf8("s = \"ü 日本 😀\"  # größer");
  auto* t = f.Text(QStringLiteral("T"), code);
  f.SelectText({t});
  const QByteArray before = StateOf(t);
  f.Highlight(QStringLiteral("Python"));
  const QByteArray after = StateOf(t);
  // Without a real change here, the undo and redo comparisons below would pass for a highlight
  // that did nothing.
  EXPECT_NE(after, before);
  // The line number and its space become part of the shape's text; the code after them must match
  // character for character.
  EXPECT_EQ(t->GetPlainTextRaw(0, false), QStringLiteral("1 ") + code);
  EXPECT_EQ(f.UndoDepth(), 1);
  f.Stack().Undo();
  EXPECT_EQ(StateOf(t), before);
  f.Stack().Redo();
  EXPECT_EQ(StateOf(t), after);
  EXPECT_TRUE(f.Errors.isEmpty()) << f.Errors.join(QLatin1Char('\n')).toStdString();
}

TEST(FormatTextCode, AFailingTokenizer_LeavesTheTextAndTheUndoStack) {
  TCodeFixture f;
  auto* t = f.Text(QStringLiteral("T"), QStringLiteral("int a;"));
  f.SelectText({t});
  const QByteArray before = StateOf(t);
  // The return type is spelled out because a lambda that only throws would otherwise be deduced to
  // return void.
  const TSynTokenizer previous = SetSynTokenizer([](const TSynCustomHighlighter&, const QStringList&) -> std::vector<TSynLine> {
    throw ESynHighlightError(QStringLiteral("no definition"));
  });
  f.Highlight(QStringLiteral("C/C++"));
  // Put back before the checks, so that a failing ASSERT below cannot leave the throwing tokenizer
  // installed for later tests.
  SetSynTokenizer(previous);
  EXPECT_EQ(StateOf(t), before);
  EXPECT_EQ(f.UndoDepth(), 0);
  // The exception must end as exactly one reported error and not reach the test.
  ASSERT_EQ(f.Errors.size(), 1);
  EXPECT_TRUE(f.Errors[0].contains(QStringLiteral("no definition")));
}

TEST(FormatTextCode, WhileEditing_TheSelectedTextIsReplacedAtTheCursor_UntilApplyWritesIt) {
  TCodeFixture f;
  Userdata->SYN.Add(QStringLiteral("SynFormatLine=0"));
  auto* t = f.Text(QStringLiteral("T"), QStringLiteral("before int x; after"));
  f.SelectText({t});
  f.Selection().StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  auto* editor = dynamic_cast<TVEKTextEditor*>(f.Selection().Editor());
  ASSERT_NE(editor, nullptr);
  TVEKHtmlEditor* html = editor->HtmlEditor();
  TElement* text = nullptr;
  // Walks the document in order from the root and stops at the first text element.
  for (TElement* e = html->Doc().Root(); e && !text; e = e->NextElement())
    if (e->IsText()) text = e;
  ASSERT_NE(text, nullptr);
  // Positions count from 1 and the end is exclusive: "before " has seven characters, so "int x;"
  // starts at 8 and, being six long, ends at 14.
  html->SetSelection(text, 8, text, 14);
  ASSERT_EQ(html->SelectedText(), QStringLiteral("int x;"));
  f.Highlight(QStringLiteral("C/C++"));
  // The same editor must still be open, with its change not yet on the undo stack. EndEdit(true)
  // then writes the shape as one step.
  EXPECT_EQ(f.Selection().Editor(), editor);
  EXPECT_EQ(f.UndoDepth(), 0);
  EXPECT_TRUE(html->HTML().contains(QStringLiteral("int</span>"))) << html->HTML().toStdString();
  f.Selection().EndEdit(true);
  EXPECT_TRUE(t->GetPlainTextRaw(0, false).contains(QStringLiteral("before")));
  EXPECT_TRUE(t->GetPlainTextRaw(0, false).contains(QStringLiteral("after")));
  EXPECT_TRUE(t->BodyHTML().contains(QStringLiteral("int</span>"))) << t->BodyHTML().toStdString();
  EXPECT_EQ(f.UndoDepth(), 1);
}

}  // namespace
