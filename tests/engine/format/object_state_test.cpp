// The sections of object-state records: their bytes, and what reading them does to an object.
#include "engine/format/object_state.h"

#include "engine/format/packed_stream.h"
#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/image_effects.h"
#include "engine/model/media.h"
#include "engine/model/shadow.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "engine/model/table.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

namespace F = TObjectStateFlags;

QByteArray Record(const TComponent* o, Byte flags) {
  TMemoryStream s;
  WriteObjectState(s, o, flags);
  return s.Bytes();
}

// Reads the record into o; returns how many bytes it took.
Int64 Restore(TComponent* o, const QByteArray& record) {
  TMemoryStream s(record);
  ReadObjectState(s, o);
  return s.Position();
}

QByteArray Png(int w, int h, QRgb color) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, QStringLiteral("png"), bytes));
  return bytes;
}

double DoubleAt(const QByteArray& b, int offset) {
  double v;
  std::memcpy(&v, b.constData() + offset, 8);
  return v;
}

Integer IntAt(const QByteArray& b, int offset) {
  Integer v;
  std::memcpy(&v, b.constData() + offset, 4);
  return v;
}

struct TObjectStateFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  TObjectStateFixture() { canvas->SetSize(800, 600); }

  template <typename T>
  T* Make(const QString& name, TFmxObject* parent = nullptr) {
    auto* o = new T(canvas.get());
    o->SetName(name);
    if (parent) o->SetParent(parent);
    return o;
  }

  TVEKImage* Picture(const QString& name, int w, int h, QRgb color) {
    auto* image = Make<TVEKImage>(name);
    TMemoryStream png(Png(w, h, color));
    image->LoadFromStream(png, QStringLiteral("picture.png"));
    image->SetBounds(0, 0, Single(w), Single(h));
    return image;
  }
};

// ---- Sizes of the sections ----

TEST_F(TObjectStateFixture, Geometry_Of_AGroupAtCanvasLevel_Is66Bytes) {
  auto* group = Make<TVEKGroup>(QStringLiteral("Group1"));
  group->SetBounds(12.5f, -3, 40, 30);
  group->SetRotationAngle(30);
  group->SetLocked(true);
  const QByteArray r = Record(group, F::Geometry);
  ASSERT_EQ(r.size(), 66);
  EXPECT_EQ(Byte(r[0]), 0x01);
  EXPECT_EQ(IntAt(r, 1), 0);  // the empty parent name
  EXPECT_EQ(DoubleAt(r, 5), 12.5);
  EXPECT_EQ(DoubleAt(r, 13), -3.0);
  EXPECT_EQ(DoubleAt(r, 21), 40.0);
  EXPECT_EQ(DoubleAt(r, 29), 30.0);
  EXPECT_EQ(DoubleAt(r, 37), 1.0);
  EXPECT_EQ(DoubleAt(r, 45), 30.0);
  EXPECT_EQ(IntAt(r, 53), group->Index());
  EXPECT_EQ(IntAt(r, 57), -1);
  EXPECT_EQ(r.mid(61).toHex(), QByteArray("0100010001"));  // locked, clip, visible, magnetic, display
}

TEST_F(TObjectStateFixture, Geometry_OfAStepCallout_AddsMarginsStepTypeAndItsPointer) {
  auto* step = Make<TVEKStepCallout>(QStringLiteral("Step1"));
  step->SetBounds(10, 20, 40, 40);
  step->SetMargins(TRectF(1, 2, 3, 4));
  step->SetStepType(TVEKStepCallout::TStepType::StepRect);
  step->SetPointerPoint(0, TPointF(90, 15.5f));
  ASSERT_EQ(step->PointerPointsCount(), 1);
  const QByteArray r = Record(step, F::Geometry);
  // The group's 66 bytes, 4 margins, the step type, the count and one point.
  ASSERT_EQ(r.size(), 66 + 4 * 8 + 4 + 4 + 2 * 8);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(DoubleAt(r, 66 + 8 * k), k + 1.0) << k;
  EXPECT_EQ(IntAt(r, 98), Integer(TVEKStepCallout::TStepType::StepRect));
  EXPECT_EQ(IntAt(r, 102), 1);
  EXPECT_EQ(DoubleAt(r, 106), 90.0);
  EXPECT_EQ(DoubleAt(r, 114), 15.5);

  // Read into a new step callout: the form is set before the pointer, so the rectangle keeps it.
  auto* back = Make<TVEKStepCallout>(QStringLiteral("Step2"));
  EXPECT_EQ(Restore(back, r), r.size());
  EXPECT_EQ(back->StepType(), TVEKStepCallout::TStepType::StepRect);
  ASSERT_TRUE(back->ValidPointerPoint(0));
  EXPECT_FLOAT_EQ(back->GetPointerPoint(0).X, 90);
  EXPECT_FLOAT_EQ(back->GetPointerPoint(0).Y, 15.5f);
  EXPECT_FLOAT_EQ(back->Margins().Bottom, 4);
}

