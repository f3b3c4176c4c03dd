/*
 * Tests the document canvas through its public calls: defaults, naming, frame order, image
 * registry, sizing, change events, restyling, clearing and destruction. A test gets a canvas from
 * NewCanvas and passes it to the constructors of the objects it adds, which makes the canvas their
 * owner; hence the raw pointers that are seldom deleted. Ownership and parentage are separate
 * here: SetParent moves an object within the drawing tree, or out of it, while the canvas still
 * frees it. Events are observed through lambdas that count calls into locals. The default document
 * CSS outlives a single canvas, so the test that replaces it must put it back.
 */
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/group.h"
#include "engine/model/line.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The canvas gets no owner, so the unique_ptr alone decides when it dies. Later tests rely on the
// 400 by 300 default, for instance to show that a rejected move or a measuring call left the size
// alone.
std::unique_ptr<TVEKCanvas> NewCanvas(float w = 400, float h = 300) {
  auto c = std::make_unique<TVEKCanvas>(nullptr);
  c->SetSize(w, h);
  return c;
}

// The returned frame belongs to the canvas, so callers must not wrap it in a smart pointer of
// their own.
TVEKFrame* AddFrame(TVEKCanvas& canvas, float x, float y, float w, float h) {
  auto* f = new TVEKFrame(&canvas);
  f->SetBounds(x, y, w, h);
  // The frame role is what puts an object in canvas.Frames(); taking the role away removes it
  // again.
  f->SetIsFrame(true);
  return f;
}

TEST(Canvas, Create_Should_SetDocumentDefaults) {
  auto canvas = NewCanvas();
  EXPECT_EQ(canvas->ScreenDPI(), 96);
  EXPECT_EQ(canvas->CSS()->Text(), BuiltInDocumentCSS());
  EXPECT_EQ(canvas->BackgroundColor(), 0xFFFFFFFFu);
  EXPECT_EQ(canvas->Config()->JPEGQuality, 95);
  EXPECT_EQ(canvas->ColorScheme()->Stylesets[1].Color, 0xFF1E83FFu);
  EXPECT_TRUE(canvas->ImagesChanged());
  EXPECT_FALSE(canvas->ClipChildren());
  ASSERT_NE(canvas->Templates(), nullptr);
  // The template container is owned by the canvas but has no parent, so it stays out of
  // ControlsCount and out of walks over the drawing tree.
  EXPECT_EQ(canvas->Templates()->Parent(), nullptr);
  EXPECT_EQ(canvas->Templates()->Owner(), canvas.get());
  EXPECT_EQ(canvas->ControlsCount(), 0);
  EXPECT_EQ(canvas->BackgroundSize(), 2.0f);
  EXPECT_EQ(canvas->BackgroundDistance(), 40);
  EXPECT_TRUE(canvas->BackgroundAudioLoop());
}

TEST(Canvas, BuiltInCSS_Should_BeTheExactText) {
  EXPECT_EQ(BuiltInDocumentCSS(),
            QStringLiteral("a { color:#0070C0 }\r\n\r\np { line-height:1.2em; margin:0; padding:0 }\r\n"
                           "h1,h2,h3 { line-height:1.2em; margin:0 0 0.5em 0; padding:0 }\r\n"
                           "ul { margin:0 0 0 0.9em; padding:0 }\r\nol { margin:0 0 0 1.2em; padding:0 }\r\n"
                           "li { line-height:1.2em }\r\n"));
}

TEST(Canvas, DefaultDocumentCSS_Should_BeReplaceableForNewCanvases) {
  SetDefaultDocumentCSS(QStringLiteral("p { margin:1px }\r\n"));
  auto canvas = NewCanvas();
  EXPECT_EQ(canvas->CSS()->Text(), QStringLiteral("p { margin:1px }\r\n"));
  // The default is shared by canvases created later in the process. Without this line they would
  // start with the one-rule sheet, and the tests that compare with the built-in text would fail.
  // EXPECT above, unlike ASSERT, lets execution reach this line even after a mismatch.
  SetDefaultDocumentCSS(BuiltInDocumentCSS());
}

