// Our own standalone SVG read back: a canvas written, read and written again gives the same document;
// every sample canvas settles after one read (the second and third documents are equal) and its CSS
// does not grow.

#include "svg_test_support.h"

#include "engine/format/project_reader.h"
#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/custom_shape.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/canvas_config.h"
#include "engine/model/spotlight.h"
#include "platform/bitmap.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "tools/sample_callouts.h"
#include "tools/sample_lines.h"
#include "tools/sample_media.h"
#include "tools/sample_shapes.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace svgtest;

namespace {

// The options the editor saves with.
void SaveOptions(TVEKExporter& e) {
  // The same setter goes into every write in these tests, so when two documents differ the cause
  // lies in what the read left in the canvas and not in the options.
  e.ExportHtmlPlaintext = false;
  e.ExportImagesBase64 = true;
  e.ExportShadows = true;
  e.ExportVEKAttributes = true;
  e.SetSVGMaxImgSizeMultiplicator(4.0f);
}

// The document read into a new canvas; nullptr when the read fails.
std::unique_ptr<TVEKCanvas> ReadBack(const QByteArray& ASvg) {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  // The reader works straight on the canvas and is deleted by hand. Both results are copied into
  // locals first, because the drop list cannot be asked for once the reader is gone.
  auto* reader = new TVEKReader(canvas.get());
  TMemoryStream in(ASvg);
  const bool ok = reader->LoadFromSVG(in, QStringLiteral("/nonexistent/read.svg"));
  // A load that succeeds can still have taken the document for a foreign SVG. That counts as a
  // failure here, since the documents handed in are ones our own exporter wrote.
  const bool foreign = reader->ReadDrops().Contains(TReadProp::ForeignSVG);
  delete reader;
  if (!ok || foreign) return nullptr;
  return canvas;
}

// The first line where two documents differ, for the failure message.
QString FirstDifference(const QByteArray& a, const QByteArray& b) {
  // Only CRLF splits a line, so text holding bare line feeds stays together as one entry and is
  // reported as one line.
  const QStringList la = QString::fromUtf8(a).split(QStringLiteral("\r\n")), lb = QString::fromUtf8(b).split(QStringLiteral("\r\n"));
  // Runs to the end of the longer document. A line missing from the shorter one is compared as an
  // empty string, so extra text at the end is still found.
  for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
    const QString x = i < la.size() ? la[i] : QString(), y = i < lb.size() ? lb[i] : QString();
    // Lines are cut to 600 characters because embedded base64 pictures make them very long. The
    // two texts go in through one arg call, so a percent sign and digit inside the first is not
    // taken as the place for the second.
    if (x != y) return QStringLiteral("line %1:\n  %2\n  %3").arg(i + 1).arg(x.left(600), y.left(600));
  }
  // Empty does not prove equality: a single extra CRLF at the end yields an empty line that
  // matches the missing one. Callers therefore compare the bytes themselves and use this only for
  // the message.
  return QString();
}

// Counts direct children only, so a group is one object whatever it holds. Audio objects are left
// out by class name.
int Count(const TControl& AParent) {
  int n = 0;
  for (const TVEKObject* o : ChildObjects(AParent))
    if (o->ClassName() != QLatin1String("TVEKAudio")) ++n;
  return n;
}

// The item is added before it is returned, and callers set its values afterwards through the
// pointer. That works because the values are needed only when the canvas is written later.
TVEKAnimationItem* Item(TVEKObject& AObject, TAnimationScope AScope, TAnimationKind AKind, const char* ATrigger = "") {
  auto* item = new TVEKAnimationItem;
  item->Scope = AScope;
  item->Kind = AKind;
  item->Trigger = QLatin1String(ATrigger);
  item->Duration = 0.5f;
  AObject.AddAnimationItem(item);
  return item;
}

