#include "engine/format/object_elements.h"

#include "engine/format/object_element_groups.h"
#include "engine/format/project_text.h"
#include "engine/format/xml_helpers.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/object.h"
#include "engine/model/shadow.h"
#include "engine/model/text_forms.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/numeric.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using TTransitionType = TVEKObject::TTransitionType;
using TFramePosition = TVEKObject::TVEKFramePosition;

// A stored size beyond this magnitude is taken for damage and replaced.
constexpr Single kMaxStoredSize = 10000;
constexpr Single kOversizeReplacement = 200;
constexpr Single kDefaultSize = 100;
// A stroke is at most 20 wide in the editor; one far wider is damage. Left as stored it would grow the
// object past the stored-size bound, and the next read would cut the object down and rescale its points.
constexpr Single kMaxStoredStroke = 1000;

struct TCursorKeyword {
  TCursor Cursor;
  const char* Keyword;
};
// The link cursors a document names; others are not stored.
constexpr TCursorKeyword kCursorKeywords[] = {
    {0, "auto"}, {-21, "pointer"}, {-20, "help"}, {3, "grab"}, {4, "zoom-in"}, {5, "zoom-out"},
};
constexpr TCursor kHandCursor = -21;

// Inline, so that the names' hashes fold into constants.
[[gnu::always_inline]] inline QString Text(const pugi::xml_node& e, const char* name) { return XmlAttrText(e, name); }

[[gnu::always_inline]] inline Single ReadSize(const pugi::xml_node& e, const char* name) {
  const Single v = XmlAttrSingle(e, name, kDefaultSize);
  return std::fabs(v) > kMaxStoredSize ? kOversizeReplacement : v;
}

// The size an object stored with no extent gets: 100 on screen, whatever its scale; a scale of 0 would
// give no size at all, so it counts as 1.
Single RepairedSize(Single scale) { return SameValue(scale, 0) ? kDefaultSize : kDefaultSize / scale; }

// ---- reading the common parts

void ReadGeometry(const pugi::xml_node& e, TVEKObject& obj, Single& width, Single& height) {
  obj.SetPosition(TPointF(XmlAttrSingle(e, "x", 0), XmlAttrSingle(e, "y", 0)));
  width = ReadSize(e, "width");
  height = ReadSize(e, "height");
  obj.SetSize(width, height);
}

void ReadLink(const pugi::xml_node& e, TVEKObject& obj) {
  obj.SetHref(Text(e, "href"));
  obj.SetHrefTarget(Text(e, "target"));
  obj.SetHrefTitle(Text(e, "title"));
  const char* cursor = XmlAttrValue(e, "cursor");
  const TCursorKeyword* found = nullptr;
  for (const TCursorKeyword& k : kCursorKeywords)
    if (SameWordNoCase(cursor, k.Keyword)) {
      found = &k;
      break;
    }
  if (found) obj.SetHrefCursor(found->Cursor);
  else if (!obj.Href().isEmpty()) obj.SetHrefCursor(kHandCursor);
  obj.SetHrefResumeAutoplay(XmlAttrBool(e, "resume-autoplay", false));
}

void ReadStroke(const TObjectReadContext& ctx, const pugi::xml_node& e, TVEKObject& obj) {
  const TVEKCanvasStyleset& set = ctx.Styleset(obj);
  TVEKOutlineBrush* s = obj.Stroke();
  const char* kind = XmlAttrValue(e, "stroke");
  obj.SetStrokeDefault(SameWordNoCase(kind, "default"));
  if (obj.StrokeDefault()) {
    s->SetKind(set.Kind);
    s->SetDash(set.Dash);
  } else if (!kind || !*kind || SameWordNoCase(kind, "none")) {
    s->SetKind(TBrushKind::None);
  } else {
    s->SetKind(TBrushKind::Solid);
    const auto dash = NameToEnum<TStrokeDash>(kind, TFormatNameGroup::StrokeDash);
    s->SetDash(dash);
    s->SetCap(dash == TStrokeDash::Dot ? TStrokeCap::Round : TStrokeCap::Flat);
  }
  const char* color = XmlAttrValue(e, "stroke-color");
  obj.SetStrokeColorDefault(SameWordNoCase(color, "default"));
  s->SetColor(obj.StrokeColorDefault() ? set.Color : HexToAlphaColor(color));
  obj.SetStrokeWidthDefault(SameWordNoCase(XmlAttrValue(e, "stroke-width"), "default"));
  const Single thickness = XmlAttrSingle(e, "stroke-width", obj.StrokeWidthDefault() ? set.Thickness : 0);
  s->SetThickness(std::isfinite(thickness) ? std::clamp<Single>(thickness, 0, kMaxStoredStroke) : 0);
}

