/*
 * Describes the legacy drawing classes as data: each has a table of published properties and a
 * class record linking that table to a parent record and a factory. The record also steers
 * construction: a class passes its own to the TKXBase constructor, which creates the settings
 * objects it names, and then sets its own starting values. Those values stand for whatever a file
 * leaves out. ClassInfo returns the record of the actual class, so code holding a TKXBase reaches
 * the right table. Table order is stream order, and some setters depend on it.
 */
#include "tools/converter/legacy_objects.h"

#include "tools/converter/legacy_transparency.h"

using namespace kxprop;
using PT = TKXPropType;

namespace {

// Gives every class a factory with the same signature, so that its address fits the record's last
// field.
template <typename T>
std::unique_ptr<TKXComponent> Make() {
  return std::make_unique<T>();
}

// Width and Height, published by the classes that have them.
constexpr TKXPropInfo kWidth = Ord<&TKXBase::Width, &TKXBase::SetWidth>("Width", PT::Integer);
// SetWidth and SetHeight both go through the virtual SetBounds, so a class that overrides it
// decides what a stored size does.
constexpr TKXPropInfo kHeight = Ord<&TKXBase::Height, &TKXBase::SetHeight>("Height", PT::Integer);
// The TKXBase constructor looks up these four names as strings. If one is changed only here, the
// settings object is not created and its getter returns nullptr.
constexpr TKXPropInfo kShape = Obj<&TKXBase::Shape>("Shape");
constexpr TKXPropInfo kBrush = Obj<&TKXBase::Brush>("Brush");
constexpr TKXPropInfo kTransparency = Obj<&TKXBase::Transparency>("Transparency");
constexpr TKXPropInfo kShadow = Obj<&TKXBase::Shadow>("Shadow");

// Sizeable and Hint have no setter because they are computed and can only be read.
constexpr TKXPropInfo kBaseProps[] = {
    Ord<&TKXBase::ObjectID, &TKXBase::SetObjectID>("ObjectID", PT::Integer),
    Ord<&TKXBase::Left, &TKXBase::SetLeft>("Left", PT::Integer),
    Ord<&TKXBase::Top, &TKXBase::SetTop>("Top", PT::Integer),
    Str<&TKXBase::DisplayName, &TKXBase::SetDisplayName>("DisplayName"),
    Ord<&TKXBase::Locked, &TKXBase::SetLocked>("Locked", PT::Boolean, 0),
    Ord<&TKXBase::Visible, &TKXBase::SetVisible>("Visible", PT::Boolean, 1),
    Ord<&TKXBase::Sizeable, nullptr>("Sizeable", PT::Boolean),
    Str<&TKXBase::Hint, nullptr>("Hint"),
    Enum<&TKXBase::AntiAlias, &TKXBase::SetAntiAlias>("AntiAlias", kAntiAliasNames, 0),
};

constexpr TKXPropInfo kBitmapProps[] = {
    Obj<&TKXBitmap::OriginalDIB>("OriginalDIB"),
    Obj<&TKXBitmap::DrawDIB>("DrawDIB"),
    Enum<&TKXBitmap::DrawStyle, &TKXBitmap::SetDrawStyle>("DrawStyle", kDrawStyleNames),
    Ord<&TKXBitmap::MaskColor, &TKXBitmap::SetMaskColor>("MaskColor", PT::Integer),
    kWidth, kHeight, kShape, kTransparency, kShadow,
};

// Shape is left out although the constructor creates one, so a non-null Shape() does not prove
// that a class publishes it.
constexpr TKXPropInfo kCursorBitmapProps[] = {
    Obj<&TKXCursorBitmap::DrawDIB>("DrawDIB"),
    kTransparency, kShadow,
};

constexpr TKXPropInfo kShapeObjectProps[] = {
    Obj<&TKXShapeObject::DrawDIB>("DrawDIB"),
    kWidth, kHeight, kShape, kBrush, kTransparency, kShadow,
};

// Some values read back differently from how they were set: FillColor 0 returns 0x010000,
// BorderWidth 15 returns 10 and BorderWidth -2 returns 0.
constexpr TKXPropInfo kCalloutProps[] = {
    Obj<&TKXCallout::DrawDIB>("DrawDIB"),
    Enum<&TKXCallout::CalloutShape, &TKXCallout::SetCalloutShape>("CalloutShape", kCalloutShapeNames),
    Ord<&TKXCallout::FillColor, &TKXCallout::SetFillColor>("FillColor", PT::Color),
    Ord<&TKXCallout::BorderColor, &TKXCallout::SetBorderColor>("BorderColor", PT::Color),
    Ord<&TKXCallout::BorderWidth, &TKXCallout::SetBorderWidth>("BorderWidth", PT::Integer),
    Ord<&TKXCallout::PointerDirection, &TKXCallout::SetPointerDirection>("PointerDirection", PT::Integer),
    Ord<&TKXCallout::PointerOffset, &TKXCallout::SetPointerOffset>("PointerOffset", PT::Integer),
    Obj<&TKXCallout::Lines>("Lines"),
    Enum<&TKXCallout::Alignment, &TKXCallout::SetAlignment>("Alignment", kAlignmentNames),
    Obj<&TKXCallout::Font>("Font"),
    kWidth, kHeight, kTransparency, kShadow,
};

constexpr TKXPropInfo kLineProps[] = {
    Obj<&TKXLine::DrawDIB>("DrawDIB"),
    Ord<&TKXLine::Rotation, &TKXLine::SetRotation>("Rotation", PT::Integer),
    Ord<&TKXLine::LineWidth, &TKXLine::SetLineWidth>("LineWidth", PT::Integer),
    Ord<&TKXLine::StartCap, &TKXLine::SetStartCap>("StartCap", PT::Integer),
    Ord<&TKXLine::EndCap, &TKXLine::SetEndCap>("EndCap", PT::Integer),
    Ord<&TKXLine::Color, &TKXLine::SetColor>("Color", PT::Color),
    kWidth, kHeight, kTransparency, kShadow,
};

constexpr TKXPropInfo kTextProps[] = {
    Obj<&TKXText::DrawDIB>("DrawDIB"),
    Obj<&TKXText::Lines>("Lines"),
    Enum<&TKXText::Alignment, &TKXText::SetAlignment>("Alignment", kAlignmentNames),
    Obj<&TKXText::Font>("Font"),
    Ord<&TKXText::WordWrap, &TKXText::SetWordWrap>("WordWrap", PT::Boolean),
    Ord<&TKXText::Margin, &TKXText::SetMargin>("Margin", PT::Integer),
    Ord<&TKXText::LeftOffset, &TKXText::SetLeftOffset>("LeftOffset", PT::Integer),
    Ord<&TKXText::TopOffset, &TKXText::SetTopOffset>("TopOffset", PT::Integer),
    Ord<&TKXText::Orientation, &TKXText::SetOrientation>("Orientation", PT::Integer),
    kWidth, kHeight, kTransparency, kShadow,
};

// DrawDIB must come before Transparency: TransparencyChanged rewrites the alpha of the pixels
// present at that moment, so the picture has to be loaded first.
constexpr TKXPropInfo kButtonProps[] = {
    Obj<&TKXButton::DrawDIB>("DrawDIB"),
    Str<&TKXButton::Caption, &TKXButton::SetCaption>("Caption"),
    Obj<&TKXButton::Font>("Font"),
    Ord<&TKXButton::Down, &TKXButton::SetDown>("Down", PT::Boolean),
    Ord<&TKXButton::Disabled, &TKXButton::SetDisabled>("Disabled", PT::Boolean),
    Ord<&TKXButton::Focused, &TKXButton::SetFocused>("Focused", PT::Boolean),
    kWidth, kHeight, kTransparency, kShadow,
};

// DrawDIB must come before Width and Height, whose setters ignore the stored number and copy the
// picture's size. With a 40 by 30 picture loaded, a stored Width of 99 still gives 40 by 30.
constexpr TKXPropInfo kDazzleProps[] = {
    Obj<&TKXDazzle::OriginalDIB>("OriginalDIB"),
    Obj<&TKXDazzle::DrawDIB>("DrawDIB"),
    Ord<&TKXDazzle::Color, &TKXDazzle::SetColor>("Color", PT::Color),
    kWidth, kHeight, kTransparency,
};

// Lists no settings objects, so Shape(), Brush(), Transparency() and Shadow() return nullptr for a
// hotspot and callers must check.
constexpr TKXPropInfo kHotspotProps[] = {
    Ord<&TKXHotspot::MetaPos, &TKXHotspot::SetMetaPos>("MetaPos", PT::Integer),
    Ord<&TKXHotspot::MetaLen, &TKXHotspot::SetMetaLen>("MetaLen", PT::Integer),
    Ord<&TKXHotspot::HLPType, &TKXHotspot::SetHLPType>("HLPType", PT::Word),
    Str<&TKXHotspot::HLPData, &TKXHotspot::SetHLPData>("HLPData"),
    Str<&TKXHotspot::HTMLData, &TKXHotspot::SetHTMLData>("HTMLData"),
    kWidth, kHeight,
};

// Shape comes last here, not after Height as in the bitmap table; keep it there, since the order
// is that of the stream.
constexpr TKXPropInfo kLensProps[] = {
    Ord<&TKXLens::Zoom, &TKXLens::SetZoom>("Zoom", PT::Word),
    Ord<&TKXLens::OffsetX, &TKXLens::SetOffsetX>("OffsetX", PT::Integer),
    Ord<&TKXLens::OffsetY, &TKXLens::SetOffsetY>("OffsetY", PT::Integer),
    Ord<&TKXLens::AbsoluteOffset, &TKXLens::SetAbsoluteOffset>("AbsoluteOffset", PT::Boolean),
    Obj<&TKXLens::DrawDIB>("DrawDIB"),
    kWidth, kHeight, kTransparency, kShadow, kShape,
};

}  // namespace

