#pragma once

// The parsed SVG document: an element tree over pugixml that callers read and change, saved to and
// loaded from XML, measured and rendered.
//
// SVG text is outside input. Reading it loads nothing from outside: no external entity, DTD, file or
// URL (the renderer is given no base location, so every href but a data: URL stays unresolved).
// Entities declared in the document's own DTD subset are expanded as plain text with a bounded growth,
// and so is "&nbsp;", which HTML-encoded text carries. Nesting depth and element count are bounded.
// Every failure raises ESVGError.

#include "platform/geometry.h"
#include "platform/svg/svg_error.h"
#include "platform/svg/svg_units.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class QImage;
class QRectF;
class TStream;
class TSVGDocument;

namespace pugi {
struct xml_node_struct;
}

// Element kinds the drawing model tests for. PathShape is a family: every element that paints a
// geometry outline (rectangles to paths); Kind() never returns it, Is() answers it.
enum class TSVGElementKind : uint8_t {
  Other, Svg, Group, Defs, Rect, Circle, Ellipse, Line, Polyline, Polygon, Path, Text, TextChild, TextPath,
  PathShape
};

// A handle to an element of a document: cheap to copy, null when it names none. A handle stays valid
// while its element is in the document; loading the document again invalidates every handle.
class TSVGElement {
 public:
  TSVGElement() = default;

  bool IsNull() const { return FNode == nullptr; }
  explicit operator bool() const { return FNode != nullptr; }
  bool operator==(const TSVGElement& o) const { return FNode == o.FNode; }
  bool operator!=(const TSVGElement& o) const { return FNode != o.FNode; }

  // The tag as written, prefix included ("svg:rect"); LocalName leaves the prefix out.
  QString NodeName() const;
  QString LocalName() const;
  // By local name, case as SVG writes it ("textPath", "linearGradient").
  TSVGElementKind Kind() const;
  // Kind() == kind, or for PathShape: rect, circle, ellipse, line, polyline, polygon or path.
  bool Is(TSVGElementKind kind) const;

  // Child elements only (text and comments are not counted). Sequential access by index is cheap.
  int ChildCount() const;
  // Raises ESVGError for an index outside 0 .. ChildCount() - 1.
  TSVGElement Child(int index) const;
  TSVGElement FirstChild() const;
  TSVGElement NextSibling() const;
  TSVGElement Parent() const;
  // A new last child element; tag must be an XML name (ESVGError otherwise, or past the element limit).
  TSVGElement AppendChild(const QString& tag);

  // The attribute's text as a string variant; an invalid variant when the element has no such
  // attribute. Names are compared exactly, prefix included ("xlink:href").
  QVariant Attribute(const QString& name) const;
  QString AttributeText(const QString& name, const QString& defaultValue = QString()) const;
  // The attribute as one plain number (no unit); raises ESVGError when it is absent or not a number.
  double AttributeNumber(const QString& name) const;
  bool HasAttribute(const QString& name) const;
  // Adds or replaces; the name must be an XML name.
  void SetAttribute(const QString& name, const QString& value);
  int AttributeCount() const;
  QString AttributeName(int index) const;
  // The text of the element's own text children (its descendants' left out).
  QString Text() const;

  // An attribute as a length; undefined when it is absent or no length (an angle unit included).
  TSVGDimension Dimension(const QString& name) const;
  TSVGDimension Width() const { return Dimension(QStringLiteral("width")); }
  TSVGDimension Height() const { return Dimension(QStringLiteral("height")); }
  TSVGViewBox ViewBox() const;

 private:
  friend class TSVGDocument;
  TSVGElement(TSVGDocument* doc, pugi::xml_node_struct* node) : FDoc(doc), FNode(node) {}
  TSVGDocument* FDoc = nullptr;
  pugi::xml_node_struct* FNode = nullptr;
};

class TSVGDocument {
 public:
  // Beyond these a document is refused: the renderer recurses per level (some 5 KiB of stack a level:
  // 512 levels take under 3 MiB of the main thread's 8), and every element costs memory and time in each
  // render.
  static constexpr int kMaxDepth = 512;
  static constexpr int kMaxElements = 250000;
  // Entity expansion may add at most this many characters to the text.
  static constexpr int kMaxEntityGrowth = 1 << 20;

  TSVGDocument();
  ~TSVGDocument();
  TSVGDocument(const TSVGDocument&) = delete;
  TSVGDocument& operator=(const TSVGDocument&) = delete;

  // Parses the text. On failure raises ESVGError and leaves the document empty.
  void Load(const QString& text);
  void Clear();
  bool IsEmpty() const;

  // The root element (whatever its name), or null.
  TSVGElement DocumentElement();
  // The root element when it is an svg element, else null.
  TSVGElement OuterSvg();

  // The document as UTF-8 XML, without declaration; what Load reads back to the same tree.
  QString Xml() const;
  void SaveToStream(TStream& stream) const;
  // Reads the stream from its position (decoded as SVGText::Decode does) and parses it as Load does.
  void LoadFromStream(TStream& stream);

  // The size in pixels the document asks for: absolute width and height; else the viewBox size, scaled
  // to an absolute width or height where one is given; else the extent of what it draws. (0, 0) for an
  // empty document.
  QSizeF IntrinsicSize();
  // The transform from the outer svg element's user space to the pixels of a viewport rectangle, as the
  // renderer fits the document into it (viewBox and preserveAspectRatio).
  QTransform ViewportTransform(const QRectF& viewport);
  // Draws the document onto the image (premultiplied ARGB32), fitted into the viewport rectangle, with
  // text on paths drawn by our own glyph placement. Raises ESVGError when the renderer fails.
  void Render(QImage& target, const QRectF& viewport);

  // Raised by every change of the tree (attributes, children, loading), so render caches can tell.
  uint64_t Revision() const { return FRevision; }

 private:
  friend class TSVGElement;
  struct TImpl;
  void Changed();
  TImpl& Impl() const { return *FImpl; }
  std::unique_ptr<TImpl> FImpl;
  uint64_t FRevision = 0;
};

// The bytes of an SVG file as text: a byte-order mark decides (UTF-8, UTF-16, UTF-32); else the
// encoding the XML declaration names; else UTF-8. Encode writes the text back the same way, so that
// Decode(Encode(t)) == t: in the declared encoding when it holds every character, else as UTF-8 with a
// byte-order mark.
namespace SVGText {
QString Decode(const QByteArray& bytes);
QByteArray Encode(const QString& text);
// The encoding named by the text's XML declaration (empty when there is none).
QString DeclaredEncoding(QStringView text);
}  // namespace SVGText
