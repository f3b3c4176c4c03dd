/*
 * Runs one screen capture in a separate tool process and turns the files it leaves into frames in
 * memory. StartCapture claims the editor's slot, listens and launches the tool; the tool's
 * messages then drive the state, and the finishing one triggers the reading. The data map is read
 * first and names the frame file, and both are opened through the same private-file check and
 * deleted once read. The slot and listener are given up before the callback runs, since the
 * callback may free the bridge.
 */
#include "editor/shell/capture_bridge.h"

#include "editor/shell/launcher.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/os/capture_channel.h"
#include "platform/resource_strings.h"
#include "platform/stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The data map holds a header and one path: far below this.
constexpr int64_t kMaxDataMapBytes = 1 << 20;
constexpr int32_t kDefaultDpi = 96;

// Builds the value from bytes, low byte first, so the result does not depend on the machine's byte
// order: 60 00 00 00 in hex reads as 96. On a short read the value keeps what it had.
bool ReadInt32(TStream& stream, int32_t& value) {
  uint8_t b[4];
  if (stream.Read(b, 4) != 4) return false;
  value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
  return true;
}
bool ReadRect(TStream& stream, TRect& r) {
  return ReadInt32(stream, r.Left) && ReadInt32(stream, r.Top) && ReadInt32(stream, r.Right) &&
         ReadInt32(stream, r.Bottom);
}
bool ReadPoint(TStream& stream, TPoint& p) { return ReadInt32(stream, p.X) && ReadInt32(stream, p.Y); }
// The bytes left in the stream; stored lengths are compared with this before anything is allocated
// for them.
Int64 Remaining(TStream& stream) { return stream.Size() - stream.Position(); }

