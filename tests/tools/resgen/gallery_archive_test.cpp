// The gallery archive as the programs load it: its frame, groups, names and classes, how its objects
// paint, paste and survive a save.

#include "engine/format/project_writer.h"
#include "engine/model/callout.h"
#include "engine/model/curved_text.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "gallery_test_util.h"
#include "tools/project_dump.h"
#include "tools/resgen/gallery.h"
#include "tools/resgen/resource_set.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>

using gallery_test::GalleryObjects;

namespace {

// Loads the gallery once and shares it among the tests, which therefore have to leave it
// unchanged. The test that pastes into a canvas loads one of its own for that reason.
class GalleryArchive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadResourceFonts();
    // The static pointer takes over ownership from the unique_ptr, and TearDownTestSuite deletes
    // the canvas.
    FCanvas = gallery_test::LoadBuiltInGallery().release();
  }
  static void TearDownTestSuite() {
    delete FCanvas;
    FCanvas = nullptr;
  }
  // A fatal failure in SetUp keeps the test body from running, so the tests can use FCanvas
  // without a null check.
  void SetUp() override { ASSERT_NE(FCanvas, nullptr) << "the resource Zorbix_Resources is no readable project"; }

  static TVEKCanvas* FCanvas;
};

TVEKCanvas* GalleryArchive::FCanvas = nullptr;

// Group has to be a valid index into GalleryGroups(); it is not checked.
QString Prefix(int Group) { return QString::fromLatin1(GalleryGroups()[size_t(Group)].Prefix); }

TEST_F(GalleryArchive, OneFrameTitledShapesHoldsEveryGroupInFull) {
  // Has to be an ASSERT, because the next line calls front(), which needs a list that is not
  // empty.
  ASSERT_EQ(FCanvas->Frames().size(), 1);
  EXPECT_EQ(FCanvas->Frames().front()->FrameTitle(), QStringLiteral("SHAPES"));
  const QList<TVEKObject*> objects = GalleryObjects(*FCanvas);
  // The sum of the class counts expected further down: 12 + 47 + 12 + 11 + 35 + 20 + 24 + 12 + 6 +
  // 24 + 12 = 215. A new gallery object changes both places.
  EXPECT_EQ(objects.size(), 215);

  std::map<int, int> counts;
  QSet<QString> names;
  for (TVEKObject* o : objects) {
    SCOPED_TRACE(o->Name().toStdString());
    int matches = 0;
    // Goes through all groups instead of stopping at the first match, so overlapping prefixes are
    // caught: with a group CALL next to CALLOUT, each callout name would count twice.
    for (const TGalleryGroup& g : GalleryGroups())
      if (o->Name().startsWith(QLatin1String(g.Prefix), Qt::CaseInsensitive)) ++matches;
    EXPECT_EQ(matches, 1) << "a name must start with exactly one prefix";
    ++counts[GalleryGroupOf(o->Name())];
    EXPECT_FALSE(names.contains(o->Name().toLower())) << "names are unique ignoring case";
    names.insert(o->Name().toLower());
  }
  // Loops over the groups, not over the counts found; counts[g] is 0 for a group without objects,
  // so a missing group fails too.
  for (int g = 0; g < int(GalleryGroups().size()); ++g)
    EXPECT_EQ(counts[g], GalleryGroups()[size_t(g)].Count) << Prefix(g).toStdString();
}

// The gallery lists each group sorted by name ignoring case; the archive keeps the intended order, so
// the two must agree.
TEST_F(GalleryArchive, SortingByNameGivesTheIntendedOrder) {
  std::map<int, QStringList> groups;
  for (TVEKObject* o : GalleryObjects(*FCanvas)) groups[GalleryGroupOf(o->Name())] << o->Name();
  for (auto& [g, stored] : groups) {
    QStringList sorted = stored;
    // The comparison goes character by character, so a name ending in 10 sorts before one ending
    // in 2, and numbers in names need leading zeros to keep their order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(sorted, stored) << Prefix(g).toStdString();
  }
}

