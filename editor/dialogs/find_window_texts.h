#pragma once

// The find window's texts (context "Find").

#include <QString>

QString SFindCaption();        // "Find Element"
QString SFindRename();         // "Rename Element"
QString SFindDelete();         // "Delete Element"
QString SFindAskDelete();      // "Delete selected elements?"
QString SFindInvisible();      // " (invisible)"
QString SFindIdNoLetter();     // an element ID that does not start with a letter
QString SFindIdReserved();     // an element ID with the reserved prefix
// The element ID name is already another element's.
QString SFindIdTaken(const QString& name);
