// The elements of pictures, cursors, web frames, SVG pictures and audio: the picture names and where the
// bytes come from, the crop, clip outline, skew and effect regions, the hot spot and the player settings.

#include "element_test_support.h"
#include "engine/model/image.h"
#include "engine/model/media.h"
#include "engine/model/svg_image.h"

#include <gtest/gtest.h>

using namespace elementtest;

namespace {

using TEffectKind = TVEKImageEffect::TEffectKind;
using TEffectShape = TVEKImageEffect::TShapeType;

// Turns the text into std::string, so that EXPECT_EQ can hold it against a plain literal and a
// failure prints readable text.
std::string Str(const QString& s) { return s.toStdString(); }

const QByteArray kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"><rect width=\"40\" height=\"20\"/></svg>";

// An archive whose "images/" folder holds the given entries.
QByteArray Archive(const QList<QPair<QString, QByteArray>>& entries) {
  TPictureStore store;
  for (const auto& [name, bytes] : entries) {
    // The name goes into Order and, as the key of its bytes, into Entries, which is how the tests
    // find the store after WriteObjects has filled it.
    store.Order << name;
    store.Entries[name] = bytes;
  }
  return store.Archive();
}

// Every attribute this group stores about the picture's clip, effects and skew.
const char* const kPictureAttributes[] = {"cliprect",      "borderradius",     "clipshape",       "skew-topleft",
                                          "skew-topright", "skew-bottomright", "skew-bottomleft"};

// png must stay declared above archive: members are initialised in the order of their declaration,
// and the initialiser of archive reads png. The picture is 20 by 10, so a bitmap width of 20 in
// the tests means that it was loaded uncropped.
struct TMediaElementFixture : TElementReadFixture {
  const QByteArray png = SolidPng(20, 10);
  const QByteArray archive = Archive({{QStringLiteral("p.png"), png},
                                      {QStringLiteral("logo.svg"), kSvg},
                                      {QStringLiteral("clip.mp3"), QByteArray("ID3 clip")}});
};

}  // namespace

// A src that finds no entry raises no error and leaves the element as if it had no picture: the
// crop, outline, skew and effect it carries are not taken over either. Written again, src is
// present but empty, so the name gone.png is dropped, while the other picture attributes are left
// out altogether.
TEST_F(TMediaElementFixture, APictureNotInTheArchiveLoadsNothingAndStoresOnlyItsName) {
  auto* image = ReadOne<TVEKImage>(R"x(<image src="gone.png" cliprect="rect(1,1,5,5)" borderradius="3"
      clipshape="M0,0 L1,0 L1,1 Z" skew-bottomleft="point(5,5)"><imagemod kind="blur" rect="rect(0,0,4,4)"/></image>)x",
                                   archive);
  // An ASSERT, because the checks below use the pointer.
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(errors.Messages().isEmpty());
  EXPECT_EQ(image->ImageData(), nullptr);
  EXPECT_TRUE(image->Bitmap()->IsEmpty());
  EXPECT_TRUE(image->ImageCliprect().IsEmpty());
  EXPECT_EQ(image->ImageBorderRadius(), 0);
  EXPECT_TRUE(image->ImageClipShape().IsEmpty());
  EXPECT_TRUE(image->SkewZero());
  EXPECT_TRUE(image->ImageEffects().isEmpty());
  const QByteArray xml = WriteObjects(*canvas, {image});
  EXPECT_EQ(AttributeOf(xml, "image", "src"), QString());
  for (const char* attribute : kPictureAttributes)
    EXPECT_EQ(AttributeOf(xml, "image", attribute), QStringLiteral("<missing>")) << attribute;
  EXPECT_FALSE(xml.contains("imagemod"));
}

