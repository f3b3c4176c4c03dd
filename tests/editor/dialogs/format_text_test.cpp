// The object panel's text section, driven through its widgets: what it shows for the selected texts, what
// each control writes into them, the undo step of each change, and the open editor's selection.
#include "editor/dialogs/format_object.h"

#include "editor/dialogs/color_button.h"
#include "editor/dialogs/drop_down_button.h"
#include "editor/editing/rich_text_editor.h"
#include "editor/shell/app_style.h"
#include "editor/shell/shell_routines.h"
#include "engine/model/image.h"
#include "engine/model/table.h"
#include "engine/model/text_forms.h"
#include "format_panel_fixture.h"
#include "platform/html/html_document.h"
#include "platform/numeric.h"
#include "support/contrast.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace {

using zbtest::StateOf;
using zbtest::TPanelFixture;

// Formats text shapes through the panel's text section and compares three things: what the widgets
// show, what the shapes store and what undo restores. FormatOf reads the stored side, while the
// fixture makes the shapes, loads the section and operates its controls. A shape changed or
// selected in code is not taken as shown until SelectText or InitText has loaded the section
// again. In the formats, -1 stands for values that differ within the selection. Tests of an open
// editor set its selection directly and finish with EndEdit, which writes the shape.
TVEKTextFormat FormatOf(const TVEKTextShape* t) {
  TVEKTextFormat f;
  t->GetTextFormat(f);
  return f;
}

struct TTextFixture : TPanelFixture {
  TTextFixture() {
    // A fixed list keeps the tests independent of the fonts installed on the machine. It is
    // unsorted and has an "@" name on purpose, for the font list test.
    Panel->FillFontList({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"), QStringLiteral("Segoe UI Light"),
                         QStringLiteral("@Hidden")});
  }
  TVEKText* Text(const QString& name, const QString& body, const TRectF& r = TRectF(20, 20, 220, 120)) {
    auto* t = Make<TVEKText>(name, r);
    t->SetHTML(QStringLiteral("<body>") + body + QStringLiteral("</body>"));
    return t;
  }
  // Selects and loads the panel and its text section, as the main window does.
  void SelectText(std::initializer_list<TVEKObject*> objects) {
    Select(objects);
    Panel->InitText(&Selection());
    Expand(Panel->lblTextFormat);
  }
  void ClickTool(QToolButton* b) {
    // A click on a hidden or disabled button would be lost, so this is reported here and not as a
    // wrong format later.
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    Driver.Click(b);
  }
  // Selects the old text so that typing replaces it, then commits with Return.
  void TypeSize(const QString& text) {
    QLineEdit* edit = Panel->cbFontSize->lineEdit();
    Driver.Click(edit);
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Type(text);
    Driver.Key(Qt::Key_Return);
  }
  void Pick(QMenu* menu, const QString& item) {
    QAction* a = menu->findChild<QAction*>(item);
    ASSERT_NE(a, nullptr) << item.toStdString();
    QToolButton* owner = menu == Panel->popVAlign ? static_cast<QToolButton*>(Panel->btnVAlign)
                                                  : static_cast<QToolButton*>(Panel->btnTableActions);
    // The item's rectangle is used only after its owner button has opened the menu.
    Driver.Click(owner);
    ASSERT_TRUE(menu->isVisible());
    ASSERT_TRUE(a->isEnabled()) << item.toStdString();
    Driver.Click(menu, menu->actionGeometry(a).center());
  }
  // The kind of the step undo would go back now.
  TUndoStepType LastStepKind() {
    // Reads the four-byte kind that follows the first four bytes of the current record. The stream
    // belongs to the undo stack, so its position is put back afterwards. There must be at least
    // one step.
    TStream& s = Stack().Stream();
    const Int64 at = s.Position();
    s.SetPosition(Stack().RecordOffset(Stack().Index()) + 4);
    Integer kind = -1;
    s.ReadBuffer(&kind, 4);
    s.SetPosition(at);
    return TUndoStepType(kind);
  }
};

