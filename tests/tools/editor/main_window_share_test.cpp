// The share command on a picture in a real tab: the dialog filled from the settings and read back into
// them, every form on the clipboard, files the user names (with the overwrite question), temporary files
// with their notice or opened afterwards, the file list on the clipboard after a file share, and the error
// box; under X11 every form read back from the real clipboard with xclip.
#include "tools/editor/main_window.h"
#include "tools/editor/share.h"
#include "tools/editor/window_test_support.h"
#include "tools/editor/xclip_support.h"

#include "editor/dialogs/share.h"
#include "editor/dialogs/share_temp_info.h"
#include "editor/editing/document_view.h"
#include "editor/shell/clipboard_formats.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/launcher.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/userdata.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/string_list.h"
#include "tools/sample_callouts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>

#include <memory>

namespace {

// The values are positions of the tiles in the share dialog, counted from 0: ChosenIndex() gives
// them back, with -1 for no tile, and lbShareAsItemClick(), TilePicture() and ShareAs() take them.
// The order must therefore stay that of the tiles.
enum : int { kPng, kJpg, kBmp, kSvg, kRtf, kHtml, kWx };
// The second argument of ShareAs(): the clipboard, a file the user names, or a temporary file that
// belongs to the tab.
enum : int { kClipboard, kFile, kTemp };

// Puts scripted dialogs and a launch recorder around an empty picture with two numbered steps, so
// a share runs through the real window while its questions are answered in advance and its
// launches are only written down. Answers are queued before the command runs; Dialogs and Launches
// keep their records for the whole test, so later counts include earlier shares.
class ShareTest : public TEmptyPictureTest {
 protected:
  void SetUp() override {
    TEmptyPictureTest::SetUp();
    // An ASSERT that fails in the base SetUp leaves only that function. Without this check the
    // lines below would go on with a View that may not be there.
    if (HasFatalFailure()) return;
    Dialogs = std::make_unique<TScriptedResponder>();
    Launches = std::make_unique<TLaunchRecorder>();
    Frame0 = View->CNV->Frames().first();
    using S = TVEKStepCallout::TStepType;
    // Step 2 is added before step 1 on purpose: a numbering table that lists "first" before
    // "second" must have sorted by number, not by the order of adding.
    sample::AddStep(View->CNV, Frame0, 20, 20, S::StepCircle, 2, 0xFFD03030)->SetHrefTitle(QStringLiteral("second"));
    sample::AddStep(View->CNV, Frame0, 80, 20, S::StepCircle, 1, 0xFF1E83FF)->SetHrefTitle(QStringLiteral("first"));
  }
  void TearDown() override {
    Launches.reset();
    Dialogs.reset();
    TMainWindowTestBase::TearDown();
  }
  // Asks for the installed service at every call instead of keeping it, so the same helper follows
  // ShareX11 when that puts another service in place. A service must be installed, as the result
  // is dereferenced unchecked.
  IClipboardService& Clip() { return *ClipboardService(); }
  // The share dialog answered by Answer, which gets the dialog and gives the modal result.
  void AnswerShare(std::function<int(TFrmShare&)> answer) {
    // The answer is copied into the lambda because it runs later, when the command opens its
    // dialog. Answers that capture a test's locals by reference must therefore be used up before
    // those locals end. A dialog of another type counts as a failure and is cancelled, so the
    // command can still return.
    Dialogs->AnswerModal([answer](QDialog* d) {
      auto* share = dynamic_cast<TFrmShare*>(d);
      EXPECT_NE(share, nullptr);
      return share ? answer(*share) : int(mr::Cancel);
    });
  }
  // Gives the picture a file name, which the suggested names and the messages then show. Only the
  // folder is made; no project file is written there.
  QString Named(const QString& name) {
    const QString path = zbtest::TempDir() + QStringLiteral("/docs/") + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    View->SetFilename(path);
    return path;
  }
  // The object names of the modal dialogs recorded since the test began, in the order of the
  // record. It doesn't clear anything, so a second share is judged by whether the list grew.
  QStringList ModalNames() const {
    QStringList names;
    for (const auto& m : Dialogs->Modals) names << m.ObjectName;
    return names;
  }

