#pragma once

// The document view: one document shown in a tab. The view is the host widget itself; it owns the canvas,
// the selection laid over it (and through the selection the undo stack), places the canvas in a view area
// that zooms, pans and turns, at once or animated, keeps its scroll bars in step, and shows one frame of
// the document with the others dimmed over a checkerboard or the canvas's background colour, with the
// background picture on a layer of its own. It never calls the main window: it reports through its events,
// and the main window drives it through the operations and properties below.
//
// Control tree: the form's root holds FormLayout (scaled for the screen DPI), which holds the two
// checkerboards, View (the view area) and the scroll bars with their corner panel. View holds CanvasHost,
// a 1 x 1 layout at the centre of the view area whose rotation is the view rotation; CanvasHost holds the
// background layer CNVBackground, the canvas CNV and the selection Selector, in that order.

#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/types.h"
#include "platform_host/scene_host.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TBitmap;
class TCanvas;
class TControl;
class TFloatAnimation;
class TAnimation;
class TLayout;
class TPanel;
class TRectangle;
class TScrollBar;
class TStream;
class TStringList;
class TTimer;
class TVEKBase;
class TVEKCanvas;
class TVEKObject;
class TVEKSelection;

class TfrmVIEW : public TSceneHost, public TComponent {
 public:
  using TNotifyEvent = std::function<void(TComponent* Sender)>;
  using TSelectionChangedEvent = std::function<void(TComponent* Sender, Word Scope)>;
  using TSelectionActionEvent = std::function<void(TComponent* Sender, Word Action, const TPoint& Data)>;
  using TOnCanvasMessage = std::function<void(TComponent* Sender, const QString& Text)>;
  using TKeyEvent = std::function<void(TComponent* Sender, Word& Key, QChar& KeyChar, TShiftState Shift)>;
  using TOnDragDropFile = std::function<bool(TComponent* Sender, const QString& Filename)>;
  using TDragOverEvent =
      std::function<void(TComponent* Sender, const TDragObject& Data, const TPointF& Point, TDragOperation& Operation)>;
  using TDragDropEvent = std::function<void(TComponent* Sender, const TDragObject& Data, const TPointF& Point)>;

  // The zoom always lies within these limits.
  static constexpr Single MinZoom = 0.02f;
  static constexpr Single MaxZoom = 10.0f;

  // Builds the view for a screen DPI (CreateDpi).
  TfrmVIEW(TComponent* AOwner, Integer AScreenDPI);
  // CreateDpi, then a canvas of the size; with an undo file name the selection gets an undo stack recording
  // into that file (CreateSize).
  TfrmVIEW(TComponent* AOwner, Integer Width, Integer Height, Integer AScreenDPI, const QString& UndoFile);
  static TfrmVIEW* CreateDpi(TComponent* AOwner, Integer AScreenDPI) { return new TfrmVIEW(AOwner, AScreenDPI); }
  static TfrmVIEW* CreateSize(TComponent* AOwner, Integer Width, Integer Height, Integer AScreenDPI,
                              const QString& UndoFile) {
    return new TfrmVIEW(AOwner, Width, Height, AScreenDPI, UndoFile);
  }
  // Frees the kept file stream and the temporary-file list, then the controls.
  ~TfrmVIEW() override;

  QString ClassName() const override { return QStringLiteral("TfrmVIEW"); }

