/*
 * Tests the tray icon's behaviour against a recording back end, and once against a real
 * notification area on X11. Calls on the icon end in the fake back end, which notes them in a
 * shared state that the tests read; clicks go the other way, from the fake's Activate through
 * OnActivated to the icon's handlers or menu. The X11 test starts a tray program, waits for the
 * icon to be placed in it and sends a real mouse click. It runs only on the xcb platform and is
 * skipped elsewhere.
 */
#include "editor/shell/tray_icon.h"

#include "shell_test_support.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QThread>
#include <QWidget>

#include <stdexcept>

namespace {

// Records what the icon asked of the notification area.
class TFakeTray : public ITrayBackend {
 public:
  // Kept outside the back end and held by shared_ptr, so a test can prepare it before the icon
  // exists and read it without reaching into the icon. The cursor has a fixed place, which makes
  // popup positions predictable.
  struct TState {
    bool available = true;
    bool shown = false;
    int shows = 0;
    QString tip;
    QIcon icon;
    QString title, text;
    TBalloonIconType balloon = TBalloonIconType::None;
    int messages = 0;
    bool hostMenus = false;
    QMenu* hostMenu = nullptr;
    QMenu* popped = nullptr;
    QPoint poppedAt;
    QPoint cursor{300, 500};
  };
  explicit TFakeTray(std::shared_ptr<TState> s) : S(std::move(s)) {}

  bool IsAvailable() const override { return S->available; }
  void Show(const QIcon& icon, const QString& tip) override {
    S->shown = true;
    // Counts calls, unlike the flag above, so that adding an icon twice can be noticed.
    ++S->shows;
    S->icon = icon;
    S->tip = tip;
  }
  void Hide() override { S->shown = false; }
  void SetTip(const QString& tip) override { S->tip = tip; }
  void SetIcon(const QIcon& icon) override { S->icon = icon; }
  void ShowMessage(const QString& title, const QString& text, TBalloonIconType icon) override {
    S->title = title;
    S->text = text;
    S->balloon = icon;
    ++S->messages;
  }
  // True means that the host now shows the menu itself. By default the fake refuses, leaving the
  // icon to open its menu through Popup; a null menu is recorded by a willing host but also
  // answers false.
  bool SetHostMenu(QMenu* menu) override {
    if (!S->hostMenus) return false;
    S->hostMenu = menu;
    return menu != nullptr;
  }
  void Popup(QMenu* menu, QPoint at) override {
    S->popped = menu;
    S->poppedAt = at;
  }
  QPoint CursorPos() const override { return S->cursor; }
  QRect Geometry() const override { return QRect(); }

