#pragma once

// The document root: a control sized to the picture that owns every object of the document, parents the
// top-level ones, and holds the document-wide data (settings, colour scheme, style sheet, background, frames,
// picture registry).

#include "engine/model/base.h"
#include "engine/model/canvas_config.h"
#include "platform/geometry.h"
#include "platform/types.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class TBitmap;
class TCanvas;
class TMemoryStream;
class TStream;
class TStringList;
class TVEKObject;

// Last frame arrangement of a canvas; stored by ordinal.
enum class TVEKFrameAlign : uint8_t {
  fmNone,
  fmGrid,
  fmZigZag,
  fmHorizontal,
  fmHorizontalSpaced,
  fmVertical,
  fmVerticalSpaced,
  fmSpiralOut,
  fmSpiralIn
};

// The style sheet that new and cleared canvases get. The console programs keep the built-in text; the editor
// replaces it at start-up.
QString DefaultDocumentCSS();
void SetDefaultDocumentCSS(const QString& ACSS);
// The built-in text (CRLF line ends).
QString BuiltInDocumentCSS();

class TVEKCanvas : public TVEKBase {
 public:
  enum class TBackgroundMode : uint8_t { Fill, Tile };
  enum class TBackgroundAudioPlay : uint8_t { Start, Slide2, Autoplay, AutoplayOnly };

  using TOnCanvasMessage = std::function<void(TComponent* Sender, const QString& Text)>;
  using TOnCanvasAutosize = std::function<void(TComponent* Sender, const TRectF& OldRect, const TRectF& NewRect)>;

  explicit TVEKCanvas(TComponent* AOwner);
  // Frees every object of the document (whatever its parent) and the templates, then the document data.
  ~TVEKCanvas() override;

  QString ClassName() const override { return QStringLiteral("TVEKCanvas"); }

  // Frees every child control, empties the registry and the frames list, drops the background picture and
  // audio and resets the settings, the colour scheme and the style sheet. The templates survive.
  void Clear();
  // The settings' defaults (every field but Language, PageScale and PDFSlidesPerPage).
  void InitConfigDefaults();

  // Naming and lookup.
  // AName when no component of the canvas has it; otherwise AName without its trailing digits (the first
  // character always stays) followed by the first free number counting up from their value (1 without).
  QString FindUniqueName(const QString& AName) const;
  // While false, objects made for this canvas stay unnamed until their maker names them: a reader that
  // gives every object the name it read need not find a first one for each. True by default.
  bool NamesNewObjects() const { return FNamesNewObjects; }
  void SetNamesNewObjects(bool Value) { FNamesNewObjects = Value; }
  // The next object made for this canvas is left without a parent, once: a reader that places it in its
  // frame at once would otherwise add it to the canvas and move it. Objects the first one makes for itself
  // join the canvas as always. TakeLeaveNextUnparented answers whether it was asked and clears it.
  void SetLeaveNextUnparented(bool Value) { FLeaveNextUnparented = Value; }
  bool TakeLeaveNextUnparented() { return std::exchange(FLeaveNextUnparented, false); }

  // Frames in slide order; the list does not own them.
  const QList<TVEKObject*>& Frames() const { return FFrames; }
  void AddFrame(TVEKObject* AObject);
  void RemoveFrame(TVEKObject* AObject);
  // Moves one frame and gives the canvas the unscaled size of the frame now first. A bad index raises
  // EListError before anything changes.
  void MoveFrame(Integer oldIndex, Integer newIndex);
  // Puts a frame at Index of the list, taking it from its old place when it has one: appended when Index
  // is not below the count (of the others, for a frame already in the list). Nothing else changes; a
  // negative index changes nothing.
  void PlaceFrame(Integer Index, TVEKObject* AObject);

