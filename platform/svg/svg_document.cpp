/*
 * Turns SVG text into a pugixml tree, lets callers read and change it through light element
 * handles, and converts between file bytes and text. A load expands the DTD's entities as plain
 * text, parses the result as UTF-8, checks the tree against the depth and element limits and only
 * then hands it to the renderer; a failure in any of these steps leaves the document empty.
 * Handles hold raw node pointers and share their document's state: an element count, a cursor for
 * child access and a revision number. Each change to the tree raises the revision, because the
 * cursor is used only while its recorded revision is the current one.
 */
#include "platform/svg/svg_document.h"

#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/svg/svg_document_impl.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SVG", text); }

// Handles store the bare node pointer; wrapping it costs nothing and takes no ownership, as the
// nodes belong to the document's tree.
pugi::xml_node Node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

QString FromUtf8(const char* s) { return QString::fromUtf8(s); }

std::string ToUtf8(const QString& s) { return s.toStdString(); }

// The colon counts as a name character, so a prefixed name such as "xlink:href" is handled as one
// name and no namespace is looked up.
bool IsNameStart(QChar c) { return c.isLetter() || c == u'_' || c == u':'; }
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u':' || c == u'-' || c == u'.'; }

// Guards the names that callers add to the tree: pugixml writes names as given, so a space or "<"
// in one would make the saved XML unreadable. The test runs per UTF-16 unit, so a letter outside
// the basic plane, being two surrogates, is refused.
bool IsXmlName(const QString& name) {
  if (name.isEmpty() || !IsNameStart(name[0])) return false;
  for (QChar c : name)
    if (!IsNameChar(c)) return false;
  return true;
}

// ---- Entities ---------------------------------------------------------------------------------------

// Expands entity references of the document's own DTD subset (and "&nbsp;") in the text, removing the
// DOCTYPE; comments, CDATA sections and processing instructions are copied untouched. External entities
// are never declared, so their references stay literal text.
class TEntityExpander {
 public:
  // The budget covers the whole output, not only the growth: a text of 1,000 characters may become
  // at most 1,000 + 1,048,576 characters long through entities.
  explicit TEntityExpander(const QString& src) : FSrc(src), FBudget(src.size() + TSVGDocument::kMaxEntityGrowth) {}

  // Copies the source in one pass and replaces references on the way. Replacement text goes
  // straight to the output and is not scanned again here; Expand has already resolved the
  // references nested in it. Entities are known only once the pass has gone over the DOCTYPE,
  // which XML places before the root element.
  QString Run() {
    QString out;
    out.reserve(FSrc.size());
    const qsizetype n = FSrc.size();
    qsizetype i = 0;
    while (i < n) {
      const QChar c = FSrc[i];
      if (c == u'<') {
        // These sections come first because an "&" or "<!DOCTYPE" inside them is plain content.
        // CopyThrough moves i itself, so the loop must continue without copying another character.
        if (CopyThrough(out, i, u"<!--", u"-->") || CopyThrough(out, i, u"<![CDATA[", u"]]>") ||
            CopyThrough(out, i, u"<?", u"?>"))
          continue;
        if (QStringView(FSrc).mid(i).startsWith(u"<!DOCTYPE")) {
          // Nothing is appended for the DOCTYPE, so the parser never sees it.
          i = ReadDoctype(i);
          continue;
        }
      } else if (c == u'&') {
        qsizetype j = i + 1;
        while (j < n && IsNameChar(FSrc[j])) ++j;
        // A reference needs a name and a closing semicolon. Character references such as "&#160;"
        // fail here, since "#" is no name character, and are left to the parser.
        if (j < n && FSrc[j] == u';' && j > i + 1 && IsNameStart(FSrc[i + 1])) {
          const QString name = FSrc.mid(i + 1, j - i - 1);
          // The five predefined references must reach the parser as they are: "&lt;" turned into
          // "<" at this point would be read as the start of a tag.
          if (!IsPredefined(name)) {
            if (FEntities.count(name)) {
              Append(out, Expand(name, 1));
              i = j + 1;
              continue;
            }
            // Tested after the declared entities, so a document's own "nbsp" wins. The numeric
            // form needs no declaration, and the parser turns it into U+00A0.
            if (name == u"nbsp") {
              Append(out, QStringLiteral("&#160;"));
              i = j + 1;
              continue;
            }
          }
        }
      }
      // Also reached by a "<" or "&" that matched nothing above; it stays literal and the parser
      // deals with it.
      out += c;
      ++i;
    }
    return out;
  }

