#include "tools/editor/main_window.h"
#include "tools/editor/new_document.h"
#include "tools/editor/capture.h"
#include "editor/shell/launcher.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/confirm_close.h"
#include "editor/dialogs/save_as.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/capture_bridge.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/format/zip_file.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "engine/model/image_effects.h"
#include "platform/animation.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/component.h"
#include "platform/error_sink.h"
#include "platform/save_file.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/failing_stream.h"
#include "tools/project_dump.h"
#include "tools/sample_document.h"

#include <gtest/gtest.h>

#include <map>

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QWindow>
#include <QImage>
#include <QLineEdit>
#include <QMargins>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include <sys/stat.h>

namespace {

// An archive holding one entry: a zip file that is no project.
QByteArray ZipWith(const QString& name, const QByteArray& bytes) {
  TMemoryStream out;
  TWXZipFile zip;
  zip.Open(out, TZipMode::zmWrite);
  TMemoryStream entry(bytes);
  zip.AddFromStream(name, entry, false);
  // Closing writes the archive's central directory, so the bytes are taken after it and not
  // before.
  zip.Close();
  return out.Bytes();
}

// A file that cannot be opened gives an empty array, the same as an empty file. Checks that a file
// is unchanged therefore compare it with content that is not empty.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MainWindowTabsTest : public TMainWindowTestBase {
 protected:
  // Hides the base's Make, which takes the options. A test that changes the options has to name
  // the base class to reach it.
  TfrmMAIN& Make() { return TMainWindowTestBase::Make(Options()); }

  QTabWidget* Tabs() const { return Window->findChild<QTabWidget*>(QStringLiteral("tabWorkarea")); }

  QString Path(const QString& name) const { return Dir.path() + QLatin1Char('/') + name; }

  // A project of one or more frames with a picture in the first; with an animation on it when asked.
  QString WriteProject(const QString& name, int frames = 1, bool animated = false) {
    TVEKCanvas canvas(nullptr);
    canvas.SetSize(300, 200);
    TVEKFrame* first = AddFrame(&canvas, -1, 0, 0, 300, 200);
    // The frames lie in a row with gaps of 100 between them: the second starts at 400 and, being
    // 300 wide, would end at 700, where a third starts at 800.
    for (int i = 1; i < frames; ++i) AddFrame(&canvas, -1, 400.0f * float(i), 0, 300, 200);
    // The picture has the size of its frame, 300 x 200, and so fills it.
    TMemoryStream png(PngBytes(300, 200, Qt::blue));
    TVEKImage* image = AddFrameImage(first, QStringLiteral("Photo"), QStringLiteral("*"), &png, 0, false, {});
    if (animated) {
      auto* item = new TVEKAnimationItem();
      item->Kind = TVEKAnimationItem::TAnimationKind::FadeIn;
      item->Duration = 1;
      image->AddAnimationItem(item);
    }
    TVEKWriter writer(&canvas);
    EXPECT_TRUE(writer.SaveToFile(Path(name)));
    return Path(name);
  }
  // The size matters to tests that read the file back after a save; the others take the default.
  QString WritePng(const QString& name, int w = 64, int h = 48) {
    EXPECT_TRUE(WriteBytes(Path(name), PngBytes(w, h)));
    return Path(name);
  }
  // The save-as dialog's answer: the file chosen, or a cancel.
  void AnswerSaveAs(const QString& file, QStringList* shownNames = nullptr) {
    // Queues the answer for the next modal dialog; it runs when that dialog opens. Another kind of
    // dialog gets Abort, so the test goes on and fails at its checks. The names are kept through a
    // pointer, so the list must live until the answer has been used.
    Responder.AnswerModal([file, shownNames](QDialog* d) {
      auto* dialog = dynamic_cast<TFrmSaveAs*>(d);
      if (!dialog) return int(mr::Abort);
      // Taken before the fields are filled in, so it is the name the dialog itself proposed.
      if (shownNames) shownNames->append(dialog->GetFilename());
      if (file.isEmpty()) return int(mr::Cancel);
      // The dialog has separate fields for the folder and the name, so the path is split between
      // them. Nothing is typed for a cancel.
      dialog->edFolder->setText(QFileInfo(file).absolutePath());
      dialog->edFilename->setText(QFileInfo(file).fileName());
      return int(mr::Ok);
    });
  }
  // The confirm-close answer, with "Apply to all tabs" ticked when asked.
  void AnswerClose(int result, bool all = false, QStringList* titles = nullptr) {
    // Queued like the save answer. The titles show afterwards which tabs were asked about, and in
    // which order.
    Responder.AnswerModal([result, all, titles](QDialog* d) {
      auto* dialog = dynamic_cast<TFrmConfirmClose*>(d);
      if (!dialog) return int(mr::Abort);
      if (titles) titles->append(dialog->windowTitle());
      if (all) dialog->cbAllViewsSaveChoice->setChecked(true);
      return result;
    });
  }
  QStringList MessageTexts() const {
    QStringList texts;
    for (const auto& m : Responder.Messages) texts << m.Text;
    return texts;
  }
  // A new picture with changes, named after target, whose file holds old; the messages so far are
  // forgotten. nullptr, with a failure recorded, when the file could not be written.
  TfrmVIEW* ChangedPictureOver(const QString& target, const QByteArray& old) {
    if (!WriteBytes(target, old)) {
      ADD_FAILURE() << "cannot write " << target.toStdString();
      return nullptr;
    }
    Window->Documents().New();
    TfrmVIEW* view = Window->CurrentView();
    // The view gets the name directly and not through a save, so the file keeps its old bytes and
    // a failed save can be compared with them.
    view->SetFilename(target);
    view->SetAnyChanges(true);
    Responder.Messages.clear();
    return view;
  }
  QStringList RecentMenu() const {
    // The paths come from the tool tips of the items with the recent file name; other entries of
    // the menu are passed over.
    QStringList names;
    for (QAction* a : Window->findChild<QMenu*>(QStringLiteral("mnuFileRecent"))->actions())
      if (a->objectName() == QLatin1String("mnuFileRecentItem")) names << a->toolTip();
    return names;
  }

  // A folder for this test alone; it is removed with its content when the fixture goes.
  QTemporaryDir Dir;

  TScriptedResponder Responder;
};

TEST_F(MainWindowTabsTest, NewPicture_Should_OpenOneTabWithFrameAndMainPicture) {
  TfrmMAIN& w = Make();
  w.Documents().New();
  ASSERT_EQ(w.ViewCount(), 1);
  TfrmVIEW* view = w.ViewAt(0);
  ASSERT_NE(view, nullptr);
  // The view itself is the tab's page.
  EXPECT_EQ(Tabs()->widget(0), static_cast<QWidget*>(view));
  EXPECT_EQ(Tabs()->tabText(0), QStringLiteral("Untitled.svg"));
  EXPECT_EQ(view->Filename(), QStringLiteral("Untitled.svg"));
  EXPECT_EQ(w.CurrentView(), view);
  EXPECT_EQ(w.Documents().TabOfView(view), 0);
  EXPECT_FALSE(view->AnyChanges());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled.svg - Zorbix"));

  TVEKCanvas* canvas = view->CNV;
  // Frame, canvas and picture agree on 800 x 600, and the picture sits at the frame's corner, so a
  // new document is one picture filling one frame.
  ASSERT_EQ(canvas->Frames().size(), 1);
  TVEKObject* frame = canvas->Frames().first();
  EXPECT_EQ(frame->Name(), QStringLiteral("Slide1"));
  EXPECT_EQ(frame->Position(), TPointF(0, 0));
  EXPECT_FLOAT_EQ(frame->Width(), 800);
  EXPECT_FLOAT_EQ(frame->Height(), 600);
  EXPECT_FLOAT_EQ(canvas->Width(), 800);
  EXPECT_FLOAT_EQ(canvas->Height(), 600);
  auto* image = dynamic_cast<TVEKImage*>(canvas->FindComponent(QStringLiteral("MAINIMAGE")));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ParentControl(), frame);
  EXPECT_EQ(image->Position(), TPointF(0, 0));
  EXPECT_FLOAT_EQ(image->Width(), 800);
  EXPECT_FLOAT_EQ(image->Height(), 600);
  EXPECT_TRUE(image->Magnetic());
  // A new document starts with the editor's own style sheet.
  EXPECT_EQ(canvas->CSS()->Text(), EditorDocumentCSS());
  EXPECT_EQ(view->FrameIndex(), 0);
  EXPECT_EQ(canvas->FrameAlign(), TVEKFrameAlign::fmGrid);
  // New pictures are not recent files.
  EXPECT_EQ(Userdata->MRU.Count(), 0);
}

TEST_F(MainWindowTabsTest, NewPictureFromStream_Should_TakeThePictureSizeForItsDpi) {
  TfrmMAIN& w = Make();
  TMemoryStream png(PngBytes(200, 100));
  // The last number is the picture's DPI. At 192, twice the usual 96, each unit holds two pixels:
  // 200 x 100 pixels give an object of 100 x 50 units. The bitmap keeps its 200 pixels, and frame
  // and canvas take the object's size.
  ASSERT_TRUE(w.Documents().CreateViewFromFile(QString(), &png, QStringLiteral("Image1.png"), false, 192));
  TVEKCanvas* canvas = w.ViewAt(0)->CNV;
  auto* image = dynamic_cast<TVEKImage*>(canvas->FindComponent(QStringLiteral("Image1")));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Bitmap()->Width(), 200);
  EXPECT_FLOAT_EQ(image->Width(), 100);
  EXPECT_FLOAT_EQ(image->Height(), 50);
  EXPECT_FLOAT_EQ(canvas->Frames().first()->Width(), 100);
  EXPECT_FLOAT_EQ(canvas->Frames().first()->Height(), 50);
  EXPECT_FLOAT_EQ(canvas->Width(), 100);
  EXPECT_FLOAT_EQ(canvas->Height(), 50);
}

TEST_F(MainWindowTabsTest, NewPictureFromUndecodableStream_Should_FillItsFrame) {
  TfrmMAIN& w = Make();
  TMemoryStream junk(QByteArray("no picture at all"));
  // Data that is no picture still opens a document when it comes from a stream: the frame falls
  // back to 800 x 600 and the empty image fills it. There is no size to take from the data, so the
  // DPI has no effect.
  ASSERT_TRUE(w.Documents().CreateViewFromFile(QString(), &junk, QStringLiteral("Image1"), false, 96));
  TVEKCanvas* canvas = w.ViewAt(0)->CNV;
  EXPECT_FLOAT_EQ(canvas->Width(), 800);
  EXPECT_FLOAT_EQ(canvas->Frames().first()->Width(), 800);
  auto* image = dynamic_cast<TVEKImage*>(canvas->FindComponent(QStringLiteral("Image1")));
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->Width(), 800);
}

