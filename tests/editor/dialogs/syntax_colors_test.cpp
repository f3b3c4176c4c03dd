// The syntax-colour dialog, driven through its widgets: what it loads from the settings lines, what it
// writes back, the colours of element kinds, "Reset Defaults", and the example it shows.
#include "editor/dialogs/syntax_colors.h"

#include "editor/dialogs/color_button.h"
#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/kit_style.h"
#include "platform/string_list.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPalette>
#include <QLineEdit>
#include <QListWidget>

namespace {

using zbtest::TWidgetDriver;

using Lines = std::initializer_list<const char*>;

// Copies the lines into a Qt list, so that the tests can compare a whole list at once and use mid,
// join and last on it.
QStringList AsList(const TStringList& l) {
  QStringList out;
  for (Integer i = 0; i < l.Count(); ++i) out << l[i];
  return out;
}

// Holds a shown syntax dialog with the colour picker it needs, and helpers that act on it as a
// user would. Owner owns Picker as its Qt parent. Since members are destroyed in reverse order,
// Dlg is gone before Owner takes Picker with it.
struct TDialog {
  QWidget Owner;
  TFMXColorSelection* Picker;
  std::unique_ptr<TFrmSyntaxConfig> Dlg;
  TWidgetDriver Driver;
  explicit TDialog(Lines lines) {
    TStringList settings;
    for (const char* l : lines) settings.Add(QString::fromUtf8(l));
    Owner.resize(200, 200);
    Picker = new TFMXColorSelection(&Owner);
    TWidgetDriver::ShowActive(&Owner);
    Dlg = std::make_unique<TFrmSyntaxConfig>();
    // The dialog gets its picker before it is loaded and shown, so that a click on the colour
    // button can open it.
    Dlg->SetColorSelection(Picker);
    Dlg->InitConfig(settings);
    TWidgetDriver::ShowActive(Dlg.get());
  }
  // The row of a highlighter or element, clicked as a user picks it.
  void PickRow(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    // visualItemRect gives a place in the viewport, so a row out of sight has to be scrolled in
    // before it is clicked.
    list->scrollToItem(found.first());
    Driver.Click(list->viewport(), list->visualItemRect(found.first()).center());
    ASSERT_EQ(list->currentItem(), found.first());
  }
  // Chooses a colour through the picker's hex field: open it with the colour button, empty the
  // field, type, close. It acts on the element selected in LbElements, so call PickRow first. A
  // failed ASSERT ends this helper only; the calling test goes on.
  void PickColor(const QString& hex) {
    Driver.Click(Dlg->btnTextColor);
    ASSERT_TRUE(Picker->IsOpen());
    auto* edit = TWidgetDriver::Find<QLineEdit>(Picker, QStringLiteral("edColorGridHex"));
    TWidgetDriver::Focus(edit);
    edit->selectAll();
    Driver.Key(Qt::Key_Delete);
    Driver.Type(hex);
    Picker->ClosePopup();
  }
  // Finds a kind by the texts of its highlighter and its name; a row number in lbList is also the
  // index for Highlighter(). The reference points into the dialog's live data, so it shows later
  // changes and must not outlive the dialog.
  TSynHighlighterAttribute& Kind(const QString& highlighter, const QString& kind) {
    for (int i = 0; i < Dlg->lbList->count(); ++i)
      if (Dlg->lbList->item(i)->text() == highlighter)
        for (TSynHighlighterAttribute& a : Dlg->Highlighter(i)->Attributes())
          if (a.Name == kind) return a;
    // A name that is not found fails the test but still returns a valid reference, to an empty
    // static attribute, so that the caller can run on.
    ADD_FAILURE() << "no " << kind.toStdString();
    static TSynHighlighterAttribute none;
    return none;
  }
  // Puts a foreign line into the list first. The tests that compare the whole result do not expect
  // it, so SaveConfig has to clear what it is given.
  QStringList Saved() {
    TStringList out;
    out.Add(QStringLiteral("stale=1"));
    Dlg->SaveConfig(out);
    return AsList(out);
  }
};

// The default line of the C/C++ highlighter as the editor colours it.
QString DefaultCppLine(const QString& comment = QStringLiteral("32768,2")) {
  // Each kind is written as name, colour and style bits. Colours are decimal with blue in the high
  // byte: 8388608 is 0x800000, a dark blue, and 14772545 is 0xE16941, shown as #4169E1. 536870911
  // is the value of SynNoColor, and the comment's 32768,2 means green and italic.
  return QStringLiteral(
             "HighlighterCpp=Comment:%1;Preprocessor:8421376,0;ReservedWord:8388608,1;DataType:536870911,1;"
             "Function:8388736,1;String:14772545,0;Number:14772545,0;Symbol:536870911,0;Identifier:536870911,0;")
      .arg(comment);
}

TEST(SyntaxConfig, EmptySettings_OpenWithTheDefaults_AndSaveOnlyTheFormatLines) {
  TDialog d{Lines{}};
  EXPECT_EQ(d.Dlg->windowTitle(), QStringLiteral("Configure Syntax Highlighters"));
  EXPECT_EQ(d.Dlg->cbDefaultFontname->currentText(), QStringLiteral("Courier New"));
  EXPECT_EQ(d.Dlg->cbDefaultFontsize->currentText(), QStringLiteral("9"));
  EXPECT_TRUE(d.Dlg->cbLineNumbers->isChecked());
  EXPECT_FALSE(d.Dlg->cbDarkmode->isChecked());
  EXPECT_EQ(d.Dlg->lbList->currentRow(), 0);
  EXPECT_EQ(d.Dlg->LbElements->currentItem()->text(), QStringLiteral("Comment"));
  // The comment kind: green and italic.
  EXPECT_EQ(d.Dlg->btnTextColor->Color(), 0xFF008000u);
  EXPECT_TRUE(d.Dlg->cbItalic->isChecked());
  EXPECT_FALSE(d.Dlg->cbBold->isChecked());
  // Foreground holds red and blue exchanged compared with the colour button, so 0x800000 is the
  // dark blue #000080.
  EXPECT_EQ(d.Kind(QStringLiteral("C/C++"), QStringLiteral("ReservedWord")).Foreground, 0x800000u);
  EXPECT_EQ(d.Kind(QStringLiteral("CSS"), QStringLiteral("Value")).Foreground, 0xE16941u);
  EXPECT_EQ(d.Kind(QStringLiteral("C/C++"), QStringLiteral("DataType")).Foreground, SynNoColor);
  // Exactly five lines: a highlighter still at its defaults gets no line of its own.
  EXPECT_EQ(d.Saved(), QStringList({QStringLiteral("SynFormatFont=Courier New"), QStringLiteral("SynFormatSize=9"),
                                            QStringLiteral("SynFormatDarkMode=0"), QStringLiteral("SynFormatLine=1"),
                                            QStringLiteral("SynLastHighlighter=C/C++")}));
}

TEST(SyntaxConfig, AStoredCommentColour_ChangesOnlyThatKind_AndIsWrittenBackInFull) {
  // The key "synformatdarkmode" and the value "python" are in lower case on purpose, as both must
  // be found without regard to case. The empty CSS line counts as no customisation, so it is not
  // written back.
  TDialog d{Lines{"SynFormatFont=DejaVu Sans Mono", "SynFormatSize=12", "synformatdarkmode=1", "SynFormatLine=0",
                   "SynLastHighlighter=python", "HighlighterCpp=Comment:255,0;", "HighlighterCSS="}};
  EXPECT_EQ(d.Dlg->cbDefaultFontname->currentText(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(d.Dlg->cbDefaultFontsize->currentText(), QStringLiteral("12"));
  EXPECT_TRUE(d.Dlg->cbDarkmode->isChecked());
  EXPECT_FALSE(d.Dlg->cbLineNumbers->isChecked());
  EXPECT_EQ(d.Dlg->lbList->currentItem()->text(), QStringLiteral("Python"));
  // Besides showing the C/C++ colours, this changes the current highlighter, so the saved
  // SynLastHighlighter is C/C++ and no longer Python.
  d.PickRow(d.Dlg->lbList, QStringLiteral("C/C++"));
  // A stored $0000FF is red; the kind keeps no style.
  EXPECT_EQ(d.Dlg->btnTextColor->Color(), 0xFFFF0000u);
  EXPECT_FALSE(d.Dlg->cbItalic->isChecked());
  // The stored line names the comment kind only, so the reserved word keeps its default bold.
  EXPECT_EQ(d.Kind(QStringLiteral("C/C++"), QStringLiteral("ReservedWord")).Style, synstyle::Bold);
  const QStringList saved = d.Saved();
  EXPECT_EQ(saved.mid(0, 5), QStringList({QStringLiteral("SynFormatFont=DejaVu Sans Mono"), QStringLiteral("SynFormatSize=12"),
                                          QStringLiteral("SynFormatDarkMode=1"), QStringLiteral("SynFormatLine=0"),
                                          QStringLiteral("SynLastHighlighter=C/C++")}));
  // Only the customised highlighter is written, every kind of it.
  EXPECT_EQ(saved.mid(5), QStringList({DefaultCppLine(QStringLiteral("255,0"))}));
}

TEST(SyntaxConfig, StoredStyles_AreTheirBits) {
  struct Case {
    const char* stored;
    bool bold, italic, underlined;
  };
  // The bits are 1 for bold, 2 for italic and 4 for underlined: 5 is 4 + 1, bold and underlined; 6
  // is 4 + 2, italic and underlined. Text that is not a number counts as 0, no style.
  const Case cases[] = {{"5", true, false, true}, {"6", false, true, true}, {"x", false, false, false}, {"7", true, true, true}};
  for (const Case& c : cases) {
    TDialog d{Lines{"SynLastHighlighter=C/C++"}};
    TStringList settings;
    settings.Add(QStringLiteral("SynLastHighlighter=C/C++"));
    settings.Add(QStringLiteral("HighlighterCpp=Comment:32768,%1;").arg(QString::fromLatin1(c.stored)));
    // Loads a second time into the open dialog. The first load left the comment at its default
    // italic, so the cases "5" and "x" also show that old ticks are replaced.
    d.Dlg->InitConfig(settings);
    EXPECT_EQ(d.Dlg->cbBold->isChecked(), c.bold) << c.stored;
    EXPECT_EQ(d.Dlg->cbItalic->isChecked(), c.italic) << c.stored;
    EXPECT_EQ(d.Dlg->cbUnderlined->isChecked(), c.underlined) << c.stored;
  }
}

TEST(SyntaxConfig, PickedColoursAndStyles_AreStored_OpaqueBlackAsNoColour) {
  TDialog d{Lines{}};
  d.PickRow(d.Dlg->LbElements, QStringLiteral("Number"));
  // Black becomes the value for no colour, 536870911, so the text then takes the default colour
  // instead of a fixed black.
  d.PickColor(QStringLiteral("#000000"));
  EXPECT_EQ(d.Kind(QStringLiteral("C/C++"), QStringLiteral("Number")).Foreground, 536870911u);
  d.PickRow(d.Dlg->LbElements, QStringLiteral("Symbol"));
  d.PickColor(QStringLiteral("#FF8000"));
  // Clicks near the left edge, on the tick mark; the style goes to the Symbol kind selected above.
  d.Driver.Click(d.Dlg->cbUnderlined, QPoint(7, d.Dlg->cbUnderlined->height() / 2));
  const TSynHighlighterAttribute& symbol = d.Kind(QStringLiteral("C/C++"), QStringLiteral("Symbol"));
  // Red and blue exchanged, the top byte set: a picked colour is stored negative.
  EXPECT_EQ(symbol.Foreground, 0xFF0080FFu);
  // For #FF8000 the exchanged bytes are 0x0080FF, and with the top byte set 0xFF0080FF. Read as a
  // signed 32-bit number that is -16744193, which the saved line must contain next to the
  // underline bit 4.
  EXPECT_EQ(symbol.Style, synstyle::Underline);
  const QStringList saved = d.Saved();
  // Five format lines and the one changed highlighter. The test has to stop here on another count,
  // because saved[5] is read next.
  ASSERT_EQ(saved.size(), 6);
  EXPECT_TRUE(saved[5].contains(QStringLiteral("Number:536870911,0;Symbol:-16744193,4;"))) << saved[5].toStdString();
  // The example follows the change.
  EXPECT_TRUE(d.Dlg->ExampleHTML().contains(QStringLiteral("color:#FF8000;text-decoration:underline;")))
      << d.Dlg->ExampleHTML().toStdString();
}

TEST(SyntaxConfig, ResetDefaults_ThenOk_WritesNoLineForThatHighlighter) {
  // Two highlighters are customised but only C/C++ is selected, so the reset must drop its line
  // and leave the one of SQL.
  TDialog d{Lines{"SynLastHighlighter=C/C++", "HighlighterCpp=Comment:255,0;", "HighlighterSQL=Comment:255,0;"}};
  d.Driver.Click(d.Dlg->btnReset);
  // The button shows the default green at once, before anything is saved.
  EXPECT_EQ(d.Dlg->btnTextColor->Color(), 0xFF008000u);
  const QStringList saved = d.Saved();
  EXPECT_FALSE(saved.join(QLatin1Char('\n')).contains(QStringLiteral("HighlighterCpp"))) << saved.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(saved.last().startsWith(QStringLiteral("HighlighterSQL=Comment:255,0;")));
}

// Letters in the size field are saved as the default 9, not as the 14 that was loaded before.
TEST(SyntaxConfig, SizeTypedAsLetters_IsSavedAsNine) {
  TDialog d{Lines{"SynFormatSize=14"}};
  QLineEdit* edit = d.Dlg->cbDefaultFontsize->lineEdit();
  d.Driver.Click(edit);
  // Selects the loaded 14, so that the letters replace it and the field holds no digit.
  d.Driver.Key(Qt::Key_A, Qt::ControlModifier);
  d.Driver.Type(QStringLiteral("abc"));
  EXPECT_TRUE(d.Saved().contains(QStringLiteral("SynFormatSize=9")));
}

// The example's ground fills its whole box, on the dark look too: white for text formatted for a light
// background, dark grey for a dark one, with no strip of the look's own ground below the lines.
TEST(SyntaxConfig, Example_FillsItsBoxWithTheGroundItIsFormattedFor) {
  TDialog d{Lines{}};
  // Gives the dialog the dark look, so that any part of the box the example leaves unpainted
  // stands out against the white ground of the first round.
  d.Dlg->setPalette(ShellPalette(true));
  d.Dlg->resize(860, 520);
  // Lets the new size reach the layout before the box is measured and drawn.
  QApplication::processEvents();
  QWidget* box = d.Dlg->findChild<QWidget*>(QStringLiteral("pnlExample"));
  ASSERT_NE(box, nullptr);
  // The box must be tall enough to leave empty ground under the last line, where two of the points
  // lie.
  ASSERT_GT(box->height(), 120);
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark background" : "light background");
    // Clicks only when the box is not yet in the wanted state, as a click toggles it.
    if (d.Dlg->cbDarkmode->isChecked() != dark) d.Driver.Click(d.Dlg->cbDarkmode);
    const QImage shown = box->grab().toImage();
    // The grounds are #323232 and #FFFFFF; the comparison masks the top byte, so the alpha of the
    // grabbed image plays no part.
    const QRgb ground = dark ? qRgb(0x32, 0x32, 0x32) : qRgb(0xFF, 0xFF, 0xFF);
    // Beside the first line, and in the corners under the last.
    for (const QPoint p : {QPoint(shown.width() - 4, 4), QPoint(3, shown.height() - 4),
                           QPoint(shown.width() - 4, shown.height() - 4)})
      EXPECT_EQ(shown.pixel(p) & 0xFFFFFF, ground & 0xFFFFFF) << p.x() << "," << p.y();
  }
}

// In a run of blanks all but the last become no-break spaces: two give one and a blank, three give
// two and a blank, four give three and a blank. HTML would otherwise collapse the run and lose the
// indentation.
TEST(SyntaxConfig, Example_ThreeBlanksShowAsTwoNoBreakSpacesAndABlank_InTheBodyOfItsBackground) {
  // Replaces the tokenizer with one that returns each line as a single piece of kind -1, so that
  // no colour markup splits the blanks looked for below. The previous one is kept, to be put back
  // at the end.
  const TSynTokenizer previous = SetSynTokenizer([](const TSynCustomHighlighter&, const QStringList& lines) {
    std::vector<TSynLine> out;
    for (const QString& l : lines) out.push_back({{-1, l}});
    return out;
  });
  {
    // With line numbers off, a paragraph starts directly with the text of its line.
    TDialog d{Lines{"SynFormatLine=0"}};
    const QString shown = d.Dlg->ExampleHTML();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("<body style=\"color:#000000;background-color:#FFFFFF\">"))) << shown.toStdString();
    // Two blanks at the start of a line: the first cannot collapse.
    EXPECT_TRUE(shown.contains(QStringLiteral("<p>&nbsp; int sum = 0;</p>"))) << shown.toStdString();
    d.PickRow(d.Dlg->lbList, QStringLiteral("Python"));
    // Four blanks in front of "return".
    EXPECT_TRUE(shown != d.Dlg->ExampleHTML());
    EXPECT_TRUE(d.Dlg->ExampleHTML().contains(QStringLiteral("<p>&nbsp;&nbsp;&nbsp; return"))) << d.Dlg->ExampleHTML().toStdString();
    // Dark mode exchanges both colours of the body: white text on #323232 in place of black on
    // white.
    d.Driver.Click(d.Dlg->cbDarkmode);
    EXPECT_TRUE(d.Dlg->ExampleHTML().startsWith(QStringLiteral("<body style=\"color:#FFFFFF;background-color:#323232\">")));
  }
  // Ignores the example's own lines and returns one fixed line with three blanks inside it, as the
  // rule must hold between words and not just at the start of a line.
  SetSynTokenizer([](const TSynCustomHighlighter&, const QStringList&) {
    return std::vector<TSynLine>{{{-1, QStringLiteral("a   b")}}};
  });
  {
    TDialog d{Lines{"SynFormatLine=0"}};
    EXPECT_TRUE(d.Dlg->ExampleHTML().contains(QStringLiteral("<p>a&nbsp;&nbsp; b</p>"))) << d.Dlg->ExampleHTML().toStdString();
  }
  // The tokenizer is shared beyond this test, so it is restored once both dialogs are gone. The
  // checks above are EXPECTs, which do not return early, so a failed one still gets here.
  SetSynTokenizer(previous);
}

}  // namespace