// A free or empty proposal comes back as it is. A taken one counts up from its trailing number, or
// from 1 if it has none: Line1 with Line1 and Line2 taken gives Line3, Text gives Text1. Leading
// zeros are dropped, so Shape007 gives Shape7, which is free. Names are compared without regard to
// case, but the answer keeps the proposal's spelling: SHAPE gives SHAPE3.
TEST(Canvas, FindUniqueName_Should_CountUpFromTrailingDigits) {
  struct Case {
    QString taken;  // comma-separated names already present
    QString proposal;
    QString expected;
  };
  const Case cases[] = {
      {"Line1,Line2", "Line1", "Line3"},
      {"Text", "Text", "Text1"},
      {"Shape1", "Shape1", "Shape2"},
      {"Shape007", "Shape007", "Shape7"},
      {"X1", "X1", "X11"},
      {"Shape99999999999", "Shape99999999999", "Shape999999999"},
      {"", "", ""},
      {"Other", "Free", "Free"},
      {"Shape,Shape1,Shape2", "SHAPE", "SHAPE3"},
  };
  for (const Case& c : cases) {
    // A new canvas per case keeps the names of one case from counting as taken in the next.
    auto canvas = NewCanvas();
    // Skipping empty parts makes an empty list mean no objects, rather than one object with an
    // empty name.
    for (const QString& n : c.taken.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      auto* g = new TVEKGroup(canvas.get());
      g->SetName(n);
    }
    EXPECT_EQ(canvas->FindUniqueName(c.proposal), c.expected) << c.proposal.toStdString();
  }
}

// Repeated proposals of one stem go on from the last answer; a name freed below it (deleted, renamed
// away, in any case) must be found again, and a freed name of another stem must not disturb the count.
TEST(Canvas, FindUniqueName_Should_FindNamesFreedSinceTheLastAnswer) {
  auto canvas = NewCanvas();
  std::vector<TVEKGroup*> made;
  // Asks for a name and then really takes it, so the next proposal sees it as used. The positions
  // in made matter below: 0 to 4 hold Shape1 to Shape5, 5 holds X1 and 6 holds X11.
  const auto add = [&](const QString& proposal) {
    auto* g = new TVEKGroup(canvas.get());
    g->SetName(canvas->FindUniqueName(proposal));
    made.push_back(g);
    return g->Name();
  };
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(add(QStringLiteral("Shape1")), QStringLiteral("Shape%1").arg(i));
  EXPECT_EQ(add(QStringLiteral("X1")), QStringLiteral("X1"));
  EXPECT_EQ(add(QStringLiteral("X1")), QStringLiteral("X11"));
  EXPECT_EQ(canvas->FindUniqueName(QStringLiteral("Shape1")), QStringLiteral("Shape6"));
  made[2]->SetName(QStringLiteral("Other"));  // Shape3 renamed away
  // Asking does not reserve the name: shape3 is answered here, and the add that follows still
  // receives Shape3.
  EXPECT_EQ(canvas->FindUniqueName(QStringLiteral("shape1")), QStringLiteral("shape3"));
  EXPECT_EQ(add(QStringLiteral("Shape1")), QStringLiteral("Shape3"));
  // The pointer in made[1] dangles from here on, so later steps must not touch that slot.
  delete made[1];  // Shape2 freed
  EXPECT_EQ(canvas->FindUniqueName(QStringLiteral("SHAPE1")), QStringLiteral("SHAPE2"));
  EXPECT_EQ(add(QStringLiteral("Shape1")), QStringLiteral("Shape2"));
  // X1 and X11 are both in use, so the count for this stem goes on at X12, undisturbed by the
  // Shape names freed in between.
  EXPECT_EQ(add(QStringLiteral("X1")), QStringLiteral("X12"));
  made[6]->SetName(QString());  // X11 freed: a stem that itself ends in a digit counts it too
  EXPECT_EQ(canvas->FindUniqueName(QStringLiteral("X1")), QStringLiteral("X11"));
  EXPECT_EQ(canvas->FindUniqueName(QStringLiteral("Shape1")), QStringLiteral("Shape6"));
  // Counting starts at the proposal's own number: Shape4 and Shape5 are taken, which leads to
  // Shape6.
  EXPECT_EQ(canvas->FindUniqueName(QStringLiteral("Shape4")), QStringLiteral("Shape6"));
}

