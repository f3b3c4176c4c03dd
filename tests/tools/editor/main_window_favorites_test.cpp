// The favourites commands in a real window: copies of the selection added to the favourites canvas and its
// file, default formats replacing the earlier ones of their kind and serving the next insertion, and the
// favourites file opened as a picture once.
#include "tools/editor/main_window.h"
#include "tools/editor/insert.h"
#include "tools/editor/window_test_support.h"

#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/thumbnail_grid.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/userdata.h"
#include "engine/format/project_reader.h"
#include "engine/model/callout.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/shapes.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QString kQuestion = QStringLiteral(
    "Do you want to set the format of the currently selected object(s) as default for new objects?\r\n\r\n"
    "Note: When inserting additional objects of the same type, the new objects automatically pick up the format of "
    "their last sibling. The default format applies to empty Zorbix images, when you start adding objects.");

class FavoritesTest : public TEmptyPictureTest {
 protected:
  TFrmPopup& Gallery() { return *W->FrmPopup(); }
  TVEKCanvas& Favorites() { return *Gallery().FavCanvas(); }
  TVEKObject* Frame(TfrmVIEW* view) { return view->CNV->Frames().first(); }

  TVEKShape* Rect(TControl* parent, const QString& name, const TRectF& r, TAlphaColor fill) {
    auto* s = AddObject<TVEKShape>(parent, name, r);
    s->SetShape(new TRectangle());
    s->SetFillType(TVEKCustomShape::TFillType::Color);
    s->SetFillColor(fill);
    return s;
  }
  void Select(const QList<TVEKObject*>& objects) {
    View->Selector->ClearSelection(true);
    for (TVEKObject* o : objects) View->Selector->AddOrRemoveObject(o, false);
  }
  // Runs the command as the menu does; for "Set Format as Default" the question gets Answer.
  void Run(const char* action, int Answer = mr::Yes) {
    QAction* a = W->Action(QString::fromLatin1(action));
    ASSERT_TRUE(a->isEnabled()) << action;
    TScriptedResponder responder;
    responder.AnswerMessage(Answer);
    a->trigger();
    Asked = responder.Messages;
  }
  QStringList FavoriteNames() {
    QStringList names;
    for (int i = 0; i < Favorites().ControlsCount(); ++i) names << Favorites().Controls(i)->Name();
    return names;
  }
  // What the favourites file holds, read by a canvas of its own.
  QStringList NamesInFile() {
    TVEKCanvas canvas(nullptr);
    TVEKReader reader(&canvas);
    if (!reader.LoadFromFile(Gallery().FavFile(), true)) return {QStringLiteral("<unreadable>")};
    QStringList names;
    for (int i = 0; i < canvas.ControlsCount(); ++i) names << canvas.Controls(i)->Name();
    return names;
  }
  QTabWidget* Tabs() { return W->findChild<QTabWidget*>(QStringLiteral("tabWorkarea")); }

  std::vector<TScriptedResponder::TMessage> Asked;
};

