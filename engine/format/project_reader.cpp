#include "engine/format/project_reader.h"

#include "engine/format/format_messages.h"
#include "engine/format/jpeg_orientation.h"
#include "engine/format/project_document.h"
#include "engine/format/xml_helpers.h"
#include "engine/format/zip_file.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "engine/model/object.h"
#include "engine/model/svg_image.h"
#include "platform/bitmap.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/stream.h"
#include "platform/svg/svg_image.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kDocumentEntry = QStringLiteral("image.xml");

TComponent* RequireCanvas(TComponent* AOwner) {
  if (!dynamic_cast<TVEKCanvas*>(AOwner)) throw EInvalidOperation(SInstanceNotCreated(QStringLiteral("TVEKReader")));
  return AOwner;
}

// The background picture and audio a document names, from the archive into the canvas. A picture that
// does not decode keeps its bytes (a later save stores them unchanged) and shows nothing.
void ReadBackground(TArchiveEntries& entries, const TCanvasRootNames& names, Integer version, TVEKCanvas& canvas) {
  if (std::unique_ptr<TMemoryStream> data = entries.Bytes(names.BackgroundImage, version, true)) {
    try {
      canvas.BackgroundImage()->LoadFromStream(*data);
    } catch (const Exception&) {
      canvas.BackgroundImage()->SetSize(0, 0);
    }
    canvas.BackgroundImageData()->SetBytes(data->Bytes());
    canvas.SetBackgroundImageName(names.BackgroundImage);
    canvas.RegisterImage(canvas.BackgroundImageData(), names.BackgroundImage);
  }
  if (std::unique_ptr<TMemoryStream> data = entries.Bytes(names.BackgroundAudio, version, false)) {
    canvas.BackgroundAudioData()->SetBytes(data->Bytes());
    canvas.SetBackgroundAudioName(names.BackgroundAudio);
    canvas.RegisterImage(canvas.BackgroundAudioData(), names.BackgroundAudio);
  }
}

// Damaged deflated data inflates on into garbage made of the document's own earlier phrases, and some of
// it parses before the parser meets a fault: objects that begin shortly before the fault may be made of
// it. They go, with the object still open at the fault; the objects before them were read whole.
constexpr qsizetype kGarbageMargin = 2048;

void DropObjectsNearTheFault(pugi::xml_document& Doc, qsizetype Fault) {
  std::vector<pugi::xml_node> doomed;
  for (const pugi::xml_node& container : XmlFindElements(Doc.document_element(), {"objects", "templates"}))
    for (pugi::xml_node c = container.last_child(); c; c = c.previous_sibling()) {
      if (c.type() != pugi::node_element) continue;
      const ptrdiff_t at = c.offset_debug();
      if (at >= 0 && qsizetype(at) < Fault - kGarbageMargin) break;
      doomed.push_back(c);
    }
  // The object the fault cut short, whatever its offset: the deepest object on the path of last children,
  // all of which were still open at the fault (the frames and groups around it keep what they read).
  pugi::xml_node open;
  for (pugi::xml_node n = Doc.document_element(); n;) {
    pugi::xml_node last;
    for (pugi::xml_node c = n.last_child(); c && !last; c = c.previous_sibling())
      if (c.type() == pugi::node_element) last = c;
    if (last && (XmlNameIs(n, "objects") || XmlNameIs(n, "templates"))) open = last;
    n = last;
  }
  if (open) doomed.push_back(open);
  // Inner ones first: a container that goes takes its children along.
  std::sort(doomed.begin(), doomed.end(), [](const pugi::xml_node& a, const pugi::xml_node& b) {
    return a.offset_debug() > b.offset_debug();
  });
  doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
  for (const pugi::xml_node& n : doomed) n.parent().remove_child(n);
}

// A document cut before its frames list: its top-level frames are the slides, in their order.
void FramesFromObjects(TVEKCanvas& Canvas, TReadProps Props) {
  if (Props.Contains(TReadProp::NoFrames)) return;
  for (int i = 0; i < Canvas.ControlsCount(); ++i) {
    auto* frame = dynamic_cast<TVEKFrame*>(Canvas.Controls(i));
    if (!frame) continue;
    Canvas.AddFrame(frame);
    frame->SetIsFrame(true);
    if (!Props.Contains(TReadProp::AllFrames)) break;
  }
}

