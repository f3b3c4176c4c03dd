// The test program's offscreen platform has two displays: A (primary) at 0,0 1920x1080 with scale 1 and
// B at 1920,0 1280x1024 with scale 2; their work areas are the whole displays.

#include "editor/shell/userdata.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Loads the lines as the whole [Windows] section, replacing any placements the object held before.
TUserdata* WithWindows(TUserdata& settings, const QStringList& lines) {
  TStringList file;
  file.Add(QStringLiteral("[Windows]"));
  file.AddStrings(lines);
  settings.LoadConfigStrings(file);
  return &settings;
}

// Gives the text after the equals sign, so the expected strings below have no window name in them.
QString Stored(const TUserdata& settings, const QString& name) { return settings.Windows().Values(name); }

// The normal rectangle is set first because it decides on which display the window is maximized.
// Handling the pending events lets the new state and size take effect before a test reads them.
void ShowMaximizedOn(QWidget& w, const QRect& normal) {
  w.setGeometry(normal);
  w.showMaximized();
  QApplication::processEvents();
}

}  // namespace

// The numbers in the other tests hold only for this pair of displays, so a different setup should
// fail here first.
TEST(UserdataWindow, TheTestDisplaysAreThere) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
}

TEST(UserdataWindow, ReadWindowRectParsesTheStoredLine) {
  struct Case {
    const char* line;
    TRect rect;
    bool maximized;
  };
  // The four numbers are left, top, right and bottom, not a size. A number that cannot be read
  // counts as 0, fewer than four give an empty rectangle, and only an exact 1 in fifth place means
  // maximized, so "1 " does not.
  const Case cases[] = {
      {"frmMAIN=100,100,900,700,1", TRect(100, 100, 900, 700), true},
      {"frmMAIN=100,100,900,700,0", TRect(100, 100, 900, 700), false},
      {"frmMAIN=100,100,900,700", TRect(100, 100, 900, 700), false},
      {"frmMAIN=-5,x,900,700,1 ", TRect(-5, 0, 900, 700), false},
      {"frmMAIN=100,100,900", TRect(), false},
      {"frmMAIN=", TRect(), false},
      {"other=1,2,3,4,1", TRect(), false},
  };
  for (const Case& c : cases) {
    TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
    WithWindows(settings, {QString::fromLatin1(c.line)});
    // Starts with a value no case expects, so a rectangle left unset would be noticed.
    TRect rect(9, 9, 9, 9);
    // The name is asked for in lower case, as the lookup ignores case.
    EXPECT_EQ(settings.ReadWindowRect(QStringLiteral("frmmain"), rect), c.maximized) << c.line;
    EXPECT_EQ(rect, c.rect) << c.line;
  }
}

TEST(UserdataWindow, AMaximizedPlacementRestoresTheNormalRectangleThenMaximizes) {
  TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
  WithWindows(settings, {QStringLiteral("frmMAIN=100,100,900,700,1")});
  QWidget form;
  form.setObjectName(QStringLiteral("frmMAIN"));
  form.setProperty("Tag", 5);
  settings.RestoreWindow(&form);
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  // The edges 100,100,900,700 become a size of 800x600, which the window returns to when it leaves
  // the maximized state.
  EXPECT_EQ(form.normalGeometry(), QRect(100, 100, 800, 600));
  // RestoreWindow sets the Tag property back to 0; the 5 above makes this visible.
  EXPECT_EQ(form.property("Tag").toInt(), 0);
}

TEST(UserdataWindow, RestoreFitsTheRectangleIntoTheWorkArea) {
  struct Case {
    const char* name;
    const char* stored;
    QRect expected;
  };
  // A rectangle that fits stays as it is. Otherwise the window takes the largest size of the same
  // shape that fits the display: 200x150 is 4:3, and with a height of 1080 that gives 1440 wide,
  // leaving (1920 - 1440) / 2 = 240 on the left.
  const Case cases[] = {
      {"inside B stays", "2000,100,2600,500,0", QRect(2000, 100, 600, 400)},
      // Mostly on A and past its right edge: the largest 4:3 rectangle in A, centred.
      {"partly off A", "1800,100,2000,250,0", QRect(240, 0, 1440, 1080)},
      // 1200x900 past the bottom of B: the width decides, the height is centred.
      {"off the bottom of B", "2000,500,3200,1400,0", QRect(1920, 32, 1280, 960)},
      {"on no display goes to the primary", "5000,5000,5400,5300,0", QRect(240, 0, 1440, 1080)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
    WithWindows(settings, {QStringLiteral("frmMAIN=") + QLatin1String(c.stored)});
    QWidget form;
    form.setObjectName(QStringLiteral("frmMAIN"));
    settings.RestoreWindow(&form);
    EXPECT_EQ(form.geometry(), c.expected);
  }
}

TEST(UserdataWindow, AnEmptyRectangleRestoresNothing) {
  TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
  // The first line has equal left and right edges and so no width, the second has too few numbers,
  // and the third name below has no line. The maximized flag of the first is ignored as well.
  WithWindows(settings, {QStringLiteral("frmMAIN=100,100,100,700,1"), QStringLiteral("FrmFind=1,2,3")});
  for (const char* name : {"frmMAIN", "FrmFind", "unknown"}) {
    QWidget form;
    form.setObjectName(QLatin1String(name));
    form.setGeometry(10, 20, 300, 200);
    settings.RestoreWindow(&form);
    EXPECT_EQ(form.geometry(), QRect(10, 20, 300, 200)) << name;
    EXPECT_FALSE(form.windowState() & Qt::WindowMaximized) << name;
  }
}

// The stored edges mean 500x400, but the dialog keeps its 300x200 and takes only the position
// 10,20.
TEST(UserdataWindow, AFixedSizeDialogIsOnlyMoved) {
  TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
  WithWindows(settings, {QStringLiteral("FrmFind=10,20,510,420,0")});
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("FrmFind"));
  dialog.setFixedSize(300, 200);
  settings.RestoreWindow(&dialog);
  EXPECT_EQ(dialog.geometry(), QRect(10, 20, 300, 200));
}

