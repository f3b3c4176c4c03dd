// Pictures into a real tab: from a file, the clipboard or an SVG document, as a new object or into the
// selected picture; photos upright; the shrink question for large pictures; the physical resize; the
// "Change Image" commands.
#include "tools/editor/main_window.h"
#include "tools/editor/insert.h"
#include "tools/editor/new_document.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/resize_image.h"
#include "editor/dialogs/value_box.h"
#include "editor/editing/document_view.h"
#include "editor/editing/image_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "engine/format/jpeg_orientation.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "engine/model/image_effects.h"
#include "engine/model/svg_image.h"
#include "platform/animation.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>

#include <memory>

namespace {

// ---- Pictures made in the test ----

QByteArray Encode(const QImage& image, const char* format) {
  // The buffer writes straight into bytes. A failed save is reported with EXPECT, since ASSERT
  // cannot be used in a function that returns a value.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format, 95));
  return bytes;
}

// Red top-left, green top-right, blue bottom-left, white bottom-right: every turn shows.
QImage Quadrants(int w, int h) {
  // Integer division sets the borders, so a 32x16 picture changes colour at x = 16 and y = 8, and
  // a 4000x100 one at x = 2000 and y = 50.
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, y < h / 2 ? (x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                   : (x < w / 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
  return img;
}

// A JPEG whose APP1 segment holds a big-endian EXIF block with just the orientation tag.
QByteArray JpegWithOrientation(const QImage& image, int orientation) {
  QByteArray jpeg = Encode(image, "JPEG");
  // "MM" marks big-endian order, then come the number 42 and the offset 8 of the first directory,
  // which follows directly. The length is passed explicitly because the literal holds zero bytes,
  // where a plain C string would end.
  QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);
  tiff += QByteArray("\x00\x01", 2);                          // one entry
  tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8);  // 274, SHORT, count 1
  // A SHORT fills only the first two bytes of the four-byte value field in big-endian order, so
  // the orientation is the second byte and two padding bytes follow.
  tiff += char(0), tiff += char(orientation), tiff += QByteArray(2, 0);
  tiff += QByteArray(4, 0);  // no next directory
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray segment("\xFF\xE1", 2);
  // The segment length counts its own two bytes but not the marker. Here the payload is 6 + 26 =
  // 32 bytes, so the length is 34, written high byte first.
  segment += char((payload.size() + 2) >> 8), segment += char((payload.size() + 2) & 0xFF);
  // After SOI and the 18-byte JFIF segment that Qt writes.
  return jpeg.insert(20, segment + payload);
}

QByteArray Svg(const char* width, const char* height) {
  // The sizes are pasted in as text, and each placeholder stands in two places, so the rectangle
  // covers the whole document at any size.
  return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\"><rect width=\"%1\" "
                        "height=\"%2\" fill=\"#2060C0\"/></svg>")
      .arg(QLatin1String(width), QLatin1String(height))
      .toUtf8();
}

// Bytes that do not decode give a null image with an empty size, so the size checks in the tests
// fail instead of passing by accident.
QImage Decoded(const QByteArray& bytes) { return QImage::fromData(bytes); }

// Looks at the first four signature bytes only, so it tells which encoder wrote the data, not
// whether the data decodes. IsJpeg works the same way on the first three.
bool IsPng(const QByteArray& bytes) { return bytes.startsWith("\x89PNG"); }
bool IsJpeg(const QByteArray& bytes) { return bytes.startsWith("\xFF\xD8\xFF"); }

