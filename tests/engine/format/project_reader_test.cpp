/*
 * Builds projects in memory, turns them into archive bytes, often alters those bytes, and loads
 * the result into a canvas whose content is then checked through a text dump, the object tree and
 * the reported messages. The altered archives come either from repacking with other content, which
 * keeps the zip structure consistent, or from changing single bytes at computed offsets, which
 * does not. Two outcomes are kept apart: a load that fails returns false and leaves the canvas as
 * it was, while a load that gets past damage returns true, sets Damaged() and names what was lost.
 * An error capture has to exist before the load whose messages it is to collect.
 */
#include "engine/format/project_reader.h"

#include "engine/format/project_document.h"
#include "engine/format/project_writer.h"
#include "engine/format/zip_file.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "engine/model/svg_image.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "platform/svg/svg_document.h"
#include "platform/svg/svg_image.h"
#include "project_test_support.h"
#include "support/test_support.h"
#include "tools/project_dump.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>
#include <vector>

using namespace projecttest;

namespace {

// Comparing std::string instead of QString lets a failed EXPECT_EQ print readable text, with a
// line diff when the text has several lines, as dumps and image.xml do.
std::string Str(const QString& s) { return s.toStdString(); }

// Two canvases count as equal in these tests when their dumps match, so a property that the dump
// leaves out is not covered by those comparisons.
QString Dump(const TVEKCanvas& c) { return projectdump::DumpCanvas(c); }

// A canvas that already holds a document, to see that a failed read leaves it.
std::unique_ptr<TVEKCanvas> OldDocument() {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(123, 45);
  canvas->Config()->MetaTitle = QStringLiteral("the old document");
  // The name is the marker the tests look up with FindComponent: still there after a failed load,
  // gone after a successful one.
  auto* keep = new TVEKSpotlight(canvas.get());
  keep->SetName(QStringLiteral("Kept"));
  keep->SetShape(new TEllipse());
  return canvas;
}

// An archive whose image.xml is the given text.
QByteArray ArchiveWithDocument(const QByteArray& xml, bool compress = true) {
  TMemoryStream out;
  TWXZipFile zip;
  zip.Open(out, TZipMode::zmWrite);
  TMemoryStream doc(xml);
  // With compress false the XML stands in the archive as plain bytes, so a test can find it by its
  // text and change one of them.
  zip.AddFromStream(QStringLiteral("image.xml"), doc, compress);
  // Close has to come before Bytes(): a zip's directory follows its entries and cannot be complete
  // until the last one is added.
  zip.Close();
  return out.Bytes();
}

}  // namespace

TEST(ProjectReader, OwnersOtherThanACanvasAreRefused) {
  TComponent other;
  // The constructor calls are wrapped in functions so that both classes, with a foreign owner and
  // with none, pass through one set of checks.
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"TVEKReader", [&other] { TVEKReader r(&other); }},
      {"TVEKReader", [] { TVEKReader r(nullptr); }},
      {"TVEKWriter", [&other] { TVEKWriter w(&other); }},
      {"TVEKWriter", [] { TVEKWriter w(nullptr); }},
  };
  for (const Case& c : cases) {
    try {
      c.make();
      // Reached only if the constructor returned. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << c.name << " was made";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Instance of \"%1\" not created").arg(QLatin1String(c.name)));
    }
  }
  // The two refused calls that were given this owner must not leave a half-made component
  // registered in it.
  EXPECT_EQ(other.ComponentCount(), 0);
}

TEST(ProjectReader, AProjectReadsBackEqualAndSavesTheSameDocument) {
  std::unique_ptr<TVEKCanvas> source = BuildProject();
  const QByteArray first = Save(*source);
  KeepAsSeed("project.zorbx", first);

  // Reading into a canvas that already holds something shows whether the load clears it; an empty
  // target would hide leftovers.
  std::unique_ptr<TVEKCanvas> read = OldDocument();
  // The count is checked only for a minimum, because how often the canvas announces a change
  // during a load is not part of the contract.
  int changes = 0;
  read->OnDrawingChanged = [&changes](TComponent*) { ++changes; };
  TErrorSinkCapture errors;
  ASSERT_TRUE(Load(*read, first));
  // The host hears that its drawing changed.
  EXPECT_GE(changes, 1);
  EXPECT_TRUE(errors.Messages().isEmpty()) << Str(errors.Messages().join(QLatin1Char('\n')));
  const QString dump = Dump(*read);
  EXPECT_EQ(read->FindComponent(QStringLiteral("Kept")), nullptr);
  // An ASSERT, because the next check indexes the list and must not run on a shorter one.
  ASSERT_EQ(read->Frames().size(), 3);
  EXPECT_EQ(read->Frames()[1]->Name(), QStringLiteral("Details"));
  EXPECT_EQ(read->Templates()->ControlsCount(), 1);
  EXPECT_EQ(read->BackgroundImage()->Width(), 4);
  // The pictures and the background are registered in the canvas that now holds them.
  EXPECT_EQ(read->Images().size(), 4);

  // Only image.xml is compared between the two saves. The second load then goes into an empty
  // canvas and must give the same dump as the first, which went into a filled one, so earlier
  // content has no influence on the result.
  const QByteArray second = Save(*read);
  EXPECT_EQ(Str(QString::fromUtf8(Entry(first, QStringLiteral("image.xml")))),
            Str(QString::fromUtf8(Entry(second, QStringLiteral("image.xml")))));
  std::unique_ptr<TVEKCanvas> again = std::make_unique<TVEKCanvas>(nullptr);
  ASSERT_TRUE(Load(*again, second));
  EXPECT_EQ(Str(Dump(*again)), Str(dump));
}

TEST(ProjectReader, TheShippedSampleDumpsTheSameAfterASave) {
  // The source directory is joined to the path at compile time, so this test needs the source tree
  // to be in place when it runs.
  const QString path = QStringLiteral(ZB_SOURCE_DIR "/resources/samples/sample.zorbx");
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  {
    // The reader and the error capture live in a block of their own and are gone before the canvas
    // is inspected and saved, so nothing checked below depends on the reader still existing.
    TVEKReader reader(canvas.get());
    TErrorSinkCapture errors;
    ASSERT_TRUE(reader.LoadFromFile(path, true));
    EXPECT_TRUE(errors.Messages().isEmpty());
  }
  EXPECT_GT(TopLevel(*canvas).size(), 3);
  EXPECT_FALSE(canvas->Frames().isEmpty());
  const QString dump = Dump(*canvas);
  auto again = std::make_unique<TVEKCanvas>(nullptr);
  ASSERT_TRUE(Load(*again, Save(*canvas)));
  EXPECT_EQ(Str(Dump(*again)), Str(dump));
}