// Owns one descriptor and closes it on destruction. Copying is disabled because two owners would
// close the same number twice.
struct TFd {
  int fd = -1;
  explicit TFd(int f = -1) : fd(f) {}
  ~TFd() {
    if (fd >= 0) ::close(fd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
};

// Reads a file through its descriptor.
class TDescriptorStream : public TStream {
 public:
  TDescriptorStream(int fd, Int64 size) : FFd(fd), FSize(size) {}
  Int64 Read(void* buffer, Int64 count) override {
    Int64 done = 0;
    // The position is kept here and passed to pread, so the descriptor's own offset plays no part.
    // Reading stops at the size given to the constructor even if the file has grown since, an
    // interrupted call is repeated, and a file that has shrunk gives a smaller count.
    while (done < count && FPos < FSize) {
      const ssize_t n = ::pread(FFd, static_cast<char*>(buffer) + done, size_t(std::min(count - done, FSize - FPos)),
                                off_t(FPos));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += n;
      FPos += n;
    }
    return done;
  }
  Int64 Write(const void*, Int64) override { return 0; }
  Int64 Seek(Int64 offset, TSeekOrigin origin) override {
    const Int64 base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPos : FSize;
    // Seeking outside the file lands on its nearest end, which keeps the position within 0 and the
    // size.
    FPos = std::clamp<Int64>(base + offset, 0, FSize);
    return FPos;
  }
  Int64 Size() const override { return FSize; }
  void SetSize(Int64) override {}

 private:
  int FFd;
  Int64 FSize;
  Int64 FPos = 0;
};

// A regular file of ours directly inside the folder, opened without following a link: the folder's
// descriptor and the file's, with its identity for the delete afterwards.
struct TPrivateFile {
  TFd Dir;
  TFd File;
  QByteArray Name;
  struct stat Stat{};

  bool Open(const QString& folder, const QString& path) {
    // Cleaning resolves ".." before the parent is compared: with the folder /run/z, the path
    // /run/z/../x becomes /run/x and is refused. A file in a subfolder is refused as well, since
    // its parent is not the folder itself.
    const QString clean = QDir::cleanPath(path);
    const QFileInfo info(clean);
    if (!info.isAbsolute() || info.path() != QDir::cleanPath(folder)) return false;
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    Name = QFile::encodeName(name);
    // The file is opened relative to this descriptor, and the later delete uses it too, so both
    // act on the same directory even if the folder is renamed in between.
    Dir.fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Dir.fd < 0) return false;
    // Non-blocking: a pipe put there must not stop the editor.
    File.fd = ::openat(Dir.fd, Name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (File.fd < 0) return false;
    // The checks are made on the open descriptor rather than on the name, so they describe the
    // very file that will be read.
    if (::fstat(File.fd, &Stat) != 0 || !S_ISREG(Stat.st_mode) || Stat.st_uid != ::geteuid()) {
      ::close(File.fd);
      // Resetting the number keeps the destructor from closing it a second time.
      File.fd = -1;
      return false;
    }
    return true;
  }
  // Deletes the file when the name still is the file that was read.
  void Delete() {
    // Device and inode together identify a file. If the name has been given to another file since
    // Open, the numbers differ and that file stays. Needs an Open that succeeded, which filled in
    // Dir, Name and Stat.
    struct stat now{};
    if (::fstatat(Dir.fd, Name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == Stat.st_dev &&
        now.st_ino == Stat.st_ino)
      ::unlinkat(Dir.fd, Name.constData(), 0);
  }
};

}  // namespace

QString CaptureSwitch() { return QStringLiteral("/capture"); }

QString SCannotStartCaptureTool() { return ZB_RESSTR("QDCapture", "Cannot start Screen Capture Tool!"); }
QString SCaptureFailed(const QString& reason) {
  return ZB_RESSTR("QDCapture", "The screen capture failed: %1").arg(reason);
}

TCaptureRec::TCaptureRec() : Bitmap1(std::make_unique<TBitmap>()) {}
TCaptureRec::~TCaptureRec() = default;

int32_t ClaimControlMap(int64_t handle, bool asEditor, const QString& folder, int64_t* peer) {
  const QString dir = folder.isEmpty() ? capture::PrivateFolder() : folder;
  int64_t other = 0;
  if (peer) *peer = 0;
  if (dir.isEmpty()) return int32_t(capture::TClaimResult::Unavailable);
  const capture::TClaimResult result =
      capture::ClaimSlot(dir, asEditor ? capture::TSlot::Editor : capture::TSlot::Tool, handle, other);
  if (result != capture::TClaimResult::Claimed) return int32_t(result);
  if (peer) *peer = other;
  // Only the tool announces itself, and only when an editor already holds the other slot. The
  // message carries the tool's own handle.
  if (!asEditor && other != 0) capture::SendMessage(dir, other, capture::MessageStarted, handle, 2000);
  return 0;
}

bool ReadCaptureDataHeader(TStream& stream, TCaptureDataHeader& header) {
  // Starting from defaults means that a map cut short leaves the fields behind the cut at their
  // defaults, not at values from an earlier read.
  header = TCaptureDataHeader();
  int32_t length = 0;
  if (stream.Read(&header.Mode, 1) != 1 || !ReadInt32(stream, header.Reserved) ||
      !ReadRect(stream, header.SelectionRect) || !ReadInt32(stream, length))
    return false;
  // The path and the frame count after it must fit the map.
  if (length < 0 || Int64(length) * 2 + 4 > Remaining(stream)) return false;
  // The path is stored as 16-bit units, low byte first. Ten characters take 20 bytes here, and the
  // check above asked for 24 to include the frame count; it widens to Int64 before doubling, so a
  // huge length cannot wrap around.
  QByteArray bytes(qsizetype(length) * 2, Qt::Uninitialized);
  if (stream.Read(bytes.data(), bytes.size()) != bytes.size()) return false;
  header.FramePath.resize(length);
  for (int32_t i = 0; i < length; ++i)
    header.FramePath[i] = QChar(char16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8));
  return ReadInt32(stream, header.FrameCount);
}

bool ReadCaptureBitmap(TStream& stream, std::unique_ptr<TBitmap>& bitmap) {
  int32_t length = 0;
  if (!ReadInt32(stream, length) || length < 0 || Int64(length) > Remaining(stream)) return false;
  // A zero length means no picture and leaves the pointer as it was: in a new record Bitmap1 stays
  // the empty bitmap from the constructor and Bitmap2 stays nullptr.
  if (length == 0) return true;
  QByteArray bytes(length, Qt::Uninitialized);
  if (stream.Read(bytes.data(), length) != length) return false;
  TMemoryStream picture(std::move(bytes));
  if (!bitmap) bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromStream(picture);
  return true;
}

bool ReadCaptureFrames(TStream& stream, int32_t count, TCaptureList& list) {
  try {
    // A record joins the list only once all its fields are read, so a failure midway drops that
    // record and keeps the earlier ones. A count of 0 or less reads nothing and succeeds.
    for (int32_t i = 0; i < count; ++i) {
      // The count comes from the data map and may promise more than the file holds; this ends the
      // loop before a record is created for bytes that are not there.
      if (Remaining(stream) < capture::MinFrameBytes) return false;
      auto rec = std::make_unique<TCaptureRec>();
      uint8_t flags[4];
      if (!ReadCaptureBitmap(stream, rec->Bitmap1) || !ReadCaptureBitmap(stream, rec->Bitmap2) ||
          !ReadPoint(stream, rec->MousePos1) || !ReadPoint(stream, rec->MousePos2) || stream.Read(flags, 4) != 4 ||
          !ReadRect(stream, rec->CaptureRect) || !ReadInt32(stream, rec->DPI))
        return false;
      rec->MouseDown = flags[0] != 0;
      rec->MouseUp = flags[1] != 0;
      // The third and fourth flag bytes form one 16-bit value, low byte first: 4 and 1 give 260.
      rec->ShiftState = uint16_t(flags[2] | flags[3] << 8);
      if (rec->DPI <= 0) rec->DPI = kDefaultDpi;
      list.push_back(std::move(rec));
    }
    return true;
  } catch (const std::exception&) {
    return false;  // a picture that does not decode
  }
}

bool ParseCaptureData(TStream& stream, const QString& folder, TCaptureDataHeader& header, TCaptureList& list) {
  if (!ReadCaptureDataHeader(stream, header)) return false;
  TPrivateFile file;
  if (!file.Open(folder, header.FramePath)) return false;
  TDescriptorStream frames(file.File.fd, Int64(file.Stat.st_size));
  const bool ok = ReadCaptureFrames(frames, header.FrameCount, list);
  // Runs whether or not the frames were read in full, so a damaged frame file does not stay
  // behind. When Open refused the file, this point is not reached and nothing is deleted.
  file.Delete();
  return ok;
}

TQDCapture::TQDCapture(TComponent* owner, TCaptureCallbackEvent callback)
    : TComponent(owner), fCaptureCallback(std::move(callback)) {}

TQDCapture::~TQDCapture() {
  // The stop message has to go out before the channel is released. It is posted without waiting,
  // and the callback is not called from here.
  if (fIsCapturing && FPeer != 0) capture::PostMessage(FFolder, FPeer, capture::MessageStop, 0);
  ReleaseChannel();
  SetReferenceObject(nullptr);
  Clear();
}

void TQDCapture::SetReferenceObject(TVEKImage* image) {
  // Setting the same picture again returns early, so it is not registered twice. The notification
  // registered below is what lets Notification reset the pointer when the picture is freed.
  if (image == FReferenceObject) return;
  if (FReferenceObject) RemoveFreeNotification(FReferenceObject);
  FReferenceObject = image;
  if (image) FreeNotification(image);
}

void TQDCapture::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::opRemove && FReferenceObject && component == static_cast<TComponent*>(FReferenceObject))
    FReferenceObject = nullptr;
}

