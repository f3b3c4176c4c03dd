/*
 * Drives an HTML editor through keys, mouse, clipboard and direct calls, and compares the HTML it
 * writes, its caret and its selection with what is expected. Most tests use a fixture that loads a
 * document and finds places in it by their text. Positions count UTF-16 units from 1 within one
 * text node, so 1 is in front of the first character. The clipboard service is shared by the whole
 * process, so the fixture swaps in its own and puts the old one back. Tests that need a scene or a
 * subclass build their editor themselves.
 */
#include "platform/html/html_editor.h"

#include "platform/clipboard.h"
#include "platform/html/html_edit_tree.h"
#include "platform/html/html_layout.h"
#include "platform/input_dispatcher.h"
#include "platform/layout.h"
#include "platform/virtual_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "../html_test_print.h"

namespace {

// The tests that look at coordinates and styles lean on this sheet: without the zero margin the
// caret at a line's start would not be within 2 of the left edge, and the font name is what
// CurrentStyle must report for text that sets none.
const char kSheet[] = "body { font-family: DejaVu Sans; font-size: 16px; margin: 0 }";

// An editor 400 wide on a document, with the clipboard in memory.
struct TEditorFixture {
  THtmlEditor ed;
  std::unique_ptr<IClipboardService> oldClipboard;

  // InstallClipboardService hands back the service it replaces, which is kept for the destructor.
  // The style sheet goes in before the HTML, so the document is loaded with its final font.
  explicit TEditorFixture(const QString& html) {
    oldClipboard = InstallClipboardService(std::make_unique<TMemoryClipboardService>());
    ed.SetSize(400, 300);
    ed.Panel().Styles().SetText(QString::fromLatin1(kSheet));
    ed.SetHTML(html);
  }
  // The body of a destructor runs before the members are destroyed, so the old service is back in
  // place while the editor still exists. The in-memory service is returned here and freed as the
  // discarded result.
  ~TEditorFixture() { InstallClipboardService(std::move(oldClipboard)); }

  // The text node holding Needle (the Nth such), and the position K characters into the needle.
  THtPosition At(const QString& needle, int k = 0, int nth = 0) {
    // Walks the nodes in document order and looks at one text node at a time, so a needle split
    // over two runs is not found. The short circuit lowers nth only on a node that holds the
    // needle. In "Hello world", "world" is at index 6, so with k = 2 the position is 6 + 1 + 2 =
    // 9. A miss is recorded as a failure and gives an empty position, and the test goes on.
    for (TElement* e = ed.Doc().Root(); e; e = e->NextElement())
      if (e->IsText()) {
        const int i = int(static_cast<TTextElement*>(e)->Text().indexOf(needle));
        if (i >= 0 && nth-- == 0) return THtPosition{e, i + 1 + k, false};
      }
    ADD_FAILURE() << "no text " << needle.toStdString();
    return {};
  }
  void Caret(const QString& needle, int k = 0) {
    const THtPosition p = At(needle, k);
    ed.SetCaret(p.Element, p.Pos);
  }
  // Selects from K1 characters into the first needle to K2 characters into the second.
  void Select(const QString& a, int k1, const QString& b, int k2) {
    // Both places are looked up before the caret moves. The first call puts the caret down as the
    // fixed end, and the last argument of the second extends the selection from there.
    const THtPosition p = At(a, k1), q = At(b, k2);
    ed.SetCaret(p.Element, p.Pos);
    ed.SetCaret(q.Element, q.Pos, false, true);
  }
  // KeyDown takes the key and the character by reference and may change them, so it gets local
  // copies. A test that must see what became of the key calls KeyDown itself.
  void Key(Word key, TShiftState shift = {}, QChar ch = {}) {
    QChar c = ch;
    ed.KeyDown(key, c, shift);
  }
  // Sends one key press per UTF-16 unit, with key code 0 so that just the character counts. A
  // character outside the basic plane therefore arrives as two presses.
  void Type(const QString& text) {
    for (QChar c : text) Key(0, {}, c);
  }
  QString Html() const { return ed.HTML(); }
};

// Three rows of three cells, a to i in reading order, so the letters left in the result show which
// cells went.
const char kTable3[] =
    "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td></tr>"
    "<tr><td>g</td><td>h</td><td>i</td></tr></table>";

}  // namespace