TEST(ProjectReader, ProgressRunsFromZeroToAHundredAndCancellingKeepsTheOldDocument) {
  const QByteArray archive = Save(*BuildProject());
  std::vector<Integer> seen;
  {
    std::unique_ptr<TVEKCanvas> canvas = OldDocument();
    // This callback never touches its bool parameter, which shows that a load goes on unless it is
    // told to stop. The canvas is declared before the reader and so outlives it.
    TVEKReader reader(canvas.get(), [&seen](TComponent*, Integer p, bool&) { seen.push_back(p); });
    TMemoryStream in(archive);
    ASSERT_TRUE(reader.LoadFromStream(in));
  }
  // 0, 10, the three frames from 10 to 80, the one template at 80, 100.
  EXPECT_EQ(seen, (std::vector<Integer>{0, 10, 10, 45, 80, 80, 100}));

  // Covers each distinct value from the list above. Cancelling at 100 must still return false and
  // leave the old document, so the reader may not change the canvas before its last progress call
  // has come back.
  for (const Integer stopAt : {0, 10, 45, 80, 100}) {
    SCOPED_TRACE(stopAt);
    std::unique_ptr<TVEKCanvas> canvas = OldDocument();
    // Taken from this very canvas before the load, so the later comparison covers all that the
    // dump writes and not just the marker object.
    const QString before = Dump(*canvas);
    TVEKReader reader(canvas.get(), [stopAt](TComponent* sender, Integer p, bool& carryOn) {
      EXPECT_EQ(sender->ClassName(), QStringLiteral("TVEKReader"));
      if (p == stopAt) carryOn = false;
    });
    TMemoryStream in(archive);
    EXPECT_FALSE(reader.LoadFromStream(in));
    EXPECT_EQ(Str(Dump(*canvas)), Str(before));
  }
}

TEST(ProjectReader, DamagedArchivesFailAndKeepTheOldDocument) {
  const QByteArray good = Save(*BuildProject());
  const QByteArray xml = Entry(good, QStringLiteral("image.xml"));
  QByteArray badCrc = ArchiveWithDocument(xml, false);
  // The stored document's first byte after its local header: the bytes change, the CRC does not.
  const qsizetype at = badCrc.indexOf("<?xml");
  // Greater than zero, not merely found: a local header has to come before the document, so a
  // match at offset 0 would mean this is not the layout the test relies on.
  ASSERT_GT(at, 0);
  // Turns "<?xml" into "<?Xml". The root element and everything below it stay as they were, which
  // is why the load further down still finds all three frames.
  badCrc[at + 2] = 'X';
  struct Case {
    const char* name;
    QByteArray archive;
  };
  // The cases fail at different depths. A local header takes 30 bytes and the name image.xml nine,
  // so without an extra field the first case ends 41 bytes into the compressed data. "document cut
  // short" is a sound archive with a matching CRC whose XML stops halfway. That fails outright,
  // whereas a document with damaged compressed bytes is opened up to the damage, as a later test
  // shows.
  const Case cases[] = {
      {"cut inside image.xml", ArchiveWithDocument(xml).left(80)},
      {"no archive", QByteArray("<canvas version=\"200\"><objects/></canvas>")},
      {"empty", QByteArray()},
      {"document cut short", ArchiveWithDocument(xml.left(xml.size() / 2))},
      {"document not XML", ArchiveWithDocument("version=200")},
      {"no image.xml", [] {
         // A function called on the spot, since building this archive takes several statements.
         // The archive is well formed; it only has no entry of the name the reader needs.
         TMemoryStream out;
         TWXZipFile zip;
         zip.Open(out, TZipMode::zmWrite);
         TMemoryStream other(QByteArray("x"));
         zip.AddFromStream(QStringLiteral("other.xml"), other, true);
         zip.Close();
         return out.Bytes();
       }()},
  };
  KeepAsSeed("bad-crc.zorbx", badCrc);
  KeepAsSeed("document-cut-short.zorbx", cases[4].archive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new filled canvas for each case, so that one case cannot hide what another did to the
    // document.
    std::unique_ptr<TVEKCanvas> canvas = OldDocument();
    const QString before = Dump(*canvas);
    EXPECT_FALSE(Load(*canvas, c.archive));
    EXPECT_EQ(Str(Dump(*canvas)), Str(before));
    EXPECT_NE(canvas->FindComponent(QStringLiteral("Kept")), nullptr);
  }
  // A document whose bytes no longer match their CRC is read as far as it parses (here: whole, its
  // damaged byte inside the declaration), and the load says it was damaged.
  std::unique_ptr<TVEKCanvas> canvas = OldDocument();
  TErrorSinkCapture errors;
  TMemoryStream in(badCrc);
  TVEKReader reader(canvas.get());
  // In contrast to the cases above, the load succeeds and replaces the old document. Callers that
  // care about damage therefore have to ask Damaged() as well as look at the return value.
  EXPECT_TRUE(reader.LoadFromStream(in));
  EXPECT_TRUE(reader.Damaged());
  EXPECT_EQ(canvas->Frames().size(), 3);
  ASSERT_EQ(errors.Messages().size(), 1);
  EXPECT_TRUE(errors.Messages()[0].startsWith(QLatin1String("Error: The drawing in this file was damaged; it was read")))
      << Str(errors.Messages()[0]);
}

namespace {

// A project of pictures on one frame: one object per name, each picture of its own colour.
QByteArray PictureProject(const QStringList& names, bool sameBytes = false) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(400, 300);
  TVEKFrame* frame = AddFrame(*canvas, "Slide", 0);
  TAlphaColor colour = 0xFF102030;
  for (const QString& name : names) {
    auto* image = new TVEKImage(canvas.get());
    image->SetParent(frame);
    image->SetBounds(10, 10, 40, 30);
    TMemoryStream png(PngBytes(8, 6, colour));
    // The step leaves the alpha byte alone: 0xFF102030 is followed by 0xFF204060 and then
    // 0xFF306090, so the PNG bytes differ from picture to picture.
    if (!sameBytes) colour += 0x00102030;
    image->LoadFromStream(png, name);
  }
  return Save(*canvas);
}

// Looks only at the direct children of frames, so a picture inside a group or directly on the
// canvas is not found. The result keeps child order, which the tests match against the order in
// which the pictures were made.
QList<TVEKImage*> Pictures(const TVEKCanvas& canvas) {
  QList<TVEKImage*> out;
  for (TVEKObject* frame : canvas.Frames())
    for (TFmxObject* child : frame->ChildrenList())
      if (auto* image = dynamic_cast<TVEKImage*>(child)) out << image;
  return out;
}