TEST_F(TMediaElementFixture, BytesWithoutANameComeFromABase64DataElementAndAreStoredUnderAMadeName) {
  const QByteArray element = "<image><data>" + png.toBase64() + "</data></image>";
  auto* image = ReadOne<TVEKImage>(element, archive);
  ASSERT_NE(image->ImageData(), nullptr);
  EXPECT_EQ(image->ImageData()->Bytes(), png);
  EXPECT_EQ(image->ImageName(), QString());
  EXPECT_EQ(image->Bitmap()->Width(), 20);
  // Written again, the bytes get a name the reader finds them under.
  TPictureStore store;
  // The store receives the pictures the writer hands out, and its archive then serves as the input
  // of the next read. The ending of the made name fits the picture: image.png here, image.svg for
  // the SVG picture further down.
  const QByteArray xml = WriteObjects(*canvas, {image}, &store);
  EXPECT_EQ(AttributeOf(xml, "image", "src"), QStringLiteral("image.png"));
  ASSERT_EQ(store.Order, QStringList{QStringLiteral("image.png")});
  EXPECT_EQ(store.Entries.first(), png);
  Fresh();
  ASSERT_TRUE(Read(xml, store.Archive()));
  EXPECT_EQ(static_cast<TVEKImage*>(TopLevel(*canvas).first())->ImageData()->Bytes(), png);

  // An SVG picture too; "src" wins over the data, and audio has no data form.
  Fresh();
  auto* svg = ReadOne<TVEKSvgImage>("<svgimage><data>" + kSvg.toBase64() + "</data></svgimage>");
  EXPECT_EQ(svg->Source()->Bytes(), kSvg);
  EXPECT_EQ(Str(AttributeOf(WriteObjects(*canvas, {svg}), "svgimage", "src")), "image.svg");
  // gone.png finds nothing in the archive, yet the data element does not step in: a src that is
  // given decides alone.
  auto* named = ReadOne<TVEKImage>("<image src=\"gone.png\"><data>" + png.toBase64() + "</data></image>", archive);
  EXPECT_EQ(named->ImageData(), nullptr);
  auto* audio = ReadOne<TVEKAudio>("<audio><data>" + QByteArray("ID3").toBase64() + "</data></audio>", archive);
  EXPECT_EQ(audio->Source(), nullptr);
}

TEST_F(TMediaElementFixture, NamesAreReducedToTheirFileNameOnBothSides) {
  struct Case {
    const char* src;
    bool loads;
  };
  // The path in front of a name is cut off and the rest is looked up without regard to case, so
  // ../../P.PNG finds p.png. What remains of ".." or of "images/" is no file name, and nothing
  // loads.
  const Case cases[] = {{"p.png", true},         {"../../P.PNG", true}, {"C:\\pics\\p.png", true},
                        {"images/../p.png", true}, {"..", false},        {"images/", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.src);
    Fresh();
    // None of the listed names holds an ampersand; the replacement keeps the element well-formed
    // if one is added to the table.
    const QByteArray src = QByteArray(c.src).replace('&', "&amp;");
    auto* image = ReadOne<TVEKImage>("<image src=\"" + src + "\"/>", archive);
    EXPECT_EQ(image->ImageData() != nullptr, c.loads);
    if (c.loads) {
      // Compared without case because P.PNG and p.png mean the same entry, and the test leaves
      // open which spelling the picture keeps.
      EXPECT_EQ(image->ImageName().compare(QLatin1String("p.png"), Qt::CaseInsensitive), 0);
    }
  }
  auto* svg = ReadOne<TVEKSvgImage>(R"x(<svgimage src="x/y\logo.svg"/>)x", archive);
  EXPECT_EQ(svg->ImageName(), QStringLiteral("logo.svg"));
  auto* audio = ReadOne<TVEKAudio>(R"x(<audio src="..\clip.mp3" duration="3"/>)x", archive);
  EXPECT_EQ(audio->SourceName(), QStringLiteral("clip.mp3"));
  EXPECT_FLOAT_EQ(audio->Duration(), 3);

  // A name the reader would cut is stored under the part it looks up.
  Fresh();
  auto* image = new TVEKImage(canvas.get());
  TMemoryStream bytes(png);
  image->LoadFromStream(bytes, QStringLiteral("p.png"));
  // The colon counts as a separator too: c:p.png comes out as p.png both in the attribute and in
  // the store, so a later read finds the bytes.
  image->SetImageName(QStringLiteral("c:p.png"));
  TPictureStore store;
  const QByteArray xml = WriteObjects(*canvas, {image}, &store);
  EXPECT_EQ(AttributeOf(xml, "image", "src"), QStringLiteral("p.png"));
  EXPECT_EQ(store.Order, QStringList{QStringLiteral("p.png")});
}