TEST_F(FavoritesTest, SetAsDefault_AsksFirst_ReplacesTheEarlierShapeDefault_AndTheNextShapeTakesIt) {
  Rect(&Favorites(), QStringLiteral("DEFAULTSTYLE_ZORBIX_SHAPE"), TRectF(0, 0, 40, 40), TAlphaColors::Red);
  TVEKShape* chosen = Rect(Frame(View), QStringLiteral("Chosen"), TRectF(30, 40, 130, 90), TAlphaColors::Blue);
  chosen->SetShadow(true);
  Select({chosen});

  // Any answer but Yes stores nothing.
  for (int answer : {int(mr::No), int(mr::Cancel)}) {
    Run("actSetAsDefault", answer);
    EXPECT_EQ(FavoriteNames(), QStringList{QStringLiteral("DEFAULTSTYLE_ZORBIX_SHAPE")});
    EXPECT_FALSE(QFileInfo::exists(Gallery().FavFile()));
  }
  Run("actSetAsDefault");
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Text, kQuestion);
  EXPECT_EQ(Asked[0].Buttons, uint32_t(mb::Yes | mb::No));
  EXPECT_EQ(FavoriteNames(), QStringList{QStringLiteral("DEFAULTSTYLE_ZORBIX_SHAPE")});
  auto* stored = dynamic_cast<TVEKShape*>(W->Insertion().FindDefaultFormat(chosen));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetFillColor(), TAlphaColors::Blue);
  EXPECT_NE(stored, chosen);
  EXPECT_EQ(chosen->Name(), QStringLiteral("Chosen"));  // the document keeps its object
  EXPECT_EQ(NamesInFile(), QStringList{QStringLiteral("DEFAULTSTYLE_ZORBIX_SHAPE")});
  EXPECT_EQ(Gallery().lbFavorites->Count(), 0);  // defaults are no favourites

  // A new picture: its empty frame has no sibling, so the shape takes the default.
  TfrmVIEW* other = NewPicture(true);
  ASSERT_NE(other, nullptr);
  Gallery().EnsureGallery();
  auto* source = dynamic_cast<TVEKObject*>(Gallery().ResCanvas()->FindComponent(QStringLiteral("basicShape01")));
  ASSERT_NE(source, nullptr);
  auto* shape = dynamic_cast<TVEKShape*>(W->Insertion().InsertShape(source, false, true, false));
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->GetFillColor(), TAlphaColors::Blue);
  EXPECT_TRUE(shape->Shadow());
}

TEST_F(FavoritesTest, SetAsDefault_OnStepMarkers_StoresOneDefaultPerStepType) {
  using TStep = TVEKStepCallout::TStepType;
  struct TRow {
    TStep First, Second;
    QStringList Defaults;  // the default names stored, in any order
    int Favourites;        // copies left as ordinary favourites
  };
  const TRow rows[] = {
      {TStep::StepDrop, TStep::StepRect,
       {QStringLiteral("DEFAULTSTYLE_ZORBIX_STEPCALLOUT1"), QStringLiteral("DEFAULTSTYLE_ZORBIX_STEPCALLOUT4")}, 0},
      {TStep::StepCircle, TStep::StepCircle, {QStringLiteral("DEFAULTSTYLE_ZORBIX_STEPCALLOUT3")}, 1},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Defaults.join(QLatin1Char(' ')).toStdString());
    Favorites().Clear();
    auto* a = AddObject<TVEKStepCallout>(Frame(View), QStringLiteral("StepA"), TRectF(10, 10, 50, 50));
    a->SetStepType(row.First);
    auto* b = AddObject<TVEKStepCallout>(Frame(View), QStringLiteral("StepB"), TRectF(60, 10, 100, 50));
    b->SetStepType(row.Second);
    Select({a, b});
    Run("actSetAsDefault");
    QStringList defaults;
    int favourites = 0;
    for (const QString& name : FavoriteNames()) {
      if (name.startsWith(QLatin1String("DEFAULTSTYLE_ZORBIX_"))) defaults << name;
      else ++favourites;
    }
    defaults.sort();
    EXPECT_EQ(defaults, row.Defaults);
    EXPECT_EQ(favourites, row.Favourites);
    EXPECT_EQ(Gallery().lbFavorites->Count(), row.Favourites);
    EXPECT_EQ(W->Insertion().FindDefaultFormat(a)->ClassName(), QStringLiteral("TVEKStepCallout"));
    View->Selector->ClearSelection(true);
    delete a;
    delete b;
  }
}