TEST(HtmlEditor, EditsGiveTheExactHtml) {
  // Each row loads its HTML into a new editor, runs the edit and compares the whole document, so a
  // stray attribute, an empty run or a changed neighbour fails the case too.
  struct Case {
    const char* name;
    const char* html;
    std::function<void(TEditorFixture&)> edit;
    const char* expected;
  };
  const Case cases[] = {
      {"typing inside a bold run", "<p>Some <b>bold</b> text</p>",
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("bold"), 2);
         f.Type(QStringLiteral("X"));
       },
       "<p>Some <b>boXld</b> text</p>"},
      {"Enter in mid paragraph", "<p style=\"color:red;\">Hello world</p>",
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("world"));
         f.Key(vk::Return);
       },
       "<p style=\"color:red;\">Hello </p><p style=\"color:red;\">world</p>"},
      {"Enter keeps the inline style", "<p><b>Hello world</b></p>",
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("world"));
         f.Key(vk::Return);
         f.Type(QStringLiteral("X"));
       },
       "<p><b>Hello </b></p><p><b>Xworld</b></p>"},
      {"Enter at the end makes an empty paragraph", "<p>One</p>",
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("One"), 3);
         f.Key(vk::Return);
       },
       "<p>One</p><p>&nbsp;</p>"},
      {"typing replaces an empty paragraph's space", "<p>One</p>",
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("One"), 3);
         f.Key(vk::Return);
         f.Type(QStringLiteral("Two"));
       },
       "<p>One</p><p>Two</p>"},
      {"Backspace at the start of the second joins", "<p>One</p><p>Two</p>",
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("Two"));
         f.Key(vk::Back);
       },
       "<p>OneTwo</p>"},
      {"Delete at the end of the first joins", "<p>One</p><p><i>Two</i></p>",
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("One"), 3);
         f.Key(vk::Delete);
       },
       "<p>One<i>Two</i></p>"},
      {"Backspace removes one character", "<p>Hello</p>",
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("Hello"), 5);
         f.Key(vk::Back);
         f.Key(vk::Back);
       },
       "<p>Hel</p>"},
      {"deleting a selection across two paragraphs", "<p>Hello world</p><p>Second line</p>",
       [](TEditorFixture& f) {
         // The selection runs from position 7 of the first paragraph to position 4 of the second.
         // What is left, "Hello " and "ond line", becomes one paragraph, as the break between them
         // was selected too.
         f.Select(QStringLiteral("world"), 0, QStringLiteral("Second"), 3);
         f.Key(vk::Delete);
       },
       "<p>Hello ond line</p>"},
      {"Shift+Enter breaks the line", "<p>Hello world</p>",
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("world"));
         f.Key(vk::Return, TShiftState::ssShift);
       },
       "<p>Hello <br>world</p>"},
      {"bold on part of a word", "<p>Hello</p>",
       [](TEditorFixture& f) {
         f.Select(QStringLiteral("Hello"), 1, QStringLiteral("Hello"), 4);
         f.ed.SetBold(true);
       },
       "<p>H<span style=\"font-weight:bold;\">ell</span>o</p>"},
      {"underline off inside an underlined run", "<p><u>Hello</u></p>",
       [](TEditorFixture& f) {
         // In CSS an underline set on an ancestor is drawn through its descendants, and a
         // descendant's "none" cannot take it away. The u element therefore has to be split in
         // three, with the middle part moved outside it.
         f.Select(QStringLiteral("Hello"), 1, QStringLiteral("Hello"), 4);
         f.ed.SetUnderline(false);
       },
       "<p><u>H</u><span style=\"text-decoration:none;\">ell</span><u>o</u></p>"},
      {"a colour on two paragraphs", "<p>One</p><p>Two</p>",
       [](TEditorFixture& f) {
         // The selection crosses a paragraph border, and a span cannot hold paragraphs, so each
         // paragraph gets its own. The colour is ARGB: the top byte FF is opaque and is not
         // written to the HTML.
         f.Select(QStringLiteral("One"), 2, QStringLiteral("Two"), 1);
         f.ed.SetTextColor(0xFFFF0000);
       },
       "<p>On<span style=\"color:#FF0000;\">e</span></p><p><span style=\"color:#FF0000;\">T</span>wo</p>"},
      {"centred alignment", "<p>One</p><p>Two</p>",
       [](TEditorFixture& f) {
         // With no selection, a paragraph property applies to the paragraph the caret is in, and
         // the first one stays as it was.
         f.Caret(QStringLiteral("Two"), 1);
         f.ed.SetAlignment(THAlign::thCenter);
       },
       "<p>One</p><p style=\"text-align:center;\">Two</p>"},
      {"h2 on a paragraph", "<p class=\"x\">Title</p><p>Body</p>",
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("Title"), 1);
         f.ed.SetBlockTag(QStringLiteral("h2"));
       },
       "<h2 class=\"x\">Title</h2><p>Body</p>"},
      {"a list on two lines", "<p>One</p><p>Two</p><p>Three</p>",
       [](TEditorFixture& f) {
         f.Select(QStringLiteral("One"), 1, QStringLiteral("Two"), 1);
         f.ed.SetList(QStringLiteral("ul"));
       },
       "<ul><li>One</li><li>Two</li></ul><p>Three</p>"},
      {"the list off again", "<p>One</p><p>Two</p><p>Three</p>",
       [](TEditorFixture& f) {
         f.Select(QStringLiteral("One"), 1, QStringLiteral("Two"), 1);
         f.ed.SetList(QStringLiteral("ul"));
         f.ed.RemoveList();
       },
       "<p>One</p><p>Two</p><p>Three</p>"},
      {"the middle item leaves its list", "<ol><li>One</li><li>Two</li><li>Three</li></ol>",
       [](TEditorFixture& f) {
         // An item in the middle cannot become a paragraph inside the list, so the list is cut in
         // two around it and both halves keep the ol tag.
         f.Caret(QStringLiteral("Two"));
         f.ed.RemoveList();
       },
       "<ol><li>One</li></ol><p>Two</p><ol><li>Three</li></ol>"},
      {"merging 2 x 2 selected cells", kTable3,
       [](TEditorFixture& f) {
         // A selection that starts in one cell and ends in another switches to cell mode and
         // covers the rectangle between them, here a, b, d and e. Their content is joined in
         // reading order in the top left cell, while c and f stay in their rows.
         f.Select(QStringLiteral("a"), 0, QStringLiteral("e"), 1);
         // A failed ASSERT in a lambda leaves just the lambda, so the HTML of this case is still
         // compared afterwards.
         ASSERT_TRUE(f.ed.CellMode());
         f.ed.MergeSelectedCells();
       },
       "<table><tr><td colspan=\"2\" rowspan=\"2\">abde</td><td>c</td></tr><tr><td>f</td></tr><tr><td>g</td><td>h</td>"
       "<td>i</td></tr></table>"},
      {"deleting one row of three", kTable3,
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("e"));
         f.ed.DeleteRows();
       },
       "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>g</td><td>h</td><td>i</td></tr></table>"},
      {"deleting one column of three", kTable3,
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("b"));
         f.ed.DeleteColumns();
       },
       "<table><tr><td>a</td><td>c</td></tr><tr><td>d</td><td>f</td></tr><tr><td>g</td><td>i</td></tr></table>"},
      {"deleting a row under a spanning cell",
       "<table><tr><td rowspan=\"2\">a</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td><td>e</td></tr></table>",
       [](TEditorFixture& f) {
         // The cell a reaches into the deleted row from above, so its span shrinks from 2 to 1,
         // and a span of 1 is written without the attribute.
         f.Caret(QStringLiteral("c"));
         f.ed.DeleteRows();
       },
       "<table><tr><td>a</td><td>b</td></tr><tr><td>d</td><td>e</td></tr></table>"},
      {"deleting the row a spanning cell starts in",
       "<table><tr><td rowspan=\"2\">a</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td><td>e</td></tr></table>",
       [](TEditorFixture& f) {
         // Here the deleted row is the one that holds a. As the cell also covers the next row, it
         // must move down in front of c with a span of 1; dropping it with its row would leave the
         // next row one cell short.
         f.Caret(QStringLiteral("b"));
         f.ed.DeleteRows();
       },
       "<table><tr><td>a</td><td>c</td></tr><tr><td>d</td><td>e</td></tr></table>"},
      {"cell alignment", "<table><tr><td>a</td><td>b</td></tr></table>",
       [](TEditorFixture& f) {
         f.Caret(QStringLiteral("b"));
         f.ed.SetVerticalAlignment(QStringLiteral("bottom"));
       },
       "<table><tr><td>a</td><td style=\"vertical-align:bottom;\">b</td></tr></table>"},
  };
  for (const auto& c : cases) {
    TEditorFixture f(QString::fromUtf8(c.html));
    c.edit(f);
    EXPECT_EQ(f.Html(), QString::fromUtf8(c.expected)) << c.name;
  }
}

