#pragma once

// GIF writing through giflib (Qt reads GIF but cannot write it). A frame with at most 256 colours keeps
// them exactly; a richer frame is quantized to 256 colours without dithering. Pixels with alpha below
// 128 become the transparent colour; all others are written opaque.

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

class QIODevice;
struct GifFileType;

// A GIF written frame by frame onto a device: each frame is reduced to its palette and written out as it
// is added, so no full-colour frame is kept. A frame fills the screen given to Open, or a part of it.
//
//   TGifWriter gif;
//   if (!gif.Open(file, w, h, 0)) ...;      // loop count 0: forever; -1: no loop extension
//   gif.AddFrame(image, 150);               // per frame; delay in hundredths of a second
//   if (!gif.Close()) ...;
class TGifWriter {
 public:
  enum class TDisposal { Unspecified, Background };

  TGifWriter() = default;
  ~TGifWriter();
  TGifWriter(const TGifWriter&) = delete;
  TGifWriter& operator=(const TGifWriter&) = delete;

  // Writes the header, the screen of width x height and, for a loop count of 0 or more, the looping
  // extension that goes with the first frame. False when the size cannot be a GIF (1 to 65535 a side)
  // or writing fails.
  bool Open(QIODevice& device, int width, int height, int loopCount);
  // False when the writer is not open, the frame has another size, or encoding or writing fails; after a
  // failure every further call fails too.
  bool AddFrame(const QImage& image, int delayCs, TDisposal disposal = TDisposal::Unspecified);
  // A frame that covers only part of the screen, its top-left corner at (left, top); pixels with alpha
  // below 128 let the picture shown before show through. False as AddFrame, and when the image does not
  // lie within the screen.
  bool AddFrame(const QImage& image, int left, int top, int delayCs, TDisposal disposal);
  // One frame given in several forms that all show the same (a changed area with the pixels that stay
  // made transparent, or kept, or a mix): each is encoded and the one that takes the fewest bytes is
  // written. Returns the index of the form written; -1 when AddFrame would fail, and for no forms (which
  // writes nothing and leaves the writer as it was).
  struct TFrameForm {
    QImage Image;
    int Left = 0, Top = 0;
    // When given (one byte a pixel, row by row): the pixels that may as well be transparent. The writer
    // then chooses pixel by pixel, as the compression goes, whichever continues what it has seen.
    std::vector<uint8_t> MayBeTransparent;
  };
  int AddSmallestFrame(const std::vector<TFrameForm>& forms, int delayCs, TDisposal disposal);
  // Writes the trailer; true when everything since Open succeeded.
  bool Close();
  int FrameCount() const { return FFrameCount; }
  bool IsOpen() const { return FGif != nullptr; }

 private:
  // The graphic control extension, image descriptor, colour table and picture data of one frame; false
  // when the form does not lie within the screen or cannot be encoded. With keepTables the picture data
  // also tries string tables that are kept while they pack well, and takes the smallest.
  // Pictures indexed while one frame's forms are encoded, so that forms of one picture index it once.
  struct TIndexCache;
  bool EncodeFrame(const TFrameForm& form, int delayCs, TDisposal disposal, bool keepTables, TIndexCache& cache,
                   QByteArray& out) const;

  GifFileType* FGif = nullptr;
  QIODevice* FDevice = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  int FFrameCount = 0;
  bool FFailed = false;
};

class TGifEncoder {
 public:
  // loopCount 0 loops forever; -1 writes no loop extension (a single still picture).
  explicit TGifEncoder(int loopCount = -1) : FLoopCount(loopCount) {}

  // In memory: frames are kept in full colour until Encode. Frames must all have the size of the first
  // one; delay in hundredths of a second.
  void AddFrame(const QImage& image, int delayCs = 0);
  int FrameCount() const { return int(FFrames.size()); }
  // The encoded file; false (and out untouched) when there is no frame, a frame is too large for GIF
  // or giflib fails.
  bool Encode(QByteArray& out) const;

 private:
  struct Frame {
    QImage Image;
    int DelayCs;
  };
  std::vector<Frame> FFrames;
  int FLoopCount;
};

// One still picture.
bool EncodeGif(const QImage& image, QByteArray& out);
