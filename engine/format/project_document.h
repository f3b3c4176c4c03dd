#pragma once

// The project document "image.xml" around its object elements: the root element "canvas" with the
// canvas's size and background (or, in a copy of objects, where the copied objects sat), the document
// settings ("config", "playervariables", the "colors" and "main" styles, the "afterinit" script) and the
// "frames" list. The project reader and writer call these in the order of the document:
//
//   canvas version, root attributes         WriteDocumentVersion, WriteCanvasRootAttributes or
//                                             WriteCopyRootAttributes
//     config, playervariables, style, script  WriteDocumentSettings
//     objects, templates                      TObjectElementWriter (engine/format/object_elements.h)
//     frames                                  WriteFrameList
//
// Readers match names without regard to case and take defaults for what is missing or does not read.

#include "engine/format/object_elements.h"
#include "platform/geometry.h"
#include "platform/types.h"

#include <QList>
#include <QString>

namespace pugi {
class xml_node;
}

class TStringList;
class TVEKBase;
class TVEKCanvas;
class TVEKCanvasColorScheme;
class TVEKObject;

// The version this writer writes, and what a document without one is taken for.
inline constexpr Integer kDocumentVersion = 200;
// Bounds of a project document read from outside (XmlParse): far beyond any real drawing, short of what
// would exhaust memory as objects.
inline constexpr int kProjectXmlMaxDepth = 256;
inline constexpr int kProjectXmlMaxElements = 250000;

// The identity of an object (or canvas) in a copy: unique within the run that wrote it, never equal to one
// of another run; readers only compare identities.
Int64 ObjectIdentity(const TVEKBase* AObject);

// ---- root element

void WriteDocumentVersion(const pugi::xml_node& Root);
Integer ReadDocumentVersion(const pugi::xml_node& Root);

// A whole project: size, frame layout and background. The background picture and audio are stored under
// the names ImageName gives (unset: the names the canvas keeps); without bytes they are not written.
void WriteCanvasRootAttributes(const pugi::xml_node& Root, const TVEKCanvas& Canvas, const TImageNameEvent& ImageName);

// The names of the background picture and audio a document names, reduced to their file-name part; the
// reader fetches and registers them.
struct TCanvasRootNames {
  QString BackgroundImage;
  QString BackgroundAudio;
};
// Reads size, frame layout and background colour into the canvas, and with ReadBackground the other
// background values; without it only the picture's name is looked at (so a reader can tell that one was
// left out).
TCanvasRootNames ReadCanvasRootAttributes(const pugi::xml_node& Root, TVEKCanvas& Canvas, bool ReadBackground);

// Where copied objects sat: their canvas, the parent of the first one (0: the canvas itself) with its
// total scale, top-left corner in canvas coordinates and total rotation, and the first object.
struct TCopyPlacement {
  Int64 CanvasID = 0;
  Int64 ParentID = 0;
  Int64 ObjectID = 0;
  Single ParentScale = 1;
  TPointF ParentOffset;
  Single ParentRotation = 0;
};
// The placement of a copy whose first object is FirstObject.
TCopyPlacement CopyPlacementOf(const TVEKCanvas& Canvas, const TVEKObject& FirstObject);
void WriteCopyRootAttributes(const pugi::xml_node& Root, const TCopyPlacement& Placement);
TCopyPlacement ReadCopyRootAttributes(const pugi::xml_node& Root);

// ---- document settings

void WriteDocumentSettings(const pugi::xml_node& Root, const TVEKCanvas& Canvas);
// Reads the first "config" and "playervariables" below Root, then every "style" and "script" in document
// order (a later "colors" style over an earlier one). Settings that make no sense after reading take
// their defaults (an animation duration of 0 or less 1, a frame duration 4, JPEG quality 95, page scale
// 100), also without "config". In documents before version 102 a white body or heading colour means
// "not set".
void ReadDocumentSettings(const pugi::xml_node& Root, TVEKCanvas& Canvas, Integer Version);

// The colour scheme as the "colors" style element of a document, added below Parent; and read back from
// such an element (Element itself), as ReadDocumentSettings reads it.
void WriteColorSchemeElement(const pugi::xml_node& Parent, const TVEKCanvasColorScheme& Scheme);
void ReadColorSchemeElement(const pugi::xml_node& Element, TVEKCanvasColorScheme& Scheme);

// ---- frames list

// One "frame" per entry of the canvas's frames list, with its position in the list; with Objects (a copy)
// only the frames among them.
void WriteFrameList(const pugi::xml_node& Root, const TVEKCanvas& Canvas, const QList<TVEKObject*>* Objects = nullptr);
// Makes the objects the first "frames" element names (through the names the objects were given,
// ObjectNameConversionList) the canvas's frames, in its order; only the first without AllFrames, none
// with NoFrames. An object that is no frame is wrapped into a new frame that takes its place, position,
// size, scale and rotation.
void ReadFrameList(const pugi::xml_node& Root, TVEKCanvas& Canvas, const TStringList& ObjectNameConversionList,
                   TReadProps Props);
void ReadFrameList(const pugi::xml_node& Root, TVEKCanvas& Canvas, const TNameConversions& NameConversions,
                   TReadProps Props);
