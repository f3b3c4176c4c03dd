// The document tabs: the tab control and its close menu, the views made, saved and closed with their
// questions, and the recent files. Opening a document is in documents_open.cpp.

#include "tools/editor/documents.h"

#include "editor/dialogs/confirm_close.h"
#include "editor/dialogs/save_as.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_file.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/export/exporter.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/image.h"
#include "engine/model/link.h"
#include "platform/exception.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/input.h"
#include "platform/string_list.h"
#include "tools/editor/document_names.h"
#include "tools/editor/editor_messages.h"
#include "tools/editor/new_document.h"
#include "tools/editor/tabs_messages.h"
#include "tools/editor/window_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>

using namespace document_names;

namespace {

// Bounds the settings' list; AddRecentFile trims the menu along with it, one item for each entry
// dropped.
constexpr int kMaxRecentFiles = 20;

QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }

// The canvas tree's objects, depth first.
template <typename F>
void ForEachObject(const TFmxObject* parent, const F& f) {
  // The parent itself is not passed to f. Children that are no TVEKObject are skipped but still
  // searched, so objects below them are found. The handler must not add or remove children while
  // the walk runs.
  for (TFmxObject* child : parent->ChildrenList()) {
    if (auto* obj = dynamic_cast<TVEKObject*>(child)) f(obj);
    ForEachObject(child, f);
  }
}

// The drags and drops on the tab control itself (the views take their own).
class TTabDropFilter : public QObject {
 public:
  TTabDropFilter(QObject* parent, std::function<bool(const QStringList&)> over,
                 std::function<void(const QStringList&)> drop)
      : QObject(parent), FOver(std::move(over)), FDrop(std::move(drop)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // Qt derives the enter and move events from QDropEvent, so one cast serves both cases.
        auto* e = static_cast<QDropEvent*>(event);
        if (FOver(DragObjectFromMime(e->mimeData()).Files)) {
          // Copy is forced so that the program the drag came from does not take it for a move and
          // remove its files.
          e->setDropAction(Qt::CopyAction);
          e->accept();
        } else {
          e->ignore();
        }
        // Handled here even when refused: the tab control's own drag handling does not see the
        // event.
        return true;
      }
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const QStringList files = DragObjectFromMime(e->mimeData()).Files;
        e->setDropAction(Qt::CopyAction);
        e->accept();
        FDrop(files);
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  std::function<bool(const QStringList&)> FOver;
  std::function<void(const QStringList&)> FDrop;
};

// Runs a handler after each resize of the watched widget.
class TResizeWatch : public QObject {
 public:
  TResizeWatch(QObject* parent, std::function<void()> resized) : QObject(parent), FResized(std::move(resized)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) FResized();
    // The event goes on after the handler, so the widget still lays itself out and its other
    // filters still run.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> FResized;
};

}  // namespace

TMainDocuments::TMainDocuments(QWidget* window, TDocumentsHost host) : QObject(window), FWindow(window), FHost(std::move(host)) {}

void TMainDocuments::RegisterActions() {
  struct TRow {
    const char* Name;
    const char* Caption;
    void (TMainDocuments::*Run)();
  };
  // Close without saving has no menu item of its own: its caption is its name.
  static const TRow kRows[] = {
      {"actNew", QT_TRANSLATE_NOOP("TfrmMAIN", "&New"), &TMainDocuments::New},
      {"actOpen", QT_TRANSLATE_NOOP("TfrmMAIN", "&Open..."), &TMainDocuments::Open},
      {"actSave", QT_TRANSLATE_NOOP("TfrmMAIN", "&Save"), &TMainDocuments::Save},
      {"actSaveAs", QT_TRANSLATE_NOOP("TfrmMAIN", "Save &As..."), &TMainDocuments::SaveAs},
      {"actSaveAll", QT_TRANSLATE_NOOP("TfrmMAIN", "Save A&ll"), &TMainDocuments::SaveAll},
      {"actClose", QT_TRANSLATE_NOOP("TfrmMAIN", "Close"), &TMainDocuments::Close},
      {"actCloseNoSave", "actCloseNoSave", &TMainDocuments::CloseNoSave},
  };
  for (const TRow& row : kRows) {
    // The member pointer is copied into the closure, so each command keeps its own handler after
    // the loop has moved on.
    const auto run = row.Run;
    AddWindowCommand(FWindow, QString::fromLatin1(row.Name), Tr(row.Caption), QString(), std::nullopt,
                     [this, run](QAction*) { (this->*run)(); });
  }
}

