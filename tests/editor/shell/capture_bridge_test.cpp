/*
 * Exercises the bridge through which the editor runs a separate capture tool. The two meet in a
 * private folder that holds a control map with a process id slot for each side, a socket, and the
 * data map and frame file that carry the result. The bridge claims the editor slot, launches the
 * tool, reads the announced frames and calls back with true or false, which the fixture records.
 * Some tests run a fake tool, told by ZB_FAKE_TOOL how to behave, and wait on the event loop;
 * others put a launch recorder in the way. The last group gives the readers files made here, both
 * sound and damaged.
 */
#include "editor/shell/capture_bridge.h"
#include "editor/shell/launcher.h"
#include "platform/bitmap.h"
#include "platform/os/capture_channel.h"
#include "platform/stream.h"
#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps this thread's events running while it waits, since the bridge's messages and callback
// arrive through them. The condition is tested before the clock, so one that already holds returns
// true at once; false means the time ran out.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// The colour has its alpha in the top byte, so 0xFF00FF00 is opaque green. PNG loses nothing,
// which lets the tests compare pixels exactly.
QByteArray Png(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

void PutInt32(QByteArray& b, int32_t v) {
  // Lowest byte first on any machine: 1000 is 0x3E8 and gives E8 03 00 00. The cast to unsigned
  // makes a negative value shift as plain bits, so -1 gives four FF bytes.
  for (int i = 0; i < 4; ++i) b.append(char((uint32_t(v) >> (8 * i)) & 0xFF));
}

// A process that has ended and been reaped: its id names no process.
int64_t GonePid() {
  QProcess p;
  p.start(QStringLiteral("/bin/sleep"), {QStringLiteral("0.1")});
  if (!p.waitForStarted()) return 999999;
  // Has to be read while the process runs, as QProcess reports 0 once it has ended; the short
  // sleep leaves time for that.
  const int64_t pid = p.processId();
  p.waitForFinished();
  return pid;
}

// Writes the 16 bytes of the map directly, without ClaimControlMap, so a test can put any process
// in a slot: the editor's id, then the tool's, each in 8 bytes with the lowest first. A slot of 0
// is free.
void WriteControlMap(const QString& folder, int64_t editor, int64_t tool) {
  QByteArray b;
  for (int64_t v : {editor, tool})
    for (int i = 0; i < 8; ++i) b.append(char((uint64_t(v) >> (8 * i)) & 0xFF));
  ASSERT_TRUE(WriteBytes(capture::ControlMapPath(folder), b));
}

// Each test has its own runtime folder, so the private folder and the control map start empty.
class CaptureBridgeTest : public ::testing::Test {
 protected:
  CaptureBridgeTest()
      : FRoot(zbtest::TempDir()), FRuntime("XDG_RUNTIME_DIR", (FRoot + QStringLiteral("/run")).toLocal8Bit()),
        FTool("ZB_FAKE_TOOL", QByteArray()) {
    // FRuntime has already pointed XDG_RUNTIME_DIR here. The folder must exist, open to its owner
    // alone, before PrivateFolder is asked for a place; mkpath by itself would leave the mode to
    // the umask.
    QDir().mkpath(FRoot + QStringLiteral("/run"));
    ::chmod(QFile::encodeName(FRoot + QStringLiteral("/run")).constData(), 0700);
    Folder = capture::PrivateFolder();
  }

  // A fatal assertion needs a function that returns void, hence the two reference parameters.
  void Slots(int64_t& editor, int64_t& tool) { ASSERT_TRUE(capture::ReadSlots(Folder, editor, tool)); }

  std::unique_ptr<TQDCapture> NewBridge() {
    // The peer and the frame count are taken during the call, so a test can compare them later
    // whatever the bridge does to its state afterwards. The lambda holds the fixture, which
    // outlives the bridge because tests keep the bridge in a local variable.
    auto bridge = std::make_unique<TQDCapture>(nullptr, [this](TQDCapture* sender, bool done) {
      ++Calls;
      LastDone = done;
      PeerAtCallback = sender->PeerProcess();
      FramesAtCallback = int(sender->CaptureList.size());
    });
    bridge->SetCaptureEXE(QStringLiteral(ZB_CAPTURE_FAKE_TOOL));
    bridge->MergeCursor = false;
    return bridge;
  }

  // Declared before the guards because FRuntime is initialised from it, and members are built in
  // the order of their declaration.
  QString FRoot;
  TEnvGuard FRuntime;
  TEnvGuard FTool;
  QString Folder;
  int Calls = 0;
  bool LastDone = false;
  int64_t PeerAtCallback = 0;
  int FramesAtCallback = 0;
};

TEST_F(CaptureBridgeTest, ParametersArePartsOfTheToolsCommandLine) {
  struct TCase {
    bool merge, proportional;
    TRect rect;
    uint32_t size;
    int32_t mode;
    QString config;
    QStringList expected;
  };
  // 640 + 65536 * 480 is 31457920, and a size with the top bit set is still written as a positive
  // number. The rectangle goes out as left, top, width and height, so (10, 20, 110, 70) becomes
  // 10,20,100,50. Left out are a size of 0, a mode of -1, an empty config and a rectangle without
  // width such as (5, 5, 5, 9).
  const TCase cases[] = {
      {false, false, TRect(), 640 + 65536 * 480, 0, QStringLiteral("/home/u/Zorbix.ini"),
       {"mergecursor=0", "size=31457920", "mode=0", "savepng=1", "config=/home/u/Zorbix.ini"}},
      {true, true, TRect(10, 20, 110, 70), 0, -1, QString(),
       {"mergecursor=1", "proportional=1", "rect=10,20,100,50", "savepng=1"}},
      {true, false, TRect(5, 5, 5, 9), 0xFFFFFFFFu, 1, QString(),
       {"mergecursor=1", "size=4294967295", "mode=1", "savepng=1"}},
  };
  for (const TCase& c : cases) {
    TQDCapture bridge(nullptr, {});
    bridge.MergeCursor = c.merge;
    bridge.ScreencastProportional = c.proportional;
    bridge.SelectionRect = c.rect;
    bridge.ResizeDefault = c.size;
    bridge.SetConfigFile(c.config);
    EXPECT_EQ(bridge.CaptureParameters(c.mode), c.expected);
  }
}

TEST_F(CaptureBridgeTest, StartsTheToolWithItsArgumentsAndClaimsTheEditorSlot) {
  // The recorder catches the launch, so no tool answers and the bridge stays in its waiting state,
  // where slot and socket can be looked at.
  TLaunchRecorder recorder;
  auto bridge = NewBridge();
  bridge->ResizeDefault = 640 + 65536 * 480;
  bridge->SetConfigFile(QStringLiteral("/cfg/Zorbix.ini"));
  ASSERT_TRUE(bridge->StartCapture(0));
  ASSERT_EQ(recorder.Launches.size(), 1u);
  EXPECT_EQ(recorder.Launches[0].Target, QStringLiteral(ZB_CAPTURE_FAKE_TOOL));
  EXPECT_EQ(recorder.Launches[0].Arguments,
            QStringList({"mergecursor=0", "size=31457920", "mode=0", "savepng=1", "config=/cfg/Zorbix.ini"}));
  int64_t editor = 0, tool = 0;
  Slots(editor, tool);
  EXPECT_EQ(editor, capture::CurrentProcessId());
  EXPECT_TRUE(QFileInfo::exists(capture::SocketPath(Folder, capture::CurrentProcessId())));
  // A second start of the same bridge while it runs does nothing.
  EXPECT_FALSE(bridge->StartCapture(0));
  EXPECT_EQ(recorder.Launches.size(), 1u);
  bridge.reset();
  Slots(editor, tool);
  EXPECT_EQ(editor, 0) << "the bridge gives its slot up when it goes";
  EXPECT_FALSE(QFileInfo::exists(capture::SocketPath(Folder, capture::CurrentProcessId())));
}

TEST_F(CaptureBridgeTest, StartFailsAndLeavesTheSlotWhenTheToolCannotStart) {
  TLaunchRecorder recorder;
  {
    auto bridge = NewBridge();
    bridge->SetCaptureEXE(FRoot + QStringLiteral("/bin/Morravel"));  // not there
    EXPECT_FALSE(bridge->StartCapture(0));
    EXPECT_TRUE(recorder.Launches.empty());
  }
  {
    // Unlike the missing program above, which is noticed before any launch, this one fails after
    // the launch was tried once, so the slot and the socket must be gone again.
    recorder.Result = false;  // the program is there but does not start
    auto bridge = NewBridge();
    EXPECT_FALSE(bridge->StartCapture(0));
    EXPECT_EQ(recorder.Launches.size(), 1u);
    int64_t editor = 0, tool = 0;
    Slots(editor, tool);
    EXPECT_EQ(editor, 0);
    EXPECT_FALSE(QFileInfo::exists(capture::SocketPath(Folder, capture::CurrentProcessId())));
  }
  // A failed start is told by the return value alone, without a callback.
  EXPECT_EQ(Calls, 0);
}

TEST_F(CaptureBridgeTest, AnEditorSlotOfALiveProcessBlocksAndOneOfAGoneProcessDoesNot) {
  TLaunchRecorder recorder;
  // The parent process is surely another one than this and is alive during the test.
  const int64_t live = int64_t(::getppid());
  WriteControlMap(Folder, live, 0);
  auto bridge = NewBridge();
  EXPECT_FALSE(bridge->StartCapture(0));
  EXPECT_TRUE(recorder.Launches.empty());
  int64_t editor = 0, tool = 0;
  Slots(editor, tool);
  EXPECT_EQ(editor, live);

  const int64_t gone = GonePid();
  WriteControlMap(Folder, gone, gone);
  // The same bridge that was refused above can start now, so a refusal does not use it up.
  EXPECT_TRUE(bridge->StartCapture(0));
  Slots(editor, tool);
  EXPECT_EQ(editor, capture::CurrentProcessId());
  EXPECT_EQ(tool, 0) << "a gone tool's slot is cleared";
}

TEST_F(CaptureBridgeTest, ClaimControlMapResults) {
  int64_t peer = -1;
  // The result is 1 when the folder is missing, 0 when the slot was claimed and 2 when another
  // live process holds it.
  EXPECT_EQ(ClaimControlMap(4242, true, FRoot + QStringLiteral("/missing-folder"), &peer), 1);
  EXPECT_EQ(ClaimControlMap(capture::CurrentProcessId(), true, Folder, &peer), 0);
  EXPECT_EQ(peer, 0);
  // The tool's claim reports the editor as its peer; a second tool finds the slot taken.
  EXPECT_EQ(ClaimControlMap(capture::CurrentProcessId(), false, Folder, &peer), 0);
  EXPECT_EQ(peer, capture::CurrentProcessId());
  WriteControlMap(Folder, capture::CurrentProcessId(), int64_t(::getppid()));
  EXPECT_EQ(ClaimControlMap(capture::CurrentProcessId(), false, Folder, &peer), 2);
}

TEST_F(CaptureBridgeTest, FinishedCaptureOfThreeFramesIsReadAndItsFilesDeleted) {
  TEnvGuard tool("ZB_FAKE_TOOL", "frames=3");
  const QString argsFile = FRoot + QStringLiteral("/args.txt");
  // The tool writes the arguments it was given into this file, one on a line, which shows what
  // really crossed the process border.
  TEnvGuard args("ZB_FAKE_TOOL_ARGS", argsFile.toLocal8Bit());
  auto bridge = NewBridge();
  bridge->SetConfigFile(QStringLiteral("/cfg/Zorbix.ini"));
  ASSERT_TRUE(bridge->StartCapture(0));
  ASSERT_TRUE(WaitUntil([&] { return Calls > 0; }));
  EXPECT_EQ(Calls, 1);
  EXPECT_TRUE(LastDone);
  EXPECT_NE(PeerAtCallback, 0);
  ASSERT_EQ(bridge->CaptureList.size(), 3u);
  const TCaptureRec& first = *bridge->CaptureList[0];
  ASSERT_EQ(first.Bitmap1->Width(), 8);
  ASSERT_EQ(first.Bitmap1->Height(), 6);
  EXPECT_EQ(first.Bitmap1->Pixel(3, 3), 0xFF204060u);
  EXPECT_EQ(first.Bitmap2, nullptr);
  EXPECT_EQ(first.MousePos1, TPoint(10, 20));
  EXPECT_TRUE(first.MouseDown);
  EXPECT_EQ(first.DPI, 144);
  EXPECT_EQ(first.CaptureRect, TRect(0, 0, 8, 6));
  EXPECT_FALSE(bridge->CaptureList[1]->MouseDown);
  EXPECT_EQ(bridge->CaptureList[1]->DPI, 96) << "a DPI of 0 reads as 96";
  // The colour tells the frames apart: 0xFF204060 for the first and 0xFF204062 for the third, so
  // this also checks their order.
  EXPECT_EQ(bridge->CaptureList[2]->Bitmap1->Pixel(0, 0), 0xFF204062u);
  EXPECT_FALSE(bridge->IsCapturing());
  EXPECT_FALSE(QFileInfo::exists(capture::DataMapPath(Folder)));
  // The frame file's name ends in the tool's process id, which is why the id was kept at the
  // callback.
  EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/frames-") + QString::number(PeerAtCallback)));
  int64_t editor = 0, toolSlot = 0;
  Slots(editor, toolSlot);
  EXPECT_EQ(editor, 0);
  EXPECT_EQ(QString::fromUtf8(zbtest::ReadFileBytes(argsFile)),
            QStringLiteral("mergecursor=0\nmode=0\nsavepng=1\nconfig=/cfg/Zorbix.ini"));
}

TEST_F(CaptureBridgeTest, NothingCapturedCallsBackWithFalse) {
  TEnvGuard tool("ZB_FAKE_TOOL", "cancel");
  auto bridge = NewBridge();
  ASSERT_TRUE(bridge->StartCapture(0));
  ASSERT_TRUE(WaitUntil([&] { return Calls > 0; }));
  // A tool that ends without a picture still brings a callback, and the editor slot is free again
  // afterwards.
  EXPECT_FALSE(LastDone);
  EXPECT_TRUE(bridge->CaptureList.empty());
  int64_t editor = 0, toolSlot = 0;
  Slots(editor, toolSlot);
  EXPECT_EQ(editor, 0);
}

TEST_F(CaptureBridgeTest, StopTellsTheToolAndCallsBack) {
  TEnvGuard tool("ZB_FAKE_TOOL", "wait");
  auto bridge = NewBridge();
  ASSERT_TRUE(bridge->StartCapture(0));
  // StartCapture returns before the tool has reported, so IsCapturing has to be awaited; until
  // then there may be no peer to ask for.
  ASSERT_TRUE(WaitUntil([&] { return bridge->IsCapturing(); }));
  const int64_t peer = bridge->PeerProcess();
  ASSERT_NE(peer, 0);
  bridge->StopCapture();
  // Checked without waiting: StopCapture makes the callback before it returns.
  EXPECT_EQ(Calls, 1);
  EXPECT_FALSE(LastDone);
  EXPECT_FALSE(bridge->IsCapturing());
  EXPECT_TRUE(WaitUntil([&] { return !capture::IsProcessAlive(peer); }, 5000)) << "the tool ends on stop";
  int64_t editor = 0, toolSlot = 0;
  Slots(editor, toolSlot);
  EXPECT_EQ(editor, 0);
  EXPECT_EQ(toolSlot, 0);
}

TEST_F(CaptureBridgeTest, StopReturnsWithinItsLimitWhenTheToolNeverAnswers) {
  TEnvGuard tool("ZB_FAKE_TOOL", "mute");
  auto bridge = NewBridge();
  ASSERT_TRUE(bridge->StartCapture(0));
  ASSERT_TRUE(WaitUntil([&] { return bridge->IsCapturing(); }));
  QElapsedTimer timer;
  timer.start();
  bridge->StopCapture();
  EXPECT_LT(timer.elapsed(), 3000);
  // The lower bound, with 100 ms of slack, shows that the wait took place; the upper bound above
  // shows that it ended by itself.
  EXPECT_GE(timer.elapsed(), TQDCapture::StopTimeoutMs - 100) << "it did wait for the answer";
  EXPECT_EQ(Calls, 1);
}

TEST_F(CaptureBridgeTest, DestroyWhileCapturingStopsTheToolWithoutWaiting) {
  TEnvGuard tool("ZB_FAKE_TOOL", "wait");
  auto bridge = NewBridge();
  ASSERT_TRUE(bridge->StartCapture(0));
  ASSERT_TRUE(WaitUntil([&] { return bridge->IsCapturing(); }));
  // Kept here because the bridge is gone by the time the process is checked.
  const int64_t peer = bridge->PeerProcess();
  bridge.reset();
  // Destruction makes no callback, unlike StopCapture, so an owner that is itself going is not
  // called.
  EXPECT_EQ(Calls, 0);
  EXPECT_TRUE(WaitUntil([&] { return !capture::IsProcessAlive(peer); }, 5000));
  int64_t editor = 0, toolSlot = 0;
  Slots(editor, toolSlot);
  EXPECT_EQ(editor, 0);
}

TEST_F(CaptureBridgeTest, OnlyTheToolInTheToolSlotIsHeard) {
  TLaunchRecorder recorder;  // the bridge waits for a tool that never comes
  auto bridge = NewBridge();
  ASSERT_TRUE(bridge->StartCapture(0));
  // Another program of the same user, not in the slot, says "started" and "finished".
  QProcess intruder;
  // Taken from this process, so the copy carries the test's XDG_RUNTIME_DIR and the intruder finds
  // the same folder as the bridge.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ZB_FAKE_TOOL"), QStringLiteral("intruder"));
  intruder.setProcessEnvironment(env);
  intruder.start(QStringLiteral(ZB_CAPTURE_FAKE_TOOL), {});
  ASSERT_TRUE(WaitUntil([&] { return intruder.state() == QProcess::NotRunning; }));
  // A condition that never holds makes this 200 ms of event handling, in which messages the
  // intruder left behind would be read. Without it the checks below could pass merely because
  // nothing had been looked at.
  WaitUntil([] { return false; }, 200);
  EXPECT_EQ(Calls, 0);
  EXPECT_FALSE(bridge->IsCapturing());
}

// The frame file and data map readers, on files made here.
class CaptureDataTest : public CaptureBridgeTest {
 protected:
  // The picture bytes go in as given, so a test can also pass none, or bytes that are no picture.
  QByteArray Frame(const QByteArray& picture, int32_t dpi = 96) {
    capture::TFrameRecord f;
    f.Picture1 = picture;
    f.MousePos1 = TPoint(5, 7);
    f.MouseDown = true;
    f.DPI = dpi;
    return capture::EncodeFrame(f);
  }
  bool Parse(const QString& framePath, int32_t count, TCaptureList& list) {
    TMemoryStream map(capture::EncodeDataMap(1, 77, TRect(1, 2, 3, 4), framePath, count));
    TCaptureDataHeader header;
    const bool ok = ParseCaptureData(map, Folder, header, list);
    // Holds for refused files as well: the header is filled in before the path in it is judged.
    EXPECT_EQ(header.FramePath, framePath);
    return ok;
  }
};

TEST_F(CaptureDataTest, ReadsTheHeaderAndTheFramesOfAFileInTheFolder) {
  const QString path = Folder + QStringLiteral("/frames");
  // The second frame has no picture and a DPI of -5. It still counts as a frame, with an empty
  // bitmap and the DPI replaced by 96.
  ASSERT_TRUE(WriteBytes(path, Frame(Png(4, 3, 0xFF00FF00)) + Frame(QByteArray(), -5)));
  TMemoryStream map(capture::EncodeDataMap(1, 77, TRect(1, 2, 3, 4), path, 2));
  TCaptureDataHeader header;
  TCaptureList list;
  EXPECT_TRUE(ParseCaptureData(map, Folder, header, list));
  EXPECT_EQ(header.Mode, 1);
  EXPECT_EQ(header.Reserved, 77);
  EXPECT_EQ(header.SelectionRect, TRect(1, 2, 3, 4));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Bitmap1->Pixel(1, 1), 0xFF00FF00u);
  EXPECT_TRUE(list[1]->Bitmap1->IsEmpty());
  EXPECT_EQ(list[1]->DPI, 96);
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(CaptureDataTest, AFramePathOutsideTheFolderOrALinkIsNeitherReadNorDeleted) {
  const QString outside = FRoot + QStringLiteral("/elsewhere/frames");
  ASSERT_TRUE(WriteBytes(outside, Frame(Png(2, 2, 0xFFFF0000))));
  const QString link = Folder + QStringLiteral("/link");
  ASSERT_TRUE(QFile::link(outside, link));
  const QString fifo = Folder + QStringLiteral("/pipe");
  // An ordinary open of a pipe for reading blocks until a writer comes, so a reader that did so
  // would hang here.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // A frame file must be a regular file lying directly in the folder, named by its full path.
  // These fail by place, by being a link, by climbing out with "..", by being a pipe, by a
  // relative name and by a subfolder.
  for (const QString& path : {outside, link, Folder + QStringLiteral("/../elsewhere/frames"), fifo,
                              QStringLiteral("frames"), Folder + QStringLiteral("/sub/frames")}) {
    TCaptureList list;
    EXPECT_FALSE(Parse(path, 1, list)) << path.toStdString();
    EXPECT_TRUE(list.empty());
  }
  EXPECT_TRUE(QFileInfo::exists(outside));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(fifo));
}

