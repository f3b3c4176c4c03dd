#pragma once

// The insert gallery's texts (context "Popup"; the shapes' names "GalleryShape").

#include <QString>

QString SGalleryBasicShapes();   // "Basic Shapes"
QString SGalleryCallouts();      // "Callouts"
QString SGalleryMarkers();       // "Markers and Spotlights"
QString SGalleryLines();         // "Lines and Arrows"
QString SGallerySteps();         // "Numbering Steps"
QString SGalleryPaper();         // "Paper Edges"
QString SGallerySymbols();       // "Symbols"
QString SGalleryFlowchart();     // "Flowchart"
// What a gallery object shows, by its name ("Rounded rectangle"); empty for one without a name of its own.
QString SGalleryShapeName(const QString& objectName);
QString SNoFavoritesInfo();      // what the empty favourites list says
QString SManageFavorites();      // "Manage Favorites and Defaults"
// The favourites file was not read completely and is kept as it is.
QString SFavoritesKept(const QString& fileName);
// Writing the favourites file failed; the old file is unchanged.
QString SFavoritesNotSaved(const QString& fileName);