TfrmVIEW* TMainDocuments::CurrentView() const {
  // Before BuildTabs there is no tab control and the index is -1, the same as with no tab open;
  // both give nullptr. The lookup relies on tab i showing FViewList[i], so tabs and list must
  // change together and in the same order.
  const int index = tabWorkarea ? tabWorkarea->currentIndex() : -1;
  if (index < 0 || index >= int(FViewList.size())) return nullptr;
  return FViewList[size_t(index)];
}

TfrmVIEW* TMainDocuments::ViewAt(int index) const {
  if (index < 0 || index >= int(FViewList.size())) return nullptr;
  return FViewList[size_t(index)];
}

int TMainDocuments::TabOfView(const TfrmVIEW* view) const {
  for (size_t i = 0; i < FViewList.size(); ++i)
    if (FViewList[i] == view) return int(i);
  return -1;
}

bool TMainDocuments::ViewHasName(const TfrmVIEW* view, const QString& name) const {
  // Compares the names as text, ignoring case; paths are not resolved, so a relative and an
  // absolute name of one file differ. A null view matches nothing.
  return view && view->Filename().compare(name, Qt::CaseInsensitive) == 0;
}

bool TMainDocuments::SelectTabOf(const QString& fileName) {
  for (size_t i = 0; i < FViewList.size(); ++i) {
    if (ViewHasName(FViewList[i], fileName)) {
      // When this changes the current tab, currentChanged runs tabWorkareaChange, so the window
      // follows without a further call.
      tabWorkarea->setCurrentIndex(int(i));
      return true;
    }
  }
  return false;
}

// --- The tab control ----------------------------------------------------------------------------------------

QTabWidget* TMainDocuments::BuildTabs(QWidget* parent) {
  tabWorkarea = new QTabWidget(parent);
  tabWorkarea->setObjectName(QStringLiteral("tabWorkarea"));
  tabWorkarea->setDocumentMode(true);
  popCloseView = new QMenu(FWindow);
  popCloseView->setObjectName(QStringLiteral("popCloseView"));
  QTabBar* bar = tabWorkarea->tabBar();
  QFont font = bar->font();
  font.setPixelSize(13);
  font.setBold(true);
  bar->setFont(font);
  ConnectGuarded(tabWorkarea, &QTabWidget::currentChanged, this, [this] { tabWorkareaChange(); });
  bar->setContextMenuPolicy(Qt::CustomContextMenu);
  ConnectGuarded(bar, &QTabBar::customContextMenuRequested, this, [this, bar](const QPoint& pos) {
    const int index = bar->tabAt(pos);
    // A click beside the tabs gives -1 and opens no menu.
    if (index < 0) return;
    // Must come before the popup: it writes the captions and stores the clicked tab's index in
    // both items.
    popCloseViewPopup(index);
    popCloseView->popup(bar->mapToGlobal(pos));
  });
  // Left without a caption, since popCloseViewPopup names the tab's file in it before each
  // showing.
  QAction* close = popCloseView->addAction(QString());
  close->setObjectName(QStringLiteral("mnuCloseView"));
  QAction* quick = popCloseView->addAction(SQuickCloseTab());
  quick->setObjectName(QStringLiteral("mnuCloseViewNoSave"));
  // Kept without its shortcut. popCloseViewPopup builds the shown text from this each time;
  // appending to the item's own text would add the shortcut again at every opening.
  FQuickCloseCaption = SQuickCloseTab();
  for (QAction* item : {close, quick})
    ConnectGuarded(item, &QAction::triggered, this, [this, item] { mnuCloseViewClick(item); });

  tabWorkarea->setAcceptDrops(true);
  auto* filter = new TTabDropFilter(
      this, [this](const QStringList& files) { return tabWorkareaDragOver(files); },
      [this](const QStringList& files) { RunGuarded([&] { tabWorkareaDragDrop(files); }); });
  tabWorkarea->installEventFilter(filter);
  bar->setAcceptDrops(true);
  // The tab bar is a widget of its own and receives the drags over it, so the same filter watches
  // both.
  bar->installEventFilter(filter);
  // The status line keeps its place over the work area's lower edge.
  auto* resize = new TResizeWatch(this, [this] { RunGuarded([&] { FHost.WorkAreaResized(); }); });
  tabWorkarea->installEventFilter(resize);
  return tabWorkarea;
}

