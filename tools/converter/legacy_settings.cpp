/*
 * Describes the settings objects to the stream code through constant property tables and
 * implements the setters those tables point to. Each ClassInfo() returns a class record, and the
 * record leads to the setters for plain values, to nested objects, or to the read and write
 * functions for line lists. In shapes, brushes and transparencies a setter ignores an equal value,
 * otherwise stores it and passes the change to the owner; shadows, effects, fonts and line lists
 * change silently. Because some Style setters overwrite neighbouring fields, Style has to be
 * applied before the values it presets. Assign copies fields directly and so avoids those side
 * effects.
 */
#include "tools/converter/legacy_settings.h"

#include "tools/converter/legacy_objects.h"
#include "tools/converter/legacy_reader.h"
#include "tools/converter/legacy_text.h"
#include "tools/converter/legacy_writer.h"

using namespace kxprop;
using PT = TKXPropType;

namespace {

// ---- tables

constexpr TKXPropInfo kShapeProps[] = {
    Enum<&TKXShape::Style, &TKXShape::SetStyle>("Style", kShapeStyleNames, 0),
    Ord<&TKXShape::PenWidth, &TKXShape::SetPenWidth>("PenWidth", PT::Integer, 0),
    Ord<&TKXShape::PenColor, &TKXShape::SetPenColor>("PenColor", PT::Color, 0),
    Ord<&TKXShape::InvertMask, &TKXShape::SetInvertMask>("InvertMask", PT::Boolean, 0),
    Enum<&TKXShape::MaskAlign, &TKXShape::SetMaskAlign>("MaskAlign", kMaskAlignNames, 0),
    Obj<&TKXShape::Mask>("Mask"),
    Ord<&TKXShape::Offset, &TKXShape::SetOffset>("Offset", PT::Integer, 0),
    Ord<&TKXShape::RotationAngle, &TKXShape::SetRotationAngle>("RotationAngle", PT::Word, 0),
};

// The two colour defaults equal the 0xFFFFFF field initialisers in TKXBrush; keep them in step, or
// a colour left out as default reads back as another one. Bitmap has a getter only, so its
// contents are filled in place and the object is never replaced.
constexpr TKXPropInfo kBrushProps[] = {
    Enum<&TKXBrush::Style, &TKXBrush::SetStyle>("Style", kBrushStyleNames, 0),
    Ord<&TKXBrush::StartColor, &TKXBrush::SetStartColor>("StartColor", PT::Color, 0xFFFFFF),
    Ord<&TKXBrush::EndColor, &TKXBrush::SetEndColor>("EndColor", PT::Color, 0xFFFFFF),
    Obj<&TKXBrush::Bitmap>("Bitmap"),
    Ord<&TKXBrush::GradPercent, &TKXBrush::SetGradPercent>("GradPercent", PT::Byte, 0),
    Ord<&TKXBrush::GradDirection, &TKXBrush::SetGradDirection>("GradDirection", PT::Word, 0),
    Ord<&TKXBrush::Intensity, &TKXBrush::SetIntensity>("Intensity", PT::Byte, 0),
};

// Style stands first because its setter presets the entries after it. A stream with Style ptsFlat
// and no Bias entry leaves Bias at the preset 50, not at the 0 declared here; a Bias entry that
// follows Style overrides the 50.
constexpr TKXPropInfo kTransparencyProps[] = {
    Enum<&TKXTransparency::Style, &TKXTransparency::SetStyle>("Style", kTransparencyStyleNames, 0),
    Ord<&TKXTransparency::Bias, &TKXTransparency::SetBias>("Bias", PT::Byte, 0),
    Ord<&TKXTransparency::EndValue, &TKXTransparency::SetEndValue>("EndValue", PT::Byte, 0),
    Ord<&TKXTransparency::Offset, &TKXTransparency::SetOffset>("Offset", PT::Byte, 0),
    Ord<&TKXTransparency::Direction, &TKXTransparency::SetDirection>("Direction", PT::Word, 0),
};

// The same order rule holds here: with pssDropShadow and no Offset entry the offset stays 4, while
// Style applied after an Offset of 10 would put it back to 4.
constexpr TKXPropInfo kShadowProps[] = {
    Enum<&TKXShadow::Style, &TKXShadow::SetStyle>("Style", kShadowStyleNames, 0),
    Ord<&TKXShadow::Color, &TKXShadow::SetColor>("Color", PT::Color, 0),
    Ord<&TKXShadow::Intensity, &TKXShadow::SetIntensity>("Intensity", PT::Integer, 0),
    Ord<&TKXShadow::Dither, &TKXShadow::SetDither>("Dither", PT::Integer, 0),
    Ord<&TKXShadow::Offset, &TKXShadow::SetOffset>("Offset", PT::Integer, 0),
    Ord<&TKXShadow::Direction, &TKXShadow::SetDirection>("Direction", PT::Word, 0),
};

constexpr TKXPropInfo kEffectProps[] = {
    Enum<&TKXEffect::Style, &TKXEffect::SetStyle>("Style", kEffectStyleNames, 0),
    Ord<&TKXEffect::Intensity, &TKXEffect::SetIntensity>("Intensity", PT::Integer, 0),
};

// Charset, Color, Height and Style are written for every font, Name when not empty, the rest when not
// at their defaults; Size is only read.
constexpr TKXPropInfo kFontProps[] = {
    Ord<&TKXFont::Charset, &TKXFont::SetCharset>("Charset", PT::Charset),
    Ord<&TKXFont::Color, &TKXFont::SetColor>("Color", PT::Color),
    Ord<&TKXFont::Height, &TKXFont::SetHeight>("Height", PT::Integer),
    Str<&TKXFont::Name, &TKXFont::SetName>("Name"),
    Ord<&TKXFont::Orientation, &TKXFont::SetOrientation>("Orientation", PT::Integer, 0),
    Enum<&TKXFont::Pitch, &TKXFont::SetPitch>("Pitch", kFontPitchNames, 0),
    Enum<&TKXFont::Quality, &TKXFont::SetQuality>("Quality", kFontQualityNames, 0),
    NotStored(Ord<&TKXFont::Size, &TKXFont::SetSize>("Size", PT::Integer)),
    Ord<&TKXFont::Style, &TKXFont::SetStyle>("Style", PT::Set, std::nullopt, &kFontStyleNames),
};

// ---- the line forms

TKXWideStrings& Lines(TKXPersistent& o) { return static_cast<TKXWideStrings&>(o); }

// A list of lines, or (where a form allows it) one string taken as the whole text.
template <typename ReadLine>
void ReadLines(TKXPersistent& o, TKXReader& reader, bool singleText, ReadLine readLine) {
  // Relies on NextValue leaving the type code unread, since both ReadWideString and ReadListBegin
  // need it. The string is read completely before SetText clears anything, so a failing read keeps
  // the old lines.
  if (singleText && reader.NextValue() != TKXValueType::vaList) {
    Lines(o).SetText(reader.ReadWideString());
    return;
  }
  // Lines collect in a local list and reach the object only after the list end was read; an
  // exception halfway leaves the previous lines untouched.
  QStringList lines;
  reader.ReadListBegin();
  while (!reader.EndOfList()) lines << readLine(reader);
  // EndOfList only tests for the end marker; this call steps over it, and without it the next
  // property name would be read from the wrong position.
  reader.ReadListEnd();
  Lines(o).SetLines(lines);
}

QString WideLine(TKXReader& r) { return r.ReadWideString(); }
// The stored bytes are ASCII text that still has to be decoded: "+AOk-" becomes U+00E9, where
// WideLine would keep the five characters as they are.
QString Utf7Line(TKXReader& r) { return Utf7ToUnicode(r.ReadAnsiString()); }

// "WideStrings" and the older "Strings" read alike: a string value decodes by its own type code.
void ReadWideStrings(TKXPersistent& o, TKXReader& r) { ReadLines(o, r, true, WideLine); }
void ReadUtf7Strings(TKXPersistent& o, TKXReader& r) { ReadLines(o, r, false, Utf7Line); }
// Takes a list only; a single string value is not split into lines here, unlike in
// ReadWideStrings.
void ReadWideStringsW(TKXPersistent& o, TKXReader& r) { ReadLines(o, r, false, WideLine); }

// Decides whether "WideStrings" is written, so an empty object leaves no entry in the stream.
bool HasLines(const TKXPersistent& o) { return static_cast<const TKXWideStrings&>(o).Count() > 0; }
// Writes the list form that ReadLines takes back line by line. An empty line is still an element
// of its own, so blank lines survive the round trip.
void WriteLines(const TKXPersistent& o, TKXWriter& w) {
  w.WriteListBegin();
  for (const QString& line : static_cast<const TKXWideStrings&>(o).Lines()) w.WriteWideString(line);
  w.WriteListEnd();
}

// Only the first entry has a writer; the other names are accepted on reading and come out as
// "WideStrings" when saved. Each reader replaces the whole content, so if a stream holds several
// of these, the last one read wins. The functions cast to TKXWideStrings without a check, so this
// table may only serve that class.
constexpr TKXDefinedProp kLinesDefined[] = {
    {"WideStrings", ReadWideStrings, HasLines, WriteLines},
    {"WideStrings_UTF7", ReadUtf7Strings, nullptr, nullptr},
    {"Strings", ReadWideStrings, nullptr, nullptr},
    {"WideStringsW", ReadWideStringsW, nullptr, nullptr},
};

}  // namespace

