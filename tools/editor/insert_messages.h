#pragma once

// The texts of the insertion commands: what new texts start with and the base names new objects are
// numbered from (context "TfrmMAIN").

#include <QString>

QString SDoubleClickToEdit();  // Double click to edit ...

// Base names; the canvas counts the number up to the first free one.
QString SBaseNameSlide();      // Slide1
QString SBaseNameTable();      // Table1
QString SBaseNameText();       // Text1
QString SBaseNameImage();      // Image1
QString SBaseNameCursor();     // Cursor1
QString SBaseNameSpotlight();  // Spotlight1
QString SBaseNameHighlight();  // Highlight1
QString SBaseNameMarker();     // Marker1
QString SBaseNameLine();       // Line1
QString SBaseNameStep();       // Step1
QString SBaseNameCallout();    // Callout1
QString SBaseNameShape();      // Shape1

// The insert menus and the toolbar buttons of the insert group.
QString SInsertSimpleText();        // Simple Text
QString SInsertTextTable();         // Text Table
QString SInsertCurvedText();        // Curved Text
QString SHintSelectObject();        // Select Object
QString SHintFavorites();           // Favorites
QString SHintInsertShape();         // Insert Shape
QString SHintInsertText();          // Insert Text
QString SHintInsertImage();         // Insert Image
QString SHintInsertMore();          // Insert Additional Objects
QString SHintScreenCapture();       // Screen Capture

// The annotation tools' buttons.
QString SToolBlur();                // Blur
QString SToolPixelate();            // Pixelate
QString SHintToolBlur();            // Blur a region: drag over the picture (B)
QString SHintToolPixelate();        // Pixelate a region: drag over the picture (P)
