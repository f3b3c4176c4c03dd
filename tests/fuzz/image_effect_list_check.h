#pragma once

// Any bytes as an image-effect list, as the image-effects clipboard format hands them over. The reader
// must take exactly the complete items the bytes hold (none for a count below 1), stop after the last of
// them, and give back items that write the bytes they came from again, kinds and shapes outside their
// enumeration read as the first. Shared by the fuzz target and the test that replays its seeds.

#include "engine/format/image_effect_list.h"
#include "engine/model/image_effects.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstring>

// Empty when the bytes pass, else what went wrong.
inline const char* CheckImageEffectList(const QByteArray& bytes) {
  TMemoryStream s(bytes);
  QList<TVEKImageEffect*> items;
  Integer tag = 0;
  struct TFree {
    QList<TVEKImageEffect*>& List;
    ~TFree() { qDeleteAll(List); }
  } freeItems{items};
  try {
    ReadImageEffects(s, items, tag);
  } catch (const EReadError&) {
    return bytes.size() < 8 ? "" : "a list with its tag and count failed";
  }
  if (bytes.size() < 8) return "a list without tag and count was read";
  Integer count;
  std::memcpy(&count, bytes.constData() + 4, 4);
  const Int64 complete = count < 1 ? 0 : std::min<Int64>(count, (bytes.size() - 8) / kImageEffectItemSize);
  if (items.size() != complete) return "not every complete item was read, or more";
  if (s.Position() != 8 + complete * kImageEffectItemSize) return "the stream did not stop after the last item";

  QByteArray expected = bytes.left(int(8 + complete * kImageEffectItemSize));
  const Integer n = Integer(complete);
  std::memcpy(expected.data() + 4, &n, 4);
  for (Int64 i = 0; i < complete; ++i) {
    char* item = expected.data() + 8 + i * kImageEffectItemSize;
    if (Byte(item[0]) > Byte(TVEKImageEffect::TEffectKind::Cartoon)) item[0] = 0;
    if (Byte(item[17]) > Byte(TVEKImageEffect::TShapeType::Ellipse)) item[17] = 0;
  }
  TMemoryStream again;
  WriteImageEffects(again, items, tag);
  if (again.Bytes() != expected) return "the items do not write the bytes they were read from";
  return "";
}
