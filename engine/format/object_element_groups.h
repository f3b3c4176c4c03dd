#pragma once

// The class-specific parts of object elements. Each group reads and writes what one class family adds to
// the element (a line's style and end points, a path shape's outline and fill, ...), for every object its
// AppliesTo accepts. The element code runs the groups in the order of ObjectElementGroups(), reading and
// writing alike; an object of several families gets every group that applies, in that order.
//
// A new group lives in a file of its own (engine/format/<family>_elements.cpp) that defines its
// TObjectElementGroup, and gets its row in the table of object_element_groups.cpp; nothing else changes.

#include "engine/format/object_elements.h"
#include "engine/format/xml_helpers.h"

#include <QString>

#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

class TVEKCanvasStyleset;
class TVEKObject;

// Whether the object is a T, remembered per class: a dynamic_cast that fails walks the whole class tree
// comparing type names, and the reader asks such questions of every object it reads.
template <typename T, typename TObject>
bool IsOfClass(const TObject& Obj) {
  struct TKnown {
    const std::type_info* Type;
    bool Is;
  };
  thread_local std::vector<TKnown> known;
  const std::type_info* type = &typeid(Obj);
  for (const TKnown& k : known)
    if (k.Type == type) return k.Is;
  const bool is = dynamic_cast<const T*>(&Obj) != nullptr;
  known.push_back({type, is});
  return is;
}

// What a group may use while one element is read.
class TObjectReadContext {
 public:
  TObjectReadContext(TObjectElementReader& AReader, TWXZipFile* AArchive) : FReader(AReader), FArchive(AArchive) {}

  TVEKCanvas* Canvas() const { return FReader.FCanvas; }
  Integer Version() const { return FReader.FVersion; }
  TReadProps ReadProps() const { return FReader.FReadProps; }
  // The styleset of the canvas's colour scheme that Obj follows.
  const TVEKCanvasStyleset& Styleset(const TVEKObject& Obj) const;

  // ExtractArchiveEntry and ExtractArchivePicture (engine/format/object_elements.h) on the load's archive.
  std::unique_ptr<TMemoryStream> ArchiveEntry(const QString& AName) const;
  std::unique_ptr<TMemoryStream> ArchivePicture(const QString& AName) const;
  // The decoded picture ArchivePicture's bytes make, decoded once per load when the reader shares its
  // entries (TArchiveEntries); nullptr when it does not, or they do not decode.
  const QImage* ArchiveDecodedPicture(const QString& AName) const;
  // Notes a picture the load could not show ("images/name", or the object's name for one stored in the
  // element), with why, for the load's report (when the reader shares its entries).
  void NoteDamaged(const QString& AName, const QString& AReason) const;
  // Whether the reader shares its entries.
  bool Entries() const { return FReader.FEntries != nullptr; }
  // The character content of an element (XmlText): one string for the same text of many elements, as
  // the texts of shapes that were never written in mostly are.
  QString SharedText(const pugi::xml_node& Element) const;
  // The bytes an element carries itself, as Base64 text in a "data" element below it (documents not
  // written by this program store pictures so); nullptr without one.
  static std::unique_ptr<TMemoryStream> EmbeddedData(const pugi::xml_node& Element);

 private:
  TObjectElementReader& FReader;
  TWXZipFile* FArchive;
};

// What a group may use while one element is written.
class TObjectWriteContext {
 public:
  explicit TObjectWriteContext(const TObjectElementWriter& AWriter) : FWriter(AWriter) {}
  // The name under which the bytes go into the archive (the writer's OnGetImageName). The object's name is
  // first reduced to its file-name part, the name the reader will look up; bytes whose name reduces to
  // nothing (a picture a document carried as Base64 has none) are stored under AUnnamed, not lost.
  QString ImageName(const QString& AName, const TMemoryStream& AData,
                    const QString& AUnnamed = QStringLiteral("image")) const;

 private:
  const TObjectElementWriter& FWriter;
};

struct TObjectElementGroup {
  const char* Name;
  // Decided by the object's class alone: a reader asks once per class.
  bool (*AppliesTo)(const TVEKObject& Obj);
  // Reads the group's attributes and children of Element into Obj. May raise: the element code reports
  // the error and goes on with the next element.
  void (*Read)(TObjectReadContext& Context, const pugi::xml_node& Element, TVEKObject& Obj);
  // Adds the group's attributes and appends its children to Element.
  void (*Write)(const TObjectWriteContext& Context, pugi::xml_node Element, const TVEKObject& Obj);
};

// In element order: lines; callouts; spotlights; text-shape margins; path shapes (outline shape and
// fill); text shapes; pictures, cursors, SVG pictures, audio.
std::span<const TObjectElementGroup* const> ObjectElementGroups();

// The groups, each defined in its family's file.
extern const TObjectElementGroup kLineElementGroup;       // line_elements.cpp
extern const TObjectElementGroup kCalloutElementGroup;    // callout_elements.cpp
extern const TObjectElementGroup kSpotlightElementGroup;  // shape_elements.cpp
extern const TObjectElementGroup kPathShapeElementGroup;  // shape_elements.cpp
extern const TObjectElementGroup kTextMarginsElementGroup;  // text_elements.cpp
extern const TObjectElementGroup kTextShapeElementGroup;    // text_elements.cpp
extern const TObjectElementGroup kMediaElementGroup;        // media_elements.cpp
