/*
 * Looks up the insertion's texts in the application's translations, all through Tr and its one
 * context. Each call asks anew and nothing is cached, so a text follows the translator installed
 * at that moment.
 */
#include "tools/editor/insert_messages.h"

#include <QCoreApplication>

namespace {
// The English text is itself the lookup key: rewording it loses its translations until they carry
// the new wording, and English is shown meanwhile.
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }
}  // namespace

QString SDoubleClickToEdit() { return Tr("Double click to edit ..."); }

QString SBaseNameSlide() { return Tr("Slide1"); }
QString SBaseNameTable() { return Tr("Table1"); }
QString SBaseNameText() { return Tr("Text1"); }
QString SBaseNameImage() { return Tr("Image1"); }
QString SBaseNameCursor() { return Tr("Cursor1"); }
QString SBaseNameSpotlight() { return Tr("Spotlight1"); }
QString SBaseNameHighlight() { return Tr("Highlight1"); }
QString SBaseNameMarker() { return Tr("Marker1"); }
QString SBaseNameLine() { return Tr("Line1"); }
QString SBaseNameStep() { return Tr("Step1"); }
QString SBaseNameCallout() { return Tr("Callout1"); }
QString SBaseNameShape() { return Tr("Shape1"); }

QString SInsertSimpleText() { return Tr("Simple Text"); }
QString SInsertTextTable() { return Tr("Text Table"); }
QString SInsertCurvedText() { return Tr("Curved Text"); }
QString SHintSelectObject() { return Tr("Select Object"); }
QString SHintFavorites() { return Tr("Favorites"); }
QString SHintInsertShape() { return Tr("Insert Shape"); }
QString SHintInsertText() { return Tr("Insert Text"); }
QString SHintInsertImage() { return Tr("Insert Image"); }
QString SHintInsertMore() { return Tr("Insert Additional Objects"); }
QString SHintScreenCapture() { return Tr("Screen Capture"); }

QString SToolBlur() { return Tr("Blur"); }
QString SToolPixelate() { return Tr("Pixelate"); }
// The letters B and P are plain text here. They repeat the keys listed for ToolOfKey, so a changed
// key needs its hint changed too.
QString SHintToolBlur() { return Tr("Blur a region: drag over the picture (B)"); }
QString SHintToolPixelate() { return Tr("Pixelate a region: drag over the picture (P)"); }
