// The window's controls, menus, popups and the command table, built in code.

#include "tools/editor/main_window.h"

#include "editor/dialogs/format_object.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "platform/stream.h"
#include "tools/editor/animation_preview.h"
#include "tools/editor/capture.h"
#include "tools/editor/clipboard.h"
#include "tools/editor/documents.h"
#include "tools/editor/editor_messages.h"
#include "tools/editor/favorites.h"
#include "tools/editor/insert.h"
#include "tools/editor/insert_messages.h"
#include "tools/editor/looks.h"
#include "tools/editor/share.h"
#include "tools/editor/view_messages.h"
#include "tools/editor/window_commands.h"
#include "tools/editor/zoom.h"
#include "platform/guarded.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the main window in code: the command table becomes named actions, and toolbar, menus and
// popups refer to these by name. BuildForm sets the order, since later steps use what earlier ones
// made. CreateParts makes the helper objects for documents, favourites, inserting, clipboard,
// zoom, looks, animation, sharing and capture, and gives each a host structure of callbacks
// through which it reaches the window and the other parts. Handlers shared by several commands
// read the tag of the action or button that is passed to them. ConnectViewEvents ties a view's
// events to the window, and AssignShortcuts looks up actions that must exist by then.
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }

// One row of the command table. Tag 0 with HasTag false: the action carries no tag.
struct TCommandRow {
  // The object name of the action and the key by which Action, the menus and the shortcut tables
  // find it. A renamed row needs the same change in all of them.
  const char* Name;
  // Stored untranslated and marked for translation; the translation is looked up when the action
  // is made.
  const char* Caption;
  const char* Hint;
  // Passed on only if the row's name is also listed in HasTag.
  intptr_t Tag;
  // A row fills exactly one of the two handler pointers. Plain is tested first, and WithSender is
  // then called without a test, so a row with neither would crash when triggered.
  void (TfrmMAIN::*Plain)();
  // Receives the action itself, from which the handler reads the tag.
  void (TfrmMAIN::*WithSender)(QObject*);
};

using W = TfrmMAIN;

// Captions are the menu texts ("&" marks the access key); rows without a caption are shortcut-only or
// toolbar-only commands.
const TCommandRow kCommands[] = {
    {"actFileExit", QT_TRANSLATE_NOOP("TfrmMAIN", "Quit Zorbix"), "", 0, &W::actFileExitExecute, nullptr},
    {"actUndo", QT_TRANSLATE_NOOP("TfrmMAIN", "&Undo"), "", -1, nullptr, &W::actUndoRedoExecute},
    {"actRedo", QT_TRANSLATE_NOOP("TfrmMAIN", "&Redo"), "", 1, nullptr, &W::actUndoRedoExecute},
    {"actSelectDelete", QT_TRANSLATE_NOOP("TfrmMAIN", "&Delete"), "", 0, &W::actSelectDeleteExecute, nullptr},
    {"actSelectAll", QT_TRANSLATE_NOOP("TfrmMAIN", "Select &All"), "", 0, &W::actSelectAllExecute, nullptr},
    {"actFind", QT_TRANSLATE_NOOP("TfrmMAIN", "Find Element..."), "", 0, &W::actFindExecute, nullptr},
    {"actGroupObjects", QT_TRANSLATE_NOOP("TfrmMAIN", "Group"), "", 0, &W::actGroupObjectsExecute, nullptr},
    {"actUngroupObjects", QT_TRANSLATE_NOOP("TfrmMAIN", "Ungroup"), "", 0, &W::actUngroupObjectsExecute, nullptr},
    {"actFlipHorz", QT_TRANSLATE_NOOP("TfrmMAIN", "Horizontally"), "", 1, nullptr, &W::actFlipHorzExecute},
    {"actFlipVert", QT_TRANSLATE_NOOP("TfrmMAIN", "Vertically"), "", 2, nullptr, &W::actFlipHorzExecute},
    {"actMoveObjectFront", QT_TRANSLATE_NOOP("TfrmMAIN", "Bring to Front"), "", 2, nullptr, &W::actMoveObjectFrontExecute},
    {"actMoveObjectForwards", QT_TRANSLATE_NOOP("TfrmMAIN", "Bring Forward"), "", 1, nullptr, &W::actMoveObjectFrontExecute},
    {"actMoveObjectBackwards", QT_TRANSLATE_NOOP("TfrmMAIN", "Move Backward"), "", -1, nullptr, &W::actMoveObjectFrontExecute},
    {"actMoveObjectBack", QT_TRANSLATE_NOOP("TfrmMAIN", "Move to Back"), "", -2, nullptr, &W::actMoveObjectFrontExecute},
    {"actCenterObjects", QT_TRANSLATE_NOOP("TfrmMAIN", "Center Selection on Parent"), "", 0, &W::actCenterObjectsExecute, nullptr},
    {"actAlignTop", QT_TRANSLATE_NOOP("TfrmMAIN", "Align Top Borders"), "", 1, nullptr, &W::actAlignClick},
    {"actAlignLeft", QT_TRANSLATE_NOOP("TfrmMAIN", "Align Left Borders"), "", 2, nullptr, &W::actAlignClick},
    {"actAlignRight", QT_TRANSLATE_NOOP("TfrmMAIN", "Align Right Borders"), "", 3, nullptr, &W::actAlignClick},
    {"actAlignBottom", QT_TRANSLATE_NOOP("TfrmMAIN", "Align Bottom Borders"), "", 4, nullptr, &W::actAlignClick},
    {"actAlignCenterHorz", QT_TRANSLATE_NOOP("TfrmMAIN", "Align Horizontally Centered"), "", 5, nullptr, &W::actAlignClick},
    {"actAlignCenterVert", QT_TRANSLATE_NOOP("TfrmMAIN", "Align Vertically Centered"), "", 6, nullptr, &W::actAlignClick},
    {"actAlignSeqHorz", QT_TRANSLATE_NOOP("TfrmMAIN", "Horizontal Sequence (No Spaces)"), "", 7, nullptr, &W::actAlignClick},
    // The form's caption misspelt "Vertical" here; the other sequence command shows the right word.
    {"actAlignSeqVert", QT_TRANSLATE_NOOP("TfrmMAIN", "Vertical Sequence (No Spaces)"), "", 8, nullptr, &W::actAlignClick},
    {"actAlignSeqHorzSpace", QT_TRANSLATE_NOOP("TfrmMAIN", "Horizontal Sequence (Space Equally)"), "", 10, nullptr, &W::actAlignClick},
    {"actAlignSeqVertSpace", QT_TRANSLATE_NOOP("TfrmMAIN", "Vertical Sequence (Space Equally)"), "", 11, nullptr, &W::actAlignClick},
    {"actPositionSize", QT_TRANSLATE_NOOP("TfrmMAIN", "Position, Size and Name..."), "", 0, &W::actPositionSizeExecute, nullptr},
    {"actShapesCombine", QT_TRANSLATE_NOOP("TfrmMAIN", "Combine Shapes"), "", 0, &W::actShapesCombineExecute, nullptr},
    {"actShapesCombineUnion", QT_TRANSLATE_NOOP("TfrmMAIN", "Add Shapes"), "", 1, nullptr, &W::mnuEditCombineClick},
    {"actShapesCombineXOR", QT_TRANSLATE_NOOP("TfrmMAIN", "XOR Combine"), "", 3, nullptr, &W::mnuEditCombineClick},
    {"actAutosize", QT_TRANSLATE_NOOP("TfrmMAIN", "Autosize"), QT_TRANSLATE_NOOP("TfrmMAIN", "Autosize picture"), 0, &W::actAutosizeExecute, nullptr},
    {"actFormatTextBold", "", "", 1, nullptr, &W::actFormatTextExecute},
    {"actFormatTextItalic", "", "", 2, nullptr, &W::actFormatTextExecute},
    {"actFormatTextUnderline", "", "", 3, nullptr, &W::actFormatTextExecute},
    {"actHelp", QT_TRANSLATE_NOOP("TfrmMAIN", "Zorbix &Help"), "", 0, nullptr, &W::actHelpExecute},
};