// Objects whose document reads back to themselves: shapes and callouts without text, lines, spotlights,
// markers, pictures plain, cropped and bordered, a group, and the nine kinds the property carries.
std::unique_ptr<TVEKCanvas> ExactCanvas() {
  using namespace sample;
  auto canvas = NewCanvas(800, 600);
  TVEKCanvas* c = canvas.get();
  TVEKFrame* frame = FirstFrame(*c);
  c->Config()->MetaTitle = QStringLiteral("Round & trip");
  c->Config()->MetaDescription = QStringLiteral("Every class that comes back as it was");
  c->Config()->AutosizeOnSave = true;
  c->SetBackgroundColor(0xFF336699);

  // The order in which shapes and pictures are added matters: the test looks for Shape2 with the
  // gradient, Shape4 with the picture pattern, and Image2 and Image3 with clips. An object of the
  // same class inserted earlier would shift those numbers.
  TVEKShape* rect = AddPathShape(c, frame, new TRectangle(), 10, 10, 100, 60);
  rect->SetFillColor(0x80FF0000);
  rect->SetFillType(TVEKCustomShape::TFillType::Color);
  TVEKShape* ellipse = AddPathShape(c, frame, new TEllipse(), 120, 10, 80, 60);
  ellipse->SetFillColor(0xFF20A040);
  // The two gradient colours differ only in their alpha byte, 0xFF against 0x40, so losing the
  // opacity of one stop would change the second document.
  ellipse->SetFillColor2(0x4020A040);
  ellipse->SetFillGradientDirection(135);
  ellipse->SetFillType(TVEKCustomShape::TFillType::GradientLinear);
  TVEKShape* rounded = AddPathShape(c, frame, Rounded(8), 210, 10, 90, 60);
  rounded->SetFillType(TVEKCustomShape::TFillType::GradientRadial);
  rounded->Stroke()->SetDash(TStrokeDash::Dash);
  TVEKShape* star = AddPathShape(c, frame, Star(), 310, 10, 100, 90);
  LoadSamplePicture(star);
  star->Stroke()->SetDash(TStrokeDash::Dot);
  star->Stroke()->SetColor(0x80202020);

  AddCallout(c, frame, 430, 10, 120, 60, new TRectangle(), QString(), 0xFFFFE080)->SetPointerPoint(0, TPointF(60, 110));
  AddCallout(c, frame, 560, 10, 120, 60, new TEllipse(), QString(), 0xFFE0FFE0);

  using S = TVEKLine::TLineStyle;
  using C = TVEKLine::TLineCap;
  using Z = TVEKLine::TLineCapSize;
  // Between them the three lines use three styles, three cap sizes and five cap kinds.
  AddLine(c, frame, 10, 130, 200, 0, S::lsCurved, C::lcNone, C::lcArrow, Z::lcsDefault, 0xFF202020);
  AddLine(c, frame, 10, 170, 200, -30, S::lsBent, C::lcCircle, C::lcSquare, Z::lcsLarge, 0xFFD03030);
  TVEKLine* zigzag = AddLine(c, frame, 10, 230, 200, 14, S::lsZigzag, C::lcDiamond, C::lcArrow, Z::lcsSmall, 0xFF3050D0);
  zigzag->Stroke()->SetDash(TStrokeDash::Dash);

  auto* spot = new TVEKSpotlight(c);
  spot->SetParent(frame);
  spot->SetBounds(250, 130, 200, 120);
  spot->SetShape(new TEllipse());
  spot->SetSpotlightCenter(TPointF(100, 60));
  spot->SetSpotlightSize(TPointF(50, 40));
  spot->SetFillColor(0x80000000);
  spot->SetFillType(TVEKCustomShape::TFillType::Color);
  spot->Changed(spot);
  auto* marker = new TVEKMarker(c);
  marker->SetParent(frame);
  marker->SetBounds(470, 130, 160, 30);
  marker->SetShape(new TRectangle());
  marker->Stroke()->SetKind(TBrushKind::Solid);
  marker->Stroke()->SetThickness(4);

  const QByteArray photo = SamplePhoto(320, 200);
  AddPicture<TVEKImage>(c, frame, photo, QStringLiteral("photo.png"), 10, 300, 160, 100);
  auto* cropped = AddPicture<TVEKImage>(c, frame, photo, QStringLiteral("photo.png"), 180, 300, 120, 100);
  cropped->SetImageCliprect(TRectF(40, 20, 280, 220));
  cropped->RebuildBitmap();
  auto* bordered = AddPicture<TVEKImage>(c, frame, SamplePhoto(200, 100), QStringLiteral("other.png"), 310, 300, 200, 100);
  bordered->Stroke()->SetKind(TBrushKind::Solid);
  bordered->Stroke()->SetColor(0xFF203040);
  bordered->Stroke()->SetThickness(4);
  bordered->SetImageBorderRadius(6);

  TVEKShape* a = AddPathShape(c, frame, new TRectangle(), 550, 300, 60, 40);
  TVEKShape* b = AddPathShape(c, frame, new TEllipse(), 620, 310, 60, 40);
  QList<TVEKObject*> members{a, b};
  c->GroupObjects(members);

  // The nine kinds, each with its values.
  Item(*rect, TAnimationScope::FrameIn, TAnimationKind::MoveBy)->Value1 = 20;
  Item(*rect, TAnimationScope::FrameOut, TAnimationKind::Hide);
  // Only Value1 is set, and the second value is written as zero: this item becomes "scale(1.2 0)",
  // as the move by 20 becomes "move(20 0)".
  Item(*ellipse, TAnimationScope::Hover, TAnimationKind::ScaleBy)->Value1 = 1.2f;
  Item(*ellipse, TAnimationScope::Hover, TAnimationKind::RotateBy, "*")->Value1 = 45;
  TVEKAnimationItem* fill = Item(*rounded, TAnimationScope::Click, TAnimationKind::FillColor);
  fill->Value1 = 1;
  // An opaque colour is written without its alpha byte, so 0xFF112233 gives "fill(1 #112233)". The
  // stroke item below keeps its alpha, 0x80445566 giving "#80445566".
  fill->Value3 = Integer(0xFF112233);
  TVEKAnimationItem* stroke = Item(*rounded, TAnimationScope::Click, TAnimationKind::StrokeColor, "Shape1");
  stroke->Value1 = 1;
  stroke->Value2 = 3;
  stroke->Value3 = Integer(0x80445566);
  stroke->RepeatAni = true;
  Item(*star, TAnimationScope::Hover, TAnimationKind::Opacity)->Value1 = 0.5f;
  Item(*star, TAnimationScope::FrameIn, TAnimationKind::Show)->StartWithPrev = true;
  TVEKAnimationItem* text = Item(*spot, TAnimationScope::Hover, TAnimationKind::TextColor);
  text->Value3 = Integer(0xFF00FF00);
  text->ReverseAni = true;
  return canvas;
}

}  // namespace