  // Belongs to the canvas, not to the fixture; it is good only as long as the view is open.
  TVEKObject* Frame0 = nullptr;
  std::unique_ptr<TScriptedResponder> Dialogs;
  std::unique_ptr<TLaunchRecorder> Launches;
};

TEST_F(ShareTest, TheStoredFormIsPreselected_AnUnknownOneLeavesTheDialogsOwn) {
  struct Case {
    const char* stored;
    int chosen;
  };
  // The stored name is matched whatever its case: "wx" gives 6 and "Html" gives 5. "gif" and the
  // empty name match no tile and give -1.
  const Case cases[] = {{"wx", kWx}, {"Html", kHtml}, {"PNG", kPng}, {"gif", -1}, {"", -1}};
  for (const Case& c : cases) {
    Userdata->ShareFormat = QString::fromLatin1(c.stored);
    // -2 is a value no case expects, so a dialog that never opened can't pass for one without a
    // chosen tile.
    int chosen = -2;
    bool fileButton = true;
    AnswerShare([&](TFrmShare& d) {
      chosen = d.ChosenIndex();
      fileButton = d.btnShareToFile->isEnabled();
      return int(mr::Cancel);
    });
    W->Share().Run();
    EXPECT_EQ(chosen, c.chosen) << c.stored;
    // The tile's handler ran: the seventh tile shares to the clipboard only; no tile, no destination.
    EXPECT_EQ(fileButton, c.chosen >= 0 && c.chosen != kWx) << c.stored;
    EXPECT_EQ(Userdata->ShareFormat, QString::fromLatin1(c.stored)) << "a cancel changes nothing";
  }
  // Five cancelled dialogs later the clipboard still holds neither text nor a picture.
  EXPECT_EQ(Clip().HasText() || Clip().HasBitmap(), false);
}

TEST_F(ShareTest, EnabledBoxesStoreTheirTicks_DisabledOnesLeaveTheirSettings) {
  // The start is a form that allows both boxes, since the first answer expects to find both ticked
  // before it changes the tile.
  Userdata->ShareFormat = QStringLiteral("HTML");
  Userdata->ShareScaleImage = true;
  Userdata->ShareNumberingTable = true;
  Userdata->ShareOpen = true;
  bool ticked = false;
  // PNG: both boxes disabled and cleared, so the settings keep true; the open box is enabled.
  AnswerShare([&](TFrmShare& d) {
    // Read before the click on the PNG tile, which clears both boxes.
    ticked = d.cbShareScaleImage->isChecked() && d.cbShareNumberingTable->isChecked();
    d.lbShareAsItemClick(kPng);
    EXPECT_FALSE(d.cbShareScaleImage->isChecked());
    d.cbOpenExternal->setChecked(false);
    return int(mr::Ok);
  });
  W->Share().Run();
  EXPECT_TRUE(ticked) << "the boxes start from the settings";
  EXPECT_EQ(Userdata->ShareFormat, QStringLiteral("PNG"));
  EXPECT_TRUE(Userdata->ShareScaleImage);
  EXPECT_TRUE(Userdata->ShareNumberingTable);
  EXPECT_FALSE(Userdata->ShareOpen);
  EXPECT_TRUE(Clip().HasFormat(TClipboardMime::Png));

  AnswerShare([](TFrmShare& d) {
    // This dialog starts from what the first one left: the table setting is still true, so the
    // false found afterwards comes from this untick alone.
    d.lbShareAsItemClick(kRtf);
    d.cbShareNumberingTable->setChecked(false);
    return int(mr::Ok);
  });
  W->Share().Run();
  EXPECT_EQ(Userdata->ShareFormat, QStringLiteral("RTF"));
  EXPECT_FALSE(Userdata->ShareNumberingTable);
  EXPECT_TRUE(Userdata->ShareScaleImage);
  // Each row of the table has a \tab between its number and its title, so a text without any \tab
  // has no table.
  EXPECT_FALSE(Clip().Format(QStringLiteral("text/rtf")).contains("\\tab")) << "the table was left out";
}

TEST_F(ShareTest, EveryFormGoesOnTheClipboardInItsOwnFormats) {
  // The fourth argument asks for the numbering table and the fifth for opening the result
  // afterwards. ShareAs() takes them directly, without the dialog.
  W->Share().ShareAs(kPng, kClipboard, false, true, false);
  const QImage png = TBitmapCodecManager::DecodeImage(Clip().Format(TClipboardMime::Png));
  EXPECT_EQ(png.size(), QSize(int(Frame0->Width()), int(Frame0->Height())));
  EXPECT_TRUE(Clip().HasBitmap());
  for (const int format : {kJpg, kBmp}) {
    // Emptied first, because all three forms give a picture of the same size: one left over from
    // the share before would satisfy the check.
    Clip().Clear();
    W->Share().ShareAs(format, kClipboard, false, true, false);
    EXPECT_EQ(Clip().Bitmap().size(), png.size()) << format;
  }
  W->Share().ShareAs(kSvg, kClipboard, false, true, false);
  EXPECT_TRUE(Clip().Format(TClipboardMime::Svg).startsWith("<svg ")) << "no mark, no declaration";
  W->Share().ShareAs(kRtf, kClipboard, false, true, false);
  const QByteArray rtf = Clip().Format(QStringLiteral("text/rtf"));
  EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
  EXPECT_EQ(Clip().Format(QStringLiteral("application/rtf")), rtf);
  EXPECT_LT(rtf.indexOf("\\u10102?\\tab\\cf0 first"), rtf.indexOf("\\u10103?\\tab\\cf0 second"));
  W->Share().ShareAs(kHtml, kClipboard, false, true, false);
  EXPECT_TRUE(Clip().Text().startsWith(QStringLiteral("<!DOCTYPE html>\r\n")));
  EXPECT_TRUE(Clip().Text().contains(QStringLiteral("&#10102;</span></td><td>first")));
  EXPECT_TRUE(Clip().HasHtml());
  // The page is offered twice, as HTML and as plain text with the same source, so a text editor
  // gets the markup.
  EXPECT_EQ(Clip().Html(), Clip().Text());
  // The page follows the option it is given, not the stored setting.
  Userdata->ShareNumberingTable = true;
  W->Share().ShareAs(kHtml, kClipboard, false, false, false);
  EXPECT_FALSE(Clip().Text().contains(QStringLiteral("<table")));
  W->Share().ShareAs(kWx, kClipboard, true, true, false);
  const QString xml = Clip().Text();
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<zorbix-share-to-wendamir>")));
  // An untitled picture names itself by the moment it was shared.
  EXPECT_TRUE(xml.contains(QRegularExpression(QStringLiteral("<zorbfilename value=\"Zorb-\\d{8}-\\d{6}\\.zorbx\"/>"))))
      << xml.left(200).toStdString();
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Launches->Launches.empty());
}

