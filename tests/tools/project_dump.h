/*
 * Turns a canvas, or one object of it, into indented text that can be compared as a plain string.
 * DumpCanvas writes the canvas fields, hands over to DumpSettings, lists the frames and then calls
 * DumpObject for the top objects and the templates; DumpObject calls itself for children. All of
 * them append to one TDump passed by reference, so the order of calls is the order of lines. The
 * small functions at the top turn values into text, and Quoted keeps free text on one line.
 */
#pragma once

// The canonical state of a canvas as text: document settings, background, frames, then every object with
// every property a project stores, in tree order (templates last). Two canvases that a project cannot
// tell apart dump the same text; zorbx_dump prints it, and the round-trip tests compare it.
//
// The class-specific parts come from the table in ObjectDumpParts(): a class family that joins the
// project format gets one row there.

#include "engine/format/project_text.h"
#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/image.h"
#include "engine/model/image_effects.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/object.h"
#include "engine/model/shadow.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <span>

namespace projectdump {

// Floats with every digit a float has, so that any difference shows.
inline QString Num(double v) { return QString::number(v, 'g', 9); }
inline QString Flag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString Colour(TAlphaColor c) { return AlphaColorToHexWithAlpha(c); }
inline QString Quoted(const QString& s) {
  QString out = s;
  // The backslash has to be doubled first. Done later, it would also double the backslashes that
  // the other replacements put in: a line feed would become \\n instead of \n and could no longer
  // be told from a backslash followed by the letter n.
  out.replace(QLatin1String("\\"), QLatin1String("\\\\"))
      .replace(QLatin1String("\r"), QLatin1String("\\r"))
      .replace(QLatin1String("\n"), QLatin1String("\\n"))
      .replace(QLatin1String("\t"), QLatin1String("\\t"))
      .replace(QLatin1String("\""), QLatin1String("\\\""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}
inline QString Point(const TPointF& p) { return Num(p.X) + QLatin1Char(',') + Num(p.Y); }
// Bytes by their count and digest: enough to tell them apart without printing them.
inline QString Bytes(const QByteArray& bytes) {
  return QStringLiteral("%1 bytes sha1 %2")
      .arg(bytes.size())
      .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
}
// A null pointer gives "none", while a stream that exists but is empty gives "0 bytes" with a
// digest, so the two cases stay apart in the dump.
inline QString Bytes(const TMemoryStream* data) { return data ? Bytes(data->Bytes()) : QStringLiteral("none"); }
// A template so that one function serves every enum; the caller has to pass the group that belongs
// to the type of the value.
template <typename E>
QString Name(TFormatNameGroup group, E value) {
  return FormatName(group, value);
}

// Collects the text line by line. The depth comes from the caller on each call and is not
// remembered here, so a function that nests has to pass a larger depth itself.
class TDump {
 public:
  // Indents by two spaces per depth and ends each line with a line feed. The text must hold no
  // line feed of its own, or one entry would spread over two lines; Quoted sees to that for free
  // text.
  void Line(int depth, const QString& text) { FOut += QString(depth * 2, QLatin1Char(' ')) + text + QLatin1Char('\n'); }
  // Field(1, "size", "10 20") gives the line "size = 10 20" behind two spaces. The name is read as
  // Latin-1.
  void Field(int depth, const char* name, const QString& value) {
    Line(depth, QLatin1String(name) + QLatin1String(" = ") + value);
  }
  // A reference into this object, valid only as long as the TDump lives and changed by further
  // calls to Line.
  const QString& Text() const { return FOut; }

 private:
  QString FOut;
};

// ---- class parts

struct TObjectDumpPart {
  // Guards Dump: the functions for a single class cast with static_cast and check nothing, so Dump
  // may run only on an object for which AppliesTo returned true.
  bool (*AppliesTo)(const TVEKObject& Obj);
  void (*Dump)(TDump& Out, int Depth, const TVEKObject& Obj);
};

// The static_cast relies on the Is<TVEKLine> test in the same table row; called with another
// object it would be undefined behaviour.
inline void DumpLine(TDump& d, int n, const TVEKObject& o) {
  const auto& l = static_cast<const TVEKLine&>(o);
  d.Field(n, "line.offset", Num(l.MiddleOffset()));
  d.Field(n, "line.style", Name(TFormatNameGroup::LineStyle, l.LineStyle()));
  // Cap and cap size share one field, separated by a space, for the start and for the end of the
  // line.
  d.Field(n, "line.start", Name(TFormatNameGroup::LineCap, l.StartCap()) + QLatin1Char(' ') +
                               Name(TFormatNameGroup::LineCapSize, l.StartCapSize()));
  d.Field(n, "line.end", Name(TFormatNameGroup::LineCap, l.EndCap()) + QLatin1Char(' ') +
                             Name(TFormatNameGroup::LineCapSize, l.EndCapSize()));
}

// Writes the outline by the actual type of the shape object, then the fill. The fill fields are
// written for each outline, "none" included.
inline void DumpPathShape(TDump& d, int n, const TVEKObject& o) {
  const auto& s = static_cast<const TVEKCustomShape&>(o);
  const TShape* shape = s.Shape();
  // A null shape needs no check of its own: dynamic_cast turns null into null, so each test fails
  // and the outline becomes "none". A shape of some other type ends there too, so a new kind of
  // outline needs its own branch to show up in comparisons.
  if (auto* r = dynamic_cast<const TRectangle*>(shape))
    d.Field(n, "shape.outline", QStringLiteral("rect ") + Num(r->XRadius()) + QLatin1Char(' ') + Num(r->YRadius()));
  else if (dynamic_cast<const TEllipse*>(shape))
    d.Field(n, "shape.outline", QStringLiteral("ellipse"));
  else if (auto* p = dynamic_cast<const TPath*>(shape))
    d.Field(n, "shape.outline", QStringLiteral("path ") + Quoted(PathDataToSvgPath(p->Data())));
  else
    d.Field(n, "shape.outline", QStringLiteral("none"));
  d.Field(n, "fill.default", Flag(s.FillDefault()));
  // Fill() is dereferenced without a check, so a custom shape has to have a fill object by the
  // time it is dumped.
  d.Field(n, "fill.stored", Flag(s.Fill()->IsStored()));
  d.Field(n, "fill.type", Name(TFormatNameGroup::FillType, s.FillType()));
  d.Field(n, "fill.color", Colour(s.FillColor()));
  d.Field(n, "fill.color2", Colour(s.FillColor2()));
  // The direction goes out as a plain number, not through the name table as the fill type does.
  d.Field(n, "fill.direction", QString::number(s.FillGradientDirection()));
  d.Field(n, "fill.effectsize", Num(s.FillEffectSize()));
  // Name and contents are both written, so the same picture under another name counts as a
  // difference, and so does another picture under the same name.
  d.Field(n, "fill.picture", Quoted(s.FillImageName()) + QLatin1Char(' ') + Bytes(s.FillImageData()));
}

inline void DumpSpotlight(TDump& d, int n, const TVEKObject& o) {
  const auto& s = static_cast<const TVEKSpotlight&>(o);
  d.Field(n, "spotlight.center", Point(s.SpotlightCenter()));
  // The size is held as a point, so it prints with a comma like a position, unlike the object size
  // in DumpObject, which has a space.
  d.Field(n, "spotlight.size", Point(s.SpotlightSize()));
}

// The valid pointer points in the order they are stored, and a step callout's form.
inline void DumpCallout(TDump& d, int n, const TVEKObject& o) {
  const auto& c = static_cast<const TVEKCalloutShape&>(o);
  QStringList points;
  // Each point prints as "x,y" and the points are joined with spaces, for example "10,20 30,40".
  // Without valid points the field is still written, with nothing after the equals sign. Reordered
  // points count as a difference.
  for (const TPointF& p : c.GetValidPointerPoints()) points << Point(p);
  d.Field(n, "callout.pointers", points.join(QLatin1Char(' ')));
  // Tests the object itself a second time, since the table row lets in callouts of any kind and
  // only step callouts have a step type.
  if (auto* step = dynamic_cast<const TVEKStepCallout*>(&o))
    d.Field(n, "callout.steptype", Name(TFormatNameGroup::StepType, step->StepType()));
}

// Margins print in the order left, top, right, bottom. The HTML is compared as text, so markup
// that looks the same but is written differently counts as a difference.
inline void DumpTextShape(TDump& d, int n, const TVEKObject& o) {
  const auto& t = static_cast<const TVEKTextShape&>(o);
  const TRectF& m = t.Margins();
  d.Field(n, "text.margins", QStringLiteral("%1 %2 %3 %4").arg(Num(m.Left), Num(m.Top), Num(m.Right), Num(m.Bottom)));
  d.Field(n, "text.kind", Name(TFormatNameGroup::TextKind, t.TextKind()));
  d.Field(n, "text.valign", Name(TFormatNameGroup::VerticalAlign, t.VAlign()));
  d.Field(n, "text.autosize", Flag(t.AutoSize()));
  d.Field(n, "text.ishtml", Flag(t.IsHTML()));
  d.Field(n, "text.html", Quoted(t.GetHTML()));
}

// Serves several classes through independent tests rather than an else chain, so an object that
// passes more than one gets the fields of each. The pointers come from dynamic_cast, so this
// function, unlike its neighbours, does no unchecked cast.
inline void DumpMedia(TDump& d, int n, const TVEKObject& o) {
  if (auto* image = dynamic_cast<const TVEKCustomImage*>(&o)) {
    d.Field(n, "picture", Quoted(image->ImageName()) + QLatin1Char(' ') + Bytes(image->ImageData()));
    d.Field(n, "picture.crop", RectToText(image->ImageCliprect()) + QStringLiteral(" radius ") +
                                   QString::number(image->ImageBorderRadius()) + QStringLiteral(" clip ") +
                                   Quoted(image->ImageClipShape().Data()));
    // The corners go clockwise from the top left: top left, top right, bottom right, bottom left.
    d.Field(n, "picture.skew", QStringLiteral("%1 %2 %3 %4").arg(Point(image->SkewTopLeft()), Point(image->SkewTopRight()),
                                                                 Point(image->SkewBottomRight()), Point(image->SkewBottomLeft())));
    // One line per effect in list order, without an index. Two effects that change places
    // therefore show as a difference, and a picture without effects writes no such line.
    for (const TVEKImageEffect* e : image->ImageEffects())
      d.Field(n, "picture.effect", QStringLiteral("%1 %2 %3 values %4 %5 %6 outline %7 %8")
                                       .arg(Name(TFormatNameGroup::EffectKind, e->EffectKind), RectToText(e->EffectBounds),
                                            Name(TFormatNameGroup::EffectShape, e->ShapeType))
                                       .arg(e->Value1)
                                       .arg(e->Value2)
                                       .arg(e->Value3)
                                       .arg(e->OutlineWidth)
                                       .arg(Colour(e->OutlineColor)));
  }
  // Reached only for a cursor that also passes IsMedia, which does not test for TVEKCursor itself.
  if (auto* cursor = dynamic_cast<const TVEKCursor*>(&o)) d.Field(n, "cursor.hotspot", Point(cursor->Hotspot()));
  if (auto* svg = dynamic_cast<const TVEKSvgImage*>(&o))
    d.Field(n, "svg", Quoted(svg->ImageName()) + QLatin1Char(' ') + Bytes(svg->Source()));
  if (auto* audio = dynamic_cast<const TVEKAudio*>(&o))
    d.Field(n, "audio", QStringLiteral("%1 %2 duration %3 controls %4 pausesounds %5 ducking %6")
                            .arg(Quoted(audio->SourceName()), Bytes(audio->Source()), Num(audio->Duration()),
                                 Flag(audio->ShowControls()), Flag(audio->PauseSounds()))
                            .arg(audio->Ducking()));
}

// Has to name each class that DumpMedia should see. A class added there but not covered by a test
// here would never reach it.
inline bool IsMedia(const TVEKObject& o) {
  return dynamic_cast<const TVEKCustomImage*>(&o) || dynamic_cast<const TVEKSvgImage*>(&o) ||
         dynamic_cast<const TVEKAudio*>(&o);
}

// Wraps the cast in a plain function so that its address fits the AppliesTo pointer of a table
// row. It is also true for objects of classes derived from T.
template <typename T>
bool Is(const TVEKObject& o) {
  return dynamic_cast<const T*>(&o) != nullptr;
}

// In the order of the object elements' groups.
inline std::span<const TObjectDumpPart> ObjectDumpParts() {
  // DumpObject runs each row that applies, not just the first, so an object that is of several of
  // these types gets several parts, in row order. The array is static because the returned span
  // only points at it.
  static const TObjectDumpPart parts[] = {
      {Is<TVEKLine>, DumpLine},
      {Is<TVEKCalloutShape>, DumpCallout},
      {Is<TVEKSpotlight>, DumpSpotlight},
      {Is<TVEKCustomShape>, DumpPathShape},
      {Is<TVEKTextShape>, DumpTextShape},
      {IsMedia, DumpMedia},
  };
  return parts;
}

// ---- objects

inline void DumpAnimation(TDump& d, int n, const TVEKAnimationItem& a) {
  // The index is written along with the rest, so an animation that keeps its values but gets
  // another index counts as changed.
  d.Line(n, QStringLiteral("animation %1 %2 %3 trigger %4 interpolation %5")
                .arg(a.Index)
                .arg(Name(TFormatNameGroup::AnimationScope, a.Scope), Name(TFormatNameGroup::AnimationKind, a.Kind),
                     Quoted(a.Trigger), Name(TFormatNameGroup::Interpolation, a.Interpolation)));
  // Value4 is free text and goes in with the last arg call, because a later call would take
  // something like %1 inside it for a marker and replace it.
  d.Line(n + 1, QStringLiteral("values %1 %2 %3 %4").arg(Num(a.Value1), Num(a.Value2)).arg(a.Value3).arg(Quoted(a.Value4)));
  d.Line(n + 1, QStringLiteral("time %1 %2 %3").arg(Num(a.Duration), Num(a.Delay), Num(a.Pause)));
  d.Line(n + 1, QStringLiteral("repeat %1 reverse %2 startwithprev %3 extraframe %4")
                    .arg(Flag(a.RepeatAni), Flag(a.ReverseAni), Flag(a.StartWithPrev), Flag(a.ExtraFrame)));
}

// Class and name stand alone on the first line, and the gallery's paste test cuts that line off to
// compare the rest. Keep the object's own name out of the lines below it, or pasted objects, which
// get new names, would no longer match.
inline void DumpObject(TDump& d, int n, const TVEKObject& o) {
  d.Line(n, o.ClassName() + QLatin1Char(' ') + Quoted(o.Name()));
  // From here on the depth is that of the fields, and children are dumped at this depth too. An
  // object at depth 1 has its heading behind two spaces, its fields and the headings of its
  // children behind four, and the children's fields behind six.
  ++n;
  d.Field(n, "position", Point(o.Position()));
  d.Field(n, "size", Num(o.Width()) + QLatin1Char(' ') + Num(o.Height()));
  d.Field(n, "rotation", Num(o.RotationAngle()));
  d.Field(n, "scale", Point(o.Scale()));
  d.Field(n, "opacity", Num(o.Opacity()));
  d.Field(n, "flags", QStringLiteral("locked %1 alignparent %2 clipchildren %3 visible %4 magnetic %5 display %6")
                          .arg(Flag(o.Locked()), Flag(o.AlignParent()), Flag(o.ClipChildren()), Flag(o.Visible()),
                               Flag(o.Magnetic()), Flag(o.Display())));
  d.Field(n, "objecttype", Quoted(o.ObjectType()));
  d.Field(n, "class", Quoted(o.HtmlClasses()));
  d.Field(n, "data", Quoted(o.DataAttributes()->Text()));
  d.Field(n, "link", QStringLiteral("%1 target %2 title %3 cursor %4 resume %5")
                         .arg(Quoted(o.Href()), Quoted(o.HrefTarget()), Quoted(o.HrefTitle()))
                         .arg(o.HrefCursor())
                         .arg(Flag(o.HrefResumeAutoplay())));
  // Stroke() must not be null. Kind and cap are written as the numbers of their enums, so
  // renumbering those changes the dump, while the dash goes by name.
  const TVEKOutlineBrush* s = o.Stroke();
  d.Field(n, "stroke", QStringLiteral("%1 dash %2 cap %3 color %4 width %5 defaults %6 %7 %8")
                           .arg(int(s->Kind()))
                           .arg(Name(TFormatNameGroup::StrokeDash, s->Dash()))
                           .arg(int(s->Cap()))
                           .arg(Colour(s->Color()), Num(s->Thickness()), Flag(o.StrokeDefault()),
                                Flag(o.StrokeColorDefault()), Flag(o.StrokeWidthDefault())));
  // The shadow's settings count only when the effect object exists and the shadow is switched on.
  // Two objects that differ just in the settings of a switched-off shadow therefore dump the same
  // "none".
  if (const TVEKShadowEffect* e = o.ShadowEffect(); e && o.Shadow())
    d.Field(n, "shadow", QStringLiteral("%1 distance %2 softness %3 direction %4 opacity %5")
                             .arg(Colour(e->ShadowColor()), Num(e->Distance()), Num(e->Softness()),
                                  Num(e->Direction()), Num(e->Opacity())));
  else
    d.Field(n, "shadow", QStringLiteral("none"));
  // Written for each object, frame or not, so frame settings left on an ordinary object are
  // compared too. The title is the raw one. All eight values go in with one arg call, so a %1
  // inside the notes or the title stays as it is.
  d.Field(n, "frame", QStringLiteral("%1 transition %2 animation %3 show %4 position %5 next %6 notes %7 title %8")
                          .arg(Flag(o.IsFrame()), Name(TFormatNameGroup::TransitionType, o.FrameTransition()),
                               Num(o.FrameAnimationMultiplier()), Num(o.FrameShowMultiplier()),
                               Name(TFormatNameGroup::FramePosition, o.FramePosition()), Quoted(o.FrameNext()),
                               Quoted(o.FrameNotes()), Quoted(o.FrameTitleRaw())));
  for (const TVEKAnimationItem* a : o.AnimationStack()) DumpAnimation(d, n, *a);
  // The class parts follow the common fields and come before the children, so they cannot be
  // mistaken for fields of a child.
  for (const TObjectDumpPart& part : ObjectDumpParts())
    if (part.AppliesTo(o)) part.Dump(d, n, o);
  // Recursion ends at objects without children.
  for (const TVEKObject* child : ChildObjects<const TVEKObject>(o)) DumpObject(d, n, *child);
}

// ---- the document

inline void DumpSettings(TDump& d, const TVEKCanvas& c) {
  // Config() and ColorScheme() are dereferenced without a check, so the canvas must have both.
  const TVEKCanvasConfig& f = *c.Config();
  d.Line(0, QStringLiteral("config"));
  d.Field(1, "meta", QStringLiteral("language %1 title %2 description %3 url %4 image %5 publisher %6 twitter %7")
                         .arg(Quoted(f.Language), Quoted(f.MetaTitle), Quoted(f.MetaDescription), Quoted(f.MetaURL),
                              Quoted(f.MetaImage), Quoted(f.MetaPublisher), Quoted(f.MetaTwitterName)));
  d.Field(1, "headertags", Quoted(f.CustomHeaderTags.Text()));
  d.Field(1, "player", QStringLiteral("loop %1 keys %2 history %3 backhistory %4 mask %5 %6 shadows %7 autosize %8")
                           .arg(Flag(f.Loop), Flag(f.EnableKeys), Flag(f.PushHistory), Flag(f.BackButtonUseHistory),
                                Flag(f.MaskViewport), Colour(f.MaskViewportColor), Flag(f.ExportShadows),
                                Flag(f.AutosizeOnSave)));
  d.Field(1, "times", QStringLiteral("audio %1 goto %2 stay %3 autoplay %4")
                          .arg(f.DefaultAudioLevel)
                          .arg(Num(f.DefaultGotoTime), Num(f.DefaultStayTime), Num(f.AutoPlayAfter)));
  d.Field(1, "output", QStringLiteral("maximgsize %1 jpeg %2 pagescale %3 pdf %4,%5 last %6")
                           .arg(Num(f.MaxImageSize))
                           .arg(f.JPEGQuality)
                           .arg(f.PageScale)
                           .arg(f.PDFSlidesPerPage.X)
                           .arg(f.PDFSlidesPerPage.Y)
                           .arg(f.LastOutputFormat));
  d.Field(1, "files", QStringLiteral("%1 %2 %3 %4 %5 %6")
                          .arg(Quoted(f.HtmlSkinFile), Quoted(f.HtmlOutputFile), Quoted(f.PDFOutputFile),
                               Quoted(f.ImagesOutputFile), Quoted(f.GIFOutputFile), Quoted(f.QuilletOutputFile)));
  d.Field(1, "variables", Quoted(f.PlayerVariables.Text()));

  const TVEKCanvasColorScheme& s = *c.ColorScheme();
  d.Line(0, QStringLiteral("colors"));
  d.Field(1, "background", Colour(s.BackgroundColor));
  // Stylesets carry no number in the dump; their order alone tells them apart, so swapping two
  // different ones is a difference.
  for (const TVEKCanvasStyleset& set : s.Stylesets)
    d.Field(1, "styleset", QStringLiteral("fill %1 stroke %2 %3 color %4 width %5")
                               .arg(Colour(set.FillColor))
                               .arg(int(set.Kind))
                               .arg(Name(TFormatNameGroup::StrokeDash, set.Dash), Colour(set.Color), Num(set.Thickness)));
  // Body and heading share this so that their lines have the same form. The colour is an Int64
  // here, not a TAlphaColor, and is therefore written as a decimal number rather than through
  // Colour.
  const auto text = [&d](const char* name, const QString& font, Integer size, Int64 color, Integer weight, bool upper) {
    d.Field(1, name, QStringLiteral("font %1 size %2 color %3 weight %4 uppercase %5")
                         .arg(Quoted(font))
                         .arg(size)
                         .arg(color)
                         .arg(weight)
                         .arg(Flag(upper)));
  };
  text("body", s.BodyFont, s.BodySize, s.BodyColor, s.BodyWeight, s.BodyUppercase);
  text("heading", s.HeadingFont, s.HeadingSize, s.HeadingColor, s.HeadingWeight, s.HeadingUppercase);
  QStringList custom;
  for (TAlphaColor col : s.BackgroundCustomColors) custom << Colour(col);
  d.Field(1, "custom", custom.join(QLatin1Char(';')));
  // Back at depth 0, since the style sheet and the scripts belong to the canvas and not to the
  // colour scheme written above them.
  d.Field(0, "css", Quoted(c.CSS()->Text()));
  d.Field(0, "scripts", Quoted(c.CustomScripts()->Text()));
}

// Starts a fresh TDump on each call, so two results can be compared directly.
inline QString DumpCanvas(const TVEKCanvas& c) {
  TDump d;
  d.Line(0, QStringLiteral("canvas"));
  d.Field(1, "size", Num(c.Width()) + QLatin1Char(' ') + Num(c.Height()));
  d.Field(1, "frame-align", Name(TFormatNameGroup::FrameAlign, c.FrameAlign()));
  d.Field(1, "background", QStringLiteral("%1 picture %2 %3 mode %4 size %5 distance %6 opacity %7")
                               .arg(Colour(c.BackgroundColor()), Quoted(c.BackgroundImageName()),
                                    Bytes(c.BackgroundImageData()),
                                    Name(TFormatNameGroup::BackgroundMode, c.BackgroundMode()), Num(c.BackgroundSize()))
                               .arg(c.BackgroundDistance())
                               .arg(Num(c.BackgroundOpacity())));
  d.Field(1, "audio", QStringLiteral("%1 %2 volume %3 start %4 loop %5")
                          .arg(Quoted(c.BackgroundAudioName()), Bytes(c.BackgroundAudioData()))
                          .arg(c.BackgroundAudioVolume())
                          .arg(Name(TFormatNameGroup::BackgroundAudioPlay, c.BackgroundAudioStart()),
                               Flag(c.BackgroundAudioLoop())));
  DumpSettings(d, c);
  QStringList frames;
  // Frames are listed by name in their own order, because the object tree below shows which
  // objects are frames but not the order in which Frames() holds them.
  for (const TVEKObject* f : c.Frames()) frames << Quoted(f->Name());
  d.Field(0, "frames", frames.join(QLatin1Char(' ')));
  d.Line(0, QStringLiteral("objects"));
  // The headings "objects" and "templates" are written even when nothing follows. That keeps an
  // object that moved from one to the other visible as a difference.
  for (const TVEKObject* o : ChildObjects<const TVEKObject>(c)) DumpObject(d, 1, *o);
  d.Line(0, QStringLiteral("templates"));
  for (const TVEKObject* o : ChildObjects<const TVEKObject>(*c.Templates())) DumpObject(d, 1, *o);
  return d.Text();
}

}  // namespace projectdump