int TMainDocuments::AddTab(TfrmVIEW* view, const QString& fileName) {
  // Adds only the tab. The view must also stand in FViewList at the returned index, or the lookups
  // by index find another view.
  return tabWorkarea->addTab(view, MenuText(NameOnly(fileName)));
}

void TMainDocuments::SetTabCaption(int index, const QString& fileName) {
  // Writing the plain name also drops a "*" mark, which suits a document just saved. The full path
  // stays readable in the tooltip.
  tabWorkarea->setTabText(index, MenuText(NameOnly(fileName)));
  tabWorkarea->setTabToolTip(index, fileName);
}

void TMainDocuments::tabWorkareaChange() {
  // With the last tab gone this hands the host nullptr, which it has to accept.
  FHost.CurrentChanged(CurrentView());
  UpdateCaption();
}

bool TMainDocuments::tabWorkareaDragOver(const QStringList& files) const {
  // One acceptable file is enough, as the drop skips the others; an empty list is refused.
  for (const QString& f : files)
    if (AcceptFileName(f)) return true;
  return false;
}

void TMainDocuments::tabWorkareaDragDrop(const QStringList& files) {
  for (const QString& f : files)
    if (AcceptFileName(f)) OpenFile(nullptr, f);
}

void TMainDocuments::UpdateCaption() {
  QString caption = SAppTitle();
  const int index = tabWorkarea->currentIndex();
  // For example, the tab text "a&&b.svg*" gives "a&b.svg* - " followed by the program's name. With
  // no tab, or an index the list does not hold, the program's name stands alone.
  if (index >= 0 && index < int(FViewList.size()))
    // The tab's caption, with its changed mark; its doubled "&" is the tab's own escape.
    caption = tabWorkarea->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&")) + QStringLiteral(" - ") + SAppTitle();
  FWindow->setWindowTitle(caption);
}

void TMainDocuments::UpdateTabCaption(TfrmVIEW* view) {
  if (!view) return;
  const int index = tabWorkarea->currentIndex();
  if (index < 0) return;
  const QString caption = tabWorkarea->tabText(index);
  const bool marked = caption.endsWith(QLatin1Char('*'));
  // Mark and state already agree, so neither the tab nor the title is written again. Otherwise
  // "a.svg" becomes "a.svg*" after a change, and the last character is cut off once the changes
  // are gone.
  if (view->AnyChanges() == marked) return;
  const QString changed = view->AnyChanges() ? caption + QLatin1Char('*') : caption.left(caption.size() - 1);
  tabWorkarea->setTabText(index, changed);
  UpdateCaption();
}

// --- Views ----------------------------------------------------------------------------------------------

void TMainDocuments::ViewActivated(TfrmVIEW* view) {
  if (view && view->CNV) view->CNV->SetFocus();
}

void TMainDocuments::ConnectViewEvents(TfrmVIEW* view) {
  // The handlers set here hold the bare view pointer and this object, so DisconnectViewEvents must
  // clear them before the view is let go.
  view->OnActivate = [this, view](TSceneHost*) { RunGuarded([&] { ViewActivated(view); }); };
  view->OnCanvasMessage = [](TComponent*, const QString&) {};
  view->OnDragOverFile = [](TComponent*, const QString& file) { return AcceptFileName(file); };
  // Tells the view that the drop was taken whatever becomes of the file: RunGuarded reports a
  // failed opening instead of letting it reach the view.
  view->OnDragDropFile = [this](TComponent*, const QString& file) {
    RunGuarded([&] { OpenFile(nullptr, file); });
    return true;
  };
  // The window connects last, so a handler it sets on the same event replaces the one above.
  FHost.ConnectView(view);
}

