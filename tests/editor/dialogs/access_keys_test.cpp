// Every dialog's captions get access keys that do not clash, in each language, and a dialog that shows
// gets them by itself.
#include "editor/shell/access_keys.h"

#include "editor/dialogs/about.h"
#include "editor/dialogs/confirm_close.h"
#include "editor/dialogs/insert_animation.h"
#include "editor/dialogs/insert_table.h"
#include "editor/dialogs/insert_webframe.h"
#include "editor/dialogs/position_dialog.h"
#include "editor/dialogs/preferences.h"
#include "editor/dialogs/resize_image.h"
#include "editor/dialogs/save_as.h"
#include "editor/dialogs/share.h"
#include "editor/dialogs/syntax_colors.h"
#include "editor/dialogs/theme_editor.h"
#include "editor/dialogs/use_clipboard_image.h"
#include "platform/program_language.h"
#include "settings_folder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <memory>

namespace {

// Each caption with a letter has a key, and no two captions of the window share one.
void ExpectKeysOfTheirOwn(QWidget& window, const std::string& name) {
  // Maps each key to the caption that claimed it first, so that a clash can be reported with both
  // texts.
  std::map<QChar, QString> owners;
  // Counts the captions that contain a letter. The check at the end needs it: a dialog in which
  // nothing was found would otherwise pass without having been tested.
  int captions = 0;
  auto check = [&](const QString& text) {
    bool letter = false;
    for (const QChar c : text) letter = letter || c.isLetter();
    // A caption without a letter, such as "?" or an empty one, has nothing a key could be made of
    // and is not counted.
    if (!letter) return;
    ++captions;
    const QChar key = AccessKeyOf(text);
    EXPECT_FALSE(key.isNull()) << name << ": \"" << text.toStdString() << "\" has no access key";
    if (key.isNull()) return;
    // emplace changes nothing when the key is already there and returns the existing entry, so on
    // a clash at->second is the earlier caption and fresh is false.
    const auto [at, fresh] = owners.emplace(key, text);
    EXPECT_TRUE(fresh) << name << ": \"" << text.toStdString() << "\" and \"" << at->second.toStdString()
                       << "\" share the key " << QString(key).toStdString();
  };
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // findChildren descends into child windows as well. Those have keys of their own, which may
    // repeat the ones used here.
    if (w->window() != &window) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      auto* tool = qobject_cast<QToolButton*>(b);
      // A tool button that shows only its icon never paints its text, so a key in it could not be
      // seen.
      if (!(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)) check(b->text());
    } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
      // A label's key moves the focus to its buddy; a label without one has nowhere to send it and
      // is not expected to have a key.
      check(l->text());
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) check(tabs->tabText(i));
    }
  }
  // Fails for a dialog in which the walk above met no caption with a letter.
  EXPECT_GT(captions, 0) << name;
}

using TMake = std::function<std::unique_ptr<QDialog>()>;

// T must be default-constructible and derive from QDialog; the result is deleted through QDialog's
// virtual destructor.
template <typename T>
TMake Make() {
  // Each call builds a new dialog, so every language pass gets captions made while its own
  // translator is installed.
  return [] { return std::unique_ptr<QDialog>(new T); };
}

// Holds factories and not dialogs because the table is initialised before main runs, when there is
// no QApplication yet and no widget may be created.
const std::pair<const char*, TMake> kDialogs[] = {
    {"About", Make<TFrmAbout>()},
    {"ConfirmClose", Make<TFrmConfirmClose>()},
    {"InsertAnimation", Make<TFrmInsertAnimation>()},
    {"InsertTable", Make<TFrmInsertTable>()},
    {"InsertWebframe", Make<TFrmInsertWebframe>()},
    {"Position", Make<TFrmPosition>()},
    {"Preferences", Make<TFrmPreferences>()},
    {"ResizeImage", Make<TFrmResizeImage>()},
    {"SaveAs", Make<TFrmSaveAs>()},
    {"Share", Make<TFrmShare>()},
    {"SyntaxConfig", Make<TFrmSyntaxConfig>()},
    {"CustomTheme", Make<TFrmCustomTheme>()},
    {"UseClipboardImage", Make<TFrmUseClipboardImage>()},
};