  // ---- Structure operations (engine/model/canvas_structure.cpp). ----
  // Gives AObject the name NewName and rewrites the references to its old name (AObject's OldName, set by
  // the caller): link targets "#name", animation triggers and the next-frame names. References are
  // rewritten with RenameAllRefs, or for a frame whose name changes other than in letter case. A name that
  // is taken or no identifier raises before anything changes.
  void RenameObject(TVEKObject* AObject, const QString& NewName, bool RenameAllRefs);
  // The nearest group among AObject's parents, passing through other objects; nullptr at the canvas.
  TVEKObject* FindObjectGroup(const TVEKObject* AObject) const;
  // Moves the listed objects that share the first one's parent into a new group at its place; AList then
  // holds only the group.
  void GroupObjects(QList<TVEKObject*>& AList);
  // Dissolves the listed groups (not those inside a listed group) into their parents; AList then holds
  // their former members. Nested groups stay.
  void UngroupObjects(QList<TVEKObject*>& AList, bool Recursive);
  // Moves the entries whose parent is OldParent to NewParent (nullptr: the canvas) keeping their centres,
  // scale and rotation on screen.
  void ChangeParent(const QList<TVEKObject*>& AList, TVEKBase* OldParent, TVEKBase* NewParent);
  // Stores the arrangement and arranges the top-level frames around the origin in slide order.
  void DoFrameAlign(TVEKFrameAlign Value);

  // Picture registry: image name with the object that holds the data (a stream or a drawn object).
  void RegisterImage(const void* AImage, const QString& ImageName);
  void UnregisterImage(const void* AImage);
  struct TImageEntry {
    QString Name;
    const void* Image = nullptr;
  };
  // Sorted by name without regard to case; a name may occur more than once.
  const QList<TImageEntry>& Images() const { return FImages; }
  bool ImagesChanged() const { return FImagesChanged; }
  void SetImagesChanged(bool Value) { FImagesChanged = Value; }

  // Notifications and refresh.
  void DoDrawingChanged(TComponent* Sender);
  // While held (they nest), drawing changes are not reported one by one: the last release reports one,
  // with the canvas as sender, when any came meanwhile. For replays that change thousands of objects,
  // each of which would be reported.
  void HoldDrawingChanges() { ++FDrawingChangesHeld; }
  void ReleaseDrawingChanges();
  // Applies a colour scheme to every top-level object (each passes it on); nothing while loading.
  void DoStylesChanged(TVEKCanvasColorScheme* NewStyle);
  // Refreshes the shadows of the object's tree (the whole canvas for nullptr).
  void UpdateEffects(TVEKBase* AObj = nullptr);
  // Content bounds of the top-level objects (rotated, shadows included); with AdjustSize the canvas takes
  // their size and the objects move so that the content starts at the origin.
  TRectF DoAutosize(bool AdjustSize);
  // Stores the content bounds in AutoSizeRect and reports a change through OnCanvasAutosize.
  void DoCalcSize();
  // Every handle and button size of the editor passes through here.
  Single DpiF(Single Value) const { return Value; }