TEST_F(ShareTest, ACanvasThatFitsItselfOnSaveIsFittedFirst_OnlyWhenChanged) {
  View->CNV->Config()->AutosizeOnSave = true;
  // Copied as numbers, because fitting changes the frame itself and Frame0 would later give the
  // new size.
  const QSize before(int(Frame0->Width()), int(Frame0->Height()));
  // Set outright, so the first share doesn't depend on whether adding the steps marked the picture
  // as changed.
  View->SetAnyChanges(false);
  W->Share().ShareAs(kPng, kClipboard, false, true, false);
  EXPECT_EQ(TBitmapCodecManager::DecodeImage(Clip().Format(TClipboardMime::Png)).size(), before);
  View->SetAnyChanges(true);
  W->Share().ShareAs(kPng, kClipboard, false, true, false);
  const QSize fitted = TBitmapCodecManager::DecodeImage(Clip().Format(TClipboardMime::Png)).size();
  EXPECT_LT(fitted.width(), before.width());
  EXPECT_LT(fitted.height(), before.height());
  // The picture is smaller because the frame was resized, not because the export cropped it: both
  // have the same size afterwards.
  EXPECT_EQ(fitted, QSize(int(Frame0->Width()), int(Frame0->Height())));
}

TEST_F(ShareTest, AFileShareAsksForTheName_KeepsTheFolder_AndPutsTheFileOnTheClipboard) {
  Named(QStringLiteral("shot.zorbx"));
  // Differs from the target's folder, so the test can tell the two uses apart: the dialog opens
  // here, and the folder of the chosen file is stored in its place.
  Userdata->ShareFolder = QStringLiteral("/somewhere");
  const QString target = zbtest::TempDir() + QStringLiteral("/out/exported");
  // The folder has to exist beforehand; a share into a missing one ends in the error box, as
  // AFailedWriteShowsTheErrorBoxAndNothingElse shows.
  QDir().mkpath(QFileInfo(target).absolutePath());
  // The fields are whether the dialog was accepted, the name, and the filter's number. The name
  // has no extension here, so "exported" must become "exported.svg".
  Dialogs->AnswerSave({true, target, 1});
  W->Share().ShareAs(kSvg, kFile, false, true, false);
  ASSERT_EQ(Dialogs->SaveRequests.size(), 1u);
  EXPECT_EQ(Dialogs->SaveRequests[0].FileName, QStringLiteral("shot.svg"));
  EXPECT_EQ(Dialogs->SaveRequests[0].InitialDir, QStringLiteral("/somewhere"));
  EXPECT_EQ(Dialogs->SaveRequests[0].Filter, QStringLiteral("*.svg|*.svg"));
  const QString file = target + QStringLiteral(".svg");
  const QByteArray svg = zbtest::ReadFileBytes(file);
  EXPECT_TRUE(svg.startsWith("\xEF\xBB\xBF<?xml")) << "a file carries the mark and the declaration";
  EXPECT_EQ(Userdata->ShareFolder, QFileInfo(file).absolutePath());
  // Other programs can paste the file itself from the URI list, whose lines end in CR LF, or its
  // plain path from the text.
  EXPECT_EQ(Clip().Format(TClipboardMime::UriList), QUrl::fromLocalFile(file).toEncoded() + "\r\n");
  EXPECT_EQ(Clip().Text(), file);
  EXPECT_TRUE(ModalNames().isEmpty()) << "no notice after a file";
  // Files on this list are deleted with their tab, so one that the user named must not get onto
  // it.
  EXPECT_TRUE(View->TemporaryFiles().Count() == 0);

  // The file is there: No keeps it as it was, yet the folder is remembered.
  Userdata->ShareFolder.clear();
  // The chosen name takes the form's extension.
  Dialogs->AnswerSave({true, target + QStringLiteral(".svg"), 1});
  // The dialog answers "exported.svg" but the form is PNG. The old file stands under
  // "exported.png", so the question appears only if the extension is replaced before the check for
  // an existing file.
  ASSERT_TRUE(WriteBytes(target + QStringLiteral(".png"), "old"));
  Dialogs->AnswerMessage(mr::No);
  W->Share().ShareAs(kPng, kFile, false, true, false);
  ASSERT_EQ(Dialogs->Messages.size(), 1u);
  EXPECT_EQ(Dialogs->Messages[0].Text,
            QStringLiteral("File \"%1\" already exists. Do you want to overwrite it?").arg(target + QStringLiteral(".png")));
  EXPECT_EQ(zbtest::ReadFileBytes(target + QStringLiteral(".png")), QByteArray("old"));
  EXPECT_EQ(Userdata->ShareFolder, QFileInfo(file).absolutePath());
  // Yes writes it, and with the open box the desktop opens it.
  Dialogs->AnswerSave({true, target + QStringLiteral(".png"), 1});
  Dialogs->AnswerMessage(mr::Yes);
  W->Share().ShareAs(kPng, kFile, false, true, true);
  EXPECT_TRUE(zbtest::ReadFileBytes(target + QStringLiteral(".png")).startsWith("\x89PNG"));
  ASSERT_EQ(Launches->Launches.size(), 1u);
  EXPECT_EQ(Launches->Launches[0].Kind, TLaunchRecorder::TLaunch::TKind::File);
  EXPECT_EQ(Launches->Launches[0].Target, target + QStringLiteral(".png"));
  // A cancelled dialog writes nothing and asks nothing more.
  Dialogs->AnswerSave({false, QString(), 1});
  // The open box is set here too, yet the count of launches stays at 1: a cancel ends the share
  // before that step.
  W->Share().ShareAs(kRtf, kFile, false, true, true);
  EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".rtf")));
  EXPECT_EQ(Launches->Launches.size(), 1u);
}

