#pragma once

// The base of every drawn object: stroke, shadow, frame role, link and data attributes, the class factory
// and the virtual interface through which the editor, the readers, writers and exporters drive objects.
//
// A new object class (a family of classes goes in one header, engine/model/<family>.h):
// - derives from TVEKGraphicObject or a class below it, with a public constructor taking the owner and a
//   protected one that also takes the class name and hands it up (see TVEKFrame);
// - paints in PaintObject from the context it is given: draw on Context.Canvas at Context.Opacity,
//   bracket scenes and saved states with TSceneScope and TStateScope (platform/canvas.h), and ask
//   PaintsEditorMarks(Context) and IsPreview(Context) instead of reading the canvas or the tree; a paint
//   changes nothing on the model (caches it builds lazily are mutable members);
// - keeps its queries const (PaintRect, InnerTextRect, CalculatePathLength, PointInObjectLocal,
//   CalcUpdateRect);
// - says which styleset of the colour scheme it follows through StylesetKind;
// - walks its child objects with ChildObjects(*this) (engine/model/base.h);
// - and, when it is stored, gets a row in the class factory (engine/model/object_factory.cpp).

#include "engine/model/animation_item.h"
#include "engine/model/base.h"
#include "engine/model/canvas_config.h"
#include "engine/model/shadow.h"
#include "platform/brush.h"
#include "platform/control.h"
#include "platform/geometry.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <memory>

class TCanvas;
class TPathData;
class TStringList;
class TVEKAnimationItem;
class TVEKCanvas;
class TVEKCanvasColorScheme;

// The stroke brush of objects; assigning one copies all stroke state.
class TVEKOutlineBrush : public TStrokeBrush {
 public:
  using TStrokeBrush::TStrokeBrush;
};

// Attribute groups that CopyFrom hands over (bit = ordinal).
enum class TCopyAttribute : uint8_t {
  CopyOpacity,
  CopyStroke,
  CopyFill,
  CopyShape,
  CopyTextColor,
  CopyTextFormat,
  CopyShadow
};

class TCopyAttributes {
 public:
  constexpr TCopyAttributes() = default;
  constexpr TCopyAttributes(std::initializer_list<TCopyAttribute> items) {
    for (TCopyAttribute a : items) FBits |= Bit(a);
  }
  static constexpr TCopyAttributes FromBits(uint8_t bits) {
    TCopyAttributes s;
    s.FBits = bits & 0x7F;
    return s;
  }
  constexpr bool Contains(TCopyAttribute a) const { return (FBits & Bit(a)) != 0; }
  constexpr uint8_t Bits() const { return FBits; }
  constexpr bool IsEmpty() const { return FBits == 0; }
  constexpr TCopyAttributes& Include(TCopyAttribute a) {
    FBits |= Bit(a);
    return *this;
  }
  constexpr TCopyAttributes& Exclude(TCopyAttribute a) {
    FBits &= uint8_t(~Bit(a));
    return *this;
  }
  constexpr bool operator==(const TCopyAttributes&) const = default;

 private:
  static constexpr uint8_t Bit(TCopyAttribute a) { return uint8_t(1u << uint8_t(a)); }
  uint8_t FBits = 0;
};

// Mouse cursor number of a link (0 the default cursor).
using TCursor = int16_t;

class TVEKObject : public TVEKBase {
 public:
  // Transition into a frame; stored by ordinal.
  enum class TTransitionType : uint8_t { ttNone, ttPanRotate, ttZoomOut, ttStrongZoomOut };
  // How the player fits a frame into the window; stored by ordinal.
  enum class TVEKFramePosition : uint8_t { Fit, FitMargin, FillWindow };

  ~TVEKObject() override;

  QString ClassName() const override { return QStringLiteral("TVEKObject"); }

  // Creates an object of one of the storable classes by its class name (letter case ignored), owned by and
  // parented to the canvas; nullptr for any other name, the abstract classes included.
  static TVEKObject* CreateObjectFromClassname(const QString& Classname, TVEKCanvas* AParentCanvas);
  // The same for the class named "TVEK" followed by the UTF-8 text Suffix, without making the name a
  // string first when the text is ASCII (a reader names every object's class so).
  static TVEKObject* CreateObjectFromClassSuffix(const char* Suffix, TVEKCanvas* AParentCanvas);