TEST_F(MainWindowTabsTest, UntouchedNewPicture_Should_GiveWayToTheNextOne) {
  TfrmMAIN& w = Make();
  w.Documents().New();
  // A QPointer turns null when its object is destroyed, which tells apart a view that left its tab
  // from one that was freed.
  QPointer<TfrmVIEW> first = w.ViewAt(0);
  w.Documents().New();
  ASSERT_EQ(w.ViewCount(), 1);
  EXPECT_NE(w.ViewAt(0), first.data());
  // A closed view is released first and freed later; the flush does the second step, and the
  // pointer can be checked after it.
  TComponent::FlushReleased();
  EXPECT_TRUE(first.isNull());

  // A changed one stays.
  w.ViewAt(0)->SetAnyChanges(true);
  w.Documents().New();
  EXPECT_EQ(w.ViewCount(), 2);
  EXPECT_EQ(Tabs()->count(), 2);
  EXPECT_EQ(Tabs()->currentIndex(), 1);
}

TEST_F(MainWindowTabsTest, CloseView_Should_RemoveTheTabFreeTheViewAndItsTemporaryFiles) {
  TfrmMAIN& w = Make();
  w.Documents().New();
  // The change keeps the first picture from giving way to the second, so there are two tabs to
  // work with.
  w.ViewAt(0)->SetAnyChanges(true);
  w.Documents().New();
  QPointer<TfrmVIEW> second = w.ViewAt(1);
  const QString scratch = zbtest::TempDir() + QStringLiteral("/scratch.zorbx");
  ASSERT_TRUE(WriteBytes(scratch, "x"));
  // The view now answers for this file: closing the view has to delete it from the disk.
  second->TemporaryFiles().Add(scratch);

  ASSERT_TRUE(w.Documents().CloseView(1));
  EXPECT_EQ(w.ViewCount(), 1);
  EXPECT_EQ(Tabs()->count(), 1);
  EXPECT_FALSE(QFileInfo::exists(scratch));
  TComponent::FlushReleased();
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(w.CurrentView(), w.ViewAt(0));
  // A tab number that does not exist closes nothing and gives false.
  EXPECT_FALSE(w.Documents().CloseView(5));
}

TEST_F(MainWindowTabsTest, OpenedFile_Should_ReplaceAnUntouchedNewPictureAndBeARecentFile) {
  TfrmMAIN& w = Make();
  w.Documents().New();
  const QString png = WritePng(QStringLiteral("shot.png"), 64, 48);
  ASSERT_TRUE(w.Documents().CreateViewFromFile(png));
  ASSERT_EQ(w.ViewCount(), 1);
  TfrmVIEW* view = w.ViewAt(0);
  EXPECT_EQ(view->Filename(), png);
  EXPECT_EQ(Tabs()->tabText(0), QStringLiteral("shot.png"));
  EXPECT_EQ(Tabs()->tabToolTip(0), png);
  EXPECT_FALSE(view->AnyChanges());
  auto* image = dynamic_cast<TVEKImage*>(view->CNV->FindComponent(QStringLiteral("MAINIMAGE")));
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->Width(), 64);
  // A file that was opened leaves three traces: the list of recent files, the folder for the next
  // open dialog and the menu built from the list.
  EXPECT_EQ(Userdata->MRU.Count(), 1);
  EXPECT_EQ(Userdata->MRU[0], png);
  EXPECT_EQ(Userdata->LastOpenFolder, Dir.path());
  EXPECT_EQ(RecentMenu(), QStringList{png});
  EXPECT_TRUE(Responder.Messages.empty());
}

// "Zorbix a.png" in a terminal: the name belongs to the folder the editor started in, whatever the working
// folder is when the file is opened or saved; Ctrl+S then writes beside it without asking.
TEST_F(MainWindowTabsTest, ARelativeNameOnTheCommandLine_Should_KeepItsFolderAndSaveBesideIt) {
  const QString png = WritePng(QStringLiteral("a.png"), 40, 30);
  const QString started = QDir::currentPath();
  // The working folder is changed just while the window is made and put back before the parameters
  // are opened. The name must therefore be turned into a full path early on; resolved at the first
  // showing, it would point into the wrong folder.
  ASSERT_TRUE(QDir::setCurrent(Dir.path()));
  TMainWindowOptions options = Options();
  options.Params = {QStringLiteral("a.png")};
  TfrmMAIN& w = TMainWindowTestBase::Make(options);
  ASSERT_TRUE(QDir::setCurrent(started));
  // The first showing opens the parameters.
  w.show();
  EXPECT_EQ(w.Documents().OpenedParams(), QStringList{png});
  ASSERT_EQ(w.ViewCount(), 1);
  TfrmVIEW* view = w.CurrentView();
  EXPECT_EQ(view->Filename(), png);
  view->SetAnyChanges(true);
  QStringList shown;
  // The cancel is waiting in case a dialog does open. The list stays empty because none did, and
  // the save succeeds without an answer.
  AnswerSaveAs(QString(), &shown);
  EXPECT_TRUE(w.Documents().SaveView(view, false));
  EXPECT_TRUE(shown.isEmpty());
  // The file still reads as a picture of its own size after it has been written again.
  EXPECT_EQ(QImage(png).size(), QSize(40, 30));
  EXPECT_FALSE(view->AnyChanges());
}

// A save into a folder that is not there says so.
TEST_F(MainWindowTabsTest, ASaveIntoAMissingFolder_Should_NameTheFolder) {
  TfrmMAIN& w = Make();
  w.Documents().New();
  const QString folder = Path(QStringLiteral("Pictures"));
  AnswerSaveAs(folder + QStringLiteral("/shot.png"));
  // With true the dialog comes up even for a view that has a place already; with false a view with
  // a writable full path is saved there at once.
  EXPECT_FALSE(w.Documents().SaveView(w.CurrentView(), true));
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Could not save \"") + folder + QStringLiteral("/shot.png\".\r\n\r\n"
                                        "The folder \"") + folder + QStringLiteral("\" does not exist.")});
}

TEST_F(MainWindowTabsTest, OpenParam_Should_SelectAnOpenFileWhileTheOpenDialogOpensItAgain) {
  TfrmMAIN& w = Make();
  const QString a = WritePng(QStringLiteral("a.png"));
  const QString b = WritePng(QStringLiteral("b.png"));
  w.Documents().OpenParam(a);
  w.Documents().OpenParam(b);
  ASSERT_EQ(w.ViewCount(), 2);
  EXPECT_EQ(Tabs()->currentIndex(), 1);
  // Either arm names the file in the first tab. No third tab may open, and the first one comes to
  // the front.
  w.Documents().OpenParam(a.toUpper() == a ? a : Dir.path() + QStringLiteral("/a.png"));
  EXPECT_EQ(w.ViewCount(), 2);
  EXPECT_EQ(Tabs()->currentIndex(), 0);
  // Skipped: the start switch, unknown kinds and missing files.
  w.Documents().OpenParam(QStringLiteral("/MINIMIZED"));
  w.Documents().OpenParam(Path(QStringLiteral("missing.png")));
  w.Documents().OpenParam(Path(QStringLiteral("a.txt")));
  EXPECT_EQ(w.ViewCount(), 2);

  // The answer holds the choice, the file and the filter picked, here the third. Unlike a
  // parameter, a choice in the dialog opens the file once more although it already has a tab.
  Responder.AnswerOpen({true, a, 3});
  w.Documents().Open();
  EXPECT_EQ(w.ViewCount(), 3);
  EXPECT_EQ(w.ViewAt(2)->Filename(), a);
  ASSERT_EQ(Responder.OpenRequests.size(), 1u);
  EXPECT_EQ(Responder.OpenRequests[0].FilterIndex, 1);
  // The filter ignores case: "*.zorbX" finds "a.zorbx".
  EXPECT_TRUE(FilterMatches(Responder.OpenRequests[0].Filter, 1, QStringLiteral("a.zorbx")));
  EXPECT_TRUE(FilterMatches(Responder.OpenRequests[0].Filter, 1, QStringLiteral("B.PVQ")));
  // The first filter leaves this kind out; the sixth one finds it.
  EXPECT_FALSE(FilterMatches(Responder.OpenRequests[0].Filter, 1, QStringLiteral("a.murvel")));
  EXPECT_TRUE(FilterMatches(Responder.OpenRequests[0].Filter, 6, QStringLiteral("a.murvel")));
  // The chosen filter is remembered for the next open.
  Responder.AnswerOpen({false, {}, 1});
  w.Documents().Open();
  EXPECT_EQ(Responder.OpenRequests[1].FilterIndex, 3);
  EXPECT_EQ(w.ViewCount(), 3);
}

TEST_F(MainWindowTabsTest, Project_Should_OpenWithItsFramesAndReadOnlyWhenItCannotBeWritten) {
  TfrmMAIN& w = Make();
  const QString project = WriteProject(QStringLiteral("p.zorbx"), 2, true);
  ASSERT_TRUE(w.Documents().CreateViewFromFile(project));
  TfrmVIEW* view = w.ViewAt(0);
  EXPECT_EQ(view->CNV->Frames().size(), 2);
  EXPECT_EQ(view->CNV->Frames().first()->Position(), TPointF(0, 0));
  EXPECT_FALSE(view->FileReadonly());
  EXPECT_FALSE(view->AnyChanges());
  EXPECT_EQ(view->FrameIndex(), 0);
  EXPECT_TRUE(Responder.Messages.empty());

  QStringList asked;
  // The hook replaces the test for write access once the first copy is open, so just the second
  // copy is read only. The names it is asked about are collected to show that the project itself
  // was tested.
  w.Options().CanWriteFile = [&](const QString& f) {
    asked << f;
    return false;
  };
  ASSERT_TRUE(w.Documents().CreateViewFromFile(project));
  TfrmVIEW* readOnly = w.ViewAt(1);
  EXPECT_EQ(asked, QStringList{project});
  EXPECT_TRUE(readOnly->FileReadonly());
  EXPECT_EQ(readOnly->CNV->Frames().size(), 2);
  // Its save goes through the dialog, to another file.
  const QByteArray before = ReadBytes(project);
  QStringList shown;
  // The first answer picks the read-only file itself. That is not accepted, so the dialog comes
  // again with the same proposal, and the second answer names a copy. Both proposals are therefore
  // the original's name.
  AnswerSaveAs(project, &shown);
  AnswerSaveAs(Path(QStringLiteral("copy.zorbx")), &shown);
  EXPECT_TRUE(w.Documents().SaveView(readOnly, false));
  EXPECT_EQ(shown, (QStringList{project, project}));
  EXPECT_EQ(ReadBytes(project), before);
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("copy.zorbx"))));
  EXPECT_EQ(readOnly->Filename(), Path(QStringLiteral("copy.zorbx")));
  // The view now belongs to the copy and loses the read-only mark with its old name.
  EXPECT_FALSE(readOnly->FileReadonly());
}