TEST(HtmlEditor, UndoAndRedoGiveTheExactHtmlBack) {
  const QString original = QStringLiteral("<p>One <b>two</b></p><p>Three</p>");
  TEditorFixture f(original);
  f.Caret(QStringLiteral("two"), 3);
  f.Type(QStringLiteral("xy"));  // one undo point for the run of typing
  const QString typed = f.Html();
  f.Key(vk::Return);
  f.Select(QStringLiteral("Three"), 0, QStringLiteral("Three"), 5);
  f.ed.SetItalic(true);
  const QString last = f.Html();
  EXPECT_EQ(typed, QStringLiteral("<p>One <b>twoxy</b></p><p>Three</p>"));

  const QString steps[] = {last, QString(), typed, original};
  // There are three undo points: the typing, the Enter and the italic. The first undo takes back
  // the italic and leaves the split paragraph, the second removes the split, and the third removes
  // "xy" in one go.
  f.ed.Undo();
  EXPECT_NE(f.Html(), last);
  f.ed.Undo();
  EXPECT_EQ(f.Html(), typed);
  f.ed.Undo();
  EXPECT_EQ(f.Html(), original);
  EXPECT_FALSE(f.ed.CanUndo());
  f.ed.Undo();  // nothing left: no change
  EXPECT_EQ(f.Html(), original);
  f.ed.Redo();
  EXPECT_EQ(f.Html(), typed);
  // Two more steps bring back the Enter and then the italic, which must give the same HTML as
  // before the undos.
  f.ed.Redo();
  f.ed.Redo();
  EXPECT_EQ(f.Html(), last);
  EXPECT_FALSE(f.ed.CanRedo());
  // Keys reach the history too; a new edit clears what could be redone.
  f.Key('Z', TShiftState::ssCtrl);
  EXPECT_TRUE(f.ed.CanRedo());
  f.Type(QStringLiteral("!"));
  EXPECT_FALSE(f.ed.CanRedo());
}

