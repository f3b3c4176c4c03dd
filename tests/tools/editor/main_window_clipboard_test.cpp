// The clipboard commands on pictures in real tabs: the private object format with its placement, naming,
// trigger and undo rules, routing to the focused control, Copy as Image, the file list the share puts on
// the clipboard, Paste as New Image and New with a clipboard picture; under X11 the same through the real
// X clipboard, checked from outside with xclip.
#include "tools/editor/main_window.h"
#include "tools/editor/new_document.h"
#include "tools/editor/clipboard.h"
#include "tools/editor/clipboard_transfer.h"
#include "tools/editor/window_test_support.h"
#include "tools/editor/xclip_support.h"

#include "editor/dialogs/use_clipboard_image.h"
#include "editor/editing/document_view.h"
#include "editor/editing/editing_test_support.h"
#include "editor/editing/inplace_test_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/clipboard_formats.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/shell_test_support.h"
#include "editor/shell/tray_icon.h"
#include "editor/shell/userdata.h"
#include "engine/format/project_document.h"
#include "engine/format/project_writer.h"
#include "engine/format/zip_file.h"
#include "engine/model/animation_item.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/image.h"
#include "engine/model/svg_image.h"
#include "engine/model/text_shape.h"
#include "platform/animation.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/error_sink.h"
#include "platform/shapes.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>

#include <memory>

namespace {

// The archive's entries by name.
std::vector<std::pair<QString, QByteArray>> ReadArchive(const QByteArray& archive) {
  // Each entry is unpacked into a stream of its own and the archive's order is kept, so a test can
  // change one entry's bytes and hand the list straight to WriteArchive.
  TMemoryStream in(archive);
  TWXZipFile zip;
  zip.Open(in, TZipMode::zmRead);
  std::vector<std::pair<QString, QByteArray>> entries;
  for (int i = 0; i < zip.FileCount(); ++i) {
    TMemoryStream entry;
    zip.ExtractToStream(i, entry);
    entries.emplace_back(zip.FileName(i), entry.Bytes());
  }
  zip.Close();
  return entries;
}

// The counterpart of ReadArchive: packs the pairs in the order given. Together they let a test
// open copied data, alter one entry and put an otherwise equal archive back on the clipboard.
QByteArray WriteArchive(const std::vector<std::pair<QString, QByteArray>>& entries) {
  TMemoryStream out;
  TWXZipFile zip;
  zip.Open(out, TZipMode::zmWrite);
  for (const auto& e : entries) {
    TMemoryStream entry(e.second);
    zip.AddFromStream(e.first, entry, true);
  }
  // Closed before the bytes are taken: a zip ends with its central directory, which can only be
  // complete once the last entry is in.
  zip.Close();
  return out.Bytes();
}

// Declared ahead because ExpectPasted takes it by reference; the definition stands further down,
// beside the cases that fill it.
struct TOutsideCase;

// Gives each test a window of its own with one empty tab, a fresh clipboard service and a list
// that gathers reported errors. Commands go through the window's actions and their outcome is read
// from the canvas, the selection, the undo stack and the clipboard. TearDown puts the replaced
// process-wide services back, so a test must leave the installed clipboard as it found it.
class ClipboardTest : public ::testing::Test {
 protected:
  // Set in the constructor and so ahead of SetUp, which makes the window: the variable already
  // points into the test's temp directory when the window starts.
  ClipboardTest() : FRuntime("XDG_RUNTIME_DIR", zbtest::TempDir().toLocal8Bit()) {}

  // The clipboard the window works with; the X11 suite takes the system's.
  virtual std::unique_ptr<IClipboardService> MakeClipboard() { return std::make_unique<TMemoryClipboardService>(); }

  // The tray backend, the ticker, the clipboard and the error sink are replaced before the window
  // is made, so that it meets the replacements from its constructor on.
  void SetUp() override {
    TFMXTrayIcon::SetBackendFactory([] { return std::make_unique<TQuietTray>(); });
    TAnimationTicker::Instance().SetStepped(true);
    // MakeClipboard is called here and not in the constructor, where a virtual call would not
    // reach the override of the X11 suite. The service that was installed before is kept for
    // TearDown.
    FOldClipboard = InstallClipboardService(MakeClipboard());
    // The sink holds this fixture's pointer, so it may not outlive the fixture; TearDown gives the
    // former sink back.
    FOldSink = SetErrorSink([this](const QString& text) { Errors << text; });
    TMainWindowOptions options;
    options.AppExeName = Home.ProgramPath();
    options.InstanceTimeoutMs = 2000;
    // Answers that the hotkey was registered without registering one, so the tests take no key
    // away from the desktop they run on.
    options.RegisterHotkey = [](uint16_t) { return true; };
    W = std::make_unique<TfrmMAIN>(options);
    W->Options().OnProgramEnd = [] {};
    View = NewTab();
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use View
    // without checking it.
    ASSERT_NE(View, nullptr);
  }
  // Undoes SetUp with the window first: it goes while the clipboard service, the error sink and
  // the tray backend it worked with are still installed.
  void TearDown() override {
    W.reset();
    Userdata.reset();
    // Flushed after the window and Userdata are gone, and before the former sink returns, so that
    // an error reported on the way still lands in Errors.
    TComponent::FlushReleased();
    SetErrorSink(std::move(FOldSink));
    TFMXTrayIcon::SetBackendFactory({});
    TAnimationTicker::Instance().SetStepped(false);
    InstallClipboardService(std::move(FOldClipboard));
  }

  // A new empty picture in a tab of its own, shown at its first frame; the tabs before it stay.
  TfrmVIEW* NewTab() {
    // New gives the tab of an unchanged blank picture to the next one, so every open view is
    // marked as changed first. The mark stays: after a second NewTab, View counts as changed even
    // if the test did nothing to it.
    for (int i = 0; i < W->ViewCount(); ++i) W->ViewAt(i)->SetAnyChanges(true);
    // With a picture on the clipboard New would open its question dialog. The setting is switched
    // off for this one call and then put back, so tests of the setting still see its former value.
    const bool ask = Userdata->CheckClipboardOnNew;
    Userdata->CheckClipboardOnNew = false;
    W->Documents().New();
    Userdata->CheckClipboardOnNew = ask;
    TfrmVIEW* view = W->CurrentView();
    if (!view) return nullptr;
    // Only an index of -1 is replaced; a view that already shows a frame keeps it.
    if (view->FrameIndex() == -1) view->SetFrameIndex(0);
    // Gathered first and deleted afterwards, so that no object leaves its parent while the loop
    // walks the children. From here on Names(Frame()) is empty, and the tests can compare it with
    // exact lists.
    QList<TVEKObject*> placeholders;
    for (TVEKObject* o : ChildObjects(*view->CNV->Frames().first())) placeholders.append(o);
    qDeleteAll(placeholders);
    // Cleared last, after the frame index and the children were touched, so that a later
    // AnyChanges comes from what the test does.
    view->SetAnyChanges(false);
    return view;
  }

  // Looks the installed service up on each call. It can be used from SetUp to TearDown, but not
  // while a test has installed a null service.
  IClipboardService& Clip() { return *ClipboardService(); }
  // Without an argument the selection of View, the first tab, is meant, even when another tab is
  // the current one.
  TVEKSelection& S(TfrmVIEW* view = nullptr) { return *(view ? view : View)->Selector; }
  // The index is not checked; 0, the default, is the frame NewTab emptied and the one the paste
  // tests look at.
  TVEKObject* Frame(TfrmVIEW* view = nullptr, int index = 0) { return (view ? view : View)->CNV->Frames()[index]; }

