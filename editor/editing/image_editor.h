#pragma once

// The picture editor: the whole uncropped picture laid over the canvas, with the kept part at full
// strength and the rest faint. Three modes: Crop (a frame marks the kept rectangle and the picture slides
// under it; a crop shape may cut the kept part further), Effect (the picture's effect regions are
// selected, moved, resized, stacked, deleted, copied and pasted) and Skew (four handles pull the corners
// of the kept part inwards). Apply writes everything into the picture in one undo step and keeps the kept
// part where the frame shows it on the screen.
//
// Coordinates: the editor's local rectangle is the whole picture, so the editor point (x, y) is the pixel
// (x * bitmap width / Width, y * bitmap height / Height) of the edit bitmap. Rectangles passed in and out
// are in pixels; frame and handle positions are in editor units.

#include "editor/editing/inplace_editor.h"
#include "engine/model/image_effects.h"
#include "platform/path_data.h"
#include "platform/selection.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class TBitmap;
class TVEKImage;
class TVEKImageEditor;

// "Drag corner points to change clipping rectangle"
QString SImageEditorCropHint();

// The clipboard format of copied effect regions: one image-effect list.
QString ImageEffectsClipboardFormat();
// Registers the format with the clipboard service in use (nothing without one); the program calls it at
// start, and the unregistering one at its end.
void RegisterImageEffectsClipboardFormat();
void UnregisterImageEffectsClipboardFormat();

enum class TVEKSelectionRole : uint8_t { CropSelection, EffectSelection, SkewSelection };

// A round handle of the editor: a skew corner, or the magnifier's centre on the region frame.
class TVEKImageEditorSelectionPoint : public TSelectionPoint {
 public:
  TVEKImageEditorSelectionPoint(TVEKImageEditor* AEditor, TControl* AParent);
  QString ClassName() const override { return QStringLiteral("TVEKImageEditorSelectionPoint"); }

  TVEKSelectionRole Role = TVEKSelectionRole::SkewSelection;
  // 0 top left, 1 top right, 2 bottom right, 3 bottom left.
  Word Corner = 0;
  // A skew corner: its inset from the crop frame's corner, inwards, in per cent of the frame's width and
  // height. The centre handle: the source offset from the frame's centre in per cent of its size.
  TPointF PointValue;

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

 private:
  TVEKImageEditor* fEditor;
};

// The crop frame (the picture slides under a body drag) and the region frame (a body drag moves it).
class TVEKImageEditorSelection : public TSelection {
 public:
  TVEKImageEditorSelection(TVEKImageEditor* AEditor, TVEKSelectionRole ARole);
  QString ClassName() const override { return QStringLiteral("TVEKImageEditorSelection"); }

  TVEKSelectionRole Role() const { return fRole; }
  void SetRole(TVEKSelectionRole Value);
  // The magnifier's centre handle (region frame), created hidden with the frame.
  TVEKImageEditorSelectionPoint* CenterPoint() const { return fCenterPoint; }
  // Puts the centre handle where its PointValue says, relative to the frame's size.
  void PlaceCenterPoint();

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

 private:
  TVEKImageEditor* fEditor;
  TVEKSelectionRole fRole;
  TVEKImageEditorSelectionPoint* fCenterPoint = nullptr;
  TRectF fMyOldRect;  // the bounds at the last press or drag step
  TRectF fPressRect;  // the bounds at the press
  TPointF fMyDownPos;
  bool fPressed = false;
};

class TVEKImageEditor : public TVEKCustomInplaceEditor {
 public:
  enum class TImageEditMode : uint8_t { Crop, Effect, Skew };

  // AOwner's one object is a picture whose image data decodes; raises EInvalidOperation otherwise.
  explicit TVEKImageEditor(TVEKSelection* AOwner);
  ~TVEKImageEditor() override;
  QString ClassName() const override { return QStringLiteral("TVEKImageEditor"); }

  // ---- Virtual operations. ----
  void Changed(TComponent* Sender) override;
  void HandleKey(Word& Key, TShiftState Shift, bool& Handled) override;
  // After a zoom or a scroll: the whole picture about the picture's kept part at the shown scale again,
  // the crop frame, the regions and the skew insets kept in pixels.
  void AdjustSizeAndPosition() override;
  bool CanExecute(TVEKEditorCommand ACommand, NativeInt AData) override;
  void Command(TVEKEditorCommand ACommand, NativeInt AData) override;
  bool ApplyChanges() override;
  void CancelEdit() override;

  // ---- Modes, crop and skew. ----
  TImageEditMode ImageEditMode() const { return fImageEditMode; }
  void SetImageEditMode(TImageEditMode AMode);
  // Pixels; (0, 0, 0, 0) is the whole picture.
  void SetClipRect(const TRectF& ARect);
  TRectF GetClipRect() const;
  // The editor's own crop shape (the caller must not free it).
  const TPathData& GetClipShape() const { return fClipShape; }
  // Top left, top right, bottom right, bottom left (missing ones count as (0, 0)).
  void SetSkewPoints(const std::vector<TPointF>& ASkewPoints);
  void UpdateSkew();
  // Only in Crop mode: a copy of the path, or nullptr to remove the shape and reset the frame.
  void ApplyCropShape(const TPathData* APath);
  Integer BorderRadius() const { return fBorderRadius; }
  void SetBorderRadius(Integer Value) { fBorderRadius = Value; }
  const TBitmap& EditBitmap() const { return *fEditBitmap; }
  const TBitmap* SkewBitmap() const { return fSkewBitmap.get(); }
  TVEKImage* Picture() const;

