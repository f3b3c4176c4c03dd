/*
 * Turns the control's source text into a parsed document and keeps two renderings of it: a bitmap
 * at the document's own size and a paint image at the size covered on the device. A text edit just
 * sets FPending and drops both images; the parse runs later, through ParseSVG or through
 * EnsureParsed when a paint or a getter needs the document. Each image remembers the revision it
 * was drawn from, so it is redrawn when the revision moves on as well as after an edit.
 */
#include "platform/svg/svg_image.h"

#include "platform/canvas.h"
#include "platform/stream.h"

#include <QPainter>

#include <cmath>

// ---- TSVGStrings --------------------------------------------------------------------------------------

void TSVGStrings::LoadFromStream(TStream& stream) { SetText(SVGText::Decode(stream.ReadRemaining())); }

void TSVGStrings::SaveToStream(TStream& stream) const { stream.WriteBytes(SVGText::Encode(Text())); }

void TSVGStrings::LoadFromFile(const QString& fileName) {
  TFileStream stream(fileName, TFileMode::fmOpenRead);
  LoadFromStream(stream);
}

void TSVGStrings::SaveToFile(const QString& fileName) const { TMemoryStream(SVGText::Encode(Text())).SaveToFile(fileName); }

void TSVGStrings::Changed() {
  TStringList::Changed();
  // While an update is open the callback is held back, so a batch of edits does not notify the
  // control line by line.
  if (UpdateCount() == 0 && FOnTextChanged) FOnTextChanged();
}

// ---- TSVG2Image ---------------------------------------------------------------------------------------

TSVG2Image::TSVG2Image(TComponent* owner) : TControl(owner), FDoc(std::make_unique<TSVGDocument>()) {
  FSVG.FOnTextChanged = [this] { TextChanged(); };
}

// Members are destroyed after this body, FSVG last because it is declared first; a change reported
// then would reach a half-destroyed control.
TSVG2Image::~TSVG2Image() { FSVG.FOnTextChanged = nullptr; }

void TSVG2Image::TextChanged() {
  FPending = true;
  Invalidate();
  Repaint();
}

void TSVG2Image::Invalidate() {
  FBitmapValid = false;
  FPaintValid = false;
}

void TSVG2Image::ParseSVG() {
  // Cleared before any work: CalcSize calls EnsureParsed, which would otherwise call ParseSVG
  // again without end.
  FPending = false;
  FError.clear();
  Invalidate();
  FDocSize = QSizeF();
  const QString text = FSVG.Text();
  try {
    if (text.trimmed().isEmpty()) {
      FDoc->Clear();
    } else {
      FDoc->Load(text);
      CalcSize();
    }
  } catch (const ESVGError& e) {
    FDoc->Clear();
    FDocSize = QSizeF();
    FError = e.Message();
    Repaint();
    throw;
  }
  Repaint();
}

void TSVG2Image::EnsureParsed() {
  if (!FPending) return;
  try {
    ParseSVG();
  } catch (const ESVGError&) {
    // Kept in FError: a paint has no caller to raise to.
  }
}

void TSVG2Image::CalcSize() {
  EnsureParsed();
  FDocSize = FDoc->IsEmpty() ? QSizeF() : FDoc->IntrinsicSize();
  FBitmapValid = false;
}

TSVGDocument* TSVG2Image::SVGRoot() {
  EnsureParsed();
  return FDoc->IsEmpty() ? nullptr : FDoc.get();
}

TBitmap* TSVG2Image::Bitmap() {
  EnsureParsed();
  if (FBitmapValid && FBitmapRevision == FDoc->Revision()) return &FBitmap;
  // Marked valid before rendering, so an empty or failed result is kept too and not tried again
  // until the text or the revision changes.
  FBitmapValid = true;
  FBitmapRevision = FDoc->Revision();
  if (FDoc->IsEmpty()) {
    FBitmap.SetSize(0, 0);
    return &FBitmap;
  }
  try {
    // Changes through SVGRoot may have changed the size.
    FDocSize = FDoc->IntrinsicSize();
    double w = FDocSize.width(), h = FDocSize.height();
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
      FBitmap.SetSize(0, 0);
      return &FBitmap;
    }
    const double fit = std::min(1.0, double(kMaxBitmapSide) / std::max(w, h));
    w *= fit;
    h *= fit;
    // The small allowance keeps rounding noise from adding a pixel: 100.0000001 becomes 100, while
    // 100.4 becomes 101.
    const int bw = std::max(1, int(std::ceil(w - 1e-6))), bh = std::max(1, int(std::ceil(h - 1e-6)));
    QImage image(bw, bh, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    FDoc->Render(image, QRectF(0, 0, bw, bh));
    FBitmap.SetImage(image);
  } catch (const ESVGError& e) {
    FError = e.Message();
    FBitmap.SetSize(0, 0);
  }
  return &FBitmap;
}

void TSVG2Image::Paint(const TPaintContext& context) {
  EnsureParsed();
  if (FDoc->IsEmpty() || Width() <= 0 || Height() <= 0) return;
  TCanvas* canvas = context.Canvas;
  if (!canvas || !canvas->Painter()) return;
  // Render at the pixel size the control covers on the device, so enlarged views stay sharp.
  const QTransform t = canvas->Painter()->combinedTransform();
  // The lengths of the transformed unit vectors give the scale even under rotation: a quarter turn
  // at double size has m11 = 0 and m12 = 2, so sx is 2.
  const double sx = std::hypot(t.m11(), t.m12()), sy = std::hypot(t.m21(), t.m22());
  double pw = std::max(1.0, std::ceil(Width() * sx - 1e-6)), ph = std::max(1.0, std::ceil(Height() * sy - 1e-6));
  if (!std::isfinite(pw) || !std::isfinite(ph)) return;
  // 16384 x 8192 device pixels give a fit of 0.5 and an image of 8192 x 4096, which DrawImage
  // stretches back over the local rectangle.
  double fit = std::min(1.0, double(kMaxPaintSide) / std::max(pw, ph));
  fit = std::min(fit, std::sqrt(double(kMaxPaintPixels) / (pw * ph)));
  pw = std::max(1.0, std::floor(pw * fit));
  ph = std::max(1.0, std::floor(ph * fit));
  const QSize size{int(pw), int(ph)};
  if (!FPaintValid || FPaintRevision != FDoc->Revision() || FPaintCache.size() != size) {
    FPaintCache = QImage(size, QImage::Format_ARGB32_Premultiplied);
    FPaintCache.fill(Qt::transparent);
    FPaintValid = true;
    FPaintRevision = FDoc->Revision();
    try {
      FDoc->Render(FPaintCache, QRectF(0, 0, pw, ph));
    } catch (const ESVGError& e) {
      FError = e.Message();
      // The failed render may have drawn a part already; the control shows nothing instead.
      FPaintCache.fill(Qt::transparent);
    }
  }
  canvas->DrawImage(FPaintCache, TRectF(0, 0, float(pw), float(ph)), LocalRect(), context.Opacity);
}
