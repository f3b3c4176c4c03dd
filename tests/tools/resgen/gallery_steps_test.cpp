// The step callouts show the form and numbering of the picture that stands for them in the gallery.

#include "engine/format/project_writer.h"
#include "engine/model/callout.h"
#include "gallery_test_util.h"
#include "tools/resgen/gallery.h"
#include "tools/resgen/resource_set.h"

#include <gtest/gtest.h>

namespace {

using T = TVEKStepCallout::TStepType;
using N = TVEKStepCallout::TStepNumbering;

// What a picture's name says: its form by the stem, its numbering by the end ("1", "A", "Al").
void Expected(const QString& Picture, T& Type, N& Numbering) {
  // The endings cannot clash: stepDropAl ends in a small l, so it misses the "A" test and gives
  // StepLowerAlpha, stepDropA gives StepUpperAlpha, and a name with neither ending counts as
  // StepArabic.
  Numbering = Picture.endsWith(QLatin1String("Al"))  ? N::StepLowerAlpha
              : Picture.endsWith(QLatin1String("A")) ? N::StepUpperAlpha
                                                     : N::StepArabic;
  const struct {
    const char* Stem;
    T Type;
  } stems[] = {{"stepDrop", T::StepDrop},     {"stepEye", T::StepDropEye}, {"stepCircle", T::StepCircle},
               {"stepRect", T::StepRect},     {"step_text", T::StepCustom}};
  // No stem is the start of another, so at most one entry matches. Without a match Type keeps what
  // the caller put in it.
  for (const auto& s : stems)
    if (Picture.startsWith(QLatin1String(s.Stem))) Type = s.Type;
}

void ExpectStepsMatchTheirPictures(TVEKCanvas& Canvas, bool CheckForm) {
  // The fixed count keeps an empty or shortened list from passing unnoticed. A failed ASSERT
  // leaves only this function, so the calling test still goes on.
  ASSERT_EQ(StepPictures().size(), 24u);
  for (const TStepPicture& p : StepPictures()) {
    SCOPED_TRACE(p.Picture);
    auto* step = dynamic_cast<TVEKStepCallout*>(Canvas.FindComponent(QString::fromLatin1(p.Object)));
    ASSERT_NE(step, nullptr);
    T type = T::StepCustom;
    N numbering = N::StepArabic;
    Expected(QString::fromLatin1(p.Picture), type, numbering);
    if (CheckForm) {
      EXPECT_EQ(step->StepType(), type);
    }
    EXPECT_EQ(step->NumberingType(), numbering);
    EXPECT_EQ(step->Value(), 1);
  }
}

TEST(GallerySteps, EachStepHasTheFormAndNumberingOfItsPicture) {
  LoadResourceFonts();
  auto built = std::make_unique<TVEKCanvas>(nullptr);
  BuildGallery(*built);
  {
    // The braces end this trace before the gallery is loaded, so a later failure is not reported
    // "as built".
    SCOPED_TRACE("as built");
    ExpectStepsMatchTheirPictures(*built, true);
  }
  std::unique_ptr<TVEKCanvas> loaded = gallery_test::LoadBuiltInGallery();
  ASSERT_NE(loaded, nullptr);
  SCOPED_TRACE("as loaded");
  // The form is compared only if a StepCircle survives the save and load in FormatKeepsStepForms;
  // numbering and value must match either way.
  ExpectStepsMatchTheirPictures(*loaded, gallery_test::FormatKeepsStepForms());
}

// The archive's own test paints the steps as they read back; these are the steps as they are made.
TEST(GallerySteps, EachStepPaintsInsideItsBounds) {
  LoadResourceFonts();
  auto built = std::make_unique<TVEKCanvas>(nullptr);
  BuildGallery(*built);
  for (const TStepPicture& p : StepPictures()) {
    SCOPED_TRACE(p.Picture);
    auto* step = dynamic_cast<TVEKStepCallout*>(built->FindComponent(QString::fromLatin1(p.Object)));
    ASSERT_NE(step, nullptr);
    for (int size : {56, 128}) {
      const gallery_test::TPaintedPixels n = gallery_test::CountPainted(*step, size);
      EXPECT_EQ(n.Outside, 0) << size;
      // The floor grows with the size, more than 14 painted pixels at 56 and more than 32 at 128,
      // so a step that paints nothing cannot pass on the Outside check alone.
      EXPECT_GT(n.Inside, size / 4) << size;
    }
  }
}

TEST(GallerySteps, StepPicturesAreResourcesOfTheirSize) {
  for (const TStepPicture& p : StepPictures()) {
    SCOPED_TRACE(p.Picture);
    std::unique_ptr<TBitmap> picture = LoadResourceBitmap(QString::fromLatin1(p.Picture));
    EXPECT_EQ(picture->Width(), 64);
    EXPECT_EQ(picture->Height(), 64);
    EXPECT_GT(picture->Pixel(32, 32) >> 24, 0u) << "the step is drawn";
  }
}

}  // namespace
