#pragma once

// The namespace that marks a standalone SVG as one of our own. The writer declares it on the root under
// the prefix "mvl"; the re-import recognises our files by it. No element or attribute uses the prefix.

inline constexpr char kMvlNamespacePrefix[] = "mvl";
inline constexpr char kMvlNamespaceUri[] = "urn:x-zorbix:mvl";

// The comment line the writer puts into the style element between the canvas CSS and the rules it makes
// (animations, play buttons, the style sheet of rich text). The re-import takes the lines before it as
// the canvas CSS, so that saving and opening again never adds the rules a second time.
inline constexpr char kSvgGeneratedStylesMarker[] = "/* mvl: generated rules */";

// The element inside the root's metadata that holds the canvas's colour scheme, in our namespace (as its
// default namespace, so again without the prefix), with the attributes of the project document's
// "colors" style.
inline constexpr char kSvgColorSchemeElement[] = "colors";

// The class of the rectangle that draws a table's own fill, beside the rectangles of its cells.
inline constexpr char kSvgTableFillClass[] = "mvltablefill";
