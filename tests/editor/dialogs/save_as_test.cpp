// The save-as dialog driven with complete events: the format, folder and name that Init chooses, a format
// change with its marks and highlight, the missing extension, invalid characters, the feature rows, the
// embed code with its copy, and the embed panel's animation.

#include "editor/dialogs/save_as.h"

#include "editor/shell/dialog_seams.h"
#include "platform/clipboard.h"
#include "platform/html/html_editor.h"
#include "platform/program_language.h"
#include "settings_folder.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTranslator>
#include <QVariantAnimation>

namespace zbtest {
namespace {

// Surrounds a save-as dialog with its own settings folder, scripted answers to message and file
// dialogs, and a clipboard held in memory. Members are built in the order written, so the settings
// and the responder exist before the dialog and outlive it.
struct TSaveAsFixture {
  TSettingsFolder Settings{QStringLiteral("saveas")};
  TScriptedResponder Responder;
  TFrmSaveAs Dialog;
  TWidgetDriver Driver;
  // Installing a service hands back the one it replaces. It is kept here so that the destructor
  // can put it back, and a copy in a test leaves the desktop's clipboard alone.
  std::unique_ptr<IClipboardService> PreviousClipboard =
      InstallClipboardService(std::make_unique<TMemoryClipboardService>());

  ~TSaveAsFixture() { InstallClipboardService(std::move(PreviousClipboard)); }

  // mod and links decide which feature rows the grid gets; 640 and 480 are the size that appears
  // in the embed code.
  void Show(const QString& file, bool mod = false, bool links = false) {
    Dialog.Init(file, mod, links, 640, 480);
    TWidgetDriver::ShowActive(&Dialog);
  }
  // Joins the texts of one column from top to bottom. With one mark in each cell, a grid of two
  // rows gives a string of two characters.
  QString Column(int c) const {
    QString marks;
    for (int r = 0; r < Dialog.Info->rowCount(); ++r) marks += Dialog.Info->item(r, c)->text();
    return marks;
  }
  // Finds the column framed by the highlight, or -1 if none fits exactly. The highlight and the
  // grid's viewport have different origins, so both are mapped to global coordinates before they
  // are subtracted. The frame must stand out two pixels on each side: x is the column's left edge
  // minus 2 and the width is the column's plus 4.
  int HighlightedColumn() const {
    const int x = Dialog.colHighlight->mapToGlobal(QPoint(0, 0)).x() - Dialog.Info->viewport()->mapToGlobal(QPoint(0, 0)).x();
    for (int c = 1; c < 4; ++c)
      if (x == Dialog.Info->columnViewportPosition(c) - 2 &&
          Dialog.colHighlight->width() == Dialog.Info->columnWidth(c) + 4)
        return c;
    return -1;
  }
  void TypeName(const QString& name) {
    Driver.Click(Dialog.edFilename);
    Driver.Key(Qt::Key_A, Qt::ControlModifier);
    Driver.Type(name);
    // Tab takes the focus out of the name box, and leaving the box is what adds a missing
    // extension.
    Driver.Key(Qt::Key_Tab);
  }
};

TEST(SaveAs, InitChoosesFormatFolderAndNameByTheFile) {
  TSaveAsFixture f;
  // The list has no .webp to choose, so the format falls back to a bitmap with .png, while the
  // name keeps the extension it came with.
  f.Show(QStringLiteral("/pics/shot.webp"));
  EXPECT_TRUE(f.Dialog.rbBitmap->isChecked());
  EXPECT_EQ(f.Dialog.cbBitmapExt->currentText(), QStringLiteral(".png"));
  EXPECT_TRUE(f.Dialog.cbBitmapExt->isEnabled());
  EXPECT_EQ(f.Dialog.edFilename->text(), QStringLiteral("shot.webp"));
  // The name is selected up to its first dot, ready to be typed over.
  EXPECT_EQ(f.Dialog.edFilename->selectedText(), QStringLiteral("shot"));
  // Works out the expected folder by the dialog's own rule, so the test also passes on a machine
  // without a pictures folder.
  QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!QFileInfo(pictures).isDir()) pictures = QDir::homePath();
  struct TRow {
    QString File;
    QString LastSave;
    QString Folder;
    QRadioButton* Chosen;
    const char* Ext;
  };
  const QString existing = f.Settings.Dir;
  // A bare name goes to the last save folder if that exists, otherwise to the pictures; a name
  // with a path keeps its own folder. Extensions match in any case, and an unknown one counts as a
  // bitmap with .png. The same dialog serves all rows, so the .gif of the second row must be back
  // at .png in the third.
  const TRow rows[] = {
      {QStringLiteral("shot.png"), QString(), pictures, f.Dialog.rbBitmap, ".png"},
      {QStringLiteral("shot.GIF"), existing, existing, f.Dialog.rbBitmap, ".gif"},
      {existing + QStringLiteral("/a.SVG"), QString(), existing, f.Dialog.rbSVG, ".png"},
      {existing + QStringLiteral("/a.ZorbX"), QString(), existing, f.Dialog.rbZorbx, ".png"},
      {QStringLiteral("b.murvel"), QStringLiteral("/no/such/folder"), pictures, f.Dialog.rbBitmap, ".png"},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.File.toStdString());
    // Init reads the last folder, so it has to be set before the call.
    Userdata->LastSaveFolder = r.LastSave;
    f.Dialog.Init(r.File, false, false, 10, 10);
    EXPECT_EQ(f.Dialog.edFolder->text(), r.Folder);
    EXPECT_TRUE(r.Chosen->isChecked());
    EXPECT_EQ(f.Dialog.cbBitmapExt->currentText(), QString::fromLatin1(r.Ext));
    EXPECT_EQ(f.Dialog.cbBitmapExt->isEnabled(), r.Chosen == f.Dialog.rbBitmap);
    EXPECT_EQ(f.Dialog.GetFilename(), r.Folder + QLatin1Char('/') + QFileInfo(r.File).fileName());
  }
}