// Whether the UTF-8 name starts with "data-", letter case ignored.
bool IsDataName(const char* name) {
  // Every attribute's name is asked about: nearly all differ in the first byte.
  if ((name[0] | 0x20) != 'd') return false;
  static const char kPrefix[] = "data-";
  for (int i = 0; i < 5; ++i)
    if ((name[i] >= 'A' && name[i] <= 'Z' ? char(name[i] - 'A' + 'a') : name[i]) != kPrefix[i]) return false;
  return true;
}

void ReadDataAttributes(const pugi::xml_node& e, TVEKObject& obj) {
  if (const TXmlAttributeScope* scope = TXmlAttributeScope::Innermost(e)) {
    // Most elements have no data attributes, nor any other name starting with their letter.
    if (!scope->MayHaveNameStartingWith('d')) return;
    for (std::size_t i = 0; i < scope->Count(); ++i) {
      const char* name = scope->Name(i);
      if (scope->NameLength(i) >= 5 && IsDataName(name))
        obj.DataAttributes()->SetValues(QString::fromUtf8(name + 5), QString::fromUtf8(scope->Value(i)));
    }
    return;
  }
  for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
    // Tested on the bytes: the few data attributes are worth a string, the dozens of others are not.
    const char* name = a.name();
    if (IsDataName(name)) obj.DataAttributes()->SetValues(QString::fromUtf8(name + 5), QString::fromUtf8(a.value()));
  }
}

void ReadFlags(const pugi::xml_node& e, TVEKObject& obj) {
  obj.SetLocked(XmlAttrBool(e, "locked", false));
  obj.SetAlignParent(XmlAttrBool(e, "alignparent", false));
  obj.SetClipChildren(XmlAttrBool(e, "clipchildren", false));
  obj.SetVisible(XmlAttrBool(e, "visible", true));
  obj.SetMagnetic(XmlAttrBool(e, "magnetic", false));
  obj.SetDisplay(XmlAttrBool(e, "display", true));
}

std::unique_ptr<TVEKAnimationItem> ReadAnimation(const pugi::xml_node& a) {
  auto item = std::make_unique<TVEKAnimationItem>();
  item->Index = std::max<Integer>(0, XmlAttrInt(a, "index", 0));
  item->Scope = NameToEnum<TAnimationScope>(XmlAttrValue(a, "scope"), TFormatNameGroup::AnimationScope);
  item->Kind = NameToEnum<TAnimationKind>(XmlAttrValue(a, "kind"), TFormatNameGroup::AnimationKind);
  item->RepeatAni = XmlAttrBool(a, "repeat", false);
  item->ReverseAni = XmlAttrBool(a, "reverse", false);
  item->Trigger = Text(a, "trigger");
  item->Interpolation = NameToEnum<TInterpolationType>(XmlAttrValue(a, "interpolation"), TFormatNameGroup::Interpolation);
  item->ExtraFrame = XmlAttrBool(a, "extraframe", false);
  item->StartWithPrev = XmlAttrBool(a, "startwithprev", false);
  item->Value1 = XmlAttrSingle(a, "value1", XmlAttrSingle(a, "value", 0));
  item->Value2 = XmlAttrSingle(a, "value2", 0);
  item->Value3 = XmlAttrInt(a, "value3", 0);
  item->Value4 = Text(a, "value4");
  item->Duration = XmlAttrSingle(a, "duration", 0);
  item->Delay = std::max<Single>(0, XmlAttrSingle(a, "delay", 0));
  item->Pause = std::max<Single>(0, XmlAttrSingle(a, "pause", 0));
  return item;
}

