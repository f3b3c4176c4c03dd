// The object groups of the SVG re-import: creating and naming each object, its link and cursor, size,
// the properties of its class, placement, opacity, visibility, and the strokes and geometry of the shape
// elements inside it.

#include "engine/export/svg_reader.h"

#include "engine/export/svg_namespace.h"

#include "engine/format/project_reader.h"
#include "engine/format/project_text.h"
#include "engine/format/xml_helpers.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_forms.h"
#include "engine/model/text_shape.h"
#include "platform/exception.h"
#include "platform/numeric.h"
#include "platform/path_data.h"
#include "platform/shapes.h"

#include <cmath>
#include <functional>
#include <iterator>

namespace {

QString AttrText(const pugi::xml_node& AElement, const char* AName) { return XmlAttrText(AElement, AName); }

bool IsObjectGroup(const pugi::xml_node& AElement) {
  return XmlNameIs(AElement, "g") && QString::fromUtf8(AElement.attribute("class").value())
                                         .startsWith(QLatin1String("mvlitem "), Qt::CaseInsensitive);
}

// The first element of that name below AGroup, depth first, that belongs to the group itself: the groups
// of nested objects are passed over, so that a child's shape is never taken for the parent's.
pugi::xml_node OwnDescendant(const pugi::xml_node& AGroup, const char* AName) {
  std::function<pugi::xml_node(const pugi::xml_node&)> find = [&](const pugi::xml_node& e) -> pugi::xml_node {
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || IsObjectGroup(c)) continue;
      if (XmlNameIs(c, AName)) return c;
      if (pugi::xml_node d = find(c)) return d;
    }
    return pugi::xml_node();
  };
  return find(AGroup);
}

// As OwnDescendant, the first element of that name whose class is AClass.
pugi::xml_node OwnDescendantOfClass(const pugi::xml_node& AGroup, const char* AName, const char* AClass) {
  std::function<pugi::xml_node(const pugi::xml_node&)> find = [&](const pugi::xml_node& e) -> pugi::xml_node {
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || IsObjectGroup(c)) continue;
      if (XmlNameIs(c, AName) && qstrcmp(c.attribute("class").value(), AClass) == 0) return c;
      if (pugi::xml_node d = find(c)) return d;
    }
    return pugi::xml_node();
  };
  return find(AGroup);
}

bool HasClassDescendant(const pugi::xml_node& AGroup, const char* AClass) {
  return AGroup.find_node([AClass](const pugi::xml_node& n) { return qstrcmp(n.attribute("class").value(), AClass) == 0; });
}

// The alpha byte of AColor replaced by AOpacity x 255, rounded.
TAlphaColor WithOpacity(TAlphaColor AColor, double AOpacity) {
  const Int64 a = std::clamp<Int64>(Round(std::clamp(AOpacity, 0.0, 1.0) * 255), 0, 255);
  return (AColor & 0x00FFFFFF) | (TAlphaColor(a) << 24);
}

// The text of a "path(...)" value between its parentheses, trimmed.
QString PathArgument(const QString& AValue) { return AValue.mid(5, AValue.size() - 6).trimmed(); }

void AddPathGeometry(TVEKCustomShape& AShape, const QString& AData) {
  auto* path = new TPath(&AShape);
  // Installed before its data is given, so that the data is kept as written.
  AShape.AddShape(path, false);
  try {
    path->Data().SetData(AData);
  } catch (const Exception&) {
    path->Data().Clear();
    path->Data().AddRectangle(TRectF(0, 0, 50, 50), 0, 0);
  }
}

TCursor CursorOf(const QString& AValue, TCursor ACurrent, bool AHasLink) {
  static const struct {
    const char* Name;
    TCursor Cursor;
  } kCursors[] = {{"auto", 0}, {"pointer", -21}, {"help", -20}, {"grab", 3}, {"zoom-in", 4}, {"zoom-out", 5}};
  for (const auto& c : kCursors)
    if (AValue.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) return c.Cursor;
  return AHasLink ? TCursor(-21) : ACurrent;
}