TEST_F(TMediaElementFixture, OldDocumentsEncodeTheirJpegPicturesAgain) {
  // The entry carries PNG bytes under a JPEG name, so that encoding again is visible in the bytes
  // themselves.
  const QByteArray withJpegName = Archive({{QStringLiteral("photo.JPG"), png}});
  // The two versions lie on either side of 103, the limit used below.
  for (int version : {102, 200}) {
    SCOPED_TRACE(version);
    Fresh();
    auto* image = ReadOne<TVEKImage>(R"x(<image src="photo.JPG"/>)x", withJpegName, version);
    ASSERT_NE(image->ImageData(), nullptr);
    if (version < 103) {
      // JPEG data begins with FF D8, which the PNG put into the archive does not.
      EXPECT_TRUE(image->ImageData()->Bytes().startsWith("\xFF\xD8"));
    } else {
      EXPECT_EQ(image->ImageData()->Bytes(), png);
    }
    EXPECT_EQ(image->Bitmap()->Width(), 20);
  }
}

TEST_F(TMediaElementFixture, SkewPointsAreStoredAllFourOrNone) {
  auto* image = new TVEKImage(canvas.get());
  TMemoryStream bytes(png);
  image->LoadFromStream(bytes, QStringLiteral("p.png"));
  image->SetBounds(0, 0, 20, 10);
  // A picture that was loaded and placed but not altered stores none of the optional attributes;
  // this is the baseline for the skew below.
  QByteArray xml = WriteObjects(*canvas, {image});
  for (const char* attribute : kPictureAttributes)
    EXPECT_EQ(AttributeOf(xml, "image", attribute), QStringLiteral("<missing>")) << attribute;
  // Corner 3 is the bottom left one. Moving it alone makes the other three appear as well, with
  // zeros, and the numbers are written with four decimals: -2.5 becomes -2.5000.
  image->SetSkewPoint(3, TPointF(10, -2.5f));
  xml = WriteObjects(*canvas, {image});
  EXPECT_EQ(AttributeOf(xml, "image", "skew-topleft"), QStringLiteral("point(0.0000,0.0000)"));
  EXPECT_EQ(AttributeOf(xml, "image", "skew-topright"), QStringLiteral("point(0.0000,0.0000)"));
  EXPECT_EQ(AttributeOf(xml, "image", "skew-bottomright"), QStringLiteral("point(0.0000,0.0000)"));
  EXPECT_EQ(AttributeOf(xml, "image", "skew-bottomleft"), QStringLiteral("point(10.0000,-2.5000)"));
}