  // Makes a shape on View's canvas, in its first frame unless a parent is given; a parent has to
  // belong to that same canvas. The bounds count from the parent's corner: TRectF(20, 30, 80, 70)
  // gives a shape at 20, 30 that is 60 wide and 40 high. If the name is taken the shape gets
  // another, so a test that looks it up by name should pick a free one.
  TVEKShape* Box(const QString& name, const TRectF& r, TVEKObject* parent = nullptr) {
    TVEKObject* frame = parent ? parent : Frame();
    // Before the shape exists: it takes its class's first name itself.
    const QString unique = View->CNV->FindUniqueName(name);
    auto* o = new TVEKShape(View->CNV);
    o->SetParent(frame);
    o->SetName(unique);
    o->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return o;
  }

  // Starts from an empty selection, so that each AddOrRemoveObject call adds its object. The order
  // of the list is the order of selecting.
  void Select(TfrmVIEW* view, std::initializer_list<TVEKObject*> objects) {
    S(view).ClearSelection(true);
    for (TVEKObject* o : objects) S(view).AddOrRemoveObject(o, false);
  }

  // The window shown and active, the view's canvas holding the keyboard.
  void FocusCanvas(TfrmVIEW* view) {
    // The commands go to the focused control, so most tests call this before Run. The order
    // counts: Qt gives keyboard focus only to a visible widget in the active window, so the window
    // is shown, the tab made current and the window activated before the view and then its canvas
    // take the focus.
    W->resize(1000, 700);
    W->show();
    auto* tabs = W->findChild<QTabWidget*>(QStringLiteral("tabWorkarea"));
    tabs->setCurrentIndex(W->Documents().TabOfView(view));
    QApplication::setActiveWindow(W.get());
    view->setFocus();
    view->CNV->SetCanFocus(true);
    view->CNV->SetFocus();
    // Delivers the pending show, activation and focus events, so that the caller's next command
    // already finds the canvas focused.
    QApplication::processEvents();
  }

  // Goes through the window's action of that name, so a test covers the connection from the action
  // to the command as well as the command itself.
  void Run(const char* name) { W->Action(QString::fromLatin1(name))->trigger(); }

  // The drawing object of that name anywhere in the view's canvas; nullptr when none.
  static TVEKObject* Find(TfrmVIEW* view, const char* name) { return FindIn(view->CNV, QString::fromLatin1(name)); }
  // Searches depth first: an object is compared before its children, and a whole subtree before
  // the next sibling. The first match wins.
  static TVEKObject* FindIn(const TControl* parent, const QString& name) {
    for (TVEKObject* o : ChildObjects(*parent)) {
      if (o->Name() == name) return o;
      if (TVEKObject* inner = FindIn(o, name)) return inner;
    }
    return nullptr;
  }

  // The names of a parent's drawing objects, in order.
  static QStringList Names(const TControl* parent) {
    QStringList names;
    // Direct children only: a group counts as one name, and what it holds needs a call of its own
    // with the group as parent.
    for (TVEKObject* o : ChildObjects(*parent)) names << o->Name();
    return names;
  }

  // Pastes on View's canvas and checks the outcome; what was pasted is removed again and View made the
  // current tab.
  void ExpectPasted(const TOutsideCase& c);

  // Declared before the window and so destroyed after it; it supplies the program path that SetUp
  // hands over in the options.
  TSettingsHome Home;
  std::unique_ptr<TfrmMAIN> W;
  // The first tab's view. The window owns it, so the pointer is dead once TearDown has reset W;
  // NewTab returns later views without changing it.
  TfrmVIEW* View = nullptr;
  // What the error sink received since SetUp, or since the last ExpectPasted, which empties the
  // list before it pastes.
  QStringList Errors;