void TQDCapture::Clear() { CaptureList.clear(); }

// The cursor choice is sent in both states, while the other settings are left out when they are
// unset. A negative mode is left out too, and the rectangle goes as left, top, width and height.
QStringList TQDCapture::CaptureParameters(int32_t mode) const {
  QStringList args;
  args << QStringLiteral("mergecursor=") + (MergeCursor ? QLatin1Char('1') : QLatin1Char('0'));
  if (ScreencastProportional) args << QStringLiteral("proportional=1");
  if (!SelectionRect.IsEmpty())
    args << QStringLiteral("rect=%1,%2,%3,%4")
                .arg(SelectionRect.Left)
                .arg(SelectionRect.Top)
                .arg(SelectionRect.Width())
                .arg(SelectionRect.Height());
  if (ResizeDefault != 0) args << QStringLiteral("size=") + QString::number(ResizeDefault);
  if (mode >= 0) args << QStringLiteral("mode=") + QString::number(mode);
  args << QStringLiteral("savepng=1");
  if (!fConfigFile.isEmpty()) args << QStringLiteral("config=") + fConfigFile;
  return args;
}

bool TQDCapture::StartCapture(int32_t mode) {
  // FClaimed covers the time between launching the tool and its "started" message, when
  // fIsCapturing is still false; without it a second start could slip in.
  if (fIsCapturing || FClaimed || !QFileInfo(fCaptureEXE).isFile()) return false;
  FFailure.clear();
  FFolder = capture::PrivateFolder();
  if (FFolder.isEmpty()) return false;
  // The slot is claimed and the listener is running before the tool is launched, so that the tool
  // finds the editor in its slot and its first message is heard.
  if (ClaimControlMap(capture::CurrentProcessId(), true, FFolder, &FPeer) != 0) return false;
  FClaimed = true;
  FListener = std::make_unique<capture::TMessageListener>(FFolder, capture::TSlot::Tool,
                                                          [this](capture::TMessage& m) { OnMessage(m); });
  // The tool is launched only if listening succeeded. Either failure gives the slot back, so that
  // a later attempt can claim it.
  if (!FListener->Listen() || !Launcher().StartProgram(fCaptureEXE, CaptureParameters(mode))) {
    ReleaseChannel();
    return false;
  }
  return true;
}

void TQDCapture::ReleaseChannel() {
  // Can be called repeatedly: the slot is released only while FClaimed is set, which is cleared
  // below.
  FListener.reset();
  if (FClaimed) capture::ReleaseSlot(FFolder, capture::TSlot::Editor, capture::CurrentProcessId());
  FClaimed = false;
}