// One single-quoted script string at APos (the quote), with its escapes decoded; APos ends after the
// closing quote. False when no string starts there or it does not end.
bool ScriptLiteral(const QString& AText, qsizetype& APos, QString& AValue) {
  AValue.clear();
  if (APos >= AText.size() || AText.at(APos) != QLatin1Char('\'')) return false;
  for (qsizetype i = APos + 1; i < AText.size(); ++i) {
    const QChar c = AText.at(i);
    if (c == QLatin1Char('\'')) {
      APos = i + 1;
      return true;
    }
    if (c != QLatin1Char('\\') || i + 1 >= AText.size()) {
      AValue += c;
      continue;
    }
    const QChar e = AText.at(++i);
    auto hex = [&](int ACount) {
      bool ok = false;
      const uint v = AText.mid(i + 1, ACount).toUInt(&ok, 16);
      if (ok && i + ACount < AText.size()) {
        AValue += QChar(char16_t(v));
        i += ACount;
      } else {
        AValue += e;
      }
    };
    switch (e.unicode()) {
      case 'n': AValue += QLatin1Char('\n'); break;
      case 'r': AValue += QLatin1Char('\r'); break;
      case 't': AValue += QLatin1Char('\t'); break;
      case 'x': hex(2); break;
      case 'u': hex(4); break;
      default: AValue += e;  // \\, \', \" and any other escaped character stand for themselves
    }
  }
  return false;
}

// The string literals of a call's arguments, from the character after its "(".
QStringList ScriptArguments(const QString& AText, qsizetype APos) {
  QStringList args;
  while (APos < AText.size()) {
    while (APos < AText.size() && AText.at(APos).isSpace()) ++APos;
    if (APos >= AText.size()) break;
    if (AText.at(APos) == QLatin1Char('\'')) {
      QString value;
      if (!ScriptLiteral(AText, APos, value)) break;
      args << value;
    } else {
      // A number argument (the lightbox size): skipped, but it keeps its place.
      const qsizetype start = APos;
      while (APos < AText.size() && AText.at(APos) != QLatin1Char(',') && AText.at(APos) != QLatin1Char(')')) ++APos;
      args << AText.mid(start, APos - start).trimmed();
    }
    while (APos < AText.size() && AText.at(APos).isSpace()) ++APos;
    if (APos >= AText.size() || AText.at(APos) != QLatin1Char(',')) break;
    ++APos;
  }
  return args;
}

}  // namespace

// ---- Link ----

void ReadSvgOnclick(TVEKObject& AObject, const QString& AOnclick) {
  if (AOnclick.isEmpty()) return;
  QString text = AOnclick;
  if (text.left(11).compare(QLatin1String("javascript:"), Qt::CaseInsensitive) == 0) text.remove(0, 11);
  // The class toggles: the animation items make them again.
  const qsizetype toggles = text.indexOf(QLatin1String("mvlToggleClass("));
  if (toggles >= 0) text = text.left(toggles).trimmed();
  if (text.isEmpty()) return;
  auto starts = [&](const char* AHead) { return text.startsWith(QLatin1String(AHead), Qt::CaseInsensitive); };
  if (starts("window.location.href=")) {
    qsizetype pos = 21;
    QString href;
    if (ScriptLiteral(text, pos, href)) {
      AObject.SetHref(href);
      return;
    }
  } else if (starts("window.open(")) {
    const QStringList args = ScriptArguments(text, 12);
    if (args.size() >= 2) {
      AObject.SetHref(args.at(0));
      AObject.SetHrefTarget(args.at(1));
      return;
    }
  } else if (starts("mvlShowLightbox(")) {
    const QStringList args = ScriptArguments(text, 16);
    if (!args.isEmpty()) {
      AObject.SetHref(args.at(0));
      AObject.SetHrefTarget(QStringLiteral("_lightbox"));
      return;
    }
  }
  AObject.SetHref(QStringLiteral("javascript:") + text);
}

// ---- Strokes and geometry ----