TEST(FormatText, PictureBesideATextOrALockedSelection_DisablesTheSection) {
  TTextFixture f;
  auto* a = f.Text("A", QStringLiteral("<p>one</p>"));
  auto* b = f.Text("B", QStringLiteral("<p>two</p>"), TRectF(20, 150, 220, 250));
  auto* picture = f.Make<TVEKImage>("P", TRectF(250, 20, 350, 120));
  f.SelectText({a});
  // The section must be on for a single text first, or the disabled states below would prove
  // nothing.
  EXPECT_TRUE(f.Panel->pnlTextFormat->isEnabled());
  EXPECT_TRUE(f.Panel->btnTextBold->isEnabled());
  f.SelectText({a, picture});
  EXPECT_FALSE(f.Panel->pnlTextFormat->isEnabled());
  // A disabled section also shows no format: no button pressed and no font chosen.
  EXPECT_FALSE(f.Panel->btnTextBold->isChecked());
  EXPECT_EQ(f.Panel->cbFontName->currentIndex(), -1);
  // One locked object among the two is enough to make the selection count as locked.
  b->SetLocked(true);
  f.SelectText({a, b});
  ASSERT_TRUE(f.Selection().SelectionLocked());
  EXPECT_FALSE(f.Panel->pnlTextFormat->isEnabled());
  // Toggling the section open again keeps it off.
  f.Panel->UpdateControls();
  EXPECT_FALSE(f.Panel->pnlTextFormat->isEnabled());
}