// The archive with the named entry's bytes replaced.
QByteArray WithEntry(const QByteArray& archive, const QString& name, const QByteArray& bytes) {
  TMemoryStream in(archive);
  TWXZipFile source;
  source.Open(in, TZipMode::zmRead);
  TMemoryStream out;
  TWXZipFile zip;
  zip.Open(out, TZipMode::zmWrite);
  for (int i = 0; i < source.FileCount(); ++i) {
    TMemoryStream data;
    if (source.FileName(i) == name) data.SetBytes(bytes);
    else source.ExtractToStream(i, data);
    // Both branches have just filled the stream; going back to the start makes sure the entry is
    // added from its first byte.
    data.SetPosition(0);
    // Only image.xml is compressed; the other entries are stored, so their bytes appear in the
    // archive as they are.
    zip.AddFromStream(source.FileName(i), data, source.FileName(i) == QLatin1String("image.xml"));
  }
  zip.Close();
  return out.Bytes();
}

}  // namespace

TEST(ProjectReader, ADamagedPictureEntryCostsThatPictureAlone) {
  const QByteArray good = PictureProject({QStringLiteral("a.png"), QStringLiteral("b.png")});
  // One byte more in a.png's local name length: its data now runs into b.png's header.
  QByteArray bytes = good;
  // In a local header the name starts at offset 30 and its length field is at offset 26, hence
  // four bytes before the name. The next line confirms the match by looking for the header
  // signature 26 bytes earlier; without it the test might alter some other place where the name
  // occurs.
  const qsizetype at = bytes.indexOf("images/a.png") - 4;
  ASSERT_EQ(bytes.mid(at - 26, 4), QByteArray("PK\x03\x04", 4));
  // The length goes from 12 to 13, which moves the assumed start of the data, and with it the end,
  // one byte on.
  bytes[at] = char(bytes[at] + 1);
  KeepAsSeed("picture-name-length.zorbx", bytes);

  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  TErrorSinkCapture errors;
  ASSERT_TRUE(Load(*canvas, bytes));
  const QList<TVEKImage*> pictures = Pictures(*canvas);
  // The object whose picture is lost stays in the document with an empty bitmap; only its pixels
  // are missing.
  ASSERT_EQ(pictures.size(), 2);
  EXPECT_TRUE(pictures[0]->Bitmap()->IsEmpty());
  EXPECT_EQ(pictures[1]->Bitmap()->Width(), 8);
  ASSERT_EQ(errors.Messages().size(), 1) << Str(errors.Messages().join(QLatin1Char('\n')));
  EXPECT_TRUE(errors.Messages()[0].contains(QLatin1String("images/a.png"))) << Str(errors.Messages()[0]);
  EXPECT_FALSE(errors.Messages()[0].contains(QLatin1String("b.png")));

  // Cut short, even inside the end record: what the local headers hold is read, and nothing is reported.
  for (const qsizetype cut : {qsizetype(10), qsizetype(22), qsizetype(60)}) {
    SCOPED_TRACE(cut);
    auto shortened = std::make_unique<TVEKCanvas>(nullptr);
    TErrorSinkCapture none;
    ASSERT_TRUE(Load(*shortened, good.left(good.size() - cut)));
    ASSERT_EQ(Pictures(*shortened).size(), 2);
    EXPECT_EQ(Pictures(*shortened)[1]->Bitmap()->Width(), 8);
    EXPECT_TRUE(none.Messages().isEmpty());
  }
}

TEST(ProjectReader, AFailedLoadSaysWhy) {
  QByteArray bytes = PictureProject({QStringLiteral("a.png")});
  // image.xml's local name length one more: the document runs into the next entry.
  bytes[26] = char(bytes[26] + 1);
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  TMemoryStream in(bytes);
  TVEKReader reader(canvas.get());
  EXPECT_FALSE(reader.LoadFromStream(in));
  EXPECT_EQ(reader.LastError(), QStringLiteral("Invalid zip file: Entries overlap"));
  // The same reader is used again on purpose: a successful load has to clear the error that the
  // failed one left behind.
  TMemoryStream good(PictureProject({QStringLiteral("a.png")}));
  EXPECT_TRUE(reader.LoadFromStream(good));
  EXPECT_TRUE(reader.LastError().isEmpty());
}

TEST(ProjectReader, APictureSeveralObjectsShowIsReadAndDecodedOnce) {
  const QStringList names(5, QStringLiteral("shared.png"));
  const QByteArray archive = PictureProject(names, true);
  ASSERT_EQ(EntryNames(archive).filter(QStringLiteral("images/")).size(), 1);
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  TErrorSinkCapture errors;
  ASSERT_TRUE(Load(*canvas, archive));
  const QList<TVEKImage*> pictures = Pictures(*canvas);
  ASSERT_EQ(pictures.size(), 5);
  for (TVEKImage* p : pictures) {
    // The same bytes and the same decoded picture: one extraction, one decode.
    EXPECT_EQ(p->ImageData()->Bytes().constData(), pictures[0]->ImageData()->Bytes().constData());
    EXPECT_EQ(p->Bitmap()->Image().cacheKey(), pictures[0]->Bitmap()->Image().cacheKey());
    EXPECT_EQ(p->Bitmap()->Width(), 8);
  }
  EXPECT_TRUE(errors.Messages().isEmpty());

  // A picture past the decoding limits (a header that claims 30000 by 30000 pixels) is refused once.
  QByteArray huge = PngBytes(8, 6, 0xFF000000);
  huge[16] = 0;
  huge[17] = 0;
  huge[18] = char(0x75);
  huge[19] = char(0x30);
  huge[20] = 0;
  huge[21] = 0;
  huge[22] = char(0x75);
  huge[23] = char(0x30);
  const QByteArray refused = WithEntry(archive, QStringLiteral("images/shared.png"), huge);
  auto other = std::make_unique<TVEKCanvas>(nullptr);
  TErrorSinkCapture once;
  ASSERT_TRUE(Load(*other, refused));
  for (TVEKImage* p : Pictures(*other)) EXPECT_TRUE(p->Bitmap()->IsEmpty());
  // Five objects use this picture, yet there is one message and it names the entry once: a failed
  // picture has to be remembered just like a decoded one, or each object would report it again.
  ASSERT_EQ(once.Messages().size(), 1);
  EXPECT_EQ(once.Messages()[0].count(QLatin1String("images/shared.png")), 1) << Str(once.Messages()[0]);
}