  // The canvas that owns the object, or nullptr.
  TVEKCanvas* GetBase() const;
  TVEKCanvas* Base() const { return GetBase(); }
  // The first name free in the canvas after the class ("Line1", "Line2", ...), as a new object gets it.
  void NameAfterClass();

  // ---- Virtual interface, in slot order (SetSelectedParent comes first, from TVEKBase). ----
  // A frame never becomes a selected parent; the object repaints either way.
  void SetSelectedParent(bool Value) override;
  virtual void SetEditing(bool Value);
  virtual bool GetIsFrame() const;
  // The object's own stroke (Stroke() reads it from const code).
  virtual TVEKOutlineBrush* GetStroke();
  // Copies Value into the object's own stroke.
  virtual void SetStroke(const TVEKOutlineBrush* Value);
  virtual Single GetBorderWidth() const;
  virtual bool GetBorderOutside() const;
  virtual Single GetMinWidth() const;
  virtual Single GetMinHeight() const;
  virtual bool GetCanResize() const;
  virtual bool GetSizeProportional() const;
  virtual bool GetIsContainer() const;
  // Bound to the stroke brush's change event; Sender is the object.
  virtual void StrokeChanged(TComponent* Sender);
  // Draws the object's own content on Context.Canvas (matrix set, scene open) at Context.Opacity.
  virtual void PaintObject(const TPaintContext& Context) = 0;
  // Takes the stroke values whose default flags are set from the scheme, then passes the scheme on.
  virtual void StyleChanged(TVEKCanvasColorScheme* NewStyle);
  // The area the object covers in its parent's coordinates, children (and with IncludeEffects the shadow)
  // included, turned by ARotationAngle about the centre of its bounds.
  virtual TRectF PaintRect(Single ARotationAngle, bool IncludeEffects) const;
  virtual bool CanEditShape() const;
  virtual bool CanEditFill(bool PictureFill) const;
  // The area for text, in local coordinates.
  virtual TRectF InnerTextRect() const;
  // Whether the object's format can be handed to others (the format painter's source).
  virtual bool CanCopyFrom() const;
  virtual void CopyFrom(TVEKObject* Source, TCopyAttributes Attributes);
  // Change notification: refreshes the effects and tells the canvas. Overrides rebuild their geometry first.
  virtual void Changed(TComponent* Sender);
  // Mirrors the rotation and the children; overrides mirror their own geometry first.
  virtual void Flip(bool Horz, bool Vert, bool ChangeRotation);
  // Turns the object and keeps its shadow pointing the same way on screen.
  virtual void SetRotationAngleWithShadow(Single Value);
  // Moves or shrinks the object into its frame; whether the bounds changed.
  virtual bool FitObjectToFrame(TAlignLayout AAlign);
  virtual double CalculatePathLength() const;
  // Which styleset of the colour scheme the object follows: the class's own, never its base's (a table is
  // no text box, a step callout no callout), so each class that has one says so and the classes below
  // it say Shape again.
  virtual TStylesetKind StylesetKind() const;

