/*
 * Supplies what a document starts from: style text, names and extensions worked out from strings,
 * settings or leading bytes, and the objects placed on a canvas. AddFrame creates a frame, and
 * AddFrameImage fills one, reaching the canvas through the frame it is given, so the frame has to
 * exist first. Both builders draw their names from the canvas's FindUniqueName and return the
 * object they created.
 */
#include "tools/editor/new_document.h"

#include "editor/shell/userdata.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "platform/stream.h"
#include "engine/format/format_messages.h"
#include "tools/editor/tabs_messages.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// The extension in lower case with its dot; empty when the name has none.
QString LowerExt(const QString& fileName) {
  // Only the last part of the path is searched, so a dot in a folder name does not count:
  // "a.b/readme" gives an empty string and "x.tar.GZ" gives ".gz".
  const QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot).toLower();
}

}  // namespace

QString EditorDocumentCSS() {
  static const char* const kRules[] = {
      "a { color:#0070C0 }",
      "body { margin:0; padding:0 }",
      "p { line-height:1.2em; margin:0; padding:0 }",
      "h1,h2,h3 { line-height:1.2em; margin:0 0 0.5em 0; padding:0 }",
      "ul { margin-top:0; margin-bottom:0 }",
      "ol { margin-top:0; margin-bottom:0 }",
      "li { line-height: 1.2em }",
  };
  QString css;
  for (const char* rule : kRules) css += QString::fromLatin1(rule) + QStringLiteral("\r\n");
  return css;
}

bool AcceptFileName(const QString& AFilename) {
  const QString ext = LowerExt(AFilename);
  if (ext.isEmpty()) return false;
  static const QString kAccepted = QStringLiteral(".svg.zorbx.murvel.png.gif.jpg.jpeg.bmp.tif.tiff.pvq.");
  // The added dot closes the match, so a mere beginning of an entry fails: ".jp." is not in the
  // list while ".jpg." is. The list therefore has to end with a dot too.
  return kAccepted.contains(ext + QLatin1Char('.'));
}

QString DefaultDocumentName() {
  const QString name = SUntitledDocument();
  if (!Userdata || Userdata->DefaultSaveExt.isEmpty()) return name;
  const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // A dot before the last slash belongs to a folder and is left alone. With ".zorbx" in the
  // settings, "Untitled.svg" becomes "Untitled.zorbx".
  return (dot > slash ? name.left(dot) : name) + Userdata->DefaultSaveExt;
}

QString GetImageFileExt(TStream& AStream) {
  QString ext = QStringLiteral(".png");
  // A stream of three bytes or fewer, or one whose read comes back short, keeps ".png".
  if (AStream.Size() > 3) {
    unsigned char head[3] = {0, 0, 0};
    AStream.SetPosition(0);
    if (AStream.Read(head, 3) == 3) {
      if (head[0] == 'G' && head[1] == 'I' && head[2] == 'F') ext = QStringLiteral(".gif");
      else if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) ext = QStringLiteral(".jpg");
    }
  }
  AStream.SetPosition(0);
  return ext;
}

TVEKFrame* AddFrame(TVEKCanvas* ACanvas, int AInsertAfter, float X, float Y, float AWidth, float AHeight) {
  auto* frame = new TVEKFrame(ACanvas);
  frame->SetParent(ACanvas);
  frame->SetFramePosition(TVEKObject::TVEKFramePosition::Fit);
  frame->SetSize(AWidth, AHeight);
  frame->SetPosition(X, Y);
  frame->SetScale(TPointF(1, 1));
  frame->SetName(ACanvas->FindUniqueName(SFirstFrameName()));
  frame->SetIsFrame(true);
  const int count = int(ACanvas->Frames().size());
  // The count already includes the new frame, taken to be last. With three older frames count is
  // 4: AInsertAfter 0 moves index 3 to 1, while 2 needs no move because the new frame already
  // follows it.
  if (AInsertAfter >= 0 && AInsertAfter < count - 2) ACanvas->MoveFrame(count - 1, AInsertAfter + 1);
  // The index is looked up again because the move may have changed it. A frame at index 0 has no
  // predecessor and keeps the Fit mode set above.
  const int at = int(ACanvas->Frames().indexOf(frame));
  if (at > 0) {
    const TVEKObject* before = ACanvas->Frames()[at - 1];
    frame->SetFramePosition(before->FramePosition());
    frame->SetFrameAnimationMultiplier(before->FrameAnimationMultiplier());
  }
  return frame;
}