TEST_F(MainWindowTabsTest, ProjectStyleSheet_Should_BeKept) {
  TVEKCanvas canvas(nullptr);
  // The project gets a frame as well as the style sheet, so that it is a document that can be
  // opened.
  AddFrame(&canvas, -1, 0, 0, 100, 100);
  canvas.CSS()->SetText(QStringLiteral("p { color:red }"));
  TVEKWriter writer(&canvas);
  ASSERT_TRUE(writer.SaveToFile(Path(QStringLiteral("css.zorbx"))));
  TfrmMAIN& w = Make();
  ASSERT_TRUE(w.Documents().CreateViewFromFile(Path(QStringLiteral("css.zorbx"))));
  EXPECT_TRUE(w.ViewAt(0)->CNV->CSS()->Text().contains(QStringLiteral("p { color:red }")));
  // The link rule tested here must not be mixed in: the project's sheet stands alone.
  EXPECT_FALSE(w.ViewAt(0)->CNV->CSS()->Text().contains(QStringLiteral("a { color:#0070C0 }")));
}

TEST_F(MainWindowTabsTest, SiblingProject_Should_KeepItsNameUnlessFeaturesWereDropped) {
  TfrmMAIN& w = Make();
  // One frame and no animation: nothing has to be dropped, so the file keeps its name and its
  // ending and no message appears.
  const QString plain = WriteProject(QStringLiteral("one.murvel"));
  ASSERT_TRUE(w.Documents().CreateViewFromFile(plain));
  EXPECT_EQ(w.ViewAt(0)->Filename(), plain);
  EXPECT_FALSE(w.ViewAt(0)->AnyChanges());
  EXPECT_TRUE(Responder.Messages.empty());

  Responder.AnswerMessage(mr::Ok);
  // The second frame and the animation are what this kind of file loses when it is opened, and
  // each gets its own line in the warning. The new ending keeps a plain save away from the
  // original.
  const QString rich = WriteProject(QStringLiteral("two.murvel"), 2, true);
  ASSERT_TRUE(w.Documents().CreateViewFromFile(rich));
  TfrmVIEW* view = w.ViewAt(1);
  EXPECT_EQ(view->Filename(), Path(QStringLiteral("two.zorbx")));
  // The changed mark follows AnyChanges.
  EXPECT_EQ(Tabs()->tabText(1), QStringLiteral("two.zorbx*"));
  // The view counts as changed from the start, because what it shows is saved nowhere yet.
  EXPECT_TRUE(view->AnyChanges());
  EXPECT_EQ(view->CNV->Frames().size(), 1);
  ASSERT_EQ(Responder.Messages.size(), 1u);
  EXPECT_EQ(Responder.Messages[0].Type, TMsgDlgType::Warning);
  EXPECT_EQ(Responder.Messages[0].Text,
            QStringLiteral("Important: This file contains features not supported in Zorbix. The following features "
                           "have been dropped:\r\n\r\n"
                           "\u2022 Only the first slide was imported\r\n"
                           "\u2022 Object animations were ignored\r\n"
                           "To prevent accidental damage of the original file, the file name has been changed from "
                           "\"two.murvel\" to \"two.zorbx\"."));
  // The recent files name the file that was read.
  EXPECT_EQ(Userdata->MRU[0], rich);
}

// A project that opens damaged is read as far as it goes, and never saved over the original unasked.
TEST_F(MainWindowTabsTest, DamagedProject_Should_OpenUnderANewNameMarkedChanged) {
  TfrmMAIN& w = Make();
  const QString project = WriteProject(QStringLiteral("p.zorbx"), 2);
  QByteArray bytes = ReadBytes(project);
  // image.xml's CRC in the central directory: its local header is intact.
  const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
  ASSERT_EQ(bytes.mid(central + 46, 9), QByteArray("image.xml"));
  // Flipping some bits of one byte is enough to make the CRC wrong while the record keeps its
  // length, so the rest of the archive can still be found.
  bytes[central + 16] = char(bytes[central + 16] ^ 0x5A);
  ASSERT_TRUE(WriteBytes(project, bytes));
  // A recovered copy from before is not overwritten either.
  ASSERT_TRUE(WriteBytes(Path(QStringLiteral("p (recovered).zorbx")), "older"));

  // Catches the reports that the reader makes on the side; they name the damaged entry, while the
  // message to the user tells about the new name.
  TErrorSinkCapture errors;
  Responder.AnswerMessage(mr::Ok);
  ASSERT_TRUE(w.Documents().CreateViewFromFile(project));
  TfrmVIEW* view = w.ViewAt(0);
  EXPECT_EQ(view->CNV->Frames().size(), 2);
  // The plain recovered name is taken by the older file, so the next one gets a 2 added.
  EXPECT_EQ(view->Filename(), Path(QStringLiteral("p (recovered) 2.zorbx")));
  EXPECT_TRUE(view->AnyChanges());
  EXPECT_EQ(Tabs()->tabText(0), QStringLiteral("p (recovered) 2.zorbx*"));
  ASSERT_EQ(errors.Messages().size(), 1);
  EXPECT_TRUE(errors.Messages()[0].contains(
      QLatin1String("image.xml (its directory record was damaged; read from its local header)")))
      << errors.Messages()[0].toStdString();
  ASSERT_EQ(Responder.Messages.size(), 1u);
  EXPECT_EQ(Responder.Messages[0].Text,
            QStringLiteral("To prevent accidental damage of the original file, the file name has been changed from "
                           "\"p.zorbx\" to \"p (recovered) 2.zorbx\"."));
  // Opening writes nothing: the damaged file is still there byte for byte.
  EXPECT_EQ(ReadBytes(project), bytes);
  // A sound project opens under its own name.
  errors.Clear();
  Responder.Messages.clear();
  ASSERT_TRUE(w.Documents().CreateViewFromFile(WriteProject(QStringLiteral("q.zorbx"))));
  EXPECT_EQ(w.ViewAt(1)->Filename(), Path(QStringLiteral("q.zorbx")));
  EXPECT_FALSE(w.ViewAt(1)->AnyChanges());
  EXPECT_TRUE(errors.Messages().isEmpty());
  EXPECT_TRUE(Responder.Messages.empty());
}

TEST_F(MainWindowTabsTest, ForeignSvg_Should_ShowItsNoteAndStayUnchanged) {
  TfrmMAIN& w = Make();
  ASSERT_TRUE(WriteBytes(Path(QStringLiteral("f.svg")),
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80\">"
                         "<rect width=\"120\" height=\"80\" fill=\"green\"/></svg>"));
  // The note is a message that waits for its OK. It changes neither the name nor the state of the
  // view, so a later close asks nothing.
  Responder.AnswerMessage(mr::Ok);
  ASSERT_TRUE(w.Documents().CreateViewFromFile(Path(QStringLiteral("f.svg"))));
  EXPECT_FALSE(w.ViewAt(0)->AnyChanges());
  EXPECT_EQ(w.ViewAt(0)->Filename(), Path(QStringLiteral("f.svg")));
  ASSERT_EQ(Responder.Messages.size(), 1u);
  EXPECT_EQ(Responder.Messages[0].Text,
            QStringLiteral("This SVG image was not created with Zorbix!\r\n\r\nThe image has been loaded, but you "
                           "cannot edit individual elements of this image. However, you can add elements to it."));
}

// A file that does not open leaves no tab behind (an empty picture under its name would invite a save over
// it), warns, keeps an untouched new picture and the file as they were, and goes into no recent list.
TEST_F(MainWindowTabsTest, DamagedFile_Should_WarnAndLeaveNoTab) {
  TfrmMAIN& w = Make();
  w.Documents().New();
  ASSERT_EQ(w.ViewCount(), 1);
  TfrmVIEW* untouched = w.ViewAt(0);
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    const char* Reason;  // what the warning says after the file's name; a project says why it did not open
  };
  // A project explains why it did not open, by a reason after an empty line; pictures give the
  // file name and nothing more. The second case is a sound archive, so it gets past the zip check
  // and fails on the entry it lacks.
  const TCase cases[] = {{"broken.zorbx", "PK\x03\x04 truncated", "\r\n\r\nInvalid zip file"},
                         {"notaproject.zorbx", ZipWith(QStringLiteral("other.txt"), "x"), "\r\n\r\nFile \"image.xml\" not found"},
                         {"broken.png", "\x89PNG nothing", ""},
                         {"foreign.svg", "<html><body>no picture</body></html>", ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = Path(QString::fromLatin1(c.Name));
    ASSERT_TRUE(WriteBytes(file, c.Bytes));
    Responder.Messages.clear();
    EXPECT_FALSE(w.Documents().CreateViewFromFile(file));
    ASSERT_EQ(Responder.Messages.size(), 1u);
    const QString expected = QStringLiteral("Could not open image file ") + file + QString::fromUtf8(c.Reason);
    // A reason may be followed by more text, so its start is compared. For pictures the whole text
    // must match, which proves that nothing comes after the name.
    if (*c.Reason) EXPECT_TRUE(Responder.Messages[0].Text.startsWith(expected)) << Responder.Messages[0].Text.toStdString();
    else EXPECT_EQ(Responder.Messages[0].Text, expected);
    EXPECT_EQ(Responder.Messages[0].Type, TMsgDlgType::Warning);
    ASSERT_EQ(w.ViewCount(), 1);
    EXPECT_EQ(w.CurrentView(), untouched);
    EXPECT_EQ(ReadBytes(file), c.Bytes);
    // Counted after each case, since a failed file must not slip into the list at any point.
    EXPECT_TRUE(Userdata->MRU.Count() == 0);
  }
  // A file that is not there at all; without an untouched picture no tab at all stays.
  w.Documents().CloseViewNoSave(0);
  Responder.Messages.clear();
  EXPECT_FALSE(w.Documents().CreateViewFromFile(Path(QStringLiteral("gone.zorbx"))));
  ASSERT_EQ(MessageTexts().size(), 1);
  EXPECT_TRUE(MessageTexts()[0].startsWith(QStringLiteral("Could not open image file ") + Path(QStringLiteral("gone.zorbx")) +
                                           QStringLiteral("\r\n\r\n")))
      << MessageTexts()[0].toStdString();
  EXPECT_EQ(w.ViewCount(), 0);
  // A file that opens still takes the untouched picture's place.
  w.Documents().New();
  ASSERT_TRUE(w.Documents().CreateViewFromFile(WritePng(QStringLiteral("good.png"))));
  ASSERT_EQ(w.ViewCount(), 1);
  EXPECT_EQ(w.CurrentView()->Filename(), Path(QStringLiteral("good.png")));
}

