#pragma once

// Reads HTML into our document tree with gumbo, tolerantly, as browsers read it. Elements the parser
// only implies (html, head, body, tbody) are marked so that the writer leaves their tags out; text keeps
// its source form so that entities come back as they were written.

#include <QString>

#include <memory>
#include <vector>

class THtDocument;
class TElement;

namespace THtParser {

// Documents nest at most this deep; anything deeper is attached at this depth.
constexpr int kMaxDepth = 512;

// Replaces the tree of Doc by the parse of Html.
void ParseDocument(const QString& html, THtDocument& doc);
// The nodes Html parses into as the content of an element with tag Context ("td", "body", …).
std::vector<std::unique_ptr<TElement>> ParseFragment(const QString& html, const QString& context);

}  // namespace THtParser
