// Documents made from one picture file or one foreign SVG file, and plain text on request.

#include "engine/format/project_reader.h"

#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "project_test_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace {

std::string Str(const QString& s) { return s.toStdString(); }

// Puts a file into the test folder and returns its path. The QFile closes when the function
// returns, so the bytes are on disk before the caller uses the path. EXPECT is used because ASSERT
// cannot return from a function with a result.
QString WriteFile(const QString& name, const QByteArray& bytes) {
  const QString path = zbtest::TempDir() + QLatin1Char('/') + name;
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

// Builds a minimal drawing; the argument goes unchanged into the svg tag, so a test decides which
// size attributes the document has.
QByteArray Svg(const char* size) {
  return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + size +
         "><rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" fill=\"#c03\"/></svg>";
}

// Gives each test a fresh canvas and a reader bound to it.
struct TImportFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = std::make_unique<TVEKCanvas>(nullptr);
  // Declared after the canvas because its initializer needs it. A test that replaces the canvas
  // has to make a new reader too, or this one would still point to the old canvas.
  TVEKReader* reader = new TVEKReader(canvas.get());
  TImportFixture() { canvas->SetSize(640, 480); }

  // What a failed import must leave as it was.
  QString State() const {
    return QStringLiteral("%1 components %2 frames %3x%4")
        .arg(canvas->ComponentCount())
        .arg(canvas->Frames().size())
        .arg(canvas->Width())
        .arg(canvas->Height());
  }
};

}  // namespace

TEST_F(TImportFixture, APictureFileKeepsItsBytesInANewFrame) {
  const QByteArray png = projecttest::PngBytes(30, 20, 0xFF336699);
  ASSERT_TRUE(reader->LoadFromBitmap(WriteFile(QStringLiteral("shot.png"), png), QString()));
  ASSERT_EQ(canvas->Frames().size(), 1);
  TVEKObject* frame = canvas->Frames().first();
  ASSERT_EQ(frame->ControlsCount(), 1);
  auto* image = dynamic_cast<TVEKImage*>(frame->Controls(0));
  ASSERT_NE(image, nullptr);
  // Compares the stored bytes with the file's: the picture is taken over as it is and not encoded
  // again.
  EXPECT_EQ(image->ImageData()->Bytes(), png);
  EXPECT_EQ(Str(image->ImageName()), "shot.png");
  EXPECT_FLOAT_EQ(image->Width(), 30);
  EXPECT_FLOAT_EQ(image->Height(), 20);
  EXPECT_FLOAT_EQ(frame->Width(), 30);
  // The frame is centred on the origin, so a picture of 30 x 20 starts at -15, -10.
  EXPECT_FLOAT_EQ(frame->Position().X, -15);
  EXPECT_FLOAT_EQ(frame->Position().Y, -10);
  EXPECT_TRUE(frame->IsFrame());
}

TEST_F(TImportFixture, APictureThatCannotBeLoadedChangesNothing) {
  new TVEKImage(canvas.get());
  // The image just made is the last component, so this names it and occupies "Taken" for the final
  // case.
  canvas->Components(canvas->ComponentCount() - 1)->SetName(QStringLiteral("Taken"));
  struct Case {
    const char* name;
    QString path;
    const char* bitmapName;
  };
  const Case cases[] = {
      {"no such file", zbtest::TempDir() + QStringLiteral("/missing.png"), ""},
      {"no picture", WriteFile(QStringLiteral("text.png"), "just text"), ""},
      {"a JPEG name on other bytes", WriteFile(QStringLiteral("photo.jpg"), "\xFF\xD8 cut"), ""},
      {"a name in use", WriteFile(QStringLiteral("ok.png"), projecttest::PngBytes(4, 4, 0xFF00FF00)), "Taken"},
  };
  // Taken after the set-up, so the image and the reader are already counted.
  const QString before = State();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case is a valid picture that fails only through its name, so the name has to be
    // checked before the canvas is touched.
    EXPECT_FALSE(reader->LoadFromBitmap(c.path, QString::fromLatin1(c.bitmapName)));
    EXPECT_EQ(Str(State()), Str(before));
  }
}

