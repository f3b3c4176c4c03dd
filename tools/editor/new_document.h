#pragma once

// What the editor's documents start from, without a window: the default style sheet, which files it opens,
// the name of a new picture, the first frame of a new canvas and the picture placed in a frame.

#include <QString>

class TStream;
class TVEKCanvas;
class TVEKFrame;
class TVEKImage;

// The editor's default style sheet for every canvas it creates or opens.
QString EditorDocumentCSS();
// Whether the editor opens a file of that name (its extension: projects, SVG, bitmaps, legacy images).
bool AcceptFileName(const QString& AFilename);
// "Untitled" with the settings' default save extension (without settings, the plain name).
QString DefaultDocumentName();
// The extension its first bytes give a picture stream (".gif", ".jpg", else ".png"); the stream ends
// rewound.
QString GetImageFileExt(TStream& AStream);
// A new frame on the canvas at (X, Y) of that size, uniquely named, placed after frame AInsertAfter (-1:
// last); it takes the position mode and animation speed of the frame before it.
TVEKFrame* AddFrame(TVEKCanvas* ACanvas, int AInsertAfter, float X, float Y, float AWidth, float AHeight);
// A picture in the frame, named from ANameBase, loaded from AStream (AImageFileName "*" names it after
// the picture); AFitMode 1 centres it fitted into the frame, 2 and 3 at the top left, 4 at the top right;
// AFillFrame covers the frame, cut to its proportions. Without a picture it is a placeholder.
TVEKImage* AddFrameImage(TVEKFrame* AFrame, const QString& ANameBase, const QString& AImageFileName, TStream* AStream,
                         int AFitMode, bool AFillFrame, const QString& AObjectType);
