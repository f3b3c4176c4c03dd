#include "engine/format/image_effect_list.h"

#include "engine/format/packed_stream.h"
#include "engine/model/image_effects.h"
#include "platform/component.h"
#include "platform/stream.h"

#include <QHash>
#include <QRandomGenerator>

#include <memory>

void WriteImageEffects(TStream& AStream, const QList<TVEKImageEffect*>& AList, Integer ATag) {
  TPackedWriter out(AStream);
  out.WriteInt(ATag);
  out.WriteInt(Integer(AList.size()));
  for (const TVEKImageEffect* e : AList) {
    out.WriteByte(Byte(e->EffectKind));
    out.WriteInt(e->EffectBounds.Left);
    out.WriteInt(e->EffectBounds.Top);
    out.WriteInt(e->EffectBounds.Right);
    out.WriteInt(e->EffectBounds.Bottom);
    out.WriteByte(Byte(e->ShapeType));
    out.WriteInt(e->Value1);
    out.WriteInt(e->Value2);
    out.WriteInt(e->Value3);
    out.WriteInt(e->OutlineWidth);
    out.WriteInt(Integer(e->OutlineColor));
  }
}

void ReadImageEffects(TStream& AStream, QList<TVEKImageEffect*>& AList, Integer& ATag) {
  using TEffectKind = TVEKImageEffect::TEffectKind;
  using TShapeType = TVEKImageEffect::TShapeType;
  TPackedReader in(AStream);
  ATag = in.ReadInt();
  const Integer count = in.ReadInt();
  if (count < 1) return;
  // The count is outside data: only the items the bytes hold are read, so a short list ends at its last
  // complete item and a huge count costs nothing.
  const Int64 complete = std::min<Int64>(count, in.Remaining() / kImageEffectItemSize);
  for (Int64 i = 0; i < complete; ++i) {
    auto e = std::make_unique<TVEKImageEffect>();
    const Byte kind = in.ReadByte();
    e->EffectKind = kind <= Byte(TEffectKind::Cartoon) ? TEffectKind(kind) : TEffectKind::Contrast;
    e->EffectBounds.Left = in.ReadInt();
    e->EffectBounds.Top = in.ReadInt();
    e->EffectBounds.Right = in.ReadInt();
    e->EffectBounds.Bottom = in.ReadInt();
    const Byte shape = in.ReadByte();
    e->ShapeType = shape <= Byte(TShapeType::Ellipse) ? TShapeType(shape) : TShapeType::Rectangle;
    e->Value1 = in.ReadInt();
    e->Value2 = in.ReadInt();
    e->Value3 = in.ReadInt();
    e->OutlineWidth = in.ReadInt();
    e->OutlineColor = TAlphaColor(in.ReadInt());
    AList.append(e.release());
  }
}

namespace {

struct TTokenEntry {
  TGuardedPtr<TComponent> Picture;
  Integer Token;
};

}  // namespace

Integer ImageEffectsToken(const TComponent* APicture) {
  // Keyed by address, but an entry counts only while its guarded pointer still reads the picture: a new
  // object at a freed one's address gets a token of its own. The editor runs on one thread.
  static QHash<const TComponent*, TTokenEntry> tokens;
  static qsizetype purgeAt = 1024;
  if (!APicture) return 0;
  auto it = tokens.find(APicture);
  if (it != tokens.end() && it->Picture.Get() == APicture) return it->Token;
  // Entries of freed pictures go now and then, so the table stays as large as the live pictures.
  if (tokens.size() >= purgeAt) {
    for (auto i = tokens.begin(); i != tokens.end();) i = i->Picture.Get() ? std::next(i) : tokens.erase(i);
    purgeAt = std::max<qsizetype>(1024, 2 * tokens.size());
  }
  const Integer token = Integer(QRandomGenerator::global()->generate());
  tokens.insert(APicture, TTokenEntry{const_cast<TComponent*>(APicture), token});
  return token;
}
