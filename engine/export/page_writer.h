#pragma once

// Rules of the HTML player page that stand apart from the exporter's state (the page itself is written by
// TVEKExporter::SaveToStream, exporter.h).

#include "platform/geometry.h"
#include "platform/types.h"

#include <QString>

// The size the background picture is exported at: its own, made smaller by a tenth at a time until it
// holds no more than 32,000,000 pixels.
TPoint FlattenedBackgroundSize(Integer AWidth, Integer AHeight);
// The address of the folder that holds the page, from the document's page address: its last part cut
// when it names the page file (any case), ending with "/".
QString MetaBaseAddress(const QString& AMetaURL, const QString& APageFile);