void TMainDocuments::DisconnectViewEvents(TfrmVIEW* view) {
  // Clears the window's handlers as well as those of ConnectViewEvents. A closed view can live on
  // until its running handlers end, and must not call a window that no longer lists it. A handler
  // newly connected on either side needs its line here.
  view->OnActivate = nullptr;
  view->OnCanvasMessage = nullptr;
  view->OnDrawingChanged = nullptr;
  view->OnSelectionChanged = nullptr;
  view->OnSelectionAction = nullptr;
  view->OnCanvasZoomChanged = nullptr;
  // The undo stack has its own change handler, which clearing the view's handlers does not reach.
  if (TVEKUndoStack* undo = view->Selector->UndoStack()) undo->OnChange = nullptr;
  view->OnGlobalKeyDown = nullptr;
  view->OnDragOverFile = nullptr;
  view->OnDragDropFile = nullptr;
  view->OnDragOverObject = nullptr;
  view->OnDragDropObject = nullptr;
  if (view->CNV) {
    view->CNV->OnDragOver = nullptr;
    view->CNV->OnDragDrop = nullptr;
  }
  if (view->View) {
    view->View->OnDragOver = nullptr;
    view->View->OnDragDrop = nullptr;
  }
}

TfrmVIEW* TMainDocuments::CreateView(const QString& AFilename, int AWidth, int AHeight, uint32_t ABackground) {
  const QString undoFile = NewPrivateTempFileName(QStringLiteral("undo"), QStringLiteral(".dat"));
  // Created without a parent, so the caller owns the view until a tab takes it. The undo file gets
  // a private temporary name of its own for each view.
  TfrmVIEW* view = TfrmVIEW::CreateSize(nullptr, AWidth, AHeight, 96, undoFile);
  try {
    // Qt already maps logical pixels onto the device: one canvas pixel is one logical pixel at 100 %.
    view->SetScreenDPI(96);
    view->SetFrameIndexFixed(true);
    view->SetCheckeredBackground(Userdata->CurrentThemeDarkmode() ? 2 : 1);
    TVEKCanvas* canvas = view->CNV;
    canvas->SetBackgroundColor(ABackground);
    canvas->Config()->MetaTitle.clear();
    canvas->Config()->MetaDescription.clear();
    canvas->Config()->AutosizeOnSave = Userdata->CanvasAutosizeOnSave;
    canvas->SetSnapOptions(Userdata->SnapOptions());
    canvas->SetSnapGridSize(Userdata->SnapGridSize());
    view->SetSlippyCanvas(Userdata->SlippyCanvas());
    view->SetMouseRotate(false);
    canvas->SetCanFocus(true);
    view->SetFilename(AFilename);
    // Connected last, so the settings above cannot call into the window while the view is half set
    // up.
    ConnectViewEvents(view);
  } catch (...) {
    // Nothing else holds the view yet, so a failure during the setup has to delete it here.
    delete view;
    throw;
  }
  return view;
}

// --- Saving ---------------------------------------------------------------------------------------------