// Shapes filled with one picture share its decoded pixels; a fill picture that does not decode leaves a
// plain fill and is reported once, however many shapes name it.
TEST(ProjectReader, AFillPictureSeveralShapesShowIsDecodedOnce) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(400, 300);
  TVEKFrame* frame = AddFrame(*canvas, "Slide", 0);
  const QByteArray png = PngBytes(8, 6, 0xFF3050A0);
  for (int i = 0; i < 4; ++i) {
    auto* shape = new TVEKShape(canvas.get());
    shape->SetParent(frame);
    // The second is of other proportions: its fill is the picture cropped, a picture of its own.
    shape->SetBounds(10 + 50 * i, 10, i == 1 ? 60 : 80, 60);
    shape->SetFillType(TVEKCustomShape::TFillType::Bitmap);
    // A new stream for every shape, so each reads the picture from its first byte. Name and bytes
    // are the same four times, and the save is expected to turn them into a single entry.
    TMemoryStream data(png);
    shape->LoadFillBitmapFromStream(data, QStringLiteral("fill.png"));
  }
  const QByteArray archive = Save(*canvas);
  ASSERT_EQ(EntryNames(archive).filter(QStringLiteral("images/")).size(), 1);

  auto read = std::make_unique<TVEKCanvas>(nullptr);
  TErrorSinkCapture errors;
  ASSERT_TRUE(Load(*read, archive));
  QList<TVEKShape*> shapes;
  for (TFmxObject* child : read->Frames().value(0)->ChildrenList())
    if (auto* shape = dynamic_cast<TVEKShape*>(child)) shapes << shape;
  ASSERT_EQ(shapes.size(), 4);
  const QImage& first = shapes[0]->Fill()->Bitmap().Bitmap().Image();
  EXPECT_EQ(first.size(), QSize(8, 6));
  // A pixel well inside the 8 by 6 picture, compared with the 0xFF3050A0 it was painted with, so
  // sharing is not proved on a blank or wrong image.
  EXPECT_EQ(QColor(first.pixel(4, 3)), QColor(0x30, 0x50, 0xA0));
  // Index 1 is left out because its cropped fill is a picture of its own and cannot share pixels
  // with the others.
  for (int i : {2, 3}) {
    EXPECT_EQ(shapes[i]->Fill()->Bitmap().Bitmap().Image().cacheKey(), first.cacheKey()) << i;
    EXPECT_EQ(shapes[i]->FillImageData()->Bytes().constData(), shapes[0]->FillImageData()->Bytes().constData()) << i;
  }
  // The shape is 60 by 60, and the largest square that fits into an 8 by 6 picture is 6 by 6. The
  // other shapes, 80 by 60, have the picture's own proportions and keep its full width.
  EXPECT_EQ(shapes[1]->Fill()->Bitmap().Bitmap().Width(), 6);
  for (TVEKShape* shape : shapes) {
    EXPECT_EQ(shape->FillType(), TVEKCustomShape::TFillType::Bitmap);
    EXPECT_EQ(shape->Fill()->Kind(), TBrushKind::Bitmap);
  }
  EXPECT_TRUE(errors.Messages().isEmpty()) << Str(errors.Messages().join(QLatin1Char('\n')));

  // The PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep the picture's size
  // but none of its pixels.
  const QByteArray damaged = WithEntry(archive, QStringLiteral("images/fill.png"), png.left(40));
  auto other = std::make_unique<TVEKCanvas>(nullptr);
  TErrorSinkCapture once;
  ASSERT_TRUE(Load(*other, damaged));
  // Counts the shapes that ended up with a solid brush. All four must, including the one whose
  // fill would have been cropped.
  int plain = 0;
  for (TFmxObject* child : other->Frames().value(0)->ChildrenList())
    if (auto* shape = dynamic_cast<TVEKShape*>(child)) plain += shape->Fill()->Kind() == TBrushKind::Solid ? 1 : 0;
  EXPECT_EQ(plain, 4);
  ASSERT_EQ(once.Messages().size(), 1);
  EXPECT_EQ(once.Messages()[0].count(QLatin1String("images/fill.png")), 1) << Str(once.Messages()[0]);
}

