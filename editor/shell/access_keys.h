#pragma once

// Access keys for the captions of a window: every button, check box, radio button, tab and label with a
// buddy that has none gets one of its own letters that no other caption there uses, so the window works
// from the keyboard alone in any language. Captions that already carry a key keep it; the shortest
// captions choose first, a word's first letter before the others.

#include <QChar>
#include <QString>

class QObject;
class QWidget;

// The key a caption carries ("&Save" gives 's', "&&" is a plain ampersand), or a null character.
QChar AccessKeyOf(const QString& text);

void GiveAccessKeys(QWidget* window);

// Gives each dialog its keys as it shows (again on each show: captions set in between get theirs too).
// The filter belongs to owner.
void GiveDialogsAccessKeys(QObject* owner);