  bool HasWork() const {
    return FSrc.contains(u'&') || FSrc.contains(QLatin1String("<!DOCTYPE"));
  }

 private:
  static bool IsPredefined(const QString& name) {
    return name == u"lt" || name == u"gt" || name == u"amp" || name == u"apos" || name == u"quot";
  }

  // Checks before growing, so no string built through here ever exceeds the budget. Expand uses it
  // for its partial results too, which stops a multiplying entity while it is still being built.
  void Append(QString& out, const QString& text) {
    if (out.size() + text.size() > FBudget)
      throw ESVGError(Tr("The SVG document's entities expand beyond the allowed size."));
    out += text;
  }

  bool CopyThrough(QString& out, qsizetype& i, QStringView open, QStringView close) {
    if (!QStringView(FSrc).mid(i).startsWith(open)) return false;
    // The search starts behind the opening mark, so the two dashes of "<!-->" cannot serve as its
    // end as well. A section that is never closed runs to the end of the text, and the parser
    // judges it.
    qsizetype end = FSrc.indexOf(close, i + open.size());
    end = end < 0 ? FSrc.size() : end + close.size();
    out += QStringView(FSrc).mid(i, end - i);
    i = end;
    return true;
  }

  // Past the end of the DOCTYPE at i; its internal subset's general entities are recorded.
  qsizetype ReadDoctype(qsizetype i) {
    // Walks the declaration in three states: inside quotes, inside the bracketed subset, and
    // outside both. Only a ">" in the last state ends the DOCTYPE, so those in an entity value or
    // in the subset's declarations do not cut it short.
    const qsizetype n = FSrc.size();
    QChar quote;
    qsizetype subsetStart = -1, subsetEnd = -1;
    // Skips the nine characters of "<!DOCTYPE".
    qsizetype j = i + 9;
    for (; j < n; ++j) {
      const QChar c = FSrc[j];
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
      } else if (subsetStart >= 0 && subsetEnd < 0) {
        // Inside the subset, declarations carry quotes and comments of their own.
        if (QStringView(FSrc).mid(j).startsWith(u"<!--")) {
          const qsizetype e = FSrc.indexOf(QLatin1String("-->"), j + 4);
          // Stops on the last character of "-->", because the loop's own increment then steps past
          // it.
          j = e < 0 ? n : e + 2;
        } else if (c == u'"' || c == u'\'') {
          quote = c;
        } else if (c == u']') {
          subsetEnd = j;
        }
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'[' && subsetStart < 0) {
        subsetStart = j + 1;
      } else if (c == u'>') {
        break;
      }
    }
    // A subset that is empty or lacks its closing bracket is not read. An unclosed DOCTYPE
    // swallows the rest of the text.
    if (subsetStart >= 0 && subsetEnd > subsetStart) ReadSubset(QStringView(FSrc).mid(subsetStart, subsetEnd - subsetStart));
    return j < n ? j + 1 : n;
  }

  // Looks only for entity declarations; other declarations are passed over one character at a
  // time. Comments are skipped whole, so an entity declared inside one does not count.
  void ReadSubset(QStringView s) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto skipBlanks = [&]() {
      while (i < n && s[i].isSpace()) ++i;
    };
    while (i < n) {
      if (s.mid(i).startsWith(u"<!--")) {
        const qsizetype e = s.indexOf(u"-->", i + 4);
        i = e < 0 ? n : e + 3;
        continue;
      }
      if (!s.mid(i).startsWith(u"<!ENTITY")) {
        ++i;
        continue;
      }
      i += 8;
      skipBlanks();
      // The "%" of a parameter entity is no name character, so the name stays empty and the
      // declaration is merely skipped to its end.
      const bool parameter = i < n && s[i] == u'%';
      const qsizetype nameStart = i;
      while (i < n && IsNameChar(s[i])) ++i;
      const QString name = s.mid(nameStart, i - nameStart).toString();
      skipBlanks();
      QString value;
      bool internal = false;
      // A quote directly after the name means an internal value. An external entity has a keyword
      // there, leaves internal false and is not recorded.
      if (i < n && (s[i] == u'"' || s[i] == u'\'')) {
        const QChar q = s[i];
        const qsizetype e = s.indexOf(q, i + 1);
        // Without a closing quote the end of this declaration is unknown, so reading stops;
        // entities recorded so far stay in use.
        if (e < 0) return;
        value = s.mid(i + 1, e - i - 1).toString();
        internal = true;
        i = e + 1;
      }
      // The rest of the declaration (an external entity's identifiers, or nothing).
      QChar quote;
      // Quoted identifiers may contain ">", so only one outside quotes ends the declaration.
      for (; i < n; ++i) {
        if (!quote.isNull()) {
          if (s[i] == quote) quote = QChar();
        } else if (s[i] == u'"' || s[i] == u'\'') {
          quote = s[i];
        } else if (s[i] == u'>') {
          ++i;
          break;
        }
      }
      // The first declaration of a name is binding in XML; later ones are ignored.
      if (internal && !parameter && !name.isEmpty() && !FEntities.count(name)) FEntities.emplace(name, value);
    }
  }

  // Returns the value with its nested declared references resolved, each by a recursive call. Run
  // starts at depth 1 and depth 9 throws, so an entity that refers to itself, directly or in a
  // circle, ends in an error instead of endless recursion.
  QString Expand(const QString& name, int depth) {
    if (depth > 8) throw ESVGError(Tr("The SVG document's entities nest too deeply."));
    const QString& value = FEntities.at(name);
    QString out;
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n;) {
      if (value[i] == u'&') {
        qsizetype j = i + 1;
        while (j < n && IsNameChar(value[j])) ++j;
        // A reference to an undeclared name, "&amp;" for instance, is copied as text and left to
        // the parser.
        if (j < n && value[j] == u';' && j > i + 1) {
          const QString inner = value.mid(i + 1, j - i - 1);
          if (FEntities.count(inner)) {
            Append(out, Expand(inner, depth + 1));
            i = j + 1;
            continue;
          }
        }
      }
      Append(out, QString(value[i]));
      ++i;
    }
    return out;
  }

  // Held by reference: the source string must outlive the expander.
  const QString& FSrc;
  qsizetype FBudget;
  std::unordered_map<QString, QString> FEntities;
};