void ReadShadow(const pugi::xml_node& e, TVEKObject& obj) {
  const char* direction = XmlAttrValue(e, "shadow-direction");
  if (!direction || !*direction) return;
  obj.SetShadow(true);
  TVEKShadowEffect* s = obj.ShadowEffect();
  if (!s) return;
  s->SetShadowColor(HexToAlphaColor(XmlAttrValue(e, "shadow-color")));
  s->SetDistance(XmlAttrSingle(e, "shadow-distance", 0));
  s->SetSoftness(XmlAttrSingle(e, "shadow-softness", 0));
  s->SetDirection(XmlAttrSingle(e, "shadow-direction", 0));
  s->SetOpacity(XmlAttrSingle(e, "shadow-opacity", 0));
}

void ReadFrameAttributes(const pugi::xml_node& e, Integer version, TVEKObject& obj) {
  // The getters read 0 on an object that is no frame yet (the frames list makes it one), so the rule
  // for a missing transition looks at the value read.
  const Single animation = XmlAttrSingle(e, "frame-animation-multiplier", 1);
  obj.SetFrameAnimationMultiplier(animation);
  obj.SetFrameShowMultiplier(XmlAttrSingle(e, "frame-show-multiplier", 1));
  obj.SetFramePosition(NameToEnum<TFramePosition>(XmlAttrValue(e, "frame-position"), TFormatNameGroup::FramePosition));
  const char* transition = XmlAttrValue(e, "frame-transition");
  if (transition && *transition)
    obj.SetFrameTransition(NameToEnum<TTransitionType>(transition, TFormatNameGroup::TransitionType));
  else
    obj.SetFrameTransition(SameValue(animation, 0) ? TTransitionType::ttNone : TTransitionType::ttPanRotate);
  obj.SetFrameNext(Text(e, "frame-next"));
  obj.SetFrameNotes(Text(e, "frame-notes"));
  // Older documents used the attribute for something else.
  if (version > 103) obj.SetFrameTitleRaw(Text(e, "frame-title"));
}

// ---- writing the common parts

void WriteDataAttributes(pugi::xml_node e, const TVEKObject& obj) {
  const TStringList& data = *obj.DataAttributes();
  QSet<QString> written;
  for (Integer i = 0; i < data.Count(); ++i) {
    const QString name = data.Names(i);
    const QString trimmed = name.trimmed();
    const QString attribute = QStringLiteral("data-") + trimmed;
    // A name that is no XML name (a blank inside, a quote) would make the whole document unreadable, and
    // the reader takes names without regard to case: such lines are not stored.
    if (trimmed.isEmpty() || !XmlIsName(attribute) || written.contains(trimmed.toLower())) continue;
    written.insert(trimmed.toLower());
    XmlAddAttr(e, attribute.toUtf8().constData(), data.Values(name));
  }
}

void WriteFrameAttributes(pugi::xml_node e, const TVEKObject& obj) {
  if (obj.FrameTransition() == TTransitionType::ttNone)
    XmlAddInt(e, "frame-animation-multiplier", 0);
  else if (!SameValue(obj.FrameAnimationMultiplier(), 1))
    XmlAddFloat(e, "frame-animation-multiplier", obj.FrameAnimationMultiplier());
  if (!SameValue(obj.FrameShowMultiplier(), 1)) XmlAddFloat(e, "frame-show-multiplier", obj.FrameShowMultiplier());
  XmlAddAttr(e, "frame-position", FormatName(TFormatNameGroup::FramePosition, obj.FramePosition()));
  XmlAddAttr(e, "frame-transition", FormatName(TFormatNameGroup::TransitionType, obj.FrameTransition()));
  if (!obj.FrameNext().isEmpty()) XmlAddAttr(e, "frame-next", obj.FrameNext());
  if (!obj.FrameNotes().isEmpty()) XmlAddAttr(e, "frame-notes", obj.FrameNotes());
}

