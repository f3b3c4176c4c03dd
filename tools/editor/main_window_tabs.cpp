// The document tabs: views made, opened, saved and closed, the recent files and the tab control.

#include "tools/editor/main_window.h"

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
#include "engine/format/format_messages.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "engine/model/link.h"
#include "platform/exception.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "tools/editor/capture.h"
#include "tools/editor/clipboard.h"
#include "tools/editor/editor_messages.h"
#include "tools/editor/insert.h"
#include "tools/editor/new_document.h"
#include "tools/editor/tabs_messages.h"
#include "tools/editor/zoom.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <cmath>
#include <exception>

namespace {

// How long the legacy converter may take before it is stopped.
constexpr int kConverterTimeoutMs = 60000;
constexpr int kMaxRecentFiles = 20;

QString Ext(const QString& fileName) {
  const QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot).toLower();
}

QString NameOnly(const QString& fileName) { return QFileInfo(fileName).fileName(); }

QString WithExt(const QString& fileName, const QString& ext) {
  const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return (dot > slash ? fileName.left(dot) : fileName) + ext;
}

bool HasFolder(const QString& fileName) { return fileName.contains(QLatin1Char('/')); }

// Menu captions take "&" as the access-key mark.
QString MenuText(const QString& text) {
  QString t = text;
  return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

enum class TDocKind : uint8_t { NewPicture, Project, SiblingProject, Svg, Bitmap };

// The canvas tree's objects, depth first.
template <typename F>
void ForEachObject(const TFmxObject* parent, const F& f) {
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
        auto* e = static_cast<QDropEvent*>(event);
        if (FOver(DragObjectFromMime(e->mimeData()).Files)) {
          e->setDropAction(Qt::CopyAction);
          e->accept();
        } else {
          e->ignore();
        }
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
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> FResized;
};

}  // namespace

TfrmVIEW* TfrmMAIN::ViewAt(int index) const {
  if (index < 0 || index >= int(FViewList.size())) return nullptr;
  return FViewList[size_t(index)];
}

int TfrmMAIN::TabOfView(const TfrmVIEW* view) const {
  for (size_t i = 0; i < FViewList.size(); ++i)
    if (FViewList[i] == view) return int(i);
  return -1;
}

bool TfrmMAIN::ViewHasName(const TfrmVIEW* view, const QString& name) const {
  return view && view->Filename().compare(name, Qt::CaseInsensitive) == 0;
}

// --- The tab control ----------------------------------------------------------------------------------------

void TfrmMAIN::WireTabs() {
  QTabBar* bar = tabWorkarea->tabBar();
  QFont font = bar->font();
  font.setPixelSize(13);
  font.setBold(true);
  bar->setFont(font);
  connect(tabWorkarea, &QTabWidget::currentChanged, this, [this] { RunGuarded([&] { tabWorkareaChange(); }); });
  bar->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(bar, &QTabBar::customContextMenuRequested, this, [this, bar](const QPoint& pos) {
    RunGuarded([&] {
      const int index = bar->tabAt(pos);
      if (index < 0) return;
      popCloseViewPopup(index);
      popCloseView->popup(bar->mapToGlobal(pos));
    });
  });
  QAction* close = popCloseView->addAction(QString());
  close->setObjectName(QStringLiteral("mnuCloseView"));
  QAction* quick = popCloseView->addAction(SQuickCloseTab());
  quick->setObjectName(QStringLiteral("mnuCloseViewNoSave"));
  FQuickCloseCaption = SQuickCloseTab();
  for (QAction* item : {close, quick})
    connect(item, &QAction::triggered, this, [this, item] { RunGuarded([&] { mnuCloseViewClick(item); }); });

  tabWorkarea->setAcceptDrops(true);
  auto* filter = new TTabDropFilter(
      this, [this](const QStringList& files) { return tabWorkareaDragOver(files); },
      [this](const QStringList& files) { RunGuarded([&] { tabWorkareaDragDrop(files); }); });
  tabWorkarea->installEventFilter(filter);
  bar->setAcceptDrops(true);
  bar->installEventFilter(filter);
  // The status line keeps its place over the work area's lower edge.
  auto* resize = new TResizeWatch(this, [this] { RunGuarded([&] { tabWorkareaResized(); }); });
  tabWorkarea->installEventFilter(resize);
}

void TfrmMAIN::SetTabCaption(int index, const QString& fileName) {
  tabWorkarea->setTabText(index, MenuText(NameOnly(fileName)));
  tabWorkarea->setTabToolTip(index, fileName);
}