bool TMainDocuments::SaveView(TfrmVIEW* AView, bool ASaveAs, const QString& AFilename) {
  if (!AView) return false;
  // An object still waiting to be placed is not part of the picture.
  if (AView->Selector->IsEditing()) AView->Selector->EndEdit(true);
  if (AView->Selector->IsInserting()) AView->Selector->EndInsert(false);
  // An empty AFilename means the document's own name.
  QString target = AFilename.isEmpty() ? AView->Filename() : AFilename;
  // Remembered because the dialog replaces target. Picking the name the save began with again is
  // not asked about as an overwrite.
  const QString startTarget = target;
  // What the save dialog warns about: picture effects and links that other formats lose.
  bool hasImageMod = false, hasLinks = false;
  // One walk over the whole tree collects both flags. They only feed the dialog and do not
  // influence the writers.
  ForEachObject(AView->CNV, [&](TVEKObject* obj) {
    if (auto* image = dynamic_cast<TVEKCustomImage*>(obj))
      if (!image->ImageEffects().isEmpty() || !image->SkewZero()) hasImageMod = true;
    // A TVEKLink does not count here; the flag is for an address set on another kind of object.
    if (!dynamic_cast<TVEKLink*>(obj) && !obj->Href().isEmpty()) hasLinks = true;
  });
  // A read-only document is written only to another file.
  const bool needDialog = ASaveAs || target.compare(DefaultDocumentName(), Qt::CaseInsensitive) == 0 ||
                          !HasFolder(target) || target != AView->Filename() || AView->FileReadonly();
  // A plain save of a writable "/home/a/x.svg" under its own name goes straight to the writer. The
  // dialog comes up for the default name, for a bare "x.svg" without a folder, and for a given
  // name that differs from the view's.
  if (needDialog) {
    for (;;) {
      TFrmSaveAs dialog;
      // After a refused name the next round starts from the name last picked, since target already
      // holds it.
      dialog.Init(target, hasImageMod, hasLinks, int(std::lround(AView->CNV->Width())),
                  int(std::lround(AView->CNV->Height())));
      // Cancelling leaves before anything is written, so the name and the changed state stay.
      if (ShowModal(&dialog) != mr::Ok) return false;
      target = dialog.GetFilename();
      // QFileInfo compares the files and not the spelling, so another way of writing the same path
      // is refused too.
      if (AView->FileReadonly() && QFileInfo(target) == QFileInfo(AView->Filename())) {
        MessageDlg(SCouldNotSave(target), TMsgDlgType::Error, mb::OK);
        continue;
      }
      if (QFileInfo::exists(target) && target.compare(startTarget, Qt::CaseInsensitive) != 0 &&
          MessageDlg(SFileExistsOverwrite(target), TMsgDlgType::Confirmation, mb::Yes | mb::No) != mr::Yes)
        continue;
      // Only an accepted name reaches this line. The folder is remembered before the writing, so
      // it stays even when that fails.
      Userdata->LastSaveFolder = QFileInfo(target).absolutePath();
      break;
    }
  }
  // Write in the format the extension names. (A canvas that fits itself to its objects on save does so in the
  // autosize command.)
  const QString ext = Ext(target);
  bool ok = false;
  // What the writer said went wrong, where it says.
  QString why;
  SetMouseCursor(cursors::crHourGlass);
  {
    // Restores the cursor at the end of this block, also when a writer raises. The block closes
    // before the error message, so the message box does not appear under the hourglass.
    TFinally cursor([] { SetMouseCursor(cursors::crDefault); });
    if (ext == QLatin1String(".zorbx") || ext == QLatin1String(".murvel")) {
      TVEKWriter writer(AView->CNV);
      ok = writer.SaveToFile(target, &why);
    } else if (ext == QLatin1String(".svg")) {
      TVEKExporter exporter(AView->CNV);
      exporter.ExportHtmlPlaintext = false;
      // The images go into the SVG itself, so the file does not depend on others beside it.
      exporter.ExportImagesBase64 = true;
      exporter.ExportShadows = true;
      exporter.ExportVEKAttributes = true;
      exporter.SetSVGMaxImgSizeMultiplicator(4.0f);
      exporter.SetCompactXML(false);
      ok = exporter.SaveToSVG(target, 0);
    } else {
      // Every other extension, and a name without one, ends up here. This writer reports by
      // raising as well as by its result; both become ok = false, with the exception's text kept
      // as the reason.
      TVEKWriter writer(AView->CNV);
      try {
        ok = writer.SaveToBitmap(target, 0);
      } catch (const Exception& e) {
        ok = false;
        why = e.Message();
      }
    }
  }
  // A failed save keeps the document as it was.
  if (!ok) {
    QString text = SCouldNotSave(target);
    // A missing folder is named as such (the system's text would only say a file is missing); else the
    // writer's reason, such as a full disk.
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir()) text += QStringLiteral("\r\n\r\n") + SFolderMissing(QDir::toNativeSeparators(folder));
    else if (!why.isEmpty()) text += QStringLiteral("\r\n\r\n") + why;
    MessageDlg(text, TMsgDlgType::Error, mb::OK);
    return false;
  }
  // The document now goes by the file it was saved to.
  const int tab = TabOfView(AView);
  // A view that is in no tab gives -1 and is still saved; it just has no caption to set.
  if (tab >= 0) SetTabCaption(tab, target);
  AView->SetFilename(target);
  AView->SetFileReadonly(false);
  AView->SetAnyChanges(false);
  // The commands show the current view's state, so saving a document in the background leaves them
  // alone.
  if (AView == CurrentView()) FHost.CommandsFollow(AView);
  AddRecentFile(target, true);
  // Comes after the tab's caption was rewritten, because the title is read from the tab's text.
  UpdateCaption();
  return true;
}

