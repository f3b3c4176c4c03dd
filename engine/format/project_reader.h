#pragma once

// The project reader: fills its canvas from a project archive, either a whole project (which replaces the
// document) or a copy of objects (the clipboard, the favourites), which adds them.
//
//   TVEKReader reader(canvas);            // owned by the canvas it fills; any other owner raises
//   reader.SetReadProps({TReadProp::Animations});
//   if (!reader.LoadFromFile(path, false)) ...;
//   reader.ReadDrops();                   // what was left out, to tell the user
//
// A whole project is read into a canvas of its own and takes the place of the old document only when
// the whole read succeeded: a damaged or cancelled read leaves the canvas as it was.

#include "engine/format/object_elements.h"
#include "platform/component.h"
#include "platform/geometry.h"
#include "platform/string_list.h"
#include "platform/types.h"

#include <QList>
#include <QString>

class TStream;
namespace pugi {
class xml_document;
}
class TVEKBase;
class TVEKCanvas;
class TVEKObject;

class TVEKReader : public TComponent {
 public:
  // AOwner must be the canvas to fill: any other owner raises EInvalidOperation ("Instance of "TVEKReader"
  // not created"). Reads every frame, the animations and the background until told otherwise.
  explicit TVEKReader(TComponent* AOwner, TVEKProgressEvent AProgressEvent = nullptr);
  ~TVEKReader() override;

  QString ClassName() const override { return QStringLiteral("TVEKReader"); }

  // ---- Loading.
  // A whole project. Progress runs from 0 (objects from 10 to 80, templates to 100); cancelling at any
  // point, like any failure, gives false and keeps the old document.
  bool LoadFromStream(TStream& AStream);
  // With AResultList a copy of objects: they are read into ParentObject beside what is there, named
  // uniquely in the canvas, and the new top-level ones are appended to AResultList; the other arguments
  // return where they were copied from (SameView: from this canvas). Without a list, as the first form
  // but without the report of 0.
  bool LoadFromStream(TStream& AStream, bool& SameView, Int64& ParentID, Int64& ObjectID, Single& ParentScale,
                      Single& ParentRotation, TPointF& ParentOffset, QList<TVEKObject*>* AResultList);
  // A whole project from a file. A file that cannot be opened raises EFOpenError; one that is no
  // readable project gives false. Readonly only says how others may share the file meanwhile.
  bool LoadFromFile(const QString& AFileName, bool Readonly);

  // A one-frame document from a picture file: a picture (named ABitmapName when that is not empty) at
  // the picture's pixel size in a new frame, the canvas sized to it. A JPEG is turned upright by its EXIF
  // orientation and kept as the upright JPEG. A file that cannot be opened or decoded, or a name the
  // canvas already uses, gives false and changes nothing.
  bool LoadFromBitmap(const QString& AFileName, const QString& ABitmapName);
  // A one-frame document from an SVG file that is not one of the program's own exports: one SVG picture
  // (named after AFileName when that makes a name) at the document's size, in a new frame; ReadDrops
  // gains ForeignSVG. Bytes that are no SVG give false and change nothing but the drop.
  bool ImportSVG(TStream& AStream, const QString& AFileName);

  // ---- Standalone SVG files (defined with the SVG import in engine/export: callers link engine_export).
  // A file: our own SVG rebuilds the canvas, any other becomes one SVG picture (ImportSVG). False when the
  // file cannot be opened or read, or on any failure of the read.
  bool LoadFromSVG(const QString& AFileName);
  // Bytes from the stream's position, as the file form; a document that is not well-formed raises
  // EXmlError before anything changes, and errors of the model pass.
  bool LoadFromSVG(TStream& AStream, const QString& AFileName);
  // Text: only our own SVG is read; any other text, or text that does not parse, gives false.
  bool LoadFromSVG(const QString& ASvgData, const QString& AFileName);
  // A parsed document of ours. AFileName resolves the picture files it names.
  bool LoadFromSVG(const pugi::xml_document& XML, const QString& AFileName);

  // A new object of the class an element names ("line": TVEKLine), owned by the canvas; nullptr for a
  // name that is no storable class.
  TVEKObject* CreateObjectForElement(const QString& ElementName) const;

  // ---- State.
  TVEKCanvas* Canvas() const { return FCanvas; }
  TReadProps ReadProps() const { return FReadProps; }
  void SetReadProps(TReadProps Value) { FReadProps = Value; }
  // What the last load left out.
  TReadProps ReadDrops() const { return FReadDrops; }
  // Why the last LoadFromStream failed (the archive's or the document's error); empty when it did not
  // fail, or failed without a reason (cancelled, no document in the archive).
  const QString& LastError() const { return FLastError; }
  // Whether the last load that succeeded read a damaged file: entries repaired, pictures or objects lost
  // (its report through the error sink names them). Saving over the file would keep only the salvage.
  bool Damaged() const { return FDamaged; }
  // Frame objects met by the last load, the dropped ones included.
  Integer FramesRead() const { return FFramesRead; }
  // Where a copy's objects go; unset: the canvas (the first load sets it so). A whole project always
  // fills the canvas, or the templates container when that is the parent.
  TVEKBase* ParentObject() const { return FParentObject; }
  void SetParentObject(TVEKBase* Value) { FParentObject = Value; }
  // One line per object element of every load, stored name=given name, for rewriting references.
  const TStringList& ObjectNameConversionList() const { return FNameConversions.List(); }

 private:
  struct TLoad;
  bool Progress(Integer Value);
  bool ReadProject(TLoad& Load);
  bool ReadCopy(TLoad& Load);
  bool ReadObjects(TLoad& Load, TVEKCanvas& Canvas, TVEKBase* Parent);
  void TakeFindings(TObjectElementReader& Elements);
  // Puts Obj, sized W x H, into a new frame at (-W / 2, -H / 2) and sizes the canvas to it.
  void WrapInFirstFrame(TVEKObject& Obj, Single W, Single H);
  void AdoptDocument(TVEKCanvas& Staged, const pugi::xml_node& Root, Integer Version, bool ReplaceTemplates);

  TVEKCanvas* FCanvas;
  TVEKProgressEvent FOnProgress;
  TVEKBase* FParentObject = nullptr;
  TReadProps FReadProps = kDefaultReadProps;
  TReadProps FReadDrops;
  Integer FFramesRead = 0;
  TNameConversions FNameConversions;
  QString FLastError;
  bool FDamaged = false;
};

// An object name made from a file name: the letters, and after the first two characters also digits and
// "_", without a leading "mvl"; AFallback when that leaves fewer than five characters or starts with a
// digit or "_" ("my-logo 2" gives "mylogo2", "2023_logo" the fallback).
QString MakeObjectNameFromFile(const QString& AText, const QString& AFallback);