TEST(UserdataWindow, StoreWindowWritesTheBoundsOfANormalWindow) {
  TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
  WithWindows(settings, {QStringLiteral("FrmFind=1,2,3,4,0"), QStringLiteral("frmmain=5,6,7,8,1")});
  QWidget form;
  form.setObjectName(QStringLiteral("frmMAIN"));
  form.setGeometry(50, 60, 700, 500);
  settings.StoreWindow(&form);
  // The line is found without regard to case and replaced in its place, now with the window's own
  // spelling. The right and bottom edges are 50 + 700 = 750 and 60 + 500 = 560.
  EXPECT_EQ(settings.Windows().ToStringList(), QStringList({"FrmFind=1,2,3,4,0", "frmMAIN=50,60,750,560,0"}));

  QWidget other;
  other.setObjectName(QStringLiteral("FrmNew"));
  other.setGeometry(2000, 10, 100, 100);
  settings.StoreWindow(&other);
  // A window without a line gets a new one.
  EXPECT_EQ(Stored(settings, QStringLiteral("FrmNew")), QStringLiteral("2000,10,2100,110,0"));

  // Stored and restored: the same place.
  QWidget restored;
  restored.setObjectName(QStringLiteral("frmMAIN"));
  settings.RestoreWindow(&restored);
  EXPECT_EQ(restored.geometry(), QRect(50, 60, 700, 500));
}

// The stored rectangle is on the display where the window is maximized, so it stays and only the
// flag becomes 1. The window's own normal rectangle of 300,300 is not used.
TEST(UserdataWindow, AMaximizedWindowKeepsItsNormalRectangleOnTheSameDisplay) {
  TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
  WithWindows(settings, {QStringLiteral("frmMAIN=100,100,900,700,0")});
  QWidget form;
  form.setObjectName(QStringLiteral("frmMAIN"));
  ShowMaximizedOn(form, QRect(300, 300, 400, 300));
  ASSERT_TRUE(form.isMaximized());
  settings.StoreWindow(&form);
  EXPECT_EQ(Stored(settings, QStringLiteral("frmMAIN")), QStringLiteral("100,100,900,700,1"));
}

// With no stored rectangle on the window's display, its maximized bounds are stored, drawn in on
// each side by 8 times the scale. For a window filling B that is 16, giving 1936,16,3184,1008.
TEST(UserdataWindow, AWindowMaximizedOnAnotherDisplayStoresItsBoundsInsetByTheScale) {
  struct Case {
    const char* name;
    QStringList lines;
    QRect normal;
    int inset;
  };
  const Case cases[] = {
      {"stored on A, maximized on B (scale 2)", {QStringLiteral("frmMAIN=100,100,900,700,0")}, QRect(2000, 100, 500, 400), 16},
      {"nothing stored, maximized on A", {}, QRect(100, 100, 500, 400), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
    WithWindows(settings, c.lines);
    QWidget form;
    form.setObjectName(QStringLiteral("frmMAIN"));
    ShowMaximizedOn(form, c.normal);
    ASSERT_TRUE(form.isMaximized());
    // The bounds are read from the window, so the expected text follows whatever size the platform
    // gave it.
    const QRect g = form.geometry();
    settings.StoreWindow(&form);
    EXPECT_EQ(Stored(settings, QStringLiteral("frmMAIN")), QStringLiteral("%1,%2,%3,%4,1")
                                                              .arg(g.x() + c.inset)
                                                              .arg(g.y() + c.inset)
                                                              .arg(g.x() + g.width() - c.inset)
                                                              .arg(g.y() + g.height() - c.inset));
  }
}

TEST(UserdataWindow, AWindowOffEveryDisplayKeepsTheStoredPlacement) {
  TUserdata settings(QStringLiteral("/nonexistent/Zorbix"));
  WithWindows(settings, {QStringLiteral("frmMAIN=100,100,900,700,1")});
  QWidget form;
  form.setObjectName(QStringLiteral("frmMAIN"));
  // The right edge is 2147483640, just within the range of a 32-bit int.
  form.setGeometry(2147483000, 50, 640, 480);  // parked far off screen
  settings.StoreWindow(&form);
  // The maximized flag is kept along with the rectangle, though the window is not maximized now.
  EXPECT_EQ(Stored(settings, QStringLiteral("frmMAIN")), QStringLiteral("100,100,900,700,1"));
}