void WriteLink(pugi::xml_node e, const TVEKObject& obj) {
  if (!obj.HrefTitle().isEmpty()) XmlAddAttr(e, "title", obj.HrefTitle());
  for (const TCursorKeyword& k : kCursorKeywords)
    if (obj.HrefCursor() == k.Cursor) XmlAddAttr(e, "cursor", QByteArray(k.Keyword));
  if (obj.Href().isEmpty()) return;
  XmlAddAttr(e, "href", obj.Href());
  if (!obj.HrefTarget().isEmpty()) XmlAddAttr(e, "target", obj.HrefTarget());
  if (obj.HrefResumeAutoplay()) XmlAddBool(e, "resume-autoplay", true);
}

void WriteShadow(pugi::xml_node e, const TVEKObject& obj) {
  const TVEKShadowEffect* s = obj.ShadowEffect();
  if (!s) return;
  XmlAddAttr(e, "shadow-color", AlphaColorToHexWithAlpha(s->ShadowColor()));
  XmlAddFloat(e, "shadow-distance", s->Distance());
  XmlAddFloat(e, "shadow-softness", s->Softness());
  XmlAddFloat(e, "shadow-direction", s->Direction());
  XmlAddFloat(e, "shadow-opacity", s->Opacity());
}

void WriteStroke(pugi::xml_node e, const TVEKObject& obj) {
  const TVEKOutlineBrush* s = obj.Stroke();
  if (obj.StrokeDefault())
    XmlAddAttr(e, "stroke", QByteArray("default"));
  else if (s->Kind() != TBrushKind::None)
    XmlAddAttr(e, "stroke", FormatName(TFormatNameGroup::StrokeDash, s->Dash()));
  else
    XmlAddAttr(e, "stroke", QByteArray("none"));
  if (obj.StrokeColorDefault()) XmlAddAttr(e, "stroke-color", QByteArray("default"));
  else XmlAddAttr(e, "stroke-color", AlphaColorToHexWithAlpha(s->Color()));
  if (obj.StrokeWidthDefault()) XmlAddAttr(e, "stroke-width", QByteArray("default"));
  else XmlAddFloat(e, "stroke-width", s->Thickness());
}

void WriteAnimation(pugi::xml_node parent, const TVEKAnimationItem& item) {
  pugi::xml_node a = XmlAddElement(parent, "animation");
  XmlAddInt(a, "index", item.Index);
  XmlAddAttr(a, "scope", FormatName(TFormatNameGroup::AnimationScope, item.Scope));
  XmlAddAttr(a, "kind", FormatName(TFormatNameGroup::AnimationKind, item.Kind));
  if (item.RepeatAni) XmlAddBool(a, "repeat", true);
  if (item.ReverseAni) XmlAddBool(a, "reverse", true);
  const bool sequence = item.Scope == TAnimationScope::FrameIn || item.Scope == TAnimationScope::FrameOut;
  if (!sequence) XmlAddAttr(a, "trigger", item.Trigger);
  XmlAddAttr(a, "interpolation", FormatName(TFormatNameGroup::Interpolation, item.Interpolation));
  if (sequence && item.ExtraFrame) XmlAddBool(a, "extraframe", true);
  if (item.StartWithPrev) XmlAddBool(a, "startwithprev", true);
  // The short form only when it loses nothing: a text value needs the long one as well.
  if (SameValue(item.Value2, 0) && item.Value3 == 0 && item.Value4.isEmpty()) {
    XmlAddFloat(a, "value", item.Value1);
  } else {
    XmlAddFloat(a, "value1", item.Value1);
    XmlAddFloat(a, "value2", item.Value2);
    XmlAddInt(a, "value3", item.Value3);
    if (!item.Value4.isEmpty()) XmlAddAttr(a, "value4", item.Value4);
  }
  XmlAddFloat(a, "duration", item.Duration);
  XmlAddFloat(a, "delay", item.Delay);
  XmlAddFloat(a, "pause", item.Pause);
}

}  // namespace

QString ObjectElementName(const TVEKObject& Obj) {
  const QString name = Obj.ClassName();
  return (name.startsWith(QLatin1String("TVEK")) ? name.mid(4) : name).toLower();
}

