/*
 * Sizes and paints web frames and audio clips, and keeps a clip's bytes registered with the
 * canvas. A web frame works out its content type and play button from its link and class words on
 * each call, and painting fits the poster to the frame. An audio clip takes its bytes from a
 * stream, while duration, position and playing state arrive through setters that repaint; painting
 * turns them into symbol, ring and time text. The canvas is given the address of the byte buffer,
 * so the buffer has to be unregistered before it is replaced or freed.
 */
#include "engine/model/media.h"

#include "engine/model/canvas.h"
#include "engine/model/play_button.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"
#include "platform/shapes.h"
#include "platform/stream.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr TCursor kHandPointCursor = -21;
constexpr TAlphaColor kWhite = 0xFFFFFFFF;
const QString kTimeFont = QStringLiteral("Segoe UI");

// Parsed once, on first use, and then shared by all web frames; painting scales and moves a copy.
const TPathData& PlayButtonOutline() {
  static const TPathData path = [] {
    TPathData p;
    p.SetData(QLatin1String(kPlayButtonOutline));
    return p;
  }();
  return path;
}

const TPathData& PlayButtonTriangle() {
  static const TPathData path = [] {
    TPathData p;
    p.SetData(QLatin1String(kPlayButtonTriangle));
    return p;
  }();
  return path;
}

// The separator the user's locale puts between hours and minutes (":" when the format shows none).
QString LocaleTimeSeparator() {
  const QString format = QLocale().timeFormat(QLocale::ShortFormat);
  // Only the first run of hour letters counts: "HH:mm" gives ":" and "H.mm" gives ".". A letter,
  // digit, space or quote after the hours is no separator and leads to the default.
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] != QLatin1Char('h') && format[i] != QLatin1Char('H')) continue;
    qsizetype j = i;
    while (j < format.size() && (format[j] == QLatin1Char('h') || format[j] == QLatin1Char('H'))) ++j;
    if (j < format.size() && !format[j].isLetterOrNumber() && !format[j].isSpace() && format[j] != QLatin1Char('\''))
      return QString(format[j]);
    break;
  }
  return QStringLiteral(":");
}

}  // namespace

// ---- TVEKWebFrame ----

TVEKWebFrame::TVEKWebFrame(TComponent* AOwner, QStringView AClassName) : TVEKCustomImage(AOwner, AClassName) {
  SetHrefCursor(kHandPointCursor);
}

TVEKWebFrame::TContentType TVEKWebFrame::GetContentType() const {
  const QString s = Href().toLower();
  TContentType result = TContentType::Custom;
  // 24 is the length of this prefix, so the YouTube address must begin the link, while the Vimeo
  // one may stand anywhere in it. Each later match overwrites an earlier one.
  if (s.left(24) == QLatin1String("https://www.youtube.com/")) result = TContentType::Youtube;
  if (s.contains(QLatin1String("vimeo.com/"))) result = TContentType::Vimeo;
  // The class words win over the address; they are matched as written.
  const QString& classes = HtmlClasses();
  if (classes.contains(QLatin1String("youtube"))) result = TContentType::Youtube;
  if (classes.contains(QLatin1String("vimeo"))) result = TContentType::Vimeo;
  if (classes.contains(QLatin1String("vyrelo"))) result = TContentType::Murvel;
  return result;
}

TRectF TVEKWebFrame::GetPlaybuttonRect() const {
  if (!HtmlClasses().contains(QLatin1String("playbutton"))) return TRectF();
  // A 600 x 300 frame gives 300 / 6 = 50, then 600 / 6 = 100, which the cap of 300 leaves alone.
  // An 80 x 60 frame is raised to 50 and then cut to 40, so the cap has to come last.
  Single b = std::max(Height() / 6, 50.0f);
  b = std::max(b, Width() / 6);
  b = std::min(b, Width() / 2);
  return TRectF(0, 0, b, b / kPlayButtonBoxWidth * kPlayButtonBoxHeight);
}