// constinit has these records ready before any dynamic initialisation runs, so static initialisers
// elsewhere can use them.
constinit const TKXClassInfo kShapeClass = {"TKXShape", nullptr, kShapeProps, {}, nullptr};
constinit const TKXClassInfo kBrushClass = {"TKXBrush", nullptr, kBrushProps, {}, nullptr};
constinit const TKXClassInfo kTransparencyClass = {"TKXTransparency", nullptr, kTransparencyProps, {}, nullptr};
constinit const TKXClassInfo kShadowClass = {"TKXShadow", nullptr, kShadowProps, {}, nullptr};
constinit const TKXClassInfo kEffectClass = {"TKXEffect", nullptr, kEffectProps, {}, nullptr};
// The name differs from the C++ type TKXFont; the other records here use their type's name.
constinit const TKXClassInfo kFontClass = {"TFont", nullptr, kFontProps, {}, nullptr};
constinit const TKXClassInfo kWideStringsClass = {"TKXWideStrings", nullptr, {}, kLinesDefined, nullptr};

// ---- TKXShape

TKXShape::TKXShape(TKXBase* owner) : FOwner(owner) {}
const TKXClassInfo& TKXShape::ClassInfo() const { return kShapeClass; }

// An object without an owner is allowed and simply notifies nobody.
void TKXShape::Changed() {
  if (FOwner) FOwner->ShapeChanged();
}

