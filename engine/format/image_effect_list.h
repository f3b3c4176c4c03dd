#pragma once

// The image-effect list: a picture's effect regions in the packed encoding. It closes a picture's
// object-state record and is, on its own, the content of the image editor's image-effects clipboard
// format. Layout: a 32-bit tag chosen by the writer's caller, the item count, then per item the kind
// (byte), the region (left, top, right, bottom as 4 int32), the shape (byte), the three values, the
// outline width and the outline colour (5 int32): 38 bytes an item, 8 + 38 x count in all.

#include "platform/types.h"

#include <QList>

class TComponent;
class TStream;
class TVEKImageEffect;

inline constexpr Int64 kImageEffectItemSize = 38;

// Appends the list at the stream's position.
void WriteImageEffects(TStream& AStream, const QList<TVEKImageEffect*>& AList, Integer ATag);

// Reads a list at the stream's position, appends a new item for each complete one to AList (the caller
// owns them) and returns the tag through ATag. A count below 1 reads no item; a count larger than the
// bytes left allows reads the complete items and stops there, without error, leaving the stream after
// the last of them. A kind or shape outside its enumeration reads as the first one. A stream too short
// for the tag and the count raises EReadError.
void ReadImageEffects(TStream& AStream, QList<TVEKImageEffect*>& AList, Integer& ATag);

// The tag the image editor writes with a picture's regions on the clipboard, to recognise a paste back
// into the same picture: a token drawn at random for each picture object the first time it is asked for,
// the same for that object as long as it lives, and never derived from its address.
Integer ImageEffectsToken(const TComponent* APicture);