  // Picture output. Each writes complete encoded pictures into the stream, chosen by SaveFormat's extension
  // (JPEG when empty, BMP in raw-bitmap mode); PNG keeps a transparent background colour transparent.
  // They answer false when painting failed or the sizes or frame indices cannot be rendered; encoder
  // errors reach the caller. A render changes nothing on the canvas or its objects: where it draws, with
  // which matrix and opacity, goes down the tree in its paint context.
  // One frame at its own size, or for an index outside the frames list the whole content at the canvas size.
  bool FetchPreviewImage(Integer Frame, TStream& AStream, const QString& SaveFormat);
  // The entries StartFrame to EndFrame (-1: the whole content), each W x H: side by side in one picture up
  // to 8000 pixels of total width, else one picture each. AResultItems gets one entry per area: the
  // frame's name with the frame, or an empty text.
  bool FetchFramesImages(Integer StartFrame, Integer EndFrame, Integer W, Integer H, TStringList* AResultItems,
                         TStream& AResultStream, bool SaveRawBitmap, const QString& SaveFormat);
  // The part of the canvas an entry shows (a frame, or -1 for the whole content), before the frame's
  // turn is undone; empty when there is nothing to show.
  TRectF EntrySourceRect(Integer Index);
  // One entry (a frame, or -1 for the whole content) rendered W x H straight into ABitmap, opaque, as
  // FetchFramesImages draws it, without encoding it.
  bool FetchFrameBitmap(Integer Frame, Integer W, Integer H, TBitmap& ABitmap);
  // The listed objects in one picture as large as their painted area; nothing for an empty list.
  bool FetchSelectedObjects(Integer W, Integer H, const QList<TVEKObject*>& AList, TStream& AResultStream,
                            bool SaveRawBitmap, const QString& SaveFormat);
  // Where the background picture lies for a view: the picture point shown at the view's centre and the
  // picture's scale. Both stay as they are without a background picture.
  void CalcBackground(const TPointF& ViewportSize, const TPointF& CanvasSize, const TPointF& CanvasCenter,
                      Single CanvasScale, TPointF& BackgroundCenter, Single& BackgroundScale) const;
  // The background colour over ACanvasRect, then the background picture placed by CalcBackground's
  // results and turned by RotationAngle about the rectangle's centre.
  void PaintBackground(TCanvas* ACanvas, const TRectF& ACanvasRect, Single CanvasScale, Single BackgroundScale,
                       Single RotationAngle, const TPointF& BackgroundCenter);
  // As above at the given canvas opacity instead of the canvas's own (the renders draw the whole content
  // at half opacity).
  void PaintBackground(TCanvas* ACanvas, const TRectF& ACanvasRect, Single CanvasScale, Single BackgroundScale,
                       Single RotationAngle, const TPointF& BackgroundCenter, Single CanvasOpacity) const;
  // The picture tile mode shows: the background picture repeated over the canvas size times
  // BackgroundSize; nullptr without a background picture.
  std::unique_ptr<TBitmap> MakeTileBackgroundImage() const;