// Setting the current style again returns early and so keeps a custom mask; only a real change
// drops it.
void TKXShape::SetStyle(TKXShapeStyle value) {
  if (value == FStyle) return;
  ClearCustomMask();
  FStyle = value;
  // Written to the field, not through SetInvertMask: the mask was emptied just above, so there is
  // no picture to invert, and the owner is told once for the whole change.
  if (value == TKXShapeStyle::pssRectangle || value == TKXShapeStyle::pssSquare) FInvertMask = false;
  Changed();
}

void TKXShape::SetPenWidth(Integer value) {
  if (value == FPenWidth) return;
  FPenWidth = value;
  Changed();
}

void TKXShape::SetPenColor(TColor value) {
  if (value == FPenColor) return;
  FPenColor = value;
  Changed();
}

// The result depends on order: a mask already loaded is inverted here, while one loaded afterwards
// stays as it was stored. The property table lists InvertMask before Mask.
void TKXShape::SetInvertMask(bool value) {
  if (value == FInvertMask) return;
  FInvertMask = value;
  FMask->InvertColors();
  Changed();
}

void TKXShape::SetMaskAlign(TKXMaskAlign value) {
  if (value == FMaskAlign) return;
  FMaskAlign = value;
  Changed();
}

void TKXShape::SetOffset(Integer value) {
  if (value == FOffset) return;
  FOffset = value;
  Changed();
}

