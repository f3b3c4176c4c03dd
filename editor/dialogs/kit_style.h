#pragma once

// The look of the editor's widgets: the Fusion style with a light or a dark palette.

class QPalette;

QPalette ShellPalette(bool dark);
// Applies the style and the palette to the application.
void ApplyShellStyle(bool dark);