 private:
  TEnvGuard FRuntime;
  std::unique_ptr<IClipboardService> FOldClipboard;
  TErrorSink FOldSink;
};

// ---- The private object format ----

TEST_F(ClipboardTest, CopyAndPasteInTheSameTab_Should_ShiftTheCopiesByTen_WithNewNames_InOneUndoStep) {
  // Shape1 already ends in a number and is copied as Shape2, while Other gets its first number and
  // becomes Other1. The position 20, 30 plus the offset of ten gives the expected 30, 40.
  TVEKShape* first = Box("Shape1", TRectF(20, 30, 80, 70));
  TVEKShape* other = Box("Other", TRectF(100, 30, 140, 70));
  Select(View, {first, other});
  FocusCanvas(View);
  Run("actCopy");
  ASSERT_TRUE(Clip().HasFormat(TClipboardMime::Object));
  // Counted after the copy, so that the difference further down is the paste's alone.
  const Integer records = S().UndoStack()->RecordCount();
  Run("actPaste");
  EXPECT_EQ(Names(Frame()), (QStringList{"Shape1", "Other", "Shape2", "Other1"}));
  auto* copy = Find(View, "Shape2");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ParentControl(), Frame());
  EXPECT_NEAR(copy->Position().X, 30, 0.01);
  EXPECT_NEAR(copy->Position().Y, 40, 0.01);
  // The copies replace the originals in the selection: two objects are selected, not four.
  EXPECT_EQ(S().Objects().size(), 2);
  EXPECT_TRUE(S().Objects().contains(copy));
  EXPECT_TRUE(View->AnyChanges());
  EXPECT_EQ(S().UndoStack()->RecordCount(), records + 2);  // one step: both halves
  // A single Undo has to take both copies away; that is what shows that the two new records belong
  // to one step.
  S().UndoStack()->Undo();
  EXPECT_EQ(Names(Frame()), (QStringList{"Shape1", "Other"}));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

// The child is in the selection twice over, by itself and inside its group. Copied naively it
// would arrive in Group2 and again as a loose object in the frame; the exact name list of the
// frame rules the second one out.
TEST_F(ClipboardTest, AGroupCopiedWithOneOfItsChildrenSelected_Should_ArriveOnce) {
  auto* group = new TVEKGroup(View->CNV);
  group->SetParent(Frame());
  group->SetName(QStringLiteral("Group1"));
  group->SetBounds(10, 10, 100, 100);
  TVEKShape* child = Box("Inner", TRectF(0, 0, 20, 20), group);
  S().ClearSelection(true);
  S().AddOrRemoveObject(group, false);
  S().AddOrRemoveObject(child, false);
  FocusCanvas(View);
  Run("actCopy");
  Run("actPaste");
  EXPECT_EQ(Names(Frame()), (QStringList{"Group1", "Group2"}));
  auto* copy = Find(View, "Group2");
  ASSERT_NE(copy, nullptr);
  // The child stays in the copied group and is renamed too, since names are unique over the whole
  // canvas and not just within one parent.
  EXPECT_EQ(Names(copy), (QStringList{"Inner1"}));
}

// A hover trigger names another object. Of the three on A, the one on B is turned to the copy B1,
// the one on Outside, which is not copied, becomes empty, and the asterisk stays as it is.
TEST_F(ClipboardTest, HoverTriggers_Should_FollowPastedObjects_AndDropOthers) {
  TVEKShape* a = Box("A", TRectF(10, 10, 40, 40));
  TVEKShape* b = Box("B", TRectF(50, 10, 80, 40));
  Box("Outside", TRectF(90, 10, 120, 40));
  auto hover = [](TVEKObject* o, const QString& trigger) {
    auto* item = new TVEKAnimationItem;
    item->Scope = TAnimationScope::Hover;
    item->Kind = TAnimationKind::FadeIn;
    item->Trigger = trigger;
    o->AddAnimationItem(item);
  };
  hover(a, QStringLiteral("B"));
  hover(a, QStringLiteral("Outside"));
  hover(a, QStringLiteral("*"));
  // An item that belongs to the frame's entry and not to hovering: the copy must come without it,
  // which the scope check in the loop below proves.
  auto* entry = new TVEKAnimationItem;
  entry->Scope = TAnimationScope::FrameIn;
  a->AddAnimationItem(entry);
  // Locked so that the last check means something: the copy arrives unlocked although its source
  // was locked.
  a->SetLocked(true);
  Select(View, {a, b});
  FocusCanvas(View);
  Run("actCopy");
  Run("actPaste");
  auto* copy = Find(View, "A1");
  ASSERT_NE(copy, nullptr);
  QStringList triggers;
  for (TVEKAnimationItem* item : copy->AnimationStack()) {
    EXPECT_EQ(item->Scope, TAnimationScope::Hover);
    triggers << item->Trigger;
  }
  // Sorted because the order of the items is not what is tested; the empty text comes first, then
  // the asterisk, then the letter.
  triggers.sort();
  EXPECT_EQ(triggers, (QStringList{"", "*", "B1"}));
  EXPECT_FALSE(copy->Locked());
}

// The offset of ten is there to keep a copy from covering its original. Pasted into another frame
// or another tab it covers nothing, so 20, 30 has to stay 20, 30.
TEST_F(ClipboardTest, PastingIntoAnotherTabOrFromALaterFrame_Should_KeepThePositions) {
  TVEKFrame* second = AddFrame(View->CNV, 0, 2000, 0, 800, 600);
  ASSERT_NE(second, nullptr);
  TVEKShape* late = Box("Late", TRectF(20, 30, 60, 70), second);
  Select(View, {late});
  FocusCanvas(View);
  Run("actCopy");
  Run("actPaste");
  auto* copy = Find(View, "Late1");
  ASSERT_NE(copy, nullptr);
  // The paste goes to the frame the view shows, here the first, and not to the frame the object
  // was copied from.
  EXPECT_EQ(copy->ParentControl(), Frame());
  EXPECT_NEAR(copy->Position().X, 20, 0.01);
  EXPECT_NEAR(copy->Position().Y, 30, 0.01);
  EXPECT_EQ(View->CNV->Frames().size(), 2);

  TfrmVIEW* other = NewTab();
  ASSERT_NE(other, View);
  // The clipboard still holds the one copy made above. In this tab the name Late is free, so the
  // object keeps it, whereas it had to become Late1 in its own canvas.
  FocusCanvas(other);
  Run("actPaste");
  auto* there = Find(other, "Late");
  ASSERT_NE(there, nullptr);
  EXPECT_EQ(there->ParentControl(), Frame(other));
  EXPECT_NEAR(there->Position().X, 20, 0.01);
  EXPECT_NEAR(there->Position().Y, 30, 0.01);
}

// The copied data names the canvas it came from, and the paste compares that with its own to
// decide on the offset. The test rewrites the identity inside the archive and expects the paste to
// treat the data as foreign.
TEST_F(ClipboardTest, ACopyMarkedWithAnotherRunsIdentities_Should_NeverCountAsTheSameView) {
  TVEKShape* a = Box("A", TRectF(20, 30, 60, 70));
  Select(View, {a});
  FocusCanvas(View);
  Run("actCopy");
  const QByteArray data = Clip().Format(TClipboardMime::Object);
  // The identities are no addresses: a canvas made later at the same place would otherwise match.
  EXPECT_NE(ObjectIdentity(View->CNV), Int64(reinterpret_cast<intptr_t>(View->CNV)));
  EXPECT_NE(ObjectIdentity(View->CNV), ObjectIdentity(a));
  // The attribute exactly as the copy writes it into image.xml, quotes included, so that the
  // replacement below hits the canvas identity and no other number.
  const QByteArray own = "canvasid=\"" + QByteArray::number(ObjectIdentity(View->CNV)) + "\"";
  auto entries = ReadArchive(data);
  bool found = false;
  for (auto& e : entries) {
    if (e.first != QLatin1String("image.xml")) continue;
    ASSERT_TRUE(e.second.contains(own)) << e.second.left(300).toStdString();
    // The same data as another run writes it: the identity of a canvas that does not live here.
    e.second.replace(own, "canvasid=\"" + QByteArray::number(ObjectIdentity(View->CNV) + 1000000) + "\"");
    found = true;
  }
  // Without this a copy that had no image.xml would go back unchanged and the test would check
  // nothing.
  ASSERT_TRUE(found);
  Clip().SetFormat(TClipboardMime::Object, WriteArchive(entries));
  Run("actPaste");
  auto* copy = Find(View, "A1");
  ASSERT_NE(copy, nullptr);
  // Still 20, where a copy taken for the same canvas would stand at 30. The name changes all the
  // same: A is taken here wherever the data comes from.
  EXPECT_NEAR(copy->Position().X, 20, 0.01);
}

// ---- Cut, Copy with nothing selected, routing ----

TEST_F(ClipboardTest, CutWithAnEmptySelection_Should_ChangeNothing_CopyCopiesTheFirstFrame) {
  // The shape is there but not selected, so a cut that fell back to the whole frame would show in
  // the names. The text put on the clipboard shows in the same way whether the cut wrote anything
  // to it.
  Box("A", TRectF(20, 30, 60, 70));
  S().ClearSelection(true);
  FocusCanvas(View);
  Clip().SetText(QStringLiteral("kept"));
  const Integer records = S().UndoStack()->RecordCount();
  Run("actCut");
  EXPECT_EQ(Clip().Text(), QStringLiteral("kept"));
  EXPECT_EQ(Names(Frame()), (QStringList{"A"}));
  EXPECT_EQ(S().UndoStack()->RecordCount(), records);

  Run("actCopy");
  ASSERT_TRUE(Clip().HasFormat(TClipboardMime::Png));
  // With nothing selected Copy hands out a picture of the frame and no objects, so pasting it
  // would not duplicate the frame's contents.
  EXPECT_FALSE(Clip().HasFormat(TClipboardMime::Object));
  const QImage picture = TBitmapCodecManager::DecodeImage(Clip().Format(TClipboardMime::Png));
  // One pixel for one unit of the frame; fractions of its size are cut off.
  EXPECT_EQ(picture.size(), QSize(int(Frame()->Width()), int(Frame()->Height())));
  EXPECT_EQ(Clip().Bitmap().size(), picture.size());
}

// Other programs paste the copied objects as their picture; the editor still pastes the objects.
TEST_F(ClipboardTest, CopiedObjects_Should_ComeWithAPngOfThemAlone) {
  // An opaque fill, in the order alpha, red, green, blue: 0xFF2060C0 is red 0x20, green 0x60 and
  // blue 0xC0, the colour expected in the middle of the picture.
  TVEKShape* a = Box("A", TRectF(20, 30, 60, 70));
  a->Fill()->SetKind(TBrushKind::Solid);
  a->Fill()->SetColor(0xFF2060C0);
  Box("Other", TRectF(100, 100, 180, 160));
  Select(View, {a});
  FocusCanvas(View);
  Run("actCopy");
  ASSERT_TRUE(Clip().HasFormat(TClipboardMime::Object));
  ASSERT_TRUE(Clip().HasFormat(TClipboardMime::Png));
  const QImage picture = TBitmapCodecManager::DecodeImage(Clip().Format(TClipboardMime::Png));
  // The box runs from 20 to 60 and from 30 to 70, so its picture is 40 by 40, give or take two
  // pixels for the edge. Had Other been included, the picture would reach to 180 by 160.
  EXPECT_NEAR(picture.width(), 40, 2);
  EXPECT_NEAR(picture.height(), 40, 2);
  EXPECT_EQ(QColor(picture.pixel(picture.width() / 2, picture.height() / 2)), QColor(0x20, 0x60, 0xC0));
  EXPECT_EQ(Clip().Bitmap().size(), picture.size());
  // Both formats are on the clipboard now; a new shape named A1 and not an image shows that the
  // paste prefers the objects.
  Run("actPaste");
  EXPECT_EQ(Names(Frame()), (QStringList{"A", "Other", "A1"}));
}

TEST_F(ClipboardTest, CutOfSelectedObjects_Should_CopyThemAndDeleteThem) {
  TVEKShape* a = Box("A", TRectF(20, 30, 60, 70));
  Select(View, {a});
  FocusCanvas(View);
  Run("actCut");
  EXPECT_TRUE(Clip().HasFormat(TClipboardMime::Object));
  // After the cut the name A is free again, so the paste below brings the object back as A and not
  // as A1.
  EXPECT_TRUE(Names(Frame()).isEmpty());
  Run("actPaste");
  EXPECT_EQ(Names(Frame()), (QStringList{"A"}));
}

TEST_F(ClipboardTest, AFocusedEditBoxOrAnOpenEditor_Should_TakeTheCommandsInsteadOfTheObjects) {
  TVEKShape* a = Box("A", TRectF(20, 30, 60, 70));
  Select(View, {a});
  FocusCanvas(View);
  // A plain edit box within the main window. The shape stays selected all the while, so a command
  // that went to the canvas would show on the clipboard or in the frame's names.
  auto* edit = new QLineEdit(QStringLiteral("hello world"), W->findChild<QWidget*>(QStringLiteral("pnlTools")));
  edit->show();
  edit->setFocus();
  edit->setSelection(0, 5);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  Run("actCopy");
  EXPECT_EQ(Clip().Text(), QStringLiteral("hello"));
  EXPECT_FALSE(Clip().HasFormat(TClipboardMime::Object));
  Run("actCut");
  EXPECT_EQ(edit->text(), QStringLiteral(" world"));
  // What is left after the cut, a space and five letters, is six characters long, so 6 is the end
  // of the text and the paste appends there.
  edit->setCursorPosition(6);
  Run("actPaste");
  EXPECT_EQ(edit->text(), QStringLiteral(" worldhello"));
  EXPECT_EQ(Names(Frame()), (QStringList{"A"}));
  delete edit;

  // Puts recording editors in place of the real ones; it has to exist before StartEdit, which
  // opens the editor for the text.
  zbtest::TTestEditors editors;
  auto* text = new TVEKText(View->CNV);
  text->SetParent(Frame());
  text->SetName(QStringLiteral("Text1"));
  text->SetBounds(10, 100, 200, 140);
  Select(View, {text});
  FocusCanvas(View);
  S().StartEdit(0, 0, TVEKSelection::TEditMode::Default);
  ASSERT_TRUE(S().IsEditing());
  Run("actCopy");
  Run("actCut");
  Run("actPaste");
  // The log shows the order of the calls: copy arrives as command 1, cut as 0 and paste as 2, each
  // exactly once, and none of them touches the clipboard's object format.
  EXPECT_EQ(editors.Log->Calls, (QStringList{"command 1 0", "command 0 0", "command 2 0"}));
  EXPECT_FALSE(Clip().HasFormat(TClipboardMime::Object));
  // Ended while the recording editors are still in place, since they go at the end of this scope,
  // before TearDown destroys the window.
  S().EndEdit(false);
}

// The one difference to the tests above is that FocusCanvas is not called: the window was never
// shown and nothing has the focus. A selection alone is not enough for Copy or Cut to act.
TEST_F(ClipboardTest, WithoutAFocusedControl_Should_NothingHappen) {
  TVEKShape* a = Box("A", TRectF(20, 30, 60, 70));
  Select(View, {a});
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  Run("actCopy");
  Run("actCut");
  EXPECT_FALSE(Clip().HasFormat(TClipboardMime::Object));
  EXPECT_EQ(Names(Frame()), (QStringList{"A"}));
}

// ---- Copy as Image and the file list ----

TEST_F(ClipboardTest, CopyAsImage_Should_PutThePngOfTheSelectedObjectsWithAlpha) {
  // The fill's alpha of 0x80 is 128, which the middle pixel has to show within 8. Unlike Copy,
  // this command runs here without FocusCanvas: it works on the selection and needs no focused
  // control.
  TVEKShape* a = Box("A", TRectF(20, 30, 60, 70));
  a->Fill()->SetKind(TBrushKind::Solid);
  a->Fill()->SetColor(0x800000FF);
  Select(View, {a});
  Run("actCopyImage");
  ASSERT_TRUE(Clip().HasFormat(TClipboardMime::Png));
  const QByteArray png = Clip().Format(TClipboardMime::Png);
  EXPECT_TRUE(png.startsWith("\x89PNG"));
  const QImage picture = TBitmapCodecManager::DecodeImage(png);
  ASSERT_FALSE(picture.isNull());
  EXPECT_TRUE(picture.hasAlphaChannel());
  // The picture covers the object alone.
  EXPECT_NEAR(picture.width(), 40, 2);
  EXPECT_NEAR(picture.height(), 40, 2);
  EXPECT_NEAR(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 128, 8);
}

TEST_F(ClipboardTest, CopyFileToClipboard_Should_ListTheFileForFileManagersAndGiveThePathAsText) {
  // The blank in the name matters: the text keeps it as it is, while the addresses in the two
  // lists carry it percent-encoded.
  const QString file = zbtest::TempDir() + QStringLiteral("/shared picture.png");
  ASSERT_TRUE(WriteBytes(file, PngBytes(4, 4)));
  CopyFileToClipboard(file);
  EXPECT_EQ(Clip().Text(), file);
  // The two lists differ in form: the URI list ends each line with CR LF, the file managers' list
  // begins with the word copy on a line of its own and has no line end after the last address.
  EXPECT_EQ(Clip().Format(TClipboardMime::UriList), QUrl::fromLocalFile(file).toEncoded() + "\r\n");
  EXPECT_EQ(Clip().Format(TClipboardMime::FileManagerFiles), "copy\n" + QUrl::fromLocalFile(file).toEncoded());

  // Without a clipboard service the call must throw. Clip() may not be used until the service is
  // back; EXPECT_THROW does not leave the test on failure, so the last line is reached and
  // TearDown finds the service installed.
  std::unique_ptr<IClipboardService> kept = InstallClipboardService(nullptr);
  EXPECT_THROW(CopyFileToClipboard(file), Exception);
  InstallClipboardService(std::move(kept));
}

// ---- Paste as New Image, New, the Edit menu ----

TEST_F(ClipboardTest, CheckClipboardFormat_Should_EnablePasteAsNewImageForPicturesPictureFilesAndHtml) {
  // Both files exist on disk, so what tells them apart is that one is a picture and the other a
  // project, not whether they can be found.
  const QString png = zbtest::TempDir() + QStringLiteral("/a.png");
  const QString project = zbtest::TempDir() + QStringLiteral("/b.zorbx");
  ASSERT_TRUE(WriteBytes(png, PngBytes(4, 4)));
  ASSERT_TRUE(WriteBytes(project, "x"));
  struct Case {
    const char* what;
    // Fills the clipboard when the loop reaches the case; with all cases filled while the table is
    // built only the last content would remain.
    std::function<void()> fill;
    bool enabled;
  };
  const Case cases[] = {
      {"nothing", [&] { Clip().Clear(); }, false},
      {"text", [&] { Clip().SetText(QStringLiteral("a < b")); }, false},
      {"a picture", [&] {
         TClipboardData d;
         d.Bitmap = QImage(4, 4, QImage::Format_ARGB32);
         Clip().SetData(d);
       }, true},
      {"a picture file", [&] { Clip().SetFormat(TClipboardMime::UriList, TClipboardFormats::UriListOf(png)); }, true},
      {"a project file", [&] { Clip().SetFormat(TClipboardMime::UriList, TClipboardFormats::UriListOf(project)); }, false},
      {"HTML", [&] { Clip().SetFormat(TClipboardMime::Html, "<b>x</b>"); }, true},
      {"private objects", [&] { Clip().SetFormat(TClipboardMime::Object, "PK"); }, false},
  };
  QAction* pasteNew = W->Action(QStringLiteral("actPasteNew"));
  for (const Case& c : cases) {
    c.fill();
    // Set to the opposite of what is expected, so a CheckFormat that leaves the action alone fails
    // in every case.
    pasteNew->setEnabled(!c.enabled);
    W->Clipboard().CheckFormat();
    EXPECT_EQ(pasteNew->isEnabled(), c.enabled) << c.what;
  }
}

TEST_F(ClipboardTest, PasteAsNewImage_Should_OpenThePictureOrSayTheFormatIsUnsupported) {
  // Answers and records message boxes and dialogs in place of the user, so it has to exist before
  // the first command that could show one.
  TScriptedResponder dialogs;
  Clip().SetText(QStringLiteral("only text"));
  const int tabs = W->ViewCount();
  Run("actPasteNew");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Unsupported clipboard format!"));
  EXPECT_EQ(dialogs.Messages[0].Buttons, uint32_t(mb::OK));
  EXPECT_EQ(W->ViewCount(), tabs);

  TClipboardData d;
  d.Bitmap = QImage(30, 20, QImage::Format_ARGB32);
  d.Bitmap.fill(0xFF00FF00);
  Clip().SetData(d);
  // Keeps View from being an unchanged blank picture, whose tab the opened picture would take
  // over; the count would then stay the same.
  View->SetAnyChanges(true);
  Run("actPasteNew");
  EXPECT_EQ(W->ViewCount(), tabs + 1);
  TfrmVIEW* opened = W->CurrentView();
  // The picture came from the clipboard and has no file yet, so it counts as changed from the
  // start.
  EXPECT_TRUE(opened->AnyChanges());
  // Still the one message from the first half: the second command opened the picture without a
  // word.
  EXPECT_EQ(dialogs.Messages.size(), 1u);
}

// The test pictures have different widths, 37 and 41, so the new canvas's width tells which
// picture was opened. An address on the web is not fetched: it is refused with the same message as
// plain text.
TEST_F(ClipboardTest, PasteAsNewImage_Should_OpenAListedPictureFileOrTheHtmlPicture_ButNoWebPicture) {
  const QString file = zbtest::TempDir() + QStringLiteral("/listed.png");
  ASSERT_TRUE(WriteBytes(file, PngBytes(37, 23)));
  const QString project = zbtest::TempDir() + QStringLiteral("/listed.zorbx");
  ASSERT_TRUE(WriteBytes(project, "PK"));
  const QByteArray png = PngBytes(41, 29);
  const struct {
    const char* What;
    QString Format;
    QByteArray Bytes;
    int Width;  // of the new picture; 0: none is opened
  } cases[] = {
      {"a picture file", TClipboardMime::UriList, TClipboardFormats::UriListOf(file), 37},
      {"HTML with a data: picture", TClipboardMime::Html,
       "<p><img src=\"data:image/png;base64," + png.toBase64() + "\"></p>", 41},
      {"HTML with a web picture", TClipboardMime::Html, "<img src=\"https://example.com/a.png\">", 0},
      {"a project file", TClipboardMime::UriList, TClipboardFormats::UriListOf(project), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Made anew for each case, so that the message counts below start from zero.
    TScriptedResponder dialogs;
    Clip().SetFormat(c.Format, c.Bytes);
    // An unchanged blank picture would give its tab to the opened one.
    for (int i = 0; i < W->ViewCount(); ++i) W->ViewAt(i)->SetAnyChanges(true);
    const int tabs = W->ViewCount();
    Run("actPasteNew");
    // Stops the test at a wrong tab count, because CurrentView would otherwise be a picture of an
    // earlier case.
    ASSERT_EQ(W->ViewCount(), tabs + (c.Width ? 1 : 0));
    if (c.Width) {
      EXPECT_TRUE(dialogs.Messages.empty());
      EXPECT_EQ(W->CurrentView()->CNV->Width(), c.Width);
      EXPECT_TRUE(W->CurrentView()->AnyChanges());
    } else {
      ASSERT_EQ(dialogs.Messages.size(), 1u);
      EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Unsupported clipboard format!"));
    }
  }
}

// Runs New three times with the same picture on the clipboard: accepted, declined with the box
// unticked, and finally without any question.
TEST_F(ClipboardTest, NewWithAPictureOnTheClipboard_Should_AskAndOpenIt_AndAnUntickedBoxStopsAsking) {
  TScriptedResponder dialogs;
  TClipboardData d;
  d.Bitmap = QImage(30, 20, QImage::Format_ARGB32);
  d.Bitmap.fill(0xFF0000FF);
  Clip().SetData(d);
  View->SetAnyChanges(true);
  ASSERT_TRUE(Userdata->CheckClipboardOnNew);
  // Prepares the answer before New is called, since the dialog would be answered within that call.
  dialogs.AnswerModal(mr::Ok);
  // Called directly and not through NewTab, which switches the question off.
  W->Documents().New();
  ASSERT_EQ(dialogs.Modals.size(), 1u);
  EXPECT_EQ(dialogs.Modals[0].ObjectName, QStringLiteral("FrmUseClipboardImage"));
  EXPECT_EQ(dialogs.Modals[0].Title, QStringLiteral("Open Clipboard Image?"));
  TfrmVIEW* opened = W->CurrentView();
  EXPECT_TRUE(opened->AnyChanges());
  EXPECT_TRUE(Userdata->CheckClipboardOnNew);

  // Unticks the box and then cancels. The setting has to be taken over all the same, and Cancel
  // turns down the picture only: a blank drawing still opens.
  dialogs.AnswerModal([](QDialog* dialog) {
    dialog->findChild<QCheckBox*>(QStringLiteral("cbCheckClipboardOnNew"))->setChecked(false);
    return int(mr::Cancel);
  });
  const int tabs = W->ViewCount();
  W->Documents().New();
  EXPECT_EQ(W->ViewCount(), tabs + 1);
  EXPECT_FALSE(W->CurrentView()->AnyChanges());  // the blank drawing
  EXPECT_FALSE(Userdata->CheckClipboardOnNew);
  // Rules out that the third New merely reuses this blank tab; with the box unticked the count of
  // dialogs has to stay at two.
  W->CurrentView()->SetAnyChanges(true);
  W->Documents().New();
  EXPECT_EQ(dialogs.Modals.size(), 2u);
}

// Needs no window, hence no fixture: the dialog is handed its stream directly and reports whether
// it could read a picture from it.
TEST(UseClipboardImage, InitRefusesWhatIsNoPicture) {
  TFrmUseClipboardImage dialog;
  TMemoryStream junk(QByteArray("no picture here"));
  EXPECT_FALSE(dialog.Init(junk));
  TMemoryStream png(PngBytes(500, 400));
  // Leaves the stream at its end, as after writing; Init has to go back to the start by itself or
  // it would find nothing to read.
  png.Seek(0, TSeekOrigin::soEnd);
  EXPECT_TRUE(dialog.Init(png));
  EXPECT_TRUE(dialog.cbCheckClipboardOnNew->isChecked());
  // Checked first because an empty pixmap is 0 wide and would pass the limit below. The picture is
  // 500 wide and has to be scaled down to 360 or less.
  ASSERT_FALSE(dialog.imgPreview->pixmap().isNull());
  EXPECT_LE(dialog.imgPreview->pixmap().width(), 360);
}

// ---- What other programs put on the clipboard, pasted on the canvas ----

// One content as another program offers it: an X selection target with its bytes, and what the paste
// makes of it.
struct TOutsideCase {
  // What should be in the frame afterwards: nothing, one object of the kind named, or, for Tab,
  // nothing in the frame and a further tab in the window.
  enum TResult { Nothing, Text, Html, Svg, Picture, Tab };
  const char* What;
  // The X name of the content. The X11 suite serves it to xclip as it is; the suite with the
  // clipboard in memory sorts the bytes by it into text, bitmap or other formats.
  QString Target;
  QByteArray Bytes;
  TResult Result;
  QString Shows;  // Text: the text shown; Html: a part the text keeps; Picture: its name
  // Left at -1 the alpha is not checked; 255 stands for an opaque picture.
  int Alpha = -1;  // Picture: the alpha in its middle
  bool AsksResize = false;
};

// Attributes and content without the opening tag's start and without the closing tag, so that the
// cases can write the tag's name in capitals or small letters around it.
const char kSvg[] =
    R"(xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30" fill="#c03070"/>)";

// A failure is reported but does not end the test; the caller then goes on with whatever bytes
// there are.
QByteArray Encoded(const QImage& image, const QString& extension) {
  QByteArray bytes;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(image, extension, bytes));
  return bytes;
}