TEST(Canvas, MoveFrame_Should_ReorderAndTakeFirstFrameSize) {
  auto canvas = NewCanvas();
  TVEKFrame* a = AddFrame(*canvas, 0, 0, 100, 50);
  TVEKFrame* b = AddFrame(*canvas, 0, 0, 200, 60);
  TVEKFrame* c = AddFrame(*canvas, 0, 0, 320, 240);
  // The scale is there to show that it is ignored: the canvas takes the frame's own 320 by 240,
  // not the scaled 640 by 480.
  c->SetScale(TPointF(2, 2));
  canvas->MoveFrame(2, 0);
  EXPECT_EQ(canvas->Frames(), (QList<TVEKObject*>{c, a, b}));
  EXPECT_EQ(canvas->Width(), 320.0f);
  EXPECT_EQ(canvas->Height(), 240.0f);
  // Titles follow the position in the list, so c, created last, becomes the first slide and b
  // moves from second to third.
  EXPECT_EQ(c->FrameTitle(), QStringLiteral("Slide 1"));
  EXPECT_EQ(b->FrameTitle(), QStringLiteral("Slide 3"));
}

TEST(Canvas, MoveFrame_Should_RaiseBeforeChangingOnBadIndex) {
  auto canvas = NewCanvas();
  TVEKFrame* a = AddFrame(*canvas, 0, 0, 100, 50);
  TVEKFrame* b = AddFrame(*canvas, 0, 0, 200, 60);
  // With two frames the valid indexes are 0 and 1, for source and target alike. Had the move been
  // carried out before the check, the order would be changed and the width would be 200 instead of
  // 400.
  EXPECT_THROW(canvas->MoveFrame(0, 2), EListError);
  EXPECT_THROW(canvas->MoveFrame(-1, 0), EListError);
  EXPECT_EQ(canvas->Frames(), (QList<TVEKObject*>{a, b}));
  EXPECT_EQ(canvas->Width(), 400.0f);
  auto empty = NewCanvas();
  EXPECT_THROW(empty->MoveFrame(0, 0), EListError);
}

TEST(Canvas, FramesList_Should_FollowFrameRoleAndFreeing) {
  auto canvas = NewCanvas();
  TVEKFrame* a = AddFrame(*canvas, 0, 0, 100, 50);
  TVEKFrame* b = AddFrame(*canvas, 0, 0, 100, 50);
  // Adding a frame that is already listed must not create a second entry.
  canvas->AddFrame(a);
  EXPECT_EQ(canvas->Frames().size(), 2);
  delete a;
  EXPECT_EQ(canvas->Frames(), (QList<TVEKObject*>{b}));
  b->SetIsFrame(false);
  EXPECT_TRUE(canvas->Frames().isEmpty());
}

TEST(Canvas, Registry_Should_KeepSortedEntriesAndFlagChanges) {
  auto canvas = NewCanvas();
  // The registry identifies an image by its address, so addresses of plain integers are enough as
  // keys.
  int a = 0, b = 0, c = 0;
  canvas->RegisterImage(&a, QStringLiteral("b.png"));
  canvas->RegisterImage(&b, QStringLiteral("A.png"));
  canvas->RegisterImage(&c, QStringLiteral("a.png"));
  ASSERT_EQ(canvas->Images().size(), 3);
  // Registered first, b.png still ends up last because entries are sorted by name. A.png and a.png
  // remain two separate entries.
  EXPECT_EQ(canvas->Images()[2].Name, QStringLiteral("b.png"));
  EXPECT_EQ(canvas->Images()[2].Image, &a);

  canvas->SetImagesChanged(false);
  int never = 0;
  // Unregistering an unknown address removes nothing, yet still raises the changed flag.
  canvas->UnregisterImage(&never);
  EXPECT_TRUE(canvas->ImagesChanged());
  EXPECT_EQ(canvas->Images().size(), 3);

  canvas->UnregisterImage(&a);
  ASSERT_EQ(canvas->Images().size(), 2);
  for (const auto& e : canvas->Images()) EXPECT_NE(e.Image, &a);
}

