// The dialog base: a scripted modal run with a confirmation inside, the result buttons, the help of the
// dialog or of the active tab through "?" and F1, the size that grows to its text.
#include "editor/dialogs/kit_dialog.h"

#include "editor/dialogs/kit_services.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/launcher.h"
#include "editor/shell/shell_routines.h"
#include "support/host/widget_driver.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using zbtest::TWidgetDriver;

// A dialog that asks before it lets its option go.
class TAskingDialog : public TKitDialog {
 public:
  // The 55 is the dialog's help context; the help tests below expect it whenever the active tab
  // has none of its own.
  TAskingDialog() : TKitDialog(nullptr, 55) {
    setObjectName(QStringLiteral("frmAsking"));
    setWindowTitle(QStringLiteral("Asking"));
    // The layout belongs to Body(), and the tests add a label or a tab widget to it later.
    auto* body = new QVBoxLayout(Body());
    auto* ask = new QPushButton(QStringLiteral("Reset"), Body());
    ask->setObjectName(QStringLiteral("btnReset"));
    body->addWidget(ask);
    // The question opens while the dialog itself is running, so a scripted run needs an answer
    // queued for it as well as one for the dialog.
    connect(ask, &QPushButton::clicked, this, [this] { Confirmed = AskYesNo(QStringLiteral("Reset every value?"), 55); });
    // 12 is the result that Run returns when this button closes the dialog.
    AddButton(QStringLiteral("Yes to All"), 12, QStringLiteral("btnAll"));
    AddOkCancel();
    SetMinimumClientSize(240, 120);
  }
  bool Confirmed = false;
};

// Plays the whole run without a user: the script's modal answer drives the dialog's real buttons,
// and the result travels back through Run.
TEST(KitDialog, AScriptedModalRun_AnswersTheConfirmation_AndReturnsTheButtonsResult) {
  struct Case {
    const char* button;
    int result;
  };
  for (const Case& c : {Case{"btnOK", 1}, Case{"btnCancel", 2}, Case{"btnAll", 12}}) {
    // A new responder for each case, so the counts of messages and modals below start from zero.
    TScriptedResponder script;
    script.AnswerMessage(mr::Yes);
    TWidgetDriver driver;
    // Stands in for the modal loop: it receives the dialog that Run would show, works it and
    // returns the result. It must be queued before Run is called.
    script.AnswerModal([&](QDialog* d) {
      TWidgetDriver::ShowActive(d);
      // This click does not return until the confirmation has been answered with the Yes queued
      // above.
      driver.Click(TWidgetDriver::Find<QPushButton>(d, QStringLiteral("btnReset")));
      driver.Click(TWidgetDriver::Find<QPushButton>(d, QString::fromLatin1(c.button)));
      EXPECT_FALSE(d->isVisible());
      return d->result();
    });
    TAskingDialog dialog;
    EXPECT_EQ(dialog.Run(), c.result);
    EXPECT_TRUE(dialog.Confirmed);
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_EQ(script.Messages[0].Text, QStringLiteral("Reset every value?"));
    EXPECT_EQ(script.Messages[0].Type, TMsgDlgType::Confirmation);
    EXPECT_EQ(script.Messages[0].Buttons, mb::Yes | mb::No);
    ASSERT_EQ(script.Modals.size(), 1u);
    EXPECT_EQ(script.Modals[0].ObjectName, QStringLiteral("frmAsking"));
    // Nothing was asked beyond what the script had answers for.
    EXPECT_EQ(script.Unanswered, 0);
  }
}

TEST(KitDialog, EnterTakesTheDefaultButton_AndTheSizeIsFixed_NoSmallerThanAsked) {
  TScriptedResponder script;
  TWidgetDriver driver;
  script.AnswerModal([&](QDialog* d) {
    TWidgetDriver::ShowActive(d);
    // Equal minimum and maximum sizes are what makes a Qt window impossible to resize.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_GE(d->width(), 240);
    EXPECT_GE(d->height(), 120);
    // No button has been focused by the test, so Return has to reach the default one; the result 1
    // checked below is that of btnOK.
    driver.Key(Qt::Key_Return, {}, QStringLiteral("\r"), d);
    return d->result();
  });
  TAskingDialog dialog;
  EXPECT_EQ(dialog.Run(), 1);

  // A long text makes the dialog wider than asked (within the screen's width).
  TAskingDialog wide;
  auto* label = new QLabel(QString(40, QLatin1Char('W')), wide.Body());
  wide.Body()->layout()->addWidget(label);
  // The label came after the constructor had set up the dialog, so the size has to be worked out
  // again.
  wide.FitLayout();
  EXPECT_GE(wide.width(), label->sizeHint().width());
}