// Near a colour, channel by channel (JPEG shifts colours a little).
::testing::AssertionResult Near(QRgb actual, QRgb expected, int tolerance = 40) {
  // Each channel must be within the tolerance by itself; a large error in one is not balanced by
  // the others. With the default of 40 the pure quadrant colours, which differ by 255 in at least
  // one channel, cannot be mistaken for each other.
  if (std::abs(qRed(actual) - qRed(expected)) <= tolerance && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
      std::abs(qBlue(actual) - qBlue(expected)) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << QColor(actual).name().toStdString() << " is not near "
                                       << QColor(expected).name().toStdString();
}

// Runs the insert and resize commands of a real main window against one new picture in a tab. The
// dialogs are answered by a scripted responder: a test queues the answer first, then starts the
// command that asks, and afterwards reads the recorded requests. The canvas and its frame start at
// 800x600, and the expected rectangles in the tests are worked out from that.
class PicturesTest : public TMainWindowTestBase {
 protected:
  // The base fixture comes first because the window is made with its help. If no view appears, the
  // ASSERT ends the set-up and the test body is not run, so the tests may use View without
  // checking it.
  void SetUp() override {
    TMainWindowTestBase::SetUp();
    CaptureErrors();
    W = &Make(Options());
    View = NewPicture(false);
    ASSERT_NE(View, nullptr);
    Dir = zbtest::TempDir() + QStringLiteral("/pictures");
    QDir().mkpath(Dir);
  }
  void TearDown() override {
    TMainWindowTestBase::TearDown();
  }

  // These accessors follow the pointers anew on each call instead of keeping them, and they refer
  // to the fixture's own View, not to whichever tab is current.
  TVEKSelection& S() { return *View->Selector; }
  TVEKUndoStack& Stack() { return *S().UndoStack(); }
  TVEKCanvas& Canvas() { return *View->CNV; }
  TVEKObject* Frame() { return Canvas().Frames().first(); }
  // The new picture's placeholder, an image without picture data that fills the frame.
  TVEKImage* Placeholder() {
    // The placeholder is recognised by its empty bitmap rectangle alone. Once a picture has been
    // loaded into it this returns null, so a test that fills the placeholder must fetch the
    // pointer beforehand and keep it.
    for (TVEKObject* o : ChildObjects(*Frame()))
      if (auto* image = dynamic_cast<TVEKImage*>(o); image && image->OrgBitmapRect().IsEmpty()) return image;
    return nullptr;
  }
  void DropPlaceholder() { Drop(Placeholder()); }
  // Frees an object the selection may hold.
  void Drop(TVEKObject* o) {
    // The selection has to let go before the delete, or it would keep a pointer to a freed object.
    // Null is allowed, since deleting it does nothing.
    S().ClearSelection(true);
    delete o;
  }
  int Children() {
    // Null entries in the child list are not counted.
    int n = 0;
    for (TVEKObject* o : ChildObjects(*Frame())) n += o ? 1 : 0;
    return n;
  }

  void Select(std::initializer_list<TVEKObject*> objects) {
    // Starts from an empty selection, so the result is just the listed objects, whatever was
    // selected before.
    S().ClearSelection(true);
    for (TVEKObject* o : objects) S().AddOrRemoveObject(o, false);
  }
  // Null means either nothing or more than one object selected, so comparing it with a pointer
  // also checks that the selection holds that object alone.
  TVEKObject* Selected() { return S().Objects().size() == 1 ? S().Objects().first() : nullptr; }

  // A picture object in the frame holding the bytes.
  TVEKImage* Picture(const QByteArray& bytes, const TRectF& r, const QString& name = QStringLiteral("pic.png")) {
    // Builds the object directly, without the insert commands, so no question, fitting or cropping
    // comes into play. The bounds are set after loading, so the given rectangle holds whatever
    // size the loading chose. The name is made unique because some tests have two such pictures in
    // the frame at once.
    auto* image = new TVEKImage(View->CNV);
    image->SetParent(Frame());
    image->SetName(Canvas().FindUniqueName(QStringLiteral("Pic1")));
    TMemoryStream stream(bytes);
    image->LoadFromStream(stream, name);
    image->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return image;
  }

  QString WriteFile(const QString& name, const QByteArray& bytes) {
    // An existing file of that name is overwritten. The file is closed when f goes out of scope,
    // so the bytes are written out before the caller gets the path.
    const QString path = Dir + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }
  void OpenFromDialog(const QString& path, bool replace, bool prompt = true) {
    // The answer is queued before the command because the command asks for the file while it runs.
    // The prompt argument defaults to true here but to false in Insert, so only tests that ask for
    // it there can meet the resize question.
    Responder.AnswerOpen({true, path, 1});
    W->Insertion().InsertImageFromFile(replace, prompt);
  }
  bool Insert(const QByteArray& bytes, const QString& name, bool replace, bool prompt = false) {
    // Bypasses the file dialog: the name alone stands for the file, and its extension matters to
    // how the data is treated. The result tells whether a picture came in.
    TMemoryStream stream(bytes);
    return W->Insertion().InsertImage(stream, name, replace, prompt);
  }
  // Answers the resize question: the typed width, or Keep Original for 0. What the dialog showed is kept.
  void AnswerResize(int width) {
    // Only queues the handler; it runs later, when the command opens the dialog. It therefore has
    // to be called before the command, once for each expected dialog.
    Responder.AnswerModal([this, width](QDialog* d) {
      auto* dialog = dynamic_cast<TFrmResizeImage*>(d);
      EXPECT_NE(dialog, nullptr);
      // EXPECT does not stop the handler, so a wrong dialog is cancelled here before the pointer
      // is used.
      if (!dialog) return int(mr::Cancel);
      AskedWidth = dialog->edWidth->Edit()->text();
      // isHidden() reads the label's own state, while isVisible() would also depend on whether the
      // dialog itself is on the screen.
      BandShown = !dialog->lbWarning->isHidden();
      if (width == 0) return int(mr::Cancel);
      dialog->edWidth->Edit()->setText(QString::number(width));
      // Setting the text from code does not emit editingFinished as a user leaving the field
      // would. Without this line, whatever the dialog does at the end of an edit would not happen
      // before Ok.
      Q_EMIT dialog->edWidth->Edit()->editingFinished();
      return int(mr::Ok);
    });
  }

  // The window and the view are borrowed: the fixture does not delete them itself.
  TfrmMAIN* W = nullptr;
  TfrmVIEW* View = nullptr;
  TScriptedResponder Responder;
  QString Dir;
  // This and BandShown hold what the latest resize dialog showed. They are not reset between
  // commands, so they say something only after a dialog has really run.
  QString AskedWidth;
  bool BandShown = false;
};

// ---- The steps on the way in ----

TEST(PictureSteps, TheFirstBytesGiveTheExtension_AndTheStreamIsRewound) {
  // PNG is the fallback: data too short to judge and a BMP header both give ".png", and only GIF
  // and JPEG are told apart from it.
  const struct {
    QByteArray Bytes;
    const char* Ext;
  } cases[] = {
      {QByteArray("GIF"), ".png"},  // three bytes or fewer tell nothing
      {QByteArray("GIF89a"), ".gif"},
      {QByteArray("\xFF\xD8\xFF\xE0\x00\x10", 6), ".jpg"},
      {QByteArray("BM\x36\x00\x00\x00", 6), ".png"},
      {QByteArray("\x89PNG\r\n", 6), ".png"},
  };
  for (const auto& c : cases) {
    TMemoryStream stream(c.Bytes);
    // The stream starts at its end, so the test fails if the function reads from the current
    // position or leaves the stream where it was.
    stream.Seek(0, TSeekOrigin::soEnd);
    EXPECT_EQ(GetImageFileExt(stream), QLatin1String(c.Ext)) << c.Bytes.toHex().toStdString();
    EXPECT_EQ(stream.Position(), 0);
  }
}

// Two conditions must both hold: a JPEG extension in any letter case, and an orientation that
// really turns the picture. The same EXIF block under a PNG name is ignored, and so are
// orientation 1, which is already upright, and 9, which lies outside the defined range of 1 to 8.
TEST(PictureSteps, OnlyAJpegNameWithATurningOrientationIsEncodedAgain) {
  const QImage stored = Quadrants(32, 16);
  const struct {
    int Orientation;  // 0: no EXIF block
    const char* Name;
    bool Turned;
  } cases[] = {
      {6, "photo.JPEG", true}, {3, "photo.jpg", true},  {1, "photo.jpg", false},
      {0, "photo.jpg", false}, {6, "photo.png", false}, {9, "photo.jpeg", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Orientation) + " " + c.Name);
    const QByteArray bytes = c.Orientation ? JpegWithOrientation(stored, c.Orientation) : Encode(stored, "JPEG");
    TMemoryStream stream(bytes);
    stream.Seek(0, TSeekOrigin::soEnd);
    ApplyJpegOrientation(stream, QLatin1String(c.Name));
    EXPECT_EQ(stream.Position(), 0);
    if (!c.Turned) {
      // Comparing the bytes, not the pixels, shows that the picture was not encoded a second time,
      // which would cost quality.
      EXPECT_EQ(stream.Bytes(), bytes);
      continue;
    }
    ASSERT_TRUE(IsJpeg(stream.Bytes()));
    const QImage upright = Decoded(stream.Bytes());
    // The expected picture is turned from the uncompressed original, so it has exact colours,
    // while the actual one has been through JPEG twice. That is why the pixels are compared with
    // Near.
    const QImage expected = UndoJpegOrientation(stored, c.Orientation);
    ASSERT_EQ(upright.size(), expected.size());
    // The points lie four pixels in from three corners, well inside their quadrants, because JPEG
    // blurs the colours along the borders. Three known corners are enough to tell every turn and
    // mirroring apart.
    for (QPoint p : {QPoint(4, 4), QPoint(expected.width() - 4, 4), QPoint(4, expected.height() - 4)})
      EXPECT_TRUE(Near(upright.pixel(p), expected.pixel(p))) << p.x() << "," << p.y();
  }
}

// ---- New pictures ----

