#pragma once

// Writes our document tree back as HTML: tags as parsed (implied ones left out), attributes in their
// order as ` name="value"`, void elements closed as they were written, and text in its source form while
// it is unchanged, else with the characters that HTML must escape (and the non-breaking space) as
// entities.

#include <QString>

class THtDocument;
class TElement;

namespace THtWriter {

QString InnerHTML(const TElement* e);
QString OuterHTML(const TElement* e);
QString DocumentHTML(const THtDocument& doc);
// Text content escaped for HTML: & < > and U+00A0.
QString EscapeText(const QString& s);
// An attribute value escaped for double quotes: & " and U+00A0.
QString EscapeAttribute(const QString& s);
bool IsVoidElement(const QString& tag);
// Whether a name may be written as a tag (an ASCII letter, then letters, digits, "-", "_", ".", ":" or
// non-ASCII characters) or as an attribute (no blank, control character, quote, "<", ">", "/", "=" or
// "`"). An element whose tag is no name is written as its content alone; such an attribute is left out.
bool IsElementName(const QString& tag);
bool IsAttributeName(const QString& name);

}  // namespace THtWriter