// A home without a pictures folder offers the home itself: a save into a folder that is not there fails.
TEST(SaveAs, ABareNameGoesToThePicturesFolderOnlyWhenThereIsOne) {
  TSaveAsFixture f;
  const QString home = f.Settings.Dir + QStringLiteral("/home");
  ASSERT_TRUE(QDir().mkpath(home));
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", home.toLocal8Bit());
  Userdata->LastSaveFolder.clear();
  // Asked only after HOME has changed, so that the path is derived from the temporary home, where
  // no pictures folder has been made yet.
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  f.Dialog.Init(QStringLiteral("a.png"), false, false, 10, 10);
  const QString withoutPictures = f.Dialog.edFolder->text();
  ASSERT_TRUE(QDir().mkpath(pictures));
  f.Dialog.Init(QStringLiteral("a.png"), false, false, 10, 10);
  const QString withPictures = f.Dialog.edFolder->text();
  // Both results are already held in strings, so the real home is back before they are compared.
  qputenv("HOME", oldHome);
  EXPECT_EQ(withoutPictures, home);
  EXPECT_EQ(withPictures, pictures);
}

TEST(SaveAs, ChoosingAFormatChangesTheExtensionTheMarksAndTheHighlight) {
  TSaveAsFixture f;
  f.Show(f.Settings.Dir + QStringLiteral("/shot.png"));
  // The chosen format's column has the heavy marks, U+2714 and U+2716, and the other columns the
  // light ones, U+2713 and U+2715. A switch of format therefore changes the marks in both the old
  // and the new column.
  EXPECT_EQ(f.Column(3), QStringLiteral("\u2716\u2716"));
  EXPECT_EQ(f.Column(2), QStringLiteral("\u2713\u2713"));
  EXPECT_EQ(f.HighlightedColumn(), 3);
  f.Driver.Click(f.Dialog.rbSVG);
  EXPECT_EQ(f.Dialog.edFilename->text(), QStringLiteral("shot.svg"));
  EXPECT_EQ(f.Column(2), QStringLiteral("\u2714\u2714"));
  EXPECT_EQ(f.Column(3), QStringLiteral("\u2715\u2715"));
  EXPECT_EQ(f.HighlightedColumn(), 2);
  EXPECT_FALSE(f.Dialog.cbBitmapExt->isEnabled());
  // A click in the grid's project column chooses the project, in lower case.
  f.Driver.Click(f.Dialog.Info->viewport(), QPoint(f.Dialog.Info->columnViewportPosition(1) + 5, 5));
  EXPECT_TRUE(f.Dialog.rbZorbx->isChecked());
  EXPECT_EQ(f.Dialog.edFilename->text(), QStringLiteral("shot.zorbx"));
  EXPECT_EQ(f.Column(1), QStringLiteral("\u2714\u2714"));
  EXPECT_EQ(f.HighlightedColumn(), 1);
  // Back to a picture, from the list.
  f.Driver.Click(f.Dialog.rbBitmap);
  EXPECT_EQ(f.Dialog.edFilename->text(), QStringLiteral("shot.png"));
  // The list takes the focus as it would under a user's hand. The end of this test shows the
  // contrast: with the focus in the name box, a change of format leaves the name alone.
  f.Dialog.cbBitmapExt->setFocus();
  f.Dialog.cbBitmapExt->setCurrentIndex(1);
  // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test sends it
  // itself.
  Q_EMIT f.Dialog.cbBitmapExt->activated(1);
  EXPECT_EQ(f.Dialog.edFilename->text(), QStringLiteral("shot.jpg"));
  // Setting a format from code is no choice of the user's.
  f.Dialog.edFilename->setFocus();
  f.Dialog.rbSVG->setChecked(true);
  EXPECT_EQ(f.Dialog.edFilename->text(), QStringLiteral("shot.jpg"));
}

