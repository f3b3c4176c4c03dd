// Number fields with spin buttons, as the keyboard meets them: one tab stop per field, the arrow keys
// step the number.
#include "editor/dialogs/insert_table.h"
#include "editor/dialogs/position_dialog.h"
#include "editor/dialogs/value_box.h"
#include "support/host/widget_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace {

using zbtest::TWidgetDriver;

// The widgets Tab visits from the focused one until it comes back, in order.
QList<QWidget*> TabStops(TWidgetDriver& driver, QWidget* dialog) {
  QList<QWidget*> stops;
  QWidget* first = QApplication::focusWidget();
  for (int i = 0; i < 60 && first; ++i) {
    driver.Key(Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    if (!now || now == first || !dialog->isAncestorOf(now)) break;
    stops << now;
  }
  return stops;
}

TEST(SpinFields, ThePositionAndTableDialogs_TabOncePerField_AndTheArrowKeysStep) {
  TFrmInsertTable table;
  table.Init(nullptr);
  TFrmPosition position;
  struct TCase {
    TKitDialog* Dialog;
    QLineEdit* Field;
    int MostStops;  // fields, check boxes and the lock, OK, Cancel
  };
  const TCase cases[] = {{&table, table.edRows->Edit(), 5}, {&position, position.edLeft->Edit(), 11}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Dialog->objectName().toStdString());
    TWidgetDriver driver;
    TWidgetDriver::ShowActive(c.Dialog);
    TWidgetDriver::Focus(c.Field);
    const QList<QWidget*> stops = TabStops(driver, c.Dialog);
    // No spin button takes a stop of its own.
    for (QWidget* w : stops)
      EXPECT_FALSE(qobject_cast<QToolButton*>(w) && (w->objectName().endsWith(QLatin1String("Up")) ||
                                                    w->objectName().endsWith(QLatin1String("Down"))))
          << w->objectName().toStdString();
    EXPECT_LE(stops.size(), c.MostStops);
    EXPECT_TRUE(stops.contains(c.Dialog->OkButton()));

    TWidgetDriver::Focus(c.Field);
    c.Field->setText(QStringLiteral("7"));
    driver.Key(Qt::Key_Up);
    EXPECT_EQ(c.Field->text().toDouble(), 8);
    driver.Key(Qt::Key_Down);
    driver.Key(Qt::Key_Down);
    EXPECT_EQ(c.Field->text().toDouble(), 6);
    c.Dialog->close();
  }
}

TEST(SpinFields, TheValueBox_StepsWithTheArrowKeys) {
  QWidget host;
  auto* box = new TValueBox(&host);
  box->SetRange(0, 10);
  box->SetValue(5);
  TWidgetDriver::ShowActive(&host);
  TWidgetDriver::Focus(box->Edit());
  TWidgetDriver driver;
  driver.Key(Qt::Key_Up);
  EXPECT_EQ(box->Value(), 6);
  driver.Key(Qt::Key_Down);
  driver.Key(Qt::Key_Down);
  EXPECT_EQ(box->Value(), 4);
}

}  // namespace