TEST(Canvas, DoAutosize_Should_MoveObjectsAndResizeCanvas) {
  auto canvas = NewCanvas();
  auto* s1 = new TVEKShape(canvas.get());
  s1->SetBounds(-20, 10, 100, 50);
  auto* s2 = new TVEKShape(canvas.get());
  s2->SetBounds(200, 150, 100, 50);
  auto* inner = new TVEKShape(canvas.get());
  inner->SetParent(s2);
  inner->SetBounds(500, 500, 10, 10);  // children do not count

  // With false the call only measures. The union of (-20,10)-(80,60) and (200,150)-(300,200) is
  // (-20,10)-(300,200).
  const TRectF unchanged = canvas->DoAutosize(false);
  EXPECT_TRUE(unchanged.EqualsTo(TRectF(-20, 10, 300, 200)));
  EXPECT_EQ(canvas->Width(), 400.0f);
  EXPECT_EQ(s1->Position(), TPointF(-20, 10));

  // With true the objects shift by (20,-10), bringing the corner of the union to the origin, and
  // the canvas becomes 320 by 190. The returned rectangle is still the one from before the shift.
  // The inner shape keeps its position because that is relative to s2, which moves as a whole.
  const TRectF r = canvas->DoAutosize(true);
  EXPECT_TRUE(r.EqualsTo(TRectF(-20, 10, 300, 200)));
  EXPECT_FLOAT_EQ(canvas->Width(), 320);
  EXPECT_FLOAT_EQ(canvas->Height(), 190);
  EXPECT_EQ(s1->Position(), TPointF(0, 0));
  EXPECT_EQ(s2->Position(), TPointF(220, 140));
  EXPECT_EQ(inner->Position(), TPointF(500, 500));
}

TEST(Canvas, DoAutosize_Should_UseRotatedScaledBounds) {
  auto canvas = NewCanvas();
  auto* s = new TVEKShape(canvas.get());
  s->SetBounds(0, 0, 100, 50);
  s->SetScale(TPointF(2, 2));
  s->SetRotationAngle(90);
  // Scaled bounds (0,0)-(200,100) turned by 90 degrees about their centre.
  const TRectF r = canvas->DoAutosize(false);
  // The centre is (100,50) and the turn swaps the half sizes 100 and 50, giving x from 50 to 150
  // and y from -50 to 150. The tolerance absorbs floating point rounding in the rotation.
  EXPECT_NEAR(r.Left, 50, 1e-3);
  EXPECT_NEAR(r.Top, -50, 1e-3);
  EXPECT_NEAR(r.Right, 150, 1e-3);
  EXPECT_NEAR(r.Bottom, 150, 1e-3);
}

TEST(Canvas, DoCalcSize_Should_ReportChangedBoundsOnly) {
  auto canvas = NewCanvas();
  int events = 0;
  TRectF oldSeen, newSeen;
  canvas->OnCanvasAutosize = [&](TComponent*, const TRectF& o, const TRectF& n) {
    ++events;
    oldSeen = o;
    newSeen = n;
  };
  // An empty canvas yields its own area, which equals the remembered rectangle, so no event is
  // raised.
  canvas->DoCalcSize();
  EXPECT_EQ(events, 0);
  EXPECT_EQ(canvas->AutoSizeRect(), TRectF(0, 0, 400, 300));

  auto* s = new TVEKShape(canvas.get());
  s->SetBounds(10, 20, 30, 40);
  canvas->DoCalcSize();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(oldSeen, TRectF(0, 0, 400, 300));
  EXPECT_EQ(newSeen, TRectF(10, 20, 40, 60));
  // The previous call stored the new rectangle, so measuring the same bounds again finds no
  // difference.
  canvas->DoCalcSize();
  EXPECT_EQ(events, 1);
}

TEST(Canvas, DoDrawingChanged_Should_StayQuietWhileUpdating) {
  auto canvas = NewCanvas();
  int events = 0;
  TComponent* sender = nullptr;
  canvas->OnDrawingChanged = [&](TComponent* s) {
    ++events;
    sender = s;
  };
  auto* line = new TVEKLine(canvas.get());
  EXPECT_EQ(events, 1);  // creation reports
  EXPECT_EQ(sender, line);
  // Changes made between BeginUpdate and EndUpdate are dropped, not saved up: the count goes from
  // 1 to 2 only through the Changed call after EndUpdate. Holding, tested next, does report
  // afterwards.
  canvas->BeginUpdate();
  line->Changed(line);
  canvas->DoDrawingChanged(canvas.get());
  EXPECT_EQ(events, 1);
  canvas->EndUpdate();
  line->Changed(line);
  EXPECT_EQ(events, 2);
  // Changes from an object that is being animated are not passed on.
  line->SetAnimating(true);
  line->Changed(line);
  EXPECT_EQ(events, 2);
}

