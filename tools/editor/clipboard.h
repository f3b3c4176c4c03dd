#pragma once

// The clipboard commands: Cut, Copy, Copy as Image, Paste and Paste as New Image, routed to the focused
// edit box, rich-text editor or in-place editor before the view's canvas; the private object format with
// its placement and naming; the clipboard picture New offers; and the readers of what other programs put
// there (a file, SVG, HTML and its first picture).

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
class TMemoryStream;
class TStream;
class TfrmVIEW;

// What the clipboard commands need of the window.
struct TClipboardHost {
  std::function<TfrmVIEW*()> CurrentView;
  // The inserters of the current view.
  std::function<void(bool replace)> PasteImage;
  std::function<bool(TMemoryStream& stream, const QString& fileName, bool replace, bool resizePrompt)> InsertImage;
  std::function<void(const QString& text, bool isHTML, bool immediate, bool startEditing)> InsertText;
  // A project named on the clipboard opens in a tab.
  std::function<void(const QString& fileName)> OpenFile;
  // A new picture tab from the file or the stream ("Image1" for a stream); true when it opened.
  std::function<bool(const QString& fileName, TStream* stream, bool addToRecent)> OpenPicture;
  std::function<void()> UpdateFindWindow;
  // The commands follow the view (a new picture tab was marked changed).
  std::function<void(TfrmVIEW* view)> CommandsFollow;
  std::function<void()> StopAnimating;
};

class TMainClipboard : public QObject {
 public:
  // The commands are children of Window; its focused control decides where Copy, Cut and Paste go.
  TMainClipboard(QWidget* window, TClipboardHost host);

  // actCut, actCopy, actCopyImage, actPaste and actPasteNew in the window's command table.
  void RegisterActions();
  // The editor's formats with the clipboard while the window lives.
  void RegisterFormats();
  void UnregisterFormats();

  void Cut();
  void Copy();
  void CopyImage();
  void Paste();
  void PasteNew();
  // New with a picture on the clipboard (and the setting on): the offer to start from it; true when the
  // user took it (the picture tab then opened or failed as its load says).
  bool OfferOnNew();
  // Stops a preview and enables "Paste as New Image" for a picture, a picture file or HTML.
  void CheckFormat();

  // Whether the clipboard holds an SVG document (its own format, or SVG source as text); AStream, when
  // given, receives the document.
  bool GetClipboardSvg(TStream* AStream);
  // The accepted file on the clipboard (AllTypes: projects and SVG as well as bitmaps), the marker
  // ClipboardHtmlMarker() when only HTML is there, else empty.
  void GetClipboardFileName(QString& AName, bool AllTypes);
  // The first picture of the clipboard HTML that decodes (data: addresses and local files only); AStream
  // is left empty when there is none.
  void GetClipboardHtmlImage(TMemoryStream& AStream);
  // The clipboard HTML between its fragment markers, made safe as the rich-text editor's paste does.
  void GetClipboardHtmlFragment(QString& AHtml);

 private:
  // Who takes Copy, Cut and Paste: the first that applies of a focused edit box or memo, the focused
  // rich-text editor, an open in-place editor, the view's canvas; None without a focused control.
  enum class TClipboardTarget : uint8_t { None, EditBox, SceneEditor, InplaceEditor, Canvas };
  enum class TClipboardCommand : uint8_t { Copy, Cut, Paste };
  TClipboardTarget ClipboardTarget(TfrmVIEW* view) const;
  // Runs the command on a control target; false for the canvas and None.
  bool RouteClipboardCommand(TfrmVIEW* view, TClipboardCommand command);
  void CopyObjectsToClipboard(TfrmVIEW* view);
  // The objects of the private format into the view's first frame, in one undo step; false when the
  // data held none.
  bool PastePrivateObjects(TfrmVIEW* view);
  void PasteOnCanvas(TfrmVIEW* view);
  // The new picture of a paste as new image or of New: marked changed, the commands follow.
  void PictureOpened();

  QWidget* FWindow;
  TClipboardHost FHost;
  bool FFormatsRegistered = false;
};
