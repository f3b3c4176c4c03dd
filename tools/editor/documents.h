#pragma once

// The document tabs and their files: the tab control with its close menu, the views made, opened (projects,
// SVG, bitmaps, legacy pictures through the converter), saved and closed with their questions, the files
// handed to the editor, and "Open Recent".

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QTabWidget;
class QWidget;
class TStream;
class TfrmVIEW;

// What the document tabs need of the window.
struct TDocumentsHost {
  // A new view's events reach the window: selection, keys, drawing, zoom, undo and object drops.
  std::function<void(TfrmVIEW* view)> ConnectView;
  // Another tab became current: the commands, the zoom display and the find window follow its view.
  std::function<void(TfrmVIEW* view)> CurrentChanged;
  // The commands follow the view (after a save or a close).
  std::function<void(TfrmVIEW* view)> CommandsFollow;
  // The window's updating bracket, held while a document loads.
  std::function<void(bool value)> SetIsUpdatingControls;
  // The work area changed: the status line takes its place over its lower edge again.
  std::function<void()> WorkAreaResized;
  // New with a picture on the clipboard: true when the user took the offer to start from it.
  std::function<bool()> OfferClipboardPicture;
  // A file handed to the editor brings the window up, out of the notification area.
  std::function<void()> BringToFront;
  // Whether a project may be opened for writing; nullopt asks the file system.
  std::function<std::optional<bool>(const QString& fileName)> CanWriteFile;
  // The legacy picture converter's program.
  std::function<QString()> ConverterPath;
};

class TMainDocuments : public QObject {
 public:
  // The commands, the tab control and the menus are children of Window (it finds them by name).
  TMainDocuments(QWidget* window, TDocumentsHost host);

  // actNew, actOpen, actSave, actSaveAs, actSaveAll, actClose and actCloseNoSave in the window's command
  // table.
  void RegisterActions();
  // The tab control (tabWorkarea) under Parent, with its close menu (popCloseView) and its drops.
  QTabWidget* BuildTabs(QWidget* parent);
  QTabWidget* Tabs() const { return tabWorkarea; }
  // The File menu's "Open Recent" (mnuFileRecent) with its "Clear Menu".
  void AddRecentMenu(QMenu* menu);
  // "Open Recent" from the settings' list, without touching it.
  void LoadRecentFiles();

  // --- views ---
  TfrmVIEW* CurrentView() const;
  // The view of tab index; nullptr when out of range.
  TfrmVIEW* ViewAt(int index) const;
  // The tab index that shows the view; -1 when none.
  int TabOfView(const TfrmVIEW* view) const;
  int ViewCount() const { return int(FViewList.size()); }
  const std::vector<TfrmVIEW*>& Views() const { return FViewList; }
  // Makes the tab that shows the file current; false when no tab shows it.
  bool SelectTabOf(const QString& fileName);
  // A new view, not yet in a tab, its events connected to the window.
  // ABackground is the canvas colour as ARGB.
  TfrmVIEW* CreateView(const QString& AFilename, int AWidth, int AHeight, uint32_t ABackground);
  // True while a tab is being removed: the format panels do not follow the view going away.
  bool CurrentViewClosing() const { return FCurrentViewClosing; }
  // The current tab's changed mark ("*") follows the view.
  void UpdateTabCaption(TfrmVIEW* view);

  // --- opening ---
  // Opens a file in a new tab, or makes a new picture when AFilename is empty or AStream is given (the
  // picture from the stream, named after APlaceholderName, sized for ADPI). True when the load succeeded.
  bool CreateViewFromFile(const QString& AFilename, TStream* AStream = nullptr, const QString& APlaceholderName = {},
                          bool AddToMRU = true, int ADPI = 96);
  void OpenFile(QObject* sender, const QString& AFilename);
  // A parameter handed to the editor (on the command line or by a later start): the window comes up and the
  // file opens, or its tab becomes current.
  void OpenParam(const QString& param);
  // The parameters handed to OpenParam, in order.
  const QStringList& OpenedParams() const { return FOpenedParams; }
  // The converted project's path in the private temporary folder; empty when there is none.
  QString ConvertLegacyImage(const QString& AFilename);
  // The open dialog's filter index, remembered for the run.
  int OpenFilterIndex() const { return FOpenFilterIndex; }

  // --- saving and closing ---
  // False when cancelled or failed; the view then keeps its name and changes.
  bool SaveView(TfrmVIEW* AView, bool ASaveAs, const QString& AFilename = {});
  // True when the tab may close.
  bool AskSaveView(TfrmVIEW* AView);
  bool CloseView(int index);
  // Closes one tab with its save question (without it when askSave is false); false when the user refused.
  bool CloseView(TfrmVIEW* view, bool askSave = true);
  void CloseViewNoSave(int index);
  // Every tab from the last, one answer possibly standing for all; false when the user kept one open.
  // Files, when given, receives the files of the closed tabs in tab order, as each stands on disk once its
  // question is answered (a tab never saved to a file gives none).
  bool CloseAll(QStringList* Files = nullptr);
  // The window's end: the views go without a question.
  void FreeViews();
  // Fills the close menu for the tab (its name, the commands' shortcuts).
  void popCloseViewPopup(int tabIndex);

  // --- the command table's handlers ---
  void New();
  void Open();
  void Save();
  void SaveAs();
  void SaveAll();
  void Close();
  void CloseNoSave();

  // --- recent files ---
  // Puts the file on top of "Open Recent"; AddToList also moves it to the top of the settings' list (at most
  // twenty are kept).
  void AddRecentFile(const QString& AFileName, bool AddToList);
  void ClearRecentFiles();

 private:
  struct TOpenedDocument;
  // Opening a file in a new view: CreateViewFromFile chooses the kind and makes the tab, then these load
  // the document and finish its view.
  void LoadOpenedDocument(TOpenedDocument& doc, TStream* AStream, const QString& APlaceholderName, int ADPI);
  void FinishOpenedView(TOpenedDocument& doc);
  void ConnectViewEvents(TfrmVIEW* view);
  void DisconnectViewEvents(TfrmVIEW* view);
  void ViewActivated(TfrmVIEW* view);
  // A tab for the view, captioned with the file's name; its index.
  int AddTab(TfrmVIEW* view, const QString& fileName);
  void SetTabCaption(int index, const QString& fileName);
  bool ViewHasName(const TfrmVIEW* view, const QString& name) const;
  void tabWorkareaChange();
  // Copy when at least one of the dragged files is accepted; the drop opens those, in order.
  bool tabWorkareaDragOver(const QStringList& files) const;
  void tabWorkareaDragDrop(const QStringList& files);
  void mnuCloseViewClick(QObject* sender);
  void OpenRecentClick(QAction* item);
  // The window's title: the current tab's caption with the program's name.
  void UpdateCaption();

  QWidget* FWindow;
  TDocumentsHost FHost;
  std::vector<TfrmVIEW*> FViewList;
  int FOpenFilterIndex = 1;
  QString FQuickCloseCaption;
  bool FCurrentViewClosing = false;
  bool FAllViewsClosing = false;
  int FAllViewsSaveChoice = -1;
  // While CloseAll collects the closed tabs' files.
  QStringList* FClosedFiles = nullptr;
  QStringList FOpenedParams;
  QTabWidget* tabWorkarea = nullptr;
  QMenu* popCloseView = nullptr;
  QMenu* mnuFileRecent = nullptr;
  QAction* mnuFileRecentSeparator = nullptr;
};