// Stricter than the sample canvas test: the very first read must already give the same bytes, with
// no settling round allowed.
TEST(SvgRoundTripExact, CanvasOfEveryCarriedClass_Should_ComeBackToTheSameDocument) {
  auto canvas = ExactCanvas();
  const QByteArray first = WriteSvg(*canvas, SaveOptions, true);
  auto read = ReadBack(first);
  ASSERT_TRUE(read);
  const QByteArray second = WriteSvg(*read, SaveOptions, true);
  // Compared inside EXPECT_TRUE so that a failure prints the first differing line instead of two
  // whole documents.
  EXPECT_TRUE(first == second) << qPrintable(FirstDifference(first, second));
  // What the document holds, so that an equal pair of documents shows each piece came back.
  for (const char* piece : {"Image2:clippath", "Image3:clipshape", "Shape4:pattern", "Shape2:gradient", "--mvl-pointers:",
                            "fill(1 #112233)", "stroke(1 3 #80445566 repeat)", "text(#00FF00 reverse)", "opacity(0.5)",
                            "move(20 0)", "hide()", "rotate(45deg)", "scale(1.2 0)", "show()", "--mvl-border-radius:6;"})
    EXPECT_TRUE(first.contains(piece)) << piece;
  // The title holds an ampersand, which must be escaped in the document and come back as the plain
  // character.
  EXPECT_EQ(read->Config()->MetaTitle, QStringLiteral("Round & trip"));
  EXPECT_TRUE(read->Config()->AutosizeOnSave);
  EXPECT_EQ(read->BackgroundColor(), 0xFF336699u);
}

class SvgRoundTrip : public testing::TestWithParam<TVariant> {};

// The first and second documents are deliberately not compared, as the first read may still change
// something. From the second on, nothing may move.
TEST_P(SvgRoundTrip, SampleCanvas_Should_SettleAfterOneRead) {
  auto canvas = SampleCanvas(GetParam());
  const QByteArray first = WriteSvg(*canvas, SaveOptions, true);
  auto second = ReadBack(first);
  ASSERT_TRUE(second);
  const QByteArray secondSvg = WriteSvg(*second, SaveOptions, true);
  auto third = ReadBack(secondSvg);
  ASSERT_TRUE(third);
  const QByteArray thirdSvg = WriteSvg(*third, SaveOptions, true);
  EXPECT_TRUE(secondSvg == thirdSvg) << qPrintable(FirstDifference(secondSvg, thirdSvg));
  // Measured against the original canvas and not the second one, so rules added by either of the
  // two reads are caught.
  EXPECT_EQ(third->CSS()->Text(), canvas->CSS()->Text());
  EXPECT_EQ(Count(*FirstFrame(*third)), Count(*FirstFrame(*canvas))) << "objects of the frame";
}

INSTANTIATE_TEST_SUITE_P(Variants, SvgRoundTrip, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<TVariant>& info) { return std::string(VariantName(info.param)); });

