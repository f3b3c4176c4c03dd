#pragma once

// The project writer: writes its canvas, or a copy of some of its objects, as a project archive, and
// renders pictures of frames or objects.
//
//   TVEKWriter writer(canvas);            // owned by the canvas it writes; any other owner raises
//   QString why;
//   if (!writer.SaveToFile(path, &why)) ...;  // the old file stays as it was; why says what failed
//
// The archive holds the document "image.xml", PNG previews of the frames (not in copies) and, under
// "images/", the bytes of every picture, SVG source and audio clip the document names, each once.

#include "platform/component.h"
#include "platform/types.h"

#include <QList>
#include <QString>

class TMemoryStream;
class TStream;
class TVEKCanvas;
class TVEKObject;
class TWXZipFile;

class TVEKWriter : public TComponent {
 public:
  // AOwner must be the canvas to write: any other owner raises EInvalidOperation ("Instance of
  // "TVEKWriter" not created").
  explicit TVEKWriter(TComponent* AOwner);
  ~TVEKWriter() override;

  QString ClassName() const override { return QStringLiteral("TVEKWriter"); }

  // The whole canvas as a project file. The file is replaced only by a complete archive: any failure
  // gives false, with the reason in *AError (the system's text, such as "No space left on device", where
  // the file could not be written), and leaves what was there byte for byte.
  bool SaveToFile(const QString& AFileName, QString* AError = nullptr);
  // The archive into AStream from its position: the whole canvas (AObjectList null) or a copy of the
  // listed objects with where they sat (false for an empty list). A failing step raises; AStream then
  // gets no archive. False, and no archive, when a picture could not be stored.
  bool SaveToStream(TStream& AStream, const QList<TVEKObject*>* AObjectList);

  // Frame FrameIndex (the whole canvas for an index that is no frame), encoded by the extension of
  // AFileName ("dummy.png" gives PNG). False on any failure.
  bool SaveToBitmap(TStream& AStream, const QString& AFileName, Integer FrameIndex);
  // The same into the file AFileName, written only when rendering succeeded, atomically. An error
  // writing the file raises.
  bool SaveToBitmap(const QString& AFileName, Integer FrameIndex);
  // The listed objects at the canvas size, always as PNG. False on any failure.
  bool SaveToBitmap(TStream& AStream, const QString& AFileName, const QList<TVEKObject*>& AObjectList);

  // The name under which AData goes into the archive, given the name its object keeps it under: that
  // name, reduced to a file name, when it is new or names the same bytes; else the first free numbered
  // variant ("a.png", "a2.png", "a3.png"). New data is registered and stored by the save; the writer
  // keeps only a reference, so AData must live and stay unchanged until the save ends.
  QString GetImageName(const QString& AName, const TMemoryStream& AData);

  // Set by the undo stack; the archive does not depend on it.
  bool DoInternalExport() const { return FDoInternalExport; }
  void SetDoInternalExport(bool Value) { FDoInternalExport = Value; }

 private:
  struct TImageLine {
    QString Name;
    const TMemoryStream* Data;
  };
  // Adds every entry; false when a picture could not be stored, with the first such failure in *AError.
  bool WriteArchive(TWXZipFile& Zip, const QList<TVEKObject*>* AObjectList, QString* AError = nullptr);
  void WritePreviews(TWXZipFile& Zip);
  bool StoreImagesInArchive(TWXZipFile& Zip, QString* AError);
  bool IsRegistered(const QString& AName) const;

  TVEKCanvas* FCanvas;
  QList<TImageLine> FImageConversionList;
  bool FDoInternalExport = false;
};