TVEKImage* AddFrameImage(TVEKFrame* AFrame, const QString& ANameBase, const QString& AImageFileName,
                         TStream* AStream, int AFitMode, bool AFillFrame, const QString& AObjectType) {
  TVEKCanvas* canvas = AFrame->GetBase();
  const QString name = canvas->FindUniqueName(ANameBase);
  const QString imageFileName = AImageFileName == QLatin1String("*") ? name + QStringLiteral(".png") : AImageFileName;
  auto* image = new TVEKImage(canvas);
  image->SetName(name);
  image->SetParent(AFrame);
  if (AStream) {
    AStream->SetPosition(0);
    image->LoadFromStream(*AStream, imageFileName);
    image->ReduceBitmap();
  }
  image->SetObjectType(AObjectType.isEmpty() ? QStringLiteral("clipart") : AObjectType);
  image->SetPosition(0, 0);
  image->SetScale(TPointF(1, 1));
  const float fw = AFrame->Width(), fh = AFrame->Height();
  const int bw = image->Bitmap()->Width(), bh = image->Bitmap()->Height();
  // Without pixels there is no aspect to work with, so the branches at the end only give the image
  // a place in the frame.
  if (bw > 0 && bh > 0) {
    image->SetSize(float(bw), float(bh));
    if (AFitMode > 0) {
      TRectF fitted = TRectF(0, 0, float(bw), float(bh)).FitInto(TRectF(0, 0, fw, fh));
      // The fitted rectangle starts out centred and is shifted from there. If it spans 25 to 75 in
      // a frame 100 wide, modes 2 and 3 move it to 0 to 50 and mode 4 to 50 to 100.
      if (AFitMode == 2 || AFitMode == 3) fitted.Offset(-fitted.Left, -fitted.Top);
      else if (AFitMode == 4) fitted.Offset(fw - fitted.Right, -fitted.Top);
      image->SetRotationAngle(0);
      image->SetBounds(fitted.Left, fitted.Top, fitted.Width(), fitted.Height());
    }
    // Filling comes after fitting and replaces the bounds that AFitMode set.
    if (AFillFrame) {
      image->SetRotationAngle(0);
      image->SetBounds(0, 0, fw, fh);
      const double rx = double(bw) / fw, ry = double(bh) / fh;
      // The ratios are compared with a relative tolerance, so rounding does not produce a needless
      // crop when picture and frame have the same proportions.
      if (std::abs(rx - ry) <= 1e-12 * std::max(std::abs(rx), std::abs(ry))) {
        image->SetImageCliprect(TRectF());
      } else if (rx > ry) {
        // Relatively wider: the full height, the frame's aspect, centred.
        const double w = fw * double(bh) / fh;
        // A 400 x 100 picture in a 200 x 100 frame has rx 2 and ry 1, so w is 200, x is 100 and
        // columns 100 to 300 are kept.
        const double x = (bw - w) / 2;
        image->SetImageCliprect(TRectF(float(x), 0, float(x + w), float(bh)));
      } else {
        // Relatively taller: the full width is kept and the height cut. 100 x 400 in a 100 x 200
        // frame gives h 200 and y 100, so rows 100 to 300 remain.
        const double h = fh * double(bw) / fw;
        const double y = (bh - h) / 2;
        image->SetImageCliprect(TRectF(0, float(y), float(bw), float(y + h)));
      }
      image->UpdateCliprect(true);
    }
  } else if (AFillFrame) {
    image->SetBounds(0, 0, fw, fh);
  } else {
    // The placeholder leaves a tenth of the width free on either side: 100 to 900 in a frame 1000
    // wide.
    image->SetBounds(fw / 10, 0, fw / 10 * 8, fh);
  }
  image->SetStrokeDefault(true);
  image->SetStrokeWidthDefault(true);
  image->SetStrokeColorDefault(true);
  image->StyleChanged(canvas->ColorScheme());
  image->Changed(image);
  return image;
}
