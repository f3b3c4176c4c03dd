#pragma once

// New objects in the current view: where they go, which format they take over, how the insertion ends;
// the inserters of texts, curved texts, tables, web frames, pictures and copies of gallery objects and
// favourites; the "Change Image" commands; the toolbar's insert group with its two menus, the drop of
// gallery items on a view and the format painter.

#include "platform/geometry.h"
#include "platform/component.h"
#include "platform/input.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QWidget;
class TComponent;
class TCopyAttributes;
class TFrmPopup;
class TMemoryStream;
class TTimer;
class TVEKBase;
class TVEKImage;
class TVEKObject;
class TVEKWebFrame;
class TfrmVIEW;

// What the insertion needs of the window.
struct TInsertHost {
  std::function<TfrmVIEW*()> CurrentView;
  // The insert gallery; nullptr before the window made it.
  std::function<TFrmPopup*()> Gallery;
  // The gallery's manage button opens the favourites file while favourites are listed, else nothing.
  std::function<void(QPushButton* button, bool listed)> FollowManageButton;
  // Opens a menu at a point of the screen.
  std::function<void(QMenu* menu, const QPoint& at)> PopupMenu;
  // The help page Sender stands for (the gallery's notice while no favourites are listed).
  std::function<void(QObject* sender)> ShowHelp;
  std::function<void()> UpdateFindWindow;
  // Fits the current picture to its objects (a picture that filled a placeholder).
  std::function<void()> AutosizeCanvas;
  // The orange glow of the toolbar's format painter button.
  std::function<void(bool on)> HighlightFormatPainter;
};

class TMainInsert : public QObject {
 public:
  // The commands, menus and dialogs are children of Window.
  TMainInsert(QWidget* window, TInsertHost host);
  ~TMainInsert() override;

  // actImageModFile, actImageModClipboard, actImageModSize and actFormatPainter in the window's command table.
  void RegisterActions();
  // The insert group's menus (popInsertText, popInsertMore) as children of the window.
  void CreatePopups();
  // The toolbar's insert group (found in the window by name) and the items of its menus.
  void AttachButtons();

  // --- Placement and finishing ---
  // Where a new object goes: Parent receives the frame (or the canvas) and the result's top-left the
  // position in its coordinates; the other corner means nothing. Without a view Parent stays unchanged.
  TRectF GetInsertPosition(TVEKBase*& Parent);
  // The last step of every inserter, on the current view: the object is selected and added as one undo
  // step (Immediate), or handed to the selection to be placed by dragging; StartEditing opens its editor
  // after an immediate insert. StopAfterFocus ends after the canvas took the focus (the web frame).
  void FinishInsert(TVEKObject* AObject, bool Immediate, bool StartEditing, bool StopAfterFocus = false);
  // The template lookup: the format of the last sibling of the object's kind, else the stored default,
  // copied with Attributes (then Changed). The template used, nullptr when none.
  TVEKObject* ApplyFormatTemplate(TVEKObject* AObject, TVEKBase* AParent, const TCopyAttributes& Attributes);
  // The stored default format of AObject's kind in the favourites canvas; nullptr when none.
  TVEKObject* FindDefaultFormat(const TVEKObject* AObject) const;

  // --- The inserters; each returns the object made (nullptr when nothing was inserted) ---
  TVEKObject* InsertText(const QString& Text, bool IsHTML, bool Immediate, bool StartEditing);
  TVEKObject* InsertCurvedText(const QString& Text, bool Immediate, bool StartEditing);
  TVEKObject* InsertTable(bool Immediate, bool StartEditing);
  // ContentType: 0 Youtube, 1 Vimeo, 2 Vyrelo, 3 custom.
  TVEKObject* InsertWebFrame(int ContentType, bool Immediate);
  void EditWebFrame(TVEKWebFrame* WebFrame);
  // A copy of Source (a gallery object, a favourite or the selected object). DropPoint is absolute, (0, 0)
  // for none.
  TVEKObject* InsertShape(TVEKObject* Source, bool KeepFormat, bool Immediate, bool StartEditing,
                          const TPointF& DropPoint = TPointF());