void TfrmMAIN::tabWorkareaChange() {
  UpdateCommandStates(CurrentView(), TCommandScope::Changed);
  FZoom->UpdateDisplay(CurrentView());
  UpdateFindWindow();
  UpdateCaption();
}

void TfrmMAIN::tabWorkareaResized() {
  if (IsUpdatingControls() || !lbStatus) return;
  // The tab widget sizes its pages itself; the status line lies at the bottom-left of the work area, above
  // the views' horizontal scroll bar unless the canvas pans without scroll bars.
  const QMargins margins = lbStatus->contentsMargins();
  int y = tabWorkarea->height() - lbStatus->height() - margins.bottom();
  if (!Userdata->SlippyCanvas()) y -= 18;
  lbStatus->setGeometry(margins.left(), y, tabWorkarea->width(), lbStatus->height());
  lbStatus->raise();
}

bool TfrmMAIN::tabWorkareaDragOver(const QStringList& files) const {
  for (const QString& f : files)
    if (AcceptFileName(f)) return true;
  return false;
}

void TfrmMAIN::tabWorkareaDragDrop(const QStringList& files) {
  for (const QString& f : files)
    if (AcceptFileName(f)) OpenFile(nullptr, f);
}

void TfrmMAIN::UpdateCaption() {
  QString caption = SAppTitle();
  const int index = tabWorkarea->currentIndex();
  if (index >= 0 && index < int(FViewList.size()))
    // The tab's caption, with its changed mark; its doubled "&" is the tab's own escape.
    caption = tabWorkarea->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&")) + QStringLiteral(" - ") + SAppTitle();
  setWindowTitle(caption);
}

// A sideways wheel turn scrolls the current view as the wheel does with Shift. delta is positive for a tilt
// to the right, which shows more of the right; with Ctrl the turn is left to the control under the pointer.
bool TfrmMAIN::HorizontalWheel(int delta, Qt::KeyboardModifiers modifiers) {
  TfrmVIEW* view = CurrentView();
  if (!view || delta == 0 || (modifiers & Qt::ControlModifier)) return false;
  bool handled = false;
  view->CanvasMouseWheel(view->CNV, TShiftState(TShiftState::ssShift), -delta, handled);
  return handled;
}

// --- Views ----------------------------------------------------------------------------------------------

void TfrmMAIN::ViewActivated(TfrmVIEW* view) {
  if (view && view->CNV) view->CNV->SetFocus();
}

void TfrmMAIN::ConnectViewEvents(TfrmVIEW* view) {
  view->OnActivate = [this, view](TSceneHost*) { RunGuarded([&] { ViewActivated(view); }); };
  view->OnCanvasMessage = [](TComponent*, const QString&) {};
  // The zoom display joins here with its handler.
  view->OnDrawingChanged = [this](TComponent* sender) { RunGuarded([&] { ViewDrawingChanged(sender); }); };
  view->OnSelectionAction = [this](TComponent* sender, Word action, const TPoint& data) {
    RunGuarded([&] { DoViewAction(sender, action, data); });
  };
  view->OnGlobalKeyDown = [this](TComponent* sender, Word& key, QChar& keyChar, TShiftState shift) {
    RunGuarded([&] { ProcessGlobalKey(sender, key, keyChar, shift); });
  };
  view->OnSelectionChanged = [this, view](TComponent*, Word scope) {
    RunGuarded([&] { UpdateCommandStates(view, TCommandScope(qBound(0, int(scope), 2))); });
  };
  view->OnCanvasZoomChanged = [this](TComponent* sender) { RunGuarded([&] { FZoom->UpdateDisplay(sender); }); };
  // Not every change of the stack passes a selection change that reaches the commands (one written inside
  // an update bracket does not).
  if (TVEKUndoStack* undo = view->Selector->UndoStack())
    undo->OnChange = [this, view](TVEKUndoStack*) {
      if (view == CurrentView()) RunGuarded([&] { UpdateUndoStates(); });
    };
  view->OnDragOverFile = [](TComponent*, const QString& file) { return AcceptFileName(file); };
  view->OnDragDropFile = [this](TComponent*, const QString& file) {
    RunGuarded([&] { OpenFile(nullptr, file); });
    return true;
  };
  view->OnDragOverObject = [this](TComponent* s, const TDragObject& d, const TPointF& p, TDragOperation& op) {
    RunGuarded([&] { Insertion().GalleryDragOver(s, d, p, op); });
  };
  view->OnDragDropObject = [this](TComponent* s, const TDragObject& d, const TPointF& p) {
    RunGuarded([&] { Insertion().GalleryDragDrop(s, d, p); });
  };
}

