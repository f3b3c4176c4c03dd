#pragma once

// The colour picker's texts (context "ColorSelection").

#include <QString>

QString SColorPalette();        // "Palette"
QString SColorPicker();         // "Color Picker"
QString SColorPickerHint();     // "Click and drag to select color"
QString SColorR();              // "R"
QString SColorG();              // "G"
QString SColorB();              // "B"
QString SColorHex();            // "Hex"
QString SColorOpacity();        // "Opacity"
QString SColorOK();             // "OK"
