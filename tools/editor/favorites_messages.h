#pragma once

// The texts of the favourites commands (context "TfrmMAIN").

#include <QString>

// Asked before the selection's format becomes the default for new objects.
QString SSetAsDefaultQuestion();
