#pragma once

// The texts the main window shows, each made in one place and translated when read (context "TfrmMAIN").

#include <QString>

QString SAppTitle();              // Zorbix (window title and the notification-area tip)
QString SFormatPainterHint();     // Format Painter ... double-click Format Painter
QString SAnimateHint();           // Animate ... mouse-over animations to objects
QString SMinimizedTitle();        // Zorbix is now minimized
QString SMinimizedText();         // Right-click the Zorbix icon to bring it back to the screen.
QString SSettingsNotSaved(const QString& file, const QString& reason);  // The settings could not be saved ...