TEST_F(FavoritesTest, SetAsDefault_WhoseCopyCannotBeRead_KeepsTheEarlierDefaultAndSaysSo) {
  TVEKShape* earlier = Rect(&Favorites(), QStringLiteral("DEFAULTSTYLE_ZORBIX_SHAPE"), TRectF(0, 0, 40, 40),
                            TAlphaColors::Red);
  TVEKShape* chosen = Rect(Frame(View), QStringLiteral("Chosen"), TRectF(30, 40, 130, 90), TAlphaColors::Blue);
  Select({chosen});
  // The copy damaged on its way: nothing can be read from it.
  W->Options().OnFavoritesCopy = [](TMemoryStream& copy) { copy.SetSize(copy.Size() / 3); };
  Run("actSetAsDefault");
  // The question, then what failed.
  ASSERT_EQ(Asked.size(), 2u);
  EXPECT_TRUE(Asked[1].Text.startsWith(QStringLiteral("The selected objects could not be added to the favorites.")))
      << Asked[1].Text.toStdString();
  EXPECT_EQ(Asked[1].Type, TMsgDlgType::Error);
  ASSERT_EQ(W->Insertion().FindDefaultFormat(chosen), earlier);
  EXPECT_EQ(earlier->GetFillColor(), TAlphaColors::Red);
  EXPECT_EQ(FavoriteNames(), QStringList{QStringLiteral("DEFAULTSTYLE_ZORBIX_SHAPE")});
  EXPECT_EQ(NamesInFile(), QStringList{QStringLiteral("DEFAULTSTYLE_ZORBIX_SHAPE")});
  EXPECT_TRUE(W->findChild<QToolButton*>(QStringLiteral("btnInsertFav"))->isEnabled());
}

TEST_F(FavoritesTest, AddToFavorites_PutsTheCopiesBelowTheEntries_TheFirstAtTheLeftEdgeAndListedFirst) {
  Rect(&Favorites(), QStringLiteral("Old1"), TRectF(0, 0, 80, 50), TAlphaColors::Red);
  Rect(&Favorites(), QStringLiteral("Old2"), TRectF(0, 50, 60, 120), TAlphaColors::Red);
  Rect(&Favorites(), QStringLiteral("DEFAULTSTYLE_ZORBIX_TEXT"), TRectF(100, 0, 140, 30), TAlphaColors::Red);
  TVEKShape* a = Rect(Frame(View), QStringLiteral("A"), TRectF(200, 100, 260, 140), TAlphaColors::Blue);
  TVEKShape* b = Rect(Frame(View), QStringLiteral("B"), TRectF(300, 120, 330, 150), TAlphaColors::Green);
  TVEKShape* c = Rect(Frame(View), QStringLiteral("C"), TRectF(210, 200, 250, 230), TAlphaColors::Yellow);
  Select({a, b, c});
  Run("actAddToFavorites");
  EXPECT_TRUE(Asked.empty());  // no question for favourites

  ASSERT_EQ(Favorites().ControlsCount(), 6);
  auto* first = dynamic_cast<TVEKShape*>(Favorites().Controls(5));  // brought to the front
  auto* second = dynamic_cast<TVEKShape*>(Favorites().Controls(3));
  auto* third = dynamic_cast<TVEKShape*>(Favorites().Controls(4));
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->GetFillColor(), TAlphaColors::Blue);
  EXPECT_EQ(second->GetFillColor(), TAlphaColors::Green);
  EXPECT_EQ(third->GetFillColor(), TAlphaColors::Yellow);
  // The first at (0, the lowest bottom edge); the others beside it as they stood in the picture.
  ExpectAt(first, 0, 120);
  ExpectAt(second, 100, 140);
  ExpectAt(third, 10, 220);
  EXPECT_FLOAT_EQ(first->Width(), 60);
  // Named freely, none as a default; the newest first in the list; all of them in the file.
  EXPECT_EQ(Gallery().lbFavorites->Count(), 5);
  EXPECT_EQ(Gallery().lbFavorites->ListItems(0)->TagObject, first);
  EXPECT_EQ(NamesInFile(), FavoriteNames());
  for (TVEKObject* o : {a, b, c}) EXPECT_EQ(o->Parent(), Frame(View));
  EXPECT_EQ(Gallery().FavCount(), 6);
}

