#pragma once

// The desktop's light or dark mode. Each source answers Light or Dark when it knows, Unspecified when
// it does not, so that the next source is asked.

#include <QString>

#include <cstdint>

class QDBusConnection;
class QPalette;

enum class TSystemThemeKind : uint8_t { Unspecified, Light, Dark };

// The desktop portal's "color-scheme" setting: 1 dark, 2 light; 0 (no preference), an error or no answer
// within timeoutMs gives Unspecified.
TSystemThemeKind PortalThemeKind(const QDBusConnection& bus, int timeoutMs = 200);

// The GNOME interface settings read through the gsettings program: color-scheme 'prefer-dark' or
// 'prefer-light', else a gtk-theme whose name ends in "-dark". A program that is missing, fails or hangs
// gives Unspecified; each question may take timeoutMs (a hung settings daemon must not hold up the start).
TSystemThemeKind GSettingsThemeKind(const QString& program = QStringLiteral("gsettings"), int timeoutMs = 500);

// Dark when the window colour's lightness is below 128; never Unspecified.
TSystemThemeKind PaletteThemeKind(const QPalette& palette);

// Portal on the session bus, then gsettings, then the application palette; never Unspecified.
TSystemThemeKind ProbeSystemThemeKind();

// ProbeSystemThemeKind, run on the first call only: the mode is not watched afterwards.
TSystemThemeKind GetSystemThemeKind();

// Tests: a fixed desktop mode in place of the probe's answer; Unspecified gives the probe back.
void SetSystemThemeKindOverride(TSystemThemeKind kind);
