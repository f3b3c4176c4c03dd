#pragma once

// The object elements of the project document: every drawn object is one XML element named by its class
// ("line" for TVEKLine), with the attributes every object carries (geometry, link, stroke, shadow, frame
// role, flags, data attributes), its "animation" children, its class's own attributes and children, and
// the elements of its child objects in a nested "objects" element.
//
// TObjectElementReader turns the elements of one container into objects and keeps what a load gathers
// over all containers (the names given, what was left out, the frames met); the project reader owns one
// for each load. TObjectElementWriter writes one object with everything below it. The class-specific
// parts are the element groups of engine/format/object_element_groups.h.

#include "engine/format/name_conversions.h"
#include "platform/string_list.h"
#include "platform/types.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace pugi {
class xml_node;
}

class TComponent;
class TMemoryStream;
class TVEKBase;
class TVEKCanvas;
class TVEKObject;
class TWXZipFile;
struct TObjectElementGroup;

// What a load reads (and, as drops, what it left out). Bit values 1, 2, 4, 8, 16, 32.
enum class TReadProp : uint8_t { AllFrames, Animations, Background, AllObjectsPlainText, ForeignSVG, NoFrames };

class TReadProps {
 public:
  constexpr TReadProps() = default;
  constexpr TReadProps(std::initializer_list<TReadProp> items) {
    for (TReadProp p : items) FBits |= Bit(p);
  }
  static constexpr TReadProps FromBits(uint8_t bits) {
    TReadProps s;
    s.FBits = bits & 0x3F;
    return s;
  }
  constexpr uint8_t Bits() const { return FBits; }
  constexpr bool Contains(TReadProp p) const { return (FBits & Bit(p)) != 0; }
  constexpr bool IsEmpty() const { return FBits == 0; }
  constexpr TReadProps& Include(TReadProp p) {
    FBits |= Bit(p);
    return *this;
  }
  constexpr TReadProps& Exclude(TReadProp p) {
    FBits &= uint8_t(~Bit(p));
    return *this;
  }
  constexpr bool operator==(const TReadProps&) const = default;

 private:
  static constexpr uint8_t Bit(TReadProp p) { return uint8_t(1u << unsigned(p)); }
  uint8_t FBits = 0;
};

// Every frame, the animations and the background.
inline constexpr TReadProps kDefaultReadProps{TReadProp::AllFrames, TReadProp::Animations, TReadProp::Background};

// Progress of a load, 0 to 100; clearing Continue (true on entry) cancels it.
using TVEKProgressEvent = std::function<void(TComponent* Sender, Integer Progress, bool& Continue)>;

// The picture folder of one load's archive. Each entry is extracted once and each picture decoded once,
// however many objects name it; an entry that cannot be read, or a picture that does not decode within the
// decoding limits, is noted once with its reason, for the load to report in one message.
class TArchiveEntries {
 public:
  explicit TArchiveEntries(TWXZipFile* AArchive) : FArchive(AArchive) {}
  TWXZipFile* Archive() const { return FArchive; }
  // As ExtractArchiveEntry (APicture false) or ExtractArchivePicture (true), from the bytes extracted
  // first; they are shared with every stream handed out.
  std::unique_ptr<TMemoryStream> Bytes(const QString& AName, Integer Version, bool APicture);
  // The decoded picture of the entry's bytes (as Bytes(AName, Version, true)); nullptr without the entry
  // or when they do not decode, which is noted once.
  const QImage* Picture(const QString& AName, Integer Version);
  // "images/name (reason)" for every entry noted, in the order they were met.
  const QStringList& Damaged() const { return FDamaged; }
  // How many pictures were decoded.
  int DecodeCount() const { return FDecodeCount; }
  // Notes an entry that was read but cannot be shown (a picture that does not parse), with why.
  void NoteDamaged(const QString& AEntry, const QString& AReason) { Note(AEntry, AReason); }

 private:
  struct TEntry {
    bool Found = false;
    QByteArray Bytes;
    bool Tried = false;  // decoding
    QImage Picture;
  };
  TEntry& Lookup(const QString& AName, Integer Version, bool APicture);
  void Note(const QString& AName, const QString& AReason);

  TWXZipFile* FArchive;
  QHash<QString, TEntry> FEntries;
  QStringList FDamaged;
  int FDecodeCount = 0;
};

class TObjectElementReader {
 public:
  // ACanvas owns every object read; AProgressSender is handed to OnProgress as its Sender.
  explicit TObjectElementReader(TVEKCanvas* ACanvas, TComponent* AProgressSender = nullptr);
  ~TObjectElementReader();
  TObjectElementReader(const TObjectElementReader&) = delete;
  TObjectElementReader& operator=(const TObjectElementReader&) = delete;

