// Every file the programs write, under a disk that fills at every N bytes and a rename that is refused:
// the failure is reported (with its reason where the program shows one) and the old file stays as it was.

#include "editor/shell/autostart.h"
#include "editor/shell/share_output.h"
#include "editor/shell/userdata.h"
#include "engine/export/exporter.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/custom_shape.h"
#include "engine/model/frame.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/exception.h"
#include "platform/save_file.h"
#include "platform/string_list.h"
#include "tools/capture/capture_config.h"
#include "tools/capture/capture_session.h"
#include "platform/os/capture_channel.h"
#include "tools/converter/converter_program.h"
#include "tools/converter/legacy_image.h"
#include "tools/converter/legacy_writer.h"
#include "tools/resgen/resource_set.h"

#include "support/save_fault_sweep.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

// Runs the programs' writers through a sweep of save faults, one case per kind of file. A case has
// a name, a step that lays out the old files in the folder it is given, and a step that saves
// there and returns an empty string for success or the reason for a failure. Writers report
// failure in different ways (an exception, a false result, an exit code), and the save steps turn
// them all into that one string. Some steps change environment variables of the whole process, so
// cases must not run side by side.
void Put(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

const QByteArray kOld = QByteArray("what the file held before\n") + QByteArray(200, 'o');

// A settings file of its own beside a program path in the folder.
QString Program(const QString& folder) { return folder + QStringLiteral("/Zorbix"); }

// Two frames with a rectangle each: enough for every export to write something.
std::unique_ptr<TVEKCanvas> SmallCanvas() {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(64, 48);
  canvas->SetBackgroundColor(0xFFFFFFFF);
  for (int i = 0; i < 2; ++i) {
    auto* frame = new TVEKFrame(canvas.get());
    frame->SetParent(canvas.get());
    // The frames lie side by side: the second starts at x = 64 and its rectangle at 72, so each
    // rectangle sits at (8, 8) within its own frame.
    frame->SetBounds(float(i * 64), 0, 64, 48);
    frame->SetIsFrame(true);
    auto* shape = new TVEKShape(canvas.get());
    shape->SetParent(canvas.get());
    shape->SetBounds(float(i * 64 + 8), 8, 20, 20);
    shape->SetFillColor(i ? 0xFF0000FF : 0xFFFF0000);
  }
  return canvas;
}

// Turns a raised Exception into the returned reason. An empty message becomes "(raised)", because
// an empty string stands for success; exceptions of other types pass through.
QString Reported(const std::function<void()>& save) {
  try {
    save();
  } catch (const Exception& e) {
    return e.Message().isEmpty() ? QStringLiteral("(raised)") : e.Message();
  }
  return QString();
}

}  // namespace