// The two comments mark the part that was copied, as the HTML clipboard format of Windows does;
// the rest is only the frame around it.
QByteArray ClipboardHtmlOf(const QByteArray& fragment) {
  return "<html><body>\r\n<!--StartFragment-->" + fragment + "<!--EndFragment-->\r\n</body></html>";
}

// The cases, with the files they list written into dir.
std::vector<TOutsideCase> OutsideCases(const QString& dir) {
  // Two pictures of one size that differ in alpha: 128 for the PNG and none at all for the JPEG,
  // which therefore reads back as 255.
  QImage translucent(40, 30, QImage::Format_ARGB32);
  translucent.fill(qRgba(0, 0, 255, 128));
  const QByteArray png = Encoded(translucent, QStringLiteral(".png"));
  QImage opaque(40, 30, QImage::Format_RGB32);
  opaque.fill(Qt::darkGreen);
  const QByteArray jpeg = Encoded(opaque, QStringLiteral(".jpg"));

  // The name contains a blank, so the address has to be decoded before the file is found and
  // before its name can become the image's name.
  const QString small = dir + QStringLiteral("/small picture.png");
  const QString wide = dir + QStringLiteral("/wide.png");
  const QString project = dir + QStringLiteral("/pasted.zorbx");
  EXPECT_TRUE(WriteBytes(small, png));
  EXPECT_TRUE(WriteBytes(wide, PngBytes(4000, 100)));
  {
    // A real project, written by the writer itself, because the paste has to open it in a tab. The
    // block ends the canvas and the writer before the file is used.
    TVEKCanvas canvas(nullptr);
    canvas.SetSize(300, 200);
    AddFrame(&canvas, -1, 0, 0, 300, 200);
    TVEKWriter writer(&canvas);
    EXPECT_TRUE(writer.SaveToFile(project));
  }
  const QByteArray url = QUrl::fromLocalFile(small).toEncoded();
  const QByteArray svg = QByteArray("<svg ") + kSvg + "</svg>";
  using R = TOutsideCase;
  // The cases follow the paste's decisions. Text is examined for SVG first: a tag in capitals, one
  // after an XML prolog and a data address all become an SVG image, a data address of another kind
  // stays text, and mere white space pastes nothing. In lists, comment lines and web addresses are
  // passed over until a local file comes. In HTML an embedded picture beats the text around it,
  // even behind a web picture; without one the cleaned HTML becomes a text object.
  return {
      {"text", "UTF8_STRING", "a < b", R::Text, "a < b"},
      {"UTF-8 text", "text/plain;charset=utf-8", "Grüße & <b>", R::Text, "Grüße & <b>"},
      {"blank text", "UTF8_STRING", "  \n\t ", R::Nothing, {}},
      {"text starting with <SVG", "UTF8_STRING", QByteArray("<SVG ") + kSvg + "</SVG>", R::Svg, {}},
      {"SVG after a prolog", "UTF8_STRING", "<?xml version=\"1.0\"?>\n" + svg, R::Svg, {}},
      {"SVG as a data address", "UTF8_STRING", "data:image/svg+xml;base64," + svg.toBase64(), R::Svg, {}},
      {"a data address of no SVG", "UTF8_STRING", "data:image/svg+xml;base64,PGh0bWw+", R::Text,
       "data:image/svg+xml;base64,PGh0bWw+"},
      {"image/svg+xml", "image/svg+xml", svg, R::Svg, {}},
      {"image/png with alpha", "image/png", png, R::Picture, "image.png", 128},
      {"a project file", "text/uri-list", QUrl::fromLocalFile(project).toEncoded() + "\r\n", R::Tab, {}},
      {"a picture file after a web address", "text/uri-list",
       "# copied\r\nhttps://example.com/a.png\r\n" + url + "\r\n", R::Picture, "small picture.png", 128},
      {"a wide picture file", "text/uri-list", QUrl::fromLocalFile(wide).toEncoded() + "\r\n", R::Picture,
       "wide.png", -1, true},
      {"a web address only", "text/uri-list", "https://example.com/a.png\r\n", R::Nothing, {}},
      {"the file managers' list", "x-special/gnome-copied-files", "copy\n" + url, R::Picture, "small picture.png"},
      {"HTML with a data: picture", "text/html",
       ClipboardHtmlOf("<p>look <img src=\"data:image/png;base64," + png.toBase64() + "\"></p>"), R::Picture,
       "image.png", 128},
      {"HTML with a JPEG after a web picture", "text/html",
       ClipboardHtmlOf("<img src=\"https://example.com/a.png\"><img src=\"data:image/jpeg;base64," +
                       jpeg.toBase64() + "\">"),
       R::Picture, "image.jpg", 255},
      {"HTML without a picture", "text/html",
       ClipboardHtmlOf("<p onclick=\"alert(1)\">Read <a href=\"https://example.com/page\">the page</a>"
                       "<script>alert(2)</script></p>"),
       R::Html, "href=\"https://example.com/page\""},
  };
}