TEST_F(MainWindowTabsTest, SaveOfANewPicture_Should_AskForAPlaceAndWriteTheKindOfItsName) {
  TfrmMAIN& w = Make();
  w.Documents().New();
  TfrmVIEW* view = w.ViewAt(0);
  view->SetAnyChanges(true);
  QStringList shown;
  // First a cancel: the dialog proposes the untitled name inside a folder, nothing is written and
  // the change flag stays up.
  AnswerSaveAs(QString(), &shown);
  w.Documents().Save();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].endsWith(QStringLiteral("/Untitled.svg")));
  EXPECT_TRUE(view->AnyChanges());

  struct TCase {
    const char* Name;
    const char* Magic;
  };
  // The first bytes tell what was written: the ending of the chosen name decides the kind. An SVG
  // has no fixed first bytes here, so its row has an empty prefix and its content is looked at
  // below.
  const TCase cases[] = {{"out.png", "\x89PNG"}, {"out.svg", ""}, {"out.zorbx", "PK"}, {"out.jpg", "\xFF\xD8\xFF"}};
  for (const TCase& c : cases) {
    const QString target = Path(QString::fromLatin1(c.Name));
    AnswerSaveAs(target);
    view->SetAnyChanges(true);
    // The same view goes through the four names, so it belongs to the newest one after each save,
    // as do its tab, the first recent file and the folder for the next save.
    ASSERT_TRUE(w.Documents().SaveView(view, true)) << c.Name;
    const QByteArray bytes = ReadBytes(target);
    EXPECT_TRUE(bytes.startsWith(c.Magic)) << c.Name;
    EXPECT_EQ(view->Filename(), target);
    EXPECT_EQ(Tabs()->tabText(0), QString::fromLatin1(c.Name));
    EXPECT_FALSE(view->AnyChanges());
    EXPECT_EQ(Userdata->MRU[0], target);
    EXPECT_EQ(Userdata->LastSaveFolder, Dir.path());
  }
  // The export has the size of the frame, 800 x 600, at one pixel for each unit.
  QImage png(Path(QStringLiteral("out.png")));
  EXPECT_EQ(png.size(), QSize(800, 600));
  EXPECT_TRUE(ReadBytes(Path(QStringLiteral("out.svg"))).contains("<svg"));
  // The project reads back to the same document.
  TVEKCanvas reread(nullptr);
  {
    TVEKReader reader(&reread);
    ASSERT_TRUE(reader.LoadFromFile(Path(QStringLiteral("out.zorbx")), true));
  }
  // The first line of each dump is left out; from the second on, the document read back and the
  // one in the view must match line by line.
  EXPECT_EQ(projectdump::DumpCanvas(reread).section(QLatin1Char('\n'), 1),
            projectdump::DumpCanvas(*view->CNV).section(QLatin1Char('\n'), 1));
  // The last target is the view's own: Ctrl+S writes it without a question.
  const int modals = int(Responder.Modals.size());
  view->SetAnyChanges(true);
  w.Documents().Save();
  EXPECT_EQ(int(Responder.Modals.size()), modals);
  EXPECT_FALSE(view->AnyChanges());
}

TEST_F(MainWindowTabsTest, SaveOverAnotherFile_Should_AskAndShowTheDialogAgainOnNo) {
  TfrmMAIN& w = Make();
  w.Documents().New();
  TfrmVIEW* view = w.ViewAt(0);
  const QString other = WritePng(QStringLiteral("other.png"));
  const QByteArray before = ReadBytes(other);
  QStringList shown;
  // The answers are used in the order they are queued: the dialog, No to the overwrite question,
  // the dialog again, then Yes. Both questions have the same text, because the same file was
  // picked twice.
  AnswerSaveAs(other, &shown);
  Responder.AnswerMessage(mr::No);
  AnswerSaveAs(other, &shown);
  Responder.AnswerMessage(mr::Yes);
  ASSERT_TRUE(w.Documents().SaveView(view, false));
  EXPECT_EQ(shown.size(), 2);
  EXPECT_EQ(MessageTexts(), (QStringList{QStringLiteral("File \"%1\" already exists. Do you want to overwrite it?").arg(other),
                                         QStringLiteral("File \"%1\" already exists. Do you want to overwrite it?").arg(other)}));
  // After the Yes the old picture is gone and the view's own is there.
  EXPECT_NE(ReadBytes(other), before);
  // A name without folder asks too.
  view->SetFilename(QStringLiteral("loose.png"));
  // The view's name has no folder, so it does not say where to save: the dialog opens although
  // none was asked for.
  AnswerSaveAs(QString(), &shown);
  EXPECT_FALSE(w.Documents().SaveView(view, false));
  EXPECT_EQ(shown.size(), 3);
}

TEST_F(MainWindowTabsTest, FailedSave_Should_KeepTheOldFileTheNameAndTheChanges) {
  TfrmMAIN& w = Make();
  // The project and picture writers say why; the SVG export gives only the file.
  const std::map<QString, QString> reasons{{QStringLiteral("keep.zorbx"), QStringLiteral("File too large")},
                                           {QStringLiteral("keep.png"), QStringLiteral("File too large")}};
  for (const char* name : {"keep.zorbx", "keep.png", "keep.svg"}) {
    const QString target = Path(QString::fromLatin1(name));
    // 100 bytes that no writer would produce, so any trace of the new file would show in the
    // comparison.
    QByteArray old(100, 'o');
    TfrmVIEW* view = ChangedPictureOver(target, old);
    ASSERT_NE(view, nullptr);
    {
      // No file may grow past 64 bytes while this object lives, which is too little for each of
      // the three kinds. The braces end the limit before the results are read.
      zbtest::TFileSizeLimit limit(64);
      EXPECT_FALSE(w.Documents().SaveView(view, false)) << name;
    }
    EXPECT_EQ(ReadBytes(target), old) << name;
    const QString headline = QStringLiteral("Could not save \"%1\".").arg(target);
    const auto reason = reasons.find(QString::fromLatin1(name));
    // The SVG export has no entry in the table, so its message must be the headline alone. The
    // other two have an empty line and the reason after it.
    if (reason == reasons.end()) {
      EXPECT_EQ(MessageTexts(), QStringList{headline});
    } else {
      ASSERT_EQ(MessageTexts().size(), 1) << name;
      const QString text = MessageTexts().first();
      EXPECT_TRUE(text.startsWith(headline + QStringLiteral("\r\n\r\n"))) << text.toStdString();
      EXPECT_TRUE(text.contains(reason->second)) << text.toStdString();
    }
    EXPECT_EQ(view->Filename(), target);
    EXPECT_TRUE(view->AnyChanges());
    // The view still has its changes, so it is closed without the question; the next name starts
    // with a fresh one.
    w.Documents().CloseViewNoSave(w.Documents().TabOfView(view));
  }
}

// A project save that fails says what went wrong, from the first byte to the final rename.
TEST_F(MainWindowTabsTest, FailedProjectSave_Should_SayWhy) {
  TfrmMAIN& w = Make();
  const QString target = Path(QStringLiteral("why.zorbx"));
  const QByteArray old(100, 'o');
  struct TCase {
    const char* Fault;
    // The first number is how many bytes are written before the disk is full, the second concerns
    // the rename. -1 leaves that step alone, and 0 makes it fail at once.
    TSaveFaultPlan Plan;
    const char* Reason;
  };
  for (const TCase& c : {TCase{"a full disk at once", {0, -1}, "No space left on device"},
                         TCase{"a full disk after a few bytes", {40, -1}, "No space left on device"},
                         TCase{"a refused rename", {-1, 0}, "Input/output error"}}) {
    TfrmVIEW* view = ChangedPictureOver(target, old);
    ASSERT_NE(view, nullptr);
    // The plan holds for the saving code as a whole, so it is taken back right after the save and
    // before the first check.
    SetSaveFaultPlan(c.Plan);
    const bool saved = w.Documents().SaveView(view, false);
    SetSaveFaultPlan({});
    EXPECT_FALSE(saved) << c.Fault;
    // Even the failed rename, which comes after the new content is complete, leaves the old file
    // in its place.
    EXPECT_EQ(ReadBytes(target), old) << c.Fault;
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Could not save \"%1\".\r\n\r\nCannot create file \"%1\". %2")
                                              .arg(target, QString::fromLatin1(c.Reason))})
        << c.Fault;
    EXPECT_TRUE(view->AnyChanges()) << c.Fault;
    w.Documents().CloseViewNoSave(w.Documents().TabOfView(view));
  }
}

TEST_F(MainWindowTabsTest, RecentFiles_Should_KeepTwentyAndSayWhenOneIsMissing) {
  TfrmMAIN& w = Make();
  QStringList names;
  // 21 names for a list of 20. The newest stands first, so f21 is at the top, f2 at position 19,
  // and f1 has fallen out.
  for (int i = 1; i <= 21; ++i) names << Path(QStringLiteral("f%1.png").arg(i));
  for (const QString& n : names) w.Documents().AddRecentFile(n, true);
  EXPECT_EQ(Userdata->MRU.Count(), 20);
  EXPECT_EQ(Userdata->MRU[0], names[20]);
  EXPECT_EQ(Userdata->MRU[19], names[1]);
  const QStringList menu = RecentMenu();
  ASSERT_EQ(menu.size(), 20);
  EXPECT_EQ(menu.first(), names[20]);
  EXPECT_FALSE(menu.contains(names[0]));
  // Adding a known name again moves it to the top, whatever its case.
  w.Documents().AddRecentFile(names[5].toUpper(), true);
  // The name was known in another spelling, so it replaces the old entry and the count stays at
  // 20. The list comparison does look at case, which shows that the old spelling is gone.
  EXPECT_EQ(Userdata->MRU.Count(), 20);
  EXPECT_EQ(RecentMenu().size(), 20);
  EXPECT_EQ(RecentMenu().first(), names[5].toUpper());
  EXPECT_FALSE(RecentMenu().contains(names[5]));

  // A missing file says so; an existing one opens.
  QAction* top = nullptr;
  for (QAction* a : Window->findChild<QMenu*>(QStringLiteral("mnuFileRecent"))->actions())
    if (a->objectName() == QLatin1String("mnuFileRecentItem")) {
      // The first item of this name is the newest entry, the name in capitals that was added last.
      top = a;
      break;
    }
  ASSERT_NE(top, nullptr);
  // No file of that name was written, so the click ends in a message and opens no tab.
  top->trigger();
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("File \"%1\" not found!").arg(names[5].toUpper())});
  EXPECT_EQ(w.ViewCount(), 0);
  // The file is created just now, after its name was put in the list: whether it exists is decided
  // at the click.
  WritePng(QStringLiteral("f21.png"));
  for (QAction* a : Window->findChild<QMenu*>(QStringLiteral("mnuFileRecent"))->actions())
    if (a->toolTip() == names[20]) a->trigger();
  EXPECT_EQ(w.ViewCount(), 1);

  w.Documents().ClearRecentFiles();
  EXPECT_TRUE(RecentMenu().isEmpty());
  EXPECT_EQ(Userdata->MRU.Count(), 0);
  // An empty submenu is switched off, so there is nothing to open.
  EXPECT_FALSE(Window->findChild<QMenu*>(QStringLiteral("mnuFileRecent"))->isEnabled());
}