  // ---- The document. ----
  // The document's path; setting it makes the window title the path's last element.
  const QString& Filename() const { return FFilename; }
  void SetFilename(const QString& Value);
  // A stream kept open on the document file. The view owns it; a new one (or nullptr) frees the previous
  // one and clears FileReadonly.
  TStream* Filestream() const { return FFileStream.get(); }
  void SetFilestream(std::unique_ptr<TStream> Value);
  bool FileReadonly() const { return FFileReadonly; }
  void SetFileReadonly(bool Value) { FFileReadonly = Value; }
  // Files the main window deletes when the view goes.
  TStringList& TemporaryFiles() { return *FTemporaryFiles; }
  // Unsaved changes. Setting true reports a drawing change, unless a view animation runs.
  bool AnyChanges() const { return FAnyChanges; }
  void SetAnyChanges(bool Value);
  // The changes flag from before the object waiting to be placed was made: an abandoned placement puts it
  // back, since making the hidden object counted as a change.
  void KeepChangesForPlacement(bool Before) { FChangesBeforePlacement = Before ? 1 : 0; }
  // The document is a screenshot (a capture or an opened bitmap): new annotations start with the look that
  // reads on screenshots.
  bool Screenshot() const { return FScreenshot; }
  void SetScreenshot(bool Value) { FScreenshot = Value; }
  // A zoom, pan or rotation animation of the view runs.
  bool Animating() const { return FAnimating; }
  Integer ScreenDPI() const;
  void SetScreenDPI(Integer Value);
  void SetSize(Single AWidth, Single AHeight, bool Silent);

  // ---- Actions. ----
  // The selection's action event, and the view's own actions: 7 brings the selection into view, 21 with
  // a non-zero X is deferred by UpdateFramesTimer, 23 rebuilds the background; the rest go on.
  void DoSelectionAction(TComponent* Sender, Word Action, const TPoint& Data);
  // A deferred action 21 (the panels call it after changes that may concern frames).
  void SelectionDelayedUpdate();
  // The shadow effects are rebuilt TimeOut milliseconds from now (restarting a pending request).
  void ScheduleUpdateEffects(Integer TimeOut);
  void ViewSetCursor(TCursor ACursor);
  TCursor CurrentCursor() const { return FCurrentCursor; }

  // ---- Zoom, pan and rotation. Animate is a duration in seconds, 0 applies at once. ----
  void SetCanvas(Single NewZoom, Single NewRotation, const TPointF& NewCenterAt, Single Animate);
  // A value outside the zoom limits is ignored.
  void SetZoom(Single Value, Single Animate);
  void SetCenter(const TPointF& ACanvasCenter, Single Animate);
  void SetRotation(Single Value, Single Animate);
  Single GetZoom() const;
  // The canvas point shown at the centre of the view area.
  TPointF GetCenter() const;
  Single GetRotation() const;
  TPointF CanvasScale() const;
  void SetCanvasScale(const TPointF& Value);
  // One zoom step that keeps the canvas point at Offset from the current centre (canvas units) in place.
  void ChangeZoom(bool Increase, const TPointF& Offset, Single Animate);
  // The zoom that fits a w x h area into the view area less margin on each side.
  Single FitZoom(Single w, Single h, Single margin) const;
  // Fits the selection (the view's own), a drawing object, or the whole canvas (nullptr) into the view.
  void IntoView(TControl* AObject, bool ChangeScale, bool ChangeRotation, bool ChangeCenter, bool Animate);
  // The object at the current zoom takes less than 80 % of the view area, whichever side limits.
  bool IsInView(const TControl* AObject) const;
  void StopAnimations();
  Single CanvasMinZoom() const { return FCanvasMinZoom; }
  // The zoom follows the shown frame when the view is resized.
  bool AutoZoom() const { return FAutoZoom; }
  void SetAutoZoom(bool Value) { FAutoZoom = Value; }
  bool SlippyCanvas() const { return fSlippyCanvas; }
  void SetSlippyCanvas(bool Value);
  bool MouseRotate() const { return FMouseRotate; }
  void SetMouseRotate(bool Value) { FMouseRotate = Value; }
  void UpdateScrollbars();
  void ScrollChange(TScrollBar* Sender);
  void CanvasMouseWheel(TControl* Sender, TShiftState Shift, Integer WheelDelta, bool& Handled);
  void CanvasAutosize(TComponent* Sender, const TRectF& OldRect, const TRectF& NewRect);
  // Moves and sizes the form and lays out the view area in it.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);