TEST_F(CaptureDataTest, LengthsPastTheEndStopTheReadWithTheFramesBefore) {
  const QByteArray good = Frame(Png(2, 2, 0xFF0000FF));
  QByteArray overlong;
  PutInt32(overlong, 1 << 30);
  // With 60 bytes behind it the record does not simply end after the length, so it is the length
  // of 1 << 30 that has to be caught.
  overlong += QByteArray(60, 'x');
  QByteArray negative;
  PutInt32(negative, -1);
  negative += QByteArray(60, 'x');
  // The length is right here, but the 40 bytes do not decode as a picture.
  QByteArray noPicture = Frame(QByteArray(40, 'z'));
  struct TCase {
    QByteArray bytes;
    int32_t count;
    size_t frames;
  };
  const TCase cases[] = {
      {good + overlong, 2, 1},
      {good + negative, 2, 1},
      {good + noPicture, 2, 1},
      {good, 1000000, 1},                 // a count beyond what the file holds
      {good + good.left(good.size() - 3), 2, 1},  // cut inside the second frame
  };
  for (const TCase& c : cases) {
    const QString path = Folder + QStringLiteral("/frames");
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    TCaptureList list;
    // False does not mean an empty list: the one good frame read before the damage stays in it.
    EXPECT_FALSE(Parse(path, c.count, list));
    EXPECT_EQ(list.size(), c.frames);
    EXPECT_FALSE(QFileInfo::exists(path)) << "a file of ours is deleted also when reading failed";
  }
}