TEST_F(FavoritesTest, ManageFavorites_OpensTheFileOnce_AndSelectsItsTabTheSecondTime) {
  TVEKShape* a = Rect(Frame(View), QStringLiteral("A"), TRectF(20, 20, 80, 60), TAlphaColors::Blue);
  Select({a});
  Run("actAddToFavorites");
  const QString file = Gallery().FavFile();
  ASSERT_TRUE(QFileInfo::exists(file));
  const int before = W->ViewCount();
  Userdata->MRU.Clear();

  // The gallery's button, as the favourites popup wires it: it loses its handler when used.
  W->findChild<QToolButton*>(QStringLiteral("btnInsertFav"))->click();
  ASSERT_TRUE(Gallery().btnManageFavorites->isEnabled());
  Gallery().btnManageFavorites->click();
  EXPECT_FALSE(Gallery().IsPopupOpen());
  ASSERT_EQ(W->ViewCount(), before + 1);
  TfrmVIEW* fav = W->CurrentView();
  EXPECT_EQ(fav->Filename(), file);
  EXPECT_EQ(Tabs()->tabText(Tabs()->currentIndex()), QStringLiteral("Favorites.zorbx"));
  EXPECT_EQ(Userdata->MRU.Count(), 0);
  QList<TVEKObject*> shown;
  for (TVEKObject* o : ChildObjects(*fav->CNV)) shown << o;
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(fav->ScreenDPI(), 96);
  // The file as a document: the favourite commands are off.
  fav->Selector->AddOrRemoveObject(shown.first(), false);
  EXPECT_FALSE(W->Action(QStringLiteral("actAddToFavorites"))->isEnabled());
  EXPECT_FALSE(W->Action(QStringLiteral("actSetAsDefault"))->isEnabled());
  EXPECT_FALSE(W->findChild<QToolButton*>(QStringLiteral("btnInsertFav"))->isEnabled());

  // Its handler is gone: a second click brings nothing to the front.
  Tabs()->setCurrentIndex(0);
  ASSERT_NE(W->CurrentView(), fav);
  Gallery().btnManageFavorites->click();
  EXPECT_NE(W->CurrentView(), fav);
  EXPECT_EQ(W->ViewCount(), before + 1);

  // From the File menu with another tab current: the open tab comes to the front.
  QAction* menu = W->findChild<QAction*>(QStringLiteral("mnuFileFavorites"));
  ASSERT_TRUE(menu->isEnabled());
  menu->trigger();
  EXPECT_EQ(W->ViewCount(), before + 1);
  EXPECT_EQ(W->CurrentView(), fav);
}

// ---- On a real display ----

class FavoritesX11 : public FavoritesTest {};

// The favourites file open as a picture in its own tab, as a picture to look at.
TEST_F(FavoritesX11, TheFavouritesFileOpenAsATab) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
  const QString out = ScreenshotFolder(QStringLiteral("favorites_screenshots"));
  TVEKShape* a = Rect(Frame(View), QStringLiteral("Star"), TRectF(40, 40, 160, 120), TAlphaColors::Blue);
  TVEKShape* b = Rect(Frame(View), QStringLiteral("Note"), TRectF(200, 60, 300, 100), 0xFFE0A030);
  b->SetRotationAngle(20);
  Select({a, b});
  Run("actAddToFavorites");
  TVEKShape* c = Rect(Frame(View), QStringLiteral("Plain"), TRectF(60, 200, 140, 260), TAlphaColors::Green);
  Select({c});
  Run("actSetAsDefault");
  W->resize(1100, 720);
  W->show();
  ASSERT_TRUE(WaitExposedFor(*W, 300));
  W->findChild<QAction*>(QStringLiteral("mnuFileFavorites"))->trigger();
  ASSERT_TRUE(W->CurrentView()->Filename() == Gallery().FavFile());
  WaitExposedFor(*W, 500);
  EXPECT_TRUE(W->screen()->grabWindow(W->winId()).save(out + QStringLiteral("/favorites_as_tab.png")));
}

}  // namespace