  // Reads every child element of Container, whatever its name, as an object below Parent; elements that
  // name no storable class are passed over. Pictures are fetched from Archive (entry names compared
  // without case); without an archive no picture loads. An object whose reading
  // raises is reported through the error sink ("Error while reading object: ", its id and the message)
  // and keeps what was read; the next element is read. False when Container is null or OnProgress
  // cancelled (the remaining elements of the container are then not read), else true.
  bool ReadObjectElements(TWXZipFile* Archive, const pugi::xml_node& Container, TVEKBase* Parent);

  TVEKCanvas* Canvas() const { return FCanvas; }
  // The document's version: what older documents stored differently depends on it.
  Integer Version() const { return FVersion; }
  void SetVersion(Integer Value) { FVersion = Value; }
  TReadProps ReadProps() const { return FReadProps; }
  void SetReadProps(TReadProps Value) { FReadProps = Value; }
  // What was left out: AllFrames (only the first frame was read) and Animations (animations ignored)
  // from here; the project reader adds its own.
  TReadProps ReadDrops() const { return FReadDrops; }
  void SetReadDrops(TReadProps Value) { FReadDrops = Value; }
  void AddReadDrop(TReadProp Value) { FReadDrops.Include(Value); }
  // Frame elements met, the dropped ones included.
  Integer FramesRead() const { return FFramesRead; }
  void SetFramesRead(Integer Value) { FFramesRead = Value; }
  // One line per element read, stored name=given name (an element without "id": given name=given name).
  TStringList& ObjectNameConversionList() { return FNameConversions.List(); }
  const TStringList& ObjectNameConversionList() const { return FNameConversions.List(); }
  // The same pairs, made into the list only when asked for it.
  TNameConversions& NameConversions() { return FNameConversions; }
  const TNameConversions& NameConversions() const { return FNameConversions; }

  // Reported for the elements of the canvas's own objects (10 to 80) and of its templates (80 to 100).
  TVEKProgressEvent OnProgress;

  // Where pictures come from; unset, the archive a read is given, each entry fetched afresh per object.
  TArchiveEntries* Entries() const { return FEntries; }
  void SetEntries(TArchiveEntries* Value) { FEntries = Value; }

 private:
  friend class TObjectReadContext;
  void ReadObjectElement(TWXZipFile* Archive, const pugi::xml_node& Element, TVEKBase* Parent, bool& Result);
  // The element groups that apply to objects of Obj's class, in their order.
  const std::vector<const TObjectElementGroup*>& GroupsFor(const TVEKObject& Obj);

  TVEKCanvas* FCanvas;
  TComponent* FProgressSender;
  Integer FVersion = 200;
  TReadProps FReadProps = kDefaultReadProps;
  TReadProps FReadDrops;
  Integer FFramesRead = 0;
  TNameConversions FNameConversions;
  TArchiveEntries* FEntries = nullptr;
  // The last text SharedText made, with the bytes it was made of.
  QByteArray FSharedTextBytes;
  QString FSharedText;
  // A deque: the groups of one class stay where they are while those of another are added.
  std::deque<std::pair<const std::type_info*, std::vector<const TObjectElementGroup*>>> FGroupsByClass;
};

// The name under which a picture's bytes are stored in the archive, given the name the object keeps them
// under; the project writer registers the bytes with it.
using TImageNameEvent = std::function<QString(const QString& AName, const TMemoryStream& AData)>;

class TObjectElementWriter {
 public:
  // Appends Obj's element to ParentElement: attributes, animations, the class's parts, then the elements
  // of its child objects in a nested "objects" element (none without child objects).
  void WriteObjectElement(const TVEKObject& Obj, const pugi::xml_node& ParentElement) const;

  // Unset, a picture is stored under the name its object keeps.
  TImageNameEvent OnGetImageName;
};

// The element name of an object: its class name without "TVEK", in lower case.
QString ObjectElementName(const TVEKObject& Obj);

// The bytes of "images/" + AName when Archive has that entry (compared without case), rewound; nullptr
// when it has none or there is no archive. An entry that does not extract completely gives what was
// extracted. The name is first reduced to its file-name part (SafeFileNamePart), so nothing a document
// says reaches outside the archive's picture folder.
std::unique_ptr<TMemoryStream> ExtractArchiveEntry(TWXZipFile* Archive, const QString& AName);
// ExtractArchiveEntry for pictures: in documents before version 103 a ".jpg", ".jpeg" or ".gif" picture is
// decoded and encoded again in the format of its extension (the old writer's bytes were not always what
// the name said). A picture that does not decode stays as extracted.
std::unique_ptr<TMemoryStream> ExtractArchivePicture(TWXZipFile* Archive, const QString& AName, Integer Version);