void TKXShape::SetRotationAngle(Word value) {
  if (value == FRotationAngle) return;
  FRotationAngle = value;
  Changed();
}

// Does not call Changed(); SetStyle notifies after it, and any other caller has to see to that
// itself.
void TKXShape::ClearCustomMask() {
  FMask->Clear();
  FMaskAlign = TKXMaskAlign::maNone;
}

// Goes around the setters on purpose of state: SetStyle would clear the mask and SetInvertMask
// would invert its colours, whereas the copied picture already matches the copied flag. The owner
// stays the same and hears of one change.
void TKXShape::Assign(const TKXShape& source) {
  FStyle = source.FStyle;
  FPenWidth = source.FPenWidth;
  FPenColor = source.FPenColor;
  FInvertMask = source.FInvertMask;
  FMaskAlign = source.FMaskAlign;
  FMask->Assign(*source.FMask);
  FOffset = source.FOffset;
  FRotationAngle = source.FRotationAngle;
  Changed();
}

// ---- TKXBrush

const TKXClassInfo& TKXBrush::ClassInfo() const { return kBrushClass; }

void TKXBrush::Changed() {
  if (FOwner) FOwner->BrushChanged();
}

// Presets nothing, unlike the shape, transparency and shadow styles, so colours and gradient
// values may be set before or after it.
void TKXBrush::SetStyle(TKXBrushStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

void TKXBrush::SetStartColor(TColor value) {
  if (value == FStartColor) return;
  FStartColor = value;
  Changed();
}

void TKXBrush::SetEndColor(TColor value) {
  if (value == FEndColor) return;
  FEndColor = value;
  Changed();
}

void TKXBrush::SetGradPercent(Byte value) {
  if (value == FGradPercent) return;
  FGradPercent = value;
  Changed();
}

void TKXBrush::SetGradDirection(Word value) {
  if (value == FGradDirection) return;
  FGradDirection = value;
  Changed();
}

void TKXBrush::SetIntensity(Byte value) {
  if (value == FIntensity) return;
  FIntensity = value;
  Changed();
}

void TKXBrush::Assign(const TKXBrush& source) {
  FStyle = source.FStyle;
  FStartColor = source.FStartColor;
  FEndColor = source.FEndColor;
  FBitmap->Assign(*source.FBitmap);
  FGradPercent = source.FGradPercent;
  FGradDirection = source.FGradDirection;
  FIntensity = source.FIntensity;
  Changed();
}

// ---- TKXTransparency

const TKXClassInfo& TKXTransparency::ClassInfo() const { return kTransparencyClass; }

void TKXTransparency::Changed() {
  if (FOwner) FOwner->TransparencyChanged();
}

// Presets go straight into the fields so that the owner gets a single notification, after all
// values agree with the new style.
void TKXTransparency::SetStyle(TKXTransparencyStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  switch (value) {
    // FOffset is left alone, so going from ptsLinear to ptsNone keeps 125.
    case TKXTransparencyStyle::ptsNone:
      FBias = 0;
      FDirection = 0;
      FEndValue = 0;
      break;
    case TKXTransparencyStyle::ptsFlat:
      // Only Bias changes; coming from ptsLinear, EndValue stays 255 and Offset 125.
      FBias = 50;
      break;
    case TKXTransparencyStyle::ptsLinear:
    case TKXTransparencyStyle::ptsCircular:
      FBias = 0;
      FOffset = 125;
      FDirection = 0;
      FEndValue = 255;
      break;
    // Direction keeps its former value here.
    case TKXTransparencyStyle::ptsShapeDither:
      FBias = 0;
      FOffset = 30;
      FEndValue = 255;
      break;
  }
  Changed();
}

void TKXTransparency::SetBias(Byte value) {
  if (value == FBias) return;
  FBias = value;
  Changed();
}

void TKXTransparency::SetEndValue(Byte value) {
  if (value == FEndValue) return;
  FEndValue = value;
  Changed();
}

void TKXTransparency::SetOffset(Byte value) {
  if (value == FOffset) return;
  FOffset = value;
  Changed();
}

void TKXTransparency::SetDirection(Word value) {
  if (value == FDirection) return;
  FDirection = value;
  Changed();
}

void TKXTransparency::Assign(const TKXTransparency& source) {
  FStyle = source.FStyle;
  FBias = source.FBias;
  FEndValue = source.FEndValue;
  FOffset = source.FOffset;
  FDirection = source.FDirection;
  Changed();
}

// ---- TKXShadow

const TKXClassInfo& TKXShadow::ClassInfo() const { return kShadowClass; }

// Styles other than the two below keep the current values, so switching to pssNone and back to
// pssDropShadow restores the presets, not earlier custom values. The owner is not notified.
void TKXShadow::SetStyle(TKXShadowStyle value) {
  if (value == FStyle) return;
  if (value == TKXShadowStyle::pssDropShadow) {
    FColor = 0;
    FIntensity = 50;
    FOffset = 4;
    FDirection = 315;
    FDither = 2;
  } else if (value == TKXShadowStyle::pssSunShadow) {
    FColor = 0;
    FIntensity = 50;
    FOffset = 6;
    FDirection = 270;
    FDither = 5;
  }
  FStyle = value;
}

void TKXShadow::Assign(const TKXShadow& source) {
  FStyle = source.FStyle;
  FColor = source.FColor;
  FIntensity = source.FIntensity;
  FDither = source.FDither;
  FOffset = source.FOffset;
  FDirection = source.FDirection;
}

// ---- TKXEffect, TKXFont, TKXWideStrings

const TKXClassInfo& TKXEffect::ClassInfo() const { return kEffectClass; }

const TKXClassInfo& TKXFont::ClassInfo() const { return kFontClass; }

// Size has no field to copy, being derived from Height: SetSize(8) stores -11 (8 × 96 / 72 =
// 10.67, rounded), and -11 gives 8.25, rounded to 8.
void TKXFont::Assign(const TKXFont& source) {
  FCharset = source.FCharset;
  FColor = source.FColor;
  FHeight = source.FHeight;
  FName = source.FName;
  FOrientation = source.FOrientation;
  FPitch = source.FPitch;
  FQuality = source.FQuality;
  FStyle = source.FStyle;
}

const TKXClassInfo& TKXWideStrings::ClassInfo() const { return kWideStringsClass; }

// The break after the last line also keeps trailing blank lines: "a" and "" give "a\r\n\r\n",
// which SetText splits into the same two lines.
QString TKXWideStrings::Text() const {
  QString out;
  for (const QString& line : FLines) out += line + QStringLiteral("\r\n");
  return out;
}

void TKXWideStrings::SetText(const QString& text) {
  FLines.clear();
  qsizetype start = 0, i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      FLines << text.mid(start, i - start);
      // Steps over the LF of a CR LF pair so that it counts as one break: "a\r\n\nb" gives "a", ""
      // and "b".
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // Adds a last line that has no break after it. After "a\r\n" start equals n and nothing is
  // added; empty text gives no lines at all.
  if (start < n) FLines << text.mid(start);
}