// constinit guarantees that the records are complete before any dynamic initialisation runs, so
// objects may be constructed even from another file's static initialisers.
constinit const TKXClassInfo kKXBaseClass = {"TKXBase", &kComponentClass, kBaseProps, {}, Make<TKXBase>};
constinit const TKXClassInfo kKXBitmapClass = {"TKXBitmap", &kKXBaseClass, kBitmapProps, {}, Make<TKXBitmap>};
constinit const TKXClassInfo kKXCursorBitmapClass = {"TKXCursorBitmap", &kKXBaseClass, kCursorBitmapProps, {},
                                                     Make<TKXCursorBitmap>};
constinit const TKXClassInfo kKXShapeObjectClass = {"TKXShapeObject", &kKXBaseClass, kShapeObjectProps, {},
                                                    Make<TKXShapeObject>};
constinit const TKXClassInfo kKXCalloutClass = {"TKXCallout", &kKXBaseClass, kCalloutProps, {}, Make<TKXCallout>};
constinit const TKXClassInfo kKXLineClass = {"TKXLine", &kKXBaseClass, kLineProps, {}, Make<TKXLine>};
constinit const TKXClassInfo kKXTextClass = {"TKXText", &kKXBaseClass, kTextProps, {}, Make<TKXText>};
constinit const TKXClassInfo kKXButtonClass = {"TKXButton", &kKXBaseClass, kButtonProps, {}, Make<TKXButton>};
constinit const TKXClassInfo kKXDazzleClass = {"TKXDazzle", &kKXBaseClass, kDazzleProps, {}, Make<TKXDazzle>};
constinit const TKXClassInfo kKXHotspotClass = {"TKXHotspot", &kKXBaseClass, kHotspotProps, {}, Make<TKXHotspot>};
constinit const TKXClassInfo kKXLensClass = {"TKXLens", &kKXBaseClass, kLensProps, {}, Make<TKXLens>};