// The steps hold the locals of this test by reference, so the sweep has to run before the test
// body ends.
TEST(WriterFaults, EveryWriter_Should_ReportAFailedSaveAndKeepTheOldFile) {
  // A small picture in the old format, encoded once and used as the converter's input in every
  // run.
  const QByteArray legacy = WriteLegacyImage(TKXImage(8, 6));
  const QString settingsName = QStringLiteral("Zorbix.ini");
  std::vector<zbtest::TSaveFaultCase> cases;

  cases.push_back({"settings file",
                   [&](const QString& f) { Put(f + QLatin1Char('/') + settingsName, "[UI]\r\nToolsPanelWidth=10\r\n" + kOld); },
                   [&](const QString& f) {
                     // Made outside Reported, so an exception from setting up the object is not
                     // taken for a reported save failure; only Save is.
                     TUserdata settings(Program(f));
                     settings.ToolsPanelWidth = 321;
                     return Reported([&] { settings.Save(); });
                   }});
  cases.push_back({"capture tool's shortcut in the settings file",
                   [&](const QString& f) { Put(f + QLatin1Char('/') + settingsName, "[UI]\r\n" + kOld); },
                   [&](const QString& f) {
                     QString error;
                     // The error text is passed on as it stands, so a failure that left it empty
                     // would look like a success and not like a reported fault.
                     return SaveShortcutStart(f + QLatin1Char('/') + settingsName, 0x1234, error) ? QString() : error;
                   }});
  cases.push_back({"Locales file",
                   [&](const QString& f) {
                     Put(f + QLatin1Char('/') + settingsName, "[UI]\r\n");
                     // The old Locales file begins with a language entry for a different program
                     // path, so the save meets a file that already has content of another
                     // installation.
                     Put(f + QStringLiteral("/Locales"), "/elsewhere/Other=FR\r\n" + kOld);
                   },
                   [&](const QString& f) {
                     TUserdata settings(Program(f));
                     settings.UILanguage = QStringLiteral("DE");
                     return Reported([&] { settings.SaveUILanguage(); });
                   }});
  cases.push_back({"autostart entry",
                   [&](const QString& f) { Put(f + QStringLiteral("/autostart/zorbix.desktop"), kOld); },
                   [&](const QString& f) {
                     // Points the configuration folder at the case's own folder, so the entry
                     // concerned is the one laid out under autostart there and not the user's. The
                     // variable is removed again before the step returns, so that later cases do
                     // not inherit it.
                     qputenv("XDG_CONFIG_HOME", QFile::encodeName(f));
                     QString error;
                     const bool ok = EnableAutostart(Program(f), &error);
                     qunsetenv("XDG_CONFIG_HOME");
                     return ok ? QString() : error;
                   }});
  cases.push_back({"project writer",
                   [&](const QString& f) { Put(f + QStringLiteral("/picture.zorbx"), kOld); },
                   [&](const QString& f) {
                     auto canvas = SmallCanvas();
                     TVEKWriter writer(canvas.get());
                     QString why;
                     if (writer.SaveToFile(f + QStringLiteral("/picture.zorbx"), &why)) return QString();
                     // A missing reason fails the test by itself, and the returned "false" still
                     // keeps the run from counting as a success.
                     EXPECT_FALSE(why.isEmpty()) << "a failed project save without a reason";
                     return why.isEmpty() ? QStringLiteral("false") : why;
                   }});
  cases.push_back({"converter output",
                   [&](const QString& f) {
                     Put(f + QStringLiteral("/old.pvq"), legacy);
                     Put(f + QStringLiteral("/old.zorbx"), kOld);
                   },
                   [&](const QString& f) {
                     QStringList lines;
                     // Only the input is named; the old output laid out beside it has the same
                     // base name with the project's extension. The lines the converter prints are
                     // collected and serve as the reason when its exit code is not 0.
                     const int code = RunConverter({f + QStringLiteral("/old.pvq")}, [&](const QString& l) { lines << l; });
                     return code == 0 ? QString() : lines.join(QLatin1Char('\n'));
                   }});
  cases.push_back({"GIF",
                   [&](const QString& f) { Put(f + QStringLiteral("/out.gif"), kOld); },
                   [&](const QString& f) {
                     auto canvas = SmallCanvas();
                     TVEKExporter exporter(canvas.get());
                     // The GIF export can fail by raising or by returning false. The false result
                     // is raised here as well, so both ways end in Reported, and the "(false)"
                     // suffix keeps the reason from being empty when there are no notifications.
                     QString report = Reported([&] {
                       if (!exporter.SaveToGIF(f + QStringLiteral("/out.gif"), 0, 1, false, 100))
                         throw Exception(exporter.Notifications().Text() + QStringLiteral("(false)"));
                     });
                     return report;
                   }});
  cases.push_back({"SVG export",
                   [&](const QString& f) { Put(f + QStringLiteral("/out.svg"), kOld); },
                   [&](const QString& f) {
                     auto canvas = SmallCanvas();
                     TVEKExporter exporter(canvas.get());
                     // The suffix makes a failure visible even when the exporter has left no
                     // notification.
                     return exporter.SaveToSVG(f + QStringLiteral("/out.svg"), 0) ? QString()
                                                                                : exporter.Notifications().Text() + QStringLiteral("(false)");
                   }});
  cases.push_back({"picture",
                   [&](const QString& f) { Put(f + QStringLiteral("/out.png"), kOld); },
                   [&](const QString& f) {
                     TBitmap picture;
                     picture.SetSize(16, 12);
                     return Reported([&] { picture.SaveToFile(f + QStringLiteral("/out.png")); });
                   }});
  cases.push_back({"share file",
                   [&](const QString& f) { Put(f + QStringLiteral("/other.txt"), kOld); },
                   [&](const QString& f) {
                     // This writer makes a new file instead of replacing one, so the old file of
                     // this case is a bystander with another name, and it must come through
                     // unchanged.
                     return Reported([&] { WriteNewShareFile(f, QStringLiteral("shared.svg"), QByteArray(900, 's')); });
                   }});
  // The capture tool's frame and data map, written for an editor that is not running.
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  cases.push_back({"capture session",
                   [&](const QString& f) {
                     // The capture files are found through this variable, so both steps set it to
                     // the folder they are given. The save step puts the earlier value back at its
                     // end.
                     qputenv("XDG_RUNTIME_DIR", QFile::encodeName(f));
                     {
                       TCaptureSession claim;  // makes the control map, with the slot given up again
                       ASSERT_EQ(claim.Start(), TCaptureSession::TStartResult::Started);
                       claim.Cancel();
                     }
                     // A session hands its frame only to an editor: a live process that does not listen
                     // stands in for one, so that the session writes without waiting for answers.
                     int64_t peer = 0;
                     ASSERT_EQ(capture::ClaimSlot(capture::PrivateFolder(), capture::TSlot::Editor, int64_t(::getppid()), peer),
                               capture::TClaimResult::Claimed);
                     // Laid out last, after the claiming session is gone, so this is the content
                     // the session under test finds.
                     Put(capture::DataMapPath(capture::PrivateFolder()), kOld);
                   },
                   [&](const QString& f) {
                     qputenv("XDG_RUNTIME_DIR", QFile::encodeName(f));
                     QString error;
                     bool ok = false;
                     {
                       // The block ends the session before the variable is put back, so its
                       // destructor still runs with the case's own folder in effect.
                       TCaptureSession session;
                       // A session that cannot start counts as a failed save too, with the text
                       // from Start as its reason.
                       if (session.Start(&error) != TCaptureSession::TStartResult::Started) return error;
                       QImage picture(8, 6, QImage::Format_ARGB32);
                       picture.fill(Qt::red);
                       ok = session.Finish(picture, TPoint(1, 2), false, TRect(0, 0, 8, 6), 96, 0, TRect(0, 0, 8, 6), &error);
                     }
                     // A failed session leaves its reason for the editor, which reads and deletes it.
                     QFile::remove(capture::FailurePath(capture::PrivateFolder()));
                     // qgetenv gives an empty array for an unset variable as well as for an empty
                     // one, so both are restored as unset.
                     if (runtime.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
                     else qputenv("XDG_RUNTIME_DIR", runtime);
                     return ok ? QString() : error;
                   }});
  cases.push_back({"text list",
                   [&](const QString& f) { Put(f + QStringLiteral("/list.txt"), kOld); },
                   [&](const QString& f) {
                     TStringList list;
                     list.Add(QStringLiteral("one"));
                     list.Add(QStringLiteral("two"));
                     return Reported([&] { list.SaveToFile(f + QStringLiteral("/list.txt")); });
                   }});

  // One case is swept to its end before the next begins, which the cases that change the
  // environment depend on.
  for (const zbtest::TSaveFaultCase& c : cases) zbtest::SweepSaveFaults(c);
}

// The resource generator writes many files; each one is either the old or the complete new one.
TEST(WriterFaults, ResourceGenerator_Should_ReportAFailedWriteAndLeaveNoShortFile) {
  LoadResourceFonts();
  zbtest::TSaveFaultCase c{"resource generator",
                           [](const QString& f) {
                             Put(f + QStringLiteral("/rcdata.qrc"), kOld);
                             Put(f + QStringLiteral("/rcdata/zorbix_resources.zorbx"), kOld);
                           },
                           [](const QString& f) { return Reported([&] { WriteResources(f); }); }};
  // Files written before the fault already have their new content, so the folder as a whole cannot
  // be expected to stay as it was.
  c.AllOrNothing = false;
  c.MaxPoints = 1;
  zbtest::SweepSaveFaults(c);
}