TEST(HtmlEditor, CutThenPaste) {
  TEditorFixture f(QStringLiteral("<p>Hello <b>bold</b> world</p>"));
  // Takes "lo " from the plain run and "bo" from the bold one. The cut has to split the bold run,
  // leaving "ld" bold in the document and putting "bo" on the clipboard with its own b element.
  f.Select(QStringLiteral("Hello"), 3, QStringLiteral("bold"), 2);
  f.Key('X', TShiftState::ssCtrl);
  EXPECT_EQ(f.Html(), QStringLiteral("<p>Hel<b>ld</b> world</p>"));
  IClipboardService* clipboard = ClipboardService();
  ASSERT_NE(clipboard, nullptr);
  EXPECT_EQ(clipboard->Text(), QStringLiteral("lo bo"));
  EXPECT_EQ(clipboard->Html(), QStringLiteral("lo <b>bo</b>"));
  f.Caret(QStringLiteral("world"), 5);
  f.Key('V', TShiftState::ssCtrl);
  EXPECT_EQ(f.Html(), QStringLiteral("<p>Hel<b>ld</b> worldlo <b>bo</b></p>"));
  // The caret stands behind what was pasted.
  f.Type(QStringLiteral("!"));
  EXPECT_EQ(f.Html(), QStringLiteral("<p>Hel<b>ld</b> worldlo <b>bo!</b></p>"));
}

TEST(HtmlEditor, PastedPlainTextBreaksLinesAtEveryKindOfLineEnd) {
  TEditorFixture f(QStringLiteral("<p>ab</p>"));
  f.Caret(QStringLiteral("ab"), 1);
  // The pair \r\n counts as one line end, so three breaks give four paragraphs. The first line
  // joins the "a" in front of the caret and the last takes the "b" behind it. The markup
  // characters are text here and must come out escaped.
  ClipboardService()->SetText(QStringLiteral("one\r\ntwo\rthree\nfour & <five>"));
  f.ed.PasteFromClipboard();
  EXPECT_EQ(f.Html(), QStringLiteral("<p>aone</p><p>two</p><p>three</p><p>four &amp; &lt;five&gt;b</p>"));
}

TEST(HtmlEditor, AHostilePasteKeepsItsTextAndSafeLinks) {
  TEditorFixture f(QStringLiteral("<p>x</p>"));
  f.Caret(QStringLiteral("x"), 1);
  TClipboardData data;
  // Script, style, iframe, object and embed go together with their content, while a form goes but
  // leaves its text. A link whose scheme is refused keeps its text and loses its href. The "worse"
  // link has a leading blank, mixed case and a tab inside the scheme, which URL parsers ignore, so
  // comparing the start of the raw string would not recognise it.
  data.Html = QStringLiteral(
      "<script>alert(1)</script><style>p{color:red}</style>"
      "<span onclick=\"steal()\" style=\"color:blue;behavior:url(x.htc);background:url(javascript:alert(1))\">Hi</span> "
      "<a href=\"javascript:alert(2)\">bad</a> <a href=\" JaVa&#x09;script:alert(3)\">worse</a> "
      "<a href=\"https://example.com/\" onmouseover=\"x()\">ok</a> <a href=\"notes/a.html\">rel</a> "
      "<a href=\"mailto:a@b.c\">mail</a> <a href=\"data:text/html,<script>\">data</a>"
      "<iframe src=\"https://evil\">frame text</iframe><object data=\"x\">obj</object><embed src=\"y\">"
      "<form action=\"https://evil\"><input value=\"v\">form text</form>"
      "<img src=\"javascript:alert(4)\" onerror=\"alert(5)\"><img src=\"https://example.com/a.png\">");
  // Both formats are offered, and the result shows that the HTML is preferred to the plain text.
  data.Text = QStringLiteral("plain");
  ClipboardService()->SetData(data);
  f.ed.PasteFromClipboard();
  EXPECT_EQ(f.Html(),
            QStringLiteral("<p>x<span style=\"color:blue;\">Hi</span> <a>bad</a> <a>worse</a> "
                           "<a href=\"https://example.com/\">ok</a> <a href=\"notes/a.html\">rel</a> "
                           "<a href=\"mailto:a@b.c\">mail</a> <a>data</a>form text<img><img src=\"https://example.com/a.png\"></p>"));
}

TEST(HtmlEditor, TypingSpacesKeepsThemVisible) {
  TEditorFixture f(QStringLiteral("<p>ab</p>"));
  f.Caret(QStringLiteral("ab"), 2);
  f.Type(QStringLiteral("  c "));
  // A blank after a blank and one at the end of the line would collapse: they are non-breaking.
  EXPECT_EQ(f.Html(), QStringLiteral("<p>ab &nbsp;c&nbsp;</p>"));
  // The blank behind "c" is no longer at the end of the line, so it turns back into an ordinary
  // one. The second of the two blanks after "ab" still follows a blank and stays non-breaking.
  f.Type(QStringLiteral("d"));
  EXPECT_EQ(f.Html(), QStringLiteral("<p>ab &nbsp;c d</p>"));
}

