#pragma once

// "Add to Favorites", "Set Format as Default" and "Manage Favorites and Defaults": copies of the selected
// objects in the gallery's favourites canvas (a default format is such a copy under its class's default
// name), saved to the favourites file, which can also be edited as a picture of its own.

#include <QObject>

#include <functional>

class QMenu;
class QPushButton;
class QWidget;
class TFrmPopup;
class TMemoryStream;
class TfrmVIEW;

// What the favourites need of the window.
struct TFavoritesHost {
  std::function<TfrmVIEW*()> CurrentView;
  // The insert gallery, which holds the favourites canvas; nullptr before the window made it.
  std::function<TFrmPopup*()> Gallery;
  // Makes the tab that shows the file current; false when no tab shows it.
  std::function<bool(const QString& fileName)> SelectTabOf;
  // Opens the file in a new tab, kept out of "Open Recent".
  std::function<void(const QString& fileName)> OpenFile;
  // Runs on the written copy before the favourites read it.
  std::function<void(TMemoryStream& copy)> OnCopy;
};

class TMainFavorites : public QObject {
 public:
  // The commands and the menu item are children of Window (it finds them by name).
  TMainFavorites(QWidget* window, TFavoritesHost host);

  // actAddToFavorites and actSetAsDefault in the window's command table.
  void RegisterActions();
  // The File menu's "Manage Favorites and Defaults" (mnuFileFavorites).
  void AddManageItem(QMenu* menu);
  // The gallery's manage button opens the favourites file while favourites are listed.
  void ConnectManageButton(QPushButton* button);
  void DisconnectManageButton(QPushButton* button);

  // The selected objects (Sender the set-as-default command: as the default formats of their kinds, after
  // the user agreed) into the favourites, which are saved; a copy that fails is reported and leaves them
  // as they were.
  void AddSelection(QObject* Sender);
  // The favourites file in a tab, its open tab when there is one. Sender: the menu item or the manage button.
  void Manage(QObject* Sender);

 private:
  QWidget* FWindow;
  TFavoritesHost FHost;
};
