#pragma once

// Qt's own texts in a window shown in German or French: the buttons of the message boxes, the file
// dialog's labels and the names of keys come from Qt's translation, so none of the English ones it
// replaces may show. EnglishQtTexts lists what still shows in English; it reports a missing translation
// of Qt's as a text of its own.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace zbtest {

// Every text a user may read in the window and what it holds: captions, titles, tool tips, the items of
// lists, actions with their shortcuts.
inline QStringList ShownTexts(const QWidget& root) {
  QStringList out;
  auto add = [&out](const QString& text) {
    if (!text.isEmpty()) out << text;
  };
  auto actions = [&](const QList<QAction*>& list) {
    for (QAction* a : list) {
      add(a->text());
      add(a->toolTip());
      for (const QKeySequence& key : a->shortcuts()) add(key.toString(QKeySequence::NativeText));
    }
  };
  QList<const QWidget*> widgets{&root};
  for (const QWidget* w : root.findChildren<QWidget*>()) widgets << w;
  for (const QWidget* w : widgets) {
    if (w->isWindow()) add(w->windowTitle());
    add(w->toolTip());
    actions(w->actions());
    if (auto* l = qobject_cast<const QLabel*>(w)) add(l->text());
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) add(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(w)) add(g->title());
    if (auto* e = qobject_cast<const QLineEdit*>(w)) add(e->placeholderText());
    if (auto* c = qobject_cast<const QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) add(c->itemText(i));
    if (auto* t = qobject_cast<const QTabBar*>(w))
      for (int i = 0; i < t->count(); ++i) add(t->tabText(i));
  }
  return out;
}

// The English texts of Qt's own among texts, once each; "Qt's translation is not installed" first when Qt
// translates none of them.
inline QStringList EnglishQtTexts(const QStringList& texts) {
  struct TQtText {
    const char* Context;
    const char* Source;
  };
  static const TQtText kWhole[] = {
      {"QFileDialog", "Look in:"}, {"QFileDialog", "File &name:"}, {"QFileDialog", "Files of type:"},
      {"QFileDialog", "&Open"},    {"QFileDialog", "&Save"},       {"QFileDialog", "Back"},
      {"QFileDialog", "Parent Directory"}, {"QFileDialog", "Create New Folder"}, {"QFileDialog", "List View"},
      {"QFileDialog", "Detail View"}, {"QPlatformTheme", "Cancel"}, {"QPlatformTheme", "&Yes"},
      {"QPlatformTheme", "&No"},   {"QPlatformTheme", "Close"},    {"QPlatformTheme", "Help"}};
  static const TQtText kKeys[] = {{"QShortcut", "Ctrl"}, {"QShortcut", "Shift"}, {"QShortcut", "Del"},
                                  {"QShortcut", "Ins"},  {"QShortcut", "Esc"},   {"QShortcut", "Backspace"}};
  QStringList out;
  if (QCoreApplication::translate("QPlatformTheme", "Cancel") == QLatin1String("Cancel"))
    out << QStringLiteral("Qt's translation is not installed");
  auto plain = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("&(?!&)"))).trimmed(); };
  for (const QString& text : texts) {
    const QString shown = plain(text);
    for (const TQtText& t : kWhole) {
      const QString english = QString::fromUtf8(t.Source);
      if (QCoreApplication::translate(t.Context, t.Source) != english && shown == plain(english))
        out << text;
    }
    for (const TQtText& t : kKeys) {
      const QString english = QString::fromUtf8(t.Source);
      if (QCoreApplication::translate(t.Context, t.Source) == english) continue;
      // A key name written into a shortcut ("Ctrl+S") or standing alone as one.
      const QRegularExpression re(QStringLiteral("(^|[\\s(+])%1(\\+|$|\\))").arg(english));
      if (re.match(text).hasMatch()) out << text;
    }
  }
  out.removeDuplicates();
  return out;
}

}  // namespace zbtest