TEST_F(CaptureDataTest, ADamagedDataMapReadsNothing) {
  const QString path = Folder + QStringLiteral("/frames");
  const QByteArray map = capture::EncodeDataMap(0, 0, TRect(), path, 1);
  // The path's length takes the four bytes from offset 21, so left(21) keeps what stands before it
  // and mid(25) what follows.
  QByteArray longPath = map.left(21);
  PutInt32(longPath, 1000);  // more code units than the map holds
  longPath += map.mid(25);
  QByteArray negativePath = map.left(21);
  PutInt32(negativePath, -4);
  for (const QByteArray& bytes : {map.left(map.size() - 1), map.left(10), longPath, negativePath, QByteArray()}) {
    TMemoryStream stream(bytes);
    TCaptureDataHeader header;
    EXPECT_FALSE(ReadCaptureDataHeader(stream, header));
  }
}

TEST_F(CaptureDataTest, ReadCaptureDataTakesTheMapOfTheAnnouncedSize) {
  const QString path = Folder + QStringLiteral("/frames");
  ASSERT_TRUE(WriteBytes(path, Frame(Png(3, 3, 0xFF112233))));
  const QByteArray map = capture::EncodeDataMap(1, 0, TRect(0, 0, 30, 20), path, 1);
  // The 16 extra bytes make the file longer than announced; the announced size decides how much is
  // read, so they do no harm.
  ASSERT_TRUE(WriteBytes(capture::DataMapPath(Folder), map + QByteArray(16, 'j')));
  TQDCapture bridge(nullptr, {});
  EXPECT_TRUE(bridge.ReadCaptureData(map.size()));
  ASSERT_EQ(bridge.CaptureList.size(), 1u);
  EXPECT_EQ(bridge.CaptureMode, TCaptureMode::cmScreencast);
  EXPECT_EQ(bridge.SelectionRect, TRect(0, 0, 30, 20));
  EXPECT_FALSE(QFileInfo::exists(capture::DataMapPath(Folder)));
  // A size the map does not reach, or none at all.
  ASSERT_TRUE(WriteBytes(path, Frame(Png(3, 3, 0xFF112233))));
  ASSERT_TRUE(WriteBytes(capture::DataMapPath(Folder), map.left(12)));
  EXPECT_FALSE(bridge.ReadCaptureData(map.size()));
  // The frame from the successful read above is gone too, so a failed read leaves no old pictures
  // behind.
  EXPECT_TRUE(bridge.CaptureList.empty());
  EXPECT_FALSE(bridge.ReadCaptureData(0));
  // Widened before the shift, since 1 << 40 does not fit an int. A size of 2^40 bytes is refused
  // like one of 0.
  EXPECT_FALSE(bridge.ReadCaptureData(int64_t(1) << 40));
}

}  // namespace