TEST(SaveAs, LeavingTheNameAddsAMissingExtensionAndSaveRefusesInvalidCharacters) {
  TSaveAsFixture f;
  f.Show(f.Settings.Dir + QStringLiteral("/shot.png"));
  f.TypeName(QStringLiteral("shot"));
  EXPECT_EQ(f.Dialog.edFilename->text(), QStringLiteral("shot.png"));
  // An extension that belongs to no format still counts as one, so nothing is added and shot.txt
  // does not become shot.txt.png.
  f.TypeName(QStringLiteral("shot.txt"));
  EXPECT_EQ(f.Dialog.edFilename->text(), QStringLiteral("shot.txt"));

  struct TRow {
    QString Folder;
    QString Name;
    QString Message;  // empty: saved
  };
  const QString dir = f.Settings.Dir;
  // The message names the first bad character only: a|b<c.png reports the bar, not the angle
  // bracket. A slash is refused in the name, and a bad character in the folder is reported with
  // the whole folder path. A colon in the folder passes.
  const TRow rows[] = {
      {dir, QStringLiteral("sh?ot.png"), QStringLiteral("Invalid character \"?\" in \"sh?ot.png\".")},
      {dir, QStringLiteral("a|b<c.png"), QStringLiteral("Invalid character \"|\" in \"a|b<c.png\".")},
      {dir, QStringLiteral("tab\there.png"), QStringLiteral("Invalid character \"\t\" in \"tab\there.png\".")},
      {dir, QStringLiteral("sub/x.png"), QStringLiteral("Invalid character \"/\" in \"sub/x.png\".")},
      {dir + QStringLiteral("/a\nb"), QStringLiteral("x.png"), QStringLiteral("Invalid character \"\n\" in \"%1\".").arg(dir + QStringLiteral("/a\nb"))},
      {dir + QStringLiteral("/a:b"), QStringLiteral("ok.png"), QString()},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Name.toStdString());
    // Clears the result of an earlier row, so that Ok can only come from this row's click.
    f.Dialog.setResult(0);
    f.Show(dir + QStringLiteral("/x.png"));
    // The texts are set after Show, because the Init inside it fills both boxes anew.
    f.Dialog.edFolder->setText(r.Folder);
    f.Dialog.edFilename->setText(r.Name);
    f.Responder.Messages.clear();
    f.Driver.Click(f.Dialog.btnOK);
    if (r.Message.isEmpty()) {
      EXPECT_TRUE(f.Responder.Messages.empty());
      EXPECT_EQ(f.Dialog.result(), int(mr::Ok));
    } else {
      ASSERT_EQ(f.Responder.Messages.size(), 1u);
      EXPECT_EQ(f.Responder.Messages[0].Text, r.Message);
      EXPECT_TRUE(f.Dialog.isVisible());
    }
  }
}