// Help: the viewer and the help file exist in a program folder of the test's own; starts are recorded.
struct THelpSetup {
  // Catches program starts, so no help viewer is really opened.
  TLaunchRecorder launches;
  THelpSetup() {
    const QString folder = zbtest::TempDir() + QStringLiteral("/help-program");
    QDir().mkpath(folder);
    // Empty files will do, since the help looks for their presence and the start itself is merely
    // recorded.
    for (const char* name : {"/Tolvex", "/Zorbix.vrek"}) {
      QFile f(folder + QString::fromLatin1(name));
      f.open(QIODevice::WriteOnly);
    }
    SetProgramFolder(folder);
  }
  ~THelpSetup() {
    // Help is closed while the program folder still points to the test's own; resetting the folder
    // comes after.
    HelpCommand(QStringLiteral("CLOSE"));
    SetProgramFolder(QString());
  }
  // An empty string means nothing was started, "none" means a start without a context, otherwise
  // the context follows as text.
  QString LastContext() const {
    if (launches.Launches.empty()) return QString();
    const QString arg = launches.Launches.back().Arguments.value(0);
    const int at = arg.indexOf(QLatin1String("?loadcontext="));
    // 13 is the length of "?loadcontext=", so the rest of the argument is the context itself.
    return at < 0 ? QStringLiteral("none") : arg.mid(at + 13);
  }
};

TEST(KitDialog, QuestionMarkAndF1_ShowTheHelpOfTheDialogOrOfTheActiveTab) {
  THelpSetup help;
  TAskingDialog dialog;
  auto* tabs = new QTabWidget(dialog.Body());
  dialog.Body()->layout()->addWidget(tabs);
  auto* general = new QWidget;
  auto* colours = new QWidget;
  // The second page alone gets a context, so the two requests below tell the fallback to the
  // dialog's 55 from the page's own 77.
  SetHelpContext(colours, 77);
  tabs->addTab(general, QStringLiteral("General"));
  tabs->addTab(colours, QStringLiteral("Colours"));
  dialog.SetHelpTabs(tabs);
  TWidgetDriver::ShowActive(&dialog);
  TWidgetDriver driver;

  driver.Click(TWidgetDriver::Find<QWidget>(&dialog, QStringLiteral("btnHelp")));
  EXPECT_EQ(help.LastContext(), QStringLiteral("55"));  // the first page has no context of its own
  tabs->setCurrentIndex(1);
  // The focus is put on a button outside the tabs: F1 must go by the active tab and not by the
  // focused control.
  TWidgetDriver::Focus(TWidgetDriver::Find<QPushButton>(&dialog, QStringLiteral("btnReset")));
  driver.Key(Qt::Key_F1);
  EXPECT_EQ(help.LastContext(), QStringLiteral("77"));
  // One start for the click and one for F1, neither of them doubled.
  EXPECT_EQ(help.launches.Launches.size(), 2u);
  EXPECT_TRUE(dialog.isActiveWindow());
  EXPECT_TRUE(dialog.isVisible());
  dialog.close();
}

// "?" is reached with Tab like the other buttons and runs on Space; a click on it leaves the focus alone.
TEST(KitDialog, QuestionMark_Should_BeReachedWithTabAndRunOnSpace) {
  THelpSetup help;
  TAskingDialog dialog;
  TWidgetDriver::ShowActive(&dialog);
  TWidgetDriver driver;
  auto* reset = TWidgetDriver::Find<QPushButton>(&dialog, QStringLiteral("btnReset"));
  auto* question = TWidgetDriver::Find<QWidget>(&dialog, QStringLiteral("btnHelp"));
  TWidgetDriver::Focus(reset);
  // The cap on the key presses ends the loop if "?" cannot be reached; the ASSERT after it then
  // reports that.
  for (int i = 0; i < 12 && QApplication::focusWidget() != question; ++i) driver.Key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), question);
  driver.Key(Qt::Key_Space, {}, QStringLiteral(" "));
  EXPECT_EQ(help.LastContext(), QStringLiteral("55"));
  TWidgetDriver::Focus(reset);
  driver.Click(question);
  // The click has run the button, yet the focus stays where it was put just before.
  EXPECT_EQ(QApplication::focusWidget(), reset);
  dialog.close();
}