// A picture from a file lands at the zoom the user chose: one in sight leaves the view as it is, one out of
// sight only moves the view to it.
TEST_F(PicturesTest, APictureFromAFile_KeepsTheZoom) {
  // At zoom 0.5 the 800x600 frame takes about 400x300 pixels, which fits easily in the 1000x700
  // window. The first picture is therefore in sight wherever it lands in the frame.
  DropPlaceholder();
  W->resize(1000, 700);
  W->show();
  // The whole frame in sight.
  View->SetZoom(0.5f, 0);
  // The zoom and the centre are read back from the view, so the later checks compare with what the
  // view really uses, not with the requested values.
  const Single zoom = View->GetZoom();
  const TPointF centre = View->GetCenter();
  OpenFromDialog(WriteFile(QStringLiteral("small.png"), PngBytes(120, 80)), false);
  ASSERT_NE(Selected(), nullptr);
  // The animation clock is moved on by hand, so a view movement started by the insert has played
  // out before the zoom and the centre are read.
  TAnimationTicker::Instance().AdvanceBy(1.0f, 0.02f);
  EXPECT_FLOAT_EQ(View->GetZoom(), zoom);
  EXPECT_NEAR(View->GetCenter().X, centre.X, 0.01);
  EXPECT_NEAR(View->GetCenter().Y, centre.Y, 0.01);
  // Looking elsewhere, the next picture brings the view to it, still at that zoom.
  View->SetCenter(TPointF(5000, 5000), 0);
  OpenFromDialog(WriteFile(QStringLiteral("second.png"), PngBytes(120, 80)), false);
  ASSERT_NE(Selected(), nullptr);
  TAnimationTicker::Instance().AdvanceBy(1.0f, 0.02f);
  EXPECT_FLOAT_EQ(View->GetZoom(), zoom);
  // The view was at x = 5000 and the frame ends at 800, so a centre below 1000 shows that it came
  // back to the picture.
  EXPECT_LT(View->GetCenter().X, 1000);
}

// Follows one photo the whole way: the dialog's title and filter, the remembered folder, the
// turned pixels, the stored bytes and the undo records. The 32x16 JPEG with orientation 6 must
// come out as 16x32.
TEST_F(PicturesTest, APortraitPhotoFromAJpegFile_IsUpright_AndStoresTheTurnedJpeg) {
  DropPlaceholder();
  const QByteArray photo = JpegWithOrientation(Quadrants(32, 16), 6);
  const QString path = WriteFile(QStringLiteral("portrait.JPEG"), photo);
  const Integer records = Stack().RecordCount();
  OpenFromDialog(path, false);
  ASSERT_EQ(Responder.OpenRequests.size(), 1u);
  EXPECT_EQ(Responder.OpenRequests[0].Title, QStringLiteral("Open Picture"));
  EXPECT_EQ(Responder.OpenRequests[0].Filter,
            QStringLiteral("All Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff;*.svg|Bitmap Images|*.png;*.jpg;"
                           "*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff|Vector Images|*.svg"));
  // The folder of the chosen file is remembered; the next dialog starts there.
  EXPECT_EQ(Userdata->LastPictureFolder, Dir);
  auto* image = dynamic_cast<TVEKImage*>(Selected());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Name(), QStringLiteral("Image1"));
  EXPECT_EQ(image->Parent(), Frame());
  EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, 16, 32));
  EXPECT_EQ(image->Size(), TSizeF(16, 32));
  // Turned clockwise: the stored top-left quadrant is now the top-right one.
  EXPECT_TRUE(Near(image->Bitmap()->Image().pixel(12, 4), qRgb(255, 0, 0)));
  // In the upright 16x32 picture each quadrant is 8x16. Point (12, 28) is bottom right and shows
  // the stored top-right green; (4, 4) is top left and shows the stored bottom-left blue.
  EXPECT_TRUE(Near(image->Bitmap()->Image().pixel(12, 28), qRgb(0, 255, 0)));
  EXPECT_TRUE(Near(image->Bitmap()->Image().pixel(4, 4), qRgb(0, 0, 255)));
  const QByteArray stored = image->ImageData()->Bytes();
  EXPECT_TRUE(IsJpeg(stored));
  EXPECT_NE(stored, photo);
  EXPECT_EQ(Decoded(stored).size(), QSize(16, 32));
  EXPECT_TRUE(View->AnyChanges());
  // One command adds two records to the stack, and a single Undo takes both back, as the
  // replacement test shows. The other tests count a step in the same way.
  EXPECT_EQ(Stack().RecordCount(), records + 2);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

// This file does have an EXIF block, but its orientation needs no turn, so the stored data must be
// the file byte for byte.
TEST_F(PicturesTest, AnUprightPhoto_KeepsItsBytes) {
  DropPlaceholder();
  const QByteArray photo = JpegWithOrientation(Quadrants(32, 16), 1);
  OpenFromDialog(WriteFile(QStringLiteral("upright.jpg"), photo), false);
  auto* image = dynamic_cast<TVEKImage*>(Selected());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ImageData()->Bytes(), photo);
  EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, 32, 16));
}

TEST_F(PicturesTest, AVeryWidePicture_AsksToShrink_AndStoresTheChosenWidthEncodedByItsExtension) {
  // The numbers below rest on these widths: 800 is the width the dialog suggests and the width the
  // picture is fitted to.
  ASSERT_EQ(Canvas().Width(), 800);
  ASSERT_EQ(Frame()->Width(), 800);
  const struct {
    const char* Name;
    const char* Format;
    bool Png;
  } cases[] = {{"wide.png", "PNG", true}, {"wide.jpg", "JPEG", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    AnswerResize(1000);
    // The responder keeps the dialogs of all rounds, so the check is for one more than before, not
    // for a total of one.
    const size_t asked = Responder.Modals.size();
    ASSERT_TRUE(Insert(Encode(Quadrants(4000, 100), c.Format), QLatin1String(c.Name), false, true));
    ASSERT_EQ(Responder.Modals.size(), asked + 1);
    EXPECT_EQ(Responder.Modals.back().ObjectName, QStringLiteral("FrmResizeImage"));
    EXPECT_EQ(AskedWidth, QStringLiteral("800"));
    EXPECT_TRUE(BandShown);
    auto* image = dynamic_cast<TVEKImage*>(Selected());
    ASSERT_NE(image, nullptr);
    // 4000 to 1000 is a quarter, so the height of 100 becomes 25. The stored data is checked for
    // the same size, since shrinking only the displayed bitmap would leave the large picture in
    // the document.
    EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, 1000, 25));
    const QByteArray stored = image->ImageData()->Bytes();
    EXPECT_EQ(IsPng(stored), c.Png);
    EXPECT_EQ(IsJpeg(stored), !c.Png);
    EXPECT_EQ(Decoded(stored).size(), QSize(1000, 25));
    // Still wider than the frame: fitted to its width.
    EXPECT_EQ(image->Position(), TPointF(0, 0));
    // The object is smaller than its bitmap: 1000x25 fitted to a width of 800 is scaled by 0.8,
    // which gives a height of 20.
    EXPECT_NEAR(image->Width(), 800, 1e-3);
    EXPECT_NEAR(image->Height(), 20, 1e-3);
  }
}