TEST(HtmlEditor, ReadOnlyTakesNoEdits) {
  TEditorFixture f(QStringLiteral("<p>Hello</p>"));
  // Moving the caret is still allowed. The edits are then tried by each route, typing, editing
  // keys, paste and a direct formatting call, and none may change the text or leave an undo point.
  f.ed.SetReadOnly(true);
  f.Caret(QStringLiteral("Hello"), 2);
  f.Type(QStringLiteral("x"));
  f.Key(vk::Back);
  f.Key(vk::Return);
  ClipboardService()->SetText(QStringLiteral("y"));
  f.ed.PasteFromClipboard();
  f.ed.SetBold(true);
  EXPECT_EQ(f.Html(), QStringLiteral("<p>Hello</p>"));
  EXPECT_FALSE(f.ed.CanUndo());
}

namespace {
// The caret's place in the control's coordinates.
TPointF CaretPoint(THtmlEditor& ed) {
  // Half the height of the caret gives a Y well inside its line, so two carets on one line compare
  // equal within a small tolerance.
  const TRectF r = ed.CaretRect();
  return TPointF(r.Left, (r.Top + r.Bottom) / 2);
}
}  // namespace

TEST(HtmlEditorCaret, RightStepsOverASurrogatePairAndLeftBack) {
  TEditorFixture f(QStringLiteral("<p>a\U0001F600b</p>"));
  f.Caret(QStringLiteral("a"), 1);
  f.Key(vk::Right);
  // The emoji takes two UTF-16 units, so one step goes from 2 to 4. Stopping at 3 would put the
  // caret between the halves, and the next edit there would break the character.
  EXPECT_EQ(f.ed.CaretPos(), 4);
  f.Key(vk::Left);
  EXPECT_EQ(f.ed.CaretPos(), 2);
  // Typed as two halves, the character goes in whole.
  f.Type(QStringLiteral("\U0001F601"));
  EXPECT_EQ(f.Html(), QStringLiteral("<p>a\U0001F601\U0001F600b</p>"));
  EXPECT_EQ(f.ed.CaretPos(), 4);
}

TEST(HtmlEditorCaret, RightCrossesIntoTheNextRunAndTheNextParagraph) {
  TEditorFixture f(QStringLiteral("<p>ab<b>cd</b></p><p>ef</p>"));
  f.Caret(QStringLiteral("ab"), 2);
  f.Key(vk::Right);  // over "c": the end of "ab" and the start of "cd" are one place
  EXPECT_EQ(f.ed.Caret().Element, f.At(QStringLiteral("cd")).Element);
  EXPECT_EQ(f.ed.CaretPos(), 2);
  f.Key(vk::Right);
  f.Key(vk::Right);  // to the next paragraph's start
  EXPECT_EQ(f.ed.Caret().Element, f.At(QStringLiteral("ef")).Element);
  EXPECT_EQ(f.ed.CaretPos(), 1);
  // From the start of "ef" this steps back over the paragraph break to the end of "cd", so the
  // selection holds no character but just the break. The next key drops it and moves on from the
  // end of "cd".
  f.Key(vk::Left, TShiftState::ssShift);
  EXPECT_TRUE(f.ed.HasSelection());
  f.Key(vk::Right, TShiftState::ssCtrl);  // from a line's end a word right is the next line's start
  EXPECT_FALSE(f.ed.HasSelection());
  EXPECT_EQ(f.ed.Caret().Element, f.At(QStringLiteral("ef")).Element);
  EXPECT_EQ(f.ed.CaretPos(), 1);
  f.Key(vk::Right, TShiftState::ssCtrl);
  EXPECT_EQ(f.ed.CaretPos(), 3);
}

TEST(HtmlEditorCaret, HomeAndEndGoToTheEdgesOfTheVisualLine) {
  TEditorFixture f(QStringLiteral("<p>alpha beta gamma delta epsilon zeta eta theta</p>"));
  // Narrow enough to wrap the single paragraph, so the edges of a visual line differ from those of
  // the paragraph.
  f.ed.SetWidth(120);
  const THtPosition gamma = f.At(QStringLiteral("gamma"), 2);
  f.ed.SetCaret(gamma.Element, gamma.Pos);
  const Single y = CaretPoint(f.ed).Y;
  f.Key(vk::Home);
  const int home = f.ed.CaretPos();
  EXPECT_LT(home, gamma.Pos);
  EXPECT_NEAR(CaretPoint(f.ed).Y, y, 0.5);
  EXPECT_LT(CaretPoint(f.ed).X, 2);
  f.Key(vk::End);
  EXPECT_GT(f.ed.CaretPos(), gamma.Pos);
  EXPECT_NEAR(CaretPoint(f.ed).Y, y, 0.5);  // the end of this line, not the start of the next
  // Where a line wraps, one position is both the end of a line and the start of the next. This
  // flag tells the two apart; without it the caret would be drawn a line lower and Home would go
  // to the wrong line.
  EXPECT_TRUE(f.ed.CaretAtLineEnd());
  f.Key(vk::Home, TShiftState::ssShift);
  EXPECT_EQ(f.ed.SelStart().Pos, home);
  f.Key(vk::End, TShiftState::ssCtrl);
  // The text has 45 characters, so the place behind the last one is 46.
  EXPECT_EQ(f.ed.CaretPos(), 46);
}

