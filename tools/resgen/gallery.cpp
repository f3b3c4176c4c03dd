/*
 * Builds the gallery frame on a canvas and holds the helpers its tables share. BuildGallery sets
 * the colour scheme, lets each group's function add its objects through one TBuilder, then sizes
 * the frame and, from it, the canvas. The builder keeps a running position and lays the objects
 * out in rows. The remaining helpers style an object or write and transform outline text.
 */
#include "tools/resgen/gallery.h"

#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/frame.h"
#include "platform/path_data.h"
#include "tools/resgen/gallery_parts.h"

#include <cmath>

namespace {

// The counts are written by hand and have to follow the tables: the 24 of XMARKER are the 12
// outlines, 8 highlighter strokes and 4 spotlights of AddMarkers.
constexpr TGalleryGroup kGroups[] = {
    {"BASIC", 12}, {"ARROW", 47}, {"PAPER", 12}, {"MISC", 11},   {"FC", 35},    {"CTEXT", 20},
    {"XMARKER", 24}, {"CURSOR", 12}, {"CALLOUT", 6}, {"STEP", 24}, {"LINE", 12},
};

constexpr TStepPicture kStepPictures[] = {
    {"stepDrop1", "Step01"},    {"stepDropA", "Step02"},    {"stepDropAl", "Step03"},   {"stepEye1", "Step04"},
    {"stepEyeA", "Step05"},     {"stepEyeAl", "Step06"},    {"stepCircle1", "Step07"},  {"stepCircleA", "Step08"},
    {"stepCircleAl", "Step09"}, {"stepRect1", "Step10"},    {"stepRectA", "Step11"},    {"stepRectAl", "Step12"},
    {"step_text1", "Step13"},   {"step_text2", "Step14"},   {"step_text3", "Step15"},   {"step_text4", "Step16"},
    {"step_text5", "Step17"},   {"step_text6", "Step18"},   {"step_text7", "Step19"},   {"step_text8", "Step20"},
    {"step_text9", "Step21"},   {"step_text10", "Step22"},  {"step_text11", "Step23"},  {"step_text12", "Step24"},
};

constexpr Single kMargin = 20;
constexpr Single kGap = 24;
constexpr Single kRowWidth = 1400;

// The gallery's own look, which every object that follows the scheme shows in the gallery: a light fill
// with a clear outline, so that the thumbnails read on the light and the dark palette.
void SetGalleryScheme(TVEKCanvas& Canvas) {
  TVEKCanvasColorScheme& s = *Canvas.ColorScheme();
  TVEKCanvasStyleset& shape = s.GetStyleset(TStylesetKind::Shape);
  shape.FillColor = 0xFFDDEBFA;
  shape.Kind = TBrushKind::Solid;
  shape.Color = 0xFF1F5FAF;
  shape.Thickness = 2;
  TVEKCanvasStyleset& callout = s.GetStyleset(TStylesetKind::Callout);
  callout.FillColor = 0xFFFFF6D5;
  callout.Kind = TBrushKind::Solid;
  callout.Color = 0xFF7A5C00;
  callout.Thickness = 2;
  TVEKCanvasStyleset& line = s.GetStyleset(TStylesetKind::Line);
  line.Kind = TBrushKind::Solid;
  line.Color = 0xFF000000;
  line.Thickness = 3;
}

}  // namespace

std::span<const TGalleryGroup> GalleryGroups() { return kGroups; }

// The first matching prefix wins, so the order of kGroups counts if one prefix ever begins
// another. Case is ignored: "xMarker_Spotlight1" gives 6, the index of XMARKER.
int GalleryGroupOf(const QString& Name) {
  for (int i = 0; i < int(std::size(kGroups)); ++i)
    if (Name.startsWith(QLatin1String(kGroups[i].Prefix), Qt::CaseInsensitive)) return i;
  return -1;
}

std::span<const TStepPicture> StepPictures() { return kStepPictures; }

TVEKFrame* BuildGallery(TVEKCanvas& Canvas) {
  // Comes before any object is made, because FollowScheme hands the scheme to each object as it is
  // built.
  SetGalleryScheme(Canvas);
  auto* frame = new TVEKFrame(&Canvas);
  frame->SetName(QStringLiteral("SHAPES"));
  frame->SetParent(&Canvas);
  frame->SetIsFrame(true);
  frame->SetFrameTitle(QStringLiteral("SHAPES"));
  gallery::TBuilder b(Canvas, *frame);
  // In the order of the gallery's lists.
  gallery::AddBasicShapes(b);
  gallery::AddCallouts(b);
  gallery::AddMarkers(b);
  gallery::AddLines(b);
  gallery::AddSteps(b);
  gallery::AddPaperEdges(b);
  gallery::AddArrows(b);
  gallery::AddSymbols(b);
  gallery::AddCursors(b);
  gallery::AddFlowchart(b);
  gallery::AddCurvedTexts(b);
  // The frame has its final size only after the last group, and the canvas copies that size next.
  b.Finish();
  Canvas.SetSize(frame->Width(), frame->Height());
  return frame;
}

