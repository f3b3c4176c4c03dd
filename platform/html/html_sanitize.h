#pragma once

// Makes HTML from outside (another program's clipboard) safe to take into a document: no elements that
// run or embed anything (script, style, iframe, object, embed, form and its controls, and the like), no
// event attributes, links only to http, https, mailto or relative addresses, pictures only from http,
// https, relative or data: picture addresses, and styles only from the CSS the component knows. What the
// dropped elements held goes with them; the text of everything else stays.

#include <QString>

#include <memory>
#include <vector>

class TElement;

namespace THtSanitizer {

// Cleans parsed nodes in place; dropped top-level nodes leave the list.
void Clean(std::vector<std::unique_ptr<TElement>>& nodes);
// HTML text parsed as the content of a body and cleaned: the one way outside or stored HTML becomes markup
// that is shown and never run. SafeContent gives a body element holding the cleaned nodes, SafeFragment
// writes them again as HTML.
std::unique_ptr<TElement> SafeContent(const QString& html);
QString SafeFragment(const QString& html);
// Whether an address may stand in a link (href): http, https, mailto or no scheme at all.
bool IsSafeLink(const QString& address);
// Whether an address may be a picture's source: a safe link other than mailto, or a data: picture.
bool IsSafeImageSource(const QString& address);

}  // namespace THtSanitizer