// Expects the clipboard to be filled and the first frame to be empty, since everything found there
// afterwards counts as pasted. It leaves the frame empty again, so that one test can run many
// cases in a row.
void ClipboardTest::ExpectPasted(const TOutsideCase& c) {
  SCOPED_TRACE(c.What);
  TScriptedResponder dialogs;
  // Taken anew in each call, because a tab that an earlier case opened stays open.
  const int tabs = W->ViewCount();
  Errors.clear();
  FocusCanvas(View);
  Run("actPaste");
  QList<TVEKObject*> pasted;
  for (TVEKObject* o : ChildObjects(*Frame())) pasted.append(o);
  EXPECT_EQ(W->ViewCount(), tabs + (c.Result == TOutsideCase::Tab ? 1 : 0));
  EXPECT_EQ(pasted.size(), c.Result == TOutsideCase::Nothing || c.Result == TOutsideCase::Tab ? 0 : 1);
  // The text after the check is evaluated only when the check fails, and then there is at least
  // one message to show.
  EXPECT_TRUE(dialogs.Messages.empty()) << dialogs.Messages.front().Text.toStdString();
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
  // Only the first dialog is looked at, and only by its name; the wide picture is the case that
  // has to raise it.
  const bool asked = !dialogs.Modals.empty() && dialogs.Modals.front().ObjectName == QLatin1String("FrmResizeImage");
  EXPECT_EQ(asked, c.AsksResize);
  if (c.Result == TOutsideCase::Tab) {
    EXPECT_TRUE(W->CurrentView()->Filename().endsWith(QLatin1String("/pasted.zorbx")))
        << W->CurrentView()->Filename().toStdString();
  } else if (pasted.size() == 1) {
    TVEKObject* o = pasted.first();
    // A cast yields null when the object is of another kind; each case below asserts the one it
    // needs before using it.
    auto* text = dynamic_cast<TVEKText*>(o);
    auto* image = dynamic_cast<TVEKImage*>(o);
    switch (c.Result) {
      case TOutsideCase::Text:
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetPlainText(1000).trimmed(), c.Shows);
        break;
      case TOutsideCase::Html:
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->HTML().contains(c.Shows)) << text->HTML().toStdString();
        EXPECT_TRUE(text->GetPlainText(1000).contains(QLatin1String("Read the page")));
        // The handler and the script of the source must be gone from the stored HTML, while the
        // check above wants the link to be kept.
        for (const char* unsafe : {"script", "onclick", "alert"})
          EXPECT_FALSE(text->HTML().contains(QLatin1String(unsafe))) << text->HTML().toStdString();
        break;
      case TOutsideCase::Svg:
        EXPECT_NE(dynamic_cast<TVEKSvgImage*>(o), nullptr);
        break;
      case TOutsideCase::Picture: {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->ImageName(), c.Shows);
        // Decoded from the data the image object stores and not from what the canvas draws, so the
        // alpha is that of the pasted bytes.
        const QImage bitmap = TBitmapCodecManager::DecodeImage(image->ImageData()->Bytes());
        if (c.Alpha >= 0) {
          EXPECT_NEAR(qAlpha(bitmap.pixel(bitmap.width() / 2, bitmap.height() / 2)), c.Alpha, 2);
        }
        break;
      }
      default:
        break;
    }
    // What was pasted ends up selected, whatever its kind.
    EXPECT_TRUE(S().Objects().contains(o));
  }
  // The selection still points at the pasted objects: cleared before they go.
  S().ClearSelection(true);
  qDeleteAll(pasted);
  // Makes View the current tab again, which it is not after a project file was opened.
  FocusCanvas(View);
}