// Which rows carry a tag (the table's tag column); the others have none.
bool HasTag(const TCommandRow& row) {
  // A new row with a tag has to be named here as well, or its action is created without one and a
  // shared handler can't tell it from its siblings.
  static const char* const kTagged[] = {
      "actUndo", "actRedo", "actFlipHorz", "actFlipVert", "actMoveObjectFront", "actMoveObjectForwards",
      "actMoveObjectBackwards", "actMoveObjectBack", "actAlignTop", "actAlignLeft", "actAlignRight",
      "actAlignBottom", "actAlignCenterHorz", "actAlignCenterVert", "actAlignSeqHorz", "actAlignSeqVert",
      "actAlignSeqHorzSpace", "actAlignSeqVertSpace", "actShapesCombineUnion", "actShapesCombineXOR",
      "actFormatTextBold", "actFormatTextItalic", "actFormatTextUnderline"};
  for (const char* name : kTagged)
    if (qstrcmp(name, row.Name) == 0) return true;
  return false;
}

// The shortcuts, in the order the constructor assigns them; the capture hotkey is registered between
// Quit and Help.
struct TShortcutRow {
  // Has to name an action that exists when the shortcuts are assigned, because the lookup result
  // is used without a null test.
  const char* Action;
  // Several keys may run the same command, as with the two for redo. Qt treats the first as the
  // primary one and shows it in menus.
  std::vector<QKeySequence> Keys;
};

// The rows are built on the first call and kept until the program ends, so the returned reference
// stays valid. This group is assigned before the capture hotkey is registered.
const std::vector<TShortcutRow>& FileShortcuts() {
  static const std::vector<TShortcutRow> rows = {
      {"actNew", {QKeySequence(Qt::CTRL | Qt::Key_N)}},
      {"actOpen", {QKeySequence(Qt::CTRL | Qt::Key_O)}},
      {"actSave", {QKeySequence(Qt::CTRL | Qt::Key_S)}},
      {"actSaveAs", {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)}},
      {"actClose", {QKeySequence(Qt::CTRL | Qt::Key_W)}},
      {"actCloseNoSave", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)}},
      {"actFileExit", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X)}},
  };
  return rows;
}

// The second group, assigned after the capture hotkey. It also names commands that are not rows of
// kCommands, such as the clipboard and zoom ones, so the parts have to register their actions
// first.
const std::vector<TShortcutRow>& CommandShortcuts() {
  static const std::vector<TShortcutRow> rows = {
      {"actHelp", {QKeySequence(Qt::Key_F1)}},
      {"actCopy", {QKeySequence(Qt::CTRL | Qt::Key_C)}},
      {"actCopyImage", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}},
      {"actCut", {QKeySequence(Qt::CTRL | Qt::Key_X)}},
      {"actPaste", {QKeySequence(Qt::CTRL | Qt::Key_V)}},
      {"actPasteNew", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)}},
      {"actSelectAll", {QKeySequence(Qt::CTRL | Qt::Key_A)}},
      {"actUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
      {"actRedo", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}},
      {"actAutosize", {QKeySequence(Qt::CTRL | Qt::Key_R)}},
      {"actFind", {QKeySequence(Qt::CTRL | Qt::Key_F)}},
      {"actFormatTextBold", {QKeySequence(Qt::CTRL | Qt::Key_B)}},
      {"actFormatTextItalic", {QKeySequence(Qt::CTRL | Qt::Key_I)}},
      {"actFormatTextUnderline", {QKeySequence(Qt::CTRL | Qt::Key_U)}},
      {"actGroupObjects", {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G)}},
      {"actUngroupObjects", {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U)}},
      {"actMoveObjectFront", {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F)}},
      {"actMoveObjectBack", {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B)}},
      // The key right of the 0 on the main keyboard gives "=" and, shifted, "+"; the numeric pad's
      // plus and minus are kept from these (see the window's event filter).
      {"actZoomIn", {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)}},
      {"actZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
      {"actZoom100", {QKeySequence(Qt::CTRL | Qt::Key_0)}},
      {"actZoomFit", {QKeySequence(Qt::CTRL | Qt::Key_1)}},
  };
  return rows;
}

// Declared ahead because ToolButton needs it, while its body must follow EnsureIcons, which can't
// stand inside this namespace.
QIcon ToolbarIcon(const QString& file);