TEST_F(TObjectStateFixture, Geometry_OfACallout_RestoresEveryStoredPointAndSettlesWhichAreDrawn) {
  auto* callout = Make<TVEKCalloutShape>(QStringLiteral("Callout1"));
  callout->SetBounds(0, 0, 200, 100);
  callout->SetShape(new TRectangle());
  callout->SetPointerPoint(0, TPointF(300, 50));
  callout->SetPointerPoint(1, TPointF(20, 20));  // on the body: stored, not drawn
  callout->SetPointerPoint(2, TPointF(100, -60));
  auto* back = Make<TVEKCalloutShape>(QStringLiteral("Callout2"));
  back->SetShape(new TRectangle());
  back->SetPointerPoint(5, TPointF(-50, -50));  // more points than the record: they go
  Restore(back, Record(callout, F::Geometry));
  ASSERT_EQ(back->PointerPointsCount(), 3);
  const bool valid[] = {true, false, true};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(back->ValidPointerPoint(k), valid[k]) << k;
    EXPECT_FLOAT_EQ(back->GetPointerPoint(k).X, callout->GetPointerPoint(k).X) << k;
    EXPECT_FLOAT_EQ(back->GetPointerPoint(k).Y, callout->GetPointerPoint(k).Y) << k;
  }
  EXPECT_EQ(back->Current().Data(), callout->Current().Data());
}

TEST_F(TObjectStateFixture, Shadow_Is10BytesWithoutAndFortySixWithAShadow) {
  auto* group = Make<TVEKGroup>(QStringLiteral("Group1"));
  EXPECT_EQ(Record(group, F::Shadow).size(), 1 + 8 + 1);
  group->SetShadow(true);
  EXPECT_EQ(Record(group, F::Shadow).size(), 1 + 8 + 1 + 4 + 4 * 8);
}

TEST_F(TObjectStateFixture, Shadow_Should_RestoreEveryValueAndRemoveAShadowThatWasNotThere) {
  auto* source = Make<TVEKGroup>(QStringLiteral("Source"));
  source->SetOpacity(0.25f);
  source->SetShadow(true);
  TVEKShadowEffect* s = source->GetShadowEffect();
  s->SetShadowColor(0xFF102030);
  s->SetDistance(7);
  s->SetSoftness(0.5f);
  s->SetDirection(135);
  s->SetOpacity(0.75f);
  auto* target = Make<TVEKGroup>(QStringLiteral("Target"));
  Restore(target, Record(source, F::Shadow));
  EXPECT_EQ(target->Opacity(), 0.25f);
  ASSERT_TRUE(target->GetShadow());
  const TVEKShadowEffect* t = target->GetShadowEffect();
  EXPECT_EQ(t->ShadowColor(), 0xFF102030u);
  EXPECT_EQ(t->Distance(), 7);
  EXPECT_EQ(t->Softness(), 0.5f);
  EXPECT_EQ(t->Direction(), 135);
  EXPECT_EQ(t->Opacity(), 0.75f);

  source->SetShadow(false);
  Restore(target, Record(source, F::Shadow));
  EXPECT_FALSE(target->GetShadow());
}