TEST(HtmlEditorCaret, UpAndDownKeepTheHorizontalPosition) {
  TEditorFixture f(QStringLiteral("<p>Hello world</p><p>ab</p><p>Hello world</p>"));
  f.Caret(QStringLiteral("world"), 2);
  const Single x = CaretPoint(f.ed).X;
  f.Key(vk::Down);
  EXPECT_EQ(f.ed.Caret().Element, f.At(QStringLiteral("ab")).Element);
  EXPECT_EQ(f.ed.CaretPos(), 3);  // the short line's end
  // The caret was pushed to the left on the short line, yet it comes back to position 9: the X to
  // aim for is remembered from where the vertical movement began, not taken from the current
  // caret.
  f.Key(vk::Down);
  EXPECT_EQ(f.ed.Caret().Element, f.At(QStringLiteral("Hello"), 0, 1).Element);
  EXPECT_EQ(f.ed.CaretPos(), 9);
  EXPECT_NEAR(CaretPoint(f.ed).X, x, 0.5);
  f.Key(vk::Up);
  f.Key(vk::Up);
  EXPECT_EQ(f.ed.Caret().Element, f.At(QStringLiteral("Hello")).Element);
  EXPECT_EQ(f.ed.CaretPos(), 9);
  f.Key(vk::Up);  // no line above: the caret stays
  EXPECT_EQ(f.ed.CaretPos(), 9);
}

TEST(HtmlEditorCaret, DownInATableGoesToTheCellBelow) {
  TEditorFixture f(QStringLiteral("<table><tr><td>one</td><td>two</td></tr><tr><td>three</td><td>four</td></tr></table>"));
  // The next text in document order is "three", so arriving in "four" shows that the move follows
  // the columns of the table.
  f.Caret(QStringLiteral("two"), 1);
  f.Key(vk::Down);
  EXPECT_EQ(f.ed.Caret().Element, f.At(QStringLiteral("four")).Element);
}

namespace {
// The least a control tree needs to receive input: it hands out a dispatcher, and repaint requests
// are dropped because nothing is drawn.
class TTestScene : public IScene {
 public:
  void AddUpdateRect(const TRectF&) override {}
  TInputDispatcher* Dispatcher() override { return &Input; }
  TInputDispatcher Input;
};
}  // namespace

TEST(HtmlEditorCaret, AClickOnATurnedScaledEditorPutsTheCaretAtTheCharacterUnderIt) {
  // Declared before the root, so it is destroyed after it; the root has been given its address.
  TTestScene scene;
  TLayout root;
  root.SetSize(800, 800);
  root.SetScene(&scene);
  scene.Input.SetRoot(&root);
  auto* parent = new TLayout(&root);
  parent->SetParent(&root);
  parent->SetBounds(200, 100, 300, 200);
  // The turn and the scale sit on the parent, so a click reaches the right character only if the
  // position is taken back through the parent's transform as well as the editor's own offset.
  parent->SetRotationAngle(30);
  parent->SetScale(TPointF(1.5f, 1.5f));
  auto* ed = new THtmlEditor(parent);
  ed->SetParent(parent);
  ed->SetBounds(20, 10, 250, 100);
  ed->Panel().Styles().SetText(QString::fromLatin1(kSheet));
  ed->SetHTML(QStringLiteral("<p>The quick brown fox</p>"));
  // The middle of "r" in "brown", found through the layout in the editor's own coordinates.
  TTextElement* text = ed->Doc().FirstTextElement();
  THtLayout::TCaretPlace before, after;
  ASSERT_TRUE(ed->Doc().Layout().CaretAt(text, 11, false, before));
  ASSERT_TRUE(ed->Doc().Layout().CaretAt(text, 12, false, after));
  // The offsets given to CaretAt count from 0, so 11 and 12 are the two edges of the "r". Going
  // 0.3 left of the middle makes the front edge the nearer one, which is position 12 when counted
  // from 1.
  const TPointF local((before.X + after.X) / 2 - 0.3f, before.Top + before.Height / 2);
  const TPointF absolute = ed->LocalToAbsolute(local);
  // 220 is the parent's left of 200 plus the editor's 20, where the point would lie with no turn
  // or scale.
  EXPECT_GT(std::abs(absolute.X - (local.X + 220)), 20);  // the point really moved with the parent
  EXPECT_EQ(scene.Input.FindTarget(absolute), ed);
  scene.Input.MouseDown(TMouseButton::mbLeft, TShiftState::ssLeft, absolute);
  scene.Input.MouseUp(TMouseButton::mbLeft, TShiftState(), absolute);
  EXPECT_TRUE(ed->IsFocused());
  EXPECT_EQ(ed->Caret().Element, text);
  EXPECT_EQ(ed->CaretPos(), 12);  // in front of the "r"
  // A drag selects.
  const TPointF end = ed->LocalToAbsolute(TPointF(after.X + 30, local.Y));
  // The press sets the fixed end at 12 again. The move to 30 units past the "r" is made with the
  // button held and extends the selection from there.
  scene.Input.MouseDown(TMouseButton::mbLeft, TShiftState::ssLeft, absolute);
  scene.Input.MouseMove(TShiftState::ssLeft, end);
  scene.Input.MouseUp(TMouseButton::mbLeft, TShiftState(), end);
  EXPECT_TRUE(ed->HasSelection());
  EXPECT_EQ(ed->SelStart().Pos, 12);
  EXPECT_GT(ed->SelEnd().Pos, 13);
}