void TfrmMAIN::DisconnectViewEvents(TfrmVIEW* view) {
  view->OnActivate = nullptr;
  view->OnCanvasMessage = nullptr;
  view->OnDrawingChanged = nullptr;
  view->OnSelectionChanged = nullptr;
  view->OnSelectionAction = nullptr;
  view->OnCanvasZoomChanged = nullptr;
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

TfrmVIEW* TfrmMAIN::CreateView(const QString& AFilename, int AWidth, int AHeight, uint32_t ABackground) {
  const QString undoFile = NewPrivateTempFileName(QStringLiteral("undo"), QStringLiteral(".dat"));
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
    ConnectViewEvents(view);
  } catch (...) {
    delete view;
    throw;
  }
  return view;
}

// --- Opening --------------------------------------------------------------------------------------------

void TfrmMAIN::OpenFile(QObject*, const QString& AFilename) { CreateViewFromFile(AFilename, nullptr, QString(), true, 96); }

namespace {

// What a file opens as: no name, or picture data handed over, makes a new picture.
TDocKind DocKindOf(const QString& fileName, bool fromStream) {
  if (fileName.isEmpty() || fromStream) return TDocKind::NewPicture;
  const QString ext = Ext(fileName);
  if (ext == QLatin1String(".zorbx")) return TDocKind::Project;
  if (ext == QLatin1String(".murvel")) return TDocKind::SiblingProject;
  if (ext == QLatin1String(".svg")) return TDocKind::Svg;
  return TDocKind::Bitmap;
}

}  // namespace

// A document on its way into a new tab: what was asked for, what the load made of it, and what the view
// takes back once it is filled.
struct TfrmMAIN::TOpenedDocument {
  QString RequestedName;  // the name asked for (a WebP picture is saved under another)
  QString FileName;       // the file read; for a legacy picture, the converted project
  QString LegacyName;     // the legacy picture the project was converted from
  TDocKind Kind = TDocKind::NewPicture;
  TfrmVIEW* View = nullptr;
  bool AddToRecent = false;
  TfrmVIEW::TNotifyEvent DrawingChanged;  // held back while the document loads
  bool Loaded = false;
  bool ForeignSvg = false;  // an SVG of another program: its note does not mark the document changed
  QString Note;             // told to the user once the view is ready
  QString Reason;           // why a project did not open, for the warning
  std::exception_ptr Error;
};

bool TfrmMAIN::CreateViewFromFile(const QString& AFilenameIn, TStream* AStream, const QString& APlaceholderName,
                                  bool AddToMRU, int ADPI) {
  TOpenedDocument doc;
  doc.RequestedName = AFilenameIn;
  doc.FileName = AFilenameIn;
  doc.AddToRecent = AddToMRU;
  // A legacy picture opens as the project the converter makes of it.
  if (!AStream && Ext(doc.FileName) == QLatin1String(".pvq")) {
    doc.LegacyName = doc.FileName;
    doc.FileName = ConvertLegacyImage(doc.FileName);
    if (doc.FileName.isEmpty()) return false;
  }
  doc.Kind = DocKindOf(doc.FileName, AStream != nullptr);
  if (doc.Kind == TDocKind::NewPicture) doc.FileName = DefaultDocumentName();
  const bool newPicture = doc.Kind == TDocKind::NewPicture;

  // An untouched new picture gives way, once the file has opened: a file that fails keeps it.
  TfrmVIEW* givesWay = nullptr;
  if (FViewList.size() == 1 && !FViewList[0]->AnyChanges() && FViewList[0]->Filename() == DefaultDocumentName())
    givesWay = FViewList[0];

  // A tab for the document, with the canvas held still while it loads.
  TfrmVIEW* view = CreateView(doc.FileName, Userdata->CanvasDefWidth, Userdata->CanvasDefHeight, 0x00FFFFFF);
  doc.View = view;
  FViewList.push_back(view);
  const int index = tabWorkarea->addTab(view, MenuText(NameOnly(doc.FileName)));
  tabWorkareaResized();
  tabWorkarea->setCurrentIndex(index);
  doc.DrawingChanged = std::move(view->OnDrawingChanged);
  view->OnDrawingChanged = nullptr;
  SetMouseCursor(cursors::crHourGlass);
  TVEKCanvas* canvas = view->CNV;
  canvas->BeginUpdate();
  SetIsUpdatingControls(true);
  canvas->Config()->MetaTitle.clear();
  canvas->Config()->MetaDescription.clear();
  canvas->OnDragOver = [this](TControl*, const TDragObject& data, const TPointF&, TDragOperation& operation) {
    operation = tabWorkareaDragOver(data.Files) ? TDragOperation::Copy : TDragOperation::None;
  };
  canvas->OnDragDrop = [this](TControl*, const TDragObject& data, const TPointF&) {
    RunGuarded([&] { tabWorkareaDragDrop(data.Files); });
  };
  view->View->OnDragOver = canvas->OnDragOver;
  view->View->OnDragDrop = canvas->OnDragDrop;

  try {
    LoadOpenedDocument(doc, AStream, APlaceholderName, ADPI);
  } catch (...) {
    doc.Error = std::current_exception();
    doc.Loaded = false;
  }

  // A file that did not open leaves no tab: an empty picture under its name would invite a save over it.
  if (!doc.Loaded && !newPicture) {
    canvas->EndUpdate();
    SetIsUpdatingControls(false);
    SetMouseCursor(cursors::crDefault);
    CloseView(view, false);
    if (!doc.LegacyName.isEmpty()) QFile::remove(doc.FileName);
    if (doc.Error) std::rethrow_exception(doc.Error);
    QString text = SCouldNotOpenImage(doc.LegacyName.isEmpty() ? doc.FileName : doc.LegacyName);
    if (!doc.Reason.isEmpty()) text += QStringLiteral("\r\n\r\n") + doc.Reason;
    MessageDlg(text, TMsgDlgType::Warning, mb::OK);
    return false;
  }
  if (givesWay && TabOfView(givesWay) >= 0 && !givesWay->AnyChanges()) CloseView(givesWay, false);

  FinishOpenedView(doc);
  if (doc.Error) std::rethrow_exception(doc.Error);
  return doc.Loaded;
}