TEST_F(TObjectStateFixture, Stroke_OfKindNone_Is6BytesAndLeavesDashColourAndThickness) {
  auto* source = Make<TVEKGroup>(QStringLiteral("Source"));
  source->Stroke()->SetKind(TBrushKind::None);
  source->SetStrokeDefault(true);
  const QByteArray r = Record(source, F::Stroke);
  EXPECT_EQ(r.toHex(), QByteArray("020100000000"));

  auto* target = Make<TVEKGroup>(QStringLiteral("Target"));
  target->Stroke()->SetDash(TStrokeDash::Dot);
  target->Stroke()->SetColor(0xFF00FF00);
  target->Stroke()->SetThickness(5);
  Restore(target, r);
  EXPECT_TRUE(target->StrokeDefault());
  EXPECT_EQ(target->Stroke()->Kind(), TBrushKind::None);
  EXPECT_EQ(target->Stroke()->Dash(), TStrokeDash::Dot);
  EXPECT_EQ(target->Stroke()->Color(), 0xFF00FF00u);
  EXPECT_EQ(target->Stroke()->Thickness(), 5);
}

TEST_F(TObjectStateFixture, Stroke_OfAnotherKind_CarriesDashColourAndThickness) {
  auto* source = Make<TVEKGroup>(QStringLiteral("Source"));
  source->Stroke()->SetKind(TBrushKind::Solid);
  source->Stroke()->SetDash(TStrokeDash::DashDot);
  source->Stroke()->SetColor(0x80112233);
  source->Stroke()->SetThickness(2.5f);
  EXPECT_EQ(Record(source, F::Stroke).toHex(), QByteArray("02"
                                                          "00"
                                                          "01000000"
                                                          "03000000"
                                                          "33221180"
                                                          "0000000000000440"));
}

TEST_F(TObjectStateFixture, Meta_Should_WriteAnimationItemsFieldByFieldWithTheFlagsInRecordOrder) {
  auto* group = Make<TVEKGroup>(QStringLiteral("Group1"));
  auto* a = new TVEKAnimationItem;
  a->Index = 3;
  a->Scope = TAnimationScope::FrameOut;
  a->Kind = TAnimationKind::Scale;
  a->Value1 = 1;
  a->Value2 = 2;
  a->Value3 = 5;
  a->Duration = 0.5f;
  a->Delay = 0.25f;
  a->Interpolation = TInterpolationType::Cubic;
  a->ExtraFrame = true;
  a->StartWithPrev = true;
  group->AddAnimationItem(a);
  group->SetHrefCursor(-2);
  EXPECT_EQ(Record(group, F::Meta).toHex(), QByteArray("20"
                                                       "00000000"            // object type
                                                       "00000000"            // classes
                                                       "00000000"            // data attributes
                                                       "00"                  // no frame
                                                       "00000000"            // no link: no target, no resume
                                                       "00000000"            // link title
                                                       "feffffff"            // cursor, sign-extended
                                                       "01000000"            // one item
                                                       "03000000"            // index
                                                       "01000000"            // scope
                                                       "04000000"            // kind
                                                       "00000000"            // trigger
                                                       "000000000000f03f"    // value 1
                                                       "0000000000000040"    // value 2
                                                       "05000000"            // value 3
                                                       "00000000"            // value 4
                                                       "000000000000e03f"    // duration
                                                       "000000000000d03f"    // delay
                                                       "0000000000000000"    // pause
                                                       "02000000"            // interpolation
                                                       "00000101"));         // repeat, reverse, extra, with previous
}

TEST_F(TObjectStateFixture, Meta_Should_CarryTheLinkTargetOnlyWithALink) {
  auto* group = Make<TVEKGroup>(QStringLiteral("Group1"));
  group->SetHrefTarget(QStringLiteral("_blank"));
  group->SetHrefResumeAutoplay(true);
  const int without = Record(group, F::Meta).size();
  group->SetHref(QStringLiteral("#x"));
  EXPECT_EQ(Record(group, F::Meta).size(), without + 2 * 2 + (4 + 2 * 6) + 1);
}

