#include "platform/gif_codec.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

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
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint32_t key = KeyOf(line[x]);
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
    }
  }
  return true;
}

bool Quantize(const QImage& argb, IndexedFrame& f) {
  const int w = argb.width(), h = argb.height();
  // RGBA bytes with alpha forced to 0 or 255, as GIF can only show these two.
  std::vector<unsigned char> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    unsigned char* out = rgba.data() + size_t(y) * w * 4;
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
  liq_image* img = liq_image_create_rgba(attr, rgba.data(), w, h, 0);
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

int WriteToBytes(GifFileType* gif, const GifByteType* data, int len) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), len);
  return len;
}

}  // namespace

void TGifEncoder::AddFrame(const QImage& image, int delayCs) {
  FFrames.push_back({image.convertToFormat(QImage::Format_ARGB32), std::max(0, delayCs)});
}

bool TGifEncoder::Encode(QByteArray& out) const {
  if (FFrames.empty()) return false;
  const int w = FFrames.front().Image.width(), h = FFrames.front().Image.height();
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return false;
  for (const auto& fr : FFrames)
    if (fr.Image.width() != w || fr.Image.height() != h) return false;

  QByteArray bytes;
  int err = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteToBytes, &err);
  if (!gif) return false;
  bool ok = true;
  EGifSetGifVersion(gif, true);
  ok = EGifPutScreenDesc(gif, w, h, 8, 0, nullptr) == GIF_OK;
  if (ok && FLoopCount >= 0) {
    const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loop[] = {1, GifByteType(FLoopCount & 0xFF), GifByteType((FLoopCount >> 8) & 0xFF)};
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof app, app) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  }
  for (const auto& fr : FFrames) {
    if (!ok) break;
    IndexedFrame f;
    if (!ExactPalette(fr.Image, f)) {
      f = IndexedFrame();
      if (!Quantize(fr.Image, f)) {
        ok = false;
        break;
      }
    }
    int colors = 2;
    while (colors < int(f.Palette.size())) colors *= 2;
    f.Palette.resize(size_t(colors), GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(colors, f.Palette.data());
    if (!map) {
      ok = false;
      break;
    }
    GraphicsControlBlock gcb;
    gcb.DisposalMode = FFrames.size() > 1 ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = fr.DelayCs;
    gcb.TransparentColor = f.Transparent >= 0 ? f.Transparent : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const size_t extLen = EGifGCBToExtension(&gcb, ext);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(extLen), ext) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, w, h, false, map) == GIF_OK;
    for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(gif, f.Pixels.data() + size_t(y) * w, w) == GIF_OK;
    GifFreeMapObject(map);
  }
  if (EGifCloseFile(gif, &err) != GIF_OK) ok = false;
  if (!ok) return false;
  out = std::move(bytes);
  return true;
}

bool EncodeGif(const QImage& image, QByteArray& out) {
  TGifEncoder enc;
  enc.AddFrame(image);
  return enc.Encode(out);
}
