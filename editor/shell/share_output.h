#pragma once

// What the share command hands to other programs, built without any window: the seven forms by their index
// in the share dialog, the numbering table of a document's step callouts, and the RTF document, the HTML
// page and the help-authoring XML with their exact bytes. The main window delivers what these build.

#include "platform/file_names.h"
#include "platform/types.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

class TStream;
class TVEKBase;
class TVEKCanvas;
class TVEKStepCallout;

// The share forms by their index in the share dialog.
enum class TShareFormat : uint8_t { Png, Jpg, Bmp, Svg, Rtf, Html, Wx };
inline constexpr int kShareFormatCount = 7;

// "PNG", "JPG", "BMP", "SVG", "RTF", "HTML", "WX": the setting's values.
QString ShareFormatName(int AFormatIndex);
// The index of the setting's value, any letter case; -1 for a value that names no form.
int ShareFormatIndex(const QString& AName);
// ".png", ".jpg", ".bmp", ".svg", ".rtf", ".html"; the help-authoring form's file is the project itself.
QString ShareFormatExt(int AFormatIndex);

// "Zorb-" date "-" time and AExt: "Zorb-20261216-201530.png".
QString MakeShareFileName(const QString& AExt, const QDateTime& ANow = QDateTime::currentDateTime());

// One step callout of the numbering table.
struct TStepEntry {
  QString Number;  // the callout's text, "1", "A" or "a"
  TVEKStepCallout* Callout;
};
// The step callouts below AParent (groups and frames searched, a callout's own children not), in the
// order of CompareStepNumbers; callouts with equal numbers keep their tree order.
std::vector<TStepEntry> CollectStepCallouts(TVEKBase* AParent);
// Below 0 when A goes first: the numbers read as integers (a text that is no number counts as 999999),
// then the texts compared by their code units.
int CompareStepNumbers(const QString& A, const QString& B);
// The plain text of the callout's first text-shape child, else its link title.
QString GetStepText(const TVEKStepCallout* AStepCallout);
// The number as a circled symbol where one exists: "\u%d?" for RTF, "&#%d;" for HTML; any other text
// escaped for the form.
QString StepNumberSymbol(const QString& ANumberText, bool ForRtf);
// Characters below 128 as they are ("\", "{" and "}" behind a "\"), every other UTF-16 code unit as
// "{\u%d}" with its unsigned value: the result holds only bytes below 128.
QString RtfEscape(const QString& AText);

// The SVG of the first frame with its pictures embedded: full width with AFullWidth, the attributes the
// editor reads back with AEditorAttributes, the byte-order mark and the XML declaration with
// AWriteBOMHeader. False when it could not be written; what the exporter raises goes on to the caller.
bool WriteShareSvg(TVEKCanvas* ACanvas, bool AFullWidth, bool AEditorAttributes, bool AWriteBOMHeader, QByteArray& AOut);

// Two upper-case hexadecimal digits per byte, written in one pass into a buffer of the final size.
QByteArray HexDigits(const QByteArray& ABytes);

// The RTF document around the PNG of the first frame (at the PNG's pixel size), with the numbering table
// when ANumberingTable is set. Raises when the frame cannot be rendered.
QByteArray BuildShareRtf(TVEKCanvas* ACanvas, bool ANumberingTable);
// The HTML page with the SVG of the first frame inline, full width with AScaleToPageWidth, and the
// numbering table when ANumberingTable is set. Raises when the SVG cannot be written.
QByteArray BuildShareHtml(TVEKCanvas* ACanvas, bool AScaleToPageWidth, bool ANumberingTable);
// The help-authoring XML naming the project AFileName (the caller picks it) around AArchive in base64.
QString BuildShareWx(TVEKCanvas* ACanvas, const QString& AFileName, const QByteArray& AArchive, bool AScaleToPageWidth,
                     bool ANumberingTable);

// A new file for a share in AFolder, created exclusively: AName, or when that is taken AName with "-2",
// "-3" ... before its extension. Writes ABytes and returns the path; raises when no file can be made or
// written (a partly written file is removed).
QString WriteNewShareFile(const QString& AFolder, const QString& AName, const QByteArray& ABytes);

// The document's file name with the form's extension in place of its own.
inline QString ShareFileNameOf(const QString& ADocumentName, int AFormatIndex) {
  return ChangeFileExt(ADocumentName, ShareFormatExt(AFormatIndex));
}