TEST_F(GalleryArchive, EachGroupHoldsItsClassesWithTheirLook) {
  std::map<QString, std::map<QString, int>> classes;
  for (TVEKObject* o : GalleryObjects(*FCanvas)) {
    SCOPED_TRACE(o->Name().toStdString());
    const QString prefix = Prefix(GalleryGroupOf(o->Name()));
    ++classes[prefix][o->ClassName()];
    // The casts also accept derived classes, and the blocks are independent, so one object may
    // have to satisfy several of them.
    if (auto* l = dynamic_cast<TVEKLine*>(o)) {
      EXPECT_EQ(l->Stroke()->Color(), 0xFF000000u) << "lines are stored black";
      EXPECT_TRUE(l->StrokeColorDefault() && l->StrokeWidthDefault()) << "lines follow the scheme";
    }
    if (auto* s = dynamic_cast<TVEKSpotlight*>(o)) {
      EXPECT_EQ(s->FillColor(), 0xFF000000u) << "spotlights are stored black";
      EXPECT_FALSE(s->FillDefault());
    }
    // Compares the exact class name rather than casting, so derived classes stay out. This block
    // wants StrokeColorDefault on, while the next one wants it off for markers and step callouts.
    if (o->ClassName() == QLatin1String("TVEKShape") || o->ClassName() == QLatin1String("TVEKCalloutShape")) {
      EXPECT_TRUE(static_cast<TVEKCustomShape*>(o)->FillDefault());
      EXPECT_TRUE(o->StrokeDefault() && o->StrokeColorDefault() && o->StrokeWidthDefault());
    }
    if (dynamic_cast<TVEKMarker*>(o) || dynamic_cast<TVEKStepCallout*>(o)) {
      EXPECT_FALSE(o->StrokeColorDefault()) << "markers and steps keep their own look";
    }
    if (auto* c = dynamic_cast<TVEKCursor*>(o)) {
      // Fatal, so that no pixel is read from an empty bitmap.
      ASSERT_FALSE(c->Bitmap()->IsEmpty());
      EXPECT_TRUE(c->Bitmap()->BoundsF().Contains(c->Hotspot())) << "the hot spot lies in the picture";
      // The shift leaves the top byte, the alpha: 0xFF000000 gives 255 and a fully transparent
      // pixel gives 0. The hot spot's fractions are cut off to find its pixel.
      EXPECT_NE(c->Bitmap()->Pixel(int(c->Hotspot().X), int(c->Hotspot().Y)) >> 24, 0u)
          << "the hot spot is on the pointer";
    }
    if (auto* t = dynamic_cast<TVEKCurvedText*>(o)) {
      EXPECT_FALSE(t->GetPlainText(0).isEmpty());
    }
  }
  using M = std::map<QString, int>;
  const std::map<QString, M> expected = {
      {"BASIC", M{{"TVEKShape", 12}}},
      {"ARROW", M{{"TVEKShape", 47}}},
      {"PAPER", M{{"TVEKShape", 12}}},
      {"MISC", M{{"TVEKShape", 11}}},
      {"FC", M{{"TVEKShape", 35}}},
      {"CTEXT", M{{"TVEKCurvedText", 20}}},
      {"XMARKER", M{{"TVEKMarker", 12}, {"TVEKMarkerLine", 8}, {"TVEKSpotlight", 4}}},
      {"CURSOR", M{{"TVEKCursor", 12}}},
      {"CALLOUT", M{{"TVEKCalloutShape", 6}}},
      {"STEP", M{{"TVEKStepCallout", 24}}},
      {"LINE", M{{"TVEKLine", 12}}},
  };
  // Compares whole maps, so an unexpected class in a group fails as well as a wrong count.
  for (const auto& [prefix, want] : expected) EXPECT_EQ(classes[prefix], want) << prefix.toStdString();
}

TEST_F(GalleryArchive, EveryObjectPaintsInsideItsBoundsAtBothThumbnailSizes) {
  const bool steps = gallery_test::FormatKeepsStepForms();
  for (TVEKObject* o : GalleryObjects(*FCanvas)) {
    // Until the format keeps a step's form the steps read back without it (their own test paints them).
    if (!steps && dynamic_cast<TVEKStepCallout*>(o)) continue;
    for (int size : {56, 128}) {
      SCOPED_TRACE(o->Name().toStdString() + " at " + std::to_string(size));
      const gallery_test::TPaintedPixels n = gallery_test::CountPainted(*o, size);
      EXPECT_EQ(n.Outside, 0);
      // The bound grows with the size: more than 14 painted pixels at 56 and more than 32 at 128.
      EXPECT_GT(n.Inside, size / 4) << "the object shows";
    }
  }
}

TEST_F(GalleryArchive, PastedObjectsGetNewNamesAndAreOtherwiseTheSame) {
  std::unique_ptr<TVEKCanvas> canvas = gallery_test::LoadBuiltInGallery();
  const QList<TVEKObject*> objects = GalleryObjects(*canvas);
  TMemoryStream copy;
  {
    TVEKWriter writer(canvas.get());
    // Passing the list writes these objects as a copy; the save test below passes nullptr instead.
    ASSERT_TRUE(writer.SaveToStream(copy, &objects));
  }
  // Writing leaves the position at the end, so reading has to start from the beginning again.
  copy.SetPosition(0);
  // Into the gallery canvas itself, where every name is taken.
  TVEKReader reader(canvas.get());
  bool sameView = false;
  Int64 parentID = 0, objectID = 0;
  Single scale = 0, rotation = 0;
  TPointF offset;
  QList<TVEKObject*> pasted;
  ASSERT_TRUE(reader.LoadFromStream(copy, sameView, parentID, objectID, scale, rotation, offset, &pasted));
  // Fatal, because the loop below pairs both lists by index, which also requires that pasting
  // keeps the order.
  ASSERT_EQ(pasted.size(), objects.size());
  QSet<QString> names;
  for (TVEKObject* o : objects) names.insert(o->Name().toLower());
  for (int i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(objects[i]->Name().toStdString());
    EXPECT_FALSE(names.contains(pasted[i]->Name().toLower())) << pasted[i]->Name().toStdString();
    // Pasted names join the set as well, so two pasted objects with the same name fail too.
    names.insert(pasted[i]->Name().toLower());
    projectdump::TDump original, again;
    projectdump::DumpObject(original, 0, *objects[i]);
    projectdump::DumpObject(again, 0, *pasted[i]);
    // Drops the heading with class and name and keeps everything from the second line on.
    const QString a = original.Text().section(QLatin1Char('\n'), 1);
    const QString b = again.Text().section(QLatin1Char('\n'), 1);
    EXPECT_EQ(a.toStdString(), b.toStdString());
  }
}

TEST_F(GalleryArchive, SavingAndOpeningAgainKeepsEverything) {
  TMemoryStream saved;
  {
    TVEKWriter writer(FCanvas);
    ASSERT_TRUE(writer.SaveToStream(saved, nullptr));
  }
  saved.SetPosition(0);
  auto again = std::make_unique<TVEKCanvas>(nullptr);
  TVEKReader reader(again.get());
  ASSERT_TRUE(reader.LoadFromStream(saved));
  // Compares the complete dumps as standard strings, which lets the test framework print the lines
  // that differ.
  EXPECT_EQ(projectdump::DumpCanvas(*again).toStdString(), projectdump::DumpCanvas(*FCanvas).toStdString());
}

}  // namespace