TEST(Canvas, HeldDrawingChanges_Should_BeReportedOnceByTheLastRelease) {
  auto canvas = NewCanvas();
  // Created before the handler is attached, so the report of its creation does not enter the
  // count.
  auto* line = new TVEKLine(canvas.get());
  int events = 0;
  TComponent* sender = nullptr;
  canvas->OnDrawingChanged = [&](TComponent* s) {
    ++events;
    sender = s;
  };
  canvas->HoldDrawingChanges();
  canvas->ReleaseDrawingChanges();
  EXPECT_EQ(events, 0);  // nothing changed meanwhile
  // Holds nest: the first release leaves one hold in place, and the second delivers a single event
  // for both changes.
  canvas->HoldDrawingChanges();
  canvas->HoldDrawingChanges();
  line->Changed(line);
  line->Changed(line);
  canvas->ReleaseDrawingChanges();
  EXPECT_EQ(events, 0);
  canvas->ReleaseDrawingChanges();
  EXPECT_EQ(events, 1);
  // The merged report names the canvas as sender rather than the line that changed.
  EXPECT_EQ(sender, canvas.get());
  canvas->ReleaseDrawingChanges();  // one release too many changes nothing
  line->Changed(line);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(sender, line);
}

TEST(Canvas, DoStylesChanged_Should_RestyleTheTreeButNotTemplates) {
  auto canvas = NewCanvas();
  auto* group = new TVEKGroup(canvas.get());
  auto* line = new TVEKLine(canvas.get());
  line->SetParent(group);
  // With all three flags set the whole stroke follows the scheme; the second line sets just the
  // colour flag, so its own kind and thickness must survive. Placing the first line in a group
  // also shows that restyling descends into children.
  line->SetStrokeDefault(true);
  line->SetStrokeColorDefault(true);
  line->SetStrokeWidthDefault(true);
  auto* partial = new TVEKLine(canvas.get());
  partial->SetStrokeColorDefault(true);
  partial->Stroke()->SetThickness(7);
  const TBrushKind partialKind = partial->Stroke()->Kind();
  auto* templ = new TVEKLine(canvas.get());
  templ->SetParent(canvas->Templates());
  templ->SetStrokeColorDefault(true);

  // This writes a plain field, so the test calls DoStylesChanged itself to apply the change.
  canvas->ColorScheme()->Stylesets[1].Dash = TStrokeDash::Dash;
  canvas->DoStylesChanged(canvas->ColorScheme());

  EXPECT_EQ(line->Stroke()->Kind(), TBrushKind::Solid);
  EXPECT_EQ(line->Stroke()->Dash(), TStrokeDash::Dash);
  EXPECT_EQ(line->Stroke()->Color(), 0xFF1E83FFu);
  EXPECT_EQ(line->Stroke()->Thickness(), 2.0f);
  EXPECT_EQ(partial->Stroke()->Color(), 0xFF1E83FFu);
  EXPECT_EQ(partial->Stroke()->Kind(), partialKind);  // only the colour follows the scheme
  EXPECT_EQ(partial->Stroke()->Thickness(), 7.0f);
  // The template has the colour flag too, but it hangs under Templates and is therefore passed
  // over.
  EXPECT_EQ(templ->Stroke()->Color(), 0xFF000000u);
}

