#pragma once

// The texts of the favourites commands (context "TfrmMAIN").

#include <QString>

// Asked before the selection's format becomes the default for new objects.
QString SSetAsDefaultQuestion();
// Shown when the selection could not be copied into the favourites, with the reason when there is one.
QString SFavoritesNotAdded(const QString& reason);