// ---- TKXBase

TKXBase::TKXBase() : TKXBase(kKXBaseClass) {}

// Takes the record as a parameter because a virtual ClassInfo() call in a base constructor would
// reach TKXBase's own version and miss what the derived class publishes.
TKXBase::TKXBase(const TKXClassInfo& info) {
  if (info.FindProp("Shape")) FShape = std::make_unique<TKXShape>(this);
  if (info.FindProp("Brush")) FBrush = std::make_unique<TKXBrush>(this);
  // The owner passed here is still under construction: members such as FDrawDIB do not exist yet,
  // and a virtual call back would end in TKXBase's empty handler.
  if (info.FindProp("Transparency")) FTransparency = std::make_unique<TKXTransparency>(this);
  if (info.FindProp("Shadow")) FShadow = std::make_unique<TKXShadow>(this);
  if (info.FindProp("Effect")) FEffect = std::make_unique<TKXEffect>(this);
}

TKXBase::~TKXBase() = default;

const TKXClassInfo& TKXBase::ClassInfo() const { return kKXBaseClass; }

bool TKXBase::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  // Compared before the fields are overwritten. Going from 65 by 65 to 65 by 80 gives true, a mere
  // move gives false.
  const bool resized = width != FWidth || height != FHeight;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  return resized;
}

// ---- drawing classes

TKXBitmap::TKXBitmap() : TKXBase(kKXBitmapClass) { SetDisplayName("Picture1"); }
const TKXClassInfo& TKXBitmap::ClassInfo() const { return kKXBitmapClass; }