TEST(ProjectReader, ReadPropsDecideWhatIsLeftOut) {
  const QByteArray archive = Save(*BuildProject());
  struct Case {
    const char* name;
    TReadProps props;
    qsizetype frames;
    bool background;
    // What the reader is expected to report as left out because of the chosen props. It is empty
    // when nothing asked for is missing.
    TReadProps drops;
  };
  // Leaving out AllFrames still reads one frame. To read none takes NoFrames, which wins even when
  // AllFrames is set beside it, and AllFrames is then reported as dropped. The background comes
  // along only where its flag is given.
  const Case cases[] = {
      {"default", kDefaultReadProps, 3, true, {}},
      {"own project", {TReadProp::Animations}, 1, false, {TReadProp::AllFrames, TReadProp::Background}},
      {"sibling project", {}, 1, false, {TReadProp::AllFrames, TReadProp::Animations, TReadProp::Background}},
      {"no frames", {TReadProp::AllFrames, TReadProp::NoFrames, TReadProp::Background}, 0, true, {TReadProp::AllFrames}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    TReadProps drops;
    ASSERT_TRUE(Load(*canvas, archive, c.props, &drops));
    EXPECT_EQ(canvas->Frames().size(), c.frames);
    EXPECT_EQ(!canvas->BackgroundImageName().isEmpty(), c.background);
    EXPECT_EQ(drops, c.drops);
  }
}

TEST(ProjectReader, TheBackgroundPictureKeepsItsRealExtension) {
  const QByteArray png = PngBytes(3, 2, 0xFF112233);
  for (const int version : {102, 200}) {
    SCOPED_TRACE(version);
    TMemoryStream out;
    TWXZipFile zip;
    zip.Open(out, TZipMode::zmWrite);
    // The document refers to "../back.png" while the entry is images/back.png. The reader must
    // find the one through the other and keep only the bare file name, in the old document version
    // as well as in the newer one.
    TMemoryStream doc(QStringLiteral("<canvas version=\"%1\" width=\"10\" height=\"10\" background-image=\"../back.png\">"
                                     "<objects/></canvas>")
                          .arg(version)
                          .toUtf8());
    zip.AddFromStream(QStringLiteral("image.xml"), doc, true);
    TMemoryStream picture(png);
    zip.AddFromStream(QStringLiteral("images/back.png"), picture, false);
    zip.Close();
    if (version < 103) KeepAsSeed("old-background.zorbx", out.Bytes());
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    ASSERT_TRUE(Load(*canvas, out.Bytes()));
    EXPECT_EQ(canvas->BackgroundImageName(), QStringLiteral("back.png"));
    // The bytes must be the very ones stored, not the picture encoded anew, so that saving again
    // loses nothing.
    EXPECT_EQ(canvas->BackgroundImageData()->Bytes(), png);
    EXPECT_EQ(canvas->BackgroundImage()->Width(), 3);
    // Saved again, the picture keeps its name and bytes.
    const QByteArray saved = Save(*canvas);
    EXPECT_EQ(Entry(saved, QStringLiteral("images/back.png")), png);
  }
}

TEST(ProjectReader, ADocumentsTemplatesReplaceTheOldOnesAndADocumentWithoutKeepsThem) {
  const QByteArray withTemplates = Save(*BuildProject());
  // The object has the same name as the template from the other project, and the document brings
  // no templates of its own, so the two names meet on load.
  const QByteArray without = ArchiveWithDocument(
      R"(<canvas version="200" width="10" height="10"><objects><spotlight id="Pattern"/></objects></canvas>)");
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  ASSERT_TRUE(Load(*canvas, withTemplates));
  // The second load shows that templates are replaced: adding them would leave two where the next
  // line expects one.
  ASSERT_TRUE(Load(*canvas, withTemplates));
  EXPECT_EQ(canvas->Templates()->ControlsCount(), 1);
  TMemoryStream in(without);
  // The reader is made here instead of using the Load helper because its list of changed names is
  // needed after the load.
  TVEKReader reader(canvas.get());
  ASSERT_TRUE(reader.LoadFromStream(in));
  ASSERT_EQ(canvas->Templates()->ControlsCount(), 1);
  EXPECT_EQ(canvas->Templates()->Controls(0)->Name(), QStringLiteral("Pattern"));
  // The object of the new document gives way to the template it met, and says so.
  const QList<TVEKObject*> top = TopLevel(*canvas);
  ASSERT_EQ(top.size(), 1);
  EXPECT_EQ(top[0]->Name(), QStringLiteral("Pattern2"));
  // The list is looked up by the name in the file and gives the name in the canvas, which is how a
  // caller can follow references to renamed objects.
  EXPECT_EQ(reader.ObjectNameConversionList().Values(QStringLiteral("Pattern")), QStringLiteral("Pattern2"));
}

namespace {

// Stands in for the host: it draws nothing and only records the areas it is asked to repaint, so a
// test can count the requests and check what they cover.
class TRectScene : public IScene {
 public:
  std::vector<TRectF> Rects;
  void AddUpdateRect(const TRectF& r) override { Rects.push_back(r); }
};

}  // namespace

// The objects read join the document as moving each would leave them: owned by its canvas in the order
// they were read, named there, under their parents; the host hears of them as often whatever their
// number, and what it hears covers them.
TEST(ProjectReader, AdoptedObjectsJoinTheDocumentInReadOrderAndTheHostHearsOnce) {
  std::unique_ptr<TVEKCanvas> built = BuildProject();
  const QByteArray small = Save(*built);
  for (int i = 0; i < 20; ++i) {
    auto* extra = new TVEKSpotlight(built.get());
    extra->SetShape(new TRectangle());
    // The extra objects lie in a row at y = 600, with x running from 0 to 570, and become
    // top-level objects, which is why the second pass expects 23 of them instead of 3.
    extra->SetBounds(float(30 * i), 600, 20, 20);
  }
  const QByteArray large = Save(*built);
  size_t heard[2] = {0, 0};
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "20 more objects" : "the project");
    // Declared before the canvas so that it is destroyed after it; the canvas must not be left
    // with a scene that no longer exists.
    TRectScene scene;
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    canvas->SetScene(&scene);
    ASSERT_TRUE(Load(*canvas, pass ? large : small));
    heard[pass] = scene.Rects.size();
    ASSERT_FALSE(scene.Rects.empty());
    TRectF shown = scene.Rects[0];
    // The recorded areas are joined into one rectangle, so the host may be told in several pieces
    // as long as together they enclose each top-level object.
    for (const TRectF& r : scene.Rects) shown = UnionRect(shown, r);
    for (TVEKObject* o : TopLevel(*canvas)) {
      const TRectF r = o->AbsoluteRect();
      EXPECT_TRUE(shown.Left <= r.Left && shown.Top <= r.Top && shown.Right >= r.Right && shown.Bottom >= r.Bottom)
          << Str(o->Name());
    }
    // The template container takes place 0 in the component list. That is why the walk expects
    // document objects to have an index above 0, and why the total further down leaves one
    // component out.
    EXPECT_EQ(canvas->Components(0), canvas->Templates());
    int last = 0, seen = 0;
    // A std::function, because the lambda has to call itself. It visits a parent before its
    // children and compares each index with the previous one, so the component order must be
    // exactly the order of this walk.
    std::function<void(TControl&)> walk = [&](TControl& parent) {
      for (TVEKObject* o : ChildObjects(parent)) {
        ++seen;
        EXPECT_EQ(o->GetBase(), canvas.get()) << Str(o->Name());
        EXPECT_GT(o->ComponentIndex(), last) << Str(o->Name());
        last = o->ComponentIndex();
        if (!o->Name().isEmpty()) {
          // Looked up in lower case on purpose: the canvas has to find names whatever their case.
          EXPECT_EQ(canvas->FindComponent(o->Name().toLower()), o);
        }
        walk(*o);
      }
    };
    // The order of the two walks matters, since the last index carries over: objects inside
    // templates must come after those of the drawing.
    walk(*canvas);
    walk(*canvas->Templates());
    // Every component apart from the template container was reached through the tree, so the load
    // left behind none that has no parent.
    EXPECT_EQ(seen, canvas->ComponentCount() - 1);
    EXPECT_EQ(canvas->Templates()->ControlsCount(), 1);
    EXPECT_EQ(TopLevel(*canvas).size(), pass ? 23 : 3);
  }
  // With 20 more objects the host is asked to repaint just as often, so the requests do not grow
  // with the size of the document.
  EXPECT_EQ(heard[1], heard[0]);
}

