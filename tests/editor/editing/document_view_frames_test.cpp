#include "editor/editing/document_view.h"

#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "platform/bitmap.h"
#include "platform/scroll_bar.h"
#include "platform/shapes.h"

#include "support/contrast.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <map>
#include <memory>

namespace {

struct TFramesFixture {
  std::unique_ptr<TfrmVIEW> View{TfrmVIEW::CreateSize(nullptr, 800, 600, 96, QString())};
  QStringList Selections;

  TFramesFixture() {
    View->SetBounds(0, 0, 1000, 800);
    View->OnSelectionChanged = [this](TComponent* sender, Word scope) {
      Selections.append(QStringLiteral("%1 %2").arg(sender == View.get() ? "view" : "other").arg(scope));
    };
  }
  TVEKCanvas& Canvas() { return *View->CNV; }
  TVEKFrame* Frame(const QString& name, TFmxObject* parent = nullptr) {
    auto* f = new TVEKFrame(View->CNV);
    f->SetName(name);
    f->SetParent(parent ? parent : View->CNV);
    f->SetBounds(0, 0, 200, 150);
    f->SetIsFrame(true);
    return f;
  }
  // Whether each frame in the list is enabled, as a word of 'e' and 'd'.
  // The selection reports of the view itself (the selection's own pass through as well).
  int ViewSelections() const { return int(Selections.filter(QStringLiteral("view")).size()); }
  QString States() {
    QString s;
    for (TVEKObject* f : Canvas().Frames()) s += f->Enabled() ? QLatin1Char('e') : QLatin1Char('d');
    return s;
  }
};

// What a paint in the live view gives a control: its opacity with its parents', dimmed while disabled.
float ShownOpacity(const TControl* c) { return c->LiveContext(nullptr).Opacity; }

}  // namespace

TEST(DocumentViewFrames, ShowingAFrame_DimsTheOthersButTheSelected) {
  TFramesFixture f;
  TVEKFrame* first = f.Frame("One");
  f.Frame("Two");
  f.Frame("Three");
  f.Frame("Four");
  f.View->Selector->AddOrRemoveObject(first, false);
  f.View->SetFrameIndex(2);
  EXPECT_EQ(f.States(), QStringLiteral("eded"));
  EXPECT_FLOAT_EQ(f.Canvas().Frames()[1]->DisabledOpacity(), 0.2f);
  EXPECT_NEAR(ShownOpacity(f.Canvas().Frames()[1]), 0.2f, 1e-6);
  EXPECT_EQ(f.Selections.filter(QStringLiteral("view")), QStringList{QStringLiteral("view 1")});

  // The same index again changes nothing, not even after the selection changed.
  f.View->Selector->ClearSelection(true);
  f.View->SetFrameIndex(2);
  EXPECT_EQ(f.States(), QStringLiteral("eded"));
  EXPECT_EQ(f.ViewSelections(), 1);

  // Between two frames the whole canvas is not involved: no selection report.
  f.View->SetFrameIndex(1);
  EXPECT_EQ(f.States(), QStringLiteral("dedd"));
  EXPECT_EQ(f.ViewSelections(), 1);

  f.View->SetFrameIndex(-1);
  EXPECT_EQ(f.States(), QStringLiteral("eeee"));
  EXPECT_EQ(f.ViewSelections(), 2);
  f.View->SetFrameIndex(-1);
  EXPECT_EQ(f.ViewSelections(), 3);
}

TEST(DocumentViewFrames, AnIndexOutsideTheFrames_ShowsTheWholeCanvas) {
  for (Integer index : {2, 7, -2, -100}) {
    TFramesFixture f;
    f.Frame("One");
    f.Frame("Two");
    f.View->SetFrameIndex(0);
    f.View->SetFrameIndex(index);
    EXPECT_EQ(f.View->FrameIndex(), -1) << index;
    EXPECT_EQ(f.States(), QStringLiteral("ee")) << index;
  }
}

TEST(DocumentViewFrames, AShownFrameInsideADimmedOne_IsAtFullStrength) {
  TFramesFixture f;
  TVEKFrame* outer = f.Frame("Outer");
  TVEKFrame* inner = f.Frame("Inner", outer);
  f.Frame("Other");
  const Integer innerIndex = Integer(f.Canvas().Frames().indexOf(inner));
  ASSERT_GE(innerIndex, 0);
  f.View->SetFrameIndex(innerIndex);
  EXPECT_FALSE(outer->Enabled());
  EXPECT_TRUE(inner->Enabled());
  EXPECT_NEAR(ShownOpacity(inner), 1.0f, 1e-6);
  EXPECT_NEAR(ShownOpacity(f.Canvas().Frames()[2]), 0.2f, 1e-6);
}

