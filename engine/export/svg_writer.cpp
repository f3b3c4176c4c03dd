/*
 * Turns one frame of a canvas into a standalone SVG document. WriteDocument first collects the
 * animation toggles and the canvas CSS, then renders the objects into a memory buffer, and only
 * afterwards writes the root element, the collected lists and the buffer to the output. That order
 * matters because rendering the objects adds to the shared lists of definitions, styles and
 * scripts. Indentation, options and notifications live in the exporter, not in the writer. The
 * file form of SaveToSVG wraps the stream form and reports failures as notifications and a false
 * result.
 */
#include "engine/export/svg_writer.h"

#include "engine/export/exporter.h"
#include "engine/export/svg_messages.h"
#include "engine/export/svg_namespace.h"
#include "engine/export/svg_scripts.h"
#include "engine/format/project_document.h"
#include "engine/format/project_text.h"
#include "engine/model/canvas.h"
#include "engine/model/canvas_config.h"
#include "engine/model/object.h"
#include "engine/model/text_forms.h"
#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/numeric.h"
#include "platform/string_list.h"

#include <pugixml.hpp>

#include <sstream>

namespace {

// The comment of five lines after the XML declaration that names the program.
constexpr char kBanner[] =
    "<!--  _____ ___  ____  ____ ___ __  __\r\n"
    "     |__  // _ \\|  _ \\| __ )_ _|\\ \\/ /\r\n"
    "       / /| | | | |_) |  _ \\| |  \\  / \r\n"
    "      / /_| |_| |  _ <| |_) | |  /  \\ \r\n"
    "     /____|\\___/|_| \\_\\____/___|/_/\\_\\ -->";

// "]]>" would end the section early: it is split across two sections.
QString CDataText(const QString& AText) { return QString(AText).replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>")); }

// The colour scheme as the project document holds it, in an element of our namespace that no renderer
// reads; empty for the scheme a new canvas has, which a document without one is read with.
QString SvgColorSchemeElement(const TVEKCanvasColorScheme& AScheme) {
  // Both schemes pass through this one serializer, so comparing the two strings compares the
  // schemes. The id is dropped so that a differing id alone cannot make equal schemes look
  // different.
  auto text = [](const TVEKCanvasColorScheme& s) {
    pugi::xml_document doc;
    WriteColorSchemeElement(doc, s);
    pugi::xml_node e = doc.first_child();
    e.set_name(kSvgColorSchemeElement);
    e.remove_attribute("id");
    e.prepend_attribute("xmlns").set_value(kMvlNamespaceUri);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return QString::fromStdString(out.str());
  };
  TVEKCanvasColorScheme fresh;
  SetDefaultColorScheme(fresh);
  const QString own = text(AScheme);
  return own == text(fresh) ? QString() : own;
}

}  // namespace

// The exporter is held by reference and must outlive the writer.
TVEKSvgWriter::TVEKSvgWriter(TVEKExporter& AExporter) : fExporter(AExporter) {}

TVEKSvgWriter::~TVEKSvgWriter() = default;

void TVEKSvgWriter::Line(TStream& AStream, const QString& AText) const {
  fExporter.WriteLine(AStream, fExporter.XMLIndent() + AText);
}

void TVEKSvgWriter::Notify(const QString& AText) {
  fExporter.AddNotification(AText);
}

bool TVEKSvgWriter::HasScript(const QString& AText) const {
  for (const QString& s : fScripts)
    if (s.contains(AText)) return true;
  return false;
}

// Several items can share one trigger and event, so their calls are joined into one string under
// one key. The containment test keeps a repeated item from adding the same call twice, which would
// toggle the class on and straight off again.
void TVEKSvgWriter::AddToggle(const QString& AKey, const QString& AScript) {
  QString& value = fToggles[AKey];
  if (!value.contains(AScript)) value += AScript;
}

// Walks the children depth first. The items of the object passed in are not looked at, so those of
// the frame itself add no toggles.
void TVEKSvgWriter::BuildToggleTable(const TControl& AParent) {
  for (TVEKObject* obj : ChildObjects(AParent)) {
    for (const TVEKAnimationItem* item : obj->AnimationStack()) {
      const bool hover = item->Scope == TAnimationScope::Hover;
      if (!hover && item->Scope != TAnimationScope::Click) continue;
      // A hover without a trigger (or with "*") plays by CSS alone.
      if (hover && (item->Trigger.isEmpty() || item->Trigger == QLatin1String("*"))) continue;
      // The fallback serves clicks only, since a hover without a trigger was skipped above: a
      // click item with no trigger is started by its own object.
      const QString trigger = item->Trigger.isEmpty() ? obj->Name() : item->Trigger;
      // The names go into ids and script strings: only names an object can carry get there.
      if (!TComponent::IsValidIdent(trigger) || !TComponent::IsValidIdent(obj->Name())) {
        // Only this item is dropped; the object's other items and its children are still
        // processed.
        Notify(SAnimationTriggerSkipped(obj->Name(), item->Trigger));
        continue;
      }
      const QString kind = hover ? QStringLiteral("hover") : QStringLiteral("click");
      // For example, object Box with a hover item triggered by Btn gives the key "btn.onhover" and
      // the call mvlToggleClass('Box','Btn-hover'). The key is lower case, while the script keeps
      // the spelling of both names.
      AddToggle(trigger.toLower() + QStringLiteral(".on") + kind,
                QStringLiteral("mvlToggleClass('%1','%2-%3');").arg(obj->Name(), trigger, kind));
    }
    BuildToggleTable(*obj);
  }
}

void TVEKSvgWriter::WriteDocument(TStream& AStream, Integer FrameIndex, bool WriteBOMHeader) {
  TVEKCanvas& canvas = *fExporter.Canvas();
  const TVEKCanvasConfig& config = *canvas.Config();
  if (WriteBOMHeader) {
    AStream.WriteBytes(QByteArray("\xEF\xBB\xBF", 3));
    fExporter.WriteLine(AStream, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n") +
                                     QLatin1String(kBanner));
  }
  if (FrameIndex < 0 || FrameIndex >= canvas.Frames().size()) throw EListError(SListIndexError(FrameIndex));
  TVEKObject& frame = *canvas.Frames().at(FrameIndex);
  const Int64 W = Round(frame.Width()), H = Round(frame.Height());

  while (!fExporter.XMLIndent().isEmpty()) fExporter.DecXMLIndent();
  // The indentation belongs to the exporter and may be left over from earlier work, so it is first
  // drained to nothing and then set to exactly one level.
  fExporter.IncXMLIndent();

  // The table covers the whole frame before any object is written, so a trigger may be drawn
  // before or after the objects it animates.
  BuildToggleTable(frame);
  if (!fToggles.isEmpty()) fScripts.append(SvgToggleScript());
  fStyles = canvas.CSS()->ToStringList();
  // Marks where the canvas CSS ends. With 3 canvas lines and 2 rules added by the objects, the
  // marker is later inserted at index 3; with no added rules it is left out.
  const qsizetype cssLines = fStyles.size();

  // Buffered because the definitions and styles stand before the objects in the document but are
  // complete only once the objects have been rendered.
  TMemoryStream body;
  WriteObjectSvg(body, frame);

  QString style;
  const TAlphaColor background = canvas.BackgroundColor();
  // The top byte is the alpha: 0x00FFFFFF shifts to 0 and writes no background, while 0x80FF0000
  // shifts to 0x80 and does.
  if ((background >> 24) != 0) style = QStringLiteral("background-color:") + AlphaColorToHex(background, false);
  if (fExporter.ExportVEKAttributes && config.AutosizeOnSave) {
    if (!style.isEmpty()) style += QLatin1Char(';');
    style += QStringLiteral("--mvl-autosize:true");
  }
  const QString styleAttr = TVEKExporter::XMLAttribute(QStringLiteral("style"), style);
  // Must be asked after the body is rendered, since objects may add scripts while they are
  // written.
  const QString onload =
      HasScript(QStringLiteral("function initsvg()")) ? QStringLiteral(" onload=\"initsvg()\"") : QString();
  // A frame of 800 by 600 gets the viewBox "0 0 800 600" in both forms; only the full-width form
  // leaves out the height. The values go in through a single arg call, so a percent sign inside
  // the style text is not taken for a placeholder.
  QString root = fExporter.ExportSVGFullWidth
                     ? QStringLiteral("<svg width=\"100%\" viewBox=\"0 0 %1 %2\"%3 role=\"img\"%4")
                           .arg(QString::number(W), QString::number(H), styleAttr, onload)
                     : QStringLiteral("<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\"%3 role=\"img\"%4")
                           .arg(QString::number(W), QString::number(H), styleAttr, onload);
  root += QStringLiteral(" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
  if (fExporter.ExportVEKAttributes)
    root += QStringLiteral(" xmlns:%1=\"%2\"").arg(QLatin1String(kMvlNamespacePrefix), QLatin1String(kMvlNamespaceUri));
  root += QStringLiteral(" version=\"1.1\">");
  fExporter.WriteLine(AStream, root);

  // Trimming serves only the test: a title of mere spaces is left out, but any other is written
  // with its spaces kept.
  if (!config.MetaTitle.trimmed().isEmpty())
    Line(AStream, QStringLiteral("<title>") + XmlEscape(config.MetaTitle) + QStringLiteral("</title>"));
  if (!config.MetaDescription.trimmed().isEmpty())
    Line(AStream, QStringLiteral("<desc>") + XmlEscape(config.MetaDescription) + QStringLiteral("</desc>"));
  if (fExporter.ExportVEKAttributes) {
    const QString scheme = SvgColorSchemeElement(*canvas.ColorScheme());
    if (!scheme.isEmpty()) Line(AStream, QStringLiteral("<metadata>%1</metadata>").arg(scheme));
  }
  if (!fDefinitions.isEmpty()) {
    Line(AStream, QStringLiteral("<defs>"));
    fExporter.IncXMLIndent();
    for (const QString& d : fDefinitions) Line(AStream, d);
    fExporter.DecXMLIndent();
    Line(AStream, QStringLiteral("</defs>"));
  }
  // The rules made here follow a marker, so that a re-import keeps only the canvas CSS before it.
  if (fStyles.size() > cssLines) fStyles.insert(cssLines, QLatin1String(kSvgGeneratedStylesMarker));
  if (!fStyles.isEmpty()) {
    // In a character-data section, so that CSS holding "<" or "&" keeps the document well-formed.
    Line(AStream, QStringLiteral("<style><![CDATA["));
    fExporter.IncXMLIndent();
    for (const QString& s : fStyles) Line(AStream, CDataText(s));
    fExporter.DecXMLIndent();
    Line(AStream, QStringLiteral("]]></style>"));
  }
  // Rendering left the position at the end of the buffer, so it is rewound before copying.
  body.SetPosition(0);
  AStream.CopyFrom(body, body.Size());
  if (!fScripts.isEmpty()) {
    Line(AStream, QStringLiteral("<script><![CDATA["));
    for (const QString& s : fScripts) Line(AStream, CDataText(s));
    Line(AStream, QStringLiteral("]]></script>"));
  }
  fExporter.WriteText(AStream, QStringLiteral("</svg>"));
}

// ---- The exporter's two forms ----

bool TVEKExporter::SaveToSVG(TStream& AStream, Integer FrameIndex, bool WriteBOMHeader) {
  TVEKSvgWriter writer(*this);
  writer.WriteDocument(AStream, FrameIndex, WriteBOMHeader);
  return true;
}

bool TVEKExporter::SaveToSVG(const QString& AFileName, Integer FrameIndex) {
  // The document is made in memory and replaces the file in one step: a failed export leaves the file
  // that was there as it was.
  try {
    TMemoryStream document;
    // Calls the stream form, with the header. If it throws, SaveToFile is not reached.
    SaveToSVG(document, FrameIndex, true);
    document.SaveToFile(AFileName);
    return true;
  } catch (const Exception& e) {
    fNotifications->Add(ExceptionText(e));
  } catch (const std::exception& e) {
    fNotifications->Add(QString::fromUtf8(e.what()));
  }
  return false;
}