TEST(ProjectReader, ACopyIsAddedWithItsPlacementAndNewNames) {
  std::unique_ptr<TVEKCanvas> source = BuildProject();
  auto* group = dynamic_cast<TVEKGroup*>(source->Frames()[1]->Controls(0));
  ASSERT_NE(group, nullptr);
  // Gives the group a rotation that is not zero, so the test can tell whether the placement stored
  // with the copy is that of the parent the members came from.
  group->SetRotationAngle(30);
  QList<TVEKObject*> members;
  for (TVEKObject* o : ChildObjects(*group)) members << o;
  // With a list given, the save writes the chosen objects instead of the whole project. Both
  // archives are made before any copy is added, so the loads below do not change what they
  // contain.
  const QByteArray fromGroup = Save(*source, &members);
  const QList<TVEKObject*> top{dynamic_cast<TVEKObject*>(source->FindComponent(QStringLiteral("Arrow")))};
  const QByteArray fromFrame = Save(*source, &top);
  KeepAsSeed("copy-from-group.zorbx", fromGroup);
  EXPECT_FALSE(EntryNames(fromGroup).contains(QStringLiteral("preview.png")));

  struct Case {
    const char* name;
    TVEKCanvas* target;
    const QByteArray* archive;
    bool sameView;
    bool hasParent;
    float rotation;
    qsizetype count;
  };
  auto other = std::make_unique<TVEKCanvas>(nullptr);
  // The two members come from the rotated group and so report 30 degrees; the arrow sits directly
  // on a frame and reports 0. Only the canvas the copy was taken from counts as the same view.
  const Case cases[] = {
      {"same canvas, from a group", source.get(), &fromGroup, true, true, 30, 2},
      {"other canvas, from a group", other.get(), &fromGroup, false, true, 30, 2},
      {"other canvas, from a frame", other.get(), &fromFrame, false, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted anew for each case, because the last two add to the same canvas.
    const int before = c.target->ControlsCount();
    TVEKReader reader(c.target);
    reader.SetReadProps({TReadProp::Animations, TReadProp::NoFrames});
    // The output values start out wrong: sameView as the opposite of what is expected, rotation
    // and offset at -1. A value that the reader forgot to set would therefore not pass by chance.
    bool sameView = !c.sameView;
    Int64 parentID = 0, objectID = 0;
    Single scale = 0, rotation = -1;
    TPointF offset(-1, -1);
    QList<TVEKObject*> result;
    TMemoryStream in(*c.archive);
    ASSERT_TRUE(reader.LoadFromStream(in, sameView, parentID, objectID, scale, rotation, offset, &result));
    EXPECT_EQ(sameView, c.sameView);
    EXPECT_EQ(parentID != 0, c.hasParent);
    EXPECT_NE(objectID, 0);
    EXPECT_FLOAT_EQ(scale, 1);
    EXPECT_NEAR(rotation, c.rotation, 0.001);
    ASSERT_EQ(result.size(), c.count);
    // The objects arrive as direct children of the canvas, whatever parent they had; the returned
    // placement lets the caller put them back in position.
    EXPECT_EQ(c.target->ControlsCount(), before + int(c.count));
    // Names that the canvas holds already are made unique; the list says how.
    for (TVEKObject* o : result) EXPECT_EQ(o->Owner(), c.target);
    // Only here are the names already in use, as the originals are still in the canvas. The list
    // of changed names has to lead from the old name to the new one.
    if (c.target == source.get()) {
      EXPECT_NE(result[0]->Name(), members[0]->Name());
      EXPECT_EQ(reader.ObjectNameConversionList().Values(members[0]->Name()), result[0]->Name());
    }
  }
  // A copy of top-level objects sits nowhere else: no parent, scale 1, corner (0, 0), no rotation.
  auto* loose = new TVEKSpotlight(other.get());
  const QList<TVEKObject*> looseList{loose};
  const QByteArray fromCanvas = Save(*other, &looseList);
  TVEKReader reader(other.get());
  bool sameView = false;
  // Starts at -1 because 0 is the expected answer here, meaning that there was no parent.
  Int64 parentID = -1, objectID = 0;
  Single scale = 0, rotation = -1;
  TPointF offset(-1, -1);
  QList<TVEKObject*> result;
  TMemoryStream in(fromCanvas);
  ASSERT_TRUE(reader.LoadFromStream(in, sameView, parentID, objectID, scale, rotation, offset, &result));
  EXPECT_TRUE(sameView);
  EXPECT_EQ(parentID, 0);
  // The identity belongs to the object that was copied, not to the new one, so a caller can tell
  // what the copy was made from.
  EXPECT_EQ(objectID, ObjectIdentity(loose));
  EXPECT_FLOAT_EQ(scale, 1);
  EXPECT_FLOAT_EQ(rotation, 0);
  EXPECT_FLOAT_EQ(offset.X, 0);
  EXPECT_FLOAT_EQ(offset.Y, 0);
  EXPECT_EQ(result.size(), 1);
}

TEST(ProjectReader, LoadFromFileRaisesOnlyWhenTheFileCannotBeOpened) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  TVEKReader reader(canvas.get());
  EXPECT_THROW(reader.LoadFromFile(zbtest::TempDir() + QStringLiteral("/missing.zorbx"), true), EFOpenError);
  const QString notAProject = zbtest::TempDir() + QStringLiteral("/not-a-project.zorbx");
  SaveBytesToFile(notAProject, QByteArray("plain text"));
  // Once the file is open, content that is no project is answered with false and not with an
  // exception, so callers have to deal with both ways of failing.
  EXPECT_FALSE(reader.LoadFromFile(notAProject, false));
}

TEST(ProjectReader, ElementNamesMakeObjectsOfTheirClass) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  TVEKReader reader(canvas.get());
  // The upper-case name shows that case does not matter. The object has the canvas as owner, yet
  // this pointer deletes it; being declared last, it does so before the canvas goes.
  std::unique_ptr<TVEKObject> line(reader.CreateObjectForElement(QStringLiteral("LINE")));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ClassName(), QStringLiteral("TVEKLine"));
  EXPECT_EQ(line->Owner(), canvas.get());
  EXPECT_EQ(reader.CreateObjectForElement(QStringLiteral("polygon")), nullptr);
  // By the pattern that turns "line" into TVEKLine, this name would lead to the common base class
  // TVEKObject. It must give null just like an unknown element.
  EXPECT_EQ(reader.CreateObjectForElement(QStringLiteral("Object")), nullptr);
}