TEST(Canvas, Clear_Should_EmptyDocumentAndKeepTemplatesAndScripts) {
  auto canvas = NewCanvas();
  auto* frame = AddFrame(*canvas, 0, 0, 100, 100);
  auto* child = new TVEKShape(canvas.get());
  child->SetParent(frame);
  auto* templ = new TVEKShape(canvas.get());
  templ->SetParent(canvas->Templates());
  // Remembered before clearing, so that the lookup at the end can prove the same template object
  // is still registered under its name.
  const QString templName = templ->Name();
  canvas->CustomScripts()->Add(QStringLiteral("alert(1)"));
  canvas->CSS()->Add(QStringLiteral("p { color:red }"));
  canvas->SetBackgroundColor(0xFF000000);
  canvas->SetBackgroundMode(TVEKCanvas::TBackgroundMode::Tile);
  canvas->SetBackgroundImageName(QStringLiteral("bg.png"));
  canvas->BackgroundImageData()->Write("abc", 3);
  canvas->RegisterImage(canvas->BackgroundImageData(), QStringLiteral("bg.png"));
  canvas->SetTileBackgroundImage(new TBitmap());
  canvas->SetBackgroundAudioName(QStringLiteral("a.mp3"));
  canvas->BackgroundAudioData()->Write("xyz", 3);
  // Language survives Clear while JPEGQuality, in the same configuration object, returns to its
  // default of 95.
  canvas->Config()->Language = QStringLiteral("fr");
  canvas->Config()->JPEGQuality = 10;
  canvas->ColorScheme()->BodySize = 20;
  canvas->SetFrameAlign(TVEKFrameAlign::fmGrid);

  canvas->Clear();

  EXPECT_EQ(canvas->ControlsCount(), 0);
  EXPECT_TRUE(canvas->Frames().isEmpty());
  EXPECT_TRUE(canvas->Images().isEmpty());
  EXPECT_EQ(canvas->BackgroundColor(), 0xFFFFFFFFu);
  EXPECT_TRUE(canvas->BackgroundImageName().isEmpty());
  EXPECT_EQ(canvas->BackgroundImageData()->Size(), 0);
  EXPECT_EQ(canvas->TileBackgroundImage(), nullptr);
  EXPECT_TRUE(canvas->BackgroundAudioName().isEmpty());
  EXPECT_EQ(canvas->BackgroundAudioData()->Size(), 0);
  EXPECT_EQ(canvas->CSS()->Text(), BuiltInDocumentCSS());
  EXPECT_EQ(canvas->Config()->JPEGQuality, 95);
  EXPECT_EQ(canvas->Config()->Language, QStringLiteral("fr"));
  EXPECT_EQ(canvas->ColorScheme()->BodySize, -1);
  // Kept.
  EXPECT_EQ(canvas->BackgroundMode(), TVEKCanvas::TBackgroundMode::Tile);
  EXPECT_EQ(canvas->FrameAlign(), TVEKFrameAlign::fmGrid);
  EXPECT_EQ(canvas->CustomScripts()->Count(), 1);
  ASSERT_EQ(canvas->Templates()->ControlsCount(), 1);
  EXPECT_EQ(canvas->FindComponent(templName), templ);
}

TEST(Canvas, Destroy_Should_FreeEveryObjectWhateverItsParent) {
  auto canvas = NewCanvas();
  TGuardedPtr<TVEKObject> frame = AddFrame(*canvas, 0, 0, 100, 100);
  TGuardedPtr<TVEKObject> group = new TVEKGroup(canvas.get());
  group->SetParent(frame.Get());
  TGuardedPtr<TVEKObject> inGroup = new TVEKLine(canvas.get());
  inGroup->SetParent(group.Get());
  inGroup->SetShadow(true);
  TGuardedPtr<TVEKObject> templ = new TVEKText(canvas.get());
  templ->SetParent(canvas->Templates());
  TGuardedPtr<TVEKObject> loose = new TVEKShape(canvas.get());
  // Without a parent this shape cannot be reached through the drawing tree, so it is freed only if
  // destruction goes by ownership.
  loose->SetParent(nullptr);
  canvas.reset();
  EXPECT_FALSE(frame);
  EXPECT_FALSE(group);
  EXPECT_FALSE(inGroup);
  EXPECT_FALSE(templ);
  EXPECT_FALSE(loose);
}

namespace {

// Watches components from outside the canvas: hears which of them went.
class TWatcher : public TComponent {
 public:
  // The addresses are kept for comparison only; the objects behind them are being destroyed and
  // must not be dereferenced.
  std::vector<TComponent*> Gone;

 protected:
  void Notification(TComponent* c, TOperation op) override {
    if (op == TOperation::opRemove) Gone.push_back(c);
  }
};

// Records the areas reported to it.
class TRectScene : public IScene {
 public:
  std::vector<TRectF> Rects;
  void AddUpdateRect(const TRectF& r) override { Rects.push_back(r); }
};

// Walks ownership instead of parentage, so templates and objects without a parent are collected
// too. Guarded pointers turn null when their object dies, which makes them safe to test after the
// canvas is gone.
void CollectOwned(TComponent& owner, std::vector<TGuardedPtr<TComponent>>& all) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    all.emplace_back(owner.Components(i));
    CollectOwned(*owner.Components(i), all);
  }
}

}  // namespace