TEST_F(ShareTest, ATemporaryShareShowsTheNotice_OrOpensTheFileInstead) {
  Named(QStringLiteral("tour.zorbx"));
  Dialogs->AnswerModal(mr::Ok);
  W->Share().ShareAs(kRtf, kTemp, false, true, false);
  ASSERT_EQ(View->TemporaryFiles().Count(), 1);
  const QString first = View->TemporaryFiles()[0];
  // The temporary file is named by the moment of sharing, not after "tour.zorbx".
  EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("Zorb-")));
  EXPECT_TRUE(first.endsWith(QStringLiteral(".rtf")));
  EXPECT_TRUE(zbtest::ReadFileBytes(first).startsWith("{\\rtf1"));
  EXPECT_EQ(ModalNames(), QStringList{QStringLiteral("FrmShareTempInfo")});
  EXPECT_EQ(Clip().Text(), first);
  EXPECT_TRUE(Launches->Launches.empty());

  // Shared again within the same second: a second file, the first stays.
  W->Share().ShareAs(kRtf, kTemp, false, true, true);
  ASSERT_EQ(View->TemporaryFiles().Count(), 2);
  const QString second = View->TemporaryFiles()[1];
  EXPECT_NE(second, first);
  EXPECT_TRUE(QFileInfo::exists(first));
  EXPECT_EQ(ModalNames().size(), 1) << "opened, so no notice";
  ASSERT_EQ(Launches->Launches.size(), 1u);
  EXPECT_EQ(Launches->Launches[0].Target, second);
  EXPECT_EQ(Clip().Format(TClipboardMime::UriList), QUrl::fromLocalFile(second).toEncoded() + "\r\n");

  // An SVG opens in the browser; the files go with their tab.
  W->Share().ShareAs(kSvg, kTemp, false, true, true);
  ASSERT_EQ(Launches->Launches.size(), 2u);
  const auto& browser = Launches->Launches[1];
  // The file may be the target itself or an argument of a browser's command line, depending on how
  // the launch is made, so either counts.
  EXPECT_TRUE(browser.Target.contains(QStringLiteral(".svg")) || browser.Arguments.join(QLatin1Char(' ')).contains(QStringLiteral(".svg")));
  // The paths are copied before the tab closes; the list goes with the view, and View must not be
  // used after that.
  const QStringList files = {View->TemporaryFiles()[0], View->TemporaryFiles()[1], View->TemporaryFiles()[2]};
  W->Documents().CloseViewNoSave(W->Documents().TabOfView(View));
  for (const QString& f : files) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
}