#ifdef ZB_LANGUAGE_DIR
// In French the features take two lines: every row keeps room above and below its text, so that the rows
// do not touch.
TEST(SaveAs, LongerLanguages_Should_KeepRoomAroundEachFeatureRow) {
  // Declared before the translator so that the bytes outlive it: a QTranslator loaded from memory
  // does not copy its data.
  QByteArray data;
  QTranslator french;
  ASSERT_TRUE(LoadLanguageFile(QStringLiteral(ZB_LANGUAGE_DIR "/Zorbix.FR"), data, french));
  QCoreApplication::installTranslator(&french);
  {
    // The fixture is built after the translator is installed, so the dialog gets its French texts,
    // and the inner block destroys it before the translator is removed.
    TSaveAsFixture f;
    f.Show(QStringLiteral("/tmp/a.svg"), true, true);
    QTableWidget* table = f.Dialog.Info;
    int twoLines = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
      const QString text = table->item(r, 0)->text();
      // Measures the wrapped text in the column's width less 8 pixels, with 1000 as ample height.
      // A row must be at least 6 pixels taller than that: two lines of 15 pixels would need 36.
      const QRect need = table->fontMetrics().boundingRect(QRect(0, 0, table->columnWidth(0) - 8, 1000),
                                                           Qt::TextWordWrap, text);
      if (need.height() > table->fontMetrics().lineSpacing()) ++twoLines;
      EXPECT_GE(table->rowHeight(r), need.height() + 6) << text.toStdString();
    }
    // If no text wrapped, the loop would have tested only single lines, so at least one row must
    // take two.
    EXPECT_GT(twoLines, 0);
    // The table shows every row whole.
    EXPECT_GE(table->viewport()->height(), table->rowViewportPosition(table->rowCount() - 1) +
                                               table->rowHeight(table->rowCount() - 1));
  }
  QCoreApplication::removeTranslator(&french);
}
#endif

TEST(SaveAs, TheFeatureRowsFollowTheDocument) {
  TSaveAsFixture f;
  struct TRow {
    bool Mod, Links;
    int Rows;
    const char* SvgMarks;
  };
  const TRow rows[] = {{false, false, 2, "\u2714\u2714"}, {true, false, 3, "\u2714\u2714\u2716"}, {true, true, 4, "\u2714\u2714\u2716\u2714"}};
  for (const TRow& r : rows) {
    // Init runs again on the same dialog and has to replace the rows, not append to them: the
    // counts go 2, 3, 4. The third row appears with Mod and is a cross for SVG; the fourth comes
    // with Links and is a tick.
    f.Dialog.Init(QStringLiteral("a.svg"), r.Mod, r.Links, 10, 10);
    EXPECT_EQ(f.Dialog.Info->rowCount(), r.Rows);
    EXPECT_EQ(f.Column(2), QString::fromUtf8(r.SvgMarks));
    EXPECT_EQ(f.Dialog.Info->item(0, 0)->text(), QStringLiteral("Objects remain editable"));
  }
}

TEST(SaveAs, TheEmbedCodeIsShownReadOnlyAndCopiedAsValidPlainText) {
  TSaveAsFixture f;
  // Set before the local dialog is built, which is why the test does not use the fixture's own:
  // that one already exists by now.
  Userdata->DefaultSaveShowCode = true;
  TFrmSaveAs dialog;
  dialog.Init(f.Settings.Dir + QStringLiteral("/a&b.svg"), false, false, 640, 480);
  TWidgetDriver::ShowActive(&dialog);
  EXPECT_TRUE(dialog.EmbedCode()->ReadOnly());
  EXPECT_TRUE(dialog.pnlEmbedContent->isVisible());
  TWidgetDriver driver;
  driver.Click(dialog.btnCopy);
  // The ampersand in the file name must arrive escaped as &amp;, the lines end in CR LF, and no
  // line break follows the last tag.
  EXPECT_EQ(ClipboardService()->Text(),
            QStringLiteral("<object type=\"image/svg+xml\" width=\"640\" height=\"480\" data=\"a&amp;b.svg\">\r\n"
                           "   <img width=\"640\" height=\"480\" src=\"a&amp;b.svg\">\r\n"
                           "</object>"));
  driver.Click(dialog.rbEmbedFlex);
  EXPECT_EQ(dialog.EmbedCodeText(), QStringLiteral("<object type=\"image/svg+xml\" width=\"100%\" data=\"a&amp;b.svg\">\r\n"
                                                   "   <img width=\"100%\" src=\"a&amp;b.svg\">\r\n"
                                                   "</object>"));
  // A picture embeds with its img line alone; the project explains itself.
  dialog.edFilename->setText(QStringLiteral("a\"x.png"));
  // Init derives the code from the new name but keeps the flexible choice made above, hence the
  // width of 100% without a height. The quote in the name becomes &quot;, as a bare one would end
  // the src attribute.
  dialog.Init(dialog.GetFilename(), false, false, 640, 480);
  EXPECT_EQ(dialog.EmbedCodeText(), QStringLiteral("<img width=\"100%\" src=\"a&quot;x.png\">"));
  dialog.Init(f.Settings.Dir + QStringLiteral("/a.zorbx"), false, false, 640, 480);
  EXPECT_TRUE(dialog.EmbedCodeText().startsWith(QStringLiteral(".ZORBX is a storage format.\r\n\r\n")));
  // Typing into the shown code changes nothing.
  const QString html = dialog.EmbedCode()->HTML();
  driver.Click(dialog.findChild<QWidget*>(QStringLiteral("FEmbedCode")));
  driver.Type(QStringLiteral("xyz"));
  EXPECT_EQ(dialog.EmbedCode()->HTML(), html);
}

