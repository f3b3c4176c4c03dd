// "Add to Favorites", "Set Format as Default" and "Manage Favorites and Defaults": copies of the selected
// objects in the gallery's favourites canvas (a default format is such a copy under its class's default
// name), saved to the favourites file, which can also be edited as a picture of its own.

#include "tools/editor/favorites.h"

#include "editor/dialogs/insert_gallery.h"
#include "editor/editing/document_view.h"
#include "editor/editing/selection.h"
#include "editor/shell/dialog_seams.h"
#include "engine/format/project_reader.h"
#include "engine/format/project_writer.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/exception.h"
#include "platform/guarded.h"
#include "platform/stream.h"
#include "tools/editor/favorites_messages.h"
#include "tools/editor/insert_formats.h"
#include "tools/editor/insert_messages.h"
#include "tools/editor/window_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <exception>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }

// The lowest bottom edge among the favourites canvas's children: a new entry goes below all of them.
Single BelowEntries(const TVEKCanvas& favorites) {
  Single y = 0;
  for (int i = 0; i < favorites.ControlsCount(); ++i)
    if (const auto* o = dynamic_cast<const TVEKObject*>(favorites.Controls(i)))
      y = std::max(y, o->Position().Y + o->Height());
  return y;
}

}  // namespace

TMainFavorites::TMainFavorites(QWidget* window, TFavoritesHost host) : QObject(window), FWindow(window), FHost(std::move(host)) {}

void TMainFavorites::RegisterActions() {
  AddWindowCommand(FWindow, QStringLiteral("actAddToFavorites"), Tr(QT_TRANSLATE_NOOP("TfrmMAIN", "Add to Favorites")), QString(),
                   std::nullopt, [this](QAction* action) { AddSelection(action); });
  AddWindowCommand(FWindow, QStringLiteral("actSetAsDefault"), Tr(QT_TRANSLATE_NOOP("TfrmMAIN", "Set Format as Default")),
                   Tr(QT_TRANSLATE_NOOP("TfrmMAIN", "Set current object format as default for new objects")), std::nullopt,
                   [this](QAction* action) { AddSelection(action); });
}

void TMainFavorites::AddManageItem(QMenu* menu) {
  QAction* item = menu->addAction(Tr("Manage Fa&vorites and Defaults"));
  item->setObjectName(QStringLiteral("mnuFileFavorites"));
  ConnectGuarded(item, &QAction::triggered, this, [this, item] { Manage(item); });
}

void TMainFavorites::ConnectManageButton(QPushButton* button) {
  ConnectGuarded(button, &QPushButton::clicked, this, [this, button] { Manage(button); });
}

void TMainFavorites::DisconnectManageButton(QPushButton* button) {
  disconnect(button, &QPushButton::clicked, this, nullptr);
}

void TMainFavorites::AddSelection(QObject* Sender) {
  TFrmPopup* gallery = FHost.Gallery();
  if (!gallery || !gallery->FavCanvas()) return;
  gallery->HidePopup();
  const bool asDefault = Sender && Sender == WindowCommand(FWindow, QStringLiteral("actSetAsDefault"));
  if (asDefault && MessageDlg(SSetAsDefaultQuestion(), TMsgDlgType::Confirmation, mb::Yes | mb::No) != mr::Yes) return;
  TfrmVIEW* view = FHost.CurrentView();
  if (!view) return;
  TVEKCanvas* favorites = gallery->FavCanvas();
  const QList<TVEKObject*> objects = asDefault ? view->Selector->SelectedObjects() : view->Selector->Objects();

  // The copy goes through the project format, as the clipboard's does; failing, it leaves the favourites
  // (and the defaults stored there) as they were.
  QList<TVEKObject*> pasted;
  QString failure;  // why nothing came of a copy, when the reader says
  try {
    if (!objects.isEmpty()) {
      const Single y = BelowEntries(*favorites);
      TMemoryStream stream;
      TVEKWriter writer(view->CNV);
      if (writer.SaveToStream(stream, &objects)) {
        if (FHost.OnCopy) FHost.OnCopy(stream);
        stream.SetPosition(0);
        TVEKReader reader(favorites);
        bool sameView = false;
        Int64 parentId = 0, objectId = 0;
        Single parentScale = 1, parentRotation = 0;
        TPointF parentOffset;
        if (!reader.LoadFromStream(stream, sameView, parentId, objectId, parentScale, parentRotation, parentOffset,
                                   &pasted))
          failure = reader.LastError();
      }
      if (pasted.isEmpty()) {
        MessageDlg(SFavoritesNotAdded(failure), TMsgDlgType::Error, mb::OK);
      } else {
        // The first copy at the left edge below the entries; the others keep their places beside it.
        const TPointF first = pasted.first()->Position();
        const TPointF delta(-first.X, y - first.Y);
        for (TVEKObject* o : pasted) o->SetPosition(TPointF(o->Position().X + delta.X, o->Position().Y + delta.Y));
        pasted.first()->BringToFront();
      }
    }
    if (asDefault && !pasted.isEmpty()) {
      // The old defaults of the copies' kinds go only now that their replacements are stored.
      QSet<QString> names;
      for (const TVEKObject* o : pasted) names.insert(GetDefaultStyleName(o).toUpper());
      for (const QString& name : names) {
        auto* old = dynamic_cast<TVEKObject*>(favorites->FindComponent(name));
        if (old && !pasted.contains(old)) delete old;
      }
      for (TVEKObject* o : pasted) {
        // Two copies of one kind: the second keeps the name the reader gave it.
        try {
          o->SetName(GetDefaultStyleName(o));
        } catch (const Exception&) {
        }
      }
    }
  } catch (const Exception& e) {
    MessageDlg(SFavoritesNotAdded(e.Message()), TMsgDlgType::Error, mb::OK);
  } catch (const std::exception& e) {
    MessageDlg(SFavoritesNotAdded(QString::fromUtf8(e.what())), TMsgDlgType::Error, mb::OK);
  }
  gallery->UpdateFavorites();
  gallery->SaveFavorites();
  if (auto* button = FWindow->findChild<QToolButton*>(QStringLiteral("btnInsertFav"))) button->setEnabled(true);
}

void TMainFavorites::Manage(QObject* Sender) {
  TFrmPopup* gallery = FHost.Gallery();
  if (!gallery) return;
  // The gallery connects its button again each time it opens the favourites.
  if (Sender && Sender == gallery->btnManageFavorites) DisconnectManageButton(gallery->btnManageFavorites);
  QCoreApplication::processEvents();
  const QString file = gallery->FavFile();
  if (file.isEmpty() || FHost.SelectTabOf(file)) return;
  FHost.OpenFile(file);
  gallery->HidePopup();
}