TEST(HtmlEditor, ReportsChangesContentBoundsAndCaretMoves) {
  TEditorFixture f(QStringLiteral("<p>One</p>"));
  int changes = 0, moves = 0;
  Single bounds = -1;
  f.ed.OnChange = [&](THtmlEditor*) { ++changes; };
  f.ed.OnCaretMoved = [&](THtEditorInterface*) { ++moves; };
  f.ed.OnCalcContentBounds = [&](THtmlEditor*, TRectF& r) { bounds = r.Height(); };
  // The handlers are already set, so this load reports the height of one line, which is the
  // measure for the check after the Enter.
  f.ed.SetHTML(QStringLiteral("<p>One</p>"));  // a load is no change
  EXPECT_EQ(changes, 0);
  const Single oneLine = bounds;
  EXPECT_NEAR(oneLine, f.ed.ContentHeight(), 0.01);
  EXPECT_GT(oneLine, 10);
  f.Caret(QStringLiteral("One"), 3);
  // Placing the caret may have counted as a move, so the count starts again before the keys.
  moves = 0;
  f.Key(vk::Return);
  f.Type(QStringLiteral("Two"));
  // One change for the Enter and one for each of the three letters.
  EXPECT_EQ(changes, 4);
  EXPECT_GE(moves, 4);
  EXPECT_GT(bounds, oneLine * 1.5);
  changes = 0;
  f.Key(vk::Left);  // a move is no change
  EXPECT_EQ(changes, 0);
  // Keys the editor leaves alone go on (the in-place editor takes Escape itself).
  Word key = vk::Escape;
  QChar ch;
  f.ed.KeyDown(key, ch, TShiftState());
  EXPECT_EQ(key, vk::Escape);
  // TakesKey gives the answer beforehand, without carrying out the key.
  EXPECT_FALSE(f.ed.TakesKey(vk::Escape, QChar(), TShiftState()));
  EXPECT_TRUE(f.ed.TakesKey('V', QChar(), TShiftState::ssCtrl));
  bool handled = false;
  f.ed.MouseWheel(TShiftState(), 120, handled);
  EXPECT_FALSE(handled);
}

TEST(HtmlEditor, CurrentStyleIsTheCaretsText) {
  TEditorFixture f(QStringLiteral(
      "<p style=\"text-align:right\">plain <b>bold <i style=\"color:#00FF00;font-size:20px\">it</i></b> <u>u</u></p>"));
  // "it" gets bold from the b around it, italic from its own tag, and colour and size from its
  // style attribute, which wins over the 16px of the sheet. The alignment comes from the
  // paragraph.
  f.Caret(QStringLiteral("it"), 1);
  THtmlEditor::TTextStyle s = f.ed.CurrentStyle();
  EXPECT_TRUE(s.Bold);
  EXPECT_TRUE(s.Italic);
  EXPECT_FALSE(s.Underline);
  EXPECT_EQ(s.Color, 0xFF00FF00u);
  EXPECT_EQ(s.FontSize, 20);
  EXPECT_EQ(s.Align, THAlign::thRight);
  ASSERT_NE(s.Block, nullptr);
  EXPECT_EQ(s.Block->Tag(), QStringLiteral("p"));
  f.Caret(QStringLiteral("u"), 1);
  s = f.ed.CurrentStyle();
  EXPECT_FALSE(s.Bold);
  EXPECT_TRUE(s.Underline);
  EXPECT_EQ(s.FontName, QStringLiteral("DejaVu Sans"));
}

namespace {
// Records what leaves the document and, like the table editor, may put the whole tree back.
class TWatchingEditor : public THtmlEditor {
 public:
  QStringList Removed;
  QString ReplaceWith;

 protected:
  void ElementRemoving(TElement* e) override {
    Removed << e->Tag();
    // This replaces the tree in the middle of the deletion that called the hook. The code that
    // called it must not go on with elements it held before the call.
    if (!ReplaceWith.isEmpty() && e->Tag() == QLatin1String("table")) Doc().SetInnerHTML(ReplaceWith);
  }
};
}  // namespace