TEST_F(TMediaElementFixture, EffectRegionsByTheirStoredNames) {
  // The first effect is matched despite its capitals and has no kind, which gives Contrast; its
  // colour does not read and becomes 0. The element called other is no effect, and the imagemod
  // inside x is not a direct child of the image, which leaves two.
  auto* image = ReadOne<TVEKImage>(R"x(<image src="p.png">
      <IMAGEMOD shape="ROUNDRECT" value2="7" outline-color="bad"/>
      <imagemod kind="Pixelate" rect="rect(1,2,10,8)" shape="oval" value1="x" outline-width="3"
                outline-color="#80FF0000"/>
      <other kind="blur"/>
      <x><imagemod kind="blur"/></x></image>)x",
                                   archive);
  ASSERT_EQ(image->ImageEffects().size(), 2);
  const TVEKImageEffect& a = *image->ImageEffects()[0];
  EXPECT_EQ(a.EffectKind, TEffectKind::Contrast);
  EXPECT_EQ(a.ShapeType, TEffectShape::RoundRect);
  EXPECT_EQ(a.EffectBounds, TRect(0, 0, 0, 0));
  EXPECT_EQ(a.Value2, 7);
  EXPECT_EQ(a.OutlineColor, 0u);
  const TVEKImageEffect& b = *image->ImageEffects()[1];
  EXPECT_EQ(b.EffectKind, TEffectKind::Pixelate);
  EXPECT_EQ(b.ShapeType, TEffectShape::Oval);
  EXPECT_EQ(b.EffectBounds, TRect(1, 2, 10, 8));
  EXPECT_EQ(b.Value1, 0);
  EXPECT_EQ(b.OutlineWidth, 3);
  // The colour text puts the alpha first, so #80FF0000 is a half transparent red.
  EXPECT_EQ(b.OutlineColor, 0x80FF0000u);
  // Zero values are left out; the kind, the shape and the outline are always there.
  const QByteArray xml = WriteObjects(*canvas, {image});
  // The values expected here, 7, contrast and roundRect, are those of the first of the two
  // effects. Its kind was not in the text that was read, but it is written out.
  EXPECT_EQ(AttributeOf(xml, "imagemod", "value1"), QStringLiteral("<missing>"));
  EXPECT_EQ(AttributeOf(xml, "imagemod", "value2"), QStringLiteral("7"));
  EXPECT_EQ(AttributeOf(xml, "imagemod", "rect"), QStringLiteral("<missing>"));
  EXPECT_EQ(AttributeOf(xml, "imagemod", "kind"), QStringLiteral("contrast"));
  EXPECT_EQ(AttributeOf(xml, "imagemod", "shape"), QStringLiteral("roundRect"));
  EXPECT_EQ(AttributeOf(xml, "imagemod", "outline-width"), QStringLiteral("0"));
}

TEST_F(TMediaElementFixture, ClipOutlines) {
  auto* image = ReadOne<TVEKImage>(R"x(<image src="p.png" cliprect="rect(2,1,18,9)" clipshape="M NAN,0 L10,0 L10,NAN Z"/>)x",
                                   archive);
  EXPECT_TRUE(image->ImageCliprect().EqualsTo(TRectF(2, 1, 18, 9)));
  // Coordinates that are not numbers become 0, so this outline is kept instead of being refused
  // like the one below.
  EXPECT_EQ(Str(image->ImageClipShape().Data()), "M0,0 L10,0 L10,0 Z ");
  // The working bitmap has the size of the crop: 18 - 2 = 16 wide and 9 - 1 = 8 high.
  EXPECT_EQ(image->Bitmap()->Width(), 16);
  EXPECT_EQ(image->Bitmap()->Height(), 8);

  // An outline that does not read ends the object: one report, the picture and its crop kept, the effects
  // and the skew not read; the next object loads.
  Fresh();
  ASSERT_TRUE(Read(ObjectsDocument(R"x(<image id="Bad" src="p.png" cliprect="rect(0,0,10,10)" clipshape="M 0,0 Q oops"
      skew-topleft="point(5,5)"><imagemod kind="blur" rect="rect(0,0,4,4)"/></image><image id="Next" src="p.png"/>)x"),
                   archive));
  ASSERT_EQ(errors.Messages().size(), 1);
  // Just the start is compared: the id and the blank line are fixed, and what follows is the text
  // of the error itself.
  EXPECT_TRUE(errors.Messages().first().startsWith(QStringLiteral("Error while reading object: Bad\r\n\r\n")))
      << Str(errors.Messages().first());
  auto* bad = dynamic_cast<TVEKImage*>(canvas->FindComponent(QStringLiteral("Bad")));
  ASSERT_NE(bad, nullptr);
  EXPECT_NE(bad->ImageData(), nullptr);
  EXPECT_TRUE(bad->ImageCliprect().EqualsTo(TRectF(0, 0, 10, 10)));
  EXPECT_TRUE(bad->ImageClipShape().IsEmpty());
  EXPECT_TRUE(bad->ImageEffects().isEmpty());
  EXPECT_TRUE(bad->SkewZero());
  EXPECT_NE(canvas->FindComponent(QStringLiteral("Next")), nullptr);
}