// ---- Kinds ------------------------------------------------------------------------------------------

TSVGElementKind KindOf(const char* localName) {
  struct TName {
    const char* Name;
    TSVGElementKind Kind;
  };
  static constexpr TName kNames[] = {
      {"svg", TSVGElementKind::Svg},         {"g", TSVGElementKind::Group},
      {"defs", TSVGElementKind::Defs},       {"rect", TSVGElementKind::Rect},
      {"circle", TSVGElementKind::Circle},   {"ellipse", TSVGElementKind::Ellipse},
      {"line", TSVGElementKind::Line},       {"polyline", TSVGElementKind::Polyline},
      {"polygon", TSVGElementKind::Polygon}, {"path", TSVGElementKind::Path},
      {"text", TSVGElementKind::Text},       {"tspan", TSVGElementKind::TextChild},
      {"tref", TSVGElementKind::TextChild},  {"altGlyph", TSVGElementKind::TextChild},
      {"textPath", TSVGElementKind::TextPath},
  };
  for (const auto& k : kNames)
    if (std::strcmp(k.Name, localName) == 0) return k.Kind;
  return TSVGElementKind::Other;
}

// Counts the element itself, so the root has depth 1, the same scale on which Load checks
// kMaxDepth.
int DepthOf(pugi::xml_node n) {
  int depth = 0;
  for (; n && n.type() == pugi::node_element; n = n.parent()) ++depth;
  return depth;
}

// Returns n itself when it is an element, else the next sibling that is one. To move on from an
// element, pass its next sibling, or the result is the same element again.
pugi::xml_node FirstElement(pugi::xml_node n) {
  for (; n; n = n.next_sibling())
    if (SVGTree::IsElement(n)) return n;
  return {};
}

}  // namespace

// A bare CR in text would be read back as LF, since XML parsers normalise line ends; as a
// character reference it survives the round trip. The search resumes five characters on, the
// length of "&#13;".
std::string SVGTree::Serialize(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  std::string s = out.str();
  // Attribute values come escaped already, and CDATA holds no CR after line-end normalisation.
  for (size_t i = s.find('\r'); i != std::string::npos; i = s.find('\r', i + 5)) s.replace(i, 1, "&#13;");
  return s;
}