void TVEKSvgImport::ReadStroke(const pugi::xml_node& AElement, TVEKObject& AObject) const {
  const QString stroke = AttrText(AElement, "stroke");
  TVEKOutlineBrush* s = AObject.Stroke();
  if (!s || stroke.isEmpty() || stroke.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) return;
  s->SetKind(TBrushKind::Solid);
  s->SetThickness(XmlAttrSingle(AElement, "stroke-width", 0));
  s->SetColor(WithOpacity(HexToAlphaColor(stroke), XmlAttrFloat(AElement, "stroke-opacity", 1) / fFoldedOpacity));
  s->SetDash(TStrokeDash::Solid);
  s->SetCap(TStrokeCap::Flat);
  const bool callout = dynamic_cast<const TVEKCalloutShape*>(&AObject) != nullptr;
  if (!callout && AttrText(AElement, "stroke-linecap").compare(QLatin1String("round"), Qt::CaseInsensitive) == 0)
    s->SetCap(TStrokeCap::Round);
  const QString dashText = AttrText(AElement, "stroke-dasharray");
  const std::vector<Single> dashes = ParseFloatList(dashText);
  if (dashes.size() < 2) return;
  for (TStrokeDash d : {TStrokeDash::Dash, TStrokeDash::Dot, TStrokeDash::DashDot, TStrokeDash::DashDotDot}) {
    if (SvgDashArray(StrokeDashPattern(d), s->Thickness()) == dashText.trimmed()) {
      s->SetDash(d);
      return;
    }
  }
  // Older documents: a dash of 3 x thickness, thickness, and a round dot of 0, 2 x thickness.
  if (dashes[0] != 0 && Round(double(dashes[0])) == Round(3.0 * dashes[1])) {
    s->SetDash(TStrokeDash::Dash);
  } else {
    s->SetDash(TStrokeDash::Dot);
    s->SetCap(TStrokeCap::Round);
  }
}

void TVEKSvgImport::ReadShapeGeometry(const pugi::xml_node& AElement, TVEKCustomShape& AShape) const {
  if (XmlNameIs(AElement, "rect")) {
    auto* rect = new TRectangle(&AShape);
    AShape.AddShape(rect, false);
    rect->SetXRadius(XmlAttrSingle(AElement, "rx", 0));
    rect->SetYRadius(XmlAttrSingle(AElement, "ry", 0));
  } else if (XmlNameIs(AElement, "ellipse")) {
    AShape.AddShape(new TEllipse(&AShape), false);
  } else if (XmlNameIs(AElement, "path")) {
    QString d = AttrText(AElement, "d");
    d.replace(QLatin1String("NAN"), QLatin1String("0"));
    // The two moves that fix the bounding box of the outline.
    if (d.startsWith(QLatin1String("M0,0 M"))) {
      d.remove(0, 5);
      const qsizetype blank = d.indexOf(QLatin1Char(' '));
      d = blank < 0 ? QString() : d.mid(blank + 1);
    }
    AddPathGeometry(AShape, d);
  }
}

// ---- Object groups ----

bool TVEKSvgImport::ImportSvgElement(const pugi::xml_node& AElement, TVEKObject& AParent) {
  bool result = true;
  for (pugi::xml_node c = AElement.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || !XmlNameIs(c, "g")) continue;
    ReadObjectGroup(c, AParent, result);
  }
  return result;
}

