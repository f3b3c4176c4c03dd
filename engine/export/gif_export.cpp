// The animated GIF of a frame range: each frame is rendered at its own size, reduced to what changed since
// the frame before, indexed and written out before the next one is rendered, into a file that replaces the
// old one only when the whole GIF is written.

#include "engine/export/exporter.h"

#include "engine/export/gif_messages.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/gif_codec.h"
#include "platform/messages.h"
#include "platform/numeric.h"
#include "platform/save_file.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr Int64 kMaxOptimizedWidth = 1000;
constexpr Int64 kMaxGifSide = 65535;
// One frame exists in full colour a few times over while it is rendered and indexed; beyond this many
// pixels (8192 x 4096) a frame comes from a damaged setting, not from a picture anyone wants.
constexpr Int64 kMaxGifPixels = Int64(1) << 25;
constexpr double kFallbackDelay = 4.0;

// A stay time in hundredths of a second, as the GIF's 16-bit delay holds it.
int DelayHundredths(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = kFallbackDelay;
  return int(std::clamp<Int64>(Round(std::min(seconds * 100, double(kMaxGifSide))), 1, kMaxGifSide));
}

// A side in whole pixels; a size that is no number gives 0, which no frame may have.
Int64 Pixels(double side) { return std::isfinite(side) ? Round(std::clamp(side, -1e15, 1e15)) : 0; }


// What has to be written of a frame, given the picture the viewer shows before it (prev, the screen, at
// least the frame's size; its top-left part is compared): the rectangle of the changed pixels, in the forms
// that show the same over the picture before. The pixels that stay as they were may be made transparent
// (the picture before shows through) or keep their colour; which compresses better depends on the picture,
// so the writer encodes each form and keeps the smallest: all of them transparent, none, and each chosen
// by the writer as the compression goes. With whole set, the frame's full area is written (a frame that is
// cleared after it is shown must cover everything it leaves behind).
std::vector<TGifWriter::TFrameForm> Delta(const QImage& cur, const QImage& prev, bool whole) {
  const int w = cur.width(), h = cur.height();
  QRect changed;
  if (whole) {
    changed = QRect(0, 0, w, h);
  } else {
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
      const QRgb* a = reinterpret_cast<const QRgb*>(cur.constScanLine(y));
      const QRgb* b = reinterpret_cast<const QRgb*>(prev.constScanLine(y));
      int x = 0;
      while (x < w && a[x] == b[x]) ++x;
      if (x == w) continue;
      int r = w - 1;
      while (a[r] == b[r]) --r;
      left = std::min(left, x);
      right = std::max(right, r);
      if (top == h) top = y;
      bottom = y;
    }
    // Nothing changed: one transparent pixel carries the stay time.
    if (right < 0) {
      QImage none(1, 1, QImage::Format_ARGB32);
      none.fill(0);
      return {{none, 0, 0, {}}};
    }
    changed = QRect(QPoint(left, top), QPoint(right, bottom));
  }
  QImage kept = cur.copy(changed);
  if (kept.format() != QImage::Format_ARGB32) kept = kept.convertToFormat(QImage::Format_ARGB32);
  QImage transparent = kept;
  std::vector<uint8_t> unchanged(size_t(changed.width()) * size_t(changed.height()), 0);
  bool anyUnchanged = false;
  for (int y = 0; y < changed.height(); ++y) {
    QRgb* all = reinterpret_cast<QRgb*>(transparent.scanLine(y));
    const QRgb* b = reinterpret_cast<const QRgb*>(prev.constScanLine(changed.top() + y)) + changed.left();
    for (int x = 0; x < changed.width(); ++x) {
      if (all[x] != b[x]) continue;
      all[x] = 0;
      unchanged[size_t(y) * size_t(changed.width()) + size_t(x)] = 1;
      anyUnchanged = true;
    }
  }
  const int l = changed.left(), t = changed.top();
  if (!anyUnchanged) return {{kept, l, t, {}}};
  return {{transparent, l, t, {}}, {kept, l, t, {}}, {kept, l, t, std::move(unchanged)}};
}

}  // namespace