  // Document data.
  Integer ScreenDPI() const { return FScreenDPI; }
  void SetScreenDPI(Integer Value);
  TVEKCanvasConfig* Config() { return FConfig.get(); }
  const TVEKCanvasConfig* Config() const { return FConfig.get(); }
  TVEKCanvasColorScheme* ColorScheme() { return FColorScheme.get(); }
  const TVEKCanvasColorScheme* ColorScheme() const { return FColorScheme.get(); }
  TStringList* CSS() { return FCSS.get(); }
  const TStringList* CSS() const { return FCSS.get(); }
  TAlphaColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TAlphaColor Value);
  const QString& BackgroundImageName() const { return FBackgroundImageName; }
  void SetBackgroundImageName(const QString& Value) { FBackgroundImageName = Value; }
  TBitmap* BackgroundImage() { return FBackgroundImage.get(); }
  const TBitmap* BackgroundImage() const { return FBackgroundImage.get(); }
  TMemoryStream* BackgroundImageData() { return FBackgroundImageData.get(); }
  const TMemoryStream* BackgroundImageData() const { return FBackgroundImageData.get(); }
  TBitmap* TileBackgroundImage() { return FTileBackgroundImage.get(); }
  const TBitmap* TileBackgroundImage() const { return FTileBackgroundImage.get(); }
  // The canvas takes ownership (and frees a previous tile bitmap).
  void SetTileBackgroundImage(TBitmap* Value);
  TBackgroundMode BackgroundMode() const { return FBackgroundMode; }
  void SetBackgroundMode(TBackgroundMode Value) { FBackgroundMode = Value; }
  Single BackgroundSize() const { return FBackgroundSize; }
  void SetBackgroundSize(Single Value) { FBackgroundSize = Value; }
  Integer BackgroundDistance() const { return FBackgroundDistance; }
  void SetBackgroundDistance(Integer Value) { FBackgroundDistance = Value; }
  Single BackgroundOpacity() const { return FBackgroundOpacity; }
  void SetBackgroundOpacity(Single Value) { FBackgroundOpacity = Value; }
  const QString& BackgroundAudioName() const { return FBackgroundAudioName; }
  void SetBackgroundAudioName(const QString& Value) { FBackgroundAudioName = Value; }
  TMemoryStream* BackgroundAudioData() { return FBackgroundAudioData.get(); }
  const TMemoryStream* BackgroundAudioData() const { return FBackgroundAudioData.get(); }
  Integer BackgroundAudioVolume() const { return FBackgroundAudioVolume; }
  void SetBackgroundAudioVolume(Integer Value) { FBackgroundAudioVolume = Value; }
  TBackgroundAudioPlay BackgroundAudioStart() const { return FBackgroundAudioStart; }
  void SetBackgroundAudioStart(TBackgroundAudioPlay Value) { FBackgroundAudioStart = Value; }
  bool BackgroundAudioLoop() const { return FBackgroundAudioLoop; }
  void SetBackgroundAudioLoop(bool Value) { FBackgroundAudioLoop = Value; }
  TStringList* CustomScripts() { return FCustomScripts.get(); }
  const TStringList* CustomScripts() const { return FCustomScripts.get(); }
  // Container of template objects: owned by the canvas but no child of it, so no walk over the canvas's
  // children visits it and it is never painted.
  TVEKBase* Templates() { return FTemplates; }
  const TVEKBase* Templates() const { return FTemplates; }
  bool PaintingPreview() const { return FPaintingPreview; }
  void SetPaintingPreview(bool Value) { FPaintingPreview = Value; }
  const TRectF& AutoSizeRect() const { return FAutoSizeRect; }
  Integer SnapOptions() const { return FSnapOptions; }
  void SetSnapOptions(Integer Value) { FSnapOptions = Value; }
  Integer SnapGridSize() const { return FSnapGridSize; }
  void SetSnapGridSize(Integer Value) { FSnapGridSize = Value; }
  TVEKFrameAlign FrameAlign() const { return FFrameAlign; }
  // Stores only; arranging is a separate operation.
  void SetFrameAlign(TVEKFrameAlign Value) { FFrameAlign = Value; }

  // Events. OnCanvasMessage is for hosts; nothing in the model raises it.
  TOnCanvasMessage OnCanvasMessage;
  std::function<void(TComponent* Sender)> OnDrawingChanged;
  TOnCanvasAutosize OnCanvasAutosize;

 private:
  // Draws one entry (a frame, or -1 for the whole content) into the area D of the bitmap; false when
  // nothing could be drawn.
  bool PaintEntry(TBitmap& ABitmap, Integer Index, const TRectF& D);

  Integer FScreenDPI = 96;
  std::unique_ptr<TVEKCanvasConfig> FConfig;
  std::unique_ptr<TVEKCanvasColorScheme> FColorScheme;
  std::unique_ptr<TStringList> FCSS;
  TAlphaColor FBackgroundColor = 0xFFFFFFFF;
  QString FBackgroundImageName;
  std::unique_ptr<TBitmap> FBackgroundImage;
  std::unique_ptr<TMemoryStream> FBackgroundImageData;
  std::unique_ptr<TBitmap> FTileBackgroundImage;
  TBackgroundMode FBackgroundMode = TBackgroundMode::Fill;
  Single FBackgroundSize = 2.0f;
  Integer FBackgroundDistance = 40;
  Single FBackgroundOpacity = 1.0f;
  QString FBackgroundAudioName;
  std::unique_ptr<TMemoryStream> FBackgroundAudioData;
  Integer FBackgroundAudioVolume = 100;
  TBackgroundAudioPlay FBackgroundAudioStart = TBackgroundAudioPlay::Start;
  bool FBackgroundAudioLoop = true;
  QList<TVEKObject*> FFrames;
  QList<TImageEntry> FImages;
  std::unique_ptr<TStringList> FCustomScripts;
  TVEKBase* FTemplates = nullptr;
  bool FPaintingPreview = false;
  bool FImagesChanged = true;
  TRectF FAutoSizeRect;
  Integer FSnapOptions = 0;
  Integer FSnapGridSize = 0;
  TVEKFrameAlign FFrameAlign = TVEKFrameAlign::fmNone;
  bool FNamesNewObjects = true;
  bool FLeaveNextUnparented = false;
  int FDrawingChangesHeld = 0;
  bool FDrawingChangedWhileHeld = false;
};