// Cancel in this dialog declines the shrinking, not the insert: the call still returns true and
// the picture keeps its original bytes and all 4000 pixels of width.
TEST_F(PicturesTest, KeepOriginal_KeepsTheLargePicture) {
  AnswerResize(0);
  const QByteArray png = PngBytes(4000, 100);
  ASSERT_TRUE(Insert(png, QStringLiteral("wide.png"), false, true));
  auto* image = dynamic_cast<TVEKImage*>(Selected());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ImageData()->Bytes(), png);
  EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, 4000, 100));
}

// Fitting changes only the object's bounds; the bitmap keeps its pixels. 1500x300 is scaled by
// 800/1500 to 800x160. 1000x1500 becomes 800x1200 by width, still too tall for 600, and is halved
// to 400x600.
TEST_F(PicturesTest, APictureWiderThanTheFrame_IsFittedToItsWidthAtTheTop_WithoutAQuestion) {
  const struct {
    int W, H;
    TRectF Bounds;
  } cases[] = {
      {1500, 300, TRectF(0, 0, 800, 160)},
      // Then still taller than the frame: fitted to its height at the left.
      {1000, 1500, TRectF(0, 0, 400, 600)},
      // Inside the frame: its pixel size at the placement, which cascades.
      {200, 100, TRectF(20, 20, 220, 120)},
      {200, 100, TRectF(30, 30, 230, 130)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    ASSERT_TRUE(Insert(PngBytes(c.W, c.H), QStringLiteral("shot.png"), false, true));
    auto* image = dynamic_cast<TVEKImage*>(Selected());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, c.W, c.H));
    EXPECT_NEAR(image->Position().X, c.Bounds.Left, 1e-3);
    EXPECT_NEAR(image->Position().Y, c.Bounds.Top, 1e-3);
    EXPECT_NEAR(image->Width(), c.Bounds.Width(), 1e-3);
    EXPECT_NEAR(image->Height(), c.Bounds.Height(), 1e-3);
    EXPECT_FALSE(image->StrokeDefault());
  }
  // Prompting was switched on in each round, so an empty list shows that widths of 1000 and 1500
  // do not raise the question on this canvas.
  EXPECT_TRUE(Responder.Modals.empty());
}

// The name has an upper-case extension, so the choice of the SVG object does not depend on letter
// case. A 2000x1000 document is scaled by 0.4 to 800x400, and 5x5 is raised to 100x100.
TEST_F(PicturesTest, AnSvgDocument_TakesItsSize_ASmallOneComesAs100_AWideOneFillsTheCanvasWidth) {
  const struct {
    const char* W;
    const char* H;
    TRectF Bounds;  // (-1, -1) at the placement
  } cases[] = {
      {"5", "5", TRectF(-1, -1, 99, 99)},
      {"300", "150", TRectF(-1, -1, 299, 149)},
      {"2000", "1000", TRectF(0, 0, 800, 400)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.W);
    ASSERT_TRUE(Insert(Svg(c.W, c.H), QStringLiteral("icon.SVG"), false));
    auto* svg = dynamic_cast<TVEKSvgImage*>(Selected());
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->Parent(), Frame());
    // A left edge of -1 marks rows where only the size counts, because the placement moves on with
    // each insert. The rectangle's far corner is then 99 or 299, so that the width still comes to
    // 100 or 300.
    if (c.Bounds.Left >= 0) {
      EXPECT_EQ(svg->Position(), TPointF(c.Bounds.Left, c.Bounds.Top));
    }
    EXPECT_NEAR(svg->Width(), c.Bounds.Width(), 1e-3);
    EXPECT_NEAR(svg->Height(), c.Bounds.Height(), 1e-3);
    EXPECT_FALSE(svg->StrokeDefault());
  }
}