// The language name only labels the failures. The caller has to install the matching translator
// first, since the dialogs are built in here.
void ExpectEveryDialogsKeys(const char* language) {
  for (const auto& [name, make] : kDialogs) {
    std::unique_ptr<QDialog> dialog = make();
    // The dialog is never shown, so the keys are asked for directly.
    GiveAccessKeys(dialog.get());
    ExpectKeysOfTheirOwn(*dialog, std::string(language) + " " + name);
  }
}

}  // namespace

TEST(AccessKeys, EveryDialog_Should_GiveEachCaptionAKeyOfItsOwn) {
  zbtest::TSettingsFolder settings(QStringLiteral("access-keys"));
  ExpectEveryDialogsKeys("English");
#ifdef ZB_LANGUAGE_DIR
  // Compiled only when the build defines the language folder; without it the test covers English
  // alone.
  for (const char* file : {"Zorbix.DE", "Zorbix.FR"}) {
    // Declared before the translator and therefore destroyed after it: a QTranslator loaded from
    // memory uses the bytes in place and does not copy them.
    QByteArray data;
    QTranslator language;
    // A failed load ends the test here, before anything is installed, so no translator is left
    // behind.
    ASSERT_TRUE(LoadLanguageFile(QStringLiteral(ZB_LANGUAGE_DIR "/") + QString::fromLatin1(file), data, language));
    QCoreApplication::installTranslator(&language);
    ExpectEveryDialogsKeys(file);
    // Removed before the next pass, or a text missing from the second language could be filled in
    // from the first.
    QCoreApplication::removeTranslator(&language);
  }
#endif
}

// Keys the captions bring are kept, a word's first letter goes before the others, and what has no free
// letter left stays as it is.
TEST(AccessKeys, GivenKeys_Should_StayAndTheRestTakeFreeLetters) {
  QDialog dialog;
  auto* column = new QVBoxLayout(&dialog);
  // This caption brings its own key, which takes S away from the captions below.
  auto* save = new QPushButton(QStringLiteral("&Save"), &dialog);
  // S is taken by "&Save", so the next free letter gets the key and the text becomes "S&ize".
  auto* size = new QCheckBox(QStringLiteral("Size"), &dialog);
  auto* stretch = new QCheckBox(QStringLiteral("Keep Aspect Ratio"), &dialog);
  auto* label = new QLabel(QStringLiteral("Name:"), &dialog);
  auto* edit = new QLineEdit(&dialog);
  label->setBuddy(edit);
  // Has no buddy, so it must come out unchanged although N is not its only letter.
  auto* plain = new QLabel(QStringLiteral("Nothing to focus"), &dialog);
  auto* symbol = new QPushButton(QStringLiteral("?"), &dialog);
  // Its only letter is already taken, so it has to stay without a key and not share S.
  auto* same = new QPushButton(QStringLiteral("S"), &dialog);
  // The list's type is written out because the elements are pointers to different classes, from
  // which no common type could be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{save, size, stretch, label, edit, plain, symbol, same}) column->addWidget(w);
  GiveAccessKeys(&dialog);
  EXPECT_EQ(save->text(), QStringLiteral("&Save"));
  EXPECT_EQ(size->text(), QStringLiteral("S&ize"));
  EXPECT_EQ(stretch->text(), QStringLiteral("&Keep Aspect Ratio"));
  EXPECT_EQ(label->text(), QStringLiteral("&Name:"));
  EXPECT_EQ(plain->text(), QStringLiteral("Nothing to focus"));
  EXPECT_EQ(symbol->text(), QStringLiteral("?"));
  EXPECT_EQ(same->text(), QStringLiteral("S"));
  // Again: nothing changes.
  GiveAccessKeys(&dialog);
  // A second run has to treat the key it gave itself like one the caption brought, and must
  // neither move it nor add another ampersand.
  EXPECT_EQ(size->text(), QStringLiteral("S&ize"));
}

TEST(AccessKeys, ADialogThatShows_Should_GetItsKeysByItself) {
  QObject owner;
  // GiveAccessKeys is not called in this test; the key must come from what is set up here, before
  // the dialog exists.
  GiveDialogsAccessKeys(&owner);
  QDialog dialog;
  auto* ok = new QPushButton(QStringLiteral("Apply"), &dialog);
  (new QVBoxLayout(&dialog))->addWidget(ok);
  dialog.show();
  // Delivers events posted while showing, so the key is found whether it is given during the show
  // or just after it.
  QApplication::processEvents();
  EXPECT_EQ(ok->text(), QStringLiteral("&Apply"));
}