bool TVEKWebFrame::ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                                Single& ALastHeight) {
  const bool result = TVEKCustomImage::ApplyNewSize(NewPlatformDefault, ANewWidth, ANewHeight, ALastWidth, ALastHeight);
  // The sizes went to the base by reference, so the clip is taken from what the base left in them.
  // With a 400 x 400 picture, a 200 x 100 frame shows the middle 400 x 200 part.
  const TRect& org = OrgBitmapRect();
  if (!org.IsEmpty())
    StoreImageCliprect(TRectF(0, 0, ANewWidth, ANewHeight).FitInto(TRectF(0, 0, Single(org.Width()), Single(org.Height()))));
  return result;
}

void TVEKWebFrame::UpdateCliprect(bool Reload) {
  // The effects are rebuilt only when decoding reports success.
  if (Reload && DecodeImageData()) UpdateImageEffects(false);
}

void TVEKWebFrame::PaintObject(const TPaintContext& Context) {
  if (!Context.Canvas) return;
  TCanvas& canvas = *Context.Canvas;
  TSceneScope scene(canvas);
  if (!scene) return;
  TStateScope state(canvas);
  const TBitmap& poster = *Bitmap();
  // Without a poster the base class paints the frame; the play button goes on top in both cases.
  if (poster.IsEmpty()) {
    TVEKCustomImage::PaintObject(Context);
  } else {
    const Single W = Width(), H = Height();
    const Single bw = BorderWidth();
    const TRectF dest(bw / 2, bw / 2, W - bw / 2, H - bw / 2);
    // The poster keeps its proportions: the largest centred part with the frame's aspect ratio.
    const TRectF source = dest.FitInto(poster.BoundsF());
    canvas.DrawBitmap(poster, source, dest, Context.Opacity, false);
    const TVEKOutlineBrush* stroke = Stroke();
    if (stroke && stroke->Kind() != TBrushKind::None) {
      const Single t = stroke->Thickness();
      // Inset by half the thickness, because a stroke is centred on its path: its outer edge then
      // meets the frame's edge.
      DrawStrokeRect(Context, stroke, TRectF(t / 2, t / 2, W - t / 2, H - t / 2));
    }
  }
  PaintPlayButton(Context);
}

// Uses the canvas without a test, so the caller must have checked it, as PaintObject does.
void TVEKWebFrame::PaintPlayButton(const TPaintContext& Context) const {
  const TRectF r = GetPlaybuttonRect();
  if (r.IsEmpty()) return;
  TCanvas& canvas = *Context.Canvas;
  const Single s = r.Width() / kPlayButtonBoxWidth;
  const TPointF at((Width() - r.Width()) / 2, (Height() - r.Height()) / 2);
  // Outline and triangle share one coordinate box, so both need the same scale and offset to stay
  // aligned. Scaling comes before moving; the other way round the offset would be scaled too.
  TPathData button = PlayButtonOutline();
  button.Scale(s, s);
  button.Translate(at);
  TPathData triangle = PlayButtonTriangle();
  triangle.Scale(s, s);
  triangle.Translate(at);
  TBrush red(TBrushKind::Solid, kPlayButtonColor);
  TBrush white(TBrushKind::Solid, kWhite);
  TStrokeBrush outline(TBrushKind::Solid, kWhite);
  outline.SetThickness(2);
  outline.SetDash(TStrokeDash::Solid);
  canvas.FillPath(button, Context.Opacity, red);
  canvas.DrawPath(button, Context.Opacity, outline);
  canvas.FillPath(triangle, Context.Opacity, white);
}

// ---- TVEKAudio ----

TVEKAudio::TVEKAudio(TComponent* AOwner, QStringView AClassName) : TVEKCustomShape(AOwner, AClassName) {
  SetShape(new TEllipse());
}

TVEKAudio::~TVEKAudio() {
  // Needs the buffer's address, so it runs before the buffer is freed.
  UnregisterSource();
  fSource.reset();
}

void TVEKAudio::UnregisterSource() {
  if (TVEKCanvas* canvas = GetBase(); canvas && fSource) canvas->UnregisterImage(fSource.get());
}