namespace gallery {

// Does nothing at the start of a row, so calling it before the first object or right after another
// call leaves no empty band.
void TBuilder::NewRow() {
  if (FX > 0) {
    FY += FRowHeight + kGap;
    FX = 0;
    FRowHeight = 0;
  }
}

// Wraps when the object would pass kRowWidth, but never at the start of a row, so one wider than
// 1400 still gets a row to itself. Two objects 110 wide land at x = 20 and 154, and FWidth becomes
// 244, without the gap after the last.
void TBuilder::Place(TVEKObject& Obj, Single W, Single H) {
  if (FX > 0 && FX + W > kRowWidth) {
    FX = 0;
    FY += FRowHeight + kGap;
    FRowHeight = 0;
  }
  // Lines are 2 high whatever they are given: they sit in a band of their caps' height.
  const Single band = std::max<Single>(H, 40);
  Obj.SetBounds(kMargin + FX, kMargin + FY + (band - H) / 2, W, H);
  FX += W + kGap;
  FRowHeight = std::max(FRowHeight, band);
  FWidth = std::max(FWidth, FX - kGap);
}

void TBuilder::Finish() { FFrame.SetSize(FWidth + 2 * kMargin, FY + FRowHeight + 2 * kMargin); }

// The flags are set first, then StyleChanged passes the current scheme on. An object without a
// canvas only gets the flags.
void FollowScheme(TVEKObject& Obj) {
  Obj.SetStrokeDefault(true);
  Obj.SetStrokeColorDefault(true);
  Obj.SetStrokeWidthDefault(true);
  if (auto* shape = dynamic_cast<TVEKCustomShape*>(&Obj)) {
    shape->SetFillDefault(true);
    shape->SetFillType(TVEKCustomShape::TFillType::Color);
  }
  TVEKCanvas* canvas = Obj.Base();
  if (canvas) Obj.StyleChanged(canvas->ColorScheme());
}

void OwnStroke(TVEKObject& Obj, TAlphaColor Color, Single Thickness) {
  Obj.Stroke()->SetKind(TBrushKind::Solid);
  Obj.Stroke()->SetColor(Color);
  Obj.Stroke()->SetThickness(Thickness);
}

void OwnFill(TVEKCustomShape& Shape, TAlphaColor Color) {
  Shape.SetFillColor(Color);
  Shape.SetFillType(TVEKCustomShape::TFillType::Color);
}

// A tiny negative such as -0.001 is written as "-0.00" and stripped to "-0", which the last line
// turns into "0".
QString Num(double V) {
  QString s = QString::number(V, 'f', 2);
  while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
  return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString Polygon(const std::vector<TPointF>& Points) {
  QString d;
  for (size_t i = 0; i < Points.size(); ++i)
    d += (i == 0 ? QStringLiteral("M") : QStringLiteral(" L")) + Num(Points[i].X) + QLatin1Char(',') + Num(Points[i].Y);
  return d + QStringLiteral(" Z");
}

// Naming the vector type picks the other overload; passing Points on as it is would call this one
// again.
QString Polygon(std::initializer_list<TPointF> Points) { return Polygon(std::vector<TPointF>(Points)); }

// Angles start at -90 degrees, the top since y runs downwards, and go clockwise. A star with N = 5
// and Inner = 0.4 has 10 corners 36 degrees apart, on radii 50 and 20 in turn.
QString RegularPolygon(int N, double Inner) {
  std::vector<TPointF> p;
  const int corners = Inner > 0 ? 2 * N : N;
  for (int i = 0; i < corners; ++i) {
    const double r = (Inner > 0 && i % 2 == 1) ? 50 * Inner : 50;
    const double a = -M_PI / 2 + 2 * M_PI * i / corners;
    p.push_back(TPointF(Single(50 + r * std::cos(a)), Single(50 + r * std::sin(a))));
  }
  return Polygon(p);
}

QString Turned(const QString& Path, Single W, Single H, int QuarterTurns, bool Mirror) {
  TPathData d;
  d.SetData(Path);
  if (Mirror) {
    TMatrix m;
    m.m11 = -1;
    m.m31 = W;
    d.ApplyMatrix(m);
  }
  // The double remainder brings negative turns into 0 to 3: -1 becomes 3.
  for (int i = 0; i < ((QuarterTurns % 4) + 4) % 4; ++i) {
    // (x, y) -> (H - y, x): a quarter turn clockwise on the screen; the box becomes H x W.
    TMatrix m;
    m.m11 = 0;
    m.m12 = 1;
    m.m21 = -1;
    m.m22 = 0;
    m.m31 = H;
    d.ApplyMatrix(m);
    // The next turn has to use the turned box: an outline in 100 x 40 lies in 40 x 100 after one
    // turn, so the second shifts by 100.
    std::swap(W, H);
  }
  return d.Data().trimmed();
}

// Returns a new object that the caller has to hand on, as AddMarkers does with SetShape.
TPath* FreePath(const QString& Path) {
  auto* p = new TPath();
  p->Data().SetData(Path);
  return p;
}

TRectangle* RoundRect(Single R) {
  auto* r = new TRectangle();
  r->SetXRadius(R);
  r->SetYRadius(R);
  return r;
}

}  // namespace gallery