TEST_F(TObjectStateFixture, Meta_Should_ReplaceTheAnimationStackInRecordOrderWithoutSorting) {
  auto* source = Make<TVEKGroup>(QStringLiteral("Source"));
  for (TAnimationScope scope : {TAnimationScope::Click, TAnimationScope::FrameIn}) {
    auto* a = new TVEKAnimationItem;
    a->Scope = scope;
    a->Trigger = QStringLiteral("Target");
    a->Value4 = QStringLiteral("text");
    source->AddAnimationItem(a);
  }
  auto* target = Make<TVEKGroup>(QStringLiteral("Target"));
  target->AddAnimationItem(new TVEKAnimationItem);
  target->AddAnimationItem(new TVEKAnimationItem);
  target->AddAnimationItem(new TVEKAnimationItem);
  Restore(target, Record(source, F::Meta));
  ASSERT_EQ(target->AnimationStack().size(), 2);
  EXPECT_EQ(target->AnimationStack()[0]->Scope, TAnimationScope::Click);
  EXPECT_EQ(target->AnimationStack()[1]->Scope, TAnimationScope::FrameIn);
  EXPECT_EQ(target->AnimationStack()[1]->Trigger, QStringLiteral("Target"));
  EXPECT_EQ(target->AnimationStack()[1]->Value4, QStringLiteral("text"));
}

// ---- Geometry: parent, canvas coordinates, order ----

TEST_F(TObjectStateFixture, Geometry_Should_RecordThePositionInCanvasCoordinatesAndPutItBackIntoTheParent) {
  auto* frame = Make<TVEKFrame>(QStringLiteral("Frame1"));
  frame->SetBounds(100, 50, 400, 300);
  frame->SetScale(TPointF(2, 2));
  frame->SetRotationAngle(90);
  auto* group = Make<TVEKGroup>(QStringLiteral("Group1"), frame);
  group->SetBounds(10, 20, 30, 40);
  const TPointF onCanvas = frame->ConvertLocalPointTo(canvas.get(), group->Position());

  const QByteArray r = Record(group, F::Geometry);
  EXPECT_EQ(r.mid(1, 4 + 12), QByteArray("\x06\0\0\0", 4) + QByteArray(reinterpret_cast<const char*>(u"Frame1"), 12));
  EXPECT_NEAR(DoubleAt(r, 17), onCanvas.X, 1e-3);
  EXPECT_NEAR(DoubleAt(r, 25), onCanvas.Y, 1e-3);

  // Read into an object at canvas level, as undo re-creates a deleted one: it goes into the frame.
  delete group;
  auto* back = Make<TVEKGroup>(QStringLiteral("Group1"));
  Restore(back, r);
  EXPECT_EQ(back->Parent(), frame);
  EXPECT_NEAR(back->Position().X, 10, 1e-3);
  EXPECT_NEAR(back->Position().Y, 20, 1e-3);
  EXPECT_EQ(back->Width(), 30);
  EXPECT_EQ(back->Height(), 40);
}

TEST_F(TObjectStateFixture, Geometry_Should_RestoreThePaintOrderAmongTheSiblings) {
  auto* a = Make<TVEKGroup>(QStringLiteral("A"));
  auto* b = Make<TVEKGroup>(QStringLiteral("B"));
  auto* c = Make<TVEKGroup>(QStringLiteral("C"));
  const QByteArray r = Record(a, F::Geometry);
  a->BringToFront();
  Restore(a, r);
  EXPECT_LT(a->Index(), b->Index());
  EXPECT_LT(b->Index(), c->Index());
}

TEST_F(TObjectStateFixture, Geometry_Should_LeaveTheParentForANameThatCannotTakeTheObject) {
  auto* frame = Make<TVEKFrame>(QStringLiteral("Frame1"));
  auto* group = Make<TVEKGroup>(QStringLiteral("Group1"), frame);
  auto* member = Make<TVEKGroup>(QStringLiteral("Member"), group);
  // Geometry records of an object whose parent was the member, the group itself, and the canvas.
  auto recordIn = [&](TFmxObject* parent) {
    auto* probe = Make<TVEKGroup>(QStringLiteral("Probe"), parent);
    const QByteArray r = Record(probe, F::Geometry);
    delete probe;
    return r;
  };
  const QByteArray inMember = recordIn(member);
  const QByteArray inGroup = recordIn(group);
  const QByteArray inCanvas = recordIn(nullptr);

  Restore(group, inMember);  // its own descendant
  EXPECT_EQ(group->Parent(), frame);
  Restore(group, inGroup);  // itself
  EXPECT_EQ(group->Parent(), frame);
  delete member;
  Restore(group, inMember);  // no object of that name any more
  EXPECT_EQ(group->Parent(), frame);
  Restore(group, inCanvas);  // an empty name does not move it back to the canvas
  EXPECT_EQ(group->Parent(), frame);
}