// ---- reader

TObjectElementReader::TObjectElementReader(TVEKCanvas* ACanvas, TComponent* AProgressSender)
    : FCanvas(ACanvas), FProgressSender(AProgressSender) {}

TObjectElementReader::~TObjectElementReader() = default;

bool TObjectElementReader::ReadObjectElements(TWXZipFile* Archive, const pugi::xml_node& Container, TVEKBase* Parent) {
  if (!Container || !Parent || !FCanvas) return false;
  const std::vector<pugi::xml_node> elements = XmlChildElements(Container);
  const int n = int(elements.size());
  const bool objects = Parent == FCanvas;
  const bool templates = Parent == FCanvas->Templates();
  // Every object read is the canvas's component.
  FCanvas->ReserveComponents(n);
  bool result = true;
  for (int i = 0; i < n; ++i) {
    const pugi::xml_node& element = elements[size_t(i)];
    try {
      if (OnProgress && (objects || templates)) {
        // A single element has no span to spread over: it reports the start of its range.
        const Integer span = objects ? 70 : 20;
        const Integer step = n > 1 ? Integer(Round(double(span) * i / (n - 1))) : 0;
        bool carryOn = true;
        OnProgress(FProgressSender, (objects ? 10 : 80) + step, carryOn);
        if (!carryOn) return false;
      }
      ReadObjectElement(Archive, element, Parent, result);
    } catch (const Exception& e) {
      ReportObjectReadError(XmlAttrText(element, "id"), e.Message());
    }
  }
  return result;
}

void TObjectElementReader::ReadObjectElement(TWXZipFile* Archive, const pugi::xml_node& Element, TVEKBase* Parent,
                                             bool& Result) {
  // An object element has dozens of attributes and most readers below ask for several of them.
  const TXmlAttributeScope attributes(Element);
  const char* tag = Element.name();
  const QString id = XmlAttrText(Element, "id");
  const QString newName = FCanvas->FindUniqueName(id.isEmpty() ? QString::fromUtf8(tag) : id);
  FNameConversions.Set(id.isEmpty() ? newName : id, newName);

  TVEKObject* obj = nullptr;
  {
    // The object gets its name below: a first one found for it now would only be replaced.
    // Nor a place under the canvas: it goes to its parent below. The request is dropped after, in case
    // no object was made.
    struct TDeferNames {
      TVEKCanvas& Canvas;
      bool Was;
      ~TDeferNames() {
        Canvas.SetNamesNewObjects(Was);
        Canvas.SetLeaveNextUnparented(false);
      }
    } defer{*FCanvas, FCanvas->NamesNewObjects()};
    FCanvas->SetNamesNewObjects(false);
    FCanvas->SetLeaveNextUnparented(true);
    obj = TVEKObject::CreateObjectFromClassSuffix(tag, FCanvas);
  }
  if (!obj) return;
  if (IsOfClass<TVEKFrame>(*obj)) {
    const bool drop = (!FReadProps.Contains(TReadProp::AllFrames) && FFramesRead > 0) ||
                      FReadProps.Contains(TReadProp::NoFrames);
    ++FFramesRead;
    if (drop) {
      delete obj;
      FReadDrops.Include(TReadProp::AllFrames);
      return;
    }
  }
  obj->SetParent(Parent);
  try {
    obj->SetName(newName);
  } catch (const EComponentError&) {
    // An id that is no identifier: the object takes the name a new object gets, the conversion list
    // keeps the line made.
    obj->NameAfterClass();
  }

  TObjectReadContext ctx(*this, Archive);
  Single width = 0, height = 0;
  ReadGeometry(Element, *obj, width, height);
  ReadLink(Element, *obj);
  ReadStroke(ctx, Element, *obj);
  obj->SetObjectType(Text(Element, "objecttype"));
  obj->SetHtmlClasses(Text(Element, "class"));
  ReadDataAttributes(Element, *obj);
  ReadFlags(Element, *obj);
  for (const pugi::xml_node& child : XmlChildElements(Element, "animation")) {
    if (FReadProps.Contains(TReadProp::Animations)) obj->AddAnimationItem(ReadAnimation(child).release());
    else FReadDrops.Include(TReadProp::Animations);
  }
  for (const TObjectElementGroup* group : GroupsFor(*obj)) group->Read(ctx, Element, *obj);

  const Single scale = XmlAttrSingle(Element, "scale", 1);
  obj->SetScale(TPointF(scale, scale));
  obj->SetRotationAngle(XmlAttrSingle(Element, "rotation", 0));
  // The value read decides, not the object's size: the model never keeps a size below 1.
  if (SameValue(width, 0)) obj->SetWidth(RepairedSize(obj->Scale().X));
  if (SameValue(height, 0)) obj->SetHeight(RepairedSize(obj->Scale().Y));
  obj->SetOpacity(XmlAttrSingle(Element, "opacity", 1));
  ReadShadow(Element, *obj);
  ReadFrameAttributes(Element, FVersion, *obj);

  if (const pugi::xml_node nested = XmlFindElement(Element, "objects"))
    Result = ReadObjectElements(Archive, nested, obj);

  obj->Changed(obj);
  obj->Repaint();
}