TEST_F(ClipboardTest, OtherProgramsData_Should_PasteAsPictureSvgTabOrText_InTheirOrder) {
  for (const TOutsideCase& c : OutsideCases(zbtest::TempDir())) {
    TClipboardData d;
    // Sorts a case into the clipboard data the way a real clipboard would present it: both text
    // targets become text, PNG becomes a bitmap, and everything else stays raw bytes under its own
    // name.
    if (c.Target == QLatin1String("UTF8_STRING") || c.Target.startsWith(QLatin1String("text/plain")))
      d.Text = QString::fromUtf8(c.Bytes);
    else if (c.Target == TClipboardMime::Png)
      d.Bitmap = TBitmapCodecManager::DecodeImage(c.Bytes);
    else
      d.Formats.emplace_back(c.Target, c.Bytes);
    Clip().SetData(d);
    ExpectPasted(c);
  }
}

TEST_F(ClipboardTest, APictureOnTheClipboard_Should_WinOverItsTextAndHtml_AndTextOverHtmlWithoutPicture) {
  // The text alone would paste as SVG and the HTML alone as a text object, so an image object
  // shows that the bitmap was asked for first.
  TClipboardData picture;
  picture.Bitmap = QImage(30, 20, QImage::Format_ARGB32);
  picture.Bitmap.fill(0xFF00FF00);
  picture.Text = QStringLiteral("<svg width=\"4\"/>");
  picture.Formats.emplace_back(TClipboardMime::Html, "<b>x</b>");
  Clip().SetData(picture);
  // Target and bytes are left empty: the clipboard is already filled, and ExpectPasted reads only
  // the expectations.
  ExpectPasted({"a picture with text and HTML", {}, {}, TOutsideCase::Picture, "image.png", 255});

  // As browsers copy: the HTML, and the text it shows.
  TClipboardData page;
  page.Text = QStringLiteral("Read the page");
  page.Formats.emplace_back(TClipboardMime::Html, ClipboardHtmlOf("<p>Read <a href=\"x.html\">the page</a></p>"));
  Clip().SetData(page);
  ExpectPasted({"HTML with its text", {}, {}, TOutsideCase::Text, "Read the page"});
}