// The result points into name and lives only as long as it does.
const char* SVGTree::LocalName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

// ---- TSVGElement --------------------------------------------------------------------------------------

QString TSVGElement::NodeName() const { return FNode ? FromUtf8(Node(FNode).name()) : QString(); }

QString TSVGElement::LocalName() const { return FNode ? FromUtf8(SVGTree::LocalName(Node(FNode).name())) : QString(); }

TSVGElementKind TSVGElement::Kind() const {
  return FNode ? KindOf(SVGTree::LocalName(Node(FNode).name())) : TSVGElementKind::Other;
}

bool TSVGElement::Is(TSVGElementKind kind) const {
  const TSVGElementKind k = Kind();
  if (kind == TSVGElementKind::PathShape)
    return k == TSVGElementKind::Rect || k == TSVGElementKind::Circle || k == TSVGElementKind::Ellipse ||
           k == TSVGElementKind::Line || k == TSVGElementKind::Polyline || k == TSVGElementKind::Polygon ||
           k == TSVGElementKind::Path;
  // The null test matters for Other: Kind() answers Other for a null handle, yet such a handle is
  // of no kind.
  return FNode && k == kind;
}

int TSVGElement::ChildCount() const {
  int count = 0;
  if (FNode)
    for (pugi::xml_node c = Node(FNode).first_child(); c; c = c.next_sibling())
      if (SVGTree::IsElement(c)) ++count;
  return count;
}

// Walks the siblings, starting at the last child returned when parent and revision still match and
// that child is not past the index. After Child(4), Child(5) takes one step, while Child(3) starts
// over at the first child. The single cursor belongs to the document, so alternating between two
// parents restarts the walk each time.
TSVGElement TSVGElement::Child(int index) const {
  if (FNode && index >= 0) {
    TSVGDocument::TImpl& impl = FDoc->Impl();
    pugi::xml_node c;
    int i = 0;
    // The revision test must hold before CacheChild is touched: after Clear or a new load, the
    // stored pointer refers to a node that is gone.
    if (impl.CacheRevision == FDoc->Revision() && impl.CacheParent == FNode && impl.CacheIndex >= 0 &&
        impl.CacheIndex <= index) {
      c = Node(impl.CacheChild);
      i = impl.CacheIndex;
    } else {
      c = FirstElement(Node(FNode).first_child());
    }
    for (; c && i < index; ++i) c = FirstElement(c.next_sibling());
    if (c) {
      impl.CacheParent = FNode;
      impl.CacheChild = c.internal_object();
      impl.CacheIndex = index;
      impl.CacheRevision = FDoc->Revision();
      return TSVGElement(FDoc, c.internal_object());
    }
  }
  // Reached for a null handle, a negative index and one past the last child; the cursor is left as
  // it was.
  throw ESVGError(Tr("The SVG element has no child element %1.").arg(index));
}

TSVGElement TSVGElement::FirstChild() const {
  if (!FNode) return {};
  const pugi::xml_node c = FirstElement(Node(FNode).first_child());
  return c ? TSVGElement(FDoc, c.internal_object()) : TSVGElement();
}

TSVGElement TSVGElement::NextSibling() const {
  if (!FNode) return {};
  const pugi::xml_node c = FirstElement(Node(FNode).next_sibling());
  return c ? TSVGElement(FDoc, c.internal_object()) : TSVGElement();
}

TSVGElement TSVGElement::Parent() const {
  if (!FNode) return {};
  const pugi::xml_node p = Node(FNode).parent();
  // The parent of the root element is pugixml's document node, which is no element, so climbing
  // ends in a null handle.
  return p && SVGTree::IsElement(p) ? TSVGElement(FDoc, p.internal_object()) : TSVGElement();
}

TSVGElement TSVGElement::AppendChild(const QString& tag) {
  if (!FNode) throw ESVGError(Tr("No SVG element to append \"%1\" to.").arg(tag));
  if (!IsXmlName(tag)) throw ESVGError(Tr("\"%1\" is no element name.").arg(tag));
  TSVGDocument::TImpl& impl = FDoc->Impl();
  // All checks come before the tree is touched, so a refused call changes nothing. The depth is
  // the parent's: at 512 the new child would be at level 513.
  if (impl.ElementCount >= TSVGDocument::kMaxElements || DepthOf(Node(FNode)) >= TSVGDocument::kMaxDepth)
    throw ESVGError(Tr("The SVG document cannot take more elements."));
  pugi::xml_node c = Node(FNode).append_child(ToUtf8(tag).c_str());
  if (!c) throw ESVGError(Tr("The SVG element \"%1\" could not be added.").arg(tag));
  // The count continues the one Load made. Without it, the element limit would not hold for a tree
  // that grows by appending.
  ++impl.ElementCount;
  FDoc->Changed();
  return TSVGElement(FDoc, c.internal_object());
}