// ---- Frames ----

TEST_F(TObjectStateFixture, Frames_Should_LeaveTheListWithIsFrameZeroAndJoinItAtTheEndWithOne) {
  auto* f1 = Make<TVEKFrame>(QStringLiteral("Frame1"));
  auto* f2 = Make<TVEKFrame>(QStringLiteral("Frame2"));
  auto* group = Make<TVEKGroup>(QStringLiteral("Group1"));
  f1->SetIsFrame(true);
  f2->SetIsFrame(true);
  const QByteArray notAFrame = Record(group, F::Meta);
  Restore(f1, notAFrame);
  EXPECT_FALSE(f1->IsFrame());
  EXPECT_EQ(canvas->Frames(), QList<TVEKObject*>({f2}));

  const QByteArray asFrame = Record(f2, F::Meta);
  Restore(f1, asFrame);
  EXPECT_EQ(canvas->Frames(), QList<TVEKObject*>({f2, f1}));
}

TEST_F(TObjectStateFixture, Frames_Should_TakeThePlaceTheGeometryRecordedWhenTheRecordMakesAFrame) {
  auto* f1 = Make<TVEKFrame>(QStringLiteral("Frame1"));
  auto* f2 = Make<TVEKFrame>(QStringLiteral("Frame2"));
  auto* f3 = Make<TVEKFrame>(QStringLiteral("Frame3"));
  for (TVEKObject* f : {static_cast<TVEKObject*>(f1), static_cast<TVEKObject*>(f2), static_cast<TVEKObject*>(f3)})
    f->SetIsFrame(true);
  const QByteArray r = Record(f2, F::Geometry | F::Meta);
  const QByteArray geometryOnly = Record(f2, F::Geometry);
  // Deleted and re-created, as undo does: the new object becomes a frame and goes back to slot 1.
  delete f2;
  auto* back = Make<TVEKFrame>(QStringLiteral("Frame2"));
  Restore(back, r);
  EXPECT_EQ(canvas->Frames(), QList<TVEKObject*>({f1, back, f3}));
  // A geometry record moves a frame within the list and leaves the canvas's size.
  canvas->PlaceFrame(2, back);
  const TSizeF size = canvas->Size();
  Restore(back, geometryOnly);
  EXPECT_EQ(canvas->Frames(), QList<TVEKObject*>({f1, back, f3}));
  EXPECT_EQ(canvas->Size(), size);
}

TEST_F(TObjectStateFixture, Frames_Should_NeverListAnObjectThatIsNoFrame) {
  auto* f1 = Make<TVEKFrame>(QStringLiteral("Frame1"));
  f1->SetIsFrame(true);
  const QByteArray r = Record(f1, F::Geometry);
  auto* group = Make<TVEKGroup>(QStringLiteral("Group1"));
  Restore(group, r);
  EXPECT_EQ(canvas->Frames(), QList<TVEKObject*>({f1}));
  // Freeing it must leave no entry behind.
  delete group;
  EXPECT_EQ(canvas->Frames(), QList<TVEKObject*>({f1}));
}

// ---- The canvas, truncated and damaged records ----

TEST_F(TObjectStateFixture, Canvas_Should_WriteAndReadNothing) {
  EXPECT_TRUE(Record(canvas.get(), F::All).isEmpty());
  TMemoryStream s(QByteArray("\x80\x01\x02", 3));
  ReadObjectState(s, canvas.get());
  EXPECT_EQ(s.Position(), 0);
}