TEST(ProjectReader, ObjectNamesFromFileNames) {
  struct Case {
    const char* file;
    const char* name;
  };
  // Characters that cannot stand in an object name are dropped and not replaced: "my-logo 2"
  // becomes "mylogo2", and the accented first letter of the last case disappears. Underscores may
  // stay, a leading "mvl" is removed, and a name that starts with a digit, or an empty one, gives
  // way to the fallback.
  const Case cases[] = {
      {"2023_logo", "fallback"}, {"mvlDiagram", "Diagram"}, {"my-logo 2", "mylogo2"}, {"ab_c", "fallback"},
      {"MVL123abc", "fallback"}, {"Screenshot_2024-01-05", "Screenshot_20240105"}, {"", "fallback"},
      {"Übersicht", "bersicht"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeObjectNameFromFile(QString::fromUtf8(c.file), QStringLiteral("fallback")), QString::fromUtf8(c.name))
        << c.file;
}

namespace {

// A slide of many small named shapes: a document long enough that damage in its middle leaves objects on
// both sides.
QByteArray ShapesProject(int count) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(400, 300);
  TVEKFrame* frame = AddFrame(*canvas, "Slide", 0);
  for (int i = 0; i < count; ++i) {
    auto* s = new TVEKSpotlight(canvas.get());
    s->SetName(QStringLiteral("Shape%1").arg(i + 1));
    s->SetParent(frame);
    // The remainders keep every corner on the 400 by 300 slide while making neighbours differ:
    // shape 57 is at x = 399 % 397 = 2. The damage test repeats these formulas to check each
    // object it gets back, so both places have to change together.
    s->SetBounds(float(i * 7 % 397), float(i * 13 % 293), float(20 + i % 17), float(10 + i % 11));
    s->SetShape(new TEllipse());
  }
  return Save(*canvas);
}

// Where the named entry's central-directory record, local header and data are.
struct TEntryPlace {
  // Offsets into the archive; -1 means not found, so callers assert on them before use. Data and
  // DataEnd bound the entry's bytes, DataEnd being the first position after them.
  qsizetype Central = -1;
  qsizetype Local = -1;
  qsizetype Data = -1;
  qsizetype DataEnd = -1;
};
TEntryPlace Place(const QByteArray& archive, const QByteArray& name) {
  TEntryPlace p;
  // A central-directory record has its name at offset 46. The loop does not stop at a match, so
  // the last one counts, which is right for a directory that lies behind all the entry data.
  for (qsizetype at = archive.indexOf(QByteArray("PK\x01\x02", 4)); at >= 0;
       at = archive.indexOf(QByteArray("PK\x01\x02", 4), at + 1))
    if (archive.mid(at + 46, name.size()) == name) p.Central = at;
  for (qsizetype at = archive.indexOf(QByteArray("PK\x03\x04", 4)); at >= 0; at = archive.indexOf(QByteArray("PK\x03\x04", 4), at + 1)) {
    // Both lengths are little-endian 16-bit numbers. The cast to Byte matters because char may be
    // signed: 0x80 would otherwise enter the sum as -128.
    const int nameLength = Byte(archive[at + 26]) | (Byte(archive[at + 27]) << 8);
    const int extraLength = Byte(archive[at + 28]) | (Byte(archive[at + 29]) << 8);
    if (archive.mid(at + 30, nameLength) != name) continue;
    // The compressed size at offset 18, lowest byte first: 34 12 00 00 in hex is 0x1234, or 4660
    // bytes. This relies on the writer putting the size into the local header, not after the data.
    const Cardinal compressed = Cardinal(Byte(archive[at + 18])) | (Cardinal(Byte(archive[at + 19])) << 8) |
                                (Cardinal(Byte(archive[at + 20])) << 16) | (Cardinal(Byte(archive[at + 21])) << 24);
    p.Local = at;
    p.Data = at + 30 + nameLength + extraLength;
    p.DataEnd = p.Data + qsizetype(compressed);
    break;
  }
  return p;
}

struct TLoadResult {
  bool Loaded = false;
  bool Damaged = false;
  QStringList Messages;
};
// Copies out everything the tests ask about before the reader and the error capture go out of
// scope, so the result can be examined on its own.
TLoadResult LoadReporting(TVEKCanvas& canvas, const QByteArray& archive) {
  TErrorSinkCapture errors;
  TMemoryStream in(archive);
  TVEKReader reader(&canvas);
  TLoadResult r;
  r.Loaded = reader.LoadFromStream(in);
  r.Damaged = reader.Damaged();
  r.Messages = errors.Messages();
  return r;
}

}  // namespace

TEST(ProjectReader, ADamagedDirectoryRecordOfTheDocumentIsRepaired) {
  const QByteArray good = Save(*BuildProject());
  auto reference = std::make_unique<TVEKCanvas>(nullptr);
  const TLoadResult clean = LoadReporting(*reference, good);
  ASSERT_TRUE(clean.Loaded);
  EXPECT_FALSE(clean.Damaged);
  const TEntryPlace doc = Place(good, "image.xml");
  ASSERT_GT(doc.Central, 0);
  struct TCase {
    const char* What;
    qsizetype At;
    const char* Name;
  };
  // Within a central-directory record the local-header offset is at 42, the CRC at 16 to 19 and
  // the uncompressed size at 24. Each case alters one byte of one field, while the local header
  // and the data stay correct and can serve instead.
  const TCase cases[] = {{"local-header offset", doc.Central + 42, "directory-offset.zorbx"},
                         {"CRC", doc.Central + 17, "directory-crc.zorbx"},
                         {"size one too large", doc.Central + 24, "directory-size.zorbx"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    QByteArray bytes = good;
    bytes[c.At] = char(bytes[c.At] + 1);
    KeepAsSeed(c.Name, bytes);
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    const TLoadResult r = LoadReporting(*canvas, bytes);
    ASSERT_TRUE(r.Loaded);
    EXPECT_TRUE(r.Damaged);
    // Nothing may be missing: the dump equals that of the undamaged project, and the damage shows
    // only in the flag and the message.
    EXPECT_EQ(Str(Dump(*canvas)), Str(Dump(*reference)));
    ASSERT_EQ(r.Messages.size(), 1);
    EXPECT_TRUE(r.Messages[0].contains(
        QLatin1String("image.xml (its directory record was damaged; read from its local header)")))
        << Str(r.Messages[0]);
  }
}

TEST(ProjectReader, DamagedDocumentBytesOpenTheObjectsBeforeTheDamage) {
  constexpr int kShapes = 200;
  const QByteArray good = ShapesProject(kShapes);
  const TEntryPlace doc = Place(good, "image.xml");
  ASSERT_GT(doc.DataEnd, doc.Data);
  // One to three bytes at several places in the deflated document.
  for (int width = 1; width <= 3; ++width) {
    // Starts again for each damage width, as only loads with the same width are compared with each
    // other.
    int before = 0;
    for (int percent : {30, 50, 70, 90}) {
      SCOPED_TRACE(testing::Message() << percent << "% " << width);
      QByteArray bytes = good;
      // Measured in the compressed data, not in the XML: if that were 4000 bytes long, 30 percent
      // would be 1200 bytes into it.
      const qsizetype at = doc.Data + (doc.DataEnd - doc.Data) * percent / 100;
      // The XOR values 0x5A, 0x5B and 0x5C are never zero, so each chosen byte really changes,
      // whatever it was.
      for (int i = 0; i < width; ++i) bytes[at + i] = char(bytes[at + i] ^ (0x5A + i));
      if (percent == 50 && width == 2) KeepAsSeed("document-bytes-damaged.zorbx", bytes);
      auto canvas = std::make_unique<TVEKCanvas>(nullptr);
      const TLoadResult r = LoadReporting(*canvas, bytes);
      ASSERT_TRUE(r.Loaded);
      EXPECT_TRUE(r.Damaged);
      ASSERT_EQ(canvas->Frames().size(), 1);
      // The objects before the damage, each as it was saved, and none made of what came after it.
      const std::vector<TFmxObject*> read = canvas->Frames().first()->ChildrenList();
      ASSERT_GE(read.size(), 1u);
      // Comparing item i with the shape saved as number i + 1 shows that the objects read are an
      // unbroken run from the first one, with none skipped and none altered.
      for (int i = 0; i < int(read.size()); ++i) {
        auto* o = dynamic_cast<TVEKObject*>(read[size_t(i)]);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Name(), QStringLiteral("Shape%1").arg(i + 1));
        EXPECT_EQ(o->Position(), TPointF(float(i * 7 % 397), float(i * 13 % 293)));
        EXPECT_EQ(o->Width(), float(20 + i % 17));
      }
      // Damage further on leaves more.
      EXPECT_GE(int(read.size()), before);
      before = int(read.size());
      ASSERT_FALSE(r.Messages.isEmpty());
      EXPECT_TRUE(r.Messages[0].contains(QLatin1String("the objects before the damage were read")))
          << Str(r.Messages[0]);
    }
    // By now this holds the count for damage at 90 percent, the last in the list, and it must be
    // more than 100 of the 200 shapes.
    EXPECT_GT(before, kShapes / 2);
  }
}

