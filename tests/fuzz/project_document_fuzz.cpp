// Any bytes as a project document: the root, the settings, the objects, the templates and the frames list
// are read into a canvas (raising nothing but EXmlError, reporting failing objects to the error sink),
// what was read is written again, and that text reads and writes back unchanged.

#include "engine/format/object_elements.h"
#include "engine/format/project_document.h"
#include "engine/format/xml_helpers.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/error_sink.h"
#include "platform/exception.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void Fault(const char* what, const QByteArray& detail) {
  std::fprintf(stderr, "%s\n%s\n", what, detail.left(4000).constData());
  std::abort();
}

void Setup() {
  static bool done = [] {
    static int argc = 1;
    static char name[] = "fuzz_project_document";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
    SetErrorSink([](const QString&) {});
    return true;
  }();
  (void)done;
}

// Reads a whole document into the canvas as the project reader does, without its archive.
void Read(const pugi::xml_node& root, TVEKCanvas& canvas) {
  const Integer version = ReadDocumentVersion(root);
  ReadCanvasRootAttributes(root, canvas, true);
  ReadDocumentSettings(root, canvas, version);
  TObjectElementReader reader(&canvas);
  reader.SetVersion(version);
  reader.ReadObjectElements(nullptr, XmlFindElement(root, "objects"), &canvas);
  reader.ReadObjectElements(nullptr, XmlFindElement(root, "templates"), canvas.Templates());
  ReadFrameList(root, canvas, reader.ObjectNameConversionList(), reader.ReadProps());
}

QByteArray Write(const TVEKCanvas& canvas) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("canvas");
  WriteDocumentVersion(root);
  WriteCanvasRootAttributes(root, canvas, nullptr);
  WriteDocumentSettings(root, canvas);
  TObjectElementWriter writer;
  pugi::xml_node objects = root.append_child("objects");
  for (const TVEKObject* o : ChildObjects<const TVEKObject>(canvas)) writer.WriteObjectElement(*o, objects);
  pugi::xml_node templates = root.append_child("templates");
  for (const TVEKObject* o : ChildObjects<const TVEKObject>(*canvas.Templates())) writer.WriteObjectElement(*o, templates);
  WriteFrameList(root, canvas);
  return XmlSave(doc);
}

QByteArray ReadAndWrite(const QByteArray& bytes, bool mustParse) {
  pugi::xml_document doc;
  try {
    XmlParse(doc, bytes, kXmlParseOptions, {kProjectXmlMaxDepth, kProjectXmlMaxElements});
  } catch (const EXmlError&) {
    if (mustParse) Fault("the written document does not read", bytes);
    return QByteArray();
  }
  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  Read(doc.document_element(), *canvas);
  return Write(*canvas);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup();
  const QByteArray first = ReadAndWrite(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), false);
  if (first.isEmpty()) return 0;
  // One pass settles what the input left open (names, defaults, repaired sizes); the next changes nothing.
  const QByteArray second = ReadAndWrite(first, true);
  const QByteArray third = ReadAndWrite(second, true);
  if (second != third) Fault("a written document does not write back the same", second + "\n----\n" + third);
  return 0;
}
