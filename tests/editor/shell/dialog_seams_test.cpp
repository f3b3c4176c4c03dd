/*
 * Checks how filter strings turn into file patterns that ignore letter case, and how message
 * boxes, modal dialogs and file dialogs get their answers. While a TScriptedResponder is alive,
 * the dialog calls go to it: it records each request, hands out prepared answers in turn, and
 * cancels and counts a call for which none is left. Without one, the calls run real dialogs, which
 * the tests then close from a timer because the call itself blocks. Answers must therefore be
 * prepared, or timers started, before the dialog call.
 */
#include "editor/shell/dialog_seams.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

namespace {

// Titles and patterns alternate between bars, and semicolons part the patterns of one entry.
// Entries count from 1, so 2 is the project files. The capital X in the first entry lets the tests
// see that letter case is ignored.
const QString OpenFilter = QStringLiteral(
    "All Images|*.zorbX;*.svg;*.png|Zorbix Files|*.zorbx|Vector Images|*.svg");

TEST(FileFilters, PatternsMatchAnyLetterCase) {
  EXPECT_EQ(CaseInsensitivePattern(QStringLiteral("*.zorbX")), QStringLiteral("*.[zZ][oO][rR][bB][xX]"));
  // A pattern that already has a set in brackets stays as it is; a set put in place of a letter
  // inside it would nest the brackets.
  EXPECT_EQ(CaseInsensitivePattern(QStringLiteral("*.[ab]1")), QStringLiteral("*.[ab]1"));
  // The file dialog shows the patterns as a user writes them.
  EXPECT_EQ(QtNameFilters(OpenFilter),
            QStringList({QStringLiteral("All Images (*.zorbx *.svg *.png)"), QStringLiteral("Zorbix Files (*.zorbx)"),
                         QStringLiteral("Vector Images (*.svg)")}));
  struct Case {
    int index;
    const char* name;
    bool expected;
  };
  // The whole name must match, so pic.svgz is no *.svg, while a folder in front does no harm.
  // Index 4 is past the last entry and matches nothing.
  const Case cases[] = {{1, "a.zorbx", true}, {1, "B.SVG", true},    {2, "/x/A.ZorbX", true},
                        {2, "a.svg", false},  {3, "pic.svgz", false}, {4, "a.svg", false}};
  for (const auto& c : cases)
    EXPECT_EQ(FilterMatches(OpenFilter, c.index, QString::fromUtf8(c.name)), c.expected) << c.index << c.name;
}

TEST(FileFilters, AFolderListingFindsFilesWhateverTheirCase) {
  const QString root = zbtest::TempDir();
  for (const char* n : {"a.zorbx", "B.ZORBX", "c.svg"}) WriteBytes(root + QLatin1Char('/') + QString::fromUtf8(n), "x");
  const QDir dir(root);
  // Matched with letter case, as the desktop's file dialogs match: the plain pattern misses both projects.
  EXPECT_TRUE(dir.entryList({QStringLiteral("*.zorbX")}, QDir::Files | QDir::CaseSensitive).isEmpty());
  // Sorting by name puts capitals first here, hence B before a.
  EXPECT_EQ(dir.entryList({CaseInsensitivePattern(QStringLiteral("*.zorbX"))}, QDir::Files | QDir::CaseSensitive,
                          QDir::Name),
            QStringList({QStringLiteral("B.ZORBX"), QStringLiteral("a.zorbx")}));
}

// The real open dialog with the plain pattern lists the projects in every letter case, and nothing else.
TEST(FileFilters, TheOpenDialog_Should_ListFilesOfThePatternInAnyLetterCase) {
  const QString root = zbtest::TempDir();
  for (const char* n : {"a.zorbx", "B.ZORBX", "c.svg", "d.Zorbx"})
    ASSERT_TRUE(WriteBytes(root + QLatin1Char('/') + QString::fromUtf8(n), "x"));
  QStringList filters, listed;
  // Starts as true so that the check below passes only if the timer found the dialog and read its
  // option.
  bool native = true;
  // OpenFileDialog does not return until the dialog closes, so the checks run from a timer that
  // fires inside the dialog's own event loop.
  QTimer poll;
  poll.setInterval(20);
  QElapsedTimer clock;
  clock.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Until the dialog is up there is nothing to read, and the next tick tries again.
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // The name Qt's own file dialog gives its list of files.
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (!list) return;
    const QModelIndex at = list->rootIndex();
    QStringList names;
    for (int r = 0; r < list->model()->rowCount(at); ++r) names << list->model()->index(r, 0, at).data().toString();
    // Ignoring case gives a, B, d, the order expected below, whatever order the dialog shows.
    names.sort(Qt::CaseInsensitive);
    // The folder is read in a thread: wait for it, up to a deadline for a loaded machine.
    if (names.size() < 3 && clock.elapsed() < 20000) return;
    filters = dialog->nameFilters();
    native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    listed = names;
    poll.stop();
    dialog->reject();
  });
  poll.start();
  // Entry 2 is chosen so that c.svg must stay out of the list.
  const TFileDialogRequest open{QString(), OpenFilter, 2, root, QString(), QString()};
  EXPECT_FALSE(OpenFileDialog(open).Accepted);
  EXPECT_FALSE(native);
  // Qt's list counts from 0, so the second entry is at 1. If the timer never read the dialog,
  // value gives an empty string and the check fails.
  EXPECT_EQ(filters.value(1), QStringLiteral("Zorbix Files (*.zorbx)"));
  EXPECT_EQ(listed, (QStringList{QStringLiteral("a.zorbx"), QStringLiteral("B.ZORBX"), QStringLiteral("d.Zorbx")}));
}

