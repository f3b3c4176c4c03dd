// The class factory: every storable class by its class name. A new storable class gets its row here.

#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/curved_text.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/link.h"
#include "engine/model/media.h"
#include "engine/model/object.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"

#include <algorithm>
#include <cstring>

namespace {

template <typename T>
TVEKObject* Create(TVEKCanvas* canvas) {
  return new T(canvas);
}

struct TFactoryEntry {
  const char* Name;
  TVEKObject* (*Make)(TVEKCanvas*);
};

// The storable classes, in lookup order. The abstract bases are not here and cannot be created by name.
const TFactoryEntry kFactory[] = {
    {"TVEKFrame", Create<TVEKFrame>},
    {"TVEKGroup", Create<TVEKGroup>},
    {"TVEKLink", Create<TVEKLink>},
    {"TVEKShape", Create<TVEKShape>},
    {"TVEKCalloutShape", Create<TVEKCalloutShape>},
    {"TVEKStepCallout", Create<TVEKStepCallout>},
    {"TVEKSpotlight", Create<TVEKSpotlight>},
    {"TVEKMarker", Create<TVEKMarker>},
    {"TVEKMarkerLine", Create<TVEKMarkerLine>},
    {"TVEKLine", Create<TVEKLine>},
    {"TVEKText", Create<TVEKText>},
    {"TVEKCurvedText", Create<TVEKCurvedText>},
    {"TVEKTable", Create<TVEKTable>},
    {"TVEKImage", Create<TVEKImage>},
    {"TVEKCursor", Create<TVEKCursor>},
    {"TVEKSvgImage", Create<TVEKSvgImage>},
    {"TVEKAudio", Create<TVEKAudio>},
    {"TVEKWebFrame", Create<TVEKWebFrame>},
};

// An ASCII class name against a row's, letter case ignored.
bool SameAsciiName(const QString& name, const char* row) {
  const qsizetype n = qsizetype(std::strlen(row));
  if (name.size() != n) return false;
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
  for (qsizetype i = 0; i < n; ++i)
    if (lower(name.at(i).unicode()) != lower(char16_t(row[i]))) return false;
  return true;
}

}  // namespace

TVEKObject* TVEKObject::CreateObjectFromClassname(const QString& Classname, TVEKCanvas* AParentCanvas) {
  // A read asks for every object's class: ASCII names, all of them in practice, skip the rows of other
  // lengths at once. Other names fold as the platform compares them.
  const bool ascii = std::all_of(Classname.cbegin(), Classname.cend(), [](QChar c) { return c.unicode() < 0x80; });
  for (const TFactoryEntry& e : kFactory)
    if (ascii ? SameAsciiName(Classname, e.Name)
              : QString::compare(Classname, QLatin1String(e.Name), Qt::CaseInsensitive) == 0)
      return e.Make(AParentCanvas);
  return nullptr;
}

TVEKObject* TVEKObject::CreateObjectFromClassSuffix(const char* Suffix, TVEKCanvas* AParentCanvas) {
  const size_t n = std::strlen(Suffix);
  if (!std::all_of(Suffix, Suffix + n, [](char c) { return uchar(c) < 0x80; }))
    return CreateObjectFromClassname(QStringLiteral("TVEK") + QString::fromUtf8(Suffix, qsizetype(n)), AParentCanvas);
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
  for (const TFactoryEntry& e : kFactory) {
    // Every row is "TVEK" and the rest.
    const char* rest = e.Name + 4;
    if (std::strlen(rest) != n) continue;
    if (std::equal(Suffix, Suffix + n, rest, [&](char a, char b) { return lower(a) == lower(b); }))
      return e.Make(AParentCanvas);
  }
  return nullptr;
}