TEST_F(MainWindowTabsTest, LegacyImage_Should_OpenThroughTheConverterAndLoseItsProjectOnClose) {
  TfrmMAIN& w = Make();
  const QString project = WriteProject(QStringLiteral("converted.zorbx"));
  const QString legacy = Path(QStringLiteral("old picture.pvq"));
  ASSERT_TRUE(WriteBytes(legacy, "legacy"));
  // A stand-in converter: it records its arguments and copies the project to the output.
  const QString converter = Path(QStringLiteral("pvq2zorb"));
  // Each argument goes on a line of its own into args.txt, and the second one is taken as the
  // output path. The %s of the shell's printf stays as it is, since arg() replaces numbered
  // markers only.
  ASSERT_TRUE(WriteBytes(converter, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\ncp '%2' \"$2\"\n")
                                        .arg(Path(QStringLiteral("args.txt")), project)
                                        .toLocal8Bit()));
  // A file just written has no right to be executed, and the editor has to start this one as a
  // program.
  QFile::setPermissions(converter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  w.Options().ConverterPath = converter;
  ASSERT_TRUE(w.Documents().CreateViewFromFile(legacy));
  TfrmVIEW* view = w.ViewAt(0);
  // The view's name has the project ending but no folder. It therefore counts as not saved yet,
  // and the real output file stays out of sight.
  EXPECT_EQ(view->Filename(), QStringLiteral("old picture.zorbx"));
  EXPECT_EQ(Tabs()->tabText(0), QStringLiteral("old picture.zorbx"));
  const QStringList args = QString::fromLocal8Bit(ReadBytes(Path(QStringLiteral("args.txt")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(args.size(), 2);
  EXPECT_EQ(args[0], legacy);
  const QString output = args[1];
  EXPECT_TRUE(output.endsWith(QStringLiteral(".zorbx")));
  EXPECT_TRUE(QFileInfo::exists(output));
  // The converted project belongs to the view as a temporary file, which is why closing the tab
  // deletes it.
  EXPECT_EQ(view->TemporaryFiles().Count(), 1);
  // The recent list keeps the file the user picked, not the conversion, which will be gone.
  EXPECT_EQ(Userdata->MRU[0], legacy);
  EXPECT_EQ(view->CNV->Frames().size(), 1);
  // Its first save asks for a place.
  QStringList shown;
  AnswerSaveAs(QString(), &shown);
  EXPECT_FALSE(w.Documents().SaveView(view, false));
  EXPECT_EQ(shown.size(), 1);
  ASSERT_TRUE(w.Documents().CloseView(0));
  EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(MainWindowTabsTest, LegacyImage_Should_SayWhenTheConverterIsMissingOrFails) {
  TfrmMAIN& w = Make();
  const QString legacy = Path(QStringLiteral("x.pvq"));
  ASSERT_TRUE(WriteBytes(legacy, "legacy"));
  // Neither the folder nor the program exists. The message names the path that was tried, and it
  // is an error, not a warning.
  w.Options().ConverterPath = Path(QStringLiteral("nowhere/pvq2zorb"));
  EXPECT_FALSE(w.Documents().CreateViewFromFile(legacy));
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Porvant converter \"%1\" not found.").arg(w.Options().ConverterPath)});
  EXPECT_EQ(Responder.Messages[0].Type, TMsgDlgType::Error);
  EXPECT_EQ(w.ViewCount(), 0);

  // Beside the editor by default.
  w.Options().ConverterPath.clear();
  Responder.Messages.clear();
  EXPECT_FALSE(w.Documents().CreateViewFromFile(legacy));
  // With no path set, the converter is looked for in the folder of the running program.
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Porvant converter \"%1/pvq2zorb\" not found.")
                                            .arg(QFileInfo(Home.ProgramPath()).absolutePath())});

  const QString failing = Path(QStringLiteral("failing"));
  // This one starts, leaves something at the output path and ends with code 3. It counts as a file
  // that did not open: no tab, and no word about a missing converter.
  ASSERT_TRUE(WriteBytes(failing, "#!/bin/sh\necho partial > \"$2\"\nexit 3\n"));
  QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  w.Options().ConverterPath = failing;
  Responder.Messages.clear();
  EXPECT_FALSE(w.Documents().CreateViewFromFile(legacy));
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Could not open image file ") + legacy});
  EXPECT_EQ(w.ViewCount(), 0);
}

TEST_F(MainWindowTabsTest, Quit_Should_AskAboutTheLastChangedTabFirstAndCancelKeepsAll) {
  TfrmMAIN& w = Make();
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    ASSERT_TRUE(w.Documents().CreateViewFromFile(WritePng(QString::fromLatin1(name))));
    w.CurrentView()->SetAnyChanges(true);
  }
  QStringList titles;
  // Tabs are asked about from the last to the first. The No closes c, the Cancel at b stops the
  // rest, so a is not asked about and two tabs are left. close() then gives false and the window
  // stays.
  AnswerClose(mr::No, false, &titles);
  AnswerClose(mr::Cancel, false, &titles);
  EXPECT_FALSE(w.close());
  EXPECT_EQ(titles, (QStringList{QStringLiteral("Close c.png"), QStringLiteral("Close b.png")}));
  EXPECT_EQ(w.ViewCount(), 2);
  EXPECT_EQ(w.ViewAt(0)->Filename(), Path(QStringLiteral("a.png")));
}

TEST_F(MainWindowTabsTest, ApplyToAllTabs_Should_CloseTheRestUnasked) {
  TfrmMAIN& w = Make();
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    ASSERT_TRUE(w.Documents().CreateViewFromFile(WritePng(QString::fromLatin1(name))));
    w.CurrentView()->SetAnyChanges(true);
  }
  const QByteArray a = ReadBytes(Path(QStringLiteral("a.png")));
  // One answer serves for three changed tabs: with the box ticked, the No also holds for b and a.
  // Their files stay as they were.
  AnswerClose(mr::No, true);
  EXPECT_TRUE(w.close());
  EXPECT_EQ(Responder.Modals.size(), 1u);
  EXPECT_EQ(w.ViewCount(), 0);
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("a.png"))), a);
}

TEST_F(MainWindowTabsTest, ConfirmClose_Should_SaveOrKeepTheTab) {
  TfrmMAIN& w = Make();
  ASSERT_TRUE(w.Documents().CreateViewFromFile(WritePng(QStringLiteral("a.png"), 30, 20)));
  TfrmVIEW* view = w.CurrentView();
  view->SetAnyChanges(true);
  // Alone, "Apply to all tabs" is off even while all close.
  Responder.AnswerModal([](QDialog* d) {
    // With one tab left there is nothing else the choice could apply to, so the box is off.
    auto* dialog = dynamic_cast<TFrmConfirmClose*>(d);
    EXPECT_FALSE(dialog->cbAllViewsSaveChoice->isEnabled());
    return int(mr::Cancel);
  });
  w.Documents().Close();
  EXPECT_EQ(w.ViewCount(), 1);
  // The picture has a file of its own, so Yes saves into it without a save dialog; its size shows
  // that it is still a proper picture.
  AnswerClose(mr::Yes);
  w.Documents().Close();
  EXPECT_EQ(w.ViewCount(), 0);
  EXPECT_EQ(QImage(Path(QStringLiteral("a.png"))).size(), QSize(30, 20));
  // No dialog or message came up that the test had not prepared for.
  EXPECT_EQ(Responder.Unanswered, 0);
}

TEST_F(MainWindowTabsTest, TabMenu_Should_NameTheTabAndCloseIt) {
  TfrmMAIN& w = Make();
  ASSERT_TRUE(w.Documents().CreateViewFromFile(WritePng(QStringLiteral("a.png"))));
  ASSERT_TRUE(w.Documents().CreateViewFromFile(WritePng(QStringLiteral("b.png"))));
  // The change would normally bring the close question; quick close has to go past it.
  w.ViewAt(0)->SetAnyChanges(true);
  // The menu is prepared for tab 0 although tab 1 is the current one. Its commands must then act
  // on the tab it was opened for.
  w.Documents().popCloseViewPopup(0);
  auto* menu = Window->findChild<QMenu*>(QStringLiteral("popCloseView"));
  QAction* close = menu->findChild<QAction*>(QStringLiteral("mnuCloseView"));
  QAction* quick = menu->findChild<QAction*>(QStringLiteral("mnuCloseViewNoSave"));
  EXPECT_EQ(close->text(), QStringLiteral("Close \"%1\"\tCtrl+W").arg(Path(QStringLiteral("a.png"))));
  EXPECT_EQ(quick->text(), QStringLiteral("Quick close tab without saving\tCtrl+Shift+W"));
  // Preparing the menu a second time must not add the shortcut to the text again.
  w.Documents().popCloseViewPopup(0);
  EXPECT_EQ(quick->text(), QStringLiteral("Quick close tab without saving\tCtrl+Shift+W"));
  quick->trigger();
  EXPECT_TRUE(Responder.Modals.empty());
  ASSERT_EQ(w.ViewCount(), 1);
  EXPECT_EQ(w.ViewAt(0)->Filename(), Path(QStringLiteral("b.png")));
}

TEST_F(MainWindowTabsTest, DroppedFiles_Should_OpenTheAcceptedOnesInOrder) {
  TfrmMAIN& w = Make();
  const QString a = WritePng(QStringLiteral("a.png"));
  const QString b = WriteProject(QStringLiteral("b.zorbx"));
  ASSERT_TRUE(WriteBytes(Path(QStringLiteral("c.txt")), "text"));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(Path(QStringLiteral("c.txt"))), QUrl::fromLocalFile(b)});
  // A drag is taken as soon as one of its files can be opened; the text file among them does not
  // spoil it. The events are sent straight to the tab control, so no real drag is needed.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Tabs(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Tabs(), &drop);
  // The text file is passed over at the drop, and the other two keep their order.
  ASSERT_EQ(w.ViewCount(), 2);
  EXPECT_EQ(w.ViewAt(0)->Filename(), a);
  EXPECT_EQ(w.ViewAt(1)->Filename(), b);

  QMimeData text;
  text.setUrls({QUrl::fromLocalFile(Path(QStringLiteral("c.txt")))});
  // A drag that has nothing but a text file is refused on entering.
  QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Tabs(), &refused);
  EXPECT_FALSE(refused.isAccepted());
}

TEST_F(MainWindowTabsTest, SidewaysWheel_Should_ScrollTheCurrentViewUnlessCtrlIsHeld) {
  TfrmMAIN& w = Make();
  w.resize(900, 700);
  w.Documents().New();
  TfrmVIEW* view = w.CurrentView();
  // Zoomed in, so that there is room to scroll sideways.
  view->SetZoom(4, 0);
  const float start = view->GetCenter().X;
  // Sends the view a wheel event with no vertical part, so a change of the centre's X comes from
  // the tilt alone.
  auto tilt = [&](int x, Qt::KeyboardModifiers modifiers) {
    // Qt reports a tilt to the right as a negative horizontal angle.
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(x, 0), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
  };
  tilt(-120, Qt::NoModifier);
  const float right = view->GetCenter().X;
  EXPECT_GT(right, start);
  // With Ctrl the window leaves the turn to the view under the pointer.
  EXPECT_FALSE(w.HorizontalWheel(120, Qt::ControlModifier));
  EXPECT_FLOAT_EQ(view->GetCenter().X, right);
  tilt(120, Qt::NoModifier);
  EXPECT_LT(view->GetCenter().X, right);
  // Without a view the turn is not taken.
  w.Documents().CloseViewNoSave(0);
  // The last view is closed, so there is nothing to scroll.
  EXPECT_FALSE(w.HorizontalWheel(120, Qt::NoModifier));
}