bool TVEKExporter::SaveToGIF(const QString& AFileName, Integer FromFrame, Integer ToFrame, bool SizeOptimized,
                             Integer Scale) {
  bool result = true;
  auto progress = [this, &result](Integer percent) {
    if (OnProgress) OnProgress(this, percent, result);
  };
  progress(0);

  if (Scale <= 0) {
    fNotifications->Add(SGifScaleInvalid(Scale));
    progress(100);
    return false;
  }

  // Each GIF frame shows its own frame's area at its own size; a document without frames is one picture
  // of the whole canvas (index -1 of the renderer).
  struct TEntry {
    Integer Index;
    Int64 W, H;
  };
  std::vector<TEntry> entries;
  auto add = [&](Integer index, double width, double height) {
    Int64 w = Pixels(width * Scale / 100);
    Int64 h = Pixels(height * Scale / 100);
    if (SizeOptimized && w > kMaxOptimizedWidth) {
      h = Round(double(kMaxOptimizedWidth) / double(w) * double(h));
      w = kMaxOptimizedWidth;
    }
    entries.push_back({index, w, h});
  };
  if (fCanvas->Frames().isEmpty()) {
    add(-1, double(fCanvas->Width()), double(fCanvas->Height()));
  } else {
    for (Integer i = FromFrame; i <= ToFrame; ++i) {
      if (i < 0 || i >= fCanvas->Frames().size()) throw EListError(SListIndexError(i));
      const TVEKObject* frame = fCanvas->Frames().at(i);
      add(i, double(frame->Width()), double(frame->Height()));
    }
  }
  Int64 screenW = 0, screenH = 0;
  for (const TEntry& e : entries) {
    if (e.W <= 0 || e.H <= 0 || e.W > kMaxGifSide || e.H > kMaxGifSide || e.W * e.H > kMaxGifPixels) {
      fNotifications->Add(SGifFrameSizeInvalid(e.W, e.H));
      progress(100);
      return false;
    }
    screenW = std::max(screenW, e.W);
    screenH = std::max(screenH, e.H);
  }
  if (entries.empty()) screenW = screenH = 1;
  // The screen the viewer shows holds every frame; a smaller one leaves the rest transparent.
  if (screenW * screenH > kMaxGifPixels) {
    fNotifications->Add(SGifFrameSizeInvalid(screenW, screenH));
    progress(100);
    return false;
  }

  TSaveFile file(AFileName);
  if (!file.open(QIODevice::WriteOnly)) throw EFCreateError(SCannotCreateFile(AFileName, file.errorString()));
  TGifWriter gif;
  if (!gif.Open(file, int(screenW), int(screenH), 0))
    throw EFCreateError(SCannotCreateFile(AFileName, file.errorString()));
  // Frames go to the file as they are added: a write that fails is a file error, not a frame's.
  const auto raiseIfWriteFailed = [&] {
    if (file.Failed()) throw EFCreateError(SCannotCreateFile(AFileName, file.errorString()));
  };

  // What the viewer shows before the next frame: only the changed part of each frame is written.
  QImage shown(int(screenW), int(screenH), QImage::Format_ARGB32);
  shown.fill(0);
  const double stayTime = fCanvas->Config()->DefaultStayTime;
  try {
    for (size_t n = 0; n < entries.size(); ++n) {
      progress(Integer(Round(double(n) / double(entries.size() + 1) * 100)));
      if (!result) break;
      const TEntry& e = entries[n];
      TBitmap bitmap;
      if (!fCanvas->FetchFrameBitmap(e.Index, Integer(e.W), Integer(e.H), bitmap)) continue;
      TVEKObject* frame = e.Index >= 0 ? fCanvas->Frames().at(e.Index) : nullptr;
      try {
        // A later frame that does not cover this one's area needs it cleared away after it is shown.
        bool clear = false;
        for (size_t m = n + 1; m < entries.size(); ++m)
          if (entries[m].W < e.W || entries[m].H < e.H) clear = true;
        const QImage cur = bitmap.Image().convertToFormat(QImage::Format_ARGB32);
        // The screen is at least as large as the frame: its top-left part is what the frame covers.
        const std::vector<TGifWriter::TFrameForm> forms = Delta(cur, shown, clear);
        const double multiplier = frame ? double(frame->FrameShowMultiplier()) : 1.0;
        const auto disposal = clear ? TGifWriter::TDisposal::Background : TGifWriter::TDisposal::Unspecified;
        if (gif.AddSmallestFrame(forms, DelayHundredths(multiplier * stayTime), disposal) < 0) {
          raiseIfWriteFailed();
          fNotifications->Add(SGifFrameNotEncoded(frame ? frame->Name() : QString()));
          result = false;
        }
        if (clear) {
          shown.fill(0);
        } else {
          for (int y = 0; y < int(e.H); ++y)
            std::memcpy(shown.scanLine(y), cur.constScanLine(y), size_t(e.W) * sizeof(QRgb));
        }
      } catch (const EFCreateError&) {
        throw;
      } catch (const Exception& ex) {
        fNotifications->Add(ex.Message());
        result = false;
      }
    }
  } catch (...) {
    progress(100);
    throw;
  }

  if (result && gif.FrameCount() == 0) {
    fNotifications->Add(SGifNoFrames());
    result = false;
  }
  if (result) {
    const bool closed = gif.Close();
    if (!closed || !file.Commit()) {
      progress(100);
      file.Cancel();
      const QString reason = file.Failed() ? file.errorString() : SStreamWriteError();
      throw EFCreateError(SCannotCreateFile(AFileName, reason));
    }
  }
  progress(100);
  return result;
}