void TVEKAudio::LoadFromFile(const QString& AFilename) {
  if (!QFileInfo::exists(AFilename)) return;
  TFileStream stream(AFilename, TFileMode::fmOpenRead);
  LoadFromStream(stream, AFilename);
}

void TVEKAudio::LoadFromStream(TStream& AStream, const QString& AFilename) {
  // Copied aside: a stream that fails half-way keeps the clip that was there.
  auto data = std::make_unique<TMemoryStream>();
  try {
    data->CopyFrom(AStream, 0);
    // Rewound, so that the next reader starts at the first byte.
    data->SetPosition(0);
  } catch (const std::exception&) {
    return;
  }
  // The old buffer is unregistered while fSource still points to it; only then does the new one
  // take its place and get registered.
  UnregisterSource();
  fSource = std::move(data);
  // The bytes are not decoded, so the length is unknown until SetDuration is called; TimeText
  // shows the error text until then.
  fDuration = 0;
  fSourceName = ExtractFileName(AFilename);
  if (TVEKCanvas* canvas = GetBase()) canvas->RegisterImage(fSource.get(), fSourceName);
  Changed(this);
}

void TVEKAudio::SetDuration(Single Value) {
  fDuration = Value;
  Repaint();
}

void TVEKAudio::SetCurrentPosition(Single Value) {
  fCurrentPosition = Value;
  Repaint();
}

void TVEKAudio::SetPlaying(bool Value) {
  if (Value == fPlaying) return;
  fPlaying = Value;
  Repaint();
}

QString AudioTimeText(double Seconds, const QString& Separator) {
  // A clip longer than any real one still gives a readable number.
  const double s = std::isfinite(Seconds) ? std::clamp(Seconds, 0.0, 1e12) : 0.0;
  // The clamp above keeps the value within the range of Int64, where the cast is defined and drops
  // the fraction.
  const Int64 total = Int64(s);
  // 7384 seconds give 7384 / 3600 = 2 hours, 123 % 60 = 3 minutes and 4 seconds.
  const Int64 hours = total / 3600, minutes = total / 60 % 60, seconds = total % 60;
  const QString ss = QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
  if (hours > 0)
    return QString::number(hours) + Separator + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) +
           Separator + ss + QLatin1Char('s');
  return QString::number(minutes) + Separator + ss + QLatin1Char('s');
}

QString TVEKAudio::TimeText() const {
  if (SameValue(fDuration, 0.0)) return ZB_RESSTR("VEKObjects", "Error");
  return AudioTimeText(fPlaying ? fCurrentPosition : fDuration, LocaleTimeSeparator());
}

Single TVEKAudio::ProgressSweep(Single t) const {
  // Written as a negated comparison so that a NaN duration is caught along with 0 and negative
  // ones.
  if (!(fDuration > 0) || !std::isfinite(fDuration) || !std::isfinite(fCurrentPosition)) return 0;
  const Single share = std::clamp(fCurrentPosition / fDuration, 0.0f, 1.0f);
  // The arc starts t / 2 degrees past the top, so a full sweep of 360 - t / 2 ends exactly at the
  // top. With t = 10, a half-played clip gives 355 * 0.5 = 177.5 degrees.
  return (360 - t / 2) * share;
}

bool TVEKAudio::ApplyNewSize(bool NewPlatformDefault, Single& ANewWidth, Single& ANewHeight, Single& ALastWidth,
                             Single& ALastHeight) {
  // Set before the base runs, so that the base already works with a square.
  ANewHeight = ANewWidth;
  return TVEKCustomShape::ApplyNewSize(NewPlatformDefault, ANewWidth, ANewHeight, ALastWidth, ALastHeight);
}

Single TVEKAudio::GetMinWidth() const {
  const Single sx = Scale().X;
  // Dividing by the scale keeps the size on screen: at scale 2 the minimum is 5 local units. The
  // absolute value covers mirrored objects, and a zero or non-finite scale falls back to 10.
  return sx != 0 && std::isfinite(sx) ? 10 / std::abs(sx) : 10;
}