  // --- Pictures ---
  // Puts the picture in AStream into the current view: a new picture object placed and fitted into its
  // parent, or with Replace the picture of the selected picture object, which keeps its place and cuts the
  // new picture to its proportions. AFileName's extension tells the decoder ("image.png" for a clipboard
  // bitmap, "icon.svg" for an SVG document, else the file's path); a JPEG photo comes upright first.
  // ResizePrompt offers to shrink a very large bitmap. A picture that cannot be decoded inserts nothing
  // and is reported with its name. True when a picture was inserted or replaced.
  bool InsertImage(TMemoryStream& AStream, const QString& AFileName, bool Replace, bool ResizePrompt);
  // The picture open dialog, then InsertImage with the chosen file.
  void InsertImageFromFile(bool Replace, bool ResizePrompt);
  // The clipboard's image, as PNG with its alpha, then InsertImage; nothing without one.
  void PasteImage(bool Replace);
  // Inside InsertImage, for the just loaded AImage: a bitmap more than twice as large as the size it goes
  // to is offered to shrink; the chosen size is encoded into AStream by AFileName's extension and loaded
  // again. True when it was shrunk.
  bool PromptImageResize(TVEKImage* AImage, TMemoryStream& AStream, const QString& AFileName, bool Replace,
                         bool FillsPlaceholder);
  // After a picture came in from a file: the view brings it into sight when it is not.
  void ShowInsertedPicture(TfrmVIEW& view, TVEKObject& picture);
  // The physical resize of the one selected picture: the dialog, then the picture with its crop and its
  // effect regions scaled, in one undo step.
  void ResizeSelectedImage();
  // The "Change Image" commands (Sender's tag: 0 from a file, 1 from the clipboard, 2 the resize), for one
  // selected picture.
  void actImageModExecute(QObject* sender);

  // --- The toolbar's insert group, the gallery and the format painter ---
  // The views' object drag and drop: items of the gallery's lists.
  void GalleryDragOver(TComponent* Sender, const TDragObject& Data, const TPointF& Point, TDragOperation& Operation);
  void GalleryDragDrop(TComponent* Sender, const TDragObject& Data, const TPointF& Point);
  // The insert group of the toolbar and its two menus, told apart by tag.
  void btnInsertClick(QObject* Sender);
  // The gallery's callbacks with the chosen object.
  void DoInsertFavoriteClick(TVEKObject* Sender);
  void DoInsertShapeClick(TVEKObject* Sender);
  // Opens a menu under a control of the window (at its bottom-left corner).
  void PopupMenuUnder(QMenu* Menu, QWidget* Sender);
  // Where the last PopupMenuUnder opened its menu (screen coordinates).
  QPoint LastMenuPoint() const { return FLastMenuPoint; }
  // The format painter: a click starts it (two within the timer's interval keep it on for several
  // objects), a click while it paints ends it.
  void btnFormatPainterClick();
  void dblClickTimerTimer();
  TTimer* DblClickTimer() const { return FDblClickTimer.get(); }

  // --- The annotation tools: picked by a key or a button, a tool stays picked for the next object of its
  // kind until Esc, another tool or another insertion. Arrow, rectangle, step and text make what the
  // gallery and the text menu make, placed by a drag or a click; blur and pixelate add an effect region to
  // the picture dragged over, as the image panel does. ---
  enum class TTool : uint8_t { None, Arrow, Rectangle, Step, Text, Blur, Pixelate };
  void PickTool(TTool Tool);
  void DropTool();
  TTool Tool() const { return FTool; }
  // The tool of a letter key (A, R, N, T, B, P); None for any other key.
  static TTool ToolOfKey(Word Key);
  // The selection's reports: a placement ended (Placed: the object was put down) or an editor closed; the
  // tool arms again for the next object once the event that reported it is over.
  void ToolInsertEnded(bool Placed);
  void ToolEditClosed();

 private:
  void ArmTool();
  void ScheduleRearm();
  void RegionDrawn(TfrmVIEW* View, const TRectF& Band);
  TVEKObject* ToolSource(const char* Name) const;

  void ShowFavoritesPopup(QWidget* Sender);
  QAction* Action(const QString& name) const;

  QWidget* FWindow;
  TInsertHost FHost;
  std::unique_ptr<TTimer> FDblClickTimer;
  QPoint FLastMenuPoint;
  // Whether the current view had changes before the object now being prepared for placing was made.
  bool FChangesBeforeInsert = false;
  QMenu* popInsertText = nullptr;  // children of the window
  QMenu* popInsertMore = nullptr;
  TTool FTool = TTool::None;
  // The view the tool was picked in; a tool never follows into another tab.
  TGuardedPtr<TfrmVIEW> FToolView;
  // Set while a tool arms itself: the placement it abandons on the way is no reason to drop the tool.
  bool FArming = false;
};