QVariant TSVGElement::Attribute(const QString& name) const {
  if (!FNode) return {};
  const pugi::xml_attribute a = Node(FNode).attribute(ToUtf8(name).c_str());
  // An attribute with empty text gives a valid variant holding an empty string; only a missing one
  // gives an invalid variant.
  return a ? QVariant(FromUtf8(a.value())) : QVariant();
}

QString TSVGElement::AttributeText(const QString& name, const QString& defaultValue) const {
  if (!FNode) return defaultValue;
  const pugi::xml_attribute a = Node(FNode).attribute(ToUtf8(name).c_str());
  return a ? FromUtf8(a.value()) : defaultValue;
}

double TSVGElement::AttributeNumber(const QString& name) const {
  const QVariant v = Attribute(name);
  double d = 0;
  if (!v.isValid()) throw ESVGError(Tr("The SVG element has no attribute \"%1\".").arg(name));
  if (!SVGSyntax::ParseNumber(v.toString(), d))
    throw ESVGError(Tr("The attribute \"%1\" is no number: \"%2\".").arg(name, v.toString()));
  return d;
}

bool TSVGElement::HasAttribute(const QString& name) const {
  return FNode && Node(FNode).attribute(ToUtf8(name).c_str());
}

void TSVGElement::SetAttribute(const QString& name, const QString& value) {
  if (!FNode) throw ESVGError(Tr("No SVG element to set \"%1\" on.").arg(name));
  if (!IsXmlName(name)) throw ESVGError(Tr("\"%1\" is no attribute name.").arg(name));
  pugi::xml_node n = Node(FNode);
  const std::string key = ToUtf8(name);
  pugi::xml_attribute a = n.attribute(key.c_str());
  if (!a) a = n.append_attribute(key.c_str());
  // pugixml copies the string, so the temporary may go at the end of the statement. The revision
  // rises even when the value is the same as before.
  a.set_value(ToUtf8(value).c_str());
  FDoc->Changed();
}

int TSVGElement::AttributeCount() const {
  int count = 0;
  if (FNode)
    for (pugi::xml_attribute a = Node(FNode).first_attribute(); a; a = a.next_attribute()) ++count;
  return count;
}

QString TSVGElement::AttributeName(int index) const {
  int i = 0;
  if (FNode)
    for (pugi::xml_attribute a = Node(FNode).first_attribute(); a; a = a.next_attribute(), ++i)
      if (i == index) return FromUtf8(a.name());
  // A negative index matches no position and ends here too, as does a null handle.
  throw ESVGError(Tr("The SVG element has no attribute %1.").arg(index));
}