// Reads the document into its view's canvas as its kind asks; the outcome goes into doc.
void TfrmMAIN::LoadOpenedDocument(TOpenedDocument& doc, TStream* AStream, const QString& APlaceholderName, int ADPI) {
  TfrmVIEW* view = doc.View;
  TVEKCanvas* canvas = view->CNV;
  const QString& fileName = doc.FileName;
  switch (doc.Kind) {
    case TDocKind::NewPicture: {
      canvas->CSS()->SetText(EditorDocumentCSS());
      TVEKFrame* frame = AddFrame(canvas, -1, 0, 0, canvas->Width(), canvas->Height());
      const QString name =
          APlaceholderName.isEmpty() ? QStringLiteral("MAINIMAGE") : QFileInfo(APlaceholderName).completeBaseName();
      TVEKImage* image = AddFrameImage(frame, name, APlaceholderName.isEmpty() ? QStringLiteral("*") : APlaceholderName,
                                       AStream, 0, false, QString());
      image->SetPosition(0, 0);
      image->SetMagnetic(true);
      const int dpi = ADPI > 0 ? ADPI : 96;
      if (AStream && !image->Bitmap()->IsEmpty()) {
        const float w = float(std::lround(double(image->Bitmap()->Width()) * 96 / dpi));
        const float h = float(std::lround(double(image->Bitmap()->Height()) * 96 / dpi));
        image->SetSize(w, h);
        frame->SetSize(w, h);
      } else {
        // Without picture data (none given, or none that decodes) the picture fills the frame.
        image->SetSize(frame->Width(), frame->Height());
      }
      canvas->SetSize(frame->Width(), frame->Height());
      doc.Loaded = true;
      break;
    }
    case TDocKind::Project:
    case TDocKind::SiblingProject: {
      // Without a write share, a project that cannot be written opens read-only.
      bool readOnly = false;
      if (FOptions.CanWriteFile) {
        readOnly = !FOptions.CanWriteFile(fileName);
      } else {
        QFile probe(fileName);
        readOnly = !probe.open(QIODevice::ReadWrite);
      }
      if (readOnly) view->SetFileReadonly(true);
      TVEKReader reader(canvas);
      // The editor's own project is read whole: without its other slides and its background picture the
      // next save would write the loss over the file.
      reader.SetReadProps(doc.Kind == TDocKind::Project
                              ? TReadProps{TReadProp::AllFrames, TReadProp::Animations, TReadProp::Background}
                              : TReadProps{});
      try {
        doc.Loaded = reader.LoadFromFile(fileName, readOnly);
        if (!doc.Loaded) doc.Reason = reader.LastError();
      } catch (const Exception& e) {
        doc.Loaded = false;
        doc.Reason = e.Message();
      }
      if (doc.Loaded) {
        const TReadProps drops = reader.ReadDrops();
        QStringList lines;
        if (drops.Contains(TReadProp::AllFrames)) lines << SDroppedSlides();
        if (drops.Contains(TReadProp::Animations)) lines << SDroppedAnimations();
        if (drops.Contains(TReadProp::Background)) lines << SDroppedBackground();
        if (!lines.isEmpty())
          doc.Note = SFeaturesDropped() + QStringLiteral("\r\n\r\n") + lines.join(QStringLiteral("\r\n"));
        if (!canvas->Frames().isEmpty()) canvas->Frames().first()->SetPosition(0, 0);
      }
      break;
    }
    case TDocKind::Svg: {
      TVEKReader reader(canvas);
      doc.Loaded = reader.LoadFromSVG(fileName);
      if (doc.Loaded && reader.ReadDrops().Contains(TReadProp::ForeignSVG)) {
        doc.Note = SForeignSvg();
        doc.ForeignSvg = true;
      }
      break;
    }
    case TDocKind::Bitmap: {
      TVEKReader reader(canvas);
      doc.Loaded = reader.LoadFromBitmap(fileName, QStringLiteral("MAINIMAGE"));
      break;
    }
  }
}