  // ---- Effect regions. ----
  // The editor's own copies in drawing order; the image panel may add to it (and select what it adds).
  QList<TVEKImageEffect*>& ImageEffects() { return fImageEffects; }
  QList<TVEKImageEffect*>& ImageEffectsSelected() { return fImageEffectsSelected; }
  void DisplaySelection();
  // Pixels of the edit bitmap.
  void SelectEffectAtPos(const TPointF& P);
  void SelectEffectInRect(const TRectF& ARect);
  void SelectAll();
  void DeleteSelection();
  void CopySelection();
  void PasteSelection();
  // By whole pixels, kept inside the picture.
  void MoveSelection(Integer X, Integer Y);
  // One step in the drawing order: Z above 0 towards the top, below 0 towards the bottom.
  void MoveSelection(Integer Z);
  void SizeSelection(Integer X, Integer Y);
  bool UpdateImageEffects(bool Reload);
  // Steps through the editor's history; at its first state Undo closes without applying.
  void UndoSelection();
  void RedoSelection();
  // A change of the region frame (editor units) carried over to the selected regions.
  void EffectSelectionChanged(TVEKImageEditorSelection* ASelection, const TRectF& OldRect, const TRectF& NewRect);
  // The index below which no region steps back: the Contrast and Saturation regions at the bottom.
  int BackwardLimit() const;

  // ---- Parts, for the panel and the tests. ----
  TVEKImageEditorSelection* ClipSelection() const { return fClipSelection; }
  TVEKImageEditorSelection* EffectSelection() const { return fEffectSelection; }
  TVEKImageEditorSelectionPoint* SkewPoint(int Index) const { return fSkewPoints[size_t(Index)]; }
  // The clipboard token of this picture.
  Integer Token() const;
  // Records the state for Undo when it differs from the last one recorded.
  void RecordState();

  // Editor units per pixel.
  Single ScaleX() const;
  Single ScaleY() const;
  TRectF PixelsToEditor(const TRectF& R) const;
  TRectF EditorToPixels(const TRectF& R) const;

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

 protected:
  void Paint(const TPaintContext& Context) override;

 private:
  friend class TVEKImageEditorSelection;
  friend class TVEKImageEditorSelectionPoint;

  // What Undo gives back.
  struct TEditState {
    std::vector<TVEKImageEffect> Effects;
    TRectF Crop;  // pixels
    TPathData ClipShape;
    Integer Radius = 0;
    std::array<TPointF, 4> Skew;
    bool operator==(const TEditState& o) const;
  };

  // The whole picture about the picture's own kept part: size, rotation centre and the position that
  // puts the editor's local origin on the picture's local point Origin.
  void PlaceOverPicture(const TPointF& Origin);
  // The picture-local point on which the editor's origin lies when the picture's kept part is shown
  // where the picture is.
  TPointF PictureOrigin() const;
  void PlaceSkewHandles();
  void SetCropFrame(const TRectF& EditorRect);
  // A skew handle dragged to P (editor units): the ordering rules and its new inset.
  void TrackSkewPoint(TVEKImageEditorSelectionPoint* Handle, TPointF& P);
  // A body drag of the crop frame: the picture slides under it.
  void SlideCropFrame(TVEKImageEditorSelection* Frame, TPointF& DownPos, const TPointF& Point);
  void CenterPointReleased();
  TEditState CurrentState() const;
  void RestoreState(const TEditState& State);
  void ClearRegions();
  void RepaintEditor();
  void ContextMenuAt(const TPointF& Local);

  TImageEditMode fImageEditMode = TImageEditMode::Crop;
  bool fSelectedVisible = true;
  std::unique_ptr<TBitmap> fEditBitmap;
  std::unique_ptr<TBitmap> fSkewBitmap;
  QList<TVEKImageEffect*> fImageEffects;
  QList<TVEKImageEffect*> fImageEffectsSelected;
  Integer fBorderRadius = 0;
  TPathData fClipShape;
  TVEKImageEditorSelection* fClipSelection = nullptr;
  TVEKImageEditorSelection* fEffectSelection = nullptr;
  std::array<TVEKImageEditorSelectionPoint*, 4> fSkewPoints{};
  TPointF fMouseDownStart;
  // The picture-local point under the editor's local origin (it moves with a slide of the crop frame).
  TPointF fOrigin;
  bool fMousePressed = false;
  bool fUpdatingSize = false;
  std::vector<TEditState> fHistory;
  size_t fHistoryIndex = 0;
};