// With no tab open the view is null, and SaveView returns false without doing anything.
void TMainDocuments::Save() { SaveView(CurrentView(), false); }
void TMainDocuments::SaveAs() { SaveView(CurrentView(), true); }
// No menu item or button uses it.
void TMainDocuments::SaveAll() {}

// --- Closing --------------------------------------------------------------------------------------------

bool TMainDocuments::AskSaveView(TfrmVIEW* AView) {
  if (!AView) return true;
  // An object still being edited or inserted ends first.
  if (AView->Selector->IsEditing()) AView->Selector->EndEdit(true);
  if (AView->Selector->IsInserting()) AView->Selector->EndInsert(false);
  // An unchanged document closes without asking.
  if (!AView->AnyChanges()) return true;
  // Closing all documents, an answer for all is used without asking again.
  if (FAllViewsClosing && FAllViewsSaveChoice == 0) return true;
  // An answer of "yes" for all still goes through SaveView, so an unnamed document brings up the
  // save dialog. Cancelling that returns false and ends CloseAll.
  if (FAllViewsClosing && FAllViewsSaveChoice == 1) return SaveView(AView, false);
  // Ask whether to save.
  TFrmConfirmClose dialog;
  // The answer for all is offered only while others remain. Closing three changed documents offers
  // it at three and at two open views, but not for the last one.
  dialog.Init(AView, FAllViewsClosing && FViewList.size() >= 2);
  const int answer = ShowModal(&dialog);
  const bool applyToAll = dialog.ApplyToAll();
  if (answer == mr::Yes) {
    // Stored before the save, so the choice holds for the next documents whatever this save
    // returns.
    if (applyToAll) FAllViewsSaveChoice = 1;
    return SaveView(AView, false);
  }
  if (answer == mr::No) {
    if (applyToAll) FAllViewsSaveChoice = 0;
    return true;
  }
  // Any other answer keeps the tab open and records no choice for the rest.
  return false;
}

bool TMainDocuments::CloseView(int index) {
  // An index out of range, such as the -1 of an empty tab control, closes nothing.
  TfrmVIEW* view = ViewAt(index);
  if (!view) return false;
  // A document whose save was refused stays open.
  if (!AskSaveView(view)) return false;
  // The answer may have run a save that changed the tabs.
  index = TabOfView(view);
  // The view was closed while its question was open, so the pointer may no longer be used.
  if (index < 0) return false;
  // Closed from the last tab to the first: each file goes before those of the tabs closed earlier.
  if (FClosedFiles && QFileInfo(view->Filename()).isFile()) FClosedFiles->prepend(view->Filename());
  // The document's temporary files go with it.
  for (Integer i = 0; i < view->TemporaryFiles().Count(); ++i) {
    const QString file = view->TemporaryFiles()[i];
    if (QFileInfo::exists(file)) QFile::remove(file);
  }
  // The view may be the sender of what closes it (a file dropped on it): it goes when its handlers end.
  view->StopAnimations();
  // Set around the removal because removeTab can change the current tab, and with it call the
  // window, before this method is done.
  FCurrentViewClosing = true;
  {
    TFinally closing([this] { FCurrentViewClosing = false; });
    // Must come first: hiding and detaching the view can raise its events, which would otherwise
    // reach the window.
    DisconnectViewEvents(view);
    // The list shrinks before the tab goes. removeTab may signal currentChanged at once, and
    // CurrentView then has to find list and tabs already in step.
    FViewList.erase(FViewList.begin() + index);
    tabWorkarea->removeTab(index);
    // Qt's removeTab takes the page out without deleting it, so it is hidden, detached and
    // released by hand.
    view->hide();
    view->setParent(nullptr);
    view->Release();
  }
  // The window shows what the next document allows. The tab is closed whatever this meets: a failure is
  // told, not thrown at the caller.
  RunGuarded([this] {
    FHost.CommandsFollow(CurrentView());
    UpdateCaption();
  });
  return true;
}

