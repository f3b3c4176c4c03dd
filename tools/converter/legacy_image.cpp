/*
 * Reads a legacy image stream into a TKXImage and keeps its lists consistent. LoadFromStream takes
 * the version byte, lets a reader fill the image's own properties, then passes each item from
 * ReadItem to AppendHotspot or AppendObject. Both move ownership into FOwned and list the raw
 * pointer under the display name. Hotspots and objects share one identifier space, kept in
 * FIDCounter and FUsedIDs, while only object names are made unique. The stream has to be read in
 * this order, because each part starts where the one before it ended.
 */
#include "tools/converter/legacy_image.h"

#include "platform/resource_strings.h"
#include "platform/stream.h"

#include <algorithm>

using namespace kxprop;
using PT = TKXPropType;

namespace {

constexpr TKXPropInfo kImageProps[] = {
    Obj<&TKXImage::PaintDIB>("PaintDIB"),
    Obj<&TKXImage::BackgroundDIB>("BackgroundDIB"),
    Ord<&TKXImage::Backgroundcolor, &TKXImage::SetBackgroundcolor>("Backgroundcolor", PT::Color),
    Ord<&TKXImage::HotspotsVisible, &TKXImage::SetHotspotsVisible>("HotspotsVisible", PT::Boolean),
    Ord<&TKXImage::Height, &TKXImage::SetHeight>("Height", PT::Integer),
    Ord<&TKXImage::Width, &TKXImage::SetWidth>("Width", PT::Integer),
    Obj<&TKXImage::Params>("Params"),
};

std::unique_ptr<TKXComponent> MakeImage() { return std::make_unique<TKXImage>(); }

Integer ReadCount(TStream& stream) {
  uint8_t b[4];
  stream.ReadBuffer(b, 4);
  // The count is little-endian on any host. A value with the top bit set turns negative, and the
  // loops over it then read nothing.
  return Integer(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
}

// Lowers the paint lock however loading ends.
class TUpdateLock {
 public:
  explicit TUpdateLock(TKXImage& image) : FImage(image) { FImage.BeginUpdate(); }
  ~TUpdateLock() { FImage.EndUpdate(); }

 private:
  TKXImage& FImage;
};

}  // namespace

constinit const TKXClassInfo kKXImageClass = {"TKXImage", &kComponentClass, kImageProps, {}, MakeImage};

// The classes a legacy component stream may name.
const TKXClassInfo* FindLegacyClass(QByteArrayView name) {
  static const TKXClassInfo* const kRegistered[] = {
      &kKXImageClass, &kKXBaseClass,   &kKXBitmapClass, &kKXCursorBitmapClass, &kKXShapeObjectClass, &kKXButtonClass,
      &kKXTextClass,  &kKXLineClass,   &kKXCalloutClass, &kKXDazzleClass,     &kKXLensClass,        &kKXHotspotClass,
  };
  for (const TKXClassInfo* c : kRegistered)
    if (qstrnicmp(name.data(), name.size(), c->Name, -1) == 0) return c;
  return nullptr;
}

QString SInvalidImageFile() { return ZB_RESSTR("LegacyImage", "Invalid image file"); }

TKXImage::TKXImage(Integer width, Integer height) : FHeight(height), FWidth(width) {}

TKXImage::~TKXImage() = default;

const TKXClassInfo& TKXImage::ClassInfo() const { return kKXImageClass; }

void TKXImage::SetBackgroundDIB(const TDIBData& picture) {
  // The picture is copied into the one the image already owns, so a pointer from BackgroundDIB()
  // stays valid.
  FBackgroundDIB->Assign(picture);
  FChanged = true;
}

void TKXImage::SetBackgroundcolor(TColor value) {
  if (value == FBackgroundcolor) return;
  FBackgroundcolor = value;
  FChanged = true;
}

void TKXImage::SetHeight(Integer value) {
  if (value == FHeight) return;
  FHeight = value;
  FChanged = true;
}

void TKXImage::SetWidth(Integer value) {
  if (value == FWidth) return;
  FWidth = value;
  FChanged = true;
}

// ---- objects and hotspots

void TKXImage::GiveIdentifier(TKXBase& object) {
  // An identifier that came with the object is kept, even if another item has it too; 0 means none
  // yet. After an object with 5, one with 0 gets 6.
  if (object.ObjectID() != 0) {
    FIDCounter = std::max(FIDCounter, object.ObjectID());
  } else {
    // 64 bits, so that the step past INT32_MAX does not overflow. The test against FUsedIDs
    // matters once the counter has started again from the low numbers.
    Int64 id = Int64(FIDCounter) + 1;
    while (id <= INT32_MAX && FUsedIDs.contains(Integer(id))) ++id;
    // Past the largest identifier, the lowest free one.
    if (id > INT32_MAX)
      for (id = 1; FUsedIDs.contains(Integer(id));) ++id;
    FIDCounter = Integer(id);
    object.SetObjectID(FIDCounter);
  }
  FUsedIDs.insert(object.ObjectID());
}

TKXBase* TKXImage::AppendHotspot(std::unique_ptr<TKXBase> hotspot) {
  TKXBase* h = hotspot.get();
  h->SetPicture(this);
  GiveIdentifier(*h);
  // Growing the vector moves the smart pointers, not the objects, so the raw pointers in the lists
  // stay valid.
  FOwned.push_back(std::move(hotspot));
  FHotspots.AddObject(h->DisplayName(), h);
  return h;
}

TKXBase* TKXImage::AppendObject(std::unique_ptr<TKXBase> object) {
  TKXBase* o = object.get();
  o->SetPicture(this);
  GiveIdentifier(*o);
  // The name must be final before the next lines store it in FObjects and its key in
  // FObjectNameKeys, which have to agree.
  o->SetDisplayName(NewName(o->DisplayName()));
  FOwned.push_back(std::move(object));
  FObjects.AddObject(o->DisplayName(), o);
  FObjectNameKeys.insert(AnsiCompareKey(o->DisplayName()));
  return o;
}

TKXBase* TKXImage::ObjectFromID(Integer id) const {
  for (Integer i = 0; i < HotspotCount(); ++i)
    if (HotspotAt(i)->ObjectID() == id) return HotspotAt(i);
  for (Integer i = 0; i < ObjectCount(); ++i)
    if (ObjectAt(i)->ObjectID() == id) return ObjectAt(i);
  return nullptr;
}

QByteArray TKXImage::NewName(const QByteArray& name) const {
  // Stem and trailing number ("Picture12": "Picture" and 12); at most 18 digits count as the number.
  qsizetype i = name.size();
  while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9' && name.size() - i < 18) --i;
  const QByteArray stem = name.left(i);
  // 18 digits always fit in 64 bits. A name without a number counts as 0, which candidate() turns
  // back into the bare stem.
  const Int64 number = i < name.size() ? name.mid(i).toLongLong() : 0;
  auto candidate = [&stem](Int64 n) { return n == 0 ? stem : stem + QByteArray::number(n); };
  // Names are only ever added, so every number below where a search ended is still taken.
  const QString searchKey = AnsiCompareKey(stem) + QChar(u'\0') + QString::number(number);
  // Three objects named "Picture" show the saving: the first search ends at 0, the second starts
  // there and ends at 1, the third starts at 1 and ends at 2.
  Int64 n = FNameSearchEnd.value(searchKey, number);
  while (FObjectNameKeys.contains(AnsiCompareKey(candidate(n)))) ++n;
  FNameSearchEnd.insert(searchKey, n);
  return candidate(n);
}

// ---- reading

bool TKXImage::ReportReaderError(const QString& message) {
  return OnReaderError ? OnReaderError(message) : PrintReaderError(message);
}

std::unique_ptr<TKXBase> TKXImage::ReadItem(TStream& stream) {
  TKXReader reader(stream);
  reader.OnError = [this](const QString& message) { return ReportReaderError(message); };
  std::unique_ptr<TKXComponent> component = reader.ReadRootComponent();
  // A component that is not a TKXBase, such as a nested TKXImage, is refused and freed here. The
  // check also makes the static_cast below valid.
  if (!dynamic_cast<TKXBase*>(component.get()))
    throw EReadError(ZB_RESSTR("LegacyImage", "%1 is not a drawing object").arg(component->ClassName()));
  return std::unique_ptr<TKXBase>(static_cast<TKXBase*>(component.release()));
}

void TKXImage::LoadFromStream(TStream& stream, bool readHotspots, bool readObjects) {
  uint8_t version = 0;
  stream.ReadBuffer(&version, 1);
  if (version > 1) throw Exception(SInvalidImageFile());
  {
    // The document's own properties must all read: no hook, so a failing one ends the load.
    TKXReader reader(stream);
    reader.ReadRootComponent(*this);
  }
  {
    TUpdateLock lock(*this);
    if (readHotspots || readObjects) {
      // The hotspots are read even when only the objects are wanted, since the object count comes
      // after them.
      const Integer count = ReadCount(stream);
      for (Integer i = 0; i < count; ++i) AppendHotspot(ReadItem(stream));
    }
    if (readObjects) {
      // A count still at -1 tells a failed count from a failed object. The index is the number of
      // objects already appended, so a failure at index 2 of 5 is reported as object 3 of 5.
      Integer count = -1, index = 0;
      QString error;
      try {
        count = ReadCount(stream);
        for (; index < count; ++index) AppendObject(ReadItem(stream));
      } catch (const Exception& e) {
        error = ExceptionText(e);
      } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
      }
      // A broken object stream ends the list; the objects before it stay, and the break is reported.
      if (!error.isEmpty()) {
        // The error text goes in last, so a percent sign in it cannot be taken for a place marker.
        FObjectListError =
            count < 0 ? ZB_RESSTR("LegacyImage", "The object list could not be read: %1").arg(error)
                      : ZB_RESSTR("LegacyImage", "Object %1 of %2 could not be read; it and the objects after it "
                                                 "are left out: %3")
                            .arg(index + 1)
                            .arg(count)
                            .arg(error);
        // The hook's answer is ignored, as the list has ended either way.
        ReportReaderError(FObjectListError);
      }
    }
  }
  // Reading may have raised the flag through the setters. A load that throws does not get here.
  FChanged = false;
}
