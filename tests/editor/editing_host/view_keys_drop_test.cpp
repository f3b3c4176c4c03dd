// The keys of the document view and files dropped on it, through complete Qt events.
#include "view_session_support.h"

#include "engine/model/image.h"
#include "engine/model/svg_image.h"
#include "platform/bitmap.h"
#include "platform/error_sink.h"

#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

using zbtest::ExpectBounds;
using zbtest::TViewSession;

namespace {

// ---- Keys ----

TEST(ViewKeys, ShiftF10AndTheMenuKeyAskForTheMenuAtThePointer_AltMenuDoesNot) {
  // The session records each action as a string of its number and two values, here action 1 and
  // the pointer's position. The list is cleared between keys so that each comparison sees one
  // key's result. F10 without Shift must add nothing.
  TViewSession s;
  s.Driver.Move(s.View.get(), QPoint(300, 200));
  s.Key(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(s.Actions, QStringList{"1 300 200"});
  s.Actions.clear();
  s.Driver.Move(s.View.get(), QPoint(320, 210));
  s.Key(Qt::Key_Menu);
  EXPECT_EQ(s.Actions, QStringList{"1 320 210"});
  s.Actions.clear();
  s.Key(Qt::Key_Menu, Qt::AltModifier);
  s.Key(Qt::Key_F10);
  EXPECT_TRUE(s.Actions.isEmpty()) << s.Actions.join(", ").toStdString();
}

TEST(ViewKeys, OtherKeysGoToTheMainWindow) {
  TViewSession s;
  QList<Word> keys;
  // Collects what the view passes on. Shift+F10 is used up by the view itself, so F5 alone
  // arrives, under its key code 0x74.
  s.View->OnGlobalKeyDown = [&](TComponent*, Word& key, QChar&, TShiftState) { keys.append(key); };
  s.Key(Qt::Key_F10, Qt::ShiftModifier);
  s.Key(Qt::Key_F5);
  EXPECT_EQ(keys, QList<Word>{0x74});
}

// The expected zoom is the screen's density over 96: 144 / 96 = 1.5. Starting from 0.5 makes sure
// that the key changed something.
TEST(ViewKeys, CtrlInsertAt144DpiSetsTheZoomToOneAndAHalf) {
  TViewSession s(144);
  s.Place(0.5f, 0);
  s.Key(Qt::Key_Insert, Qt::ControlModifier);
  s.Advance(1);
  EXPECT_NEAR(s.View->GetZoom(), 1.5f, 1e-4);
}

TEST(ViewKeys, CtrlWithTheKeypadPlusAndMinusZoomsByOneStep) {
  TViewSession s;
  // Qt tells the keypad's plus from the one on the main block by KeypadModifier alone, so it has
  // to be sent along with Ctrl. Plus goes from 1 to 1.1 and minus back to 1.
  s.Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  s.Advance(1);
  EXPECT_NEAR(s.View->GetZoom(), 1.1f, 1e-4);
  s.Key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  s.Advance(1);
  EXPECT_NEAR(s.View->GetZoom(), 1.0f, 1e-4);
}

TEST(ViewKeys, CtrlShowsTheHandUntilItIsReleased) {
  TViewSession s;
  s.View->ViewSetCursor(1004);
  // The press alone, as the host hands it on; the driver's key is a press and a release.
  Word key = 0x11;
  QChar keyChar;
  // Ctrl puts cursor 1002 on both the canvas and the view, while CurrentCursor keeps 1004. That
  // kept value is what the release below puts back on both.
  s.View->FormKeyDown(s.View.get(), key, keyChar, TShiftState::ssCtrl);
  EXPECT_EQ(s.View->CNV->Cursor(), 1002);
  EXPECT_EQ(s.View->View->Cursor(), 1002);
  EXPECT_EQ(s.View->CurrentCursor(), 1004);
  s.Key(Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(s.View->CNV->Cursor(), 1004);
  EXPECT_EQ(s.View->View->Cursor(), 1004);
}

// ---- Drops ----

struct TDropFiles {
  // The directory and its files are deleted with this object. The tests declare it before the
  // session, so it is destroyed after it and the files outlast everything that may read them.
  QTemporaryDir Dir;
  // The bytes are PNG whatever the name ends in, because the format is given to save. A file
  // called b.jpg therefore tests how the name is judged and not a JPEG decoder.
  QString Picture(const QString& name, int w, int h, QRgb colour = 0xFF3080C0) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = Dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
  // Writes the bytes as they are, so a test can pair any name with any contents. The file is
  // closed as f goes out of scope, so the data is written out before a drop reads it.
  QString Text(const QString& name, const QByteArray& bytes) {
    const QString path = Dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
};

// Offers the paths as local file URLs, in the order given. The caller owns the result, and both
// users put it into a unique_ptr.
QMimeData* FilesData(const QStringList& files) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& f : files) urls.append(QUrl::fromLocalFile(f));
  data->setUrls(urls);
  return data;
}

// A view that shows one empty frame at (100, 50) with zoom 1. Objects in the frame have
// coordinates relative to it, so a drop at canvas point (300, 200) lands at (200, 150) in the
// frame.
struct TDropSession : TViewSession {
  TVEKFrame* F = nullptr;
  TDropSession() {
    F = Frame("F", TRectF(100, 50, 700, 550));
    View->SetFrameIndex(0);
    Place(1, 0);
  }
  // Takes canvas coordinates and returns the action the view answered with, IgnoreAction when it
  // refused the files. The data has to live until the driver returns.
  Qt::DropAction Drop(const QStringList& files, const TPointF& at) {
    std::unique_ptr<QMimeData> data(FilesData(files));
    return Driver.Drop(View.get(), At(at), *data, Qt::CopyAction);
  }
  // The frame starts empty, so its children are what the drops put in, in the order of insertion,
  // unless a test adds an object itself.
  QList<TVEKObject*> Inserted() const {
    QList<TVEKObject*> list;
    for (TVEKObject* o : ChildObjects(*F)) list.append(o);
    return list;
  }
};

TEST(ViewDrop, WhatADragIsAcceptedFor) {
  TDropFiles files;
  // The upper-case ending here and the mixed case of "talk.Murvel" check that endings are compared
  // without regard to case. The other files hold just an "x", so their names alone decide.
  const QString upper = files.Picture(QStringLiteral("SHOT.PNG"), 10, 10);
  const QString project = files.Text(QStringLiteral("talk.Murvel"), "x");
  const QString sound = files.Text(QStringLiteral("voice.mp3"), "x");
  const QString bare = files.Text(QStringLiteral("README"), "x");
  const QString other = files.Text(QStringLiteral("notes.txt"), "x");
  TDropSession s;
  EXPECT_EQ(s.Drop({upper}, TPointF(200, 100)), Qt::CopyAction);
  // Away from the new picture's handles, which would take the drag.
  EXPECT_EQ(s.Drop({project}, TPointF(400, 300)), Qt::CopyAction);
  EXPECT_EQ(s.Drop({sound}, TPointF(400, 300)), Qt::CopyAction);
  EXPECT_EQ(s.Drop({bare}, TPointF(400, 300)), Qt::IgnoreAction);
  EXPECT_EQ(s.Drop({other}, TPointF(400, 300)), Qt::IgnoreAction);
  // Only the picture was inserted.
  EXPECT_EQ(s.Inserted().size(), 1);

  // With no frame shown there is nowhere to put a picture or a sound, so both are refused. A
  // project is still taken, as it does not go into a frame.
  s.View->SetFrameIndex(-1);
  EXPECT_EQ(s.Drop({upper}, TPointF(400, 300)), Qt::IgnoreAction);
  EXPECT_EQ(s.Drop({project}, TPointF(400, 300)), Qt::CopyAction);
  EXPECT_EQ(s.Drop({sound}, TPointF(400, 300)), Qt::IgnoreAction);
  EXPECT_EQ(s.Inserted().size(), 1);

  // The main window's answer replaces the lists.
  s.View->OnDragOverFile = [&](TComponent*, const QString& f) { return f == other; };
  // One file that the handler accepts is enough for the whole drag, even though it turns down the
  // picture. The project, accepted twice above, is now refused because the handler says so.
  EXPECT_EQ(s.Drop({upper, other}, TPointF(400, 300)), Qt::CopyAction);
  EXPECT_EQ(s.Drop({project}, TPointF(400, 300)), Qt::IgnoreAction);
}

// The first picture's corner goes to the drop point, (300, 200) less the frame's (100, 50), which
// is (200, 150). Each further one is moved by 10 both ways: the second, 50 by 20, covers (210,
// 160) to (260, 180).
TEST(ViewDrop, ThreePicturesLandTenApart_SelectedAndUndoneTogether) {
  TDropFiles files;
  const QStringList three = {files.Picture(QStringLiteral("a.png"), 40, 30), files.Picture(QStringLiteral("b.jpg"), 50, 20),
                             files.Picture(QStringLiteral("c.gif"), 10, 10)};
  TDropSession s;
  s.Drop(three, TPointF(300, 200));
  const QList<TVEKObject*> inserted = s.Inserted();
  ASSERT_EQ(inserted.size(), 3);
  ExpectBounds(inserted[0], TRectF(200, 150, 240, 180));
  ExpectBounds(inserted[1], TRectF(210, 160, 260, 180));
  ExpectBounds(inserted[2], TRectF(220, 170, 230, 180));
  EXPECT_EQ(s.Selection().Objects(), inserted);
  EXPECT_TRUE(s.Actions.contains(QStringLiteral("20 0 0")));
  s.Stack().Undo();
  EXPECT_TRUE(s.Inserted().isEmpty());
  // Nothing is left to undo after one Undo, so the three insertions and their selection make up a
  // single step.
  EXPECT_FALSE(s.Stack().CanUndo());
  s.Stack().Redo();
  EXPECT_EQ(s.Inserted().size(), 3);
}

// The width decides the scale: 1200 / 4000 = 0.3, so the height becomes 100 * 0.3 = 30. The fitted
// picture fills the frame's width and starts at its corner, not at the drop point. Two such
// pictures are dropped to show that the message comes once for the drop.
TEST(ViewDrop, AWidePictureIsFittedIntoTheFrameWithOneMessage) {
  TDropFiles files;
  const QString wide = files.Picture(QStringLiteral("wide.png"), 4000, 100);
  TErrorSinkCapture messages;
  TViewSession s;
  auto* frame = s.Frame("F", TRectF(0, 0, 1200, 500));
  s.View->SetFrameIndex(0);
  s.Place(0.5f, 0);
  std::unique_ptr<QMimeData> data(FilesData({wide, wide}));
  s.Driver.Drop(s.View.get(), s.At(300, 200), *data, Qt::CopyAction);
  QList<TVEKObject*> inserted;
  for (TVEKObject* o : ChildObjects(*frame)) inserted.append(o);
  ASSERT_EQ(inserted.size(), 2);
  ExpectBounds(inserted[0], TRectF(0, 0, 1200, 30), 0.01);
  EXPECT_EQ(messages.Messages(), QStringList{"Picture has been physically resized to fit."});
}

TEST(ViewDrop, AnSvgWithoutASizeBecomesAHundredSquare) {
  TDropFiles files;
  // This one has neither width nor height and gets 100 by 100. The second names 64 by 32 and keeps
  // it, placed ten further on: (210, 160) to (274, 192).
  const QString svg = files.Text(QStringLiteral("mark.svg"),
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle cx=\"5\" cy=\"5\" r=\"4\"/></svg>");
  const QString sized = files.Text(QStringLiteral("sized.SVG"),
                                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"32\"></svg>");
  TDropSession s;
  s.Drop({svg, sized}, TPointF(300, 200));
  const QList<TVEKObject*> inserted = s.Inserted();
  ASSERT_EQ(inserted.size(), 2);
  EXPECT_NE(dynamic_cast<TVEKSvgImage*>(inserted[0]), nullptr);
  ExpectBounds(inserted[0], TRectF(200, 150, 300, 250));
  ExpectBounds(inserted[1], TRectF(210, 160, 274, 192));
}

TEST(ViewDrop, TheWholeCanvasViewInsertsNothing) {
  TDropFiles files;
  TDropSession s;
  s.View->SetFrameIndex(-1);
  // The handler accepts everything, so a refused drag cannot be the reason that nothing is
  // inserted. The view has to hold back by itself and must not leave an empty undo step.
  s.View->OnDragOverFile = [](TComponent*, const QString&) { return true; };
  s.Drop({files.Picture(QStringLiteral("a.png"), 10, 10)}, TPointF(300, 200));
  EXPECT_TRUE(s.Inserted().isEmpty());
  EXPECT_FALSE(s.Stack().CanUndo());
}

TEST(ViewDrop, ABrokenPictureEndsTheDrop_WhatCameBeforeIsOneStep) {
  TDropFiles files;
  // The middle file has the right ending and the PNG signature, so it passes for a picture until
  // it is decoded. The good file after it shows that the drop stops there and does not skip to the
  // next one.
  const QStringList list = {files.Picture(QStringLiteral("good.png"), 20, 20),
                            files.Text(QStringLiteral("broken.png"), "\x89PNG\r\n\x1a\nnot really"),
                            files.Picture(QStringLiteral("later.png"), 20, 20)};
  TErrorSinkCapture errors;
  TDropSession s;
  s.Drop(list, TPointF(300, 200));
  const QList<TVEKObject*> inserted = s.Inserted();
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(s.Selection().Objects(), inserted);
  // One failure gives one message, and it names the file so that the user can tell which of
  // several was bad.
  ASSERT_EQ(errors.Messages().size(), 1);
  EXPECT_TRUE(errors.Messages().first().contains(QStringLiteral("broken.png"))) << errors.Messages().first().toStdString();
  s.Stack().Undo();
  EXPECT_TRUE(s.Inserted().isEmpty());
  EXPECT_FALSE(s.Stack().CanUndo());
}

TEST(ViewDrop, AFileTheMainWindowTakesEndsTheDrop_WhatCameBeforeIsOneStep) {
  TDropFiles files;
  const QString first = files.Picture(QStringLiteral("first.png"), 20, 20);
  const QString project = files.Text(QStringLiteral("talk.murvel"), "x");
  const QString after = files.Picture(QStringLiteral("after.png"), 20, 20);
  TDropSession s;
  QStringList offered;
  // Returning true means that the main window has taken the file. The first picture is turned down
  // and so inserted by the view, the project is taken, and the third file is not even offered.
  s.View->OnDragDropFile = [&](TComponent*, const QString& f) {
    offered.append(f);
    return f == project;
  };
  s.Drop({first, project, after}, TPointF(300, 200));
  EXPECT_EQ(offered, (QStringList{first, project}));
  EXPECT_EQ(s.Inserted().size(), 1);
  s.Stack().Undo();
  EXPECT_TRUE(s.Inserted().isEmpty());
}

// ---- Typed text under what clears the selection ----

// Text typed into an open editor is the user's work: a drop, a band drawn with Shift or an object taken for
// placing clears the selection, and the editor is applied first instead of staying open over an object that
// is no longer selected (where the next Delete would go to it).
TEST(ViewTyping, WhatClearsTheSelectionAppliesTheTypedTextFirst) {
  TDropFiles files;
  const QString png = files.Picture(QStringLiteral("p.png"), 20, 20);
  // Pairs a text for the failure trace with one way to clear the selection. Each way runs in a
  // fresh session against the same open editor.
  struct TCase {
    const char* What;
    std::function<void(TDropSession&)> Clear;
  };
  // The text covers (150, 100) to (350, 160) on the canvas, its bounds moved by the frame's (100,
  // 50). The points used here lie outside it but inside the frame, so neither the drop nor the
  // band touches the text.
  const TCase cases[] = {
      {"a dropped picture", [&](TDropSession& s) { s.Drop({png}, TPointF(600, 450)); }},
      {"a band drawn with Shift", [](TDropSession& s) { s.Drag(s.At(600, 400), s.At(650, 450), Qt::ShiftModifier); }},
      {"a new text box taken for placing",
       [](TDropSession& s) { s.Selection().StartInsert(new TVEKText(s.View->CNV)); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TDropSession s;
    auto* text = new TVEKText(s.View->CNV);
    text->SetName(QStringLiteral("Note"));
    text->SetParent(s.F);
    text->SetBounds(50, 50, 200, 60);
    text->SetHTML(QStringLiteral("<body><p>hello</p></body>"));
    s.Select({text});
    s.Selection().StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    ASSERT_NE(s.Selection().Editor(), nullptr);
    for (const char* ch : {"a", "b", "c"}) s.Driver.Key(Qt::Key_unknown, {}, QString::fromLatin1(ch));
    // The typed letters are still in the editor alone. Without this check, finding them in the
    // object later would not prove that clearing the selection applied them.
    ASSERT_FALSE(text->GetHTML().contains(QStringLiteral("abc")));
    c.Clear(s);
    EXPECT_EQ(s.Selection().Editor(), nullptr);
    EXPECT_FALSE(s.Selection().IsEditing());
    EXPECT_TRUE(text->GetHTML().contains(QStringLiteral("abc"))) << text->GetHTML().toStdString();
    // The edit is a step of its own.
    EXPECT_TRUE(s.Stack().CanUndo());
    // The placing case leaves its new text box pending, so the insertion is ended before the
    // session goes. The released editor is then freed in this round and does not linger into the
    // next.
    if (s.Selection().IsInserting()) s.Selection().EndInsert(false);
    TComponent::FlushReleased();
  }
}

}  // namespace