// A failed new picture must leave neither an object nor an undo record behind. Both the bitmap and
// the SVG path are tried.
TEST_F(PicturesTest, UndecodableData_InsertsNothing_AndSaysSo) {
  const int children = Children();
  const Integer records = Stack().RecordCount();
  // The PNG signature is right and only the rest is rubbish, so a check of the first bytes would
  // let the data pass and the decoding has to fail.
  const QString path = WriteFile(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n this is no picture"));
  Responder.AnswerMessage(mr::Ok);
  OpenFromDialog(path, false);
  EXPECT_EQ(Children(), children);
  EXPECT_EQ(Stack().RecordCount(), records);
  ASSERT_EQ(Responder.Messages.size(), 1u);
  EXPECT_EQ(Responder.Messages[0].Text, QStringLiteral("Could not open image file ") + path);
  Responder.AnswerMessage(mr::Ok);
  EXPECT_FALSE(Insert(QByteArray("<svg"), QStringLiteral("icon.svg"), false));
  EXPECT_EQ(Children(), children);
  ASSERT_EQ(Responder.Messages.size(), 2u);
  // From the dialog the message names the full path; data handed over as a stream has only the
  // name it was given.
  EXPECT_EQ(Responder.Messages[1].Text, QStringLiteral("Could not open image file icon.svg"));
}

// ---- Replacing ----

TEST_F(PicturesTest, AReplacement_KeepsTheObjectsSize_AndCutsTheNewPictureToItsProportions) {
  // The target is 400x300, that is 4:3. From 1600x900 the full height allows a width of 1200, and
  // the remaining 400 are split, giving 200 to 1400. From 900x1600 the full width allows a height
  // of 675, taken from the top edge.
  DropPlaceholder();
  const struct {
    int W, H;
    TRectF Clip;
  } cases[] = {
      {1600, 900, TRectF(200, 0, 1400, 900)},  // wider: the full height, centred
      {900, 1600, TRectF(0, 0, 900, 675)},     // taller: the full width, from the top
      {800, 600, TRectF()},                    // the same proportions: no crop
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    TVEKImage* target = Picture(PngBytes(400, 300, Qt::blue), TRectF(50, 40, 450, 340));
    Select({target});
    // Read after the target is made and selected, so the difference counts only what the
    // replacement writes.
    const Integer at = Stack().Index();
    ASSERT_TRUE(Insert(PngBytes(c.W, c.H, Qt::green), QStringLiteral("image.png"), true));
    EXPECT_EQ(Selected(), target);
    EXPECT_EQ(target->Position(), TPointF(50, 40));
    EXPECT_EQ(target->Size(), TSizeF(400, 300));
    EXPECT_EQ(target->OrgBitmapRect(), TRect(0, 0, c.W, c.H));
    EXPECT_EQ(target->ImageCliprect(), c.Clip);
    if (!c.Clip.IsEmpty()) {
      // The displayed bitmap holds just the cropped part, while OrgBitmapRect still spans the
      // whole picture. The float width is rounded to compare it with whole pixels.
      EXPECT_EQ(target->Bitmap()->Width(), std::lround(c.Clip.Width()));
    }
    EXPECT_EQ(Stack().Index(), at + 2);
    // A single Undo must bring back both the old picture and its missing crop; restoring one
    // without the other would show the wrong part.
    Stack().Undo();
    EXPECT_EQ(target->OrgBitmapRect(), TRect(0, 0, 400, 300));
    EXPECT_TRUE(target->ImageCliprect().IsEmpty());
    Drop(target);
  }
}

// Effects are kept in pixel positions of the picture, so they carry over only when the new one has
// exactly the same size. One pixel more in width, 401 instead of 400, is enough to drop them.
TEST_F(PicturesTest, AReplacementOfTheSamePixelSize_KeepsTheEffects_AnotherSizeDropsThem) {
  DropPlaceholder();
  for (const auto& [w, kept] : {std::pair{400, true}, std::pair{401, false}}) {
    SCOPED_TRACE(w);
    TVEKImage* target = Picture(PngBytes(400, 300, Qt::blue), TRectF(0, 0, 400, 300));
    auto* effect = new TVEKImageEffect;
    effect->EffectKind = TVEKImageEffect::TEffectKind::Invert;
    // The region covers the pixel (50, 50) that is read after the replacement.
    effect->EffectBounds = TRect(0, 0, 100, 100);
    target->AddImageEffect(effect);
    target->UpdateImageEffects(false);
    Select({target});
    ASSERT_TRUE(Insert(PngBytes(w, 300, Qt::white), QStringLiteral("image.png"), true));
    EXPECT_EQ(target->ImageEffects().size(), kept ? 1 : 0);
    // Inverted white is black where the kept effect works.
    EXPECT_EQ(qRed(target->Bitmap()->Image().pixel(50, 50)) < 20, kept);
    Drop(target);
  }
}

// A failed replacement differs from a failed new picture: it returns false and changes nothing
// visible, yet two records are on the stack afterwards.
TEST_F(PicturesTest, AReplacementThatDoesNotDecode_KeepsTheOldPicture_AndStillWritesOneStep) {
  DropPlaceholder();
  TVEKImage* target = Picture(PngBytes(400, 300, Qt::blue), TRectF(0, 0, 200, 300));
  // A crop is set beforehand, so the test also notices if the failed attempt clears or recomputes
  // it.
  target->SetImageCliprect(TRectF(100, 0, 300, 300));
  target->UpdateCliprect(false);
  const QByteArray before = target->ImageData()->Bytes();
  Select({target});
  const Integer records = Stack().RecordCount();
  Responder.AnswerMessage(mr::Ok);
  EXPECT_FALSE(Insert(QByteArray("nothing to see"), QStringLiteral("image.png"), true));
  EXPECT_EQ(target->ImageData()->Bytes(), before);
  EXPECT_EQ(target->Size(), TSizeF(200, 300));
  EXPECT_EQ(target->ImageCliprect(), TRectF(100, 0, 300, 300));
  EXPECT_EQ(Stack().RecordCount(), records + 2);
  ASSERT_EQ(Responder.Messages.size(), 1u);
  EXPECT_EQ(Responder.Messages[0].Text, QStringLiteral("Could not open image file image.png"));
}

TEST_F(PicturesTest, APlaceholderFilledFromTheDialog_TakesThePicturesSize_AndTheCanvasFollows) {
  TVEKImage* placeholder = Placeholder();
  ASSERT_NE(placeholder, nullptr);
  ASSERT_TRUE(placeholder->OrgBitmapRect().IsEmpty());
  Select({placeholder});
  // The default is set apart from the canvas width of 800, so the suggested number shows which of
  // the two the dialog was given.
  Userdata->CanvasDefWidth = 500;
  AnswerResize(0);
  OpenFromDialog(WriteFile(QStringLiteral("screen.png"), PngBytes(2000, 1000)), true);
  ASSERT_EQ(Responder.OpenRequests.size(), 1u);
  // The filter depends on what is being replaced: a bitmap object is offered bitmap formats only,
  // with no SVG.
  EXPECT_EQ(Responder.OpenRequests[0].Filter, QStringLiteral("Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp"));
  // The question's width is the default canvas width, not the canvas's 800 nor the object's.
  EXPECT_EQ(AskedWidth, QStringLiteral("500"));
  EXPECT_EQ(Selected(), placeholder);
  EXPECT_EQ(placeholder->OrgBitmapRect(), TRect(0, 0, 2000, 1000));
  // An ordinary replacement keeps the object's size and crops the picture. The empty placeholder
  // does the opposite: it takes the pixel size without a crop, and the frame and canvas grow with
  // it.
  EXPECT_EQ(placeholder->Size(), TSizeF(2000, 1000));
  EXPECT_TRUE(placeholder->ImageCliprect().IsEmpty());
  EXPECT_EQ(Canvas().Width(), 2000);
  EXPECT_EQ(Canvas().Height(), 1000);
  EXPECT_EQ(Frame()->Width(), 2000);
}

// An SVG is not cropped when replaced. The width of 300 stays, and the height follows the new
// proportions: 100x400 is 1:4, so it becomes 1200.
TEST_F(PicturesTest, AnSvgPictureIsReplacedByAnotherDocument_KeepingItsWidth) {
  DropPlaceholder();
  ASSERT_TRUE(Insert(Svg("300", "150"), QStringLiteral("icon.svg"), false));
  auto* svg = dynamic_cast<TVEKSvgImage*>(Selected());
  ASSERT_NE(svg, nullptr);
  Responder.AnswerOpen({true, WriteFile(QStringLiteral("tall.svg"), Svg("100", "400")), 1});
  W->Insertion().InsertImageFromFile(true, true);
  ASSERT_EQ(Responder.OpenRequests.size(), 1u);
  EXPECT_EQ(Responder.OpenRequests[0].Filter, QStringLiteral("Vector Images|*.svg"));
  EXPECT_EQ(Selected(), svg);
  EXPECT_NEAR(svg->Width(), 300, 1e-3);
  EXPECT_NEAR(svg->Height(), 1200, 1e-3);
}

// ---- The clipboard ----

TEST_F(PicturesTest, TheClipboardImage_ComesInAsPngWithItsAlpha_AndReplacesTheSelectedPicture) {
  DropPlaceholder();
  IClipboardService* clipboard = ClipboardService();
  // With no picture on the clipboard the command must simply do nothing, so this call has to come
  // before SetData.
  W->Insertion().PasteImage(false);
  EXPECT_TRUE(S().Objects().isEmpty());
  QImage picture(40, 20, QImage::Format_ARGB32);
  // A new QImage has undefined contents, so the left half must be filled before its alpha can be
  // checked.
  picture.fill(Qt::transparent);
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) picture.setPixel(x, y, qRgba(255, 0, 0, 128));
  TClipboardData data;
  data.Bitmap = picture;
  clipboard->SetData(data);
  W->Insertion().PasteImage(false);
  auto* image = dynamic_cast<TVEKImage*>(Selected());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ImageName(), QStringLiteral("image.png"));
  EXPECT_TRUE(IsPng(image->ImageData()->Bytes()));
  const QImage stored = Decoded(image->ImageData()->Bytes());
  EXPECT_EQ(qAlpha(stored.pixel(5, 5)), 0);
  EXPECT_NEAR(qAlpha(stored.pixel(30, 10)), 128, 1);

  // 80x40 has the same 2:1 proportions as the 40x20 object, so the object keeps its size while the
  // bitmap doubles.
  data.Bitmap = QImage::fromData(PngBytes(80, 40, Qt::green));
  clipboard->SetData(data);
  // The "Change Image" commands share one handler, which goes by the action passed to it, so the
  // right action object has to be looked up by name.
  W->Insertion().actImageModExecute(W->Action(QStringLiteral("actImageModClipboard")));
  EXPECT_EQ(Selected(), image);
  EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, 80, 40));
  EXPECT_EQ(image->Size(), TSizeF(40, 20));
}