TEST(HtmlEditor, SelectAllNeverEndsInAScriptOrAStyle) {
  const struct {
    const char* Html;
    const char* Selected;  // nullptr: nothing is selected
  } cases[] = {
      {"<p>one</p><script>x()</script>", "one"},
      {"<style>p{}</style><p>one</p><p>two</p>", "one\ntwo"},
      {"<script>x()</script>", nullptr},
  };
  for (const auto& c : cases) {
    TEditorFixture f(QString::fromLatin1(c.Html));
    f.ed.SelectAll();
    // A document with just a script has no text to select, so the checks on the ends and the text
    // do not apply.
    if (!c.Selected) {
      EXPECT_FALSE(f.ed.HasSelection()) << c.Html;
      continue;
    }
    ASSERT_TRUE(f.ed.HasSelection()) << c.Html;
    EXPECT_TRUE(f.ed.SelStart().Element && f.ed.SelEnd().Element) << c.Html;
    // The paragraph break inside the selection appears as one line feed in the plain text.
    EXPECT_EQ(f.ed.SelectedText(), QString::fromLatin1(c.Selected)) << c.Html;
    EXPECT_TRUE(f.ed.AllSelected()) << c.Html;
  }
}

// Typing over all the text before a script left the caret in the script's text: a line break typed then
// became an element inside the script, which the written HTML reads back as code.
TEST(HtmlEditor, WhatIsTypedOverAllTheTextBeforeAScriptStaysOutOfIt) {
  const struct {
    const char* Name;
    std::function<void(TEditorFixture&)> Edit;
  } cases[] = {
      {"line break", [](TEditorFixture& f) { f.Key(vk::Return, TShiftState::ssShift); }},
      {"new paragraph", [](TEditorFixture& f) { f.Key(vk::Return); }},
      {"typing", [](TEditorFixture& f) { f.Type(QStringLiteral("ab")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The script lies in the same span as the text in front of it, so when that text is gone, the
    // script's own text is the nearest one left.
    TEditorFixture f(QStringLiteral("<p>one<span>two<script>x()</script></span></p>"));
    f.ed.SelectAll();
    c.Edit(f);
    const QString html = f.Html();
    EXPECT_TRUE(html.contains(QStringLiteral("<script>x()</script>"))) << html.toStdString();
    // The written HTML is read into a second document and the text of both is compared. A br
    // element placed inside the script would come back as the characters of its tag, and the two
    // texts would differ.
    THtDocument again;
    again.SetInnerHTML(html);
    QString before, after;
    for (const TElement* n = f.ed.Doc().Root(); n; n = n->NextElement())
      if (n->IsText()) before += static_cast<const TTextElement*>(n)->Text();
    for (const TElement* n = again.Root(); n; n = n->NextElement())
      if (n->IsText()) after += static_cast<const TTextElement*>(n)->Text();
    EXPECT_EQ(after.toStdString(), before.toStdString()) << html.toStdString();
  }
}

TEST(HtmlEditor, ElementsLeavingTheDocumentAreAnnouncedAndMayReplaceIt) {
  for (const bool replace : {false, true}) {
    TWatchingEditor ed;
    ed.SetSize(400, 300);
    ed.SetHTML(QStringLiteral("<p>one</p><table><tr><td>x</td></tr></table><p>two</p>"));
    if (replace) ed.ReplaceWith = QStringLiteral("<table><tr><td><p>&nbsp;</p></td></tr></table>");
    ed.SelectAll();
    Word key = vk::Delete;
    QChar ch;
    ed.KeyDown(key, ch, TShiftState());
    EXPECT_TRUE(ed.Removed.contains(QStringLiteral("table"))) << replace;
    // The replacement must survive whole: the rest of the deletion, which still had the last
    // paragraph to remove, may not touch the new tree. Without a replacement, one paragraph with a
    // non-breaking space is kept so that the caret has a text to stand in.
    if (replace) {
      EXPECT_EQ(ed.HTML(), QStringLiteral("<table><tr><td><p>&nbsp;</p></td></tr></table>"));
    } else {
      EXPECT_EQ(ed.HTML(), QStringLiteral("<p>&nbsp;</p>"));
    }
    // Whatever happened, the caret stands in the document and typing works.
    ed.InsertText(QStringLiteral("z"));
    EXPECT_TRUE(ed.HTML().contains(QLatin1Char('z'))) << replace;
    EXPECT_TRUE(ed.Caret().Element && ed.Caret().Element->IsText());
  }
}

TEST(HtmlEditor, ADocumentSetFromOutsideStartsTheCaretAgain) {
  TEditorFixture f(QStringLiteral("<p>Hello world</p>"));
  f.Select(QStringLiteral("world"), 0, QStringLiteral("world"), 3);
  f.ed.Panel().HTML().SetText(QStringLiteral("<p>Other</p>"));  // the tree is replaced behind the editor
  // The old selection pointed at elements that are gone with the replaced tree, so it has to be
  // dropped. The caret goes to the start of the new text, where the typed X lands.
  EXPECT_FALSE(f.ed.HasSelection());
  f.Type(QStringLiteral("X"));
  EXPECT_EQ(f.Html(), QStringLiteral("<p>XOther</p>"));
}