// ---- Through the real X clipboard, checked from outside with xclip ----

class ClipboardX11 : public ClipboardTest {
 protected:
  // Runs the inherited helpers on Qt's clipboard, so that what Clip() sets can be read by other
  // processes.
  std::unique_ptr<IClipboardService> MakeClipboard() override { return std::make_unique<TQtClipboardService>(); }
  // Both checks come before the fixture's own SetUp, so no window is made when the test cannot
  // run. Another platform skips the test, but a missing xclip on X11 fails it.
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    ASSERT_TRUE(TXclip::Available()) << "xclip is missing (scripts/setup installs it)";
    ClipboardTest::SetUp();
  }
  static QString ShotDir() {
    // Beside the test program and not in the temp directory, so the pictures are still there after
    // the run; the directory is made when needed.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/x11/screenshots");
    QDir().mkpath(dir);
    return dir;
  }
  // The private data as another program hands it back: read with xclip, then owned by xclip.
  void BounceObjects(TXclip& xclip) {
    // Afterwards the editor no longer owns the clipboard, so the next paste has to take its data
    // from another process instead of from its own copy.
    const QByteArray data = TXclip::Read(TClipboardMime::Object);
    ASSERT_TRUE(data.startsWith("PK"));
    ASSERT_TRUE(xclip.Serve(TClipboardMime::Object, data));
  }
  TXclip Xclip;
};

// The same rules as in the memory suite, now with the data out of the editor's hands: names,
// offset, triggers and undo in the first tab, the original position and fill in the second.
TEST_F(ClipboardX11, PrivateObjectsRoundTrip_Should_PasteShiftedHere_InPlaceElsewhere_AndPassUnzip) {
  TVEKShape* a = Box("Shape1", TRectF(20, 30, 80, 70));
  TVEKShape* b = Box("B", TRectF(100, 30, 140, 70));
  for (TVEKShape* s : {a, b}) {
    s->SetShape(new TRectangle());
    s->SetFillType(TVEKCustomShape::TFillType::Color);
    s->SetFillColor(s == a ? 0xFF3070C0 : 0xFFC07030);
  }
  auto* item = new TVEKAnimationItem;
  item->Scope = TAnimationScope::Hover;
  item->Kind = TAnimationKind::FadeIn;
  item->Trigger = QStringLiteral("B");
  a->AddAnimationItem(item);
  Select(View, {a, b});
  FocusCanvas(View);
  Run("actCopy");
  // TARGETS is the X selection target that lists all others the owner offers, so this is what
  // another program sees before it asks for data.
  const QByteArray targets = TXclip::Read(QStringLiteral("TARGETS"));
  EXPECT_TRUE(targets.contains(TClipboardMime::Object.toLatin1())) << targets.toStdString();
  EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
  EXPECT_FALSE(TBitmapCodecManager::DecodeImage(TXclip::Read(QStringLiteral("image/png"))).isNull());
  const QByteArray data = TXclip::Read(TClipboardMime::Object);
  const QString archive = zbtest::TempDir() + QStringLiteral("/copy.zip");
  ASSERT_TRUE(WriteBytes(archive, data));
  // An outside judge of the archive: unzip tests every entry and returns 0 only when it finds no
  // error.
  EXPECT_EQ(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}), 0);

  ASSERT_TRUE(Xclip.Serve(TClipboardMime::Object, data));
  FocusCanvas(View);
  const Integer records = S().UndoStack()->RecordCount();
  // Shifted by ten although xclip now serves the data: the canvas identity travels within the
  // archive, so who owns the clipboard makes no difference.
  Run("actPaste");
  EXPECT_EQ(Names(Frame()), (QStringList{"Shape1", "B", "Shape2", "B1"}));
  auto* copy = Find(View, "Shape2");
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(copy->Position().X, 30, 0.01);
  EXPECT_NEAR(copy->Position().Y, 40, 0.01);
  ASSERT_EQ(copy->AnimationStack().size(), 1);
  EXPECT_EQ(copy->AnimationStack()[0]->Trigger, QStringLiteral("B1"));
  EXPECT_EQ(S().UndoStack()->RecordCount(), records + 2);
  S().UndoStack()->Undo();
  EXPECT_EQ(Names(Frame()), (QStringList{"Shape1", "B"}));

  TfrmVIEW* other = NewTab();
  FocusCanvas(other);
  Run("actPaste");
  auto* there = dynamic_cast<TVEKShape*>(Find(other, "Shape1"));
  ASSERT_NE(there, nullptr);
  EXPECT_NEAR(there->Position().X, 20, 0.01);
  EXPECT_EQ(there->FillType(), TVEKCustomShape::TFillType::Color);
  // The fill set at the start has come through the archive, the X clipboard and the paste
  // unchanged.
  EXPECT_EQ(there->FillColor(), 0xFF3070C0u);
  EXPECT_EQ(W->ViewCount(), 2);
  QApplication::processEvents();
  EXPECT_TRUE(W->grab().save(ShotDir() + QStringLiteral("/clipboard_two_tabs.png")));
}