  // Plays the part of the desktop: it raises the callback through which a back end reports user
  // input.
  void Activate(TActivation a) { OnActivated(a); }
  std::shared_ptr<TState> S;
};

// An icon wired to a fake back end, with a window as its owner. The back end's ownership moves
// into the icon, so the plain pointer is taken before the move and is usable only while the icon
// keeps that back end.
struct TFixture {
  QWidget owner;
  std::shared_ptr<TFakeTray::TState> state = std::make_shared<TFakeTray::TState>();
  TFakeTray* fake = nullptr;
  TFMXTrayIcon* icon = nullptr;
  TFixture() {
    auto backend = std::make_unique<TFakeTray>(state);
    fake = backend.get();
    icon = new TFMXTrayIcon(&owner, std::move(backend));
  }
};

QIcon SolidIcon(QColor c) {
  QPixmap p(22, 22);
  p.fill(c);
  return QIcon(p);
}

// The limits are 127 characters for the tip, 63 for the balloon title and 255 for its text. Just
// what reaches the back end is cut: Hint() still returns all 200 characters.
TEST(TrayIcon, TipAndBalloonAreCutToTheirLengths) {
  TFixture f;
  f.icon->SetHint(QString(200, QChar('t')));
  f.icon->Show();
  EXPECT_EQ(f.state->tip, QString(127, QChar('t')));
  EXPECT_EQ(f.icon->Hint().size(), 200);
  f.icon->SetHint(QStringLiteral("Zorbix"));
  EXPECT_EQ(f.state->tip, QStringLiteral("Zorbix"));  // while showing the tip follows at once
  f.icon->ShowBalloonHint(QString(80, QChar('a')), QString(300, QChar('b')), TBalloonIconType::Warning);
  EXPECT_EQ(f.state->title, QString(63, QChar('a')));
  EXPECT_EQ(f.state->text, QString(255, QChar('b')));
  EXPECT_EQ(f.state->balloon, TBalloonIconType::Warning);
}

TEST(TrayIcon, BalloonsShowOnlyWhileTheIconShows) {
  TFixture f;
  // Nothing is displayed while the icon is hidden, but title and text are remembered; the call
  // without arguments below then shows this same "t".
  f.icon->ShowBalloonHint(QStringLiteral("t"), QStringLiteral("x"), TBalloonIconType::Info);
  EXPECT_EQ(f.state->messages, 0);
  f.icon->Show();
  f.icon->ShowBalloonHint();
  EXPECT_EQ(f.state->messages, 1);
  EXPECT_EQ(f.state->title, QStringLiteral("t"));
  f.icon->Hide();
  EXPECT_FALSE(f.state->shown);
  f.icon->Show();
  f.icon->Show();  // already showing: not added twice
  // Three Show calls have followed one another around a Hide: the first and the one after Hide
  // count, the repeated one does not, which gives 2.
  EXPECT_EQ(f.state->shows, 2);
}

// Qt has fewer message icons than there are balloon types, so the big variants share the icon of
// their plain ones and User falls back to Information.
TEST(TrayIcon, BalloonIconsMapOntoQtsMessageIcons) {
  struct Case {
    TBalloonIconType type;
    QSystemTrayIcon::MessageIcon expected;
  };
  const Case cases[] = {
      {TBalloonIconType::None, QSystemTrayIcon::NoIcon},       {TBalloonIconType::Info, QSystemTrayIcon::Information},
      {TBalloonIconType::Warning, QSystemTrayIcon::Warning},   {TBalloonIconType::Error, QSystemTrayIcon::Critical},
      {TBalloonIconType::User, QSystemTrayIcon::Information},  {TBalloonIconType::BigWarning, QSystemTrayIcon::Warning},
      {TBalloonIconType::BigError, QSystemTrayIcon::Critical},
  };
  for (const auto& c : cases) EXPECT_EQ(BalloonIconToQt(c.type), c.expected) << int(c.type);
}

// OnClick is set to show that a context activation is not passed on as an ordinary click.
TEST(TrayIcon, ARightClickWithNeitherHandlerNorMenuDoesNothing) {
  TFixture f;
  int clicks = 0;
  f.icon->OnClick = [&] { ++clicks; };
  f.icon->Show();
  f.fake->Activate(ITrayBackend::TActivation::Context);
  EXPECT_EQ(f.state->popped, nullptr);
  EXPECT_EQ(clicks, 0);
}

TEST(TrayIcon, ARightClickOpensTheMenuAboveThePointerOrCallsOnPopup) {
  TFixture f;
  QMenu menu;
  f.icon->SetPopupMenu(&menu);
  f.icon->SetPopupOffset(40);
  f.icon->Show();
  f.fake->Activate(ITrayBackend::TActivation::Context);
  EXPECT_EQ(f.state->popped, &menu);
  // The offset lifts the menu above the pointer: the fake's cursor is at (300, 500), and 500 - 40
  // = 460.
  EXPECT_EQ(f.state->poppedAt, QPoint(300, 460));
  int popups = 0;
  // Cleared so that the last check can tell whether the menu was opened again; with OnPopup set,
  // the handler takes the menu's place.
  f.state->popped = nullptr;
  f.icon->OnPopup = [&] { ++popups; };
  f.fake->Activate(ITrayBackend::TActivation::Context);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(f.state->popped, nullptr);
}

TEST(TrayIcon, AHostThatShowsMenusGetsTheMenuAndTheIconOpensNone) {
  TFixture f;
  // The host's willingness is set before the menu is handed over, since SetHostMenu reads it at
  // the time of the call.
  f.state->hostMenus = true;
  QMenu menu;
  f.icon->SetPopupMenu(&menu);
  f.icon->Show();
  EXPECT_EQ(f.state->hostMenu, &menu);
  f.fake->Activate(ITrayBackend::TActivation::Context);
  EXPECT_EQ(f.state->popped, nullptr);
}

TEST(TrayIcon, TwoIconsGetIdsInTurnAndReportToTheirOwnHandlers) {
  TFixture a, b;
  // Holds because a is built before b and no other icon is created in between.
  EXPECT_EQ(b.icon->ID(), a.icon->ID() + 1);
  int clicksA = 0, clicksB = 0, doubleB = 0;
  a.icon->OnClick = [&] { ++clicksA; };
  b.icon->OnClick = [&] { ++clicksB; };
  b.icon->OnDblClick = [&] { ++doubleB; };
  b.fake->Activate(ITrayBackend::TActivation::Click);
  b.fake->Activate(ITrayBackend::TActivation::DoubleClick);
  a.fake->Activate(ITrayBackend::TActivation::Click);
  a.fake->Activate(ITrayBackend::TActivation::DoubleClick);  // no handler: nothing
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 1);
  EXPECT_EQ(doubleB, 1);
}

// Handlers are called from the back end's report, which in the running program comes out of Qt's
// event loop, and exceptions must not travel through that.
TEST(TrayIcon, AnExceptionFromAHandlerIsDropped) {
  TFixture f;
  f.icon->OnClick = [] { throw std::runtime_error("boom"); };
  EXPECT_NO_THROW(f.fake->Activate(ITrayBackend::TActivation::Click));
}