TEST_F(TImportFixture, AForeignSvgBecomesOnePictureAtItsDocumentSize) {
  struct Case {
    const char* size;
    float width, height;
  };
  // A document narrower than 10 takes 800 x 800.
  const Case cases[] = {{"width=\"120\" height=\"60\"", 120, 60}, {"width=\"5\" height=\"5\"", 800, 800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    canvas = std::make_unique<TVEKCanvas>(nullptr);
    reader = new TVEKReader(canvas.get());
    TMemoryStream bytes(Svg(c.size));
    // The object's name comes from the file name without folder and extension, and without the
    // leading "mvl", which leaves "Diagram".
    ASSERT_TRUE(reader->ImportSVG(bytes, QStringLiteral("/tmp/mvlDiagram.svg")));
    EXPECT_TRUE(reader->ReadDrops().Contains(TReadProp::ForeignSVG));
    auto* svg = dynamic_cast<TVEKSvgImage*>(canvas->FindComponent(QStringLiteral("Diagram")));
    ASSERT_NE(svg, nullptr);
    EXPECT_FLOAT_EQ(svg->Width(), c.width);
    EXPECT_FLOAT_EQ(svg->Height(), c.height);
    EXPECT_FALSE(svg->StrokeDefault());
    EXPECT_FALSE(svg->StrokeColorDefault());
    EXPECT_FALSE(svg->StrokeWidthDefault());
    EXPECT_TRUE(svg->Magnetic());
    ASSERT_EQ(canvas->Frames().size(), 1);
    EXPECT_EQ(svg->Parent(), canvas->Frames().first());
    // Half the width to the left of the origin: -60 for the first case, -400 for the one enlarged
    // to 800.
    EXPECT_FLOAT_EQ(canvas->Frames().first()->Position().X, -c.width / 2);
    EXPECT_FLOAT_EQ(canvas->Width(), c.width);
  }
}

TEST_F(TImportFixture, AForeignSvgIsNamedAfterItsFileWhenThatMakesAName) {
  struct Case {
    const char* file;
    const char* name;  // empty: the picture keeps the name it was made with
  };
  // Dash and blank are left out of "my-logo 2". The other three give no usable name, and the
  // import must succeed all the same.
  const Case cases[] = {{"my-logo 2.svg", "mylogo2"}, {"2023_logo.svg", ""}, {"ab_c.svg", ""}, {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    canvas = std::make_unique<TVEKCanvas>(nullptr);
    reader = new TVEKReader(canvas.get());
    // A temporary image shows which name a new one gets on this canvas. It is destroyed at the end
    // of the statement and frees that name for the image made by the import.
    const QString made = TVEKSvgImage(canvas.get()).Name();
    TMemoryStream bytes(Svg("width=\"40\" height=\"20\""));
    ASSERT_TRUE(reader->ImportSVG(bytes, QString::fromLatin1(c.file)));
    ASSERT_EQ(canvas->Frames().size(), 1);
    ASSERT_EQ(canvas->Frames().first()->ControlsCount(), 1);
    const QString name = canvas->Frames().first()->Controls(0)->Name();
    EXPECT_EQ(Str(name), *c.name ? c.name : Str(made));
  }
}

TEST_F(TImportFixture, BytesThatAreNoSvgChangeNothingButTheDrop) {
  const QString before = State();
  TMemoryStream bytes(QByteArray("not an svg at all"));
  EXPECT_FALSE(reader->ImportSVG(bytes, QStringLiteral("broken.svg")));
  EXPECT_EQ(Str(State()), Str(before));
  // The drop is recorded even though the import fails, so a caller can still tell what kind of
  // content was met.
  EXPECT_TRUE(reader->ReadDrops().Contains(TReadProp::ForeignSVG));
}

// Saves one project with text shapes in three places, inside a frame, directly on the canvas and
// among the templates, then loads it with and without the plain text option.
TEST(ProjectReaderPlainText, EveryTextShapeOfAProjectAndItsTemplatesReadsAsPlainText) {
  auto source = std::make_unique<TVEKCanvas>(nullptr);
  auto* frame = new TVEKFrame(source.get());
  frame->SetIsFrame(true);
  auto* inner = new TVEKShape(source.get());
  inner->SetParent(frame);
  inner->SetHTML(QStringLiteral("<body><p><b>bold</b></p></body>"));
  auto* box = new TVEKText(source.get());
  box->SetParent(source.get());
  auto* kept = new TVEKShape(source.get());
  kept->SetParent(source->Templates());
  const QByteArray archive = projecttest::Save(*source);

  for (bool plain : {false, true}) {
    SCOPED_TRACE(plain);
    auto canvas = std::make_unique<TVEKCanvas>(nullptr);
    TVEKReader reader(canvas.get());
    if (plain) reader.SetReadProps({TReadProp::AllFrames, TReadProp::AllObjectsPlainText});
    // Each pass reads the same archive through its own stream, so it starts at the first byte.
    TMemoryStream in(archive);
    ASSERT_TRUE(reader.LoadFromStream(in));
    int shapes = 0;
    // Walks the components instead of the object tree, which reaches the shape in the templates as
    // well.
    for (int i = 0; i < canvas->ComponentCount(); ++i)
      if (auto* t = dynamic_cast<TVEKTextShape*>(canvas->Components(i))) {
        ++shapes;
        EXPECT_EQ(t->IsHTML(), !plain) << Str(t->Name());
      }
    // Without this count the loop would also pass if no text shape had been loaded.
    EXPECT_EQ(shapes, 3);
  }
}