// The red name of a font that is not installed reads at 4.5:1 on the field, measured from its pixels, in
// the light and the dark look.
TEST(FormatText, AMissingFontsName_Should_StayLegibleInBothLooks) {
  // Style, palette and style sheet belong to the whole application, so they are saved here and put
  // back at the end for the tests that follow.
  const QString styleName = QApplication::style()->name();
  const QPalette before = QApplication::palette();
  const QString sheet = qApp->styleSheet();
  for (const char* look : {"winlight", "windark"}) {
    SCOPED_TRACE(look);
    QFile file(QStringLiteral(ZB_SOURCE_DIR "/resources/styles/%1.style").arg(QLatin1String(look)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<TAppStyle> style = ReadAppStyle(file.readAll());
    ASSERT_TRUE(style.has_value());
    // The look is applied before the fixture is made, so the panel is built under it. The block
    // around the fixture destroys the widgets before the look changes again.
    ApplyAppStyle(*style);
    {
      TTextFixture f;
      QComboBox* box = f.Panel->cbFontName;
      auto* missing = f.Text("M", QStringLiteral("<p style=\"font-family:'Gill Sans', serif\">x</p>"));
      f.SelectText({missing});
      ASSERT_EQ(box->currentText(), QStringLiteral("Gill Sans"));
      // At least 150 wide, so that the name has room to be drawn in full.
      box->resize(std::max(box->width(), 150), box->sizeHint().height());
      const QImage shot = box->grab().toImage();
      // The grabbed image is in device pixels while the offsets below are in widget units, so each
      // is multiplied by this ratio.
      const qreal r = shot.devicePixelRatio();
      // The field's ground beside the name, and the name itself.
      const QColor ground = shot.pixelColor(int(3 * r), shot.height() / 2);
      // Starts just right of the ground sample: at a ratio of 1 the ground is taken at x 3 and the
      // name from x 4. The width is the text's advance plus 6, and 2 units are left off at the top
      // and bottom to keep out the frame.
      const QRect name(int(4 * r), int(2 * r), int(box->fontMetrics().horizontalAdvance(box->currentText()) * r) + int(6 * r),
                       shot.height() - int(4 * r));
      const QColor shown = box->palette().color(QPalette::ButtonText);
      // Red is required to exceed green by more than 60, so a neutral colour with good contrast
      // does not pass as the warning colour.
      EXPECT_GT(shown.red(), shown.green() + 60);
      // Pixels at the edges of the letters are blended with the ground, so the strongest contrast
      // in the rectangle is the one that counts.
      EXPECT_GE(zbtest::MaxContrast(shot, ground, name), 4.5) << ground.name().toStdString();
    }
  }
  // The style goes back first because setting an application style can reset the palette; the
  // saved palette would be lost in the other order.
  QApplication::setStyle(styleName);
  QApplication::setPalette(before);
  qApp->setStyleSheet(sheet);
}

TEST(FormatText, FontList_MixedShowsNone_MissingShowsRed_AndAChoiceWritesTheStack) {
  TTextFixture f;
  QComboBox* box = f.Panel->cbFontName;
  // Sorted, the "@" names left out, behind the hidden placeholder.
  ASSERT_EQ(box->count(), 4);
  // The four entries are the placeholder at 0, Arial at 1, DejaVu Sans at 2 and Segoe UI Light at
  // 3. The choices by index further down rely on this order.
  EXPECT_EQ(box->itemText(1), QStringLiteral("Arial"));
  EXPECT_EQ(box->itemText(3), QStringLiteral("Segoe UI Light"));
  EXPECT_TRUE(static_cast<QListView*>(box->view())->isRowHidden(0));

  auto* a = f.Text("A", QStringLiteral("<p style=\"font-family:'DejaVu Sans'\">one</p>"));
  auto* b = f.Text("B", QStringLiteral("<p style=\"font-family:Arial\">two</p>"), TRectF(20, 150, 220, 250));
  f.SelectText({a, b});
  EXPECT_EQ(box->currentIndex(), -1);

  auto* missing = f.Text("M", QStringLiteral("<p style=\"font-family:'Gill Sans', serif\">x</p>"), TRectF(250, 20, 350, 120));
  f.SelectText({missing});
  // The hidden entry 0 carries the name of a font that is not in the list. Index -1 is different:
  // it means that the texts disagree. Only the first name of the stack is shown, not its serif
  // fallback.
  EXPECT_EQ(box->currentIndex(), 0);
  EXPECT_EQ(box->currentText(), QStringLiteral("Gill Sans"));
  const QColor red = box->palette().color(QPalette::ButtonText);
  EXPECT_GT(red.red(), red.green() + 60);
  f.SelectText({a});
  EXPECT_EQ(box->currentText(), QStringLiteral("DejaVu Sans"));
  // The red must not stay behind when a listed font is shown next.
  EXPECT_NE(box->palette().color(QPalette::ButtonText), red);

  // A font without a line in the table goes in quoted; a font of the table as its stack.
  f.SelectText({a, b});
  f.Choose(box, 3);
  for (TVEKText* t : {a, b}) {
    EXPECT_EQ(FormatOf(t).FontName, QStringLiteral("'Segoe UI Light'"));
    EXPECT_TRUE(t->HTML().contains(QStringLiteral("font-family:'Segoe UI Light'"))) << t->HTML().toStdString();
  }
  f.Choose(box, 1);
  // The HTML has the stack without spaces after the commas, while GetFontFamily returns it with
  // them.
  EXPECT_TRUE(a->HTML().contains(QStringLiteral("font-family:Arial,Helvetica,sans-serif"))) << a->HTML().toStdString();
  // The lookup ignores case: "courier new" finds the entry and comes back with the table's own
  // spelling.
  EXPECT_EQ(f.Panel->GetFontFamily(QStringLiteral("courier new")), QStringLiteral("Courier New, Courier, monospace"));
  EXPECT_EQ(f.Panel->GetFontFamily(QStringLiteral("Segoe UI Light")), QStringLiteral("'Segoe UI Light'"));
  EXPECT_EQ(f.Panel->GetFontFamily(QStringLiteral("Tahoma")), QStringLiteral("Tahoma, Geneva, Verdana, sans-serif"));
}

TEST(FormatText, Size_ShownInPoints_HalvesToEven_TypedWithAComma_AndUnreadableChangesNothing) {
  TTextFixture f;
  struct Case {
    int px;
    const char* shown;
  };
  // Points are pixels times 72/96. 48 gives 36 exactly and 13 gives 9.75, shown as 10. 46 gives
  // 34.5 and goes down to 34, while 50 gives 37.5 and goes up to 38: a half goes to the even
  // neighbour.
  const Case cases[] = {{48, "36"}, {46, "34"}, {50, "38"}, {13, "10"}};
  for (const Case& c : cases) {
    auto* t = f.Text(QStringLiteral("T%1").arg(c.px), QStringLiteral("<p style=\"font-size:%1px\">x</p>").arg(c.px));
    f.SelectText({t});
    EXPECT_EQ(f.Panel->cbFontSize->currentText(), QString::fromLatin1(c.shown)) << c.px;
  }
  auto* t = f.Text("Sized", QStringLiteral("<p style=\"font-size:20px\">x</p>"));
  f.SelectText({t});
  f.TypeSize(QStringLiteral("13,5"));
  // 13.5 points times 96/72 is exactly 18 pixels, so the comma was read as a decimal point.
  EXPECT_EQ(FormatOf(t).FontSize, 18);
  EXPECT_EQ(f.UndoDepth(), 1);
  const QByteArray before = StateOf(t);
  f.TypeSize(QStringLiteral("big"));
  EXPECT_EQ(StateOf(t), before);
  EXPECT_EQ(f.UndoDepth(), 1);
  // The field returns to the stored size. 18 pixels are 13.5 points, which rounds to the even 14,
  // so the text shown is not the 13,5 that was typed.
  EXPECT_EQ(f.Panel->cbFontSize->currentText(), QStringLiteral("14"));
  // A size from the list.
  zbtest::TWidgetDriver::Focus(f.Panel->cbFontSize);
  f.Driver.Key(Qt::Key_Down, {}, QString(), f.Panel->cbFontSize);
  // The expected size is worked out from whatever entry the Down key reached: 12 points, for
  // example, would be 16 pixels. The test therefore does not depend on the list's contents.
  EXPECT_EQ(FormatOf(t).FontSize, Integer(Round(f.Panel->cbFontSize->currentText().toInt() * 96.0 / 72.0)));
  EXPECT_EQ(f.UndoDepth(), 2);
}

TEST(FormatText, RemoveTextFormat_ClearsInlineFormats_ToADefaultParagraph) {
  TTextFixture f;
  // Heading, size, font, bold and italic all differ from the defaults, so each expectation below
  // needs its own reset.
  auto* t = f.Text("T", QStringLiteral("<h1 style=\"font-size:20px;font-family:Georgia\">a <b>bold</b> <i>word</i></h1>"));
  f.SelectText({t});
  f.ClickTool(f.Panel->btnTextClear);
  const TVEKTextFormat got = FormatOf(t);
  EXPECT_EQ(got.LineStyle, QStringLiteral("p"));
  // 48 pixels are the 36 points expected in the size field at the end.
  EXPECT_EQ(got.FontSize, 48);
  // The stored name is a whole font stack, so only its first font is compared.
  EXPECT_EQ(FirstFontName(got.FontName), QStringLiteral("Arial"));
  EXPECT_EQ(got.bold, 0);
  EXPECT_EQ(got.italic, 0);
  EXPECT_FALSE(t->HTML().contains(QStringLiteral("<b>"))) << t->HTML().toStdString();
  EXPECT_TRUE(t->HTML().contains(QStringLiteral("Arial,Helvetica,sans-serif"))) << t->HTML().toStdString();
  EXPECT_EQ(f.Panel->cbFontSize->currentText(), QStringLiteral("36"));
}

TEST(FormatText, StylesAlignmentAndColour_EachOneDataStep_UndoAndRedoGiveTheExactRecords) {
  TTextFixture f;
  auto* a = f.Text("A", QStringLiteral("<p>one</p>"));
  auto* b = f.Text("B", QStringLiteral("<p>two</p>"), TRectF(20, 150, 220, 250));
  f.SelectText({a, b});
  const auto states = [&] { return QList<QByteArray>{StateOf(a), StateOf(b)}; };
  // Holds both shapes' records, first untouched and then after each change. Entry i is therefore
  // the state with i steps applied.
  QList<QList<QByteArray>> steps = {states()};

  f.ClickTool(f.Panel->btnTextBold);
  EXPECT_EQ(FormatOf(a).bold, 1);
  EXPECT_EQ(FormatOf(b).bold, 1);
  EXPECT_TRUE(f.Panel->btnTextBold->isChecked());
  EXPECT_EQ(f.LastStepKind(), TUndoStepType::uDataChanged);
  steps.append(states());
  f.ClickTool(f.Panel->btnAlignRight);
  // 2 is the value for right alignment.
  EXPECT_EQ(FormatOf(a).Align, 2);
  EXPECT_TRUE(f.Panel->btnAlignRight->isChecked());
  EXPECT_FALSE(f.Panel->btnAlignLeft->isChecked());
  steps.append(states());
  f.Driver.Click(f.Panel->btnTextColor);
  ASSERT_TRUE(f.Picker->IsOpen());
  // The cell's colour is not spelled out. The checks ask only that it is not opaque black, that
  // both texts got the same one and that the button shows it.
  f.Driver.Click(f.Picker->PaletteGrid(), f.Picker->PaletteGrid()->CellRect(2, 4).center());
  // The popup is closed before the next button is clicked.
  f.Picker->ClosePopup();
  EXPECT_NE(FormatOf(a).Color, Int64(0xFF000000));
  EXPECT_EQ(FormatOf(b).Color, FormatOf(a).Color);
  EXPECT_EQ(f.Panel->btnTextColor->Color(), TAlphaColor(FormatOf(a).Color));
  EXPECT_EQ(f.LastStepKind(), TUndoStepType::uDataChanged);
  steps.append(states());
  // The same control again is a new step of its own.
  f.ClickTool(f.Panel->btnTextBold);
  EXPECT_EQ(FormatOf(a).bold, 0);
  steps.append(states());

  // Four changes to two texts make four steps, not eight: each change covers the whole selection.
  ASSERT_EQ(f.UndoDepth(), 4);
  // There are five recorded states, so undo runs from entry 3 down to entry 0 and redo from 1 up
  // to 4.
  for (int i = int(steps.size()) - 2; i >= 0; --i) {
    f.Stack().Undo();
    EXPECT_EQ(states(), steps[i]) << "undo to " << i;
  }
  for (int i = 1; i < int(steps.size()); ++i) {
    f.Stack().Redo();
    EXPECT_EQ(states(), steps[i]) << "redo to " << i;
  }
}

TEST(FormatText, ListButtons_OffWhenAnyTextIsPlain_AndAListIsWritten) {
  TTextFixture f;
  auto* a = f.Text("A", QStringLiteral("<p>one</p>"));
  auto* plain = f.Text("B", QStringLiteral("<p>two</p>"), TRectF(20, 150, 220, 250));
  // One plain text in the selection turns both list buttons off, while the rest of the section
  // stays usable.
  plain->SetIsHTML(false);
  f.SelectText({a, plain});
  EXPECT_TRUE(f.Panel->pnlTextFormat->isEnabled());
  EXPECT_FALSE(f.Panel->btnBulletList->isEnabled());
  EXPECT_FALSE(f.Panel->btnNumberedList->isEnabled());
  f.SelectText({a});
  ASSERT_TRUE(f.Panel->btnBulletList->isEnabled());
  f.ClickTool(f.Panel->btnNumberedList);
  EXPECT_TRUE(a->HTML().contains(QStringLiteral("<ol>"))) << a->HTML().toStdString();
  EXPECT_TRUE(f.Panel->btnNumberedList->isChecked());
  EXPECT_FALSE(f.Panel->btnBulletList->isChecked());
  // A second click on the pressed button takes the list away again and leaves an ordinary
  // paragraph.
  f.ClickTool(f.Panel->btnNumberedList);
  EXPECT_FALSE(a->HTML().contains(QStringLiteral("<ol>"))) << a->HTML().toStdString();
  EXPECT_EQ(FormatOf(a).LineStyle, QStringLiteral("p"));
}

TEST(FormatText, VerticalAlignment_MiddleEndsAutoSize_TopKeepsIt_AndAutoSizeToggles) {
  TTextFixture f;
  auto* t = f.Text("T", QStringLiteral("<p>one</p>"));
  // Auto size is on from the start, so the test can tell an alignment that keeps it from one that
  // ends it.
  t->SetAutoSize(true);
  f.SelectText({t});
  // The button's tag holds the alignment shown: 0 for top, 1 for middle and -1 when the selected
  // shapes differ.
  EXPECT_EQ(WidgetTag(f.Panel->btnVAlign), 0);
  QAction* autoSize = f.Panel->popVAlign->findChild<QAction*>(QStringLiteral("mnuAutoSize"));
  EXPECT_TRUE(autoSize->isEnabled() && autoSize->isChecked());

  // Top is already set, yet this pick counts as a step: the depth of 3 below is made up of Top,
  // Middle and Auto size.
  f.Pick(f.Panel->popVAlign, QStringLiteral("mnuVAlignTop"));
  EXPECT_TRUE(t->AutoSize());
  EXPECT_EQ(t->VAlign(), TVEKTextShape::TVerticalAlign::vaTop);
  f.Pick(f.Panel->popVAlign, QStringLiteral("mnuVAlignMiddle"));
  EXPECT_FALSE(t->AutoSize());
  EXPECT_EQ(t->VAlign(), TVEKTextShape::TVerticalAlign::vaMiddle);
  EXPECT_EQ(WidgetTag(f.Panel->btnVAlign), 1);
  EXPECT_FALSE(autoSize->isChecked());
  EXPECT_EQ(f.LastStepKind(), TUndoStepType::uDataChanged);
  f.Pick(f.Panel->popVAlign, QStringLiteral("mnuAutoSize"));
  EXPECT_TRUE(t->AutoSize());
  EXPECT_EQ(f.UndoDepth(), 3);
  f.Stack().Undo();
  // Undoing the last pick returns to the state Middle left, with auto size off.
  EXPECT_FALSE(t->AutoSize());

  // A shape with text has no auto size to offer; mixed alignments show no image.
  auto* s = f.Make<TVEKShape>("S", TRectF(250, 20, 350, 120));
  s->SetVAlign(TVEKTextShape::TVerticalAlign::vaBottom);
  f.SelectText({s});
  EXPECT_FALSE(autoSize->isEnabled());
  auto* u = f.Make<TVEKShape>("U", TRectF(250, 150, 350, 250));
  // The second shape keeps its default alignment, which differs from the first one's bottom.
  f.SelectText({s, u});
  EXPECT_EQ(WidgetTag(f.Panel->btnVAlign), -1);
  EXPECT_TRUE(f.Panel->btnVAlign->icon().isNull());
}

TEST(FormatText, WhileEditing_OnlyTheSelectedWordsChange_AndTheEditorStaysOpen) {
  TTextFixture f;
  auto* t = f.Text("T", QStringLiteral("<p>one two</p>"));
  f.SelectText({t});
  f.Selection().StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  auto* editor = dynamic_cast<TVEKTextEditor*>(f.Selection().Editor());
  ASSERT_NE(editor, nullptr);
  TVEKHtmlEditor* html = editor->HtmlEditor();
  TElement* text = nullptr;
  for (TElement* e = html->Doc().Root(); e && !text; e = e->NextElement())
    if (e->IsText()) text = e;
  ASSERT_NE(text, nullptr);
  // Positions count from 1 with an exclusive end: in "one two" the second word begins at 5 and
  // ends at 8.
  html->SetSelection(text, 5, text, 8);
  // The selection was set on the editor directly, so the section is loaded again to show the
  // format of the selected word.
  f.Panel->InitText(&f.Selection());
  f.ClickTool(f.Panel->btnTextItalic);
  EXPECT_EQ(f.Selection().Editor(), editor);
  // The formatting rebuilds markup around the word, and the selection must still cover the same
  // text afterwards.
  EXPECT_EQ(html->SelectedText(), QStringLiteral("two"));
  EXPECT_TRUE(f.Panel->btnTextItalic->isChecked());
  // Italic may be written as a tag or as a style, and either is accepted.
  EXPECT_TRUE(html->HTML().contains(QStringLiteral("<i>two</i>")) || html->HTML().contains(QStringLiteral("italic")))
      << html->HTML().toStdString();
  f.Selection().EndEdit(true);
  TVEKTextFormat merged;
  // After the edit has ended, the format is merged over the whole shape. With one word italic and
  // the other upright the result is the mixed value, which shows that the change stayed within the
  // selected word.
  f.Selection().GetTextFormat(merged);
  EXPECT_EQ(merged.italic, -1);  // "one " stays upright
}

}  // namespace