// ---- The "Change Image" commands ----

TEST_F(PicturesTest, TheChangeImageCommands_WorkOnExactlyOneSelectedPicture) {
  DropPlaceholder();
  TVEKImage* a = Picture(PngBytes(40, 30), TRectF(0, 0, 40, 30));
  TVEKImage* b = Picture(PngBytes(40, 30), TRectF(50, 0, 90, 30));
  Select({a, b});
  // No dialog answer is queued here, because with two pictures selected none may be opened.
  W->Insertion().actImageModExecute(W->Action(QStringLiteral("actImageModFile")));
  EXPECT_TRUE(Responder.OpenRequests.empty());
  Select({a});
  // The first field is false for a cancelled dialog; the picture must then stay as it was.
  Responder.AnswerOpen({false, {}, 1});
  W->Insertion().actImageModExecute(W->Action(QStringLiteral("actImageModFile")));
  ASSERT_EQ(Responder.OpenRequests.size(), 1u);
  EXPECT_EQ(Responder.OpenRequests[0].Filter, QStringLiteral("Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp"));
  EXPECT_EQ(a->OrgBitmapRect(), TRect(0, 0, 40, 30));
}

TEST_F(PicturesTest, TheStartFolderIsTheLastPictureFolder_ElseTheLastOpenFolder_WhenThey) {
  // Only these two folders are created. "/gone" is left out on purpose, as a remembered folder
  // that no longer exists must be passed over.
  const QString pictures = Dir + QStringLiteral("/pictures"), opened = Dir + QStringLiteral("/opened");
  QDir().mkpath(pictures);
  QDir().mkpath(opened);
  const struct {
    QString Picture, Open, Expected;
  } cases[] = {
      {pictures, opened, pictures},
      {Dir + QStringLiteral("/gone"), opened, opened},
      {QString(), Dir + QStringLiteral("/gone"), QString()},
  };
  for (const auto& c : cases) {
    Userdata->LastPictureFolder = c.Picture;
    Userdata->LastOpenFolder = c.Open;
    // The dialog is cancelled each time, so the command cannot overwrite the remembered folder
    // that the check after it reads.
    Responder.AnswerOpen({false, {}, 1});
    W->Insertion().InsertImageFromFile(false, true);
    EXPECT_EQ(Responder.OpenRequests.back().InitialDir, c.Expected);
    // A cancelled dialog changes nothing.
    EXPECT_EQ(Userdata->LastPictureFolder, c.Picture);
  }
}

// An unreadable file raises an exception that reaches the caller, unlike undecodable data, which
// ends in a message. The folder is remembered all the same, so it is stored before the reading is
// tried.
TEST_F(PicturesTest, AFileThatCannotBeRead_EndsTheCommandWithAnError) {
  Responder.AnswerOpen({true, Dir + QStringLiteral("/missing.png"), 1});
  EXPECT_THROW(W->Insertion().InsertImageFromFile(false, true), Exception);
  EXPECT_EQ(Userdata->LastPictureFolder, Dir);
}

// The typed width applies to the bitmap; the object shrinks only if it would otherwise be wider
// than the new bitmap. At 200 typed, an object 400 wide becomes 200x150, while one 150 wide stays
// at 150x112.5.
TEST_F(PicturesTest, APhysicalResize_ToTheSameSizeWritesNothing_ToHalfWritesOneStep) {
  DropPlaceholder();
  const struct {
    TRectF Bounds;
    int Typed;
    TRect Bitmap;
    TSizeF Size;
    int Records;
  } cases[] = {
      {TRectF(10, 10, 410, 310), 400, TRect(0, 0, 400, 300), TSizeF(400, 300), 0},
      // Wider than its new bitmap: it takes the bitmap's width.
      {TRectF(10, 10, 410, 310), 200, TRect(0, 0, 200, 150), TSizeF(200, 150), 2},
      // Not wider: it keeps its size.
      {TRectF(10, 10, 160, 122.5f), 200, TRect(0, 0, 200, 150), TSizeF(150, 112.5f), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    TVEKImage* image = Picture(Encode(Quadrants(400, 300), "PNG"), c.Bounds);
    Select({image});
    const Integer at = Stack().Index();
    AnswerResize(c.Typed);
    W->Insertion().actImageModExecute(W->Action(QStringLiteral("actImageModSize")));
    // The dialog is the same as for a large new picture, but here the user asked for the resize
    // and the warning is left out.
    EXPECT_FALSE(BandShown);
    EXPECT_EQ(image->OrgBitmapRect(), c.Bitmap);
    EXPECT_EQ(Decoded(image->ImageData()->Bytes()).size(), QSize(c.Bitmap.Width(), c.Bitmap.Height()));
    EXPECT_EQ(image->Size(), c.Size);
    EXPECT_EQ(image->Position(), TPointF(10, 10));
    EXPECT_EQ(Stack().Index(), at + c.Records);
    // Undo is called only where a step was written; otherwise it would take back something older
    // or nothing at all.
    if (c.Records) {
      Stack().Undo();
      EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, 400, 300));
    }
    Drop(image);
  }
}

