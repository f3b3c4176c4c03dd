// Any bytes as an SVG picture that a page is to show: the cleaned copies hold nothing that runs or
// reaches outside (no script or embedded HTML, no handler, no reference but "#id" and data: pictures),
// the file copy reads again as XML, and cleaning it once more changes nothing.

#include "engine/export/safe_svg.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Fault(const char* what, const QByteArray& detail) {
  std::fprintf(stderr, "%s\n%s\n", what, detail.left(4000).constData());
  std::abort();
}

std::string Lower(const char* text) {
  std::string s(text);
  for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

void CheckTree(const pugi::xml_node& node, const QByteArray& copy) {
  for (pugi::xml_node e = node.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    const std::string name = Lower(e.name());
    if (name == "script" || name == "foreignobject" || name == "iframe" || name.find(':') != std::string::npos)
      Fault("an element that runs or embeds stayed", copy);
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
      const std::string attribute = Lower(a.name());
      const std::string value = Lower(a.value());
      if (attribute.rfind("on", 0) == 0) Fault("a handler stayed", copy);
      const bool link = attribute == "href" || attribute == "xlink:href";
      // A data: picture's bytes may spell anything: they are a picture's, never an address.
      const bool picture = link && value.rfind("data:image/", 0) == 0;
      if (link && !picture && value.rfind('#', 0) != 0) Fault("a reference outside stayed", copy);
      if (!picture && value.find("javascript:") != std::string::npos) Fault("a script address stayed", copy);
    }
    CheckTree(e, copy);
  }
}

void Check(const QByteArray& copy) {
  pugi::xml_document doc;
  if (!doc.load_buffer(copy.constData(), size_t(copy.size()))) Fault("a cleaned copy is no XML", copy);
  CheckTree(doc, copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QByteArray file = SafeSvgFile(bytes);
  if (!file.isEmpty()) {
    Check(file);
    if (SafeSvgFile(file) != file) Fault("cleaning a cleaned copy changed it", file);
  }
  const QString inlined = SafeSvgInline(bytes, QStringLiteral("p-"), QStringLiteral("p-svg"), QStringLiteral("0 0 10 10"));
  if (!inlined.isEmpty()) Check(inlined.toUtf8());
  return 0;
}
