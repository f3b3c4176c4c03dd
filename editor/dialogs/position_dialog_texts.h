#pragma once

// The position dialog's texts (context "Position").

#include <QString>

QString SPositionCaption();                // "Position and Size"
QString SPositionRenameCaption();          // "Rename Element"
QString SPositionObjectsSelected(int n);   // "1 object selected", "%d objects selected"
QString SPositionElementName();            // "Element Name"
QString SPositionNameNote();               // "(Use for animations and comments)"
QString SPositionDisplayNone();            // "Element is hidden by default"
QString SPositionLeft();                   // "Left"
QString SPositionTop();                    // "Top"
QString SPositionWidth();                  // "Width"
QString SPositionHeight();                 // "Height"
QString SPositionRotation();               // "Rotation Angle"
QString SPositionLockRatio();              // "Lock aspect ratio"
QString SPositionMagnetic();               // "Element is magnetic to picture frame"
QString SPositionHideOffline();            // "Element is hidden when offline"