// ---- Checkerboard and background colour ----

TEST(DocumentViewBackground, CheckeredBackground_ShowsTheChosenBoard) {
  struct Case {
    Word value;
    bool light, dark;
  };
  const Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
  for (const Case& c : cases) {
    TFramesFixture f;
    f.View->SetCheckeredBackground(c.value);
    EXPECT_EQ(f.View->rectCheckeredBackgroundLight->Visible(), c.light) << c.value;
    EXPECT_EQ(f.View->rectCheckeredBackgroundDark->Visible(), c.dark) << c.value;
  }
}

// The scroll bars as they show in each look: the track takes the look's ground (light or dark), the thumb
// stands out from it by 3:1, as a control's parts must, and the corner between the bars is of the track's
// colour.
TEST(DocumentViewBackground, TheScrollBars_FollowTheLookAndShowTheirThumb) {
  for (const Word look : {Word(1), Word(2)}) {
    SCOPED_TRACE(look);
    TFramesFixture f;
    f.View->SetCheckeredBackground(look);
    // The canvas is four times the view: both bars have a thumb and room beside it.
    f.View->SetCanvas(4, 0, TPointF(400, 300), 0);
    const QImage shown = f.View->grab().toImage();
    // Down the middle of the right-hand bar: its track and, somewhere, its thumb.
    const int x = int(f.View->VScroll->AbsoluteRect().CenterPoint().X);
    std::map<QRgb, int> counts;
    for (int y = 0; y < int(f.View->VScroll->Height()); ++y) ++counts[shown.pixel(x, y)];
    ASSERT_GE(counts.size(), 2u);
    const QColor track = QColor::fromRgb(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                           return a.second < b.second;
                                         })->first);
    double thumb = 1;
    for (const auto& [pixel, n] : counts) thumb = std::max(thumb, zbtest::ContrastRatio(QColor::fromRgb(pixel), track));
    EXPECT_EQ(track.lightness() < 128, look == 2);
    EXPECT_GE(thumb, 3.0);
    // The corner between the two bars is of the track's colour.
    const TPointF corner = f.View->VScroll->AbsoluteRect().BottomRight() + TPointF(-4, 4);
    EXPECT_EQ(QColor(shown.pixel(int(corner.X), int(corner.Y))), track);
  }
}

TEST(DocumentViewBackground, AColourWithAnyAlpha_CoversTheViewInsteadOfTheBoard) {
  TFramesFixture f;
  f.View->SetCheckeredBackground(1);
  f.Canvas().SetBackgroundColor(0x00FF0000);
  f.View->UpdateBackground();
  EXPECT_EQ(f.View->rectCheckeredBackgroundLight->Fill().Kind(), TBrushKind::Bitmap);
  f.Canvas().SetBackgroundColor(0x01FF0000);
  f.View->UpdateBackground();
  EXPECT_EQ(f.View->rectCheckeredBackgroundLight->Fill().Kind(), TBrushKind::Solid);
  EXPECT_EQ(f.View->rectCheckeredBackgroundLight->Fill().Color(), 0x01FF0000u);
  EXPECT_EQ(f.View->rectCheckeredBackgroundDark->Fill().Color(), 0x01FF0000u);
}

TEST(DocumentViewBackground, CheckerTiles_AlternateTheirTwoGreys) {
  struct Case {
    Word kind;
    TAlphaColor a, b;
  };
  const Case cases[] = {{1, 0xFFFAFAFA, 0xFFF1F1F1}, {2, 0xFF969696, 0xFF8D8D8D}};
  for (const Case& c : cases) {
    const std::unique_ptr<TBitmap> tile = TfrmVIEW::MakeCheckerTile(c.kind);
    ASSERT_EQ(tile->Width(), tile->Height());
    const int q = tile->Width() / 4;
    EXPECT_EQ(tile->Pixel(q, q), c.a) << c.kind;
    EXPECT_EQ(tile->Pixel(3 * q, q), c.b) << c.kind;
    EXPECT_EQ(tile->Pixel(q, 3 * q), c.b) << c.kind;
    EXPECT_EQ(tile->Pixel(3 * q, 3 * q), c.a) << c.kind;
  }
}

// ---- The background picture's layer ----