TEST(TrayIcon, AnEmptyIconShowsTheWindowsIcon) {
  TFixture f;
  f.owner.setWindowIcon(SolidIcon(Qt::red));
  const QIcon own = SolidIcon(Qt::blue);
  f.icon->SetIcon(own);
  f.icon->Show();
  // Equal cache keys mean the very same icon was handed on. The window's icon is compared by a
  // pixel's colour instead, so the test does not depend on how it is passed along.
  EXPECT_EQ(f.state->icon.cacheKey(), own.cacheKey());
  f.icon->SetIcon(QIcon());
  EXPECT_EQ(f.state->icon.pixmap(22).toImage().pixelColor(5, 5), QColor(Qt::red));
  // A resource that does not exist leaves the window's icon too.
  f.icon->SetIcon(own);
  f.icon->LoadIconFromResources(QStringLiteral("NO_SUCH_ICON"));
  // The requested name is kept although no icon was found under it.
  EXPECT_EQ(f.icon->IconResource(), QStringLiteral("NO_SUCH_ICON"));
  EXPECT_EQ(f.state->icon.pixmap(22).toImage().pixelColor(5, 5), QColor(Qt::red));
}

// The factory is shared by the whole class, so it is reset as soon as the icon is built; otherwise
// later tests would get this fake. The icon keeps the back end it was given, and Show reaches it
// even while it reports itself unavailable.
TEST(TrayIcon, TheFactoryGivesLaterIconsTheirBackEnd) {
  auto state = std::make_shared<TFakeTray::TState>();
  state->available = false;
  TFMXTrayIcon::SetBackendFactory([state] { return std::make_unique<TFakeTray>(state); });
  QWidget owner;
  auto* icon = new TFMXTrayIcon(&owner);
  TFMXTrayIcon::SetBackendFactory({});
  EXPECT_FALSE(icon->IsAvailable());
  icon->Show();
  EXPECT_TRUE(state->shown);
}

// --- On a real X display with a notification area -------------------------------------------------------

void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

using zbtest::WaitUntil;

TEST(TrayIconX11, TheIconAppearsInTheNotificationAreaAndAClickReachesOnClick) {
  // The test main chooses the offscreen platform when none is set, so this test needs
  // QT_QPA_PLATFORM to name xcb.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty()) << "scripts/setup installs trayer";
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup installs xdotool";
  QWidget owner;
  auto* icon = new TFMXTrayIcon(&owner);
  EXPECT_FALSE(icon->IsAvailable());  // a bare display has no notification area

  QProcess trayer;
  trayer.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                          QStringLiteral("left"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                                          QStringLiteral("--width"), QStringLiteral("120"), QStringLiteral("--height"),
                                          QStringLiteral("32"), QStringLiteral("--tint"), QStringLiteral("0x336699"),
                                          QStringLiteral("--transparent"), QStringLiteral("true"), QStringLiteral("--alpha"),
                                          QStringLiteral("0")});
  ASSERT_TRUE(trayer.waitForStarted());
  ASSERT_TRUE(WaitUntil([&] { return icon->IsAvailable(); }));

  int clicks = 0;
  icon->OnClick = [&] { ++clicks; };
  QPixmap art(32, 32);
  art.fill(Qt::transparent);
  {
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xE0, 0x60, 0x20));
    p.setPen(Qt::NoPen);
    p.drawEllipse(2, 2, 28, 28);
  }
  icon->SetIcon(QIcon(art));
  icon->SetHint(QStringLiteral("Zorbix"));
  icon->Show();
  // A width above zero shows that the tray has given the icon its place; before that there is no
  // point to click at.
  ASSERT_TRUE(WaitUntil([&] { return icon->Backend()->Geometry().width() > 0; }));
  const QRect where = icon->Backend()->Geometry();
  // Gives the tray and the icon time to paint before the optional screenshot.
  Pump(300);

  const QByteArray shots = qgetenv("ZB_SCREENSHOT_DIR");
  if (!shots.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(shots));
    QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 240, 64).save(QString::fromLocal8Bit(shots) +
                                                                         QStringLiteral("/tray_icon.png"));
  }

  const QPoint centre = where.center();
  // xdotool runs to its end first; the click is delivered to the icon when the wait below handles
  // events.
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                               QStringLiteral("click"), QStringLiteral("1")}),
            0);
  EXPECT_TRUE(WaitUntil([&] { return clicks >= 1; }));
  // The wait accepts one click or more, so this check catches a single press reported twice.
  EXPECT_EQ(clicks, 1);
  icon->Hide();
  trayer.kill();
  trayer.waitForFinished();
}

}  // namespace
