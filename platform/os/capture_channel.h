#pragma once

// The channel between the editor and its screen-capture tool: two processes of one user that meet in the
// private folder (the single-instance folder, 0700).
//
// - The control map "quadrel-vyrelo-morravel-control-map": 16 bytes, the editor's process id at offset 0
//   and the tool's at 8 (64-bit little-endian, 0 = free). Every read-modify-write runs under flock, and a
//   slot whose process has gone counts as free, so a crashed side never blocks the next capture.
// - Messages: each side listens on "bridge-<process id>" for messages of 16 bytes (wParam and lParam,
//   64-bit little-endian) and answers each with one byte once it has handled it. A listener hears only
//   its own user, and of it only the process that holds the other slot of the control map.
// - The data map "quadrel-vyrelo-morravel-data-map" names the frame file, which lies in the same folder;
//   the tool writes both, the editor reads and deletes them.
// - The reason file "quadrel-vyrelo-morravel-failure" holds, as UTF-8, why a capture failed; the tool
//   writes it before a "finished" whose lParam is minus its size, the editor reads and deletes it.

#include "platform/geometry.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace capture {

constexpr int64_t MessageStarted = 0;   // lParam: the tool's process id
constexpr int64_t MessageFinished = 1;  // lParam: the data map's size; 0 = nothing captured, below 0 = failed
constexpr int64_t MessageStop = 2;      // lParam: 0
constexpr int MessageBytes = 16;

enum class TSlot : uint8_t { Editor = 0, Tool = 1 };
enum class TClaimResult : int32_t { Claimed = 0, Unavailable = 1, Taken = 2 };

// The private folder, made 0700 when missing; empty with a reason when it cannot be made or is not this
// user's own.
QString PrivateFolder(QString* error = nullptr);
QString ControlMapPath(const QString& folder);
QString DataMapPath(const QString& folder);
QString FailurePath(const QString& folder);
// The longest reason the editor reads.
constexpr int64_t MaxFailureBytes = 4096;
QString SocketPath(const QString& folder, int64_t pid);

int64_t CurrentProcessId();
// A zombie counts as gone; a process of another user as alive.
bool IsProcessAlive(int64_t pid);

// Claims the slot for pid. Taken when a live process other than pid holds it, Unavailable when the map
// cannot be created or read. On success peer is the process in the other slot, 0 when that one is free
// or gone (a gone one is cleared).
TClaimResult ClaimSlot(const QString& folder, TSlot slot, int64_t pid, int64_t& peer);
// Clears the slot when it still holds pid.
void ReleaseSlot(const QString& folder, TSlot slot, int64_t pid);
// Both slots as stored ((0, 0) for a missing map); false when the map cannot be read.
bool ReadSlots(const QString& folder, int64_t& editor, int64_t& tool);

// Sends a message to the peer's listener and waits at most timeoutMs for its answer; false when nobody
// listens or no answer came in time.
bool SendMessage(const QString& folder, int64_t peer, int64_t wParam, int64_t lParam, int timeoutMs);
// Delivers the message without waiting for the answer.
bool PostMessage(const QString& folder, int64_t peer, int64_t wParam, int64_t lParam);

// What a listener got; Answer() tells the sender the message is handled (at the latest when the handler
// returns).
class TMessage {
 public:
  TMessage(int fd, int64_t sender, int64_t wParam, int64_t lParam);
  ~TMessage();
  TMessage(const TMessage&) = delete;
  TMessage& operator=(const TMessage&) = delete;
  void Answer();

  const int64_t Sender, WParam, LParam;

 private:
  int FFd;
};

// Listens on "bridge-<own process id>" while it lives. Handlers run from the event loop, never inside
// the listener's own code, so a handler may destroy the listener.
class TMessageListener {
 public:
  using THandler = std::function<void(TMessage& message)>;
  // peerSlot: the slot whose process alone is heard.
  TMessageListener(QString folder, TSlot peerSlot, THandler handler);
  ~TMessageListener();
  TMessageListener(const TMessageListener&) = delete;
  TMessageListener& operator=(const TMessageListener&) = delete;

  bool Listen(QString* error = nullptr);
  void Close();
  // A process heard besides the slot's, e.g. the editor a tool was started for, whose message may come
  // after it gave its slot up.
  void SetKnownPeer(int64_t pid) { FKnownPeer = pid; }
  bool IsListening() const;
  const QString& Folder() const { return FFolder; }

 private:
  struct TServer;
  QString FFolder;
  TSlot FPeerSlot;
  int64_t FKnownPeer = 0;
  THandler FHandler;
  std::unique_ptr<TServer> FServer;
};

// The tool's side of the layouts, little-endian.
struct TFrameRecord {
  QByteArray Picture1;  // an encoded picture; empty = none
  QByteArray Picture2;
  TPoint MousePos1, MousePos2;
  bool MouseDown = false, MouseUp = false;
  uint16_t ShiftState = 0;
  TRect CaptureRect;
  int32_t DPI = 0;
};
// The smallest frame: two empty pictures.
constexpr int MinFrameBytes = 4 + 4 + 8 + 8 + 1 + 1 + 2 + 16 + 4;
QByteArray EncodeFrame(const TFrameRecord& frame);
// mode, an integer the editor does not use, the selection rectangle, the frame file's path, the frame count.
QByteArray EncodeDataMap(uint8_t mode, int32_t reserved, const TRect& selection, const QString& framePath,
                         int32_t frameCount);

}  // namespace capture