// Makes one toolbar button and appends it to its group, which must already have a layout. The
// button gets no click handler here; the caller or a later attach step adds it. The name is what
// later lookups search for.
QToolButton* ToolButton(QWidget* group, const QString& name, const QString& caption, intptr_t tag,
                        const QString& icon) {
  auto* button = new QToolButton(group);
  button->setObjectName(name);
  button->setText(caption);
  button->setIcon(ToolbarIcon(icon));
  button->setIconSize(QSize(24, 24));
  button->setToolTip(caption);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  // The tag lets a handler shared by several buttons tell them apart.
  SetWidgetTag(button, tag);
  group->layout()->addWidget(button);
  return button;
}

}  // namespace

// The toolbar's pictures are compiled into this library: its initializer must be referenced to be linked
// (and declared outside any namespace).
static void EnsureIcons() {
  // The static makes the registration run once, although each icon request comes through here.
  static const bool once = [] {
    Q_INIT_RESOURCE(icons);
    return true;
  }();
  (void)once;
}

namespace {
QIcon ToolbarIcon(const QString& file) {
  EnsureIcons();
  // Takes the bare file name: "new" becomes ":/icons/new.svg".
  return QIcon(QStringLiteral(":/icons/") + file + QStringLiteral(".svg"));
}
}  // namespace

// Finds a command by its object name, whether it comes from the table here or was registered by
// one of the parts.
QAction* TfrmMAIN::Action(const QString& name) const { return WindowCommand(this, name); }

void TfrmMAIN::BuildActions() {
  for (const TCommandRow& row : kCommands) {
    // The two pointers are copied so that the callback holds its own values and not a reference to
    // the loop's row.
    const auto plain = row.Plain;
    const auto withSender = row.WithSender;
    // An empty hint gives an empty string without asking for a translation, and a row outside
    // HasTag gives no tag at all, which is different from tag 0.
    AddWindowCommand(this, QString::fromLatin1(row.Name), Tr(row.Caption), *row.Hint ? Tr(row.Hint) : QString(),
                     HasTag(row) ? std::optional<intptr_t>(row.Tag) : std::nullopt,
                     [this, plain, withSender](QAction* action) {
                       if (plain) (this->*plain)();
                       else (this->*withSender)(action);
                     });
  }
}

// Makes a menu item that isn't a command of the table. It passes itself to the handler, so items
// sharing one handler differ by their tag. The call goes through RunGuarded because an exception
// must not travel through Qt's signal code.
QAction* TfrmMAIN::MenuItem(QMenu* menu, const QString& name, const QString& caption, intptr_t tag,
                            void (TfrmMAIN::*handler)(QObject*)) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  SetWidgetTag(item, tag);
  if (handler)
    connect(item, &QAction::triggered, this, [this, item, handler] { RunGuarded([&] { (this->*handler)(item); }); });
  return item;
}