TEST_F(TMediaElementFixture, CursorsKeepTheirHotSpotWithOrWithoutPicture) {
  // The comma works as a decimal separator, and a negative hot spot is kept. There is no src, so
  // the hot spot does not depend on a loaded picture.
  auto* cursor = ReadOne<TVEKCursor>(R"x(<cursor hot-x="4,5" hot-y="-1"/>)x");
  EXPECT_FLOAT_EQ(cursor->Hotspot().X, 4.5f);
  EXPECT_FLOAT_EQ(cursor->Hotspot().Y, -1);
  auto* bare = ReadOne<TVEKCursor>(R"x(<cursor src="p.png"/>)x", archive);
  EXPECT_FALSE(bare->Bitmap()->IsEmpty());
  EXPECT_FLOAT_EQ(bare->Hotspot().X, 0);
  EXPECT_FLOAT_EQ(bare->Hotspot().Y, 0);
}

TEST_F(TMediaElementFixture, AudioSettingsBelongToTheClip) {
  // A fresh object supplies the expected defaults, so the test holds no copy of their values.
  const TVEKAudio made(nullptr);
  const char* const settings = R"x(duration="12.5" controls="true" pausesounds="yes" ducking="40")x";
  // An empty name and a name that is not in the archive are treated alike: no clip, and the
  // settings in the element are passed over although they are readable.
  for (const char* src : {"", "gone.mp3"}) {
    SCOPED_TRACE(src);
    const QByteArray element = QByteArray("<audio src=\"") + src + "\" " + settings + "/>";
    auto* audio = ReadOne<TVEKAudio>(element, archive);
    EXPECT_EQ(audio->Source(), nullptr);
    EXPECT_FLOAT_EQ(audio->Duration(), made.Duration());
    EXPECT_EQ(audio->ShowControls(), made.ShowControls());
    EXPECT_EQ(audio->PauseSounds(), made.PauseSounds());
    EXPECT_EQ(audio->Ducking(), made.Ducking());
  }
  auto* audio = ReadOne<TVEKAudio>(QByteArray(R"x(<audio src="clip.mp3" )x") + settings + "/>", archive);
  ASSERT_NE(audio->Source(), nullptr);
  EXPECT_EQ(audio->Source()->Bytes(), QByteArray("ID3 clip"));
  EXPECT_FLOAT_EQ(audio->Duration(), 12.5f);
  EXPECT_TRUE(audio->ShowControls());
  // "yes" is taken as true, just like the word "true" given for the controls.
  EXPECT_TRUE(audio->PauseSounds());
  EXPECT_EQ(audio->Ducking(), 40);
  // No ducking and ducking 0 read alike, and 0 is not stored.
  auto* zero = ReadOne<TVEKAudio>(R"x(<audio src="clip.mp3" ducking="0"/>)x", archive);
  auto* none = ReadOne<TVEKAudio>(R"x(<audio src="clip.mp3"/>)x", archive);
  EXPECT_EQ(zero->Ducking(), 0);
  EXPECT_EQ(none->Ducking(), 0);
  EXPECT_EQ(AttributeOf(WriteObjects(*canvas, {zero}), "audio", "ducking"), QStringLiteral("<missing>"));
}