// A name that neither canvas uses: AName with the first number after it that is free in both.
QString NameFreeInBoth(const TVEKCanvas& a, const TVEKCanvas& b, const QString& AName) {
  for (Int64 n = 2;; ++n) {
    const QString candidate = AName + QString::number(n);
    if (!a.FindComponent(candidate) && !b.FindComponent(candidate)) return candidate;
  }
}

}  // namespace

// What one load keeps until it ends: the archive stays open while objects fetch their pictures, and a
// whole project waits in its own canvas until it may replace the document.
struct TVEKReader::TLoad {
  TWXZipFile Zip;
  TArchiveEntries Entries{&Zip};
  // The document's bytes, which the document is built in.
  QByteArray DocBytes;
  pugi::xml_document Doc;
  pugi::xml_node Root;
  // Until the load ends, adopting the document included.
  std::optional<TXmlElementIndex> Parts;
  Integer Version = kDocumentVersion;
  std::unique_ptr<TVEKCanvas> Staged;
  bool ReplaceTemplates = false;
  // The document entry was damaged: what of it inflated and parsed is read.
  bool Salvaged = false;
  // ... and what came of it stops at the damage.
  bool Cut = false;
  // Entries read from their local headers (the archive forgets them when it closes).
  QStringList Repairs;
  // A copy: where its objects went, and how many children that parent had before.
  TVEKBase* CopyParent = nullptr;
  int CopyStart = 0;
};

TVEKReader::TVEKReader(TComponent* AOwner, TVEKProgressEvent AProgressEvent)
    : TComponent(RequireCanvas(AOwner)),
      FCanvas(static_cast<TVEKCanvas*>(AOwner)),
      FOnProgress(std::move(AProgressEvent)) {}

TVEKReader::~TVEKReader() = default;

bool TVEKReader::Progress(Integer Value) {
  if (!FOnProgress) return true;
  bool carryOn = true;
  FOnProgress(this, Value, carryOn);
  return carryOn;
}

bool TVEKReader::LoadFromStream(TStream& AStream) {
  if (!Progress(0)) return false;
  bool sameView = false;
  Int64 parentID = 0, objectID = 0;
  Single parentScale = 1, parentRotation = 0;
  TPointF parentOffset;
  return LoadFromStream(AStream, sameView, parentID, objectID, parentScale, parentRotation, parentOffset, nullptr);
}

bool TVEKReader::LoadFromStream(TStream& AStream, bool& SameView, Int64& ParentID, Int64& ObjectID,
                                Single& ParentScale, Single& ParentRotation, TPointF& ParentOffset,
                                QList<TVEKObject*>* AResultList) {
  SameView = false;
  ParentID = 0;
  ObjectID = 0;
  ParentScale = 1;
  ParentRotation = 0;
  ParentOffset = TPointF(0, 0);
  FFramesRead = 0;
  FReadDrops = TReadProps();
  FLastError.clear();
  FDamaged = false;

  TLoad load;
  bool result = false;
  try {
    load.Zip.Open(AStream, TZipMode::zmRead);
    const int documentIndex = load.Zip.IndexOf(kDocumentEntry);
    if (documentIndex < 0) {
      FLastError = SZipFileNotFound(kDocumentEntry);
      return false;
    }
    TMemoryStream xml;
    try {
      load.Zip.ExtractToStream(documentIndex, xml);
    } catch (const EZipException&) {
      // One damaged byte must not cost the whole drawing: what inflates before the damage is read.
      xml.SetSize(0);
      if (load.Zip.ExtractSalvage(documentIndex, xml) == 0) throw;
      load.Salvaged = true;
    }
    const TXmlLimits limits{kProjectXmlMaxDepth, kProjectXmlMaxElements};
    if (!load.Salvaged) {
      load.DocBytes = xml.Bytes();
      xml.Clear();
      XmlParseInPlace(load.Doc, load.DocBytes, kXmlParseOptions, limits);
    }
    qsizetype fault = 0;
    if (load.Salvaged && !XmlParsePartial(load.Doc, xml.Bytes(), kXmlParseOptions, limits, &fault)) {
      load.Cut = true;
      DropObjectsNearTheFault(load.Doc, fault);
    }
    load.Root = load.Doc.document_element();
    // The parts of the document the load asks for, found in one walk: the frames list and the templates
    // (mostly absent) would each be looked for through every object, the styles twice.
    load.Parts.emplace(load.Root, std::initializer_list<const char*>{"objects", "templates", "frames", "config",
                                                                     "playervariables", "style", "script"});
    result = AResultList ? ReadCopy(load) : ReadProject(load);
    load.Repairs = load.Zip.Repairs();
    load.Zip.Close();
  } catch (const Exception& e) {
    FLastError = e.Message();
    result = false;
  } catch (const std::exception&) {
    // Memory for a document of that size, or the like: the load fails as a damaged file would.
    FLastError = SOutOfMemory();
    result = false;
  }
  // What was repaired, and what could not be read of what the document names, in one report.
  if (result) {
    QStringList report;
    if (load.Salvaged) report << SDocumentSalvaged(load.Cut);
    if (!load.Entries.Damaged().isEmpty()) report << SEntriesNotRead(load.Entries.Damaged());
    if (!load.Repairs.isEmpty()) report << SEntriesRepaired(load.Repairs);
    FDamaged = !report.isEmpty();
    if (FDamaged) ReportErrorMessage(report.join(QStringLiteral("\r\n\r\n")));
  }

  if (AResultList && load.CopyParent) {
    const TCopyPlacement placement = ReadCopyRootAttributes(load.Root);
    SameView = placement.CanvasID == ObjectIdentity(FCanvas);
    ParentID = placement.ParentID;
    ObjectID = placement.ObjectID;
    ParentScale = placement.ParentScale;
    ParentRotation = placement.ParentRotation;
    ParentOffset = placement.ParentOffset;
    for (int i = load.CopyStart; i < load.CopyParent->ControlsCount(); ++i)
      if (auto* o = dynamic_cast<TVEKObject*>(load.CopyParent->Controls(i))) AResultList->append(o);
  }

  if (result && !Progress(100)) result = false;
  if (result && load.Staged) AdoptDocument(*load.Staged, load.Root, load.Version, load.ReplaceTemplates);
  return result;
}