bool TMainDocuments::CloseView(TfrmVIEW* view, bool askSave) {
  const int index = TabOfView(view);
  if (index < 0) return false;
  // AskSaveView passes a document without changes, so dropping the flag is what leaves the
  // question out.
  if (!askSave) view->SetAnyChanges(false);
  return CloseView(index);
}

void TMainDocuments::CloseViewNoSave(int index) {
  TfrmVIEW* view = ViewAt(index);
  if (!view) return;
  // The changes are given up here by clearing the flag; the rest is the ordinary close.
  view->SetAnyChanges(false);
  CloseView(index);
}

void TMainDocuments::Close() { CloseView(tabWorkarea->currentIndex()); }
void TMainDocuments::CloseNoSave() { CloseViewNoSave(tabWorkarea->currentIndex()); }

bool TMainDocuments::CloseAll(QStringList* Files) {
  bool closed = true;
  FAllViewsClosing = true;
  // -1 means no answer for all yet, 0 closes without saving and 1 saves. Resetting it keeps an
  // answer from an earlier run from deciding this one.
  FAllViewsSaveChoice = -1;
  // The list belongs to the caller and is only borrowed for this run. With tabs a, b and c it
  // grows as c, then b c, then a b c.
  FClosedFiles = Files;
  // Going backwards, a closed tab does not shift the index of those still to come.
  for (int i = int(FViewList.size()) - 1; i >= 0; --i) {
    // Handlers running during a question can close further tabs, so the index is checked against
    // the list again.
    if (i >= int(FViewList.size())) continue;
    if (!CloseView(FViewList[size_t(i)])) {
      // The tabs closed before the refusal stay closed, and Files then holds just their files.
      closed = false;
      break;
    }
  }
  FClosedFiles = nullptr;
  FAllViewsClosing = false;
  return closed;
}

void TMainDocuments::popCloseViewPopup(int tabIndex) {
  TfrmVIEW* view = ViewAt(tabIndex);
  if (!view) return;
  // Found by the object names given in BuildTabs; the names must match there, here and in
  // mnuCloseViewClick.
  QAction* close = popCloseView->findChild<QAction*>(QStringLiteral("mnuCloseView"));
  QAction* quick = popCloseView->findChild<QAction*>(QStringLiteral("mnuCloseViewNoSave"));
  // Read at each opening, so a changed shortcut shows up. The commands must already be registered
  // through RegisterActions.
  const QString closeKeys = WindowCommand(FWindow, QStringLiteral("actClose"))->shortcut().toString(QKeySequence::NativeText);
  const QString quickKeys = WindowCommand(FWindow, QStringLiteral("actCloseNoSave"))->shortcut().toString(QKeySequence::NativeText);
  // Qt menus set what follows the tab character in the shortcut column. The item gets no shortcut
  // of its own; the command keeps it.
  close->setText(MenuText(SCloseTab(view->Filename())) + QLatin1Char('\t') + closeKeys);
  quick->setText(FQuickCloseCaption + QLatin1Char('\t') + quickKeys);
  // The tab under the pointer need not be the current one, so its index travels with the items to
  // mnuCloseViewClick.
  SetWidgetTag(close, tabIndex);
  SetWidgetTag(quick, tabIndex);
}

void TMainDocuments::mnuCloseViewClick(QObject* sender) {
  auto* item = qobject_cast<QAction*>(sender);
  if (!item) {
    // A sender that is no menu item carries no index, so the current tab is meant.
    CloseView(tabWorkarea->currentIndex());
    return;
  }
  const int index = int(WidgetTag(item));
  if (item->objectName() == QLatin1String("mnuCloseViewNoSave")) CloseViewNoSave(index);
  else CloseView(index);
}

void TMainDocuments::FreeViews() {
  // The list is emptied before the first delete. Deleting a page takes its tab away and can signal
  // currentChanged; CurrentView then finds no view instead of a deleted one.
  std::vector<TfrmVIEW*> views = std::move(FViewList);
  FViewList.clear();
  for (TfrmVIEW* view : views) {
    DisconnectViewEvents(view);
    delete view;
  }
}

// --- Recent files ---------------------------------------------------------------------------------------