QString TSVGElement::Text() const {
  QString s;
  // Text and CDATA pieces are joined in document order: for "<text>a<tspan>b</tspan>c</text>" the
  // result is "ac".
  if (FNode)
    for (pugi::xml_node c = Node(FNode).first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += FromUtf8(c.value());
  return s;
}

TSVGDimension TSVGElement::Dimension(const QString& name) const {
  const QVariant v = Attribute(name);
  if (!v.isValid()) return {};
  const TSVGDimension d = TSVGDimension::Parse(v.toString());
  return d.IsAngle() ? TSVGDimension() : d;
}

TSVGViewBox TSVGElement::ViewBox() const {
  const QVariant v = Attribute(QStringLiteral("viewBox"));
  return v.isValid() ? TSVGViewBox::Parse(v.toString()) : TSVGViewBox();
}

// ---- TSVGDocument -------------------------------------------------------------------------------------

TSVGDocument::TSVGDocument() : FImpl(std::make_unique<TImpl>()) {}

TSVGDocument::~TSVGDocument() = default;

void TSVGDocument::Changed() { ++FRevision; }

// Raising the revision is part of the clearing: it retires the child cursor, which may still point
// into the old tree. Element handles that callers hold get no such check and must not be used
// afterwards.
void TSVGDocument::Clear() {
  FImpl->Doc.reset();
  FImpl->ElementCount = 0;
  FImpl->DropHandle();
  Changed();
}

bool TSVGDocument::IsEmpty() const { return !FImpl->Doc.document_element(); }

void TSVGDocument::Load(const QString& text) {
  // The old content goes first, so a failed load does not bring it back.
  Clear();
  try {
    TEntityExpander expander(text);
    const QByteArray utf8 = (expander.HasWork() ? expander.Run() : text).toUtf8();
    // Whitespace-only text stays: it separates the words of text and tspan elements.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    // load_buffer parses a copy of its own, so the tree does not depend on utf8 after this block.
    // With these options pugixml keeps no comments or processing instructions, and Xml() will not
    // return them.
    const pugi::xml_parse_result res =
        FImpl->Doc.load_buffer(utf8.constData(), size_t(utf8.size()), options, pugi::encoding_utf8);
    if (!res)
      throw ESVGError(Tr("The SVG document is not well-formed XML (%1 at character %2).")
                          .arg(QString::fromLatin1(res.description()))
                          .arg(qlonglong(res.offset)));
    if (!FImpl->Doc.document_element()) throw ESVGError(Tr("The SVG document holds no element."));

    // Depth and count, without recursion: the tree may be as deep as the text allowed.
    int count = 0;
    int depth = 0;
    pugi::xml_node n = FImpl->Doc.document_element();
    const pugi::xml_node top = n;
    depth = 1;
    // Visits elements in document order, parents before children. For
    // "<svg><g><rect/></g><path/></svg>" the depths are 1, 2, 3, 2 and the count ends at 4. This
    // must finish before EnsureHandle, because the renderer recurses once per level.
    while (n) {
      ++count;
      if (count > kMaxElements)
        throw ESVGError(Tr("The SVG document has more than %1 elements.").arg(kMaxElements));
      if (depth > kMaxDepth)
        throw ESVGError(
            Tr("The SVG document nests deeper than %1 levels, more than can be drawn safely.").arg(kMaxDepth));
      pugi::xml_node next = FirstElement(n.first_child());
      if (next) {
        ++depth;
        n = next;
        continue;
      }
      // Climbs from a finished branch to the nearest ancestor with another element after it, one
      // depth level per step. Arriving at the root means the walk is done.
      while (n && n != top && !FirstElement(n.next_sibling())) {
        n = n.parent();
        --depth;
      }
      if (!n || n == top) break;
      n = FirstElement(n.next_sibling());
    }
    FImpl->ElementCount = count;
    // Comes before EnsureHandle, so that the renderer's handle is requested for the revision
    // callers will see.
    Changed();
    // The renderer must take the document too; what it refuses is a broken document.
    FImpl->EnsureHandle(FRevision);
  } catch (...) {
    // Removes a tree that parsed but broke a limit or was refused by the renderer; the original
    // error is passed on.
    Clear();
    throw;
  }
}

TSVGElement TSVGDocument::DocumentElement() {
  const pugi::xml_node e = FImpl->Doc.document_element();
  return e ? TSVGElement(this, e.internal_object()) : TSVGElement();
}

TSVGElement TSVGDocument::OuterSvg() {
  TSVGElement e = DocumentElement();
  return e.Kind() == TSVGElementKind::Svg ? e : TSVGElement();
}

QString TSVGDocument::Xml() const { return QString::fromStdString(SVGTree::Serialize(FImpl->Doc)); }

// The output carries neither a byte-order mark nor an encoding declaration, so SVGText::Decode
// takes it down its UTF-8 path.
void TSVGDocument::SaveToStream(TStream& stream) const { stream.WriteBytes(Xml().toUtf8()); }

void TSVGDocument::LoadFromStream(TStream& stream) { Load(SVGText::Decode(stream.ReadRemaining())); }

// ---- Text encodings ---------------------------------------------------------------------------------

namespace {

bool StartsWith(const QByteArray& b, std::initializer_list<int> bytes) {
  if (b.size() < qsizetype(bytes.size())) return false;
  int i = 0;
  for (int v : bytes)
    if (uchar(b[i++]) != v) return false;
  return true;
}

bool IsUtf8Name(const QString& name) {
  const QString n = name.toLower();
  return n == u"utf-8" || n == u"utf8";
}

std::optional<QStringConverter::Encoding> BuiltInEncoding(const QString& name) {
  const QString n = name.toLower();
  // Latin-1 is a superset of ASCII, so ASCII text reads the same through it.
  if (n == u"us-ascii" || n == u"ascii") return QStringConverter::Latin1;
  // Empty for names outside Qt's built-in converters; callers then try a converter by name.
  return QStringConverter::encodingForName(name.toLatin1().constData());
}

}  // namespace

// The declaration counts only at the very start of the text and when it is closed. The pattern
// requires the same quote on both sides and a blank before the word "encoding".
QString SVGText::DeclaredEncoding(QStringView text) {
  if (!text.startsWith(u"<?xml")) return QString();
  const qsizetype end = text.indexOf(u"?>");
  if (end < 0) return QString();
  static const QRegularExpression re(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([A-Za-z][A-Za-z0-9._-]*)\\1"));
  const QRegularExpressionMatch m = re.match(text.left(end));
  return m.hasMatch() ? m.captured(2) : QString();
}

QString SVGText::Decode(const QByteArray& bytes) {
  // A byte-order mark wins (TStringList reads UTF-8 and UTF-16 marks).
  if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
    return QStringDecoder(QStringConverter::Utf32LE).decode(bytes.mid(4));
  if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
    return QStringDecoder(QStringConverter::Utf32BE).decode(bytes.mid(4));
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}) || StartsWith(bytes, {0xFF, 0xFE}) || StartsWith(bytes, {0xFE, 0xFF}))
    return TStringList::DecodeText(bytes);
  // UTF-16 without a mark shows in the first characters "<?".
  if (StartsWith(bytes, {'<', 0, '?', 0})) return QStringDecoder(QStringConverter::Utf16LE).decode(bytes);
  if (StartsWith(bytes, {0, '<', 0, '?'})) return QStringDecoder(QStringConverter::Utf16BE).decode(bytes);
  // Latin-1 maps every byte to one character, so the ASCII declaration can be read before the
  // encoding is known. A declaration that does not close within 512 bytes counts as absent.
  const QString head = QString::fromLatin1(bytes.left(512));
  const QString declared = DeclaredEncoding(head);
  if (!declared.isEmpty() && !IsUtf8Name(declared)) {
    if (const auto builtIn = BuiltInEncoding(declared)) {
      // A declaration readable as single bytes cannot be right about UTF-16 or UTF-32: those read as UTF-8.
      if (*builtIn == QStringConverter::Latin1) return QStringDecoder(*builtIn).decode(bytes);
    } else {
      QStringDecoder decoder(declared.toLatin1().constData());
      // A name Qt has no converter for falls through to the UTF-8 reading below.
      if (decoder.isValid()) return decoder.decode(bytes);
    }
  }
  // UTF-8; bytes that are no UTF-8 read as Latin-1 rather than being lost.
  return TStringList::DecodeText(bytes);
}