bool TVEKReader::LoadFromFile(const QString& AFileName, bool Readonly) {
  // Sharing is no matter here: nothing locks the file, and the archive is read whole before use.
  (void)Readonly;
  TFileStream file(AFileName, TFileMode::fmOpenRead);
  return LoadFromStream(file);
}

bool TVEKReader::LoadFromBitmap(const QString& AFileName, const QString& ABitmapName) {
  auto image = std::make_unique<TVEKImage>(FCanvas);
  try {
    if (!ABitmapName.isEmpty()) image->SetName(ABitmapName);
    image->SetPosition(0, 0);
    image->LoadFromFile(AFileName);
  } catch (const Exception&) {
    return false;
  }
  // The picture swallows what it cannot decode: without a bitmap the file was no picture.
  if (!image->ImageData() || image->Bitmap()->IsEmpty()) return false;
  try {
    const QString suffix = QFileInfo(AFileName).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
      TMemoryStream data(image->ImageData()->Bytes());
      if (ReadJpegOrientation(data) > 0) {
        TBitmap upright;
        LoadFromStreamOriented(upright, data);
        image->ReplaceDecodedPicture(upright);
      }
    }
  } catch (const Exception&) {
    return false;
  }
  const Single w = Single(image->Bitmap()->Width()), h = Single(image->Bitmap()->Height());
  image->SetSize(w, h);
  image->SetMagnetic(true);
  WrapInFirstFrame(*image.release(), w, h);
  return true;
}

bool TVEKReader::ImportSVG(TStream& AStream, const QString& AFileName) {
  FReadDrops.Include(TReadProp::ForeignSVG);
  auto svg = std::make_unique<TVEKSvgImage>(FCanvas);
  try {
    if (!AFileName.isEmpty()) {
      const QString name = MakeObjectNameFromFile(QFileInfo(AFileName).completeBaseName(), svg->Name());
      if (name != svg->Name()) svg->SetName(FCanvas->FindComponent(name) ? FCanvas->FindUniqueName(name) : name);
    }
    svg->SetPosition(0, 0);
    svg->SetSize(800, 800);
    svg->SetMagnetic(true);
    svg->LoadFromStream(AStream, AFileName);
    // The picture swallows what it cannot parse: without bytes the stream was no SVG it could use.
    if (!svg->Source() || svg->Source()->Size() == 0) return false;
    const TRectF bounds = svg->SVGDocBounds();
    svg->SetSize(bounds.Width(), bounds.Height());
    if (!(svg->Width() >= 10)) svg->SetSize(800, 800);
    svg->SetStrokeDefault(false);
    svg->SetStrokeColorDefault(false);
    svg->SetStrokeWidthDefault(false);
    svg->StyleChanged(FCanvas->ColorScheme());
    // The inner control is laid out afresh, so that it fills the object at its new size.
    if (TSVG2Image* inner = svg->SVGImage()) {
      inner->SetAlign(TAlignLayout::None);
      inner->SetAlign(TAlignLayout::Client);
    }
  } catch (const Exception&) {
    return false;
  }
  const Single w = svg->Width(), h = svg->Height();
  WrapInFirstFrame(*svg.release(), w, h);
  return true;
}

