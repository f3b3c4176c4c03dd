#pragma once

// The scripts a standalone SVG carries (class toggles, hiding offline content, the lightbox) and the
// quoting of text that goes into them.

#include <QString>

// Adds a class to the element with the given id, or takes it away when the element has it.
QString SvgToggleScript();
// Hides every element of the classes "mvlitem mvlhideoffline" when the document is not loaded over http(s);
// it defines initsvg(), which the root's onload calls.
QString SvgOfflineScript();
// mvlHighestZindex(win, doc) and mvlShowLightbox(url, width, height, title): shows an address in an
// overlay over the page holding the document (or over the document itself), keeping the aspect ratio
// width : height when a height is given. One line.
QString SvgLightboxScript();

// Text for a single-quoted script string: backslash, single quote, line breaks and "<" become escapes, so
// that the text can neither end the string nor the script. Other characters stay.
QString SvgScriptString(const QString& AText);
