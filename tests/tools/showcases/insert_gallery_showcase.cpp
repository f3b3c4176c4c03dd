// The insert gallery open under a toolbar button with one group collapsed, and the favourites empty and
// filled with copies of gallery objects.

#include "editor/dialogs/insert_gallery.h"
#include "editor/shell/userdata.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/stream.h"
#include "showcase.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Settings of their own, so that no user's favourites or collapsed groups show.
void OwnSettings() {
  // Static, so the directory outlives each call and is removed at program exit. Later calls share
  // the directory but get a fresh settings object.
  static QTemporaryDir dir;
  // Set before the settings object is made, so that anything looking up the configuration
  // directory through the environment also lands in the temporary one.
  qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
  Userdata = std::make_unique<TUserdata>(dir.path() + QStringLiteral("/Zorbix"));
}

// Lightness runs from 0 to 255, so a window colour below the middle counts as dark: 240 gives
// false, 40 gives true.
bool DarkPalette() { return QApplication::palette().color(QPalette::Window).lightness() < 128; }

// 0 shows the shapes with a collapsed group, 1 the empty favourites, 2 the filled ones.
QWidget* MakeGallery(std::vector<QWidget*>& popups, int which) {
  OwnSettings();
  // After OwnSettings, which replaces the settings object, and before the popup is created.
  if (which == 0) Userdata->ShapeGalleriesHidden = QStringLiteral("lbShapePaper,");
  auto* form = new QWidget;
  form->setWindowTitle(QStringLiteral("Insert gallery"));
  form->resize(420, 80);
  auto* button = new QToolButton(form);
  button->setText(which == 0 ? QStringLiteral("Shape") : QStringLiteral("Favorites"));
  button->setGeometry(10, 10, 80, 40);
  auto* popup = new TFrmPopup(form);
  popup->LoadResources(DarkPalette());
  if (which == 2) {
    // Copies of a few gallery objects, as "Add to Favorites" makes them.
    QList<TVEKObject*> chosen;
    for (const char* name : {"basicShape03", "Callout02", "Line04", "Step07", "arrow_a5", "xmarker_a3", "fc04Decision"})
      if (auto* o = dynamic_cast<TVEKObject*>(popup->ResCanvas()->FindComponent(QString::fromLatin1(name))))
        chosen << o;
    TMemoryStream copy;
    TVEKWriter writer(popup->ResCanvas());
    if (writer.SaveToStream(copy, &chosen)) {
      // Writing leaves the stream at its end, so it is rewound before the reader starts. The
      // reader creates separate objects on the favourites canvas; the gallery's own stay where
      // they are.
      copy.SetPosition(0);
      TVEKReader reader(popup->FavCanvas());
      bool sameView = false;
      Int64 parentId = 0, objectId = 0;
      Single scale = 1, rotation = 0;
      TPointF offset;
      QList<TVEKObject*> made;
      reader.LoadFromStream(copy, sameView, parentId, objectId, scale, rotation, offset, &made);
    }
    popup->UpdateFavorites();
  }
  // The form is shown first, because the popup is placed by the button's position on the screen.
  form->show();
  popup->ShowPopup(button, which == 0 ? popup->PnlShapes : popup->PnlFavorites);
  popups.push_back(popup->PopupControl);
  return form;
}

const TShowcaseRegistration kGallery(QStringLiteral("insert_gallery"),
                                     [](std::vector<QWidget*>& p) { return MakeGallery(p, 0); });
const TShowcaseRegistration kFavoritesEmpty(QStringLiteral("favorites_empty"),
                                            [](std::vector<QWidget*>& p) { return MakeGallery(p, 1); });
const TShowcaseRegistration kFavorites(QStringLiteral("favorites"),
                                       [](std::vector<QWidget*>& p) { return MakeGallery(p, 2); });

}  // namespace
