#pragma once

// Writing objects into a small project document and reading them back, for the element and document
// tests: the document holds "objects" and the "frames" list, as the project writer lays them out.

#include "engine/format/object_elements.h"
#include "engine/format/project_document.h"
#include "engine/format/xml_helpers.h"
#include "engine/format/zip_file.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/error_sink.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace elementtest {

// A canvas whose colour scheme has strokes of its own, so that "default" values can be told apart.
inline std::unique_ptr<TVEKCanvas> NewCanvas() {
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(1000, 800);
  TVEKCanvasColorScheme& scheme = *canvas->ColorScheme();
  for (int k = 0; k < 6; ++k) {
    TVEKCanvasStyleset& set = scheme.Stylesets[size_t(k)];
    set.FillColor = 0xFF102030 + TAlphaColor(k);
    set.Kind = TBrushKind::Solid;
    set.Color = 0xFF405060 + TAlphaColor(k);
    set.Thickness = 2.5f + float(k);
    set.Dash = TStrokeDash::DashDot;
  }
  return canvas;
}

// The writer's picture registry, made into an archive for the reader.
struct TPictureStore {
  QMap<QString, QByteArray> Entries;
  QStringList Order;

  TImageNameEvent Namer() {
    return [this](const QString& name, const TMemoryStream& data) {
      if (!Entries.contains(name)) Order << name;
      Entries[name] = data.Bytes();
      return name;
    };
  }
  QByteArray Archive() const {
    TMemoryStream out;
    TWXZipFile zip;
    zip.Open(out, TZipMode::zmWrite);
    for (const QString& name : Order) {
      TMemoryStream in(Entries[name]);
      zip.AddFromStream(QStringLiteral("images/") + name, in, false);
    }
    zip.Close();
    return out.Bytes();
  }
};

// The objects (with everything below them) and the frames among them, as document text.
inline QByteArray WriteObjects(const TVEKCanvas& canvas, const QList<TVEKObject*>& objects,
                               TPictureStore* pictures = nullptr) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("canvas");
  WriteDocumentVersion(root);
  TObjectElementWriter writer;
  if (pictures) writer.OnGetImageName = pictures->Namer();
  pugi::xml_node list = root.append_child("objects");
  for (const TVEKObject* o : objects) writer.WriteObjectElement(*o, list);
  WriteFrameList(root, canvas, &objects);
  return XmlSave(doc);
}

// Reads a document's objects onto the canvas, then its frames list. The archive, when given, holds the
// pictures.
inline bool ReadObjects(const QByteArray& xml, TVEKCanvas& canvas, TObjectElementReader& reader,
                        const QByteArray& archive = QByteArray()) {
  pugi::xml_document doc;
  XmlParse(doc, xml);
  const pugi::xml_node root = doc.document_element();
  reader.SetVersion(ReadDocumentVersion(root));
  TMemoryStream stream(archive);
  TWXZipFile zip;
  if (!archive.isEmpty()) zip.Open(stream, TZipMode::zmRead);
  const bool result = reader.ReadObjectElements(archive.isEmpty() ? nullptr : &zip, XmlFindElement(root, "objects"), &canvas);
  ReadFrameList(root, canvas, reader.ObjectNameConversionList(), reader.ReadProps());
  return result;
}

inline bool ReadObjects(const QByteArray& xml, TVEKCanvas& canvas) {
  TObjectElementReader reader(&canvas);
  return ReadObjects(xml, canvas, reader);
}

// The top-level objects of a canvas.
inline QList<TVEKObject*> TopLevel(const TVEKCanvas& canvas) {
  QList<TVEKObject*> out;
  for (TVEKObject* o : ChildObjects(canvas)) out << o;
  return out;
}

// The attribute of the first element of that name in a document text.
inline QString AttributeOf(const QByteArray& xml, const char* element, const char* attribute) {
  pugi::xml_document doc;
  XmlParse(doc, xml);
  const pugi::xml_node root = doc.document_element();
  const pugi::xml_node e = XmlNameIs(root, element) ? root : XmlFindElement(root, element);
  return XmlAttrText(e, attribute, QStringLiteral("<missing>"));
}

// A document of the given version whose "objects" element holds the given elements.
inline QByteArray ObjectsDocument(const QByteArray& objects, int version = 200) {
  return "<canvas version=\"" + QByteArray::number(version) + "\"><objects>" + objects + "</objects></canvas>";
}

// A small PNG of one colour.
inline QByteArray SolidPng(int w, int h, TAlphaColor colour = 0xFF336699) {
  TBitmap b(w, h);
  b.Clear(colour);
  TMemoryStream s;
  b.SaveToStream(s);
  return s.Bytes();
}

// Reads element texts onto a fresh canvas, the error sink captured.
struct TElementReadFixture : ::testing::Test {
  std::unique_ptr<TVEKCanvas> canvas = NewCanvas();
  std::unique_ptr<TObjectElementReader> reader = std::make_unique<TObjectElementReader>(canvas.get());
  TErrorSinkCapture errors;

  // A new canvas and reader for the next read.
  void Fresh() {
    reader.reset();
    canvas = NewCanvas();
    reader = std::make_unique<TObjectElementReader>(canvas.get());
  }
  bool Read(const QByteArray& xml, const QByteArray& archive = QByteArray()) {
    return ReadObjects(xml, *canvas, *reader, archive);
  }
  // The last top-level object read from the elements, as T (nullptr when it is none).
  template <typename T = TVEKObject>
  T* ReadOne(const QByteArray& elements, const QByteArray& archive = QByteArray(), int version = 200) {
    EXPECT_TRUE(Read(ObjectsDocument(elements, version), archive));
    const QList<TVEKObject*> all = TopLevel(*canvas);
    return all.isEmpty() ? nullptr : dynamic_cast<T*>(all.last());
  }
};

}  // namespace elementtest