void TMainDocuments::AddRecentMenu(QMenu* menu) {
  mnuFileRecent = menu->addMenu(Tr("Open &Recent"));
  mnuFileRecent->setObjectName(QStringLiteral("mnuFileRecent"));
  mnuFileRecent->menuAction()->setObjectName(QStringLiteral("mnuFileRecent"));
  // Marks the end of the file items: AddRecentFile counts the items above it, and clearing spares
  // it.
  mnuFileRecentSeparator = mnuFileRecent->addSeparator();
  QAction* clear = mnuFileRecent->addAction(Tr("&Clear Menu"));
  clear->setObjectName(QStringLiteral("mnuFileRecentClear"));
  ConnectGuarded(clear, &QAction::triggered, this, [this] { ClearRecentFiles(); });
}

void TMainDocuments::LoadRecentFiles() {
  mnuFileRecent->setEnabled(false);
  // Each file goes in at the top, so the oldest comes first and MRU[0] ends up uppermost. Passing
  // false leaves the list unchanged while it is being read.
  for (Integer i = Userdata->MRU.Count() - 1; i >= 0; --i) AddRecentFile(Userdata->MRU[i], false);
}

// Needs the menu from AddRecentMenu, also when it is reached through a save.
void TMainDocuments::AddRecentFile(const QString& AFileName, bool AddToList) {
  auto fileItems = [this] {
    QList<QAction*> items;
    for (QAction* a : mnuFileRecent->actions()) {
      if (a == mnuFileRecentSeparator) break;
      items.append(a);
    }
    return items;
  };
  if (AddToList) {
    // The tooltip holds the plain path, while the item's text has its "&" doubled. Deleting the
    // action also takes it out of the menu.
    for (QAction* a : fileItems())
      if (a->toolTip().compare(AFileName, Qt::CaseInsensitive) == 0) delete a;
    // Backwards, because a deletion moves only the entries already looked at.
    for (Integer i = Userdata->MRU.Count() - 1; i >= 0; --i)
      if (Userdata->MRU[i].compare(AFileName, Qt::CaseInsensitive) == 0) Userdata->MRU.Delete(i);
    Userdata->MRU.Insert(0, AFileName);
    // With twenty files kept, a new one makes the list twenty-one: its last entry goes, and so
    // does the last of the twenty menu items. The nineteen left and the item added below make
    // twenty again. A file that was already listed was removed above, so nothing is trimmed.
    while (Userdata->MRU.Count() > kMaxRecentFiles) {
      Userdata->MRU.Delete(Userdata->MRU.Count() - 1);
      const QList<QAction*> items = fileItems();
      if (!items.isEmpty()) delete items.last();
    }
  }
  auto* item = new QAction(MenuText(AFileName), mnuFileRecent);
  item->setObjectName(QStringLiteral("mnuFileRecentItem"));
  item->setToolTip(AFileName);
  // Read again, since the old first item may have been deleted above.
  const QList<QAction*> items = mnuFileRecent->actions();
  mnuFileRecent->insertAction(items.isEmpty() ? nullptr : items.first(), item);
  mnuFileRecent->setToolTipsVisible(true);
  ConnectGuarded(item, &QAction::triggered, this, [this, item] { OpenRecentClick(item); });
  // The menu is disabled while it holds no file, and the first one added enables it.
  mnuFileRecent->setEnabled(true);
}

void TMainDocuments::OpenRecentClick(QAction* item) {
  // Copied before the opening, because AddRecentFile deletes the item of a file it moves to the
  // top.
  const QString file = item->toolTip();
  // A file that is gone is only reported; its entry stays in the menu and in the list.
  if (QFileInfo(file).isFile()) OpenFile(item, file);
  else MessageDlg(SRecentFileNotFound(file), TMsgDlgType::Error, mb::OK);
}

void TMainDocuments::ClearRecentFiles() {
  // The loop runs over a copy of the action list, so deleting the items does not disturb it.
  for (QAction* a : mnuFileRecent->actions()) {
    if (a == mnuFileRecentSeparator || a->objectName() == QLatin1String("mnuFileRecentClear")) continue;
    delete a;
  }
  Userdata->MRU.Clear();
  mnuFileRecent->setEnabled(false);
}
