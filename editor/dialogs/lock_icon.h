#pragma once

// The padlock of the aspect-ratio lock buttons, drawn in the palette's text colour: closed when the
// button is pressed, open otherwise.

#include <QIcon>

class QAbstractButton;
class QWidget;

QIcon LockRatioIcon(const QWidget* button);
// Gives the button the padlock and keeps it in the text colour of the look in use.
void SetLockRatioIcon(QAbstractButton* button);
