#pragma once

// The padlock of the aspect-ratio lock buttons, drawn in the palette's text colour: closed when the
// button is pressed, open otherwise.

#include <QIcon>

class QWidget;

QIcon LockRatioIcon(const QWidget* button);
