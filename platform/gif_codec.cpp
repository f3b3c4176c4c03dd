#include "platform/gif_codec.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include <dlfcn.h>

namespace {

struct IndexedFrame {
  std::vector<GifColorType> Palette;
  std::vector<GifByteType> Pixels;
  int Transparent = -1;
};

constexpr uint32_t kTransparentKey = 0xFFFFFFFFu;  // no opaque RGB can be this (alpha byte 0xFF only)

// RGB of opaque pixels (alpha >= 128), or the transparent key.
uint32_t KeyOf(QRgb px) { return qAlpha(px) < 128 ? kTransparentKey : (px & 0x00FFFFFFu); }

bool ExactPalette(const QImage& argb, IndexedFrame& f) {
  std::unordered_map<uint32_t, int> index;
  const int w = argb.width(), h = argb.height();
  f.Pixels.resize(size_t(w) * h);
  // Drawn pictures come in runs of one colour: the last pixel's index spares most lookups.
  uint32_t lastKey = 0;
  int lastIndex = -1;
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint32_t key = KeyOf(line[x]);
      if (lastIndex >= 0 && key == lastKey) {
        f.Pixels[size_t(y) * w + x] = GifByteType(lastIndex);
        continue;
      }
      auto it = index.find(key);
      if (it == index.end()) {
        if (index.size() == 256) return false;
        it = index.emplace(key, int(index.size())).first;
        if (key == kTransparentKey) {
          f.Transparent = it->second;
          f.Palette.push_back({0, 0, 0});
        } else {
          f.Palette.push_back({GifByteType(key >> 16), GifByteType(key >> 8), GifByteType(key)});
        }
      }
      f.Pixels[size_t(y) * w + x] = GifByteType(it->second);
      lastKey = key;
      lastIndex = it->second;
    }
  }
  return true;
}

// libimagequant spreads its work over OpenMP threads that spin while they wait: on a machine busy with
// other work that makes a frame several times slower, not faster. The programs do everything on one
// thread, and so does the palette reduction. The setting belongs to the calling thread, hence every time.
void QuantizeOnTheCallingThread() {
  using TSetThreads = void (*)(int);
  static const auto setThreads = reinterpret_cast<TSetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  if (setThreads) setThreads(1);
}

bool Quantize(const QImage& argb, IndexedFrame& f) {
  QuantizeOnTheCallingThread();
  const int w = argb.width(), h = argb.height();
  // RGBA bytes with alpha forced to 0 or 255, as GIF can only show these two; every byte is written
  // below, so the buffer is not cleared first.
  const std::unique_ptr<unsigned char[]> rgba(new unsigned char[size_t(w) * h * 4]);
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    unsigned char* out = rgba.get() + size_t(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      const QRgb px = line[x];
      const bool opaque = qAlpha(px) >= 128;
      out[4 * x] = opaque ? qRed(px) : 0;
      out[4 * x + 1] = opaque ? qGreen(px) : 0;
      out[4 * x + 2] = opaque ? qBlue(px) : 0;
      out[4 * x + 3] = opaque ? 255 : 0;
    }
  }
  liq_attr* attr = liq_attr_create();
  if (!attr) return false;
  liq_set_max_colors(attr, 256);
  // The faster settings lose little on drawn pictures and keep an animation of many frames quick.
  liq_set_speed(attr, 8);
  liq_image* img = liq_image_create_rgba(attr, rgba.get(), w, h, 0);
  liq_result* res = nullptr;
  bool ok = img && liq_image_quantize(img, attr, &res) == LIQ_OK;
  if (ok) {
    liq_set_dithering_level(res, 0);
    f.Pixels.resize(size_t(w) * h);
    ok = liq_write_remapped_image(res, img, f.Pixels.data(), f.Pixels.size()) == LIQ_OK;
  }
  if (ok) {
    const liq_palette* pal = liq_get_palette(res);
    for (unsigned i = 0; i < pal->count; ++i) {
      f.Palette.push_back({pal->entries[i].r, pal->entries[i].g, pal->entries[i].b});
      if (pal->entries[i].a < 128 && f.Transparent < 0) f.Transparent = int(i);
    }
  }
  if (res) liq_result_destroy(res);
  if (img) liq_image_destroy(img);
  liq_attr_destroy(attr);
  return ok && !f.Palette.empty();
}

int WriteToDevice(GifFileType* gif, const GifByteType* data, int len) {
  const qint64 written = static_cast<QIODevice*>(gif->UserData)->write(reinterpret_cast<const char*>(data), len);
  return written == len ? len : 0;
}