void TVEKReader::WrapInFirstFrame(TVEKObject& Obj, Single W, Single H) {
  auto* frame = new TVEKFrame(FCanvas);
  const QString name = SFirstFrameName();
  frame->SetName(FCanvas->FindComponent(name) ? FCanvas->FindUniqueName(name) : name);
  frame->SetSize(W, H);
  frame->SetPosition(-W / 2, -H / 2);
  frame->SetParent(FCanvas);
  frame->SetIsFrame(true);
  Obj.SetParent(frame);
  FCanvas->SetSize(W, H);
  FCanvas->SetFrameAlign(TVEKFrameAlign::fmGrid);
  FCanvas->DoCalcSize();
  FCanvas->Repaint();
}

TVEKObject* TVEKReader::CreateObjectForElement(const QString& ElementName) const {
  return TVEKObject::CreateObjectFromClassname(QStringLiteral("TVEK") + ElementName, FCanvas);
}

// The element reader's findings join the reader's, whatever the read's outcome.
void TVEKReader::TakeFindings(TObjectElementReader& Elements) {
  FNameConversions.Append(std::move(Elements.NameConversions()));
  FReadDrops = TReadProps::FromBits(FReadDrops.Bits() | Elements.ReadDrops().Bits());
  FFramesRead += Elements.FramesRead();
}

bool TVEKReader::ReadObjects(TLoad& Load, TVEKCanvas& Canvas, TVEKBase* Parent) {
  TObjectElementReader elements(&Canvas, this);
  elements.SetEntries(&Load.Entries);
  elements.SetVersion(Load.Version);
  elements.SetReadProps(FReadProps);
  if (FOnProgress)
    elements.OnProgress = [this](TComponent*, Integer progress, bool& carryOn) { FOnProgress(this, progress, carryOn); };
  struct TFindings {
    TVEKReader& Reader;
    TObjectElementReader& Elements;
    ~TFindings() { Reader.TakeFindings(Elements); }
  } findings{*this, elements};

  const bool intoTemplates = Parent == Canvas.Templates();
  // A cancelled or failed read of the objects ends the load: the templates would not make it whole.
  if (!elements.ReadObjectElements(&Load.Zip, XmlFindElement(Load.Root, "objects"), Parent)) return false;
  if (const pugi::xml_node templates = XmlFindElement(Load.Root, "templates")) {
    Load.ReplaceTemplates = !intoTemplates;
    if (!elements.ReadObjectElements(&Load.Zip, templates, Canvas.Templates())) return false;
  }
  if (!intoTemplates) {
    if (Load.Salvaged && !XmlFindElement(Load.Root, "frames") && !Load.CopyParent) FramesFromObjects(Canvas, FReadProps);
    else ReadFrameList(Load.Root, Canvas, elements.NameConversions(), FReadProps);
  }
  return true;
}

bool TVEKReader::ReadProject(TLoad& Load) {
  Load.Staged = std::make_unique<TVEKCanvas>(nullptr);
  TVEKCanvas& staged = *Load.Staged;
  staged.SetScreenDPI(FCanvas->ScreenDPI());
  Load.Version = ReadDocumentVersion(Load.Root);
  const bool background = FReadProps.Contains(TReadProp::Background);
  const TCanvasRootNames names = ReadCanvasRootAttributes(Load.Root, staged, background);
  if (background) ReadBackground(Load.Entries, names, Load.Version, staged);
  else if (!names.BackgroundImage.isEmpty()) FReadDrops.Include(TReadProp::Background);
  ReadDocumentSettings(Load.Root, staged, Load.Version);

  if (!FParentObject) FParentObject = FCanvas;
  if (!Progress(10)) return false;
  // The old document goes, so nothing in it can receive the new objects: they go onto the canvas, or
  // into the templates when those are asked for.
  const bool intoTemplates = FParentObject == FCanvas->Templates();
  return ReadObjects(Load, staged, intoTemplates ? staged.Templates() : &staged);
}

