#pragma once

// Turns plain text into HTML text whose parse yields the same characters.

#include <QString>

namespace THtmlEncoder {

// Markup characters (& < > ") and the non-breaking space as entities; a carriage return, which HTML
// parsing would turn into a line feed, as "&#13;".
QString Encode(const QString& text);
// As Encode, and every character outside the Latin ranges (above U+024F) as a numeric entity.
QString EncodeEntities(const QString& text);

}  // namespace THtmlEncoder
