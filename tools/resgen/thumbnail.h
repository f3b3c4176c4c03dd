#pragma once

// Thumbnails as the gallery shows them: the object's painted rectangle (effects included) fitted into a
// square, aspect kept and centred, on a transparent background.

#include <QImage>

class TVEKObject;

QImage RenderThumbnail(TVEKObject& Obj, int Size);