void TVEKSvgImport::ReadObjectGroup(const pugi::xml_node& E, TVEKObject& AParent, bool& AResult) {
  const QString cls = AttrText(E, "class");
  if (!cls.startsWith(QLatin1String("mvlitem "), Qt::CaseInsensitive)) return;
  const QString rest = cls.mid(8);
  const qsizetype blank = rest.indexOf(QLatin1Char(' '));
  const QString word = (blank < 0 ? rest : rest.left(blank)).trimmed();
  const QString htmlClasses = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
  // A frame holds the document's objects; inside one it would be a second frame of the canvas.
  if (word.isEmpty() || word.compare(QLatin1String("frame"), Qt::CaseInsensitive) == 0) return;
  TVEKObject* obj = fReader.CreateObjectForElement(word);
  if (!obj) return;
  TVEKCanvas& canvas = *fReader.Canvas();
  obj->SetHtmlClasses(htmlClasses);
  const QString S = AttrText(E, "style");
  obj->SetParent(&AParent);

  try {
    obj->SetName(AttrText(E, "id").isEmpty() ? canvas.FindUniqueName(word) : AttrText(E, "id"));
  } catch (const Exception&) {
    // A name taken already, or no identifier: the object keeps the name it was made with.
  }
  ReadSvgOnclick(*obj, AttrText(E, "onclick"));
  // The writer puts an object's own title first; a nested object's title is its own.
  if (const pugi::xml_node title = XmlDirectChild(E, "title")) obj->SetHrefTitle(XmlText(title));
  obj->SetHrefCursor(CursorOf(SvgStyleValue(S, QStringLiteral("cursor")), obj->HrefCursor(), !obj->Href().isEmpty()));

  obj->SetStrokeDefault(false);
  obj->SetStrokeWidthDefault(false);
  obj->SetStrokeColorDefault(false);
  if (TVEKOutlineBrush* s = obj->Stroke()) s->SetKind(TBrushKind::None);

  auto number = [&](const char* AName, Single ADefault) {
    return StrToFloatLoose(SvgStyleValue(S, QLatin1String(AName)), ADefault);
  };
  // The object's own opacity where its fill and stroke carry it; a nested object has its own.
  struct TFolded {
    double& Value;
    double Before;
    ~TFolded() { Value = Before; }
  } folded{fFoldedOpacity, fFoldedOpacity};
  const Single foldedOpacity = number("--mvl-opacity", 1);
  fFoldedOpacity = foldedOpacity > 0 && foldedOpacity < 1 ? foldedOpacity : 1;
  auto value = [&](const char* AName) { return SvgStyleValue(S, QLatin1String(AName)); };
  // A text box takes its height from its text: the document's height has two decimals only, and one
  // that close to the text's would be kept as it is.
  const bool fixedSize = value("--mvl-autosize").compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
  const bool textBox = dynamic_cast<TVEKText*>(obj) != nullptr && !fixedSize;
  obj->SetSize(number("--mvl-w", obj->Width()), textBox ? obj->Height() : number("--mvl-h", obj->Height()));

  using G = TFormatNameGroup;
  if (auto* line = dynamic_cast<TVEKLine*>(obj)) {
    line->SetLineStyle(NameToEnum<TVEKLine::TLineStyle>(value("--mvl-linetype"), G::LineStyle));
    line->SetStartCap(NameToEnum<TVEKLine::TLineCap>(value("--mvl-startcap"), G::LineCap));
    line->SetEndCap(NameToEnum<TVEKLine::TLineCap>(value("--mvl-endcap"), G::LineCap));
    line->SetStartCapSize(NameToEnum<TVEKLine::TLineCapSize>(value("--mvl-startcapsize"), G::LineCapSize));
    line->SetEndCapSize(NameToEnum<TVEKLine::TLineCapSize>(value("--mvl-endcapsize"), G::LineCapSize));
    line->SetMiddleOffset(number("--mvl-offset", 0));
    if (const pugi::xml_node path = XmlDirectChild(E, "path")) ReadStroke(path, *line);
    line->UpdatePath();
  }
  if (auto* marker = dynamic_cast<TVEKMarker*>(obj)) {
    pugi::xml_node shape = XmlDirectChild(E, "path");
    if (!shape) shape = XmlDirectChild(E, "rect");
    if (!shape) shape = XmlDirectChild(E, "ellipse");
    if (shape) {
      ReadStroke(shape, *marker);
      ReadShapeGeometry(shape, *marker);
    }
  }
  if (auto* step = dynamic_cast<TVEKStepCallout*>(obj))
    step->SetStepType(NameToEnum<TVEKStepCallout::TStepType>(value("--mvl-steptype"), G::StepType));
  if (auto* callout = dynamic_cast<TVEKCalloutShape*>(obj)) {
    if (const pugi::xml_node path = OwnDescendant(E, "path")) {
      ReadStroke(path, *callout);
      ReadFill(path, *callout);
      // A callout without an outline shape is filled by a rectangle before its unfilled border path.
      if (AttrText(path, "fill") == QLatin1String("none")) {
        pugi::xml_node before = path.previous_sibling();
        while (before && before.type() != pugi::node_element) before = before.previous_sibling();
        if (before && XmlNameIs(before, "rect")) ReadFill(before, *callout);
      }
    }
    const QString type = value("--mvl-callouttype");
    if (type.compare(QLatin1String("rectangle"), Qt::CaseInsensitive) == 0) {
      auto* rect = new TRectangle(callout);
      callout->AddShape(rect, false);
      rect->SetXRadius(number("--mvl-rx", 0));
      rect->SetYRadius(number("--mvl-ry", 0));
    } else if (type.compare(QLatin1String("ellipse"), Qt::CaseInsensitive) == 0) {
      callout->AddShape(new TEllipse(callout), false);
    } else if (type.startsWith(QLatin1String("path("), Qt::CaseInsensitive)) {
      const QString data = PathArgument(type);
      if (!data.isEmpty()) {
        AddPathGeometry(*callout, data);
      } else {
        callout->SetShape(nullptr);
        if (const pugi::xml_node rect = OwnDescendant(E, "rect")) ReadFill(rect, *callout);
      }
    }
    const QStringList points = value("--mvl-pointers").split(QLatin1Char(' '));
    for (qsizetype i = 0; i < points.size(); ++i)
      if (!points.at(i).isEmpty()) callout->SetPointerPoint(Integer(i), ParsePointText(points.at(i)));
  }
  if (auto* spot = dynamic_cast<TVEKSpotlight*>(obj)) {
    const QString type = value("--mvl-spotlighttype");
    if (type.compare(QLatin1String("ellipse"), Qt::CaseInsensitive) == 0) {
      spot->AddShape(new TEllipse(spot), false);
    } else if (type.compare(QLatin1String("roundrect"), Qt::CaseInsensitive) == 0) {
      auto* rect = new TRectangle(spot);
      spot->AddShape(rect, false);
      rect->SetXRadius(1);
    } else if (type.compare(QLatin1String("rectangle"), Qt::CaseInsensitive) == 0) {
      spot->AddShape(new TRectangle(spot), false);
    } else if (type.startsWith(QLatin1String("path("), Qt::CaseInsensitive) && !PathArgument(type).isEmpty()) {
      AddPathGeometry(*spot, PathArgument(type));
    }
    spot->SetSpotlightCenter(ParsePointText(value("--mvl-center")));
    spot->SetSpotlightSize(ParsePointText(value("--mvl-size")));
    // The hole's path carries the spotlight's border as well as its fill.
    if (const pugi::xml_node path = OwnDescendant(E, "path")) {
      ReadStroke(path, *spot);
      ReadFill(path, *spot);
    }
  }
  if (auto* text = dynamic_cast<TVEKTextShape*>(obj)) {
    if (!dynamic_cast<TVEKCalloutShape*>(text)) {
      // The shape's own outline is a child of its group; what lies deeper belongs to the text (the
      // highlights of its lines, the rectangles of table cells), except the table's marked fill.
      pugi::xml_node shape;
      if (dynamic_cast<TVEKTable*>(text)) {
        shape = OwnDescendantOfClass(E, "rect", kSvgTableFillClass);
        // Documents written before the table's fill was marked: its first rectangle.
        if (!shape && !HasClassDescendant(E, kSvgTableFillClass)) shape = OwnDescendant(E, "rect");
        if (!shape) shape = OwnDescendant(E, "path");
      } else {
        shape = XmlDirectChild(E, "rect");
        if (!shape) shape = XmlDirectChild(E, "ellipse");
        if (!shape) shape = XmlDirectChild(E, "path");
      }
      if (shape) {
        ReadStroke(shape, *text);
        ReadFill(shape, *text);
        ReadShapeGeometry(shape, *text);
      }
    }
    if (dynamic_cast<TVEKText*>(text) && !fixedSize) {
      text->SetVAlign(TVEKTextShape::TVerticalAlign::vaTop);
      text->SetAutoSize(true);
    } else {
      if (fixedSize) text->SetAutoSize(false);
      text->SetVAlign(NameToEnum<TVEKTextShape::TVerticalAlign>(value("--mvl-valign"), G::VerticalAlign));
    }
    ReadText(E, *text);
    if (fReader.ReadProps().Contains(TReadProp::AllObjectsPlainText)) text->SetIsHTML(false);
    // The document's height stands, also below the least a box with this border is given when it is
    // resized; the text is laid out again for it.
    if (const Single h = number("--mvl-h", text->Height()); !textBox && h > 0 && text->Height() != h) {
      text->BeginLoading();
      text->SetHeight(h);
      text->TComponent::Loaded();
      text->Changed(text);
    }
  }
  if (auto* svg = dynamic_cast<TVEKSvgImage*>(obj)) {
    if (const pugi::xml_node rect = XmlDirectChild(E, "rect")) ReadStroke(rect, *svg);
    if (const pugi::xml_node doc = XmlFindElement(E, "svg")) {
      ReadSvgDocument(doc, *svg);
      // Loading fits the picture to the document's proportions; the group says the size it has.
      svg->SetSize(number("--mvl-w", svg->Width()), number("--mvl-h", svg->Height()));
    }
  } else if (auto* image = dynamic_cast<TVEKCustomImage*>(obj)) {
    ReadPicture(E, *image);
  }
  if (auto* group = dynamic_cast<TVEKGroup*>(obj)) {
    AResult = ImportSvgElement(E, *group);
    while (group->IsUpdating()) group->EndUpdate();
    group->UpdateSize();
  } else {
    ImportSvgElement(E, *obj);
  }

  const QString transform = AttrText(E, "transform");
  obj->SetPosition(SvgTransformValue(transform, QStringLiteral("translate"), TPointF(0, 0)));
  obj->SetScale(SvgTransformValue(transform, QStringLiteral("scale"), TPointF(1, 1)));
  obj->SetRotationAngle(SvgTransformValue(transform, QStringLiteral("rotate"), TPointF(0, 0)).X);
  // A container that clips its children says so in its style.
  if (obj->IsContainer()) obj->SetClipChildren(value("overflow").compare(QLatin1String("hidden"), Qt::CaseInsensitive) == 0);
  obj->SetOpacity(fFoldedOpacity < 1 ? Single(fFoldedOpacity) : XmlAttrSingle(E, "opacity", 1));
  obj->SetMagnetic(value("--mvl-magnetic").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
  obj->SetDisplay(AttrText(E, "visibility").compare(QLatin1String("hidden"), Qt::CaseInsensitive) != 0);
  if (!value("--mvl-rotation").isEmpty()) obj->SetRotationAngle(number("--mvl-rotation", obj->RotationAngle()));
  ReadSvgAnimationItems(*obj, value("--mvl-ani"));
  ReadShadow(E, *obj);
  if (auto* text = dynamic_cast<TVEKTextShape*>(obj);
      text && value("--mvl-plaintext").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    text->SetIsHTML(false);
  if (auto* shape = dynamic_cast<TVEKCustomShape*>(obj)) {
    // The outline as the shape kept it, rather than the one drawn inside its border.
    if (value("--mvl-shape").compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
      shape->SetShape(nullptr);
    } else if (const QString data = value("--mvl-path"); !data.isEmpty() && dynamic_cast<TPath*>(shape->Shape())) {
      AddPathGeometry(*shape, data);
    }
  }
  if (auto* cursor = dynamic_cast<TVEKCursor*>(obj); cursor && !value("--mvl-hotspot").isEmpty())
    cursor->SetHotspot(ParsePointText(value("--mvl-hotspot")));
  if (auto* shape = dynamic_cast<TVEKCustomShape*>(obj))
    shape->SetFillDefault(value("--mvl-filldefault").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
  if (const QStringList off = value("--mvl-strokeoff").split(QLatin1Char(',')); off.size() >= 3)
    if (TVEKOutlineBrush* s = obj->Stroke(); s && s->Kind() == TBrushKind::None) {
      if (off.at(0).trimmed() == QLatin1String("solid")) s->SetKind(TBrushKind::Solid);
      s->SetColor(HexToAlphaColor(off.at(1)));
      s->SetThickness(StrToFloatLoose(off.at(2), 0));
      // The stroke of an object that draws none also says its dash and cap.
      static const char* const dashes[] = {"dash", "dot", "dashdot", "dashdotdot"};
      const QString dash = off.value(3).trimmed();
      for (size_t i = 0; i < std::size(dashes); ++i)
        if (dash == QLatin1String(dashes[i])) s->SetDash(TStrokeDash(i + 1));
      if (off.value(4).trimmed() == QLatin1String("round")) s->SetCap(TStrokeCap::Round);
    }
  // The links to the colour scheme's stroke come back last: reading the stroke cleared them.
  if (const QStringList defaults = value("--mvl-strokedefaults").split(QLatin1Char(',')); defaults.size() == 3) {
    obj->SetStrokeDefault(defaults.at(0).trimmed() == QLatin1String("1"));
    obj->SetStrokeWidthDefault(defaults.at(1).trimmed() == QLatin1String("1"));
    obj->SetStrokeColorDefault(defaults.at(2).trimmed() == QLatin1String("1"));
  }
  // What an object takes from the colour scheme it takes from the document's scheme, read before it.
  const auto* filled = dynamic_cast<TVEKCustomShape*>(obj);
  if ((filled && filled->FillDefault()) || obj->StrokeDefault() || obj->StrokeWidthDefault() || obj->StrokeColorDefault())
    obj->StyleChanged(canvas.ColorScheme());
  // The fill's colours where the drawing does not say them: a fill that shows none, or a second colour
  // only a gradient shows.
  if (auto* shape = dynamic_cast<TVEKCustomShape*>(obj))
    if (const QStringList colours = value("--mvl-fillcolors").split(QLatin1Char(',')); colours.size() == 2) {
      shape->SetFillColor(HexToAlphaColor(colours.at(0).trimmed()));
      shape->SetFillColor2(HexToAlphaColor(colours.at(1).trimmed()));
    }
}