// Whether alone or shown by a host, a canvas going frees every object once, tells the watchers outside
// it, leaves the queue of objects to free, and lets the host repaint what it showed.
TEST(Canvas, Destroy_Should_TellWhatLivesOnAndFreeNestedObjectsOnce) {
  for (const bool hosted : {false, true}) {
    SCOPED_TRACE(hosted ? "hosted" : "alone");
    // Declared before the canvas so that it outlives it: the canvas still reports areas to the
    // scene while being destroyed.
    TRectScene scene;
    auto canvas = NewCanvas();
    if (hosted) canvas->SetScene(&scene);
    TVEKFrame* frame = AddFrame(*canvas, 0, 0, 100, 100);
    frame->SetName(QStringLiteral("First"));
    auto* outer = new TVEKGroup(canvas.get());
    outer->SetParent(frame);
    auto* inner = new TVEKGroup(canvas.get());
    inner->SetParent(outer);
    auto* line = new TVEKLine(canvas.get());
    line->SetParent(inner);
    line->SetBounds(900, 700, 40, 30);  // far outside the canvas
    line->SetShadow(true);
    auto* text = new TVEKText(canvas.get());
    text->SetParent(outer);
    auto* nested = AddFrame(*canvas, 10, 10, 20, 20);
    nested->SetParent(inner);
    auto* templ = new TVEKText(canvas.get());
    templ->SetParent(canvas->Templates());
    auto* queued = new TVEKShape(canvas.get());
    queued->SetParent(inner);
    // Release queues the shape for later freeing. The canvas then destroys it first and must take
    // it off the queue, or the queue would be left with a dangling pointer.
    queued->Release();
    // Read now, because the line no longer exists when the area is compared.
    const TRectF lineArea = line->AbsoluteRect();
    std::vector<TGuardedPtr<TComponent>> all;
    CollectOwned(*canvas, all);
    TWatcher watcher;
    const std::vector<TComponent*> watched = {frame, inner, line, nested, templ};
    for (TComponent* c : watched) watcher.FreeNotification(c);
    // The queue is shared by the whole process, so the test compares a difference rather than an
    // absolute count.
    const int queuedBefore = TComponent::ReleasedCount();
    // Building the objects may already have reported areas; dropping them leaves those reported
    // during destruction.
    scene.Rects.clear();
    canvas.reset();
    for (const auto& g : all) EXPECT_FALSE(g);
    std::vector<TComponent*> gone = watcher.Gone, expected = watched;
    // The order of destruction is not part of the contract, so both lists are sorted. Since
    // duplicates stay in, an object announced twice would make the lists differ.
    std::sort(gone.begin(), gone.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(gone, expected);
    EXPECT_EQ(TComponent::ReleasedCount(), queuedBefore - 1);
    if (hosted) {
      ASSERT_FALSE(scene.Rects.empty());
      // Several areas may be reported, so their union is what has to cover the line, which lies
      // far outside the 400 by 300 canvas.
      TRectF shown = scene.Rects[0];
      for (const TRectF& r : scene.Rects) shown = UnionRect(shown, r);
      EXPECT_TRUE(shown.Left <= lineArea.Left && shown.Top <= lineArea.Top && shown.Right >= lineArea.Right &&
                  shown.Bottom >= lineArea.Bottom);
    }
  }
}

TEST(Canvas, GetChildObjectsByClass_Should_StopAtMatches) {
  auto canvas = NewCanvas();
  auto* g = new TVEKGroup(canvas.get());
  auto* inner = new TVEKGroup(canvas.get());
  inner->SetParent(g);
  auto* text = new TVEKText(canvas.get());
  auto* table = new TVEKTable(canvas.get());
  table->SetParent(g);
  QList<TVEKText*> texts;
  canvas->GetChildObjectsByClass(texts);
  // A table counts as a text object as well. It comes first although it was created later, because
  // the walk finishes the group's children before moving on to the next top-level object.
  EXPECT_EQ(texts, (QList<TVEKText*>{table, text}));
  QList<TVEKGroup*> groups;
  canvas->GetChildObjectsByClass(groups);
  // The inner group is missing since the search does not look inside an object that already
  // matched.
  EXPECT_EQ(groups, (QList<TVEKGroup*>{g}));
}

}  // namespace