// The frame's pixels and palette: exact when it has at most 256 colours, else quantized.
bool IndexFrame(const QImage& argb, IndexedFrame& f) {
  if (ExactPalette(argb, f)) return true;
  f = IndexedFrame();
  return Quantize(argb, f);
}

}  // namespace

TGifWriter::~TGifWriter() {
  if (FGif) {
    int err = 0;
    EGifCloseFile(FGif, &err);
  }
}

bool TGifWriter::Open(QIODevice& device, int width, int height, int loopCount) {
  if (FGif || width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  int err = 0;
  FGif = EGifOpen(&device, WriteToDevice, &err);
  if (!FGif) return false;
  FWidth = width;
  FHeight = height;
  FFrameCount = 0;
  FFailed = false;
  EGifSetGifVersion(FGif, true);
  bool ok = EGifPutScreenDesc(FGif, width, height, 8, 0, nullptr) == GIF_OK;
  if (ok && loopCount >= 0) {
    const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loop[] = {1, GifByteType(loopCount & 0xFF), GifByteType((loopCount >> 8) & 0xFF)};
    ok = EGifPutExtensionLeader(FGif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(FGif, sizeof app, app) == GIF_OK &&
         EGifPutExtensionBlock(FGif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(FGif) == GIF_OK;
  }
  FFailed = !ok;
  return ok;
}

bool TGifWriter::AddFrame(const QImage& image, int delayCs, TDisposal disposal) {
  if (FGif && (image.width() != FWidth || image.height() != FHeight)) {
    FFailed = true;
    return false;
  }
  return AddFrame(image, 0, 0, delayCs, disposal);
}

bool TGifWriter::AddFrame(const QImage& image, int left, int top, int delayCs, TDisposal disposal) {
  if (!FGif || FFailed) return false;
  const int w = image.width(), h = image.height();
  if (w <= 0 || h <= 0 || left < 0 || top < 0 || left > FWidth - w || top > FHeight - h) {
    FFailed = true;
    return false;
  }
  IndexedFrame f;
  if (!IndexFrame(image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32), f)) {
    FFailed = true;
    return false;
  }
  int colors = 2;
  while (colors < int(f.Palette.size())) colors *= 2;
  f.Palette.resize(size_t(colors), GifColorType{0, 0, 0});
  ColorMapObject* map = GifMakeMapObject(colors, f.Palette.data());
  if (!map) {
    FFailed = true;
    return false;
  }
  GraphicsControlBlock gcb;
  gcb.DisposalMode = disposal == TDisposal::Background ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED;
  gcb.UserInputFlag = false;
  gcb.DelayTime = std::clamp(delayCs, 0, 65535);
  gcb.TransparentColor = f.Transparent >= 0 ? f.Transparent : NO_TRANSPARENT_COLOR;
  GifByteType ext[4];
  const size_t extLen = EGifGCBToExtension(&gcb, ext);
  bool ok = EGifPutExtension(FGif, GRAPHICS_EXT_FUNC_CODE, int(extLen), ext) == GIF_OK &&
            EGifPutImageDesc(FGif, left, top, w, h, false, map) == GIF_OK;
  for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(FGif, f.Pixels.data() + size_t(y) * w, w) == GIF_OK;
  GifFreeMapObject(map);
  if (!ok) {
    FFailed = true;
    return false;
  }
  ++FFrameCount;
  return true;
}

bool TGifWriter::Close() {
  if (!FGif) return false;
  int err = 0;
  const bool closed = EGifCloseFile(FGif, &err) == GIF_OK;
  FGif = nullptr;
  return closed && !FFailed;
}

void TGifEncoder::AddFrame(const QImage& image, int delayCs) {
  FFrames.push_back({image.convertToFormat(QImage::Format_ARGB32), std::max(0, delayCs)});
}

bool TGifEncoder::Encode(QByteArray& out) const {
  if (FFrames.empty()) return false;
  const int w = FFrames.front().Image.width(), h = FFrames.front().Image.height();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  TGifWriter writer;
  if (!writer.Open(buffer, w, h, FLoopCount)) return false;
  // Frames with transparent parts must not show the one before through them.
  const auto disposal = FFrames.size() > 1 ? TGifWriter::TDisposal::Background : TGifWriter::TDisposal::Unspecified;
  for (const auto& fr : FFrames)
    if (!writer.AddFrame(fr.Image, fr.DelayCs, disposal)) return false;
  if (!writer.Close()) return false;
  out = std::move(bytes);
  return true;
}

bool EncodeGif(const QImage& image, QByteArray& out) {
  TGifEncoder enc;
  enc.AddFrame(image);
  return enc.Encode(out);
}