Single TVEKAudio::GetMinHeight() const {
  const Single sy = Scale().Y;
  return sy != 0 && std::isfinite(sy) ? 10 / std::abs(sy) : 10;
}

bool TVEKAudio::PointInObjectLocal(Single X, Single Y) const {
  return TVEKCustomShape::PointInObjectLocal(X, Y) || LocalRect().Contains(TPointF(X, Y));
}

void TVEKAudio::PaintObject(const TPaintContext& Context) {
  if (!Context.Canvas || IsDestroying()) return;
  if (IsPreview(Context) && !fShowControls) return;
  TCanvas& canvas = *Context.Canvas;
  TSceneScope scene(canvas);
  if (!scene) return;
  TStateScope state(canvas);
  const Single W = Width(), H = Height();
  const Single op = Context.Opacity;
  const TRectF local = LocalRect();

  TPathData symbol;
  // A square while playing, otherwise a triangle pointing right. The triangle spans about 0.38 to
  // 0.70 of the width: its box lies right of the middle because a triangle's weight is near its
  // flat side.
  if (fPlaying) {
    symbol.MoveTo(TPointF(W / 3, H / 3));
    symbol.LineTo(TPointF(W - W / 3, H / 3));
    symbol.LineTo(TPointF(W - W / 3, H - H / 3));
    symbol.LineTo(TPointF(W / 3, H - H / 3));
  } else {
    symbol.MoveTo(TPointF(W / 2.6f, H / 3.3f));
    symbol.LineTo(TPointF(W - W / 3.3f, H / 2));
    symbol.LineTo(TPointF(W / 2.6f, H - H / 3.3f));
  }
  symbol.ClosePath();

  canvas.Fill().Assign(*Fill());
  canvas.FillEllipse(local, op);

  const TVEKOutlineBrush* stroke = Stroke();
  // The symbol takes the stroke's brush, or white without one. The ring reads its colour from this
  // fill and the time text is filled with it, so it must be set after the disc is painted and stay
  // unchanged to the end.
  if (stroke && stroke->Kind() != TBrushKind::None) {
    canvas.Fill().Assign(*stroke);
  } else {
    canvas.Fill().SetKind(TBrushKind::Solid);
    canvas.Fill().SetColor(kWhite);
  }
  canvas.FillPath(symbol, op);

  TStrokeBrush& ring = canvas.Stroke();
  ring.SetKind(TBrushKind::Solid);
  ring.SetColor(canvas.Fill().Color());
  ring.SetDash(TStrokeDash::Solid);
  ring.SetThickness(W / 16);
  ring.SetCap(TStrokeCap::Flat);
  const Single t = ring.Thickness();
  TRectF inset = local;
  // With a ring W / 16 thick, an inset of the same amount keeps the ring clear of the edge by half
  // its thickness.
  inset.Inflate(-W / 16, -H / 16);
  if (fPlaying) {
    // The faint full ring is the track; the arc over it shows the share played and is left out at
    // 0.
    canvas.DrawEllipse(inset, 0.3f * op);
    if (const Single sweep = ProgressSweep(t); sweep > 0) {
      TPathData arc;
      arc.AddArc(inset.CenterPoint(), TPointF(inset.Width() / 2, inset.Height() / 2), t / 2 - 90, sweep);
      canvas.DrawPath(arc, op);
    }
  } else {
    canvas.DrawEllipse(inset, op);
  }

  TRectF textRect = local;
  // With H = 220 the text strip is the lowest 100 units and the font size 28. The floor of 1 keeps
  // a tiny clip from asking for a size near 0.
  textRect.Top = textRect.Bottom - H / 2.2f;
  canvas.Font().SetFamily(kTimeFont);
  canvas.Font().SetStyle(0);
  canvas.Font().SetSize(std::max(1.0f, 0.28f * textRect.Height()));
  canvas.FillText(textRect, TimeText(), false, op, TTextAlign::Center, TTextAlign::Center);
}