// The view of a document that opened (or of a new picture, whatever its load met) takes its name, its
// style sheet and its first slide into view; these steps run whatever happened before them. A failure
// here joins doc.Error unless one is there already.
void TfrmMAIN::FinishOpenedView(TOpenedDocument& doc) {
  TfrmVIEW* view = doc.View;
  TVEKCanvas* canvas = view->CNV;
  const bool newPicture = doc.Kind == TDocKind::NewPicture;
  QString viewName = doc.FileName;
  QString recentName = doc.FileName;
  // A document keeps its own style sheet; new pictures and files without one get the editor's.
  if (newPicture || canvas->CSS()->Text().trimmed().isEmpty()) canvas->CSS()->SetText(EditorDocumentCSS());
  canvas->DoStylesChanged(canvas->ColorScheme());
  // A sibling project, a WebP picture and a legacy picture are saved under another name than they came from.
  if (doc.Kind == TDocKind::SiblingProject && !doc.Note.isEmpty() && doc.Loaded) {
    const QString renamed = WithExt(viewName, QStringLiteral(".zorbx"));
    doc.Note += QStringLiteral("\r\n") + SFileRenamed(NameOnly(viewName), NameOnly(renamed));
    viewName = renamed;
  }
  if (!newPicture && Ext(doc.RequestedName) == QLatin1String(".webp")) {
    const QString renamed = WithExt(viewName, QStringLiteral(".png"));
    doc.Note = SFileRenamed(NameOnly(viewName), NameOnly(renamed));
    viewName = renamed;
  }
  if (!doc.LegacyName.isEmpty()) {
    view->TemporaryFiles().Add(doc.FileName);
    viewName = WithExt(NameOnly(doc.LegacyName), QStringLiteral(".zorbx"));
    recentName = doc.LegacyName;
  }
  // The tab takes the document's name and the canvas draws again.
  const int tab = TabOfView(view);
  SetTabCaption(tab, viewName);
  view->SetFilename(viewName);
  view->UpdateBackground();
  canvas->SetFrameAlign(TVEKFrameAlign::fmGrid);
  canvas->EndUpdate();
  canvas->Repaint();
  SetIsUpdatingControls(false);
  tabWorkareaResized();
  SetMouseCursor(cursors::crDefault);
  try {
    // The first slide is brought into view, never larger than the screen shows it at full size.
    if (canvas->Frames().isEmpty()) {
      view->IntoView(nullptr, true, true, true, false);
    } else {
      view->SetFrameIndex(0);
      view->IntoView(canvas->Frames().first(), true, true, true, false);
    }
    const float screenZoom = float(view->ScreenDPI()) / 96.0f;
    if (view->GetZoom() > screenZoom) view->SetZoom(screenZoom, 0);
    // What loading changed is no edit of the user's.
    QCoreApplication::processEvents();
    view->SetAnyChanges(false);
    view->OnDrawingChanged = std::move(doc.DrawingChanged);
    if (view->OnDrawingChanged) view->OnDrawingChanged(view);
    // A renamed document must be saved under its new name.
    if (!doc.Note.isEmpty()) {
      if (!doc.ForeignSvg) view->SetAnyChanges(true);
      MessageDlg(doc.Note, TMsgDlgType::Warning, mb::OK);
    }
    // A file that opened goes to the recent files, and its folder is where the next open starts.
    if (doc.Loaded && !newPicture && doc.AddToRecent) {
      AddRecentFile(recentName, true);
      Userdata->LastOpenFolder = QFileInfo(recentName).absolutePath();
    }
    UpdateCaption();
  } catch (...) {
    if (!doc.Error) doc.Error = std::current_exception();
  }
}