TEST(KitServices, MessagesAndTheFolderDialog_AreAnsweredFromTheScript) {
  TScriptedResponder script;
  // Answers are used up in the order they are queued: No for the question, then one Ok for each of
  // the two messages.
  script.AnswerMessage(mr::No);
  script.AnswerMessage(mr::Ok);
  script.AnswerMessage(mr::Ok);
  EXPECT_FALSE(AskYesNo(QStringLiteral("Delete?")));
  ShowErrorMessage(QStringLiteral("Could not save."));
  ShowPlainMessage(QStringLiteral("Done."));
  ASSERT_EQ(script.Messages.size(), 3u);
  EXPECT_EQ(script.Messages[1].Type, TMsgDlgType::Error);
  EXPECT_EQ(script.Messages[1].Buttons, uint32_t(mb::OK));
  EXPECT_EQ(script.Messages[2].Text, QStringLiteral("Done."));

  // Records the title and the start folder in call order, to show that both reach the handler
  // unchanged.
  QStringList asked;
  const TFolderDialogAnswer previous = SetFolderDialogAnswer([&](const QString& title, const QString& dir) {
    asked << title << dir;
    return QStringLiteral("/tmp/chosen");
  });
  EXPECT_EQ(SelectFolderDialog(QStringLiteral("Share folder"), QStringLiteral("/tmp")), QStringLiteral("/tmp/chosen"));
  EXPECT_EQ(asked, (QStringList{QStringLiteral("Share folder"), QStringLiteral("/tmp")}));
  // The handler refers to a local list, so the earlier one has to be back before this test ends.
  SetFolderDialogAnswer(previous);
}

// A dialog taller than the screen keeps its buttons on the screen: its body scrolls, it can be resized,
// and it stands centred on the window it opens over rather than on the screen.
TEST(KitDialog, ADialogTallerThanTheScreen_FitsIt_AndCentresOnItsParent) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  QWidget owner;
  // Placed off the screen's centre on purpose. On an area of 1000 by 800 the owner's centre lies
  // at about (520, 430) and the screen's at (500, 400), far beyond the tolerance of 2 used below.
  owner.setGeometry(area.left() + 20, area.top() + 30, area.width() / 2, area.height() / 2);
  owner.show();
  struct TCase {
    int BodyHeight;
    bool Fits;
  };
  // The second body is 300 pixels higher than the whole usable screen, so it cannot fit whatever
  // the screen's size.
  for (const TCase c : {TCase{120, true}, TCase{area.height() + 300, false}}) {
    SCOPED_TRACE(c.BodyHeight);
    TKitDialog dialog(&owner);
    auto* column = new QVBoxLayout(dialog.Body());
    auto* tall = new QLabel(QStringLiteral("Steps"), dialog.Body());
    tall->setMinimumHeight(c.BodyHeight);
    column->addWidget(tall);
    dialog.AddOkCancel();
    TWidgetDriver::ShowActive(&dialog);
    // The outer frame is measured, since a title bar beyond the edge would count as off the screen
    // too.
    const QRect frame = dialog.frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.y() << "+" << frame.height() << " in " << area.height();
    const QRect ok(dialog.OkButton()->mapToGlobal(QPoint(0, 0)), dialog.OkButton()->size());
    EXPECT_TRUE(area.contains(ok));
    // Checked inside the dialog as well: the button must not scroll away with the body.
    EXPECT_TRUE(dialog.rect().contains(QRect(dialog.OkButton()->mapTo(&dialog, QPoint(0, 0)), dialog.OkButton()->size())));
    // A dialog that fits has a fixed size; one that does not must be resizable, so the two sizes
    // have to differ.
    EXPECT_EQ(dialog.minimumSize() == dialog.maximumSize(), c.Fits);
    if (c.Fits) {
      // Centred on the owner, not on the screen.
      EXPECT_LE((frame.center() - owner.frameGeometry().center()).manhattanLength(), 2);
    }
    dialog.close();
  }
}

}  // namespace