// The crop and the effect bounds are both in pixels of the whole picture, so both must shrink by
// the same factor as the bitmap. Otherwise another part of the picture would show, or the effect
// would sit elsewhere.
TEST_F(PicturesTest, APhysicalResize_ScalesTheCropAndTheEffectRegionsWithThePicture) {
  DropPlaceholder();
  TVEKImage* image = Picture(Encode(Quadrants(400, 300), "PNG"), TRectF(0, 0, 200, 150));
  image->SetImageCliprect(TRectF(200, 0, 400, 150));  // the green quadrant
  auto* effect = new TVEKImageEffect;
  effect->EffectKind = TVEKImageEffect::TEffectKind::Invert;
  // This is the left half of the crop, given from the corner of the whole picture and not from
  // that of the crop.
  effect->EffectBounds = TRect(200, 0, 300, 150);
  image->AddImageEffect(effect);
  image->RebuildBitmap();
  ASSERT_EQ(image->Bitmap()->Width(), 200);
  Select({image});
  // The typed width is that of the visible part. It goes from 200 to 100, so the whole picture is
  // halved from 400x300 to 200x150.
  AnswerResize(100);
  W->Insertion().actImageModExecute(W->Action(QStringLiteral("actImageModSize")));
  EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, 200, 150));
  EXPECT_EQ(image->ImageCliprect(), TRectF(100, 0, 200, 75));
  EXPECT_EQ(image->ImageEffects().first()->EffectBounds, TRect(100, 0, 150, 75));
  // These are ASSERTs because the pixels read below must lie inside the bitmap.
  ASSERT_EQ(image->Bitmap()->Width(), 100);
  ASSERT_EQ(image->Bitmap()->Height(), 75);
  // Still the green quadrant, its left half inverted (magenta), cropped once.
  EXPECT_TRUE(Near(image->Bitmap()->Image().pixel(20, 30), qRgb(255, 0, 255)));
  // The inverted part is now 50 pixels wide, so x = 20 falls inside it and x = 80 outside.
  EXPECT_TRUE(Near(image->Bitmap()->Image().pixel(80, 30), qRgb(0, 255, 0)));
  EXPECT_EQ(image->Size(), TSizeF(100, 75));
}

// With an empty bitmap there is no size to change, so the command must end before the dialog and
// leave the undo stack alone.
TEST_F(PicturesTest, APictureWithoutPixels_IsNotResized) {
  TVEKImage* placeholder = Placeholder();
  ASSERT_NE(placeholder, nullptr);
  Select({placeholder});
  const Integer records = Stack().RecordCount();
  W->Insertion().actImageModExecute(W->Action(QStringLiteral("actImageModSize")));
  EXPECT_TRUE(Responder.Modals.empty());
  EXPECT_EQ(Stack().RecordCount(), records);
}

TEST_F(PicturesTest, AnEditStartedOnAPictureWithoutData_AsksForAPictureForIt) {
  TVEKImage* placeholder = Placeholder();
  ASSERT_NE(placeholder, nullptr);
  Select({placeholder});
  Responder.AnswerOpen({true, WriteFile(QStringLiteral("shot.png"), PngBytes(300, 200)), 1});
  // Sends the view action directly, standing in for the selection that reports an edit without a
  // bitmap. The window must answer by opening the same dialog as for a replacement.
  W->DoViewAction(View->Selector, TSelectionAction::NoBitmapToEdit, TPoint());
  ASSERT_EQ(Responder.OpenRequests.size(), 1u);
  EXPECT_EQ(Responder.OpenRequests[0].Filter, QStringLiteral("Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp"));
  EXPECT_EQ(placeholder->OrgBitmapRect(), TRect(0, 0, 300, 200));
  EXPECT_EQ(placeholder->Size(), TSizeF(300, 200));
  // The canvas follows the filled placeholder downwards too, here from 800 to 300.
  EXPECT_EQ(Canvas().Width(), 300);
}

// ---- Looked at under X11 ----

class PicturesX11 : public PicturesTest {
 protected:
  // Runs the fixture with the real Qt clipboard in place of the one the base tests use. The
  // installed service is handed back by the call and kept, so that TearDown can restore it.
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    PicturesTest::SetUp();
    FOldService = InstallClipboardService(std::make_unique<TQtClipboardService>());
  }
  void TearDown() override {
    // TearDown runs even when SetUp has skipped the test. Nothing was set up then, so nothing may
    // be taken down.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    // Taking the selection back ends the xclip that serves it.
    QGuiApplication::clipboard()->setText(QStringLiteral("done"));
    InstallClipboardService(std::move(FOldService));
    PicturesTest::TearDown();
  }
  // The folder lies beside the test program. The screenshots are not compared with anything; they
  // are there to be looked at.
  static QString ShotDir() {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/x11/screenshots");
    QDir().mkpath(dir);
    return dir;
  }
  // xclip owns the clipboard with the file as "image/png", as another program would; true once the
  // editor's side sees the picture.
  bool OfferOnXClipboard(const QString& pngPath) {
    QFile file(pngPath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    QProcess xclip;
    // xclip leaves a process in the background to serve the selection. With its output sent to the
    // null device, that process holds no pipe to the test.
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                                          QStringLiteral("image/png"), QStringLiteral("-i"), pngPath});
      if (!xclip.waitForFinished(10000) || xclip.exitCode() != 0) return false;
    QElapsedTimer wait;
    wait.start();
    // Events must be processed while waiting, or Qt would not learn of the new clipboard owner.
    // After ten seconds the wait is given up and false is returned.
    while (wait.elapsed() < 10000) {
      QCoreApplication::processEvents();
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      // The first process may end before the served one has the selection: the bytes tell.
      if (data && data->formats().contains(QStringLiteral("image/png")) && data->data(QStringLiteral("image/png")) == bytes)
        return true;
      QThread::msleep(20);
    }
    return false;
  }
  void Show() {
    W->resize(1100, 720);
    W->show();
    // Lets the window lay itself out and paint before a test takes a picture of it.
    QApplication::processEvents();
  }

 private:
  std::unique_ptr<IClipboardService> FOldService;
};

TEST_F(PicturesX11, TheXClipboardsPngKeepsItsAlpha_AndReplacesTheSelectedPicture) {
  DropPlaceholder();
  QImage picture(60, 40, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  for (int y = 0; y < 40; ++y)
    for (int x = 30; x < 60; ++x) picture.setPixel(x, y, qRgba(0, 0, 255, 100));
  // The picture passes through another process as PNG, so this checks that the alpha survives the
  // real clipboard, not just the service interface.
  ASSERT_TRUE(OfferOnXClipboard(WriteFile(QStringLiteral("alpha.png"), Encode(picture, "PNG"))));
  W->Insertion().PasteImage(false);
  auto* image = dynamic_cast<TVEKImage*>(Selected());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, 60, 40));
  const QImage stored = Decoded(image->ImageData()->Bytes());
  EXPECT_EQ(qAlpha(stored.pixel(10, 20)), 0);
  EXPECT_NEAR(qAlpha(stored.pixel(45, 20)), 100, 1);
  // The tolerance allows for rounding in the colour of half-transparent pixels.
  EXPECT_NEAR(qBlue(stored.pixel(45, 20)), 255, 2);

  ASSERT_TRUE(OfferOnXClipboard(WriteFile(QStringLiteral("wide.png"), Encode(Quadrants(240, 80), "PNG"))));
  W->Insertion().actImageModExecute(W->Action(QStringLiteral("actImageModClipboard")));
  EXPECT_EQ(Selected(), image);
  EXPECT_EQ(image->OrgBitmapRect(), TRect(0, 0, 240, 80));
  EXPECT_EQ(image->Size(), TSizeF(60, 40));
  // The object is 60x40, that is 3:2. From 240x80 the full height allows a width of 120, and half
  // of the other 120 is cut from each side, giving 60 to 180.
  EXPECT_EQ(image->ImageCliprect(), TRectF(60, 0, 180, 80));
}