TEST(SaveAs, TheEmbedPanelOpensAndClosesOverItsAnimation) {
  TSaveAsFixture f;
  Userdata->DefaultSaveShowCode = false;
  TFrmSaveAs dialog;
  dialog.Init(f.Settings.Dir + QStringLiteral("/a.svg"), false, false, 640, 480);
  TWidgetDriver::ShowActive(&dialog);
  const int closed = dialog.height();
  EXPECT_FALSE(dialog.pnlEmbedContent->isVisible());
  EXPECT_TRUE(dialog.btnEmbedcode->text().endsWith(QChar(0x25BC)));
  TWidgetDriver driver;
  driver.Click(dialog.btnEmbedcode);
  // The click itself stores the choice, before the animation has run.
  EXPECT_TRUE(Userdata->DefaultSaveShowCode);
  EXPECT_TRUE(dialog.btnEmbedcode->text().endsWith(QChar(0x25B2)));
  ASSERT_EQ(dialog.aniExpandwindow->duration(), 200);
  const int open = dialog.aniExpandwindow->endValue().toInt();
  EXPECT_GT(open, closed);
  // The test sets the animation's time by hand instead of waiting. Halfway through the 200 ms the
  // height is midway between closed and open, give or take a pixel for rounding, and the content
  // stays hidden until the end.
  dialog.aniExpandwindow->setCurrentTime(100);
  EXPECT_NEAR(dialog.height(), closed + (open - closed) / 2, 1);
  EXPECT_FALSE(dialog.pnlEmbedContent->isVisible());
  dialog.aniExpandwindow->setCurrentTime(200);
  EXPECT_EQ(dialog.height(), open);
  EXPECT_TRUE(dialog.pnlEmbedContent->isVisible());
  // And back.
  driver.Click(dialog.btnEmbedcode);
  EXPECT_FALSE(Userdata->DefaultSaveShowCode);
  // Closing plays the same animation backwards, so time 0 is the closed end. The content is
  // already hidden on the way, not just when the window has shrunk.
  dialog.aniExpandwindow->setCurrentTime(100);
  EXPECT_FALSE(dialog.pnlEmbedContent->isVisible());
  dialog.aniExpandwindow->setCurrentTime(0);
  EXPECT_EQ(dialog.height(), closed);
}

TEST(SaveAs, TheFolderButtonTakesTheChosenPathWithTheFormatsFilter) {
  TSaveAsFixture f;
  f.Show(f.Settings.Dir + QStringLiteral("/shot.svg"));
  TFileDialogResult chosen;
  chosen.Accepted = true;
  chosen.FileName = QDir::tempPath() + QStringLiteral("/other");
  // The answer is queued before the click, because the button's handler asks for it at once.
  f.Responder.AnswerSave(chosen);
  f.Driver.Click(f.Dialog.btnEdFolder);
  ASSERT_EQ(f.Responder.SaveRequests.size(), 1u);
  EXPECT_EQ(f.Responder.SaveRequests[0].Filter, QStringLiteral("Vector Image|*.svg"));
  EXPECT_EQ(f.Responder.SaveRequests[0].FileName, QStringLiteral("shot.svg"));
  // The chosen path had no extension, so the one of the current format is added: /other becomes
  // /other.svg.
  EXPECT_EQ(f.Dialog.GetFilename(), QDir::tempPath() + QStringLiteral("/other.svg"));
}

}  // namespace
}  // namespace zbtest
