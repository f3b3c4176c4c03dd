#include "editor/dialogs/insert_gallery_texts.h"

#include "platform/resource_strings.h"

QString SGalleryBasicShapes() { return ZB_RESSTR("Popup", "Basic Shapes"); }
QString SGalleryCallouts() { return ZB_RESSTR("Popup", "Callouts"); }
QString SGalleryMarkers() { return ZB_RESSTR("Popup", "Markers and Spotlights"); }
QString SGalleryLines() { return ZB_RESSTR("Popup", "Lines and Arrows"); }
QString SGallerySteps() { return ZB_RESSTR("Popup", "Numbering Steps"); }
QString SGalleryPaper() { return ZB_RESSTR("Popup", "Paper Edges"); }
QString SGallerySymbols() { return ZB_RESSTR("Popup", "Symbols"); }
QString SGalleryFlowchart() { return ZB_RESSTR("Popup", "Flowchart"); }

QString SNoFavoritesInfo() {
  return ZB_RESSTR("Popup",
                   "No favorites in this list. To add a favorite, select an element on the canvas, then click \"Edit > "
                   "Add to Favorites\". Click this label for additional help.");
}

QString SManageFavorites() { return ZB_RESSTR("Popup", "Manage Favorites and Defaults"); }

QString SFavoritesKept(const QString& fileName) {
  return ZB_RESSTR("Popup",
                   "The favorites file \"%1\" could not be read completely. It is left as it is, and favorites are not "
                   "saved until it reads again.")
      .arg(fileName);
}

QString SFavoritesNotSaved(const QString& fileName) {
  return ZB_RESSTR("Popup", "The favorites could not be saved to \"%1\". The file there is unchanged.").arg(fileName);
}