QByteArray SVGText::Encode(const QString& text) {
  const QString declared = DeclaredEncoding(text);
  if (declared.isEmpty() || IsUtf8Name(declared)) return text.toUtf8();
  QByteArray out;
  if (const auto builtIn = BuiltInEncoding(declared)) {
    // Catches spellings of UTF-8 that IsUtf8Name does not list but Qt accepts.
    if (*builtIn == QStringConverter::Utf8) return text.toUtf8();
    // UTF-16 and UTF-32 need the mark: Decode ignores their names in a declaration, so the mark is
    // what identifies them.
    QStringEncoder encoder(*builtIn, QStringConverter::Flag::WriteBom);
    out = encoder.encode(text);
    if (encoder.hasError()) out.clear();
  } else {
    QStringEncoder encoder(declared.toLatin1().constData());
    // An encoding we cannot write is one we could not read either: Decode falls back to UTF-8.
    if (!encoder.isValid()) return text.toUtf8();
    out = encoder.encode(text);
    if (encoder.hasError()) out.clear();
  }
  // The output is used only if decoding it gives the same text. With "ISO-8859-1" declared, "é"
  // passes as one byte, while "€" has no place in Latin-1 and leads to the fallback. Cleared
  // output from a failed encoder lands there too.
  if (!out.isEmpty() && Decode(out) == text) return out;
  // A character the declared encoding cannot hold: UTF-8 with a mark, which Decode honours first.
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