TEST(ScriptedResponder, RecordsMessagesAndAnswersInTurn) {
  TScriptedResponder script;
  script.AnswerMessage(mr::Yes);
  EXPECT_EQ(MessageDlg(QStringLiteral("Close now?"), TMsgDlgType::Confirmation, mb::Yes | mb::No), mr::Yes);
  // The one answer is used up, so this call gives Cancel although the box offers just OK, and it
  // counts as unanswered.
  EXPECT_EQ(MessageDlg(QStringLiteral("Again?"), TMsgDlgType::Warning, mb::OK, 300), mr::Cancel);
  ASSERT_EQ(script.Messages.size(), 2u);
  EXPECT_EQ(script.Messages[0].Text, QStringLiteral("Close now?"));
  EXPECT_EQ(script.Messages[0].Type, TMsgDlgType::Confirmation);
  EXPECT_EQ(script.Messages[0].Buttons, mb::Yes | mb::No);
  EXPECT_EQ(script.Messages[1].HelpContext, 300);
  EXPECT_EQ(script.Unanswered, 1);
}

TEST(ScriptedResponder, AModalAnswerMayFillTheDialogFirst) {
  TScriptedResponder script;
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("FrmResize"));
  dialog.setWindowTitle(QStringLiteral("Resize Image"));
  auto* edit = new QLineEdit(&dialog);
  // The function stands in for the user: it gets the dialog, may change its fields, and what it
  // returns becomes the result of ShowModal.
  script.AnswerModal([](QDialog* d) {
    d->findChild<QLineEdit*>()->setText(QStringLiteral("640"));
    return int(mr::Ok);
  });
  EXPECT_EQ(ShowModal(&dialog), mr::Ok);
  EXPECT_EQ(edit->text(), QStringLiteral("640"));
  ASSERT_EQ(script.Modals.size(), 1u);
  EXPECT_EQ(script.Modals[0].ObjectName, QStringLiteral("FrmResize"));
  EXPECT_EQ(script.Modals[0].Title, QStringLiteral("Resize Image"));
}

TEST(ScriptedResponder, FileDialogsRecordFilterIndexFolderAndName) {
  TScriptedResponder script;
  // The answer's index 2 differs from the 1 asked for, which shows that the result takes it from
  // the answer.
  script.AnswerOpen({true, QStringLiteral("/p/a.zorbx"), 2});
  TFileDialogRequest open{QString(), OpenFilter, 1, QStringLiteral("/p"), QString(), QString()};
  const TFileDialogResult got = OpenFileDialog(open);
  EXPECT_TRUE(got.Accepted);
  EXPECT_EQ(got.FileName, QStringLiteral("/p/a.zorbx"));
  EXPECT_EQ(got.FilterIndex, 2);
  TFileDialogRequest save{QStringLiteral("Save"), QStringLiteral("*.png|*.png"), 1, QStringLiteral("/s"),
                          QStringLiteral("shot.png"), QStringLiteral("png")};
  EXPECT_FALSE(SaveFileDialog(save).Accepted);  // no answer left: cancelled
  ASSERT_EQ(script.OpenRequests.size(), 1u);
  EXPECT_EQ(script.OpenRequests[0].Filter, OpenFilter);
  EXPECT_EQ(script.OpenRequests[0].InitialDir, QStringLiteral("/p"));
  ASSERT_EQ(script.SaveRequests.size(), 1u);
  EXPECT_EQ(script.SaveRequests[0].FileName, QStringLiteral("shot.png"));
  EXPECT_EQ(script.Unanswered, 1);
}

TEST(ShowModal, TheRealRunGivesTheDialogsResultAndCancelForAClose) {
  QDialog dialog;
  // Queued before the call and run once the dialog's event loop turns, since ShowModal blocks
  // until the dialog ends.
  QTimer::singleShot(0, &dialog, [&] { dialog.done(mr::Yes); });
  EXPECT_EQ(ShowModal(&dialog), mr::Yes);
  // Rejecting ends the dialog with Qt's own code, which must come out as mr::Cancel.
  QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
  EXPECT_EQ(ShowModal(&dialog), mr::Cancel);
}

}  // namespace
