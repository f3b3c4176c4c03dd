#pragma once

// The legacy image document: its own settings, its hotspots and its drawing objects (back to front),
// and the reader of a whole legacy image file.
//
// File layout: a version byte (0 or 1), the document's component stream, a 32-bit hotspot count and
// that many hotspot streams, a 32-bit object count and that many object streams. A broken document or
// hotspot stream fails the load; a property that fails inside a hotspot or object stream is reported
// (one "reader.error: " line through OnReaderError) and skipped; a broken object stream ends the object
// list: the objects before it stay, and the break is reported the same way.

#include "tools/converter/ansi_strings.h"
#include "tools/converter/dib_data.h"
#include "tools/converter/legacy_objects.h"
#include "tools/converter/legacy_persistent.h"
#include "tools/converter/legacy_reader.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

class TStream;

class TKXImage : public TKXComponent {
 public:
  // An empty document of that size: white background, hotspots shown, Changed set.
  explicit TKXImage(Integer width = 0, Integer height = 0);
  ~TKXImage() override;
  const TKXClassInfo& ClassInfo() const override;

  // ---- Published ----------------------------------------------------------------------------------------
  // The legacy program's last rendering of the whole image.
  TDIBData* PaintDIB() const { return FPaintDIB.get(); }
  TDIBData* BackgroundDIB() const { return FBackgroundDIB.get(); }
  void SetBackgroundDIB(const TDIBData& picture);
  TColor Backgroundcolor() const { return FBackgroundcolor; }
  void SetBackgroundcolor(TColor value);
  bool HotspotsVisible() const { return FHotspotsVisible; }
  void SetHotspotsVisible(bool value) { FHotspotsVisible = value; }
  Integer Height() const { return FHeight; }
  void SetHeight(Integer value);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer value);
  // name=value settings; a name is a section, "." and a key.
  TAnsiStringList* Params() const { return FParams.get(); }

  // ---- Objects and hotspots -----------------------------------------------------------------------------
  // Display names with their objects; the image owns the objects.
  const TAnsiStringList& Objects() const { return FObjects; }
  const TAnsiStringList& Hotspots() const { return FHotspots; }
  Integer ObjectCount() const { return FObjects.Count(); }
  TKXBase* ObjectAt(Integer index) const { return static_cast<TKXBase*>(FObjects.GetObject(index)); }
  Integer HotspotCount() const { return FHotspots.Count(); }
  TKXBase* HotspotAt(Integer index) const { return static_cast<TKXBase*>(FHotspots.GetObject(index)); }
  // Appends as reading does: the picture link, the identifier rule and, for objects, a unique display
  // name. Returns the object.
  TKXBase* AppendHotspot(std::unique_ptr<TKXBase> hotspot);
  TKXBase* AppendObject(std::unique_ptr<TKXBase> object);
  // The first hotspot, else the first object, with that identifier; nullptr for none.
  TKXBase* ObjectFromID(Integer id) const;
  // The name itself, or its stem with the next number no object of the list carries ("Picture1" taken
  // gives "Picture2"); compared as the object list compares.
  QByteArray NewName(const QByteArray& name) const;

  // ---- Reading ------------------------------------------------------------------------------------------
  // Reads one file from the stream's position into this empty image. Raises Exception("Invalid image
  // file") for a version above 1 and the reading error of a broken document or hotspot stream.
  // Hotspots are read when either flag is set (the objects follow them), objects when readObjects is.
  void LoadFromStream(TStream& stream, bool readHotspots, bool readObjects);
  // Receives the reader.error messages; PrintReaderError when unset.
  TKXReaderErrorHook OnReaderError;
  // The report of the broken object stream that ended the object list; empty when none did.
  const QString& ObjectListError() const { return FObjectListError; }

  // ---- State --------------------------------------------------------------------------------------------
  bool Transparent = false;
  bool Changed() const { return FChanged; }
  void SetChanged(bool value) { FChanged = value; }
  void BeginUpdate() { ++FUpdateCount; }
  // Never below 0.
  void EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
  }
  Integer UpdateCount() const { return FUpdateCount; }

 private:
  void GiveIdentifier(TKXBase& object);
  bool ReportReaderError(const QString& message);
  std::unique_ptr<TKXBase> ReadItem(TStream& stream);

  std::unique_ptr<TDIBData> FPaintDIB = std::make_unique<TDIBData>();
  std::unique_ptr<TDIBData> FBackgroundDIB = std::make_unique<TDIBData>();
  TColor FBackgroundcolor = 0xFFFFFF;
  bool FHotspotsVisible = true;
  Integer FHeight = 0;
  Integer FWidth = 0;
  std::unique_ptr<TAnsiStringList> FParams = std::make_unique<TAnsiStringList>();

  TAnsiStringList FObjects;
  TAnsiStringList FHotspots;
  std::vector<std::unique_ptr<TKXBase>> FOwned;
  bool FChanged = true;
  Integer FUpdateCount = 0;
  Integer FIDCounter = 0;
  QSet<Integer> FUsedIDs;
  // Object names by comparison key, and where the search for a stem and number last ended, so that
  // many objects of one name cost no more than a few.
  QSet<QString> FObjectNameKeys;
  mutable QHash<QString, Int64> FNameSearchEnd;
  QString FObjectListError;
};

extern const TKXClassInfo kKXImageClass;

// "Invalid image file".
QString SInvalidImageFile();