  // ---- Platform overrides. ----
  // A stroke thickness of exactly 0 becomes 1.
  void Loaded() override;
  // Sizes below 1 become 1; AlignParent children scale with the object.
  bool ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                    Single& ALastHeight) override;
  // Also true on a frame's number badge.
  bool PointInObjectLocal(Single X, Single Y) const override;

  // ---- Properties. ----
  bool Selected() const { return FSelected; }
  // The selection owns this flag; writing it here changes nothing.
  void SetSelected(bool) {}
  bool Editing() const { return FEditing; }
  bool IsFrame() const { return GetIsFrame(); }
  void SetIsFrame(bool Value);
  TVEKOutlineBrush* Stroke() { return GetStroke(); }
  const TVEKOutlineBrush* Stroke() const { return const_cast<TVEKObject*>(this)->GetStroke(); }
  Single BorderWidth() const { return GetBorderWidth(); }
  bool BorderOutside() const { return GetBorderOutside(); }
  Single MinWidth() const { return GetMinWidth(); }
  Single MinHeight() const { return GetMinHeight(); }
  bool CanResize() const { return GetCanResize(); }
  bool SizeProportional() const { return GetSizeProportional(); }
  bool IsContainer() const { return GetIsContainer(); }

  const QString& ObjectType() const { return TextOf(&TTexts::ObjectType); }
  void SetObjectType(const QString& Value) { SetTextOf(&TTexts::ObjectType, Value); }
  const QString& OldName() const { return TextOf(&TTexts::OldName); }
  void SetOldName(const QString& Value) { SetTextOf(&TTexts::OldName, Value); }
  // While set, the stroke's kind and dash, its thickness, its colour follow the colour scheme.
  bool StrokeDefault() const { return FStrokeDefault; }
  void SetStrokeDefault(bool Value) { FStrokeDefault = Value; }
  bool StrokeWidthDefault() const { return FStrokeWidthDefault; }
  void SetStrokeWidthDefault(bool Value) { FStrokeWidthDefault = Value; }
  bool StrokeColorDefault() const { return FStrokeColorDefault; }
  void SetStrokeColorDefault(bool Value) { FStrokeColorDefault = Value; }
  const QString& HtmlClasses() const { return TextOf(&TTexts::HtmlClasses); }
  void SetHtmlClasses(const QString& Value) { SetTextOf(&TTexts::HtmlClasses, Value); }
  // name=value lines written as "data-" attributes by the web export.
  TStringList* DataAttributes();
  const TStringList* DataAttributes() const;
  // Scaled with the parent when the parent's size changes.
  bool AlignParent() const { return FAlignParent; }
  void SetAlignParent(bool Value) { FAlignParent = Value; }
  TTransitionType FrameTransition() const { return FFrameTransition; }
  void SetFrameTransition(TTransitionType Value) { FFrameTransition = Value; }
  // The frame fields read 0, 0 and Fit on an object that is not a frame; the setters store without a test.
  Single GetFrameAnimationMultiplier() const;
  Single FrameAnimationMultiplier() const { return GetFrameAnimationMultiplier(); }
  void SetFrameAnimationMultiplier(Single Value) { FFrameAnimationMultiplier = Value; }
  Single GetFrameShowMultiplier() const;
  Single FrameShowMultiplier() const { return GetFrameShowMultiplier(); }
  void SetFrameShowMultiplier(Single Value) { FFrameShowMultiplier = Value; }
  TVEKFramePosition GetFramePosition() const;
  TVEKFramePosition FramePosition() const { return GetFramePosition(); }
  void SetFramePosition(TVEKFramePosition Value) { FFramePosition = Value; }
  const QString& FrameNext() const { return TextOf(&TTexts::FrameNext); }
  void SetFrameNext(const QString& Value) { SetTextOf(&TTexts::FrameNext, Value); }
  // The stored title, else "Slide %d" for a frame of a canvas, else the name. Writing the text it reads
  // keeps the title automatic.
  QString GetFrameTitle() const;
  QString FrameTitle() const { return GetFrameTitle(); }
  void SetFrameTitle(const QString& Value);
  const QString& FrameTitleRaw() const { return TextOf(&TTexts::FrameTitle); }
  void SetFrameTitleRaw(const QString& Value) { SetTextOf(&TTexts::FrameTitle, Value); }
  const QString& FrameNotes() const { return TextOf(&TTexts::FrameNotes); }
  void SetFrameNotes(const QString& Value) { SetTextOf(&TTexts::FrameNotes, Value); }
  const QString& Href() const { return TextOf(&TTexts::Href); }
  void SetHref(const QString& Value) { SetTextOf(&TTexts::Href, Value); }
  const QString& HrefTarget() const { return TextOf(&TTexts::HrefTarget); }
  void SetHrefTarget(const QString& Value) { SetTextOf(&TTexts::HrefTarget, Value); }
  const QString& HrefTitle() const { return TextOf(&TTexts::HrefTitle); }
  void SetHrefTitle(const QString& Value) { SetTextOf(&TTexts::HrefTitle, Value); }
  TCursor HrefCursor() const { return FHrefCursor; }
  void SetHrefCursor(TCursor Value) { FHrefCursor = Value; }
  bool HrefResumeAutoplay() const { return FHrefResumeAutoplay; }
  void SetHrefResumeAutoplay(bool Value) { FHrefResumeAutoplay = Value; }
  // The object's animation items; the object owns them.
  const QList<TVEKAnimationItem*>& AnimationStack() const { return FAnimationStack ? *FAnimationStack : NoAnimations(); }
  // While set (an animation preview runs) no change notification reaches the canvas.
  bool Animating() const { return FAnimating; }
  void SetAnimating(bool Value) { FAnimating = Value; }
  bool Magnetic() const { return FMagnetic; }
  void SetMagnetic(bool Value) { FMagnetic = Value; }
  // False: hidden until an animation shows it.
  bool Display() const { return FDisplay; }
  void SetDisplay(bool Value) {
    if (Value != FDisplay) PaintChanged();
    FDisplay = Value;
  }

  // ---- Shadow. ----
  bool GetShadow() const { return GetShadowEffect() != nullptr; }
  bool Shadow() const { return GetShadow(); }
  // True creates an enabled shadow effect as a child, false frees it.
  void SetShadow(bool Value);
  // The first child shadow effect, or nullptr.
  TVEKShadowEffect* GetShadowEffect();
  const TVEKShadowEffect* GetShadowEffect() const;
  TVEKShadowEffect* ShadowEffect() { return GetShadowEffect(); }
  const TVEKShadowEffect* ShadowEffect() const { return GetShadowEffect(); }
  // ARect grown by the shadow's blur and moved by its offset; ARect without shadow.
  TRectF InflateRectByShadow(const TRectF& ARect) const;

  // ---- Drawing helpers: nothing with a brush of kind none; drawn at the context's opacity. ----
  static void DrawStrokeRect(const TPaintContext& Context, const TStrokeBrush* Brush, const TRectF& ARect);
  static void DrawStrokePath(const TPaintContext& Context, const TStrokeBrush* Brush, const TPathData& APath);
  static void DrawFillRect(const TPaintContext& Context, const TBrush* Brush, const TRectF& ARect);
  static void DrawFillPath(const TPaintContext& Context, const TBrush* Brush, const TPathData& APath);

  // ---- Geometry in canvas terms. ----
  // The 28-pixel square at a frame's top-left corner that holds its number badge.
  bool PointInFrametag(Single X, Single Y) const;
  Single GetTotalScale() const;
  Single TotalScale() const { return GetTotalScale(); }
  Single GetTotalRotationAngle() const;
  Single TotalRotationAngle() const { return GetTotalRotationAngle(); }
  // As TotalRotationAngle, stopping before the enclosing frame.
  Single GetRelativeRotationAngle() const;
  Single RelativeRotationAngle() const { return GetRelativeRotationAngle(); }
  TPointF GetTotalCenterpoint() const;
  TPointF TotalCenterpoint() const { return GetTotalCenterpoint(); }
  // Position to position + scaled size; with IncludeEffects widened by the shadow's size.
  TRectF BoundsRectScaled(bool IncludeEffects) const;
  // Every child effect refreshes its parent's effect state.
  void UpdateEffects();

  // ---- Structure. ----
  // The object itself when it is a frame, else the nearest frame among its parents.
  TVEKObject* GetParentFrame();
  const TVEKObject* GetParentFrame() const;
  // Depth first in child order: a child passing IsOfClass is returned at once, else a drawn child's own
  // children are searched.
  TControl* FindChildObjectByClass(const std::function<bool(TControl*)>& IsOfClass) const;
  template <typename T>
  T* FindChildObjectByClass() const {
    return static_cast<T*>(FindChildObjectByClass([](TControl* c) { return dynamic_cast<T*>(c) != nullptr; }));
  }

  // ---- Animation stack (engine/model/animation_item.cpp). ----
  // An empty set frees every item; otherwise the items whose scope is in Scopes, the last first.
  void ClearAnimationStack(TAnimationScopes Scopes = {});
  // Appends the item; the object takes ownership.
  void AddAnimationItem(TVEKAnimationItem* AAnimation);
  // Takes the item out of this object's stack and frees it. An item that is not in the stack is left alone:
  // it may belong to another object's stack.
  void RemoveAnimationItem(TVEKAnimationItem* AAnimation);
  // Orders the stack by scope, trigger and kind; equal items keep their order.
  void SortAnimationStack();
  // The first item of that scope, or nullptr.
  TVEKAnimationItem* GetAnimationItem(TAnimationScope Scope) const;
  // The first entry-or-exit item: the object's representative in its frame's sequence, or nullptr.
  TVEKAnimationItem* GetAnimationItem() const;
  // Adds the frame-sequence key of every animated descendant (not below a nested frame), with the object
  // attached, and sorts the list by key.
  void GetAnimatedChildObjects(TStringList& AList);
  // Renumbers the representative items from a list of keys in sequence order (nullptr: the object's own).
  void ReorderFrameAnimations(TStringList* AList = nullptr);

  // ---- Painting and editor marks (engine/model/object_paint.cpp). ----
  // Local units per screen pixel at 96 DPI: editor marks multiply their pixel sizes by it.
  Single ScreenFactor() const;
  // A preview picture is painted: by a render (the context says so) or while the canvas's host paints
  // one (PaintingPreview). Hidden objects and editor marks stay out of it.
  bool IsPreview(const TPaintContext& Context) const;
  // Editor marks are drawn only in the live view: not while painting to a bitmap or a preview.
  bool PaintsEditorMarks(const TPaintContext& Context) const;
  // Where the animation badge sits: false puts it in the top-right corner; true centres it horizontally
  // at the height dy, at full badge size (groups at their top edge; lines on their middle).
  virtual bool CentredAnimationBadge(Single& dy) const;

 protected:
  // Own content through PaintObject, then the outline of a selected object's parent.
  void Paint(const TPaintContext& Context) override;
  // The children, then the hidden mark, the frame number and the animation badges.
  void PaintChildren(const TPaintContext& Context) override;

  // The shared parts of the PaintRect overrides. R grown by the shadow (with IncludeEffects and a shadow)
  // and moved onto whole units; R united with the paint rectangles of the child objects (in local
  // coordinates); the bounds of an outline turned by ARotationAngle about the object's centre, flattened,
  // grown by the shadow and by half the stroke.
  TRectF GrowByShadow(const TRectF& R, bool IncludeEffects) const;
  TRectF UniteChildPaintRects(const TRectF& R, bool IncludeEffects) const;
  TRectF OutlinePaintRect(TPathData Outline, Single ARotationAngle, bool IncludeEffects) const;

  // AClassName is the concrete class's name; the first name is proposed from it ("TVEKLine" gives "Line1")
  // while the object is created, so every constructor hands it up (unless the canvas defers naming, see
  // TVEKCanvas::NamesNewObjects; NameAfterClass then gives the same name later).
  TVEKObject(TComponent* AOwner, QStringView AClassName);

  // The animation stack belongs to the animation code; the base only frees what is left in it. Made with
  // the first item: most objects of a drawing have none.
  std::unique_ptr<QList<TVEKAnimationItem*>> FAnimationStack;
  static const QList<TVEKAnimationItem*>& NoAnimations();

 private:
  // Texts that most objects of a drawing leave empty, made when the first of them is set.
  struct TTexts {
    QString ObjectType, OldName, HtmlClasses, FrameNext, FrameTitle, FrameNotes, Href, HrefTarget, HrefTitle;
  };
  const QString& TextOf(QString TTexts::*Text) const { return FTexts ? (*FTexts).*Text : NoText(); }
  void SetTextOf(QString TTexts::*Text, const QString& Value) {
    if (!FTexts && Value.isEmpty()) return;
    if (!FTexts) FTexts = std::make_unique<TTexts>();
    (*FTexts).*Text = Value;
  }
  static const QString& NoText();
  std::unique_ptr<TTexts> FTexts;
  // Every object has a stroke: kept in the object, not in an allocation of its own.
  TVEKOutlineBrush FStroke{TBrushKind::None, TAlphaColor(0xFF000000)};
  // Made on the first call that may change it: most objects of a drawing have no data attributes.
  std::unique_ptr<TStringList> FDataAttributes;
  // The small fields follow each other, so that no padding comes between them.
  bool FSelected = false;
  bool FEditing = false;
  bool FStrokeDefault = false;
  bool FStrokeWidthDefault = false;
  bool FStrokeColorDefault = false;
  bool FAlignParent = false;
  bool FIsFrame = false;
  TTransitionType FFrameTransition = TTransitionType::ttPanRotate;
  Single FFrameAnimationMultiplier = 1.0f;
  Single FFrameShowMultiplier = 1.0f;
  TVEKFramePosition FFramePosition = TVEKFramePosition::Fit;
  TCursor FHrefCursor = 0;
  bool FHrefResumeAutoplay = false;
  bool FAnimating = false;
  bool FMagnetic = false;
  bool FDisplay = true;
};

// Common base of every concrete class.
class TVEKGraphicObject : public TVEKObject {
 public:
  QString ClassName() const override { return QStringLiteral("TVEKGraphicObject"); }

 protected:
  TVEKGraphicObject(TComponent* AOwner, QStringView AClassName) : TVEKObject(AOwner, AClassName) {}
};