TEST_F(ShareTest, TheNoticeNamesTheFileAndTheDocument) {
  Named(QStringLiteral("tour.zorbx"));
  QString text;
  bool picture = false;
  Dialogs->AnswerModal([&](QDialog* d) {
    auto* notice = dynamic_cast<TFrmShareTempInfo*>(d);
    EXPECT_NE(notice, nullptr);
    // EXPECT_NE lets the code run on, and ASSERT_NE can't stand in a lambda that returns a value,
    // so the null case needs its own check.
    if (notice) {
      text = notice->lbShareInfo->text();
      // QImage's comparison also compares the pixel formats, so the label's picture is converted
      // first; otherwise equal pixels could count as different.
      picture = notice->imgShare->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                TFrmShare::TilePicture(kHtml);
    }
    return int(mr::Ok);
  });
  W->Share().ShareAs(kHtml, kTemp, false, true, false);
  ASSERT_EQ(View->TemporaryFiles().Count(), 1);
  EXPECT_TRUE(text.contains(QStringLiteral("\n\n") + View->TemporaryFiles()[0] + QStringLiteral("\n\n")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("when you close \"tour.zorbx\".")));
  EXPECT_TRUE(picture) << "the chosen tile's picture";
}

TEST_F(ShareTest, AFailedWriteShowsTheErrorBoxAndNothingElse) {
  Named(QStringLiteral("broken.zorbx"));
  Dialogs->AnswerSave({true, zbtest::TempDir() + QStringLiteral("/no/such/folder/out.png"), 1});
  // Opening is asked for as well, so the empty launch list shows that a failed write skips the
  // later steps, as does the clipboard without the file's path.
  W->Share().ShareAs(kPng, kFile, false, true, true);
  ASSERT_EQ(Dialogs->Messages.size(), 1u);
  EXPECT_EQ(Dialogs->Messages[0].Text, QStringLiteral("Unable to share \"broken.zorbx\". An unexpected error occurred."));
  EXPECT_EQ(Dialogs->Messages[0].Type, TMsgDlgType::Error);
  EXPECT_TRUE(Launches->Launches.empty());
  EXPECT_FALSE(Clip().HasText());
}

