#pragma once

// The bridge to the screen-capture tool "Morravel" beside the editor: it claims the editor's slot of the
// control map, starts the tool, hears its "started" and "finished" messages and reads the captured
// frames back (platform/os/capture_channel.h has the channel). The main window starts one bridge per
// capture and frees it in the callback.
//
// The frames come from another process and are read as outside data: the frame file is opened only when
// it is a regular file directly inside the private folder (no link), and deleted only then; every length
// is bounded by the bytes that are there, and pictures decode within the platform's limits.

#include "platform/component.h"
#include "platform/geometry.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBitmap;
class TStream;
class TVEKImage;
namespace capture {
class TMessage;
class TMessageListener;
}  // namespace capture

enum class TCaptureMode : uint8_t { cmScreenshot, cmScreencast };

// One captured frame.
class TCaptureRec {
 public:
  TCaptureRec();
  ~TCaptureRec();
  TCaptureRec(const TCaptureRec&) = delete;
  TCaptureRec& operator=(const TCaptureRec&) = delete;

  std::unique_ptr<TBitmap> Bitmap1;  // the captured picture, empty when the frame has none
  std::unique_ptr<TBitmap> Bitmap2;  // a second picture, nullptr when none; the editor does not use it
  TPoint MousePos1;                  // where the editor puts the cursor object
  TPoint MousePos2;
  bool MouseDown = false;  // the editor adds a cursor object when set
  bool MouseUp = false;
  uint16_t ShiftState = 0;
  TRect CaptureRect;
  // Pixel density of the capture; a stored 0 or less reads as 96, so a cursor never shrinks to nothing.
  int32_t DPI = 0;
  bool Temporary = false;  // never set from the frame file
};

using TCaptureList = std::vector<std::unique_ptr<TCaptureRec>>;

// What the data map holds besides the frames.
struct TCaptureDataHeader {
  uint8_t Mode = 0;
  int32_t Reserved = 0;  // read and not used
  TRect SelectionRect;
  QString FramePath;
  int32_t FrameCount = 0;
};

class TQDCapture : public TComponent {
 public:
  // Called when the tool finished (captureDone: the capture list holds a frame) or the capture was
  // stopped or failed (false; Failure() says why it failed); the callee may free the bridge, and the
  // bridge touches nothing after the call.
  using TCaptureCallbackEvent = std::function<void(TQDCapture* sender, bool captureDone)>;

  // How long StopCapture waits for the tool's answer.
  static constexpr int StopTimeoutMs = 2000;

  TQDCapture(TComponent* owner, TCaptureCallbackEvent callback);
  // While capturing, tells the tool to stop without waiting for it.
  ~TQDCapture() override;

  QString ClassName() const override { return QStringLiteral("TQDCapture"); }

  // Claims the editor's slot, listens for the tool and starts it; true only when the tool process
  // started. False when the tool is missing, another live editor holds the slot, the private folder or
  // the listener is not available, or the program does not start.
  bool StartCapture(int32_t mode);
  // Ends a running capture from the editor's side: tells the tool to stop, waiting at most
  // StopTimeoutMs, frees the slot and calls back with false. Without a known tool it only clears.
  void StopCapture();
  // Frees every frame of CaptureList.
  void Clear();
  // The bridge message from the tool (the channel hears only the tool in the tool slot).
  void HandleMessage(int64_t wParam, int64_t lParam);
  // Reads the data map of that size and the frames it names; false on any fault, with the frames read
  // before it kept in CaptureList.
  bool ReadCaptureData(int64_t size);
  // Reads the tool's reason for a failed capture, of that many bytes, into Failure(); a reason that is
  // missing or cannot be read still leaves a general one, so that the failure is told.
  void ReadFailure(int64_t size);
  // Why the last capture failed; empty when it did not (a cancel, a picture).
  const QString& Failure() const { return FFailure; }

  // The arguments the tool is started with, one part each.
  QStringList CaptureParameters(int32_t mode) const;

  bool IsCapturing() const { return fIsCapturing; }
  const QString& CaptureEXE() const { return fCaptureEXE; }
  void SetCaptureEXE(const QString& v) { fCaptureEXE = v; }
  const QString& ConfigFile() const { return fConfigFile; }
  void SetConfigFile(const QString& v) { fConfigFile = v; }
  // The picture a capture may replace; it becomes nullptr when the picture is freed.
  TVEKImage* ReferenceObject() const { return FReferenceObject; }
  void SetReferenceObject(TVEKImage* image);
  // The tool's process id once it said "started", 0 before.
  int64_t PeerProcess() const { return FPeer; }
  // The private folder the bridge uses; empty until StartCapture found it.
  const QString& Folder() const { return FFolder; }

  TCaptureMode CaptureMode = TCaptureMode::cmScreenshot;
  bool MergeCursor = true;
  TRect SelectionRect;
  uint32_t ResizeDefault = 0;  // width in the low 16 bits, height in the high 16 bits; 0 = none
  bool ScreencastProportional = false;
  TCaptureList CaptureList;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void OnMessage(capture::TMessage& message);
  // Gives the slot and the listener up.
  void ReleaseChannel();

  TCaptureCallbackEvent fCaptureCallback;
  bool fIsCapturing = false;
  QString fCaptureEXE;
  QString fConfigFile;
  TVEKImage* FReferenceObject = nullptr;
  QString FFolder;
  int64_t FPeer = 0;
  bool FClaimed = false;
  QString FFailure;
  std::unique_ptr<capture::TMessageListener> FListener;
};

// Claims the editor's (or the tool's) slot of the control map for the handle: 0 claimed, 1 the map is not
// available, 2 a live process holds the slot. peer: the process in the other slot (0 when none). A tool
// tells a waiting editor it has started. folder: the private folder (empty: the default one).
int32_t ClaimControlMap(int64_t handle, bool asEditor, const QString& folder = QString(), int64_t* peer = nullptr);

// Reads the data map's fields; false when it is cut short or its path length does not fit its size.
bool ReadCaptureDataHeader(TStream& stream, TCaptureDataHeader& header);
// Reads up to count frames from the frame file's stream into list. A length past the stream's end, or a
// picture that does not decode, ends the read: the frames read before stay, and the result is false.
bool ReadCaptureFrames(TStream& stream, int32_t count, TCaptureList& list);
// Reads a length and, when it is above 0 and fits the stream, decodes that many bytes into bitmap
// (creating it when nullptr). False when the length runs past the end; raises when the bytes are no
// picture.
bool ReadCaptureBitmap(TStream& stream, std::unique_ptr<TBitmap>& bitmap);
// The data map's header, then the frame file it names when that is a regular file directly inside
// folder (no link); the frame file is deleted after reading, and only then.
bool ParseCaptureData(TStream& stream, const QString& folder, TCaptureDataHeader& header, TCaptureList& list);

// The command-line switch that starts a capture, in the running editor when there is one.
QString CaptureSwitch();

// The error the main window shows when a capture cannot start.
QString SCannotStartCaptureTool();
// The error the main window shows when the tool reports a failed capture.
QString SCaptureFailed(const QString& reason);