TKXCursorBitmap::TKXCursorBitmap() : TKXBase(kKXCursorBitmapClass) {
  // Written straight to the fields, since SetWidth and SetHeight would end in this class's
  // SetBounds, which drops the size.
  FWidth = FHeight = kIconSize;
  FDrawDIB->SetSize(kIconSize, kIconSize);
  SetDisplayName("Cursor1");
  // The base constructor made no outline because the record lists no Shape, so it is created here.
  FShape = std::make_unique<TKXShape>(this);
}
const TKXClassInfo& TKXCursorBitmap::ClassInfo() const { return kKXCursorBitmapClass; }

// Returns false because the size never changes: after SetWidth(48), Width() is still 32.
bool TKXCursorBitmap::SetBounds(Integer left, Integer top, Integer, Integer) {
  FLeft = left;
  FTop = top;
  return false;
}

TKXShapeObject::TKXShapeObject() : TKXBase(kKXShapeObjectClass) {
  FWidth = FHeight = 65;
  SetDisplayName("Shape1");
}
const TKXClassInfo& TKXShapeObject::ClassInfo() const { return kKXShapeObjectClass; }

TKXCallout::TKXCallout() : TKXBase(kKXCalloutClass) {
  FWidth = 200;
  FHeight = 100;
  // Replaces the base's paaTriple. Lines, texts and hotspots do the same; the other drawing
  // classes keep paaTriple.
  SetAntiAlias(TKXAntiAlias::paaNone);
  FLines->SetLines({QStringLiteral("Callout text")});
  SetDisplayName("Callout1");
}
const TKXClassInfo& TKXCallout::ClassInfo() const { return kKXCalloutClass; }

TKXLine::TKXLine() : TKXBase(kKXLineClass) {
  FWidth = FHeight = 65;
  SetAntiAlias(TKXAntiAlias::paaNone);
  SetDisplayName("Line1");
}
const TKXClassInfo& TKXLine::ClassInfo() const { return kKXLineClass; }

TKXText::TKXText() : TKXBase(kKXTextClass) {
  FWidth = 100;
  FHeight = 60;
  SetAntiAlias(TKXAntiAlias::paaNone);
  SetDisplayName("Text1");
}
const TKXClassInfo& TKXText::ClassInfo() const { return kKXTextClass; }

TKXButton::TKXButton() : TKXBase(kKXButtonClass) {
  FWidth = 75;
  FHeight = 25;
  SetDisplayName("Button1");
}
const TKXClassInfo& TKXButton::ClassInfo() const { return kKXButtonClass; }

// Dereferences Transparency() unchecked, which relies on kButtonProps listing kTransparency.
void TKXButton::TransparencyChanged() { ApplyTransparency(*FDrawDIB, *Transparency()); }

TKXDazzle::TKXDazzle() : TKXBase(kKXDazzleClass) { SetDisplayName("Dazzle1"); }
const TKXClassInfo& TKXDazzle::ClassInfo() const { return kKXDazzleClass; }

// Loading DrawDIB does not update the size by itself; it stays 0 by 0, or at its last value, until
// SetBounds, SetWidth or SetHeight is called. SetLeft and SetTop write their fields directly and
// do not refresh it.
bool TKXDazzle::SetBounds(Integer left, Integer top, Integer, Integer) {
  return TKXBase::SetBounds(left, top, FDrawDIB->Width(), FDrawDIB->Height());
}

TKXHotspot::TKXHotspot() : TKXBase(kKXHotspotClass) {
  FWidth = FHeight = 25;
  SetVisible(false);
  SetAntiAlias(TKXAntiAlias::paaNone);
  SetDisplayName("Hotspot1");
}
const TKXClassInfo& TKXHotspot::ClassInfo() const { return kKXHotspotClass; }

// For the name "Hotspot1" and link data "intro" this gives "Hotspot1, target = intro"; with empty
// data the text ends after the equals sign and blank. HTMLData plays no part.
QByteArray TKXHotspot::Hint() const { return DisplayName() + ", target = " + FHLPData; }

// kLensProps lists Shape, so the base constructor has already made the outline, unlike for
// TKXCursorBitmap.
TKXLens::TKXLens() : TKXBase(kKXLensClass) {
  FWidth = FHeight = 50;
  SetDisplayName("Lens1");
}
const TKXClassInfo& TKXLens::ClassInfo() const { return kKXLensClass; }