TEST_F(PicturesX11, TheResizeQuestionWithItsBand_AndAPictureCutToItsProportions) {
  // The dialog is opened directly on a plain bitmap, with no insert command behind it, since only
  // its looks matter here.
  TBitmap large(4000, 3000);
  large.Clear(0xFF3070C0);
  TFrmResizeImage dialog;
  dialog.Init(&large, TRectF(0, 0, 800, 600), true);
  dialog.show();
  QApplication::processEvents();
  // This grabs the window from the screen itself, so the dialog must be shown and painted first.
  EXPECT_TRUE(dialog.screen()->grabWindow(dialog.winId()).save(ShotDir() + QStringLiteral("/resize_image.png")));
  dialog.hide();

  DropPlaceholder();
  TVEKImage* target = Picture(Encode(Quadrants(400, 300), "PNG"), TRectF(40, 40, 440, 340));
  Show();
  Select({target});
  View->IntoView(nullptr, true, true, true, false);
  QApplication::processEvents();
  EXPECT_TRUE(W->grab().save(ShotDir() + QStringLiteral("/replace_before.png")));
  // 16:9 with a round disc in the middle and black bands at the sides: the 4:3 cut keeps the disc round
  // and leaves the bands out.
  QImage wide(1600, 900, QImage::Format_RGB32);
  wide.fill(QColor(240, 150, 40));
  {
    // The inner block ends the painter before the image is encoded; an image should not be read
    // while a painter is still active on it.
    QPainter p(&wide);
    // The black bands cover exactly the columns that the 4:3 cut removes, 0 to 200 and 1400 to
    // 1600, so any black at the sides means a wrong crop.
    p.fillRect(0, 0, 200, 900, Qt::black);
    p.fillRect(1400, 0, 200, 900, Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(800, 450), 400, 400);
  }
  ASSERT_TRUE(Insert(Encode(wide, "PNG"), QStringLiteral("image.png"), true));
  QApplication::processEvents();
  EXPECT_TRUE(W->grab().save(ShotDir() + QStringLiteral("/replace_after.png")));
  EXPECT_EQ(target->ImageCliprect(), TRectF(200, 0, 1400, 900));
  const QImage shown = target->Bitmap()->Image();
  // The displayed bitmap starts at column 200 of the picture. Its x = 2 is therefore column 202,
  // just past the black band, and x = 600 is column 800, the middle of the disc.
  EXPECT_TRUE(Near(shown.pixel(2, 450), qRgb(240, 150, 40)));
  EXPECT_TRUE(Near(shown.pixel(600, 450), qRgb(255, 255, 255)));
}

}  // namespace

namespace {

// A screenshot is cropped and saved as a bitmap: the file holds the cropped picture, and one undo brings
// back both the whole picture and the canvas it filled. A picture that does not fill the canvas is cropped
// alone.
TEST_F(PicturesTest, ACroppedScreenshotCropsTheCanvas_SoThatTheSavedBitmapIsTheCroppedPicture) {
  const QString file = WriteFile(QStringLiteral("screen.png"), PngBytes(200, 100));
  // Opens the file as if it had been given at program start. It gets its own tab, so the test
  // works with the current view and not with the fixture's View.
  W->InstanceStarted(nullptr, {file});
  TfrmVIEW* view = W->CurrentView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Filename(), file);
  TVEKObject* frame = view->CNV->Frames().first();
  TVEKImage* shot = nullptr;
  for (TVEKObject* o : ChildObjects(*frame))
    if (auto* image = dynamic_cast<TVEKImage*>(o)) shot = image;
  ASSERT_NE(shot, nullptr);
  // The canvas must be exactly as large as the picture, since that is the case in which a crop
  // also cuts the canvas.
  ASSERT_FLOAT_EQ(frame->Width(), 200);
  TVEKSelection& s = *view->Selector;
  // Crops the way a user does, through the image editor: select, start the edit, set the
  // rectangle, mark it as changed and end with the changes kept. A failed ASSERT leaves only this
  // lambda, not the test.
  const auto crop = [&](TVEKImage* picture, const TRectF& pixels) {
    s.ClearSelection(true);
    s.AddOrRemoveObject(picture, false);
    s.StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    auto* editor = dynamic_cast<TVEKImageEditor*>(s.Editor());
    ASSERT_NE(editor, nullptr);
    editor->SetClipRect(pixels);
    editor->SetAnyChanges();
    s.EndEdit(true);
  };
  const Integer records = s.UndoStack()->Index();
  // The rectangle runs from 20 to 120 and from 10 to 60, so 100x50 pixels remain. The picture must
  // also move to the canvas corner, or the saved file would have an empty margin.
  crop(shot, TRectF(20, 10, 120, 60));
  EXPECT_FLOAT_EQ(frame->Width(), 100);
  EXPECT_FLOAT_EQ(frame->Height(), 50);
  ExpectAt(shot, 0, 0);
  EXPECT_FLOAT_EQ(shot->Width(), 100);
  ASSERT_TRUE(W->Documents().SaveView(view, false));
  // The file is read back from disk, which checks what was saved and not just what the view shows.
  EXPECT_EQ(QImage(file).size(), QSize(100, 50));

  W->Action(QStringLiteral("actUndo"))->trigger();
  // One Undo must bring the stack back to where it was before the crop, so the picture and the
  // canvas have to be changed in the same step.
  EXPECT_EQ(s.UndoStack()->Index(), records);
  EXPECT_FLOAT_EQ(frame->Width(), 200);
  EXPECT_FLOAT_EQ(frame->Height(), 100);
  EXPECT_FLOAT_EQ(shot->Width(), 200);

  // A smaller picture on the canvas: its crop leaves the canvas alone.
  auto* small = new TVEKImage(view->CNV);
  small->SetParent(frame);
  TMemoryStream bytes(PngBytes(40, 40));
  small->LoadFromStream(bytes, QStringLiteral("small.png"));
  // At 40x40 on a 200x100 canvas this picture does not fill it, so cropping it to 20x20 must
  // change the picture alone.
  small->SetBounds(10, 10, 40, 40);
  crop(small, TRectF(0, 0, 20, 20));
  EXPECT_FLOAT_EQ(frame->Width(), 200);
  EXPECT_FLOAT_EQ(frame->Height(), 100);
  EXPECT_FLOAT_EQ(small->Width(), 20);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
  TComponent::FlushReleased();
}

}  // namespace