TEST_F(TObjectStateFixture, Truncated_Should_FailAtTheMissingFieldWithWhatCameBeforeApplied) {
  auto* source = Make<TVEKGroup>(QStringLiteral("Source"));
  source->SetBounds(5, 6, 70, 80);
  source->SetOpacity(0.5f);
  const QByteArray r = Record(source, F::Geometry | F::Shadow);
  auto* target = Make<TVEKGroup>(QStringLiteral("Target"));
  // Cut inside the opacity: the geometry is in, the opacity is not.
  EXPECT_THROW(Restore(target, r.left(66 + 3)), EReadError);
  EXPECT_EQ(target->Position(), TPointF(5, 6));
  EXPECT_EQ(target->Width(), 70);
  EXPECT_EQ(target->Opacity(), 1);
  for (int n = 0; n < r.size(); ++n) EXPECT_THROW(Restore(target, r.left(n)), EReadError) << n;
}

TEST_F(TObjectStateFixture, Damaged_Should_FailQuicklyOnHugeCounts) {
  auto* group = Make<TVEKGroup>(QStringLiteral("Group1"));
  const QByteArray meta = Record(group, F::Meta);
  struct Case {
    const char* name;
    QByteArray record;
  };
  QByteArray hugeItems = meta;
  const Integer huge = INT32_MAX;
  std::memcpy(hugeItems.data() + hugeItems.size() - 4, &huge, 4);
  QByteArray hugeString = meta;
  std::memcpy(hugeString.data() + 1, &huge, 4);
  const Case cases[] = {{"animation items", hugeItems}, {"object type", hugeString}};
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(Restore(group, c.record), EReadError) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << c.name;
  }
}

TEST_F(TObjectStateFixture, Damaged_PointerCountBeyondTheRecord_FailsBeforeAnyPointIsMade) {
  auto* callout = Make<TVEKCalloutShape>(QStringLiteral("Callout1"));
  QByteArray record = Record(callout, F::Geometry);
  const Integer huge = INT32_MAX;
  std::memcpy(record.data() + record.size() - 4, &huge, 4);
  auto* target = Make<TVEKCalloutShape>(QStringLiteral("Callout2"));
  EXPECT_THROW(Restore(target, record), EReadError);
  EXPECT_EQ(target->PointerPointsCount(), 0);
}

// ---- Class data ----