namespace {

void GivePicture(TVEKCanvas& canvas, int w, int h, const QString& name = QStringLiteral("back.png")) {
  canvas.BackgroundImage()->SetSize(w, h);
  canvas.BackgroundImage()->Clear(0xFF204080);
  canvas.SetBackgroundImageName(name);
}

}  // namespace

TEST(DocumentViewBackground, LayerSizes) {
  TFramesFixture f;
  GivePicture(f.Canvas(), 1024, 768);
  f.View->UpdateBackground();
  EXPECT_EQ(f.View->CNVBackground->Size(), TSizeF(1024, 768));

  f.Canvas().SetBackgroundMode(TVEKCanvas::TBackgroundMode::Tile);
  f.Canvas().SetBackgroundSize(2);
  f.View->UpdateBackground();
  EXPECT_EQ(f.View->CNVBackground->Size(), TSizeF(1600, 1200));
  ASSERT_NE(f.Canvas().TileBackgroundImage(), nullptr);
  EXPECT_EQ(f.Canvas().TileBackgroundImage()->Width(), 1600);
  EXPECT_EQ(f.Canvas().TileBackgroundImage()->Height(), 1200);

  f.Canvas().SetBackgroundImageName(QString());
  f.View->UpdateBackground();
  EXPECT_EQ(f.View->CNVBackground->Size(), TSizeF(0, 0));
  EXPECT_EQ(f.Canvas().TileBackgroundImage(), nullptr);
}

TEST(DocumentViewBackground, TheTileIsMadeAgainOnlyAfterAChange) {
  TFramesFixture f;
  GivePicture(f.Canvas(), 64, 64);
  f.Canvas().SetBackgroundMode(TVEKCanvas::TBackgroundMode::Tile);
  f.View->UpdateBackground();
  const TBitmap* first = f.Canvas().TileBackgroundImage();
  ASSERT_NE(first, nullptr);
  f.View->UpdateBackground();
  f.View->DoSelectionAction(f.View->Selector, 23, TPoint(0, 0));
  EXPECT_EQ(f.Canvas().TileBackgroundImage(), first);

  f.Canvas().SetBackgroundSize(1.5f);
  f.View->UpdateBackground();
  ASSERT_NE(f.Canvas().TileBackgroundImage(), nullptr);
  EXPECT_EQ(f.Canvas().TileBackgroundImage()->Width(), 1200);
  f.Canvas().BackgroundImage()->Clear(0xFF00FF00);
  f.View->UpdateBackground();
  ASSERT_NE(f.Canvas().TileBackgroundImage(), nullptr);
  EXPECT_EQ(f.Canvas().TileBackgroundImage()->Pixel(10, 10), 0xFF00FF00u);
}

TEST(DocumentViewBackground, AHugeTile_IsMadeSmallerAndDrawnStretched) {
  TFramesFixture f;
  f.View->SetSize(12000, 9000, true);
  GivePicture(f.Canvas(), 400, 400);
  f.Canvas().BackgroundImage()->ClearRect(TRectF(0, 0, 200, 400), 0xFFFF0000);
  f.Canvas().SetBackgroundMode(TVEKCanvas::TBackgroundMode::Tile);
  f.Canvas().SetBackgroundSize(1);
  f.View->UpdateBackground();
  // The layer keeps the full size; the canvas keeps no tile, so its own renders draw at full size.
  EXPECT_EQ(f.View->CNVBackground->Size(), TSizeF(12000, 9000));
  EXPECT_EQ(f.Canvas().TileBackgroundImage(), nullptr);

  // Seen through the view, the picture's red and blue halves alternate at the layer's scale, as they would
  // from a tile at full size.
  f.View->SetCanvas(1, 0, TPointF(6000, 4500), 0);
  const QImage shown = f.View->grab().toImage();
  const float half = 200 * f.View->CNVBackground->Scale().X;
  QList<int> runs;
  int run = 0;
  bool red = qRed(shown.pixel(100, 300)) > 128;
  for (int x = 101; x < 900; ++x) {
    const bool r = qRed(shown.pixel(x, 300)) > 128;
    ++run;
    if (r != red) {
      runs.append(run);
      run = 0;
      red = r;
    }
  }
  ASSERT_GE(runs.size(), 3);
  for (int i = 1; i < runs.size(); ++i) EXPECT_NEAR(runs[i], half, 2.5) << i;
}

TEST(DocumentViewBackground, NoPictureName_GivesNoLayerEvenWithAPicture) {
  TFramesFixture f;
  GivePicture(f.Canvas(), 300, 200, QString());
  f.View->UpdateBackground();
  EXPECT_EQ(f.View->CNVBackground->Size(), TSizeF(0, 0));
}
