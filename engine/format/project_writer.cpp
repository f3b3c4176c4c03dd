#include "engine/format/project_writer.h"

#include "engine/format/object_elements.h"
#include "engine/format/project_document.h"
#include "engine/format/project_text.h"
#include "engine/format/xml_helpers.h"
#include "engine/format/zip_file.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/numeric.h"
#include "platform/stream.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <new>

namespace {

TComponent* RequireCanvas(TComponent* AOwner) {
  if (!dynamic_cast<TVEKCanvas*>(AOwner)) throw EInvalidOperation(SInstanceNotCreated(QStringLiteral("TVEKWriter")));
  return AOwner;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The next numbered variant of a picture name: the digits at the end of its base count up by one (from
// 1 when there are none), and the given extension follows. A run of digits too long to count with stays
// part of the base.
QString NextImageName(const QString& AName, const QString& AExtension) {
  const qsizetype dot = AName.lastIndexOf(QLatin1Char('.'));
  QString base = dot > 0 ? AName.left(dot) : AName;
  qsizetype digits = 0;
  while (digits < base.size() && base[base.size() - 1 - digits].isDigit()) ++digits;
  Int64 counter = 1;
  if (digits > 0 && digits <= 9) {
    counter = base.right(digits).toLongLong();
    base.chop(digits);
  }
  return base + QString::number(counter + 1) + AExtension;
}

}  // namespace

TVEKWriter::TVEKWriter(TComponent* AOwner)
    : TComponent(RequireCanvas(AOwner)), FCanvas(static_cast<TVEKCanvas*>(AOwner)) {}

TVEKWriter::~TVEKWriter() = default;

bool TVEKWriter::SaveToFile(const QString& AFileName, QString* AError) {
  const auto fail = [AError](const QString& why) {
    if (AError) *AError = why;
    return false;
  };
  try {
    // The archive reaches the file only in Close, through a temporary file renamed over it; a writer
    // that is left without Close leaves the file as it was.
    TWXZipFile zip;
    zip.Open(AFileName, TZipMode::zmWrite);
    QString why;
    if (!WriteArchive(zip, nullptr, &why)) return fail(why);
    zip.Close();
    return true;
  } catch (const Exception& e) {
    return fail(e.Message());
  } catch (const std::bad_alloc&) {
    return fail(SOutOfMemory());
  } catch (const std::exception& e) {
    return fail(QString::fromLocal8Bit(e.what()));
  }
}

bool TVEKWriter::SaveToStream(TStream& AStream, const QList<TVEKObject*>* AObjectList) {
  if (AObjectList && AObjectList->isEmpty()) return false;
  TWXZipFile zip;
  zip.Open(AStream, TZipMode::zmWrite);
  if (!WriteArchive(zip, AObjectList)) return false;
  zip.Close();
  return true;
}

bool TVEKWriter::WriteArchive(TWXZipFile& Zip, const QList<TVEKObject*>* AObjectList, QString* AError) {
  // Pictures registered by an earlier save may be gone since.
  FImageConversionList.clear();
  const TImageNameEvent imageName = [this](const QString& name, const TMemoryStream& data) {
    return GetImageName(name, data);
  };
  pugi::xml_document doc;
  pugi::xml_node root = XmlAddElement(doc, "canvas");
  WriteDocumentVersion(root);
  TObjectElementWriter elements;
  elements.OnGetImageName = imageName;
  if (AObjectList) {
    WriteCopyRootAttributes(root, CopyPlacementOf(*FCanvas, *AObjectList->first()));
    pugi::xml_node objects = XmlAddElement(root, "objects");
    for (const TVEKObject* o : *AObjectList) elements.WriteObjectElement(*o, objects);
  } else {
    WriteCanvasRootAttributes(root, *FCanvas, imageName);
    WriteDocumentSettings(root, *FCanvas);
    pugi::xml_node objects = XmlAddElement(root, "objects");
    for (const TVEKObject* o : ChildObjects<const TVEKObject>(*FCanvas)) elements.WriteObjectElement(*o, objects);
    pugi::xml_node templates = XmlAddElement(root, "templates");
    for (const TVEKObject* o : ChildObjects<const TVEKObject>(*FCanvas->Templates()))
      elements.WriteObjectElement(*o, templates);
  }
  WriteFrameList(root, *FCanvas, AObjectList);

  TMemoryStream xml(XmlSave(doc));
  Zip.AddFromStream(QStringLiteral("image.xml"), xml, true);
  if (!AObjectList) WritePreviews(Zip);
  return StoreImagesInArchive(Zip, AError);
}

// One preview per frame at the frame's size, or one of the whole canvas when it has none. Nothing reads
// them back: a picture that painted only in part is kept, an area too large (or too small) to render gets
// none.
void TVEKWriter::WritePreviews(TWXZipFile& Zip) {
  const int frames = int(FCanvas->Frames().size());
  for (int i = 0; i < std::max(1, frames); ++i) {
    const QString name = i == 0 ? QStringLiteral("preview.png") : QStringLiteral("preview%1.png").arg(i + 1);
    TMemoryStream png;
    FCanvas->FetchPreviewImage(frames > 0 ? i : -1, png, name);
    if (png.Size() == 0) continue;
    png.SetPosition(0);
    Zip.AddFromStream(name, png, true);
  }
}

bool TVEKWriter::StoreImagesInArchive(TWXZipFile& Zip, QString* AError) {
  bool result = true;
  for (const TImageLine& line : FImageConversionList) {
    try {
      // A stream over the same bytes (shared, not copied): the registered data stays untouched.
      TMemoryStream data(line.Data->Bytes());
      Zip.AddFromStream(QStringLiteral("images/") + line.Name, data, false);
    } catch (const Exception& e) {
      if (result && AError) *AError = e.Message();
      result = false;
    }
  }
  return result;
}

bool TVEKWriter::IsRegistered(const QString& AName) const {
  return std::any_of(FImageConversionList.begin(), FImageConversionList.end(),
                     [&AName](const TImageLine& l) { return SameName(l.Name, AName); });
}

QString TVEKWriter::GetImageName(const QString& AName, const TMemoryStream& AData) {
  // The archive keeps its pictures in one folder: a name is never a path, never empty.
  QString name = SafeFileNamePart(AName);
  if (name.isEmpty()) name = QStringLiteral("image");
  if (!IsRegistered(name)) {
    FImageConversionList.append({name, &AData});
    return name;
  }
  for (const TImageLine& line : FImageConversionList)
    if (SameName(line.Name, name) && line.Data->Bytes() == AData.Bytes()) return line.Name;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  QString candidate = name;
  do {
    candidate = NextImageName(candidate, extension);
  } while (IsRegistered(candidate));
  FImageConversionList.append({candidate, &AData});
  return candidate;
}

bool TVEKWriter::SaveToBitmap(TStream& AStream, const QString& AFileName, Integer FrameIndex) {
  try {
    return FCanvas->FetchPreviewImage(FrameIndex, AStream, AFileName);
  } catch (const Exception&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

bool TVEKWriter::SaveToBitmap(const QString& AFileName, Integer FrameIndex) {
  TMemoryStream picture;
  if (!SaveToBitmap(picture, QFileInfo(AFileName).fileName(), FrameIndex)) return false;
  SaveBytesToFile(AFileName, picture.Bytes());
  return true;
}

bool TVEKWriter::SaveToBitmap(TStream& AStream, const QString&, const QList<TVEKObject*>& AObjectList) {
  try {
    return FCanvas->FetchSelectedObjects(Integer(Round(FCanvas->Width())), Integer(Round(FCanvas->Height())),
                                         AObjectList, AStream, false, QStringLiteral("dummy.png"));
  } catch (const Exception&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}
