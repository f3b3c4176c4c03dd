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

// Chooses, for every pixel that may be transparent, its colour or the transparent index, so that the
// GIF compression finds long strings it has seen: greedy along the compressor's own string table (codes
// of colorBits bits at the start, cleared when it is full, as giflib does).
void ChooseTransparency(std::vector<GifByteType>& pixels, const std::vector<uint8_t>& may, int transparent, int colorBits) {
  if (pixels.empty()) return;
  const int first = 1 << std::max(2, colorBits);  // the clear code; end of information follows
  constexpr int kMaxCode = 4095;
  // The table: the code of (string code, next pixel), 0 where there is none.
  std::vector<uint16_t> table(size_t(kMaxCode + 1) * 256, 0);
  // The entries made since the table was last emptied: emptying clears only these.
  std::vector<uint32_t> used;
  used.reserve(kMaxCode + 1);
  int next = first + 2;
  const GifByteType t = GifByteType(transparent);
  auto options = [&](size_t i, GifByteType* out) {
    out[0] = pixels[i];
    if (!may[i] || pixels[i] == t) return 1;
    out[1] = t;
    return 2;
  };
  GifByteType prev = may[0] ? t : pixels[0];
  pixels[0] = prev;
  int code = prev;
  for (size_t i = 1; i < pixels.size(); ++i) {
    GifByteType opt[2];
    const int n = options(i, opt);
    // The string goes on with the option the table holds; with both, the one that repeats the pixel before.
    int chosen = -1;
    for (int k = 0; k < n; ++k) {
      if (!table[size_t(code) * 256 + opt[k]]) continue;
      if (chosen < 0 || opt[k] == prev) chosen = k;
    }
    if (chosen >= 0) {
      prev = opt[chosen];
      code = table[size_t(code) * 256 + prev];
      pixels[i] = prev;
      continue;
    }
    // The string ends here: the new pixel starts the next one, the same as the one before where it can.
    chosen = 0;
    for (int k = 0; k < n; ++k)
      if (opt[k] == prev) chosen = k;
    if (n == 2 && opt[chosen] != prev) chosen = 1;
    prev = opt[chosen];
    pixels[i] = prev;
    if (next < kMaxCode) {
      table[size_t(code) * 256 + prev] = uint16_t(next++);
      used.push_back(uint32_t(size_t(code) * 256 + prev));
    } else {
      for (const uint32_t k : used) table[k] = 0;
      used.clear();
      next = first + 2;
    }
    code = prev;
  }
}

// The picture data of a frame (the code size byte, its sub-blocks and their terminator) compressed as
// giflib compresses it, except that a full string table is kept as long as it still packs as well as
// when it filled up: giflib starts afresh at once, which for pictures that repeat what the table holds
// costs more than it saves. Empty when the table never fills (the result would be giflib's own).
QByteArray LzwKeepingFullTable(const std::vector<GifByteType>& pixels, int colorBits, size_t window, double tolerance) {
  const int minBits = std::max(2, colorBits);
  const int clear = 1 << minBits, end = clear + 1;
  // Every 12-bit code is used: giflib starts afresh one code earlier.
  constexpr int kMaxCode = 4095;
  std::vector<uint16_t> table(size_t(kMaxCode + 1) * 256, 0);
  std::vector<uint32_t> used;
  used.reserve(kMaxCode + 1);
  QByteArray data;
  data.reserve(int(pixels.size() / 2));
  uint32_t acc = 0;
  int accBits = 0;
  int running = end + 1, bits = minBits + 1, maxCode1 = 1 << bits;
  int64_t written = 0;  // bits so far
  auto put = [&](int code) {
    acc |= uint32_t(code) << accBits;
    accBits += bits;
    written += bits;
    while (accBits >= 8) {
      data.append(char(acc & 0xFF));
      acc >>= 8;
      accBits -= 8;
    }
    if (running >= maxCode1 && code <= kMaxCode && bits < 12) maxCode1 = 1 << ++bits;
  };
  auto restart = [&] {
    put(clear);
    running = end + 1;
    bits = minBits + 1;
    maxCode1 = 1 << bits;
    for (const uint32_t k : used) table[k] = 0;
    used.clear();
  };
  if (pixels.empty()) return QByteArray();
  put(clear);
  bool filled = false, frozen = false;
  // While frozen: bits per pixel over windows of pixels, against the window before it froze.
  double before = 0;
  int64_t windowStart = 0;
  size_t windowPixels = 0;
  int code = pixels[0];
  for (size_t i = 1; i < pixels.size(); ++i) {
    const GifByteType p = pixels[i];
    const size_t key = code < 0 ? 0 : size_t(code) * 256 + p;
    if (code < 0) {
      code = p;
    } else if (table[key]) {
      code = table[key];
    } else {
      put(code);
      code = p;
      if (!frozen) {
        if (running > kMaxCode && tolerance <= 0) {
          // Afresh at once, as giflib does.
          filled = true;
          restart();
        } else if (running > kMaxCode) {
          filled = frozen = true;
          before = windowPixels ? double(written - windowStart) / double(windowPixels) : 0;
          windowStart = written;
          windowPixels = 0;
        } else {
          table[key] = uint16_t(running++);
          used.push_back(uint32_t(key));
        }
      }
    }
    if (window > 0 && ++windowPixels >= window) {
      const double now = double(written - windowStart) / double(windowPixels);
      if (frozen && now > before * tolerance) {
        // The string so far goes out in the old table; the next pixel starts the new one.
        if (code >= 0) put(code);
        code = -1;
        restart();
        frozen = false;
      } else if (!frozen) {
        before = now;
      }
      windowStart = written;
      windowPixels = 0;
    }
  }
  if (code >= 0) put(code);
  put(end);
  if (accBits > 0) data.append(char(acc & 0xFF));
  if (!filled) return QByteArray();
  QByteArray out;
  out.reserve(data.size() + data.size() / 255 + 3);
  out.append(char(minBits));
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const qsizetype n = std::min<qsizetype>(255, data.size() - at);
    out.append(char(n));
    out.append(data.constData() + at, n);
  }
  out.append(char(0));
  return out;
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
  FDevice = &device;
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
  return AddSmallestFrame({TFrameForm{image, left, top, {}}}, delayCs, disposal) == 0;
}

