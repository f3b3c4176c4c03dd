/*
 * Checks the binary form of a picture's effect list and the tokens handed out for pictures.
 * WriteImageEffects puts down a tag, an item count and then 38 bytes per effect; ReadImageEffects
 * is run on such streams, both whole and altered. The altered streams are cut short or have their
 * count, kind or shape byte overwritten at a fixed offset, so these tests depend on the exact
 * layout that the first test pins down byte by byte. The token tests need no stream: they compare
 * numbers from ImageEffectsToken for live, freed and null pictures.
 */
#include "engine/format/image_effect_list.h"

#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "engine/model/image_effects.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

using TEffectKind = TVEKImageEffect::TEffectKind;
using TShapeType = TVEKImageEffect::TShapeType;

// A list that frees its items.
struct TEffects {
  QList<TVEKImageEffect*> Items;
  // Effects are held by raw pointer, so the list also frees those that ReadImageEffects appended,
  // even when an ASSERT leaves the test early.
  ~TEffects() { qDeleteAll(Items); }
  TVEKImageEffect* Add(TEffectKind kind, TRect bounds, TShapeType shape, Integer v1, Integer v2, Integer v3,
                       Integer outlineWidth, TAlphaColor outlineColor) {
    auto* e = new TVEKImageEffect;
    e->EffectKind = kind;
    e->EffectBounds = bounds;
    e->ShapeType = shape;
    e->Value1 = v1;
    e->Value2 = v2;
    e->Value3 = v3;
    e->OutlineWidth = outlineWidth;
    e->OutlineColor = outlineColor;
    Items.append(e);
    return e;
  }
};

// Compares field by field because the effects read back are new objects, so their addresses differ
// from the written ones.
bool SameEffect(const TVEKImageEffect& a, const TVEKImageEffect& b) {
  return a.EffectKind == b.EffectKind && a.EffectBounds == b.EffectBounds && a.ShapeType == b.ShapeType &&
         a.Value1 == b.Value1 && a.Value2 == b.Value2 && a.Value3 == b.Value3 && a.OutlineWidth == b.OutlineWidth &&
         a.OutlineColor == b.OutlineColor;
}

// Numbers are stored low byte first: 300 is 0x12C and gives 2c010000, -4 gives fcffffff. The kind
// and the shape take one byte apiece, so an item is 1 + 16 + 1 + 12 + 4 + 4 = 38 bytes.
TEST(ImageEffectList, Should_WriteTagCountAndThirtyEightBytesAnItem) {
  TEffects list;
  list.Add(TEffectKind::Magnify, TRect(1, 2, 300, -4), TShapeType::Ellipse, 5, -6, 7, 8, 0xFF112233);
  TMemoryStream s;
  WriteImageEffects(s, list.Items, 0x01020304);
  EXPECT_EQ(s.Bytes().toHex(), QByteArray("04030201"
                                          "01000000"
                                          "06"
                                          "01000000"
                                          "02000000"
                                          "2c010000"
                                          "fcffffff"
                                          "03"
                                          "05000000"
                                          "faffffff"
                                          "07000000"
                                          "08000000"
                                          "332211ff"));
  EXPECT_EQ(s.Size(), 8 + kImageEffectItemSize);
}

TEST(ImageEffectList, Should_WriteAnEmptyListAsTagAndZeroCount) {
  TMemoryStream s;
  WriteImageEffects(s, {}, -1);
  EXPECT_EQ(s.Bytes().toHex(), QByteArray("ffffffff00000000"));
}