bool TVEKReader::ReadCopy(TLoad& Load) {
  Load.Version = kDocumentVersion;
  if (!FParentObject) FParentObject = FCanvas;
  Load.CopyParent = FParentObject;
  Load.CopyStart = FParentObject->ControlsCount();
  if (!Progress(10)) return false;
  const bool result = ReadObjects(Load, *FCanvas, FParentObject);
  FCanvas->DoCalcSize();
  return result;
}

// The document read into Staged replaces the canvas's: settings (read again from the document, which
// gives the same values), background, pictures, objects, frames and, when the document stores them, the
// templates. Nothing here raises but the host's own handlers of the final change reports.
void TVEKReader::AdoptDocument(TVEKCanvas& Staged, const pugi::xml_node& Root, Integer Version, bool ReplaceTemplates) {
  TVEKCanvas& canvas = *FCanvas;
  canvas.Clear();
  if (ReplaceTemplates) {
    TVEKBase* templates = canvas.Templates();
    while (templates->ControlsCount() > 0) delete templates->Controls(templates->ControlsCount() - 1);
  }
  ReadCanvasRootAttributes(Root, canvas, FReadProps.Contains(TReadProp::Background));
  ReadDocumentSettings(Root, canvas, Version);

  if (!Staged.BackgroundImageName().isEmpty()) {
    canvas.BackgroundImageData()->SetBytes(Staged.BackgroundImageData()->Bytes());
    canvas.BackgroundImage()->Assign(*Staged.BackgroundImage());
    canvas.SetBackgroundImageName(Staged.BackgroundImageName());
    canvas.RegisterImage(canvas.BackgroundImageData(), canvas.BackgroundImageName());
  }
  if (!Staged.BackgroundAudioName().isEmpty()) {
    canvas.BackgroundAudioData()->SetBytes(Staged.BackgroundAudioData()->Bytes());
    canvas.SetBackgroundAudioName(Staged.BackgroundAudioName());
    canvas.RegisterImage(canvas.BackgroundAudioData(), canvas.BackgroundAudioName());
  }
  for (const TVEKCanvas::TImageEntry& e : Staged.Images())
    if (e.Image != Staged.BackgroundImageData() && e.Image != Staged.BackgroundAudioData())
      canvas.RegisterImage(e.Image, e.Name);

  std::vector<TComponent*> owned;
  for (int i = 0; i < Staged.ComponentCount(); ++i)
    if (Staged.Components(i) != Staged.Templates()) owned.push_back(Staged.Components(i));
  for (TComponent* c : owned) {
    // Only kept templates can hold a name the new document uses.
    if (!c->Name().isEmpty() && canvas.FindComponent(c->Name())) {
      const QString old = c->Name();
      const QString renamed = NameFreeInBoth(canvas, Staged, old);
      c->SetName(renamed);
      TStringList& names = FNameConversions.List();
      for (Integer i = 0; i < names.Count(); ++i)
        if (names.ValueFromIndex(i).compare(old, Qt::CaseInsensitive) == 0) names.SetValueFromIndex(i, renamed);
    }
  }
  {
    // The host hears of the new objects once, below, not once for each object that moves.
    struct TQuietHost {
      IScene* Scene;
      ~TQuietHost() {
        if (Scene) Scene->EnableUpdating();
      }
    } quiet{canvas.Scene()};
    if (quiet.Scene) quiet.Scene->DisableUpdating();
    // Each list changes once: the objects join the owner in their order, the top-level objects and the
    // templates their parents.
    canvas.TakeComponents(Staged, Staged.Templates());
    canvas.TakeChildren(Staged);
    canvas.Templates()->TakeChildren(*Staged.Templates());
  }
  for (TVEKObject* frame : Staged.Frames()) canvas.AddFrame(frame);
  // The objects reported their changes to the canvas they were read into; the host hears once.
  canvas.DoCalcSize();
  canvas.DoDrawingChanged(&canvas);
  canvas.Repaint();
}

QString MakeObjectNameFromFile(const QString& AText, const QString& AFallback) {
  QString name;
  for (const QChar c : AText) {
    const char16_t u = c.unicode();
    const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    const bool digitOrLine = (u >= '0' && u <= '9') || u == '_';
    if (letter || (digitOrLine && name.size() >= 2)) name += c;
  }
  if (name.startsWith(QLatin1String("mvl"), Qt::CaseInsensitive)) name.remove(0, 3);
  if (name.size() < 5 || name[0].isDigit() || name[0] == QLatin1Char('_')) return AFallback;
  return name;
}