struct TGifWriter::TIndexCache {
  std::vector<std::pair<qint64, IndexedFrame>> Frames;
};

bool TGifWriter::EncodeFrame(const TFrameForm& form, int delayCs, TDisposal disposal, bool keepTables,
                             TIndexCache& cache, QByteArray& out) const {
  const int w = form.Image.width(), h = form.Image.height();
  if (w <= 0 || h <= 0 || form.Left < 0 || form.Top < 0 || form.Left > FWidth - w || form.Top > FHeight - h) return false;
  IndexedFrame f;
  const QImage& image = form.Image;
  const qint64 key = image.cacheKey();
  const auto hit = std::find_if(cache.Frames.begin(), cache.Frames.end(), [key](const auto& e) { return e.first == key; });
  if (hit != cache.Frames.end()) {
    f = hit->second;
  } else {
    if (!IndexFrame(image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32), f))
      return false;
    cache.Frames.emplace_back(key, f);
  }
  const bool mixed = form.MayBeTransparent.size() == size_t(w) * size_t(h) && (f.Transparent >= 0 || f.Palette.size() < 256);
  if (mixed && f.Transparent < 0) {
    f.Transparent = int(f.Palette.size());
    f.Palette.push_back({0, 0, 0});
  }
  int colors = 2;
  while (colors < int(f.Palette.size())) colors *= 2;
  if (mixed) {
    int bits = 1;
    while ((1 << bits) < colors) ++bits;
    ChooseTransparency(f.Pixels, form.MayBeTransparent, f.Transparent, bits);
  }
  f.Palette.resize(size_t(colors), GifColorType{0, 0, 0});
  ColorMapObject* map = GifMakeMapObject(colors, f.Palette.data());
  if (!map) return false;
  // The frame goes through a GIF of its own in memory; what follows that GIF's header is the frame's part.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  int err = 0;
  GifFileType* gif = EGifOpen(&buffer, WriteToDevice, &err);
  bool ok = gif != nullptr;
  if (ok) {
    EGifSetGifVersion(gif, true);
    ok = EGifPutScreenDesc(gif, FWidth, FHeight, 8, 0, nullptr) == GIF_OK;
  }
  const qsizetype start = bytes.size();
  GraphicsControlBlock gcb;
  gcb.DisposalMode = disposal == TDisposal::Background ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED;
  gcb.UserInputFlag = false;
  gcb.DelayTime = std::clamp(delayCs, 0, 65535);
  gcb.TransparentColor = f.Transparent >= 0 ? f.Transparent : NO_TRANSPARENT_COLOR;
  GifByteType ext[4];
  const size_t extLen = EGifGCBToExtension(&gcb, ext);
  ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(extLen), ext) == GIF_OK &&
       EGifPutImageDesc(gif, form.Left, form.Top, w, h, false, map) == GIF_OK;
  for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(gif, f.Pixels.data() + size_t(y) * w, w) == GIF_OK;
  // The last line flushes the picture data with its terminator; closing adds only the trailer.
  if (ok) out = bytes.mid(start);
  if (ok && keepTables) {
    // The same frame with a string table that is kept while it packs well, where that is smaller: the
    // extension, descriptor and colour table stay, the picture data after them is replaced.
    int bits = 1;
    while ((1 << bits) < colors) ++bits;
    // How long a table is kept depends on the picture: a few ways, and the smallest.
    static const struct {
      size_t Window;
      double Tolerance;
    } kWays[] = {{0, 0}, {2048, 1.0}, {4096, 1.02}, {8192, 1.05}, {16384, 1.1}, {65536, 1.2}};
    const qsizetype head = 8 + 10 + 3 * qsizetype(colors);
    for (const auto& way : kWays) {
      const QByteArray kept = LzwKeepingFullTable(f.Pixels, bits, way.Window, way.Tolerance);
      if (!kept.isEmpty() && head < out.size() && out.size() - head > kept.size()) out = out.left(head) + kept;
    }
  }
  if (gif) EGifCloseFile(gif, &err);
  GifFreeMapObject(map);
  return ok;
}

int TGifWriter::AddSmallestFrame(const std::vector<TFrameForm>& forms, int delayCs, TDisposal disposal) {
  if (!FGif || FFailed || forms.empty()) return -1;
  int best = -1;
  QByteArray smallest;
  // The forms compared as giflib packs them; the smallest then packed the best way there is.
  const bool one = forms.size() == 1;
  TIndexCache cache;
  for (size_t i = 0; i < forms.size(); ++i) {
    QByteArray block;
    if (!EncodeFrame(forms[i], delayCs, disposal, one, cache, block)) continue;
    if (best < 0 || block.size() < smallest.size()) {
      best = int(i);
      smallest = std::move(block);
    }
  }
  if (best >= 0 && !one) {
    QByteArray block;
    if (EncodeFrame(forms[size_t(best)], delayCs, disposal, true, cache, block) && block.size() < smallest.size())
      smallest = std::move(block);
  }
  // giflib keeps nothing back between frames: the frame's bytes follow what it wrote so far.
  if (best < 0 || FDevice->write(smallest) != smallest.size()) {
    FFailed = true;
    return -1;
  }
  ++FFrameCount;
  return best;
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