// The values include negative numbers, both ends of the 32-bit range, an empty rectangle and a
// fully set colour, so a field that is narrowed or read in the wrong order shows up.
TEST(ImageEffectList, Should_ReadBackEveryFieldAndTheTag) {
  TEffects list;
  list.Add(TEffectKind::Cartoon, TRect(-10, 0, 10, 20), TShapeType::RoundRect, 1, 2, 3, 4, 0x80FF0000);
  list.Add(TEffectKind::Contrast, TRect(), TShapeType::Rectangle, 0, 0, 0, 0, 0);
  list.Add(TEffectKind::Highlight, TRect(5, 5, 6, 6), TShapeType::Oval, -1, INT32_MAX, INT32_MIN, 9, 0xFFFFFFFF);
  TMemoryStream s;
  WriteImageEffects(s, list.Items, 77);
  // Writing leaves the position at the end; without the step back the reader would find no tag.
  s.SetPosition(0);

  TEffects read;
  Integer tag = 0;
  ReadImageEffects(s, read.Items, tag);
  EXPECT_EQ(tag, 77);
  ASSERT_EQ(read.Items.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameEffect(*read.Items[i], *list.Items[i])) << i;
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(ImageEffectList, Should_ReadTheCompleteItemsOfAShortList) {
  TEffects list;
  for (int i = 0; i < 3; ++i) list.Add(TEffectKind::Blur, TRect(i, i, 10 + i, 10 + i), TShapeType::Rectangle, i, 0, 0, 0, 0);
  TMemoryStream full;
  WriteImageEffects(full, list.Items, 5);
  struct Case {
    Int64 cut;
    int items;
  };
  // The count says 3; the bytes hold 3, 2 and most of one, 2, 1 and a part, none.
  const Case cases[] = {
      {0, 3}, {1, 2}, {kImageEffectItemSize, 2}, {kImageEffectItemSize + 5, 1}, {3 * kImageEffectItemSize, 0}};
  // With 38-byte items the full stream is 8 + 114 = 122 bytes. Cutting 43 leaves 79: the head, one
  // item and 33 bytes of the second, so one effect is expected and the position must be 8 + 38 =
  // 46.
  for (const Case& c : cases) {
    TMemoryStream s(full.Bytes().left(full.Size() - c.cut));
    TEffects read;
    Integer tag = 0;
    ReadImageEffects(s, read.Items, tag);
    ASSERT_EQ(read.Items.size(), c.items) << c.cut;
    for (int i = 0; i < c.items; ++i) EXPECT_TRUE(SameEffect(*read.Items[i], *list.Items[i]));
    // The stream stops after the last complete item.
    EXPECT_EQ(s.Position(), 8 + c.items * kImageEffectItemSize) << c.cut;
  }
}

// The count comes from the stream and may promise far more than follows. Reading must end with the
// bytes, not run through the declared number or reserve room for it.
TEST(ImageEffectList, Should_ReturnQuicklyFromAHugeDeclaredCount) {
  TEffects list;
  list.Add(TEffectKind::Invert, TRect(0, 0, 4, 4), TShapeType::Rectangle, 0, 0, 0, 0, 0);
  TMemoryStream written;
  WriteImageEffects(written, list.Items, 1);
  for (Integer count : {INT32_MAX, 1 << 30, 2}) {
    QByteArray bytes = written.Bytes();
    // The count sits at offset 4, behind the four-byte tag. It is replaced while the single item
    // stays, so 2 is one too many and INT32_MAX is the extreme.
    std::memcpy(bytes.data() + 4, &count, 4);
    TMemoryStream s(bytes);
    TEffects read;
    Integer tag = 0;
    const auto start = std::chrono::steady_clock::now();
    ReadImageEffects(s, read.Items, tag);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << count;
    ASSERT_EQ(read.Items.size(), 1) << count;
    EXPECT_TRUE(SameEffect(*read.Items[0], *list.Items[0]));
  }
}

// The three heads carry tag 1 and the counts 0, -1 and INT32_MIN, the last being 00000080 with its
// low byte first.
TEST(ImageEffectList, Should_ReadNoItemForACountBelowOne) {
  for (const char* hex : {"0100000000000000", "01000000ffffffff", "0100000000000080"}) {
    // An item's worth of bytes follows, which must stay unread.
    TMemoryStream s(QByteArray::fromHex(hex) + QByteArray(int(kImageEffectItemSize), '\0'));
    TEffects read;
    Integer tag = 0;
    ReadImageEffects(s, read.Items, tag);
    EXPECT_EQ(tag, 1);
    EXPECT_TRUE(read.Items.isEmpty()) << hex;
    EXPECT_EQ(s.Position(), 8);
  }
}

// Seven bytes hold the tag but one byte too few for the count. Unlike a missing item, which just
// ends the list, an incomplete head raises an error.
TEST(ImageEffectList, Should_FailWithoutTagAndCount) {
  TMemoryStream s(QByteArray::fromHex("01000000020000"));
  TEffects read;
  Integer tag = 0;
  EXPECT_THROW(ReadImageEffects(s, read.Items, tag), EReadError);
  EXPECT_TRUE(read.Items.isEmpty());
}

TEST(ImageEffectList, Should_ReadKindsAndShapesOutsideTheirEnumerationAsTheFirst) {
  TEffects list;
  list.Add(TEffectKind::Sepia, TRect(1, 1, 2, 2), TShapeType::Oval, 1, 2, 3, 4, 5);
  TMemoryStream written;
  WriteImageEffects(written, list.Items, 0);
  QByteArray bytes = written.Bytes();
  bytes[8] = char(13);      // one past the last kind
  bytes[8 + 17] = char(4);  // one past the last shape
  TMemoryStream s(bytes);
  TEffects read;
  Integer tag = 0;
  ReadImageEffects(s, read.Items, tag);
  ASSERT_EQ(read.Items.size(), 1);
  EXPECT_EQ(read.Items[0]->EffectKind, TEffectKind::Contrast);
  EXPECT_EQ(read.Items[0]->ShapeType, TShapeType::Rectangle);
  // The third value still arrives as 3, so replacing the kind and the shape does not shift the
  // fields after them.
  EXPECT_EQ(read.Items[0]->Value3, 3);
}

TEST(ImageEffectsToken, Should_StayForOnePictureAndDifferBetweenPictures) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  auto* a = new TVEKImage(canvas.get());
  auto* b = new TVEKImage(canvas.get());
  const Integer ta = ImageEffectsToken(a);
  EXPECT_EQ(ImageEffectsToken(a), ta);
  EXPECT_NE(ImageEffectsToken(b), ta);
  // A token says nothing about where the picture lies in memory.
  EXPECT_NE(Cardinal(ta), Cardinal(reinterpret_cast<quintptr>(a)));
  // Zero stands for "no picture".
  EXPECT_EQ(ImageEffectsToken(nullptr), 0);
}

TEST(ImageEffectsToken, Should_GiveAPictureMadeAfterAnotherWasFreedATokenOfItsOwn) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  // Freed pictures' addresses come back for new ones; their tokens must not.
  QList<Integer> tokens;
  for (int i = 0; i < 64; ++i) {
    auto* picture = new TVEKImage(canvas.get());
    tokens.append(ImageEffectsToken(picture));
    delete picture;
  }
  // std::unique drops equal neighbours only, so the tokens are sorted first; its result equals the
  // end exactly when no token occurs twice.
  std::sort(tokens.begin(), tokens.end());
  EXPECT_EQ(std::unique(tokens.begin(), tokens.end()), tokens.end());
}

}  // namespace
