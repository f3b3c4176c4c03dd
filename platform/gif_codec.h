#pragma once

// GIF writing through giflib (Qt reads GIF but cannot write it). A frame with at most 256 colours keeps
// them exactly; a richer frame is quantized to 256 colours without dithering. Pixels with alpha below
// 128 become the transparent colour; all others are written opaque.

#include <QByteArray>
#include <QImage>

#include <vector>

class TGifEncoder {
 public:
  // loopCount 0 loops forever; -1 writes no loop extension (a single still picture).
  explicit TGifEncoder(int loopCount = -1) : FLoopCount(loopCount) {}

  // Frames must all have the size of the first one; delay in hundredths of a second.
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