const std::vector<const TObjectElementGroup*>& TObjectElementReader::GroupsFor(const TVEKObject& Obj) {
  const std::type_info& type = typeid(Obj);
  for (const auto& [cls, groups] : FGroupsByClass)
    if (*cls == type) return groups;
  std::vector<const TObjectElementGroup*> groups;
  for (const TObjectElementGroup* group : ObjectElementGroups())
    if (group->AppliesTo(Obj)) groups.push_back(group);
  FGroupsByClass.emplace_back(&type, std::move(groups));
  return FGroupsByClass.back().second;
}

// ---- writer

void TObjectElementWriter::WriteObjectElement(const TVEKObject& Obj, const pugi::xml_node& ParentElement) const {
  pugi::xml_node e = XmlAddElement(ParentElement, ObjectElementName(Obj).toUtf8().constData());
  XmlAddFloat(e, "x", Obj.Position().X);
  XmlAddFloat(e, "y", Obj.Position().Y);
  XmlAddAttr(e, "id", Obj.Name());
  XmlAddFloat(e, "width", Obj.Width());
  XmlAddFloat(e, "height", Obj.Height());
  XmlAddFloat(e, "rotation", Obj.RotationAngle());
  XmlAddFloat(e, "scale", Obj.Scale().X);
  XmlAddFloat(e, "opacity", Obj.Opacity());
  if (Obj.Locked()) XmlAddBool(e, "locked", true);
  if (Obj.AlignParent()) XmlAddBool(e, "alignparent", true);
  if (Obj.ClipChildren()) XmlAddBool(e, "clipchildren", true);
  if (!Obj.Visible()) XmlAddBool(e, "visible", false);
  if (Obj.Magnetic()) XmlAddBool(e, "magnetic", true);
  if (!Obj.Display()) XmlAddBool(e, "display", false);
  if (!Obj.ObjectType().isEmpty()) XmlAddAttr(e, "objecttype", Obj.ObjectType());
  if (!Obj.HtmlClasses().isEmpty()) XmlAddAttr(e, "class", Obj.HtmlClasses());
  WriteDataAttributes(e, Obj);
  if (Obj.IsFrame()) WriteFrameAttributes(e, Obj);
  if (!Obj.FrameTitleRaw().isEmpty()) XmlAddAttr(e, "frame-title", Obj.FrameTitleRaw());
  WriteLink(e, Obj);
  WriteShadow(e, Obj);
  WriteStroke(e, Obj);
  for (const TVEKAnimationItem* item : Obj.AnimationStack()) WriteAnimation(e, *item);

  const TObjectWriteContext ctx(*this);
  for (const TObjectElementGroup* group : ObjectElementGroups())
    if (group->AppliesTo(Obj)) group->Write(ctx, e, Obj);

  pugi::xml_node objects;
  for (const TVEKObject* child : ChildObjects<const TVEKObject>(Obj)) {
    if (!objects) objects = XmlAddElement(e, "objects");
    WriteObjectElement(*child, objects);
  }
}