// The capture commands with a stand-in tool; each test has a private runtime folder of its own.
class MainWindowCaptureTest : public MainWindowTabsTest {
 protected:
  // Members are set up in the order they are declared: the folder first, then the variable that
  // points to it. Dir belongs to the base class and is there already. The tool's variable starts
  // out empty, so a value from outside cannot steer a test; a test sets its own on top.
  MainWindowCaptureTest()
      : FRun(MakeRun(Dir.path())), FRuntime2("XDG_RUNTIME_DIR", FRun.toLocal8Bit()), FTool("ZB_FAKE_TOOL", QByteArray()) {}
  // Static, because it runs while the fixture's own members are still being set up. The mode
  // leaves the folder to its owner alone, as is required of a runtime folder.
  static QString MakeRun(const QString& root) {
    const QString run = root + QStringLiteral("/run");
    QDir().mkpath(run);
    ::chmod(QFile::encodeName(run).constData(), 0700);
    return run;
  }
  // The hotkey hook goes into the options before the window is made, so registrations during its
  // start are recorded as well. The tool's path is set afterwards; a test with another tool
  // replaces it before starting the capture.
  TfrmMAIN& MakeCapturing() {
    TMainWindowOptions options = Options();
    options.RegisterHotkey = [this](uint16_t shortcut) {
      Hotkeys.push_back(shortcut);
      return true;
    };
    TMainWindowTestBase::Make(options);
    Window->Options().CaptureToolPath = QStringLiteral(ZB_CAPTURE_FAKE_TOOL);
    return *Window;
  }
  std::unique_ptr<ITrayBackend> MakeTray() override { return std::make_unique<TQuietTray>(TrayAvailable); }
  // Read by MakeTray, so a test that wants a desktop without the area sets it before it makes the
  // window.
  bool TrayAvailable = true;
  // Ends as soon as the condition holds; the limit is for a machine under full load, where the window
  // manager and the capture tool (sanitized, on a virtual display) took more than 15 s.
  static bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met in the last round still counts and a
    // timeout gives false. The condition may therefore be called again after it has held.
    return done();
  }
  // The shortcuts in the order the window registered them.
  std::vector<uint16_t> Hotkeys;

 private:
  QString FRun;
  TEnvGuard FRuntime2;
  TEnvGuard FTool;
};

TEST_F(MainWindowCaptureTest, NothingCaptured_Should_LeaveTheDocumentsAndTakeTheToolsShortcut) {
  // This mode keeps the tool running without a picture until the editor ends the capture.
  TEnvGuard tool("ZB_FAKE_TOOL", "wait");
  TfrmMAIN& w = MakeCapturing();
  w.Documents().New();
  w.CaptureTool().Start();
  ASSERT_NE(w.CaptureTool().Running(), nullptr);
  // The editor goes into the notification area while the tool is at work.
  EXPECT_TRUE(w.InTray());
  // The process number is known only when the tool has reported back; until then the capture has
  // started on the editor's side alone.
  ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running()->PeerProcess() != 0; }));
  // A second command while one runs does nothing.
  TQDCapture* running = w.CaptureTool().Running();
  w.CaptureTool().Start();
  EXPECT_EQ(w.CaptureTool().Running(), running);
  // The tool keeps its start shortcut in the settings file meanwhile.
  Userdata->Save();
  QFile config(Userdata->GetConfigFile());
  // Appended after the save above, which would otherwise write over it.
  ASSERT_TRUE(config.open(QIODevice::Append));
  config.write("[Capture]\r\nShortcutStart=16449\r\n");
  config.close();
  // Bringing the window back by hand ends the capture. This is also when the shortcut is read from
  // the file, stored in the user data and registered.
  w.popTrayShowClick();
  EXPECT_EQ(w.CaptureTool().Running(), nullptr);
  EXPECT_FALSE(w.InTray());
  EXPECT_EQ(w.ViewCount(), 1);
  EXPECT_FALSE(w.ViewAt(0)->AnyChanges());
  EXPECT_EQ(Userdata->CaptureHotkey, 16449);
  ASSERT_FALSE(Hotkeys.empty());
  EXPECT_EQ(Hotkeys.back(), 16449);
}

TEST_F(MainWindowCaptureTest, NewCapture_Should_OpenATabWithThePictureAndTheCursor) {
  TEnvGuard tool("ZB_FAKE_TOOL", "frames=3");
  TfrmMAIN& w = MakeCapturing();
  w.CaptureTool().Start();
  // Running turns null when the capture is over, so the document can be looked at from here on.
  ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running() == nullptr; }));
  ASSERT_EQ(w.ViewCount(), 1);
  TVEKCanvas* canvas = w.ViewAt(0)->CNV;
  auto* image = dynamic_cast<TVEKImage*>(canvas->FindComponent(QStringLiteral("Image1")));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Bitmap()->Width(), 8);
  EXPECT_EQ(image->Bitmap()->Pixel(2, 2), 0xFF204060u);
  auto* cursor = dynamic_cast<TVEKShape*>(canvas->FindComponent(QStringLiteral("Cursor1")));
  ASSERT_NE(cursor, nullptr);
  // The cursor is a shape of its own in the same frame and not painted into the picture, so it can
  // be moved or deleted.
  EXPECT_EQ(cursor->ParentControl(), canvas->Frames().first());
  EXPECT_EQ(cursor->Position(), TPointF(10, 20));
  // The arrow's bounds (about 23 x 33 units) at the frame's 144 DPI.
  EXPECT_FLOAT_EQ(cursor->Width(), 35);
  // The factor is 144 / 96 = 1.5: a width of about 23 gives 35 and a height of about 34 gives 51.
  EXPECT_FLOAT_EQ(cursor->Height(), 51);
  EXPECT_EQ(cursor->FillColor(), 0xFFFFFFFFu);
  EXPECT_TRUE(cursor->GetShadow());
  // The capture is saved nowhere yet, so the tab counts as changed from the start.
  EXPECT_TRUE(w.ViewAt(0)->AnyChanges());
  EXPECT_FALSE(w.InTray());
}

// The tool's reason for a failed capture is shown once the editor is back; nothing opens. A plain cancel says
// nothing.
TEST_F(MainWindowCaptureTest, FailedCapture_Should_SayWhyAndACancelNothing) {
  struct TCase {
    const char* Tool;
    QStringList Said;
  };
  // The tool's text holds a control character, which has to be gone from the message. The cancel
  // expects an empty list.
  for (const TCase& c : {TCase{"fail=No region chooser\x01 here", {SCaptureFailed(QStringLiteral("No region chooser here"))}},
                         TCase{"cancel", {}}}) {
    SCOPED_TRACE(c.Tool);
    TEnvGuard tool("ZB_FAKE_TOOL", c.Tool);
    TfrmMAIN& w = MakeCapturing();
    w.CaptureTool().Start();
    ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running() == nullptr; }));
    EXPECT_EQ(MessageTexts(), c.Said);
    EXPECT_EQ(w.ViewCount(), 0);
    EXPECT_FALSE(w.InTray());
    // Each case gets a window of its own. The old one is freed and its messages are forgotten
    // before the next is made.
    Window.reset();
    TComponent::FlushReleased();
    Responder.Messages.clear();
  }
}

TEST_F(MainWindowCaptureTest, ReplaceOnYes_Should_TakeTheSelectedPictureInOneUndoStep) {
  TEnvGuard tool("ZB_FAKE_TOOL", "frames=1");
  TfrmMAIN& w = MakeCapturing();
  ASSERT_TRUE(w.Documents().CreateViewFromFile(WritePng(QStringLiteral("shot.png"), 640, 480)));
  TfrmVIEW* view = w.CurrentView();
  auto* image = dynamic_cast<TVEKImage*>(view->CNV->FindComponent(QStringLiteral("MAINIMAGE")));
  ASSERT_NE(image, nullptr);
  // A selected picture is what leads to the question about replacing it.
  view->Selector->AddOrRemoveObject(image, false);
  ASSERT_EQ(view->Selector->Objects().size(), 1);
  const QString argsFile = Path(QStringLiteral("args.txt"));
  TEnvGuard args("ZB_FAKE_TOOL_ARGS", argsFile.toLocal8Bit());
  Responder.AnswerMessage(mr::Yes);
  w.CaptureTool().Start();
  ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running() == nullptr; }));
  // The selected picture's size goes to the tool as one number, the height in the upper 16 bits
  // and the width in the lower: 480 x 65536 + 640 = 31457920.
  EXPECT_TRUE(ReadBytes(argsFile).contains("size=31457920"));
  ASSERT_EQ(Responder.Messages.size(), 1u);
  EXPECT_EQ(Responder.Messages[0].Text, QStringLiteral("Replace selected image with the captured image? Select \"No\" "
                                                       "to create a new picture"));
  EXPECT_EQ(w.ViewCount(), 1);
  // The bitmap is the captured one, 8 pixels wide, but the object keeps its place and its 640 x
  // 480 units on the canvas.
  EXPECT_EQ(image->Bitmap()->Width(), 8);
  EXPECT_FLOAT_EQ(image->Width(), 640);
  EXPECT_FLOAT_EQ(image->Height(), 480);
  EXPECT_TRUE(view->AnyChanges());
  view->Selector->UndoStack()->Undo();
  // Looked up by name again, because undo may have put another object in the place of the old one.
  // One step has to bring the first bitmap back.
  image = dynamic_cast<TVEKImage*>(view->CNV->FindComponent(QStringLiteral("MAINIMAGE")));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Bitmap()->Width(), 640);
}

// The capture is 8 x 6 pixels: a picture of that pixel size keeps its effects, any other loses them; one
// undo brings the old picture and its effects back.
TEST_F(MainWindowCaptureTest, ReplaceOnYes_Should_KeepTheEffectsOnlyForTheOldPixelSize) {
  struct TCase {
    int W, H;
    bool Kept;
  };
  for (const TCase& c : {TCase{8, 6, true}, TCase{640, 480, false}}) {
    SCOPED_TRACE(c.W);
    TEnvGuard tool("ZB_FAKE_TOOL", "frames=1");
    TfrmMAIN& w = MakeCapturing();
    ASSERT_TRUE(w.Documents().CreateViewFromFile(WritePng(QStringLiteral("effects.png"), c.W, c.H)));
    TfrmVIEW* view = w.CurrentView();
    auto* image = dynamic_cast<TVEKImage*>(view->CNV->FindComponent(QStringLiteral("MAINIMAGE")));
    ASSERT_NE(image, nullptr);
    auto* blur = new TVEKImageEffect;
    blur->EffectKind = TVEKImageEffect::TEffectKind::Blur;
    // The effect covers part of the picture, and its bounds fit into both sizes that are tried.
    blur->EffectBounds = TRect(0, 0, 4, 3);
    image->AddImageEffect(blur);
    view->Selector->AddOrRemoveObject(image, false);
    Responder.AnswerMessage(mr::Yes);
    w.CaptureTool().Start();
    ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running() == nullptr; }));
    EXPECT_EQ(image->Bitmap()->Width(), 8);
    // Counted on the same object, before the undo.
    EXPECT_EQ(image->ImageEffects().size(), c.Kept ? 1 : 0);
    view->Selector->UndoStack()->Undo();
    // A new lookup after the undo, since the old pointer may no longer be the picture in the
    // document.
    image = dynamic_cast<TVEKImage*>(view->CNV->FindComponent(QStringLiteral("MAINIMAGE")));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Bitmap()->Width(), c.W);
    EXPECT_EQ(image->ImageEffects().size(), 1);
    Window.reset();
    TComponent::FlushReleased();
    Responder.Messages.clear();
  }
}

