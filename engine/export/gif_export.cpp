// The animated GIF of a frame range: each frame is rendered, reduced to its palette and written out before
// the next one is rendered, into a file that replaces the old one only when the whole GIF is written.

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
#include "platform/stream.h"
#include "platform/string_list.h"


#include <algorithm>
#include <cmath>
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
  Int64 w = Pixels(double(fCanvas->Width()) * Scale / 100);
  Int64 h = Pixels(double(fCanvas->Height()) * Scale / 100);
  if (SizeOptimized && w > kMaxOptimizedWidth) {
    h = Round(double(kMaxOptimizedWidth) / double(w) * double(h));
    w = kMaxOptimizedWidth;
  }
  if (w <= 0 || h <= 0 || w > kMaxGifSide || h > kMaxGifSide || w * h > kMaxGifPixels) {
    fNotifications->Add(SGifFrameSizeInvalid(w, h));
    progress(100);
    return false;
  }

  // A document without frames is one picture of the whole canvas (index -1 of the renderer).
  std::vector<Integer> indices;
  if (fCanvas->Frames().isEmpty()) {
    indices.push_back(-1);
  } else {
    for (Integer i = FromFrame; i <= ToFrame; ++i) indices.push_back(i);
  }

  TSaveFile file(AFileName);
  if (!file.open(QIODevice::WriteOnly)) throw EFCreateError(SCannotCreateFile(AFileName, file.errorString()));
  TGifWriter gif;
  if (!gif.Open(file, int(w), int(h), 0)) throw EFCreateError(SCannotCreateFile(AFileName, file.errorString()));
  // Frames go to the file as they are added: a write that fails is a file error, not a frame's.
  const auto raiseIfWriteFailed = [&] {
    if (file.Failed()) throw EFCreateError(SCannotCreateFile(AFileName, file.errorString()));
  };

  const double stayTime = fCanvas->Config()->DefaultStayTime;
  try {
    for (size_t n = 0; n < indices.size(); ++n) {
      progress(Integer(Round(double(n) / double(indices.size() + 1) * 100)));
      if (!result) break;
      const Integer i = indices[n];
      TStringList items;
      TMemoryStream stream;
      if (!fCanvas->FetchFramesImages(i, i, Integer(w), Integer(h), &items, stream, false, QStringLiteral("dummy.bmp")))
        continue;
      TVEKObject* frame = i >= 0 ? fCanvas->Frames().at(i) : nullptr;
      try {
        stream.SetPosition(0);
        TBitmap bitmap;
        bitmap.LoadFromStream(stream);
        const double multiplier = frame ? double(frame->FrameShowMultiplier()) : 1.0;
        // Opaque pixels only: the GIF carries no transparent colour.
        if (!gif.AddFrame(bitmap.Image().convertToFormat(QImage::Format_RGB32), DelayHundredths(multiplier * stayTime))) {
          raiseIfWriteFailed();
          fNotifications->Add(SGifFrameNotEncoded(frame ? frame->Name() : QString()));
          result = false;
        }
      } catch (const EFCreateError&) {
        throw;
      } catch (const Exception& e) {
        fNotifications->Add(e.Message());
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
