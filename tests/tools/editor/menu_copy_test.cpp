// Copies of menus in other menus, without a window.
#include "tools/editor/menu_copy.h"

#include "editor/shell/shell_routines.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace {

// Checks that copying a menu into another shares its plain actions but builds new menus for its
// submenus, at every depth. Submenu gives a menu and its menuAction the same name, so that both
// can be compared on the copy. The tests build a source tree, copy it with CloneMenuInto or item
// by item with CloneMenuItem, and then look up copies through MenuCopy, which takes the source
// menu. Copying has to come first, because MenuCopy returns null for a menu that has no copy yet.
QMenu* Submenu(QMenu* parent, const QString& name, const QString& title) {
  QMenu* m = parent->addMenu(title);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  return m;
}

TEST(MenuCopy, ItemsStayTheSameActionsAndSubmenusAreCopiedAtEveryDepth) {
  QMenu source;
  QAction* cut = source.addAction(QStringLiteral("Cut"));
  QAction* separator = source.addSeparator();
  QMenu* arrange = Submenu(&source, QStringLiteral("mnuEditArrange"), QStringLiteral("Arrange"));
  arrange->menuAction()->setToolTip(QStringLiteral("Stacking and fitting"));
  // The tag, tooltip and enabled state sit on the menuAction, the item a parent menu shows, and
  // are set before the copy is made so that the copy can pick them up.
  SetWidgetTag(arrange->menuAction(), 7);
  arrange->menuAction()->setEnabled(false);
  QAction* front = arrange->addAction(QStringLiteral("Bring to Front"));
  QMenu* sequence = Submenu(arrange, QStringLiteral("mnuEditArrangeSequence"), QStringLiteral("Sequence"));
  QAction* horizontal = sequence->addAction(QStringLiteral("Horizontal"));
  QMenu* image = Submenu(&source, QStringLiteral("mnuEditImage"), QStringLiteral("Change Image"));
  // Hidden and without items: the copy must keep both traits, and still counts as one of the
  // target's four actions because actions() lists hidden ones too.
  image->menuAction()->setVisible(false);

  QMenu target;
  CloneMenuInto(&source, &target);
  const QList<QAction*> items = target.actions();
  // Cut, the separator, Arrange and Change Image. This is an ASSERT because the checks below index
  // the list.
  ASSERT_EQ(items.size(), 4);
  // The same action: a change of its state shows in both menus.
  EXPECT_EQ(items[0], cut);
  EXPECT_TRUE(items[1]->isSeparator());
  // Unlike Cut, a separator is not shared; the target gets its own.
  EXPECT_NE(items[1], separator);

  QMenu* arrangeCopy = MenuCopy(arrange);
  ASSERT_NE(arrangeCopy, nullptr);
  EXPECT_EQ(items[2], arrangeCopy->menuAction());
  EXPECT_EQ(arrangeCopy->parent(), &target);
  // The copy's name is the source name plus "_popView", on the menu and on its action alike, while
  // the title stays as it was.
  EXPECT_EQ(arrangeCopy->objectName(), QStringLiteral("mnuEditArrange_popView"));
  EXPECT_EQ(items[2]->objectName(), QStringLiteral("mnuEditArrange_popView"));
  EXPECT_EQ(arrangeCopy->title(), QStringLiteral("Arrange"));
  EXPECT_EQ(items[2]->toolTip(), QStringLiteral("Stacking and fitting"));
  EXPECT_EQ(WidgetTag(items[2]), 7);
  EXPECT_FALSE(items[2]->isEnabled());
  EXPECT_TRUE(items[2]->isVisible());

  ASSERT_EQ(arrangeCopy->actions().size(), 2);
  EXPECT_EQ(arrangeCopy->actions()[0], front);
  QMenu* sequenceCopy = MenuCopy(sequence);
  ASSERT_NE(sequenceCopy, nullptr);
  EXPECT_EQ(arrangeCopy->actions()[1], sequenceCopy->menuAction());
  EXPECT_EQ(sequenceCopy->objectName(), QStringLiteral("mnuEditArrangeSequence_popView"));
  ASSERT_EQ(sequenceCopy->actions().size(), 1);
  EXPECT_EQ(sequenceCopy->actions()[0], horizontal);

  QMenu* imageCopy = MenuCopy(image);
  ASSERT_NE(imageCopy, nullptr);
  EXPECT_EQ(items[3], imageCopy->menuAction());
  EXPECT_FALSE(items[3]->isVisible());
  EXPECT_TRUE(imageCopy->actions().isEmpty());
}

TEST(MenuCopy, AMenuNeverCopiedHasNoCopyAndTheLastCopyIsTheOneFound) {
  QMenu source;
  QMenu* flip = Submenu(&source, QStringLiteral("mnuEditFlip"), QStringLiteral("Flip"));
  flip->addAction(QStringLiteral("Horizontally"));
  EXPECT_EQ(MenuCopy(flip), nullptr);
  QMenu plain;
  EXPECT_EQ(MenuCopy(&plain), nullptr);

  QMenu first, second;
  QAction* firstItem = CloneMenuItem(flip->menuAction(), &first);
  QMenu* firstCopy = MenuCopy(flip);
  ASSERT_NE(firstCopy, nullptr);
  EXPECT_EQ(firstItem, firstCopy->menuAction());
  CloneMenuItem(flip->menuAction(), &second);
  // Copying the same source again changes what MenuCopy returns: the copy in second now, no longer
  // the one in first.
  EXPECT_NE(MenuCopy(flip), firstCopy);
  EXPECT_EQ(MenuCopy(flip)->parent(), &second);
  // An item returns itself; a separator returns the new one in the target.
  QAction* item = flip->actions().first();
  EXPECT_EQ(CloneMenuItem(item, &first), item);
  QAction* separator = source.addSeparator();
  QAction* added = CloneMenuItem(separator, &first);
  EXPECT_TRUE(added->isSeparator());
  // The new separator goes to the end of first, behind the submenu copy and the item added before
  // it.
  EXPECT_EQ(first.actions().last(), added);
}

}  // namespace