TEST_F(TObjectStateFixture, Table_Should_KeepTheAlignmentOfEachCellAndItsBorder) {
  auto* table = Make<TVEKTable>(QStringLiteral("Table1"));
  table->SetHTML(QStringLiteral("<body><table style=\"border:2px dashed #FF0000\"><tr>"
                                "<td style=\"vertical-align:bottom\">1</td><td style=\"vertical-align:middle\">2</td>"
                                "</tr></table></body>"));
  const QString html = table->GetHTML();
  ASSERT_EQ(table->GetVAlign(), TVEKTextShape::TVerticalAlign::vaTop);  // mixed
  const QByteArray record = Record(table, F::Stroke | F::ClassData);
  auto* back = Make<TVEKTable>(QStringLiteral("Table2"));
  back->SetHTML(QStringLiteral("<body><table><tr><td>x</td></tr></table></body>"));
  Restore(back, record);
  EXPECT_EQ(back->GetHTML().toStdString(), html.toStdString());
  EXPECT_EQ(back->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(back->Stroke()->Dash(), TStrokeDash::Dash);
  EXPECT_FLOAT_EQ(back->Stroke()->Thickness(), 2);
  EXPECT_EQ(back->Stroke()->Color(), 0xFFFF0000u);
}

TEST_F(TObjectStateFixture, Picture_WithClassDataAlone_CarriesNoBytesAndAppliesTheEffectsOnceInTheStandardOrder) {
  TVEKImage* image = Picture(QStringLiteral("Image1"), 40, 30, qRgb(255, 0, 0));
  auto* invert = new TVEKImageEffect;
  invert->EffectKind = TVEKImageEffect::TEffectKind::Invert;
  invert->EffectBounds = TRect(0, 0, 20, 30);
  image->AddImageEffect(invert);
  image->SetImageCliprect(TRectF(10, 0, 40, 30));
  image->RebuildBitmap();
  ASSERT_EQ(image->Bitmap()->Width(), 30);

  const QByteArray r = Record(image, F::ClassData);
  const int clipText = image->ImageClipShape().Data().size();
  EXPECT_EQ(r.size(), 1 + 4 * 8 + 4 + (4 + 2 * clipText) + 8 * 8 + (8 + 38));

  // Read back into the same picture, whose bitmap already carries the effect: applied once, to the
  // picture as loaded, before the crop (the region is in pixels of the uncropped picture).
  Restore(image, r);
  ASSERT_EQ(image->ImageEffects().size(), 1);
  ASSERT_EQ(image->Bitmap()->Width(), 30);
  EXPECT_TRUE(zbtest::PixelNear(*image->Bitmap(), 5, 15, 0xFF00FFFF));
  EXPECT_TRUE(zbtest::PixelNear(*image->Bitmap(), 15, 15, 0xFFFF0000));
  EXPECT_EQ(image->ImageName(), QStringLiteral("picture.png"));
}

TEST_F(TObjectStateFixture, Picture_Should_TakeItsBytesFromTheRecordOnlyWithPictureData) {
  TVEKImage* source = Picture(QStringLiteral("Source"), 8, 8, qRgb(0, 0, 255));
  TVEKImage* target = Picture(QStringLiteral("Target"), 4, 4, qRgb(0, 255, 0));
  Restore(target, Record(source, F::ClassData));
  EXPECT_EQ(target->Bitmap()->Width(), 4);
  const QByteArray withBytes = Record(source, F::ClassData | F::PictureData);
  EXPECT_EQ(withBytes.size(), Record(source, F::ClassData).size() + 4 + 2 * 11 + 4 + source->ImageData()->Size());
  Restore(target, withBytes);
  EXPECT_EQ(target->Bitmap()->Width(), 8);
  EXPECT_TRUE(zbtest::PixelNear(*target->Bitmap(), 2, 2, 0xFF0000FF));
  EXPECT_EQ(target->ImageData()->Bytes(), source->ImageData()->Bytes());
}

TEST_F(TObjectStateFixture, SvgAndAudio_Should_AlwaysCarryTheirBytes) {
  const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\"><rect width=\"20\" height=\"10\"/></svg>";
  auto* picture = Make<TVEKSvgImage>(QStringLiteral("Svg1"));
  TMemoryStream svgBytes(svg);
  picture->LoadFromStream(svgBytes, QStringLiteral("drawing.svg"));
  auto* audio = Make<TVEKAudio>(QStringLiteral("Audio1"));
  TMemoryStream clip(QByteArray("RIFF....WAVEfmt "));
  audio->LoadFromStream(clip, QStringLiteral("clip.wav"));

  const QByteArray svgRecord = Record(picture, F::ClassData);
  EXPECT_EQ(svgRecord.size(), 1 + 4 + 2 * 11 + 4 + svg.size());
  EXPECT_TRUE(svgRecord.endsWith(svg));
  auto* svgBack = Make<TVEKSvgImage>(QStringLiteral("Svg2"));
  Restore(svgBack, svgRecord);
  EXPECT_EQ(svgBack->Source()->Bytes(), svg);
  EXPECT_EQ(svgBack->ImageName(), QStringLiteral("drawing.svg"));

  const QByteArray audioRecord = Record(audio, F::ClassData);
  EXPECT_TRUE(audioRecord.contains(QByteArray("RIFF....WAVEfmt ")));
  auto* audioBack = Make<TVEKAudio>(QStringLiteral("Audio2"));
  Restore(audioBack, audioRecord);
  EXPECT_EQ(audioBack->Source()->Bytes(), QByteArray("RIFF....WAVEfmt "));
  EXPECT_EQ(audioBack->SourceName(), QStringLiteral("clip.wav"));
}

TEST_F(TObjectStateFixture, PictureFill_WithoutPictureData_EndsAtTheFillColourAndKeepsTheCurrentPicture) {
  auto makeFilled = [&](const QString& name, QRgb color) {
    auto* s = Make<TVEKSpotlight>(name);
    s->SetBounds(0, 0, 50, 50);
    TMemoryStream png(Png(6, 6, color));
    s->LoadFillBitmapFromStream(png, name + QStringLiteral(".png"));
    s->SetFillType(TVEKCustomShape::TFillType::Bitmap);
    s->SetFillColor(0xFFABCDEF);
    return s;
  };
  TVEKSpotlight* source = makeFilled(QStringLiteral("Source"), qRgb(255, 0, 0));
  TVEKSpotlight* target = makeFilled(QStringLiteral("Target"), qRgb(0, 255, 0));
  const QByteArray r = Record(source, F::ClassData);
  EXPECT_EQ(IntAt(r, r.size() - 4), Integer(0xFFABCDEF));
  EXPECT_EQ(IntAt(r, r.size() - 8), Integer(TVEKCustomShape::TFillType::Bitmap));
  const QByteArray targetBytes = target->FillImageData()->Bytes();
  Restore(target, r);
  EXPECT_EQ(target->FillImageData()->Bytes(), targetBytes);

  Restore(target, Record(source, F::ClassData | F::PictureData));
  EXPECT_EQ(target->FillImageData()->Bytes(), source->FillImageData()->Bytes());
  EXPECT_EQ(target->FillImageName(), QStringLiteral("Source.png"));
}

TEST_F(TObjectStateFixture, Geometry_OfAnotherClass_RecordsNoKindTheReaderCouldMistakeAndKeepsTheCurrent) {
  auto* source = Make<TVEKSpotlight>(QStringLiteral("Source"));
  source->SetShape(new TShape());
  source->SetFillType(TVEKCustomShape::TFillType::Color);
  source->SetFillColor(0xFF123456);
  const QByteArray r = Record(source, F::ClassData);
  EXPECT_EQ(r.mid(1, 8).toHex(), QByteArray("0100000003000000"));

  auto* target = Make<TVEKSpotlight>(QStringLiteral("Target"));
  auto* ellipse = new TEllipse();
  target->SetShape(ellipse);
  EXPECT_EQ(Restore(target, r), r.size());
  EXPECT_EQ(target->Shape(), ellipse);
  // What follows the geometry was read in step.
  EXPECT_EQ(target->FillColor(), 0xFF123456u);
}

TEST_F(TObjectStateFixture, Geometry_Should_InstallTheRecordedRectangleEllipseOrPath) {
  auto* source = Make<TVEKSpotlight>(QStringLiteral("Source"));
  source->SetBounds(0, 0, 100, 50);
  auto* target = Make<TVEKSpotlight>(QStringLiteral("Target"));
  target->SetBounds(0, 0, 100, 50);

  auto* rect = new TRectangle();
  rect->SetXRadius(4);
  rect->SetYRadius(6);
  source->SetShape(rect);
  Restore(target, Record(source, F::ClassData));
  auto* rectBack = dynamic_cast<TRectangle*>(target->Shape());
  ASSERT_NE(rectBack, nullptr);
  EXPECT_EQ(rectBack->XRadius(), 4);
  EXPECT_EQ(rectBack->YRadius(), 6);

  source->SetShape(new TEllipse());
  Restore(target, Record(source, F::ClassData));
  EXPECT_NE(dynamic_cast<TEllipse*>(target->Shape()), nullptr);

  auto* path = new TPath();
  path->Data().SetData(QStringLiteral("M0,0 L100,0 L50,50 Z"));
  source->SetShape(path);
  const QByteArray r = Record(source, F::ClassData);
  Restore(target, r);
  auto* pathBack = dynamic_cast<TPath*>(target->Shape());
  ASSERT_NE(pathBack, nullptr);
  EXPECT_EQ(pathBack->Data().Data(), static_cast<TPath*>(source->Shape())->Data().Data());

  // Text that is no path keeps the geometry there is.
  QByteArray damaged = r;
  const int at = damaged.indexOf(QByteArray("M\0", 2));
  ASSERT_GT(at, 0);
  damaged[at] = '?';
  Restore(target, damaged);
  EXPECT_EQ(target->Shape(), pathBack);
}

}  // namespace