TEST_F(ShareTest, TheShareButtonRunsTheCommand) {
  auto* button = W->findChild<QToolButton*>(QStringLiteral("btnShare"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), QStringLiteral("Smart Share"));
  EXPECT_EQ(button->text(), QStringLiteral("Share"));
  // Queued before the click, because click() runs the whole command, dialog included, before it
  // returns.
  Dialogs->AnswerModal(mr::Cancel);
  button->click();
  EXPECT_EQ(ModalNames(), QStringList{QStringLiteral("FrmShare")});
}

// ---- Through the real X clipboard, read back from outside with xclip ----

class ShareX11 : public ShareTest {
 protected:
  // Both conditions are tested before the fixture's SetUp, so no window is built where the test
  // can't run.
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    ASSERT_TRUE(TXclip::Available()) << "xclip is missing (scripts/setup installs it)";
    ShareTest::SetUp();
    // Comes after the fixture's SetUp so that this service, which uses the application's real
    // clipboard, is the one in place when the test shares.
    InstallClipboardService(std::make_unique<TQtClipboardService>());
  }
};

TEST_F(ShareX11, EveryFormIsReadableByOtherPrograms) {
  const QSize frame(int(Frame0->Width()), int(Frame0->Height()));
  for (const int format : {kPng, kJpg, kBmp}) {
    W->Share().ShareAs(format, kClipboard, false, true, false);
    // JPG and BMP shares are read as image/png too: on the clipboard all three are a picture, and
    // the chosen form doesn't limit who can paste it.
    const QImage image = TBitmapCodecManager::DecodeImage(TXclip::Read(QStringLiteral("image/png")));
    EXPECT_EQ(image.size(), frame) << format;
  }
  W->Share().ShareAs(kSvg, kClipboard, false, true, false);
  EXPECT_TRUE(TXclip::Read(QStringLiteral("image/svg+xml")).startsWith("<svg "));
  W->Share().ShareAs(kRtf, kClipboard, false, true, false);
  const QByteArray rtf = TXclip::Read(QStringLiteral("text/rtf"));
  EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.left(40).toStdString();
  EXPECT_EQ(TXclip::Read(QStringLiteral("application/rtf")), rtf);
  W->Share().ShareAs(kHtml, kClipboard, false, true, false);
  EXPECT_TRUE(TXclip::Read(QStringLiteral("UTF8_STRING")).startsWith("<!DOCTYPE html>\r\n<html>"));
  EXPECT_TRUE(TXclip::Read(QStringLiteral("text/html")).startsWith("<!DOCTYPE html>\r\n<html>"));
  W->Share().ShareAs(kWx, kClipboard, false, true, false);
  const QByteArray xml = TXclip::Read(QStringLiteral("UTF8_STRING"));
  EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_TRUE(xml.contains("<zorbxdata><![CDATA[UEsD")) << "the archive in base64";

  // A temporary share that isn't opened shows its notice, which needs an answer ready.
  Dialogs->AnswerModal(mr::Ok);
  W->Share().ShareAs(kPng, kTemp, false, true, false);
  ASSERT_EQ(View->TemporaryFiles().Count(), 1);
  const QString file = View->TemporaryFiles()[0];
  EXPECT_EQ(TXclip::Read(QStringLiteral("text/uri-list")), QUrl::fromLocalFile(file).toEncoded() + "\r\n");
  EXPECT_EQ(TXclip::Read(QStringLiteral("UTF8_STRING")), file.toUtf8());
}

}  // namespace