// The whole way with our own capture tool: the Capture button starts it, it takes its picture from a file
// and the pointer from the environment, and the editor opens the picture with the cursor at that point.
TEST_F(MainWindowCaptureTest, TheRealTool_Should_OpenItsPictureWithTheCursorAtThePoint) {
  QImage picture(120, 90, QImage::Format_ARGB32);
  picture.fill(QColor(0x30, 0x90, 0x50));
  const QString file = Path(QStringLiteral("screen.png"));
  ASSERT_TRUE(picture.save(file));
  // The tool inherits the environment of the editor, so both variables have to be set before the
  // button is clicked.
  TEnvGuard from("MORRAVEL_FROM_FILE", file.toLocal8Bit());
  TEnvGuard mouse("MORRAVEL_MOUSE", "30,40,down");
  TfrmMAIN& w = MakeCapturing();
  w.Options().CaptureToolPath = QStringLiteral(ZB_MORRAVEL);
  auto* button = w.findChild<QToolButton*>(QStringLiteral("btnCapture"));
  ASSERT_NE(button, nullptr);
  button->click();
  ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running() == nullptr; }));
  ASSERT_EQ(w.ViewCount(), 1);
  TVEKCanvas* canvas = w.ViewAt(0)->CNV;
  auto* image = dynamic_cast<TVEKImage*>(canvas->FindComponent(QStringLiteral("Image1")));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Bitmap()->Width(), 120);
  // The middle of the picture has the fill colour unchanged, with full opacity in front: 30, 90
  // and 50 in hexadecimal.
  EXPECT_EQ(image->Bitmap()->Pixel(60, 45), 0xFF309050u);
  auto* cursor = dynamic_cast<TVEKShape*>(canvas->FindComponent(QStringLiteral("Cursor1")));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->Position(), TPointF(30, 40));
  EXPECT_FALSE(w.InTray());
}

// Starts programs for real, noting first whether the window was off the screen at that moment.
class TWatchingLauncher : public TLauncher {
 public:
  // Puts itself in as the launcher for the whole program and keeps the one before, which the
  // destructor restores. The window is held by reference, so this object must be gone before the
  // window is.
  explicit TWatchingLauncher(QWidget& window) : FWindow(window), FPrevious(SetLauncher(this)) {}
  ~TWatchingLauncher() override { SetLauncher(FPrevious); }
  bool OpenFile(const QString&) override { return false; }
  bool OpenUrl(const QString&) override { return false; }
  bool StartProgram(const QString& program, const QStringList& arguments) override {
    // Hidden and minimised both count as off the screen. The state is taken before the start, as
    // the tool could grab the screen right after it.
    OffScreenAtStart = FWindow.isMinimized() || !FWindow.isVisible();
    ++Starts;
    // The program runs on its own, detached from this object, so a launcher that goes away does
    // not end it.
    return QProcess::startDetached(program, arguments);
  }
  bool OffScreenAtStart = false;
  int Starts = 0;

 private:
  QWidget& FWindow;
  TLauncher* FPrevious;
};

// On a desktop without a notification area the window minimises: it is down before the tool starts, and
// the end of the capture brings it back, not left minimised.
TEST_F(MainWindowCaptureTest, WithoutANotificationArea_Should_MinimiseBeforeTheToolAndComeBackAfter) {
  // Set before the window is made, since the tray is created with it.
  TrayAvailable = false;
  TEnvGuard tool("ZB_FAKE_TOOL", "frames=1");
  TfrmMAIN& w = MakeCapturing();
  w.show();
  // The window must really be on the screen first; one that was not shown would count as off the
  // screen without having been minimised.
  ASSERT_TRUE(WaitExposedFor(w, 0));
  TWatchingLauncher launcher(w);
  w.CaptureTool().Start();
  ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running() == nullptr; }));
  EXPECT_EQ(launcher.Starts, 1);
  // Recorded at the start of the tool, so it proves the order and not just that the window was
  // down at some time.
  EXPECT_TRUE(launcher.OffScreenAtStart);
  EXPECT_EQ(w.ViewCount(), 1);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.isMinimized());
}

TEST_F(MainWindowCaptureTest, MissingTool_Should_SayItAndRegisterTheHotkeyAgain) {
  TfrmMAIN& w = MakeCapturing();
  // Changed after the window was made, so this number can come only from the registration after
  // the failed start.
  Userdata->CaptureHotkey = 16450;
  w.Options().CaptureToolPath = Path(QStringLiteral("nowhere/Morravel"));
  w.CaptureTool().Start();
  EXPECT_EQ(w.CaptureTool().Running(), nullptr);
  EXPECT_EQ(MessageTexts(), QStringList{SCannotStartCaptureTool()});
  EXPECT_FALSE(w.InTray());
  ASSERT_GE(Hotkeys.size(), 2u);
  // The 0 lets go of the shortcut before the tool is started, so that the tool could use it. The
  // failure then registers it again, and this order makes the last two entries.
  EXPECT_EQ(Hotkeys[Hotkeys.size() - 2], 0);
  EXPECT_EQ(Hotkeys.back(), 16450);
}

TEST_F(MainWindowCaptureTest, CloseRequest_Should_StopARunningCapture) {
  TEnvGuard tool("ZB_FAKE_TOOL", "wait");
  TfrmMAIN& w = MakeCapturing();
  w.CaptureTool().Start();
  ASSERT_NE(w.CaptureTool().Running(), nullptr);
  // Waits until the tool is really there, so that the close request has a live process to stop.
  ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running()->PeerProcess() != 0; }));
  // The request is granted at once: a running capture is ended and does not hold the window open.
  EXPECT_TRUE(w.CloseQuery());
  EXPECT_EQ(w.CaptureTool().Running(), nullptr);
  EXPECT_FALSE(w.InTray());
}

TEST_F(MainWindowTabsTest, HandedOverParameters_Should_OpenInTabsInOrder) {
  TfrmMAIN& w = Make();
  const QString a = WritePng(QStringLiteral("a.png"));
  const QString b = WritePng(QStringLiteral("b.png"));
  // The switch and the missing file are passed over without a message box in the way. The name
  // repeated at the end opens no third tab but selects the first.
  w.InstanceStarted(nullptr, {QStringLiteral("/minimized"), a, Path(QStringLiteral("none.png")), b, a});
  ASSERT_EQ(w.ViewCount(), 2);
  EXPECT_EQ(w.ViewAt(0)->Filename(), a);
  EXPECT_EQ(w.ViewAt(1)->Filename(), b);
  // The file already open came to the front.
  EXPECT_EQ(Tabs()->currentIndex(), 0);
}

// A desktop shortcut runs "Zorbix /capture": handed to the running editor, it opens the other files and
// starts a capture, whose picture opens as a tab of its own.
TEST_F(MainWindowCaptureTest, HandedOverCaptureSwitch_Should_StartACapture) {
  TEnvGuard tool("ZB_FAKE_TOOL", "frames=1");
  TfrmMAIN& w = MakeCapturing();
  const QString a = WritePng(QStringLiteral("a.png"));
  // The switch stands first and in capitals, which makes no difference: the file is already open
  // when the call returns, and the capture is waited for afterwards.
  w.InstanceStarted(nullptr, {QStringLiteral("/CAPTURE"), a});
  EXPECT_EQ(w.ViewCount(), 1);
  ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running() != nullptr; })) << "no capture started";
  ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running() == nullptr; }));
  ASSERT_EQ(w.ViewCount(), 2);
  EXPECT_EQ(w.ViewAt(0)->Filename(), a);
  EXPECT_NE(w.ViewAt(1)->CNV->FindComponent(QStringLiteral("Image1")), nullptr);
}

// Under a real X server: three tabs and the close question, as screenshots to look at.
class MainWindowTabsX11 : public MainWindowTabsTest {};

bool WaitExposed(QWidget& widget, int settleMs) { return WaitExposedFor(widget, settleMs); }

TEST_F(MainWindowTabsX11, ThreeTabsAndTheCloseQuestion) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  // The pictures go into the folder the variable names, or into one of their own below the working
  // folder.
  const QString out = qEnvironmentVariableIsEmpty("ZB_SCREENSHOTS") ? QDir::currentPath() + QStringLiteral("/tabs_screenshots")
                                                                    : qEnvironmentVariable("ZB_SCREENSHOTS");
  QDir().mkpath(out);
  {
    TVEKCanvas sampleCanvas(nullptr);
    sample::BuildSampleDocument(&sampleCanvas);
    // The writer and its canvas end with the braces, so the project is complete on disk before the
    // window opens it.
    TVEKWriter writer(&sampleCanvas);
    ASSERT_TRUE(writer.SaveToFile(Path(QStringLiteral("sample.zorbx"))));
  }
  TfrmMAIN& w = Make();
  w.resize(1100, 720);
  w.show();
  ASSERT_TRUE(WaitExposed(w, 0));
  ASSERT_TRUE(w.Documents().CreateViewFromFile(Path(QStringLiteral("sample.zorbx"))));
  ASSERT_TRUE(w.Documents().CreateViewFromFile(WritePng(QStringLiteral("shot.png"), 320, 200)));
  // The change keeps its star on the second tab, and this is the tab the question further down is
  // about.
  w.CurrentView()->SetAnyChanges(true);
  w.Documents().New();
  ASSERT_EQ(w.ViewCount(), 3);
  Tabs()->setCurrentIndex(0);
  // Some extra time lets the window finish drawing, as the picture is taken from the screen and
  // not from the widget.
  WaitExposed(w, 300);
  const QPixmap window = w.screen()->grabWindow(w.winId());
  EXPECT_TRUE(window.save(out + QStringLiteral("/three_tabs.png")));

  TFrmConfirmClose dialog;
  // The dialog is filled and shown by the test itself and not run as a question, so nothing waits
  // for an answer.
  dialog.Init(w.ViewAt(1), true);
  dialog.show();
  ASSERT_TRUE(WaitExposed(dialog, 200));
  EXPECT_TRUE(dialog.screen()->grabWindow(dialog.winId()).save(out + QStringLiteral("/confirm_close.png")));
  dialog.hide();
}