TEST(SvgRoundTripExact, GeneratedRules_Should_FollowOneMarkerAndNeverGrow) {
  auto canvas = NewCanvas(200, 100);
  // The CRLF, the tab and the empty rule are there so that a reader that reformats the stylesheet
  // fails the text comparison.
  canvas->CSS()->SetText(QStringLiteral("a { color:red }\r\n\tb { }"));
  TVEKShape* s = sample::AddPathShape(canvas.get(), FirstFrame(*canvas), new TRectangle(), 10, 10, 50, 40);
  const QByteArray plain = WriteSvg(*canvas, SaveOptions);
  EXPECT_FALSE(plain.contains("generated rules")) << "no rules were made";
  Item(*s, TAnimationScope::Hover, TAnimationKind::ScaleBy)->Value1 = 2;
  QByteArray svg = WriteSvg(*canvas, SaveOptions);
  // Each round reads the previous round's output. If generated rules stayed in the canvas's own
  // CSS after a read, the next write would add another block: the marker count would reach 2 and
  // the CSS text would differ.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(svg.count("/* mvl: generated rules */"), 1) << round;
    auto read = ReadBack(svg);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->CSS()->Text(), canvas->CSS()->Text()) << round;
    const QByteArray again = WriteSvg(*read, SaveOptions);
    EXPECT_TRUE(again == svg) << qPrintable(FirstDifference(svg, again));
    svg = again;
  }
}

TEST(SvgRoundTripExact, ScriptLinks_Should_KeepTheirTextThroughSaves) {
  // The first two links differ only in the closing semicolon and must give the same onclick. In
  // the third, the apostrophe is escaped twice, by a backslash for the script string and as an
  // entity for the attribute, and its comma must not be taken for the one between the arguments of
  // window.open.
  const struct {
    const char* Href;
    const char* Target;
    const char* Onclick;
  } cases[] = {{"javascript:go()", "", "onclick=\"go();\""},
               {"javascript:go();", "", "onclick=\"go();\""},
               {"https://x.org/a,b'c", "_blank", "onclick=\"window.open('https://x.org/a,b\\&apos;c','_blank');\""}};
  for (const auto& c : cases) {
    auto canvas = NewCanvas(200, 100);
    TVEKShape* s = sample::AddPathShape(canvas.get(), FirstFrame(*canvas), new TRectangle(), 10, 10, 50, 40);
    s->SetHref(QString::fromUtf8(c.Href));
    s->SetHrefTarget(QLatin1String(c.Target));
    const QByteArray first = WriteSvg(*canvas, SaveOptions);
    EXPECT_TRUE(first.contains(c.Onclick)) << c.Href << "\n" << first.constData();
    auto read = ReadBack(first);
    ASSERT_TRUE(read);
    const QByteArray second = WriteSvg(*read, SaveOptions);
    EXPECT_TRUE(second.contains(c.Onclick)) << c.Href;
    auto again = ReadBack(second);
    ASSERT_TRUE(again);
    // Whole documents are compared only from the second write on; the first is checked for its
    // onclick alone.
    EXPECT_TRUE(WriteSvg(*again, SaveOptions) == second) << c.Href;
  }
}

// A picture drawn with its skew and a clip outline comes back with the outline in its own units, so
// that it is drawn and written as before; the outline beside it in the document is the skewed one.
TEST(SvgRoundTripExact, SkewedPictureWithAClipOutline_Should_KeepTheOutline) {
  auto canvas = NewCanvas(400, 300);
  TVEKCanvas* c = canvas.get();
  auto* picture = sample::AddPicture<TVEKImage>(c, FirstFrame(*c), sample::SamplePhoto(320, 200), QStringLiteral("photo.png"), 20, 20, 160, 100);
  TPathData oval;
  oval.AddEllipse(TRectF(0, 0, 100, 60));
  picture->SetImageClipShape(&oval);
  picture->SetSkewPoint(0, TPointF(20, 0));
  // Rebuilt after both the outline and the skew are set, because this bitmap is compared with that
  // of the picture read back.
  picture->RebuildBitmap();
  const QByteArray first = WriteSvg(*canvas, SaveOptions, true);
  auto read = ReadBack(first);
  ASSERT_TRUE(read);
  // The picture is found by name, so the name has to survive as well. A missing object or one of
  // another class gives null and stops the test.
  auto* back = dynamic_cast<TVEKImage*>(read->FindComponent(picture->Name()));
  ASSERT_TRUE(back);
  // The unskewed oval is expected point for point; taking the skewed outline from the document
  // would fail here.
  EXPECT_EQ(back->ImageClipShape().Data(), oval.Data());
  EXPECT_TRUE(back->Bitmap()->Image() == picture->Bitmap()->Image());
  const QByteArray second = WriteSvg(*read, SaveOptions, true);
  EXPECT_TRUE(first == second) << qPrintable(FirstDifference(first, second));
}