  // ---- Frames and background. ----
  // -1 shows the whole canvas; an index outside the frames list does too.
  Integer FrameIndex() const { return FFrameIndex; }
  void SetFrameIndex(Integer Value);
  bool FrameIndexFixed() const { return FFrameIndexFixed; }
  void SetFrameIndexFixed(bool Value) { FFrameIndexFixed = Value; }
  // Dims and disables the frames under Base but the shown one and the selected ones.
  void EnableFrames(TVEKBase* Base);
  // 0 none, 1 the light, 2 the dark checkerboard.
  Word CheckeredBackground() const { return FCheckeredBackground; }
  void SetCheckeredBackground(Word Value);
  void UpdateBackground();
  void UpdateBackgroundSize();
  void CanvasPaintBackground(TControl* Sender, TCanvas* Canvas, const TRectF& ARect);
  // The checkerboard tile of a kind (1 light, 2 dark), made in code.
  static std::unique_ptr<TBitmap> MakeCheckerTile(Word Kind);

  // ---- Mouse, keys and drops on the view area and the canvas. ----
  void CanvasMouseDown(TControl* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
  void CanvasMouseMove(TControl* Sender, TShiftState Shift, float X, float Y);
  void CanvasMouseUp(TControl* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
  void CanvasDragOver(TControl* Sender, const TDragObject& Data, const TPointF& Point, TDragOperation& Operation);
  void CanvasDragDrop(TControl* Sender, const TDragObject& Data, const TPointF& Point);
  void FormKeyDown(TComponent* Sender, Word& Key, QChar& KeyChar, TShiftState Shift);
  void FormKeyUp(TComponent* Sender, Word& Key, QChar& KeyChar, TShiftState Shift);

  // ---- Controls. ----
  TLayout* FormLayout = nullptr;
  TLayout* View = nullptr;
  TScrollBar* VScroll = nullptr;
  TScrollBar* HScroll = nullptr;
  TPanel* pnlBottomRightFill = nullptr;
  TRectangle* rectCheckeredBackgroundLight = nullptr;
  TRectangle* rectCheckeredBackgroundDark = nullptr;
  TTimer* UpdateEffectsTimer = nullptr;
  TTimer* UpdateFramesTimer = nullptr;
  TLayout* CanvasHost = nullptr;
  TLayout* CNVBackground = nullptr;
  TVEKCanvas* CNV = nullptr;
  TVEKSelection* Selector = nullptr;

  // ---- Events. ----
  TNotifyEvent OnDrawingChanged;
  TNotifyEvent OnCanvasZoomChanged;
  TSelectionChangedEvent OnSelectionChanged;
  TSelectionActionEvent OnSelectionAction;
  TOnCanvasMessage OnCanvasMessage;
  TKeyEvent OnGlobalKeyDown;
  TOnDragDropFile OnDragOverFile;
  TOnDragDropFile OnDragDropFile;
  TDragOverEvent OnDragOverObject;
  TDragDropEvent OnDragDropObject;
  // While set, a left drag on the canvas draws a rectangle for a tool instead of selecting, and hands it
  // over (form coordinates) when the button goes up; a click draws nothing.
  std::function<void(TfrmVIEW* Sender, const TRectF& Band)> OnRegionDrawn;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls(Integer AScreenDPI);
  void CreateAnimations();
  TFloatAnimation* NewAnimation(const QString& Property, std::function<float()> Getter,
                                std::function<void(float)> Setter);
  void AnimationProcess(TAnimation* A);
  void AnimationFinish(TAnimation* A);
  void StartAnimation(TFloatAnimation* A, float StopValue, Single Duration);
  void DrawingChanged(TComponent* Sender);
  void UpdateFramesTimerTimer();
  void UpdateEffectsTimerTimer();
  void CanvasResize();
  // The scale of the form's window in logical pixels (always 1: Qt scales to the device).
  Single FormScale() const;
  bool FormLayoutInForm() const;
  // The layout of the view area for a form of that size.
  void LayoutForm(Integer AWidth, Integer AHeight);
  // The content box in view-area coordinates (unturned), and grown into the scrollable area.
  TRectF ScrollContentRect() const;
  TRectF ScrollAreaRect(const TRectF& Content) const;
  // The shown frame, nullptr for the whole canvas.
  TVEKObject* ShownFrame() const;

  // ---- Mouse, keys and drops on the canvas (document_view_mouse.cpp, document_view_drop.cpp). ----
 public:
  // The frontmost visible, unlocked drawing object under the form point P among AParent's descendants.
  TVEKObject* FindObject(TControl* AParent, const TPointF& P) const;
  // The selection-move target Q (canvas units) pulled onto object corners, the grid or frame edges:
  // Options holds the canvas's snap bits, or -1 for whole canvas units.
  TPointF SnapMovePosition(const TPointF& Q, Integer Options);

 private:
  TVEKObject* PressedObject(const TPointF& P, bool DoubleClick);
  void PressObject(TVEKObject* H, TShiftState Shift, const TPointF& CanvasPoint);
  void PaintFormat(TVEKObject* Source);
  void StartDashRect(const TPointF& CanvasPoint, bool MoveObject);
  void TrackDashRect(TShiftState Shift, const TPointF& CanvasPoint);
  void EndDashRect();
  void BandSelect(TControl* AParent, const TRectF& Band);
  void ShowFrame(Integer Index);
  // The band's corners in form coordinates, as the user drew them.
  TPointF fBandFrom, fBandTo;
  // The object being placed as it was prepared, and whether the press has become a drag: a plain click
  // places it so at the click, inside its parent.
  void PlaceAtClick(TVEKObject& O);
  TPointF fInsertSize;
  Single fInsertAngle = 0;
  bool fInsertDragged = false;
  // The band being drawn is for OnRegionDrawn.
  bool fRegionBand = false;

  // The root of the control tree: the form's client area.
  TLayout* FForm = nullptr;
  QString FFilename;
  std::unique_ptr<TStream> FFileStream;
  bool FFileReadonly = false;
  bool FScreenshot = false;
  std::unique_ptr<TStringList> FTemporaryFiles;
  bool FAnyChanges = false;
  // -1 when no placement is pending, else the changes flag from before it.
  int FChangesBeforePlacement = -1;
  bool FAnimating = false;
  bool FIsUpdating = false;
  TCursor FCurrentCursor = cursors::crDefault;
  Single FCanvasMinZoom = 0.1f;
  bool fSlippyCanvas = false;
  bool FMouseRotate = true;
  bool FAutoZoom = false;
  Integer FFrameIndex = -1;
  bool FFrameIndexFixed = false;
  Word FCheckeredBackground = 0;
  bool fCanvasMoving = false;
  TPointF fCanvasMovePosStart;
  bool FDestroying = false;

  TFloatAnimation* fCanvasHostRotationAnimation = nullptr;
  TFloatAnimation* fCanvasScaleXAnimation = nullptr;
  TFloatAnimation* fCanvasScaleYAnimation = nullptr;
  TFloatAnimation* fCanvasPosXAnimation = nullptr;
  TFloatAnimation* fCanvasPosYAnimation = nullptr;
  TFloatAnimation* fCanvasBackgroundScaleXAnimation = nullptr;
  TFloatAnimation* fCanvasBackgroundScaleYAnimation = nullptr;
  TFloatAnimation* fCanvasBackgroundPosXAnimation = nullptr;
  TFloatAnimation* fCanvasBackgroundPosYAnimation = nullptr;
  std::vector<TFloatAnimation*> FAnimations;

  // What the background layer's picture was made from, so that it is made again only after a change.
  struct TBackgroundKey {
    qint64 Picture = 0;
    int Mode = -1;
    Single Size = 0;
    TSizeF CanvasSize;
    bool operator==(const TBackgroundKey&) const = default;
  };
  TBackgroundKey FBackgroundKey;
  // A tile bitmap too large to make at full size, made smaller and drawn stretched (the canvas keeps none
  // then, so that its own renders still draw the background at full size).
  std::unique_ptr<TBitmap> FReducedTile;
  std::unique_ptr<TBitmap> FCheckerLight, FCheckerDark;
};
