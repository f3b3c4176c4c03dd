#pragma once

// Object-state records: a compact binary picture of one object's state, in the packed encoding, written
// into a stream and read back into the same object or one of the same class that took its place. The undo
// stack writes one before and after every change; a flags byte at the start says which sections follow,
// so that a change records only what it touches. There is no version, no length and no class tag: a
// record can be read only into an object of the class it was written from.
//
// Sections, in record order when their bit is set (All sets every one and also PictureData):
//   Geometry  parent, position in canvas coordinates, size, scale, rotation, paint order, frame slot,
//             display flags, then the geometry blocks of the classes (object_state_classes.cpp)
//   Shadow    opacity and shadow
//   Stroke    the stroke
//   Meta      role, frame settings, link and animation items
//   ClassData the class blocks; pictures and picture fills carry their encoded bytes only with
//             PictureData (SVG pictures and audio always carry theirs)
//
// The canvas has no record: for it nothing is written, not even the flags byte, and nothing is read.

#include "platform/types.h"

class TComponent;
class TStream;

namespace TObjectStateFlags {
inline constexpr Byte Geometry = 0x01;
inline constexpr Byte Stroke = 0x02;
inline constexpr Byte Shadow = 0x08;
inline constexpr Byte ClassData = 0x10;
inline constexpr Byte Meta = 0x20;
inline constexpr Byte PictureData = 0x40;
inline constexpr Byte All = 0x80;

// Whether the flags ask for the section (All asks for every one).
constexpr bool Has(Byte Flags, Byte Section) { return (Flags & (All | Section)) != 0; }
}  // namespace TObjectStateFlags

// Appends the record of AObject (a drawing object, or the canvas, which writes nothing) at the stream's
// position. Write errors reach the caller.
void WriteObjectState(TStream& AStream, const TComponent* AObject, Byte AFlags);

// Reads one record at the stream's position and applies it to AObject, section by section. A record that
// ends early, or whose strings or blobs claim more bytes than are left, raises EReadError at that field;
// what came before it has been applied.
void ReadObjectState(TStream& AStream, TComponent* AObject);
