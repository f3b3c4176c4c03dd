#pragma once

// The editor's light and dark looks. A style file names a widget style the toolkit knows, the colours of
// the palette and a small style sheet:
//
//   Style=Fusion
//   Window=#F3F3F3            (a palette role for every colour group)
//   Disabled.Text=#A0A0A0     (one group: Active, Inactive or Disabled)
//   [Sheet]
//   ...the style sheet, to the end of the file...
//
// Lines before "[Sheet]" that are empty or start with ";" are comments.

#include <QByteArray>
#include <QColor>
#include <QPalette>
#include <QString>

#include <optional>

struct TAppStyle {
  QString BaseStyle;
  QPalette Palette;
  QString StyleSheet;
};

// The style the text describes; none when it names no style the toolkit has, or a line is not understood
// (an unknown role or group, a colour that does not read).
std::optional<TAppStyle> ReadAppStyle(const QByteArray& text);

// The frame colour of check boxes and radio buttons in that palette.
QColor IndicatorFrameColor(const QPalette& palette);

// Makes the style the application's: its widget style, palette and sheet.
void ApplyAppStyle(const TAppStyle& style);

// Reads the style from the named built-in resource and applies it; false, with the current style left as
// it was, when the resource is missing or yields no style.
bool ApplyStyleResource(const QString& resourceName);