TEST_F(ClipboardX11, GroupsAndLaterFrames_Should_RoundTripThroughTheXClipboard) {
  auto* group = new TVEKGroup(View->CNV);
  group->SetParent(Frame());
  group->SetName(QStringLiteral("Group1"));
  group->SetBounds(10, 10, 100, 100);
  TVEKShape* child = Box("Inner", TRectF(0, 0, 20, 20), group);
  S().ClearSelection(true);
  S().AddOrRemoveObject(group, false);
  S().AddOrRemoveObject(child, false);
  FocusCanvas(View);
  Run("actCopy");
  BounceObjects(Xclip);
  // Focused again after the exchange with xclip, since the paste goes nowhere without a focused
  // control.
  FocusCanvas(View);
  Run("actPaste");
  EXPECT_EQ(Names(Frame()), (QStringList{"Group1", "Group2"}));

  TVEKFrame* second = AddFrame(View->CNV, 0, 2000, 0, 800, 600);
  TVEKShape* late = Box("Late", TRectF(20, 30, 60, 70), second);
  Select(View, {late});
  FocusCanvas(View);
  Run("actCopy");
  // xclip owned the clipboard since the first half, so this shows that the second copy took it
  // back; otherwise the old group would be pasted.
  ASSERT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
  BounceObjects(Xclip);
  FocusCanvas(View);
  Run("actPaste");
  auto* copy = Find(View, "Late1");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ParentControl(), Frame());
  EXPECT_NEAR(copy->Position().X, 20, 0.01);
  EXPECT_NEAR(copy->Position().Y, 30, 0.01);
}

TEST_F(ClipboardX11, CopyAsImage_Should_HandOutOurPngBytesWithAlpha) {
  TVEKShape* a = Box("A", TRectF(20, 30, 60, 70));
  a->Fill()->SetKind(TBrushKind::Solid);
  a->Fill()->SetColor(0x800000FF);
  Select(View, {a});
  Run("actCopyImage");
  const QByteArray ours = Clip().Format(TClipboardMime::Png);
  const QByteArray png = TXclip::Read(TClipboardMime::Png);
  // Equal byte for byte: the service hands out the PNG the editor made and not one encoded again
  // from the bitmap.
  EXPECT_EQ(png, ours);
  const QImage picture = TBitmapCodecManager::DecodeImage(png);
  EXPECT_NEAR(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 128, 8);

  // With nothing selected the same command falls back to the first frame, in its full size.
  S().ClearSelection(true);
  Run("actCopyImage");
  const QImage frame = TBitmapCodecManager::DecodeImage(TXclip::Read(TClipboardMime::Png));
  EXPECT_EQ(frame.size(), QSize(int(Frame()->Width()), int(Frame()->Height())));
}

TEST_F(ClipboardX11, CopyFileToClipboard_Should_BeReadableAsUriListFileManagerListAndText) {
  const QString file = zbtest::TempDir() + QStringLiteral("/shared picture.png");
  ASSERT_TRUE(WriteBytes(file, PngBytes(4, 4)));
  CopyFileToClipboard(file);
  const QByteArray url = QUrl::fromLocalFile(file).toEncoded();
  EXPECT_EQ(TXclip::Read(TClipboardMime::UriList), url + "\r\n");
  EXPECT_EQ(TXclip::Read(TClipboardMime::FileManagerFiles), "copy\n" + url);
  // The text target carries the bare path in UTF-8, with the blank left as it is.
  EXPECT_EQ(TXclip::Read(QStringLiteral("UTF8_STRING")), file.toUtf8());
}

TEST_F(ClipboardX11, OtherProgramsData_Should_PasteFromXclipAsPictureSvgTabOrText) {
  for (const TOutsideCase& c : OutsideCases(zbtest::TempDir())) {
    // Ours first, so that the wait sees xclip take the clipboard over.
    Clip().SetText(QStringLiteral("taken"));
    // xclip serves plain text as UTF8_STRING, which Qt offers as text.
    const QString offered = c.Target == QLatin1String("UTF8_STRING") ? QStringLiteral("text/plain") : c.Target;
    // Ends the test if xclip did not take over, since the paste would find the placeholder text
    // instead of the case's data.
    ASSERT_TRUE(Xclip.Serve(c.Target, c.Bytes, offered)) << c.What;
    ExpectPasted(c);
  }
}

// The other run: a second editor process that copies a shape and holds the clipboard until it is taken.
TEST_F(ClipboardX11, ServeForTheSecondProcess) {
  // The variable holds the path of a file to write as a signal. In an ordinary run it is not set
  // and the test is skipped; only the test below starts a process with it.
  const QByteArray ready = qgetenv("ZB_CLIPBOARD_SERVE");
  if (ready.isEmpty()) GTEST_SKIP() << "only as the second process";
  TVEKShape* a = Box("Shape1", TRectF(20, 30, 80, 70));
  Select(View, {a});
  FocusCanvas(View);
  Run("actCopy");
  // Written after the copy, so whoever sees the file can count on the data being offered.
  ASSERT_TRUE(WriteBytes(QString::fromLocal8Bit(ready), "ready"));
  // Without an owner the X clipboard's data is gone, so the process has to go on living and
  // handling events until someone else takes the clipboard.
  TXclip::Spin([] { return !QGuiApplication::clipboard()->ownsClipboard(); });
}

TEST_F(ClipboardX11, ObjectsFromASecondEditorProcess_Should_ArriveWithoutOffsetAndWithFreshNames) {
  // Has the name and the place of the shape the other process copies: the arriving one must get a
  // new name, and must not be shifted although it covers this one.
  TVEKShape* mine = Box("Shape1", TRectF(20, 30, 80, 70));
  (void)mine;
  const QString dir = zbtest::TempDir();
  QProcess other;
  QProcessEnvironment env = zbtest::ChildTestEnvironment();
  QDir().mkpath(dir + QStringLiteral("/runtime"));
  // A runtime directory of its own below this test's, so the two editors do not share one.
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir + QStringLiteral("/runtime"));
  env.insert(QStringLiteral("ZB_CLIPBOARD_SERVE"), dir + QStringLiteral("/ready"));
  other.setProcessEnvironment(env);
  // Starts this very test program again, limited to the one test that serves the clipboard.
  other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ClipboardX11.ServeForTheSecondProcess")});
  ASSERT_TRUE(other.waitForStarted(5000));
  // Two waits in turn: the file tells that the other process has copied, the second wait that the
  // offer has also reached this process's Qt.
  ASSERT_TRUE(TXclip::Spin([&] { return QFileInfo::exists(dir + QStringLiteral("/ready")); }));
  ASSERT_TRUE(TXclip::Spin([] {
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    return d && d->formats().contains(TClipboardMime::Object);
  }));
  FocusCanvas(View);
  Run("actPaste");
  EXPECT_EQ(Names(Frame()), (QStringList{"Shape1", "Shape2"}));
  TVEKObject* copy = Find(View, "Shape2");
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(copy->Position().X, 20, 0.01);
  EXPECT_NEAR(copy->Position().Y, 30, 0.01);
  // Taking the clipboard is the signal for the other process to end; its exit code of 0 then says
  // that its own checks passed too.
  Clip().SetText(QStringLiteral("taken"));
  TXclip::Spin([&] { return other.state() == QProcess::NotRunning; });
  EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
}

}  // namespace