TEST(ProjectReader, ATruncatedProjectNamesTheLostPictures) {
  const QByteArray good = PictureProject({QStringLiteral("a.png"), QStringLiteral("b.png")});
  const TEntryPlace b = Place(good, "images/b.png");
  ASSERT_GT(b.Data, 0);
  struct TCase {
    const char* What;
    qsizetype Length;
  };
  // Inside b's data, and before b's local header (only a.png's data is left).
  const TCase cases[] = {{"inside the picture's data", b.Data + 5}, {"before the picture's header", b.Local}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    const TLoadResult r = LoadReporting(*canvas, good.left(c.Length));
    ASSERT_TRUE(r.Loaded);
    // Losing a picture counts as damage, unlike the earlier test in which only the directory was
    // cut and no message was given.
    EXPECT_TRUE(r.Damaged);
    const QList<TVEKImage*> pictures = Pictures(*canvas);
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0]->Bitmap()->Width(), 8);
    EXPECT_TRUE(pictures[1]->Bitmap()->IsEmpty());
    ASSERT_EQ(r.Messages.size(), 1);
    EXPECT_TRUE(r.Messages[0].contains(QLatin1String("images/b.png"))) << Str(r.Messages[0]);
    EXPECT_FALSE(r.Messages[0].contains(QLatin1String("a.png"))) << Str(r.Messages[0]);
  }
}

TEST(ProjectReader, AnSvgPictureThatDoesNotParseKeepsItsBytesAndIsNamed) {
  const QByteArray rect = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
                          "<rect width=\"100\" height=\"50\" fill=\"red\"/></svg>";
  // Builds an SVG with the given number of groups inside each other around one small rectangle, so
  // depth is the only thing that sets these pictures apart.
  auto nested = [](int levels) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">" + QByteArray("<g>").repeated(levels) +
           "<rect width=\"5\" height=\"5\"/>" + QByteArray("</g>").repeated(levels) + "</svg>";
  };
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    bool Parses;
  };
  // Losing 20 bytes ends the first picture inside the height attribute of its rectangle, before
  // the closing quote. The second is ten groups deeper than the parser's limit. In the third, two
  // entities refer to each other, so expanding them would never end.
  const TCase cases[] = {
      {"cut.svg", rect.left(rect.size() - 20), false},
      {"deep.svg", nested(TSVGDocument::kMaxDepth + 10), false},
      {"doctype.svg", "<!DOCTYPE svg [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><svg><text>&a;</text></svg>", false},
      // Deeper than the old limit of 256 levels, and drawn.
      {"deep300.svg", nested(300), true},
  };
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(400, 300);
  TVEKFrame* frame = AddFrame(*canvas, "Slide", 0);
  for (const TCase& c : cases) {
    auto* svg = new TVEKSvgImage(canvas.get());
    svg->SetParent(frame);
    svg->SetBounds(10, 10, 100, 50);
    // Each object first gets the valid rectangle, stored under the name of its case. The bytes
    // under test are put in afterwards, so it is the reader that meets them first.
    TMemoryStream in(rect);
    svg->LoadFromStream(in, QString::fromLatin1(c.Name));
  }
  QByteArray archive = Save(*canvas);
  // The entries are repacked with matching CRCs, so the archive itself is sound and whatever is
  // reported comes from parsing the pictures.
  for (const TCase& c : cases)
    archive = WithEntry(archive, QStringLiteral("images/") + QLatin1String(c.Name), c.Bytes);
  KeepAsSeed("svg-pictures-broken.zorbx", archive);

  auto read = std::make_unique<TVEKCanvas>(nullptr);
  const TLoadResult r = LoadReporting(*read, archive);
  ASSERT_TRUE(r.Loaded);
  EXPECT_TRUE(r.Damaged);
  ASSERT_EQ(r.Messages.size(), 1);
  QList<TVEKSvgImage*> pictures;
  for (TFmxObject* child : read->Frames().first()->ChildrenList())
    if (auto* svg = dynamic_cast<TVEKSvgImage*>(child)) pictures << svg;
  // The checks below pair picture i with case i, which holds because the objects come back in the
  // order in which they were added to the frame.
  ASSERT_EQ(pictures.size(), 4);
  for (int i = 0; i < 4; ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.Name);
    // The stored bytes stay available even where parsing failed, and this is what lets a later
    // save write the picture back unchanged.
    EXPECT_EQ(pictures[i]->Source()->Bytes(), c.Bytes);
    EXPECT_EQ(pictures[i]->LoadError().isEmpty(), c.Parses) << Str(pictures[i]->LoadError());
    EXPECT_EQ(pictures[i]->SVGImage()->SVGRoot() != nullptr, c.Parses);
    // One message covers all the failed pictures: it must name the three that do not parse and
    // must not mention the one that does.
    EXPECT_EQ(r.Messages[0].contains(QLatin1String("images/") + QLatin1String(c.Name)), !c.Parses) << Str(r.Messages[0]);
  }
  EXPECT_TRUE(r.Messages[0].contains(QLatin1String("more than can be drawn safely"))) << Str(r.Messages[0]);
  // The next save writes every picture back as it was stored.
  const QByteArray again = Save(*read);
  for (const TCase& c : cases)
    EXPECT_EQ(Entry(again, QStringLiteral("images/") + QLatin1String(c.Name)), c.Bytes) << c.Name;
}