// On a real display the tool grabs the screen; Enter takes all of it, and the editor opens it in a tab.
class MainWindowCaptureX11 : public MainWindowCaptureTest {};

TEST_F(MainWindowCaptureX11, EnterInTheRealTool_Should_OpenTheScreenAsItWas) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  QWidget colour;
  // Kept out of the window manager's hands, so the window has no frame and lies exactly where it
  // is put.
  colour.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  colour.setStyleSheet(QStringLiteral("background: #C81E28"));
  colour.setGeometry(100, 100, 200, 100);
  colour.show();
  WaitExposed(colour, 200);
  TfrmMAIN& w = MakeCapturing();
  w.Options().CaptureToolPath = QStringLiteral(ZB_MORRAVEL);
  w.CaptureTool().Start();
  // The tool's veil lightens the top of the screen once its window is up.
  ASSERT_TRUE(WaitUntil([] {
    // Window 0 is the whole screen, so the tool's window is seen as a user would see it.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return qGray(screen.pixel(screen.width() / 2, 20)) > 128;
  }));
  // A real key press through the X server. It is sent once the tool's window is up; an earlier one
  // would go to some other window.
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
  ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running() == nullptr; }));
  ASSERT_EQ(w.ViewCount(), 1);
  auto* image = dynamic_cast<TVEKImage*>(w.ViewAt(0)->CNV->FindComponent(QStringLiteral("Image1")));
  ASSERT_NE(image, nullptr);
  const QSize screen = QGuiApplication::primaryScreen()->size();
  EXPECT_EQ(image->Bitmap()->Width(), screen.width());
  // The point lies inside the coloured window, which spans 100 to 299 across and 100 to 199 down.
  // The exact colour shows that the veil is not in the picture.
  EXPECT_EQ(image->Bitmap()->Pixel(150, 150), 0xFFC81E28u);
  const QString out = qEnvironmentVariableIsEmpty("ZB_SCREENSHOTS") ? QDir::currentPath() + QStringLiteral("/tabs_screenshots")
                                                                    : qEnvironmentVariable("ZB_SCREENSHOTS");
  QDir().mkpath(out);
  w.resize(1100, 720);
  w.show();
  WaitExposed(w, 300);
  EXPECT_TRUE(w.screen()->grabWindow(w.winId()).save(out + QStringLiteral("/captured_screen.png")));
}

// The frame the window manager put around the window (its _NET_FRAME_EXTENTS: left, right, top, bottom),
// asked of the X server each time: Qt keeps the frame it worked out at the window's last configure event,
// and a window manager may add the title bar after that. Empty while the window has no frame.
QMargins FrameExtents(QWidget& w) {
  // Without an X11 connection, as on another platform, there is no frame to ask for.
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return {};
  xcb_connection_t* c = x11->connection();
  const char name[] = "_NET_FRAME_EXTENTS";
  // The name is passed without its closing zero byte. The 1 asks for an existing atom and creates
  // none, so the result is empty when nobody has used the property. Replies of xcb are allocated
  // with malloc, hence free as the deleter.
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr), &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return {};
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(w.winId()), atom->atom, XCB_ATOM_CARDINAL, 0, 4),
                             nullptr),
      &std::free);
  // Four 32-bit numbers make 16 bytes; anything else is not the expected property, and v below
  // would reach past its end.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16) return {};
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // In device pixels; the window's geometry is in Qt's.
  const qreal dpr = w.devicePixelRatioF();
  // The property lists left, right, top, bottom, while QMargins wants left, top, right, bottom, so
  // the middle two change places. At a ratio of 2 a title bar of 48 device pixels becomes 24.
  return QMargins(qRound(v[0] / dpr), qRound(v[2] / dpr), qRound(v[1] / dpr), qRound(v[3] / dpr));
}

// A window manager of the session's own for one test, where one is installed: it frames the windows with
// title bars and minimises them as a desktop does. Stopped at the end.
class TWindowManager {
 public:
  TWindowManager() {
    // Without the program the object stays idle: Running() and Ready() are false and a test goes
    // on without frames.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty()) return;
    FProcess.start(program, {QStringLiteral("--sm-disable")});
    if (!FProcess.waitForStarted(5000)) return;
    // Ready once it frames a window of its own. A window mapped while it starts up may stay unframed for
    // good, so the probe is mapped again every few seconds; on a loaded machine the start can take half a
    // minute or more, and the wait ends as soon as the frame is there.
    QWidget probe;
    probe.setGeometry(10, 10, 120, 80);
    probe.show();
    QElapsedTimer timer, sinceMapped;
    timer.start();
    sinceMapped.start();
    // Ends early if the process dies, as it will frame nothing then.
    while (timer.elapsed() < 120000 && Running()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      // A plain border is thinner than this, so a top of more than 10 means that the title bar is
      // there.
      if (FrameExtents(probe).top() > 10) {
        FReady = true;
        return;
      }
      if (sinceMapped.elapsed() > 5000) {
        probe.hide();
        // The hiding has to reach the X server before the window is shown again, so the events are
        // run in between.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        probe.show();
        sinceMapped.restart();
      }
    }
  }
  ~TWindowManager() {
    if (FProcess.state() == QProcess::NotRunning) return;
    // Asked politely first and killed after three seconds. The last wait makes sure that the
    // process has ended before its QProcess is destroyed.
    FProcess.terminate();
    if (!FProcess.waitForFinished(3000)) FProcess.kill();
    FProcess.waitForFinished(3000);
  }
  // False where no window manager was found, or where it has ended since.
  bool Running() const { return FProcess.state() == QProcess::Running; }
  // Whether it framed the probe, title bar included.
  bool Ready() const { return FReady; }

 private:
  QProcess FProcess;
  bool FReady = false;
};

// The editor on the screen over a red window: with and without a notification area it is out of the picture
// the tool takes, title bar and frame included, and it is back on the screen, not minimised, afterwards.
// Screenshots: capture_without_editor_<tray|notray>.png (the picture taken) and capture_back_<...>.png.
TEST_F(MainWindowCaptureX11, TheEditor_Should_BeOutOfThePictureAndComeBackAfter) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  const QString out = qEnvironmentVariableIsEmpty("ZB_SCREENSHOTS") ? QDir::currentPath() + QStringLiteral("/tabs_screenshots")
                                                                    : qEnvironmentVariable("ZB_SCREENSHOTS");
  QDir().mkpath(out);
  TWindowManager manager;
  // Where none is installed the test goes on with bare windows. One that runs but framed nothing
  // would make the frame checks below worthless, so that stops the test.
  if (manager.Running()) {
    ASSERT_TRUE(manager.Ready()) << "the window manager framed no window within two minutes";
  }
  const QRgb red = 0xFFC81E28u;
  QWidget colour;
  colour.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  colour.setStyleSheet(QStringLiteral("background: #C81E28"));
  // The red fills the whole screen, so a pixel of another colour inside the editor's rectangle can
  // be taken as a sign of the editor.
  colour.setGeometry(QGuiApplication::primaryScreen()->geometry());
  colour.show();
  WaitExposed(colour, 200);
  // At the bottom of the stack, as a desktop's background: a window manager leaves an unmanaged window where
  // it is, above everything it maps later.
  colour.lower();
  for (const bool tray : {false, true}) {
    SCOPED_TRACE(tray ? "tray" : "no tray");
    const QString tag = QLatin1String(tray ? "tray" : "notray");
    // Set before MakeCapturing in each pass, since the tray is chosen while the window is made.
    TrayAvailable = tray;
    TfrmMAIN& w = MakeCapturing();
    w.Options().CaptureToolPath = QStringLiteral(ZB_MORRAVEL);
    w.setGeometry(200, 160, 640, 420);
    w.show();
    ASSERT_TRUE(WaitExposed(w, 300));
    // Under a window manager the frame, title bar included, is part of what must go.
    QMargins extents;
    if (manager.Running()) {
      // The frame's sides can be known before its title bar: wait for the title bar itself.
      ASSERT_TRUE(WaitUntil([&] { return (extents = FrameExtents(w)).top() > 10; }))
          << "frame top " << extents.top() << ", Qt's frame " << w.frameGeometry().top() << ", window " << w.geometry().top();
    }
    // The window's geometry leaves the frame out, so its margins are added on the four sides.
    // Without a window manager they are 0, and this is the window itself.
    const QRect frame = w.geometry().marginsAdded(extents);
    // Before the capture the screen shows the editor there: the probe would see it.
    const QImage before = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // One point in the middle and one close to the upper edge, where the title bar is if there is
    // one. If either were red now, finding red there later would prove nothing.
    EXPECT_NE(before.pixel(frame.center()), red);
    EXPECT_NE(before.pixel(frame.left() + frame.width() / 3, frame.top() + 3), red);

    w.CaptureTool().Start();
    // The tool's veil darkens the red once its window is up.
    ASSERT_TRUE(WaitUntil([] {
      const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
      // Near the lower left corner, outside the editor. The plain red has a red part of 200, so a
      // value below 170 means that the veil lies over it.
      return qRed(screen.pixel(20, screen.height() - 20)) < 170;
    }));
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(WaitUntil([&] { return w.CaptureTool().Running() == nullptr; }));
    ASSERT_EQ(w.ViewCount(), 1);
    auto* image = dynamic_cast<TVEKImage*>(w.ViewAt(0)->CNV->FindComponent(QStringLiteral("Image1")));
    ASSERT_NE(image, nullptr);
    const QImage picture = image->Bitmap()->Image();
    picture.save(out + QStringLiteral("/capture_without_editor_") + tag + QStringLiteral(".png"));
    int shown = 0;
    // The last row and column of a QRect belong to it, hence the <= in both loops. Points outside
    // the picture are skipped, in case the frame reaches past the screen.
    for (int y = frame.top(); y <= frame.bottom(); ++y)
      for (int x = frame.left(); x <= frame.right(); ++x)
        if (picture.valid(x, y) && picture.pixel(x, y) != red) ++shown;
    // Not one pixel may differ: a shadow, a leftover of the title bar or a window still fading
    // away would be counted.
    EXPECT_EQ(shown, 0) << "pixels of the editor in the picture";

    // The window must be mapped again and have had time to draw before the screen is grabbed.
    ASSERT_TRUE(WaitExposed(w, 300));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    EXPECT_FALSE(w.InTray());
    const QImage back = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    back.save(out + QStringLiteral("/capture_back_") + tag + QStringLiteral(".png"));
    // Its menus, toolbar and panels show again (the canvas in it shows the red picture).
    int editor = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y)
      for (int x = frame.left(); x <= frame.right(); ++x)
        if (back.valid(x, y) && back.pixel(x, y) != red) ++editor;
    // A third of the area is enough, because the tab now shows the red picture itself and a good
    // part of the window is red for that reason.
    EXPECT_GT(editor, frame.width() * frame.height() / 3);
    // The next pass makes its own window with the other kind of tray, so this one is freed first.
    Window.reset();
    TComponent::FlushReleased();
  }
}

}  // namespace