// Needs the parts and their registered actions, since several entries are added by the parts
// themselves and the others are looked up by name.
void TfrmMAIN::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  auto submenu = [](QMenu* parent, const QString& name, const QString& caption) {
    QMenu* m = parent->addMenu(caption);
    // The menu and the action that opens it get the same name, so either can be found by it.
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
  };
  // For handlers without a sender, where a tag would have no use.
  auto plain = [this](QMenu* menu, const QString& name, const QString& caption, void (TfrmMAIN::*handler)()) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, [this, handler] { RunGuarded([&] { (this->*handler)(); }); });
    return item;
  };

  mnuFile = bar->addMenu(Tr("&File"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuFile->addAction(Action(QStringLiteral("actNew")));
  // The capture tool adds this entry and one to the tray menu, both through the same method.
  FCaptureTool->AddMenuItem(mnuFile, QStringLiteral("mnuFileCapture"), Tr("New Screen &Capture..."));
  mnuFile->addAction(Action(QStringLiteral("actOpen")));
  FDocuments->AddRecentMenu(mnuFile);
  // A proxy is a separate item for the same command, with a caption and name of its own; here it
  // brings an access key that suits this menu.
  AddMenuProxy(mnuFile, Action(QStringLiteral("actClose")), Tr("C&lose"), QStringLiteral("mnuFileClose"));
  mnuFile->addAction(Action(QStringLiteral("actSave")));
  mnuFile->addAction(Action(QStringLiteral("actSaveAs")));
  mnuFile->addSeparator();
  FFavorites->AddManageItem(mnuFile);
  plain(mnuFile, QStringLiteral("mnuFilePreferences"), Tr("&Preferences..."), &TfrmMAIN::mnuFilePreferencesClick);
  mnuFile->addSeparator();
  AddMenuProxy(mnuFile, Action(QStringLiteral("actFileExit")), Tr("&Quit Zorbix"), QStringLiteral("mnuFileExit"));

  mnuEdit = bar->addMenu(Tr("&Edit"));
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  for (const char* name : {"actUndo", "actRedo"}) mnuEdit->addAction(Action(QString::fromLatin1(name)));
  mnuEdit->addSeparator();
  // Menu items of their own where a command's caption has no access key, or one that another item of its
  // menu has: each item of a menu is reached by a key of its own.
  auto proxy = [this](QMenu* menu, const char* command, const QString& caption) {
    // The item's name is derived from the command's by dropping "act": actAlignTop becomes
    // mnuEditAlignTop.
    const QString name = QString::fromLatin1(command);
    return AddMenuProxy(menu, Action(name), caption, QStringLiteral("mnuEdit") + name.mid(3));
  };
  for (const char* name : {"actCut", "actCopy"}) mnuEdit->addAction(Action(QString::fromLatin1(name)));
  proxy(mnuEdit, "actCopyImage", Tr("Copy as &Image"));
  for (const char* name : {"actPaste", "actPasteNew", "actSelectDelete"})
    mnuEdit->addAction(Action(QString::fromLatin1(name)));
  mnuEdit->addSeparator();
  mnuEdit->addAction(Action(QStringLiteral("actSelectAll")));
  AddMenuProxy(mnuEdit, Action(QStringLiteral("actFind")), Tr("&Find Element..."), QStringLiteral("mnuEditFind"));
  mnuEdit->addSeparator();
  QMenu* arrange = submenu(mnuEdit, QStringLiteral("mnuEditArrange"), Tr("Arrang&e"));
  proxy(arrange, "actMoveObjectFront", Tr("Bring to &Front"));
  proxy(arrange, "actMoveObjectForwards", Tr("Bring For&ward"));
  proxy(arrange, "actMoveObjectBackwards", Tr("Move Bac&kward"));
  proxy(arrange, "actMoveObjectBack", Tr("Move to &Back"));
  arrange->addSeparator();
  // The tags of these six items are those FitAlignment understands. 9 fills the frame, 1 to 4
  // choose a side, and 0 picks no side.
  MenuItem(arrange, QStringLiteral("mnuEditArrangeFitFillClient"), Tr("Fill &Picture Frame"), 9,
           &TfrmMAIN::mnuEditArrangeClick);
  MenuItem(arrange, QStringLiteral("mnuEditArrangeFitMove"), Tr("Keep w&ithin Frame Borders"), 0,
           &TfrmMAIN::mnuEditArrangeClick);
  MenuItem(arrange, QStringLiteral("mnuEditArrangeFitFillTop"), Tr("Align with Frame (&Top)"), 1,
           &TfrmMAIN::mnuEditArrangeClick);
  MenuItem(arrange, QStringLiteral("mnuEditArrangeFitFillLeft"), Tr("Align with Frame (&Left)"), 2,
           &TfrmMAIN::mnuEditArrangeClick);
  MenuItem(arrange, QStringLiteral("mnuEditArrangeFitFillRight"), Tr("Align with Frame (&Right)"), 3,
           &TfrmMAIN::mnuEditArrangeClick);
  MenuItem(arrange, QStringLiteral("mnuEditArrangeFitFillBottom"), Tr("Align with Frame (Botto&m)"), 4,
           &TfrmMAIN::mnuEditArrangeClick);
  arrange->addSeparator();
  // These entries go through the commands of the table, so they carry no tags here; the tag
  // actAlignClick reads comes with the action.
  proxy(arrange, "actCenterObjects", Tr("&Center Selection on Parent"));
  proxy(arrange, "actAlignTop", Tr("Align T&op Borders"));
  proxy(arrange, "actAlignLeft", Tr("Align L&eft Borders"));
  proxy(arrange, "actAlignRight", Tr("Align Ri&ght Borders"));
  proxy(arrange, "actAlignBottom", Tr("Align Bottom Bor&ders"));
  proxy(arrange, "actAlignCenterHorz", Tr("Align &Horizontally Centered"));
  proxy(arrange, "actAlignCenterVert", Tr("Align &Vertically Centered"));
  QMenu* sequence = submenu(arrange, QStringLiteral("mnuEditArrangeSequence"), Tr("&Sequence"));
  proxy(sequence, "actAlignSeqHorz", Tr("&Horizontal Sequence (No Spaces)"));
  proxy(sequence, "actAlignSeqVert", Tr("&Vertical Sequence (No Spaces)"));
  proxy(sequence, "actAlignSeqHorzSpace", Tr("Hori&zontal Sequence (Space Equally)"));
  proxy(sequence, "actAlignSeqVertSpace", Tr("Ve&rtical Sequence (Space Equally)"));
  // The three image commands are not in kCommands; they are found because a part registered them
  // earlier.
  QMenu* image = submenu(mnuEdit, QStringLiteral("mnuEditImage"), Tr("C&hange Image"));
  proxy(image, "actImageModFile", Tr("Replace Image from &File..."));
  proxy(image, "actImageModClipboard", Tr("Replace Image from &Clipboard"));
  proxy(image, "actImageModSize", Tr("&Physically Resize Image..."));
  proxy(mnuEdit, "actPositionSize", Tr("Position, &Size and Name..."));
  mnuEdit->addSeparator();
  // Named directly because the derived name would be mnuEditGroupObjects.
  AddMenuProxy(mnuEdit, Action(QStringLiteral("actGroupObjects")), Tr("&Group"), QStringLiteral("mnuEditGroup"));
  AddMenuProxy(mnuEdit, Action(QStringLiteral("actUngroupObjects")), Tr("Ungr&oup"), QStringLiteral("mnuEditUngroup"));
  QMenu* flip = submenu(mnuEdit, QStringLiteral("mnuEditFlip"), Tr("F&lip"));
  proxy(flip, "actFlipHorz", Tr("&Horizontally"));
  proxy(flip, "actFlipVert", Tr("&Vertically"));
  QMenu* combine = submenu(mnuEdit, QStringLiteral("mnuEditCombine"), Tr("Com&bine Shapes"));
  proxy(combine, "actShapesCombineUnion", Tr("&Add Shapes"));
  // Subtract and intersect have no row in the table, so their items call the combine handler
  // themselves. Their tags 2 and 0 complete the 1 and 3 of the add and XOR commands.
  MenuItem(combine, QStringLiteral("mnuEditCombineDifference"), Tr("&Subtract Shapes"), 2, &TfrmMAIN::mnuEditCombineClick);
  MenuItem(combine, QStringLiteral("mnuEditCombineIntersect"), Tr("&Intersect Shapes"), 0, &TfrmMAIN::mnuEditCombineClick);
  proxy(combine, "actShapesCombineXOR", Tr("&XOR Combine"));
  mnuEdit->addSeparator();
  AddMenuProxy(mnuEdit, Action(QStringLiteral("actAddToFavorites")), Tr("Add to Fa&vorites"),
            QStringLiteral("mnuEditAddToFavorites"));
  AddMenuProxy(mnuEdit, Action(QStringLiteral("actSetAsDefault")), Tr("Set For&mat as Default"),
            QStringLiteral("mnuEditSetAsDefault"));

  mnuView = bar->addMenu(Tr("&View"));
  mnuView->setObjectName(QStringLiteral("mnuView"));
  for (const char* name : {"actZoomIn", "actZoomOut", "actZoom100"}) mnuView->addAction(Action(QString::fromLatin1(name)));
  AddMenuProxy(mnuView, Action(QStringLiteral("actZoomFit")), Tr("&Fit in Window"), QStringLiteral("mnuViewZoomFit"));
  mnuView->addSeparator();
  FLooks->AddMenu(mnuView);

  mnuHelp = bar->addMenu(Tr("&Help"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  mnuHelp->addAction(Action(QStringLiteral("actHelp")));
  mnuHelp->addSeparator();
  plain(mnuHelp, QStringLiteral("mnuHelpZorbixWeb"), Tr("H&ome Page"), &TfrmMAIN::mnuHelpZorbixWebClick);
  // This entry and About share one handler, which gets tag 1 from this one and 0 from About.
  MenuItem(mnuHelp, QStringLiteral("mnuHelpLike"), Tr("Give us a &Like..."), 1, &TfrmMAIN::mnuHelpAboutClick);
  mnuHelp->addSeparator();
  MenuItem(mnuHelp, QStringLiteral("mnuHelpAbout"), Tr("&About..."), 0, &TfrmMAIN::mnuHelpAboutClick);

  connect(mnuFile, &QMenu::aboutToShow, this, [this] { RunGuarded([&] { mnuFileClick(); }); });
  // Runs each time the menu is about to open, because the clipboard can change between two
  // openings, also through other programs.
  ConnectGuarded(mnuEdit, &QMenu::aboutToShow, this, [this] { FClipboard->CheckFormat(); });
  connect(mnuView, &QMenu::aboutToShow, this, [this] { RunGuarded([&] { mnuViewClick(); }); });
  connect(mnuHelp, &QMenu::aboutToShow, this, [this] { RunGuarded([&] { mnuHelpClick(); }); });
}

// The popups are children of the window and carry names. The view's popups are only created here;
// CreatePopups of the insertion part runs after them.
void TfrmMAIN::BuildPopups() {
  auto popup = [this](const QString& name) {
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    return menu;
  };
  popView = popup(QStringLiteral("popView"));
  // The same clipboard check as for the Edit menu, as this popup too can be opened after the
  // clipboard has changed.
  ConnectGuarded(popView, &QMenu::aboutToShow, this, [this] { FClipboard->CheckFormat(); });
  popViewImage = popup(QStringLiteral("popViewImage"));
  popViewText = popup(QStringLiteral("popViewText"));
  FInsertion->CreatePopups();

  // No member is kept for this menu; the window owns it and it can be found by its name.
  FZoom->FillMenu(popup(QStringLiteral("popZoom")));

  popTray = popup(QStringLiteral("popTray"));
  // Connected by hand because showing the window is not a command with an action of its own.
  QAction* show = popTray->addAction(Tr("Show Window"));
  show->setObjectName(QStringLiteral("popTrayShow"));
  connect(show, &QAction::triggered, this, [this] { RunGuarded([&] { popTrayShowClick(); }); });
  FCaptureTool->AddMenuItem(popTray, QStringLiteral("popTrayCapture"), Tr("Screen Capture..."));
  popTray->addSeparator();
  AddMenuProxy(popTray, Action(QStringLiteral("actFileExit")), Tr("Quit Zorbix"), QStringLiteral("popTrayExit"));
}

// Builds two groups of buttons side by side. It looks up actions of the parts, so CreateParts has
// to come first.
void TfrmMAIN::BuildToolbar() {
  pnlToolbar = new QWidget(this);
  pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
  auto* bar = new QHBoxLayout(pnlToolbar);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(0);
  // Each group gets its layout at once, because ToolButton adds the new button to the layout of
  // its group.
  tbFile = new QWidget(pnlToolbar);
  tbFile->setObjectName(QStringLiteral("tbFile"));
  (new QHBoxLayout(tbFile))->setContentsMargins(0, 0, 0, 0);
  tbInsert = new QWidget(pnlToolbar);
  tbInsert->setObjectName(QStringLiteral("tbInsert"));
  (new QHBoxLayout(tbInsert))->setContentsMargins(0, 0, 0, 0);
  bar->addWidget(tbFile);
  bar->addWidget(tbInsert);
  // The stretch takes the spare width, so both groups stay at the left.
  bar->addStretch(1);

  // Ties a button to an existing action: a click triggers the action, so button, menu and shortcut
  // run the same handler.
  auto runs = [this](QToolButton* button, QAction* action) {
    button->setToolTip(action->toolTip());
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    // The button is greyed out and released together with its action. It is also the context of
    // the connection, which therefore ends when the button is destroyed.
    ConnectGuarded(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
  };
  runs(ToolButton(tbFile, QStringLiteral("btnNew"), Tr("New"), 0, QStringLiteral("new")), Action(QStringLiteral("actNew")));
  runs(ToolButton(tbFile, QStringLiteral("btnOpen"), Tr("Open"), 0, QStringLiteral("open")), Action(QStringLiteral("actOpen")));
  runs(ToolButton(tbFile, QStringLiteral("btnSave"), Tr("Save"), 0, QStringLiteral("save")), Action(QStringLiteral("actSave")));
  // Created without a click handler; BuildForm hands it to the capture tool afterwards.
  ToolButton(tbFile, QStringLiteral("btnCapture"), Tr("Capture"), 0, QStringLiteral("capture"));

  // Undo and Redo run the shared handler directly, told apart by the buttons' own tags.
  for (auto [name, caption, tag, icon] :
       {std::tuple{"btnUndo", QT_TRANSLATE_NOOP("TfrmMAIN", "Undo"), -1, "undo"}, std::tuple{"btnRedo", QT_TRANSLATE_NOOP("TfrmMAIN", "Redo"), 1, "redo"}}) {
    // The tags -1 and 1 are the same as those of actUndo and actRedo, so the handler needs no
    // separate case for the buttons.
    QToolButton* b = ToolButton(tbInsert, QString::fromLatin1(name), Tr(caption), tag, QString::fromLatin1(icon));
    connect(b, &QToolButton::clicked, this, [this, b] { RunGuarded([&] { actUndoRedoExecute(b); }); });
  }
  for (auto [name, caption, icon] :
       {std::tuple{"btnSelect", QT_TRANSLATE_NOOP("TfrmMAIN", "Select"), "select"}, std::tuple{"btnInsertFav", QT_TRANSLATE_NOOP("TfrmMAIN", "Favorites"), "favorites"},
        std::tuple{"btnInsertShape", QT_TRANSLATE_NOOP("TfrmMAIN", "Shape"), "shape"}, std::tuple{"btnInsertText", QT_TRANSLATE_NOOP("TfrmMAIN", "Text"), "text"},
        std::tuple{"btnInsertImage", QT_TRANSLATE_NOOP("TfrmMAIN", "Image"), "image"}, std::tuple{"btnInsertMore", QT_TRANSLATE_NOOP("TfrmMAIN", "More"), "more"}})
    ToolButton(tbInsert, QString::fromLatin1(name), Tr(caption), 0, QString::fromLatin1(icon));
  // The region tools: picked here (or by their keys), a drag over the picture blurs or pixelates it.
  ToolButton(tbInsert, QStringLiteral("btnToolBlur"), SToolBlur(), 0, QStringLiteral("blur"));
  // Like the select and insert buttons above, this one gets no click handler in this method.
  ToolButton(tbInsert, QStringLiteral("btnToolPixelate"), SToolPixelate(), 0, QStringLiteral("pixelate"));
  runs(ToolButton(tbInsert, QStringLiteral("btnAnimate"), Tr("Animate"), 0, QStringLiteral("animate")), Action(QStringLiteral("actAnimate")));
  runs(ToolButton(tbInsert, QStringLiteral("btnFormatPainter"), Tr("Format"), 0, QStringLiteral("format_painter")),
       Action(QStringLiteral("actFormatPainter")));
  ToolButton(tbInsert, QStringLiteral("btnShare"), Tr("Share"), 0, QStringLiteral("share"));

  // The drop-down marks of the buttons that open a menu or the gallery.
  for (const char* name : {"btnInsertFav", "btnInsertShape", "btnInsertText", "btnInsertMore", "btnShare"}) {
    // Each name has to match a button made above. With a null parent the label would become a
    // window of its own.
    auto* button = tbInsert->findChild<QToolButton*>(QString::fromLatin1(name));
    auto* mark = new QLabel(QStringLiteral("\u25BC"), button);
    mark->setObjectName(QString::fromLatin1(name) + QStringLiteral("Mark"));
    QFont font = mark->font();
    font.setPixelSize(8);
    mark->setFont(font);
    mark->setAlignment(Qt::AlignCenter);
    // Clicks on the small mark pass through to the button beneath it.
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

// Puts the toolbar on top and below it a row with the document tabs and the tools panel. It needs
// the toolbar and the documents part to exist.
void TfrmMAIN::BuildWorkArea() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("pnlClient"));
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The layout moves the toolbar from the window into the central widget.
  column->addWidget(pnlToolbar);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  column->addLayout(row, 1);

  // With stretch 1 the tabs take the width that the fixed tools panel leaves: in a row 1100 wide
  // that is 1100 - 205 = 895.
  QTabWidget* tabs = FDocuments->BuildTabs(central);
  row->addWidget(tabs, 1);
  // The status line lies over the work area's lower edge.
  lbStatus = new QLabel(tabs);
  lbStatus->setObjectName(QStringLiteral("lbStatus"));
  // The line covers part of the picture, so mouse events have to reach the view beneath. It is in
  // no layout; tabWorkareaResized places it.
  lbStatus->setAttribute(Qt::WA_TransparentForMouseEvents);

  pnlTools = new QWidget(central);
  pnlTools->setObjectName(QStringLiteral("pnlTools"));
  // A width of its own: the panels shown in it must not move the work area when the selection changes.
  pnlTools->setFixedWidth(205);
  auto* tools = new QVBoxLayout(pnlTools);
  tools->setContentsMargins(0, 0, 0, 0);
  splitTools = new QSplitter(Qt::Vertical, pnlTools);
  splitTools->setObjectName(QStringLiteral("splitTools"));
  // The splitter takes the free height, and the zoom controls keep their own height below it.
  tools->addWidget(splitTools, 1);
  tools->addLayout(FZoom->BuildControls(pnlTools));
  row->addWidget(pnlTools);
  setCentralWidget(central);
}

// Places the status line by hand after a change of the work area's size. A resize can be reported
// while the tabs are being built, before the label exists, hence the null test.
void TfrmMAIN::tabWorkareaResized() {
  if (IsUpdatingControls() || !lbStatus) return;
  // The tab widget sizes its pages itself; the status line lies at the bottom-left of the work area, above
  // the views' horizontal scroll bar unless the canvas pans without scroll bars.
  const QTabWidget* tabs = FDocuments->Tabs();
  const QMargins margins = lbStatus->contentsMargins();
  // With tabs 600 high, a label of 20 and a bottom margin of 4, y is 576; the 18 kept free for the
  // scroll bar make it 558.
  int y = tabs->height() - lbStatus->height() - margins.bottom();
  if (!Userdata->SlippyCanvas()) y -= 18;
  lbStatus->setGeometry(margins.left(), y, tabs->width(), lbStatus->height());
  // Raised so that the pages of the tab widget don't cover it.
  lbStatus->raise();
}

// The order matters: the parts come before the toolbar and menus that look up their actions, the
// toolbar before the work area that takes it in, and both before BuildArrangeParts, which uses
// their buttons and the status label.
void TfrmMAIN::BuildForm() {
  setObjectName(QStringLiteral("frmMAIN"));
  setWindowTitle(SAppTitle());
  BuildActions();
  CreateParts();
  BuildToolbar();
  BuildMenus();
  BuildPopups();
  BuildWorkArea();
  BuildArrangeParts();
  // The buttons are attached last because the parts exist before the toolbar does and couldn't
  // have found them earlier.
  FInsertion->AttachButtons();
  FCaptureTool->AttachButton(findChild<QToolButton*>(QStringLiteral("btnCapture")));
  FShare->AttachButton(findChild<QToolButton*>(QStringLiteral("btnShare")));
  Action(QStringLiteral("actFormatPainter"))->setToolTip(Tr("Format Painter"));
  resize(1100, 720);
}

// Creates the parts one after another. The callbacks read the window's members when they are
// called, not now, so they may name parts that are created further down; they must not be called
// before those exist.
void TfrmMAIN::CreateParts() {
  TDocumentsHost documents;
  documents.ConnectView = [this](TfrmVIEW* view) { ConnectViewEvents(view); };
  // A change of tab brings everything that shows the current view up to date: the command states,
  // the zoom display and the find window.
  documents.CurrentChanged = [this](TfrmVIEW* view) {
    UpdateCommandStates(view, TCommandScope::Changed);
    FZoom->UpdateDisplay(view);
    UpdateFindWindow();
  };
  documents.CommandsFollow = [this](TfrmVIEW* view) { UpdateCommandStates(view, TCommandScope::Changed); };
  documents.SetIsUpdatingControls = [this](bool value) { SetIsUpdatingControls(value); };
  documents.WorkAreaResized = [this] { tabWorkareaResized(); };
  documents.OfferClipboardPicture = [this] { return FClipboard->OfferOnNew(); };
  // A window in the tray has to be restored first; otherwise activating and raising it is enough.
  documents.BringToFront = [this] {
    if (InTray()) {
      RestoreFromTray();
    } else {
      activateWindow();
      raise();
    }
  };
  // Without a function in the options the answer is nullopt, which is neither yes nor no.
  documents.CanWriteFile = [this](const QString& fileName) -> std::optional<bool> {
    if (FOptions.CanWriteFile) return FOptions.CanWriteFile(fileName);
    return std::nullopt;
  };
  // A configured path wins. Otherwise the converter is expected beside the program: for
  // /opt/x/editor that is /opt/x/pvq2zorb.
  documents.ConverterPath = [this] {
    return FOptions.ConverterPath.isEmpty() ? QFileInfo(FOptions.AppExeName).absolutePath() + QStringLiteral("/pvq2zorb")
                                            : FOptions.ConverterPath;
  };
  // The host is moved into the part, so the local variable must not be used after this line.
  FDocuments = new TMainDocuments(this, std::move(documents));
  // Registering the actions here lets the toolbar and menus, built later, find them by name.
  FDocuments->RegisterActions();

  TFavoritesHost favorites;
  favorites.CurrentView = [this] { return CurrentView(); };
  // Read at call time, so the part sees the gallery that exists then.
  favorites.Gallery = [this] { return FFrmPopup; };
  favorites.SelectTabOf = [this](const QString& fileName) { return FDocuments->SelectTabOf(fileName); };
  favorites.OpenFile = [this](const QString& fileName) {
    FDocuments->CreateViewFromFile(fileName, nullptr, SBaseNameImage(), false, 96);
  };
  // The option may be unset, and calling an empty function object would throw.
  favorites.OnCopy = [this](TMemoryStream& copy) {
    if (FOptions.OnFavoritesCopy) FOptions.OnFavoritesCopy(copy);
  };
  FFavorites = new TMainFavorites(this, std::move(favorites));
  FFavorites->RegisterActions();

  TInsertHost insertion;
  insertion.CurrentView = [this] { return CurrentView(); };
  insertion.Gallery = [this] { return FFrmPopup; };
  insertion.FollowManageButton = [this](QPushButton* button, bool listed) {
    // Disconnected in either case before it is connected again, so repeated calls can't make one
    // click run the handler twice.
    FFavorites->DisconnectManageButton(button);
    if (listed) FFavorites->ConnectManageButton(button);
  };
  // A function in the options takes over showing the menu; without it the menu opens at the given
  // point.
  insertion.PopupMenu = [this](QMenu* menu, const QPoint& at) {
    if (FOptions.OnPopupMenu) FOptions.OnPopupMenu(menu, at);
    else menu->popup(at);
  };
  insertion.ShowHelp = [this](QObject* sender) { actHelpExecute(sender); };
  insertion.UpdateFindWindow = [this] { UpdateFindWindow(); };
  insertion.AutosizeCanvas = [this] { AutosizeCanvas(); };
  insertion.HighlightFormatPainter = [this](bool on) { HighlightFormatPainter(on); };
  FInsertion = new TMainInsert(this, std::move(insertion));
  FInsertion->RegisterActions();

  TClipboardHost clipboard;
  clipboard.CurrentView = [this] { return CurrentView(); };
  // Clipboard and insertion don't know each other: pasted pictures and text go through the window
  // to the insertion part.
  clipboard.PasteImage = [this](bool replace) { Insertion().PasteImage(replace); };
  clipboard.InsertImage = [this](TMemoryStream& stream, const QString& fileName, bool replace, bool resizePrompt) {
    return Insertion().InsertImage(stream, fileName, replace, resizePrompt);
  };
  clipboard.InsertText = [this](const QString& text, bool isHTML, bool immediate, bool startEditing) {
    Insertion().InsertText(text, isHTML, immediate, startEditing);
  };
  clipboard.OpenFile = [this](const QString& fileName) { FDocuments->OpenFile(nullptr, fileName); };
  clipboard.OpenPicture = [this](const QString& fileName, TStream* stream, bool addToRecent) {
    return FDocuments->CreateViewFromFile(fileName, stream, QStringLiteral("Image1"), addToRecent, 96);
  };
  clipboard.UpdateFindWindow = [this] { UpdateFindWindow(); };
  // Reports the smaller scope Moved, where the other hosts report Changed.
  clipboard.CommandsFollow = [this](TfrmVIEW* view) { UpdateCommandStates(view, TCommandScope::Moved); };
  // The animation part is created further down, so this may be called only after CreateParts has
  // finished.
  clipboard.StopAnimating = [this] { FAnimation->StopAnimating(); };
  FClipboard = new TMainClipboard(this, std::move(clipboard));
  FClipboard->RegisterActions();

  TZoomHost zoom;
  zoom.CurrentView = [this] { return CurrentView(); };
  // The flag belongs to the window and is shared by the parts, so an update begun by one of them
  // is seen by the others and by tabWorkareaResized.
  zoom.IsUpdatingControls = [this] { return IsUpdatingControls(); };
  zoom.SetIsUpdatingControls = [this](bool value) { SetIsUpdatingControls(value); };
  FZoom = new TMainZoom(this, std::move(zoom));
  FZoom->RegisterActions();

  TLooksHost looks;
  looks.IsUpdatingControls = [this] { return IsUpdatingControls(); };
  looks.LookApplied = [this](bool dark) {
    // Passes the new look to the views already open, with 2 for dark and 1 for light.
    for (TfrmVIEW* view : Documents().Views()) view->SetCheckeredBackground(dark ? 2 : 1);
    // The capture camera is drawn in the look's colours.
    FCaptureTool->RefreshButtonPicture();
  };
  looks.DarknessChanged = [this](bool dark) {
    // Looks through the window's direct children for galleries, so one created under another
    // parent is not reached. The format panel is optional and its palette list is rebuilt only if
    // it exists.
    for (QObject* child : children())
      if (auto* gallery = dynamic_cast<TFrmPopup*>(child)) gallery->LoadResources(dark);
    if (FFormatObjectFrame) FFormatObjectFrame->BuildPaletteList();
  };
  looks.ProgramPath = [this] { return FOptions.AppExeName; };
  // The animation and the find window end before the documents they work on are closed. It
  // succeeds only if CloseAll agreed and no view is left.
  looks.CloseDocuments = [this](QStringList& files) {
    FAnimation->StopAnimating();
    CloseFind();
    return Documents().CloseAll(&files) && Documents().ViewCount() == 0;
  };
  looks.HandOver = [this] {
    // The new editor must become the first instance.
    FOneInstance.reset();
    CloseQuery();
  };
  looks.Quit = [this] { actFileExitExecute(); };
  FLooks = new TMainLooks(this, std::move(looks));

  TAnimationHost animation;
  animation.CurrentView = [this] { return CurrentView(); };
  animation.ClientArea = [this] { return centralWidget(); };
  // A hidden panel takes no room, so its width counts as 0.
  animation.ToolsPanelWidth = [this] { return pnlTools->isVisible() ? pnlTools->width() : 0; };
  // The menus are built after the parts, so the list is put together on each call; taken now, it
  // would hold pointers not yet set. The Edit menu is not in it.
  animation.StoppingMenus = [this] { return std::vector<QMenu*>{mnuFile, mnuView, mnuHelp}; };
  animation.CloseFind = [this] { CloseFind(); };
  animation.ShowFormatPanel = [this] { ShowFormatPanel(); };
  FAnimation = new TMainAnimation(this, std::move(animation));
  FAnimation->RegisterActions();

  TShareHost share;
  share.CurrentView = [this] { return CurrentView(); };
  share.AutosizeCanvas = [this] { AutosizeCanvas(); };
  FShare = new TMainShare(this, std::move(share));

  TCaptureHost capture;
  capture.CurrentView = [this] { return CurrentView(); };
  capture.LeaveScreen = [this] { LeaveScreenForCapture(); };
  capture.ComeBack = [this] { RestoreFromTray(); };
  // The picture comes from memory, so the file name is empty and the new view gets a base name
  // instead. It is not added to the recent files.
  capture.OpenPicture = [this](TMemoryStream& png) {
    FDocuments->CreateViewFromFile(QString(), &png, QStringLiteral("Image1"), false, 96);
  };
  capture.PictureChanged = [this](TfrmVIEW* view) { UpdateCommandStates(view, TCommandScope::Changed); };
  capture.ToolPath = [this] {
    return FOptions.CaptureToolPath.isEmpty() ? QFileInfo(FOptions.AppExeName).absolutePath() + QStringLiteral("/Morravel")
                                              : FOptions.CaptureToolPath;
  };
  // Unlike the callbacks above, this one is copied from the options now, so they have to be filled
  // in before the form is built.
  capture.GrabHotkey = FOptions.RegisterHotkey;
  FCaptureTool = new TMainCapture(this, std::move(capture));
}

// Called by the documents part for a view it asks to have connected. The handlers go through
// RunGuarded, so an exception doesn't return into the view's code.
void TfrmMAIN::ConnectViewEvents(TfrmVIEW* view) {
  // The zoom display joins here with its handler.
  view->OnDrawingChanged = [this](TComponent* sender) { RunGuarded([&] { ViewDrawingChanged(sender); }); };
  view->OnSelectionAction = [this](TComponent* sender, Word action, const TPoint& data) {
    RunGuarded([&] { DoViewAction(sender, action, data); });
  };
  // Key and character are passed by reference, so what the handler changes in them reaches the
  // view.
  view->OnGlobalKeyDown = [this](TComponent* sender, Word& key, QChar& keyChar, TShiftState shift) {
    RunGuarded([&] { ProcessGlobalKey(sender, key, keyChar, shift); });
  };
  view->OnSelectionChanged = [this, view](TComponent*, Word scope) {
    // The scope arrives as a plain number and is limited to 0 to 2 before it becomes a
    // TCommandScope, so 5 is treated as 2.
    RunGuarded([&] { UpdateCommandStates(view, TCommandScope(qBound(0, int(scope), 2))); });
  };
  view->OnCanvasZoomChanged = [this](TComponent* sender) { RunGuarded([&] { FZoom->UpdateDisplay(sender); }); };
  // Not every change of the stack passes a selection change that reaches the commands (one written inside
  // an update bracket does not).
  if (TVEKUndoStack* undo = view->Selector->UndoStack())
    undo->OnChange = [this, view](TVEKUndoStack*) {
      // The undo and redo commands show the state of the current view, so a change in another
      // view's stack is ignored.
      if (view == CurrentView()) RunGuarded([&] { UpdateUndoStates(); });
    };
  // The operation is a reference through which the handler answers whether and how a drop is
  // possible. The handler takes it in the same place but returns nothing.
  view->OnDragOverObject = [this](TComponent* s, const TDragObject& d, const TPointF& p, TDragOperation& op) {
    RunGuarded([&] { Insertion().GalleryDragOver(s, d, p, op); });
  };
  view->OnDragDropObject = [this](TComponent* s, const TDragObject& d, const TPointF& p) {
    RunGuarded([&] { Insertion().GalleryDragDrop(s, d, p); });
  };
}

void TfrmMAIN::AssignShortcuts() {
  auto assign = [this](const std::vector<TShortcutRow>& rows) {
    // setShortcuts replaces the keys an action already had. The action must exist, which holds
    // once BuildForm has run.
    for (const TShortcutRow& row : rows) Action(QString::fromLatin1(row.Action))->setShortcuts(QList<QKeySequence>(row.Keys.begin(), row.Keys.end()));
  };
  assign(FileShortcuts());
  FCaptureTool->RegisterStoredHotkey();
  assign(CommandShortcuts());
  // Replaces the short tooltip that BuildForm gave this action.
  Action(QStringLiteral("actFormatPainter"))->setToolTip(SFormatPainterHint());
  Action(QStringLiteral("actAnimate"))->setToolTip(SAnimateHint());
}
