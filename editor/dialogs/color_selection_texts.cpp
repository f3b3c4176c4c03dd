/*
 * Supplies the colour picker's captions, hint and button text. Each function looks its string up
 * again on every call and keeps no copy, so a caller that wants a new translation has to ask
 * again.
 */
#include "editor/dialogs/color_selection_texts.h"

#include "platform/resource_strings.h"

QString SColorPalette() { return ZB_RESSTR("ColorSelection", "Palette"); }
QString SColorPicker() { return ZB_RESSTR("ColorSelection", "Color Picker"); }
QString SColorPickerHint() { return ZB_RESSTR("ColorSelection", "Click and drag to select color"); }
QString SColorR() { return ZB_RESSTR("ColorSelection", "R"); }
QString SColorG() { return ZB_RESSTR("ColorSelection", "G"); }
QString SColorB() { return ZB_RESSTR("ColorSelection", "B"); }
QString SColorHex() { return ZB_RESSTR("ColorSelection", "Hex"); }
QString SColorOpacity() { return ZB_RESSTR("ColorSelection", "Opacity"); }
QString SColorOK() { return ZB_RESSTR("ColorSelection", "OK"); }