void TfrmMAIN::OpenParam(const QString& param) {
  FOpenedParams.append(param);
  if (param.compare(QStringLiteral("/minimized"), Qt::CaseInsensitive) == 0) return;
  if (InTray()) {
    RestoreFromTray();
  } else {
    activateWindow();
    raise();
  }
  if (!AcceptFileName(param) || !QFileInfo::exists(param)) return;
  for (size_t i = 0; i < FViewList.size(); ++i) {
    if (ViewHasName(FViewList[i], param)) {
      tabWorkarea->setCurrentIndex(int(i));
      return;
    }
  }
  OpenFile(nullptr, param);
}

void TfrmMAIN::actOpenExecute() {
  TFileDialogRequest request;
  request.Filter = SOpenImageFilter();
  request.FilterIndex = FOpenFilterIndex;
  request.InitialDir = Userdata->LastOpenFolder;
  const TFileDialogResult result = OpenFileDialog(request);
  if (!result.Accepted) return;
  FOpenFilterIndex = result.FilterIndex;
  CreateViewFromFile(result.FileName, nullptr, QString(), true, 96);
}

QString TfrmMAIN::ConvertLegacyImage(const QString& AFilename) {
  const QString converter =
      FOptions.ConverterPath.isEmpty() ? QFileInfo(FOptions.AppExeName).absolutePath() + QStringLiteral("/pvq2zorb") : FOptions.ConverterPath;
  if (!QFileInfo(converter).isFile()) {
    MessageDlg(SConverterNotFound(converter), TMsgDlgType::Error, mb::OK);
    return QString();
  }
  const QString output = NewPrivateTempFileName(QStringLiteral("legacy"), QStringLiteral(".zorbx"));
  if (QFileInfo::exists(output)) QFile::remove(output);

  // The converter is a program of its own: it gets its arguments as a list, no shell, and the window goes
  // on painting while it runs, with the input held off.
  QProcess process;
  process.setProgram(converter);
  process.setArguments({AFilename, output});
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setStandardOutputFile(QProcess::nullDevice());
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  bool timedOut = false;
  connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  ConnectGuarded(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) loop.quit();
  });
  ConnectGuarded(&timeout, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  SetMouseCursor(cursors::crHourGlass);
  process.start();
  timeout.start(kConverterTimeoutMs);
  if (process.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (timedOut) {
    process.kill();
    process.waitForFinished(5000);
  }
  SetMouseCursor(cursors::crDefault);
  const bool ok = !timedOut && process.exitStatus() == QProcess::NormalExit && process.error() != QProcess::FailedToStart &&
                  process.exitCode() == 0 && QFileInfo(output).isFile();
  if (!ok) {
    QFile::remove(output);
    MessageDlg(SCouldNotOpenImage(AFilename), TMsgDlgType::Warning, mb::OK);
    return QString();
  }
  return output;
}

// --- Saving ---------------------------------------------------------------------------------------------

bool TfrmMAIN::SaveView(TfrmVIEW* AView, bool ASaveAs, const QString& AFilename) {
  if (!AView) return false;
  // An object still waiting to be placed is not part of the picture.
  if (AView->Selector->IsEditing()) AView->Selector->EndEdit(true);
  if (AView->Selector->IsInserting()) AView->Selector->EndInsert(false);
  QString target = AFilename.isEmpty() ? AView->Filename() : AFilename;
  const QString startTarget = target;
  // What the save dialog warns about: picture effects and links that other formats lose.
  bool hasImageMod = false, hasLinks = false;
  ForEachObject(AView->CNV, [&](TVEKObject* obj) {
    if (auto* image = dynamic_cast<TVEKCustomImage*>(obj))
      if (!image->ImageEffects().isEmpty() || !image->SkewZero()) hasImageMod = true;
    if (!dynamic_cast<TVEKLink*>(obj) && !obj->Href().isEmpty()) hasLinks = true;
  });
  // A read-only document is written only to another file.
  const bool needDialog = ASaveAs || target.compare(DefaultDocumentName(), Qt::CaseInsensitive) == 0 ||
                          !HasFolder(target) || target != AView->Filename() || AView->FileReadonly();
  if (needDialog) {
    for (;;) {
      TFrmSaveAs dialog;
      dialog.Init(target, hasImageMod, hasLinks, int(std::lround(AView->CNV->Width())),
                  int(std::lround(AView->CNV->Height())));
      if (ShowModal(&dialog) != mr::Ok) return false;
      target = dialog.GetFilename();
      if (AView->FileReadonly() && QFileInfo(target) == QFileInfo(AView->Filename())) {
        MessageDlg(SCouldNotSave(target), TMsgDlgType::Error, mb::OK);
        continue;
      }
      if (QFileInfo::exists(target) && target.compare(startTarget, Qt::CaseInsensitive) != 0 &&
          MessageDlg(SFileExistsOverwrite(target), TMsgDlgType::Confirmation, mb::Yes | mb::No) != mr::Yes)
        continue;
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
    TFinally cursor([] { SetMouseCursor(cursors::crDefault); });
    if (ext == QLatin1String(".zorbx") || ext == QLatin1String(".murvel")) {
      TVEKWriter writer(AView->CNV);
      ok = writer.SaveToFile(target, &why);
    } else if (ext == QLatin1String(".svg")) {
      TVEKExporter exporter(AView->CNV);
      exporter.ExportHtmlPlaintext = false;
      exporter.ExportImagesBase64 = true;
      exporter.ExportShadows = true;
      exporter.ExportVEKAttributes = true;
      exporter.SetSVGMaxImgSizeMultiplicator(4.0f);
      exporter.SetCompactXML(false);
      ok = exporter.SaveToSVG(target, 0);
    } else {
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
  if (tab >= 0) SetTabCaption(tab, target);
  AView->SetFilename(target);
  AView->SetFileReadonly(false);
  AView->SetAnyChanges(false);
  if (AView == CurrentView()) UpdateCommandStates(AView, TCommandScope::Changed);
  AddRecentFile(target, true);
  UpdateCaption();
  return true;
}

void TfrmMAIN::actSaveExecute() { SaveView(CurrentView(), false); }
void TfrmMAIN::actSaveAsExecute() { SaveView(CurrentView(), true); }
// No menu item or button uses it.
void TfrmMAIN::actSaveAllExecute() {}

// --- Closing --------------------------------------------------------------------------------------------

bool TfrmMAIN::AskSaveView(TfrmVIEW* AView) {
  if (!AView) return true;
  // An object still being edited or inserted ends first.
  if (AView->Selector->IsEditing()) AView->Selector->EndEdit(true);
  if (AView->Selector->IsInserting()) AView->Selector->EndInsert(false);
  // An unchanged document closes without asking.
  if (!AView->AnyChanges()) return true;
  // Closing all documents, an answer for all is used without asking again.
  if (FAllViewsClosing && FAllViewsSaveChoice == 0) return true;
  if (FAllViewsClosing && FAllViewsSaveChoice == 1) return SaveView(AView, false);
  // Ask whether to save.
  TFrmConfirmClose dialog;
  dialog.Init(AView, FAllViewsClosing && FViewList.size() >= 2);
  const int answer = ShowModal(&dialog);
  const bool applyToAll = dialog.ApplyToAll();
  if (answer == mr::Yes) {
    if (applyToAll) FAllViewsSaveChoice = 1;
    return SaveView(AView, false);
  }
  if (answer == mr::No) {
    if (applyToAll) FAllViewsSaveChoice = 0;
    return true;
  }
  return false;
}

bool TfrmMAIN::CloseView(int index) {
  TfrmVIEW* view = ViewAt(index);
  if (!view) return false;
  // A document whose save was refused stays open.
  if (!AskSaveView(view)) return false;
  // The answer may have run a save that changed the tabs.
  index = TabOfView(view);
  if (index < 0) return false;
  // The document's temporary files go with it.
  for (Integer i = 0; i < view->TemporaryFiles().Count(); ++i) {
    const QString file = view->TemporaryFiles()[i];
    if (QFileInfo::exists(file)) QFile::remove(file);
  }
  // The view may be the sender of what closes it (a file dropped on it): it goes when its handlers end.
  view->StopAnimations();
  FCurrentViewClosing = true;
  {
    TFinally closing([this] { FCurrentViewClosing = false; });
    DisconnectViewEvents(view);
    FViewList.erase(FViewList.begin() + index);
    tabWorkarea->removeTab(index);
    view->hide();
    view->setParent(nullptr);
    view->Release();
  }
  // The window shows what the next document allows. The tab is closed whatever this meets: a failure is
  // told, not thrown at the caller.
  if (!FTerminating) {
    RunGuarded([this] {
      UpdateCommandStates(CurrentView(), TCommandScope::Changed);
      UpdateCaption();
    });
  }
  return true;
}

bool TfrmMAIN::CloseView(TfrmVIEW* view, bool askSave) {
  const int index = TabOfView(view);
  if (index < 0) return false;
  if (!askSave) view->SetAnyChanges(false);
  return CloseView(index);
}

void TfrmMAIN::CloseViewNoSave(int index) {
  TfrmVIEW* view = ViewAt(index);
  if (!view) return;
  view->SetAnyChanges(false);
  CloseView(index);
}

void TfrmMAIN::actCloseExecute() { CloseView(tabWorkarea->currentIndex()); }
void TfrmMAIN::actCloseNoSaveExecute() { CloseViewNoSave(tabWorkarea->currentIndex()); }

void TfrmMAIN::popCloseViewPopup(int tabIndex) {
  TfrmVIEW* view = ViewAt(tabIndex);
  if (!view) return;
  QAction* close = popCloseView->findChild<QAction*>(QStringLiteral("mnuCloseView"));
  QAction* quick = popCloseView->findChild<QAction*>(QStringLiteral("mnuCloseViewNoSave"));
  const QString closeKeys = Action(QStringLiteral("actClose"))->shortcut().toString(QKeySequence::NativeText);
  const QString quickKeys = Action(QStringLiteral("actCloseNoSave"))->shortcut().toString(QKeySequence::NativeText);
  close->setText(MenuText(SCloseTab(view->Filename())) + QLatin1Char('\t') + closeKeys);
  quick->setText(FQuickCloseCaption + QLatin1Char('\t') + quickKeys);
  SetWidgetTag(close, tabIndex);
  SetWidgetTag(quick, tabIndex);
}

void TfrmMAIN::mnuCloseViewClick(QObject* sender) {
  auto* item = qobject_cast<QAction*>(sender);
  if (!item) {
    CloseView(tabWorkarea->currentIndex());
    return;
  }
  const int index = int(WidgetTag(item));
  if (item->objectName() == QLatin1String("mnuCloseViewNoSave")) CloseViewNoSave(index);
  else CloseView(index);
}

void TfrmMAIN::actNewExecute() {
  if (FClipboard->OfferOnNew()) return;
  CreateViewFromFile(QString(), nullptr, QString(), true, 96);
}

// The window's end: a running capture is dropped (without waiting), then the views go.
void TfrmMAIN::FreeViews() {
  FCaptureTool->Discard();
  std::vector<TfrmVIEW*> views = std::move(FViewList);
  FViewList.clear();
  for (TfrmVIEW* view : views) {
    DisconnectViewEvents(view);
    delete view;
  }
}

// --- Recent files ---------------------------------------------------------------------------------------

void TfrmMAIN::AddRecentFile(const QString& fileName) { AddRecentFile(fileName, false); }

void TfrmMAIN::AddRecentFile(const QString& AFileName, bool AddToList) {
  auto fileItems = [this] {
    QList<QAction*> items;
    for (QAction* a : mnuFileRecent->actions()) {
      if (a == mnuFileRecentSeparator) break;
      items.append(a);
    }
    return items;
  };
  if (AddToList) {
    for (QAction* a : fileItems())
      if (a->toolTip().compare(AFileName, Qt::CaseInsensitive) == 0) delete a;
    for (Integer i = Userdata->MRU.Count() - 1; i >= 0; --i)
      if (Userdata->MRU[i].compare(AFileName, Qt::CaseInsensitive) == 0) Userdata->MRU.Delete(i);
    Userdata->MRU.Insert(0, AFileName);
    while (Userdata->MRU.Count() > kMaxRecentFiles) {
      Userdata->MRU.Delete(Userdata->MRU.Count() - 1);
      const QList<QAction*> items = fileItems();
      if (!items.isEmpty()) delete items.last();
    }
  }
  auto* item = new QAction(MenuText(AFileName), mnuFileRecent);
  item->setObjectName(QStringLiteral("mnuFileRecentItem"));
  item->setToolTip(AFileName);
  const QList<QAction*> items = mnuFileRecent->actions();
  mnuFileRecent->insertAction(items.isEmpty() ? nullptr : items.first(), item);
  mnuFileRecent->setToolTipsVisible(true);
  connect(item, &QAction::triggered, this, [this, item] { RunGuarded([&] { OpenRecentClick(item); }); });
  mnuFileRecent->setEnabled(true);
}

void TfrmMAIN::OpenRecentClick(QObject* sender) {
  auto* item = qobject_cast<QAction*>(sender);
  if (!item) return;
  const QString file = item->toolTip();
  if (QFileInfo(file).isFile()) OpenFile(sender, file);
  else MessageDlg(SRecentFileNotFound(file), TMsgDlgType::Error, mb::OK);
}

void TfrmMAIN::mnuFileRecentClearClick() {
  for (QAction* a : mnuFileRecent->actions()) {
    if (a == mnuFileRecentSeparator || a->objectName() == QLatin1String("mnuFileRecentClear")) continue;
    delete a;
  }
  Userdata->MRU.Clear();
  mnuFileRecent->setEnabled(false);
}