void TQDCapture::OnMessage(capture::TMessage& message) {
  if (message.WParam == capture::MessageStarted) {
    // The channel heard only the process in the tool slot: that is the peer, whatever lParam says.
    fIsCapturing = true;
    FPeer = message.Sender;
    return;
  }
  if (message.WParam != capture::MessageFinished) return;
  // The sign of LParam tells the outcome: above 0 it is the size of the data map, below 0 the
  // negated size of the failure text, and 0 means neither. With -40, a failure text of 40 bytes is
  // read. The reading is done before the answer lets the tool go on.
  if (message.LParam > 0) ReadCaptureData(message.LParam);
  else Clear();
  if (message.LParam < 0) ReadFailure(-message.LParam);
  // The tool need not wait for what the editor does with the capture (a question to the user).
  message.Answer();
  // The bridge is idle again before the callback, which must stay the last step because the object
  // may no longer exist afterwards.
  fIsCapturing = false;
  ReleaseChannel();
  if (fCaptureCallback) fCaptureCallback(this, message.LParam > 0 && !CaptureList.empty());
}

// Takes the same steps as OnMessage for a message given as plain numbers. It sends no answer, and
// the peer comes from lParam because there is no sender to ask.
void TQDCapture::HandleMessage(int64_t wParam, int64_t lParam) {
  switch (wParam) {
    case capture::MessageStarted:
      fIsCapturing = true;
      FPeer = lParam;
      break;
    case capture::MessageFinished: {
      if (lParam > 0) ReadCaptureData(lParam);
      else Clear();
      if (lParam < 0) ReadFailure(-lParam);
      fIsCapturing = false;
      ReleaseChannel();
      const bool done = lParam > 0 && !CaptureList.empty();
      if (fCaptureCallback) fCaptureCallback(this, done);
      break;
    }
    default:
      break;
  }
}

bool TQDCapture::ReadCaptureData(int64_t size) {
  Clear();
  if (FFolder.isEmpty()) FFolder = capture::PrivateFolder();
  if (size <= 0 || size > kMaxDataMapBytes || FFolder.isEmpty()) return false;
  try {
    TPrivateFile map;
    if (!map.Open(FFolder, capture::DataMapPath(FFolder))) return false;
    // Bytes the tool did not write read as zeros, as in a mapping of that size.
    QByteArray bytes(qsizetype(size), '\0');
    TDescriptorStream source(map.File.fd, Int64(map.Stat.st_size));
    source.Read(bytes.data(), size);
    // The map is already in memory, so its file can go before parsing starts; it is deleted even
    // if the contents turn out to be unusable.
    map.Delete();
    TMemoryStream stream(std::move(bytes));
    TCaptureDataHeader header;
    const bool ok = ParseCaptureData(stream, FFolder, header, CaptureList);
    // An unknown mode byte leaves CaptureMode unchanged. The rectangle is taken over even when the
    // parse failed, and is empty or partial if the map ended early.
    if (header.Mode <= uint8_t(TCaptureMode::cmScreencast)) CaptureMode = TCaptureMode(header.Mode);
    SelectionRect = header.SelectionRect;
    return ok;
  } catch (const std::exception&) {
    return false;
  }
}

void TQDCapture::ReadFailure(int64_t size) {
  FFailure.clear();
  if (FFolder.isEmpty()) FFolder = capture::PrivateFolder();
  if (size > 0 && size <= capture::MaxFailureBytes && !FFolder.isEmpty()) {
    TPrivateFile file;
    if (file.Open(FFolder, capture::FailurePath(FFolder))) {
      QByteArray bytes(qsizetype(size), '\0');
      TDescriptorStream source(file.File.fd, Int64(file.Stat.st_size));
      // Unlike the data map, the text is cut to the bytes really read, so a file shorter than
      // announced adds no zeros to the message.
      bytes.truncate(qsizetype(source.Read(bytes.data(), size)));
      file.Delete();
      // Outside text shown in a message box: control characters other than line breaks go.
      for (QChar c : QString::fromUtf8(bytes))
        if (c == QLatin1Char('\n') || (!c.isNonCharacter() && c.category() != QChar::Other_Control)) FFailure += c;
      FFailure = FFailure.trimmed();
    }
  }
  if (FFailure.isEmpty()) FFailure = ZB_RESSTR("QDCapture", "The capture tool gave no reason.");
}

void TQDCapture::StopCapture() {
  Clear();
  // Without a known peer nobody can be told to stop, so the claim is dropped and the callback is
  // not called.
  if (FPeer == 0) {
    ReleaseChannel();
    return;
  }
  // The folder and peer are still needed here, so the release and the reset of FPeer come after
  // the message.
  capture::SendMessage(FFolder, FPeer, capture::MessageStop, 0, StopTimeoutMs);
  ReleaseChannel();
  fIsCapturing = false;
  FPeer = 0;
  if (fCaptureCallback) fCaptureCallback(this, false);
}
