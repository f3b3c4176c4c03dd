#pragma once

// The namespace that marks a standalone SVG as one of our own. The writer declares it on the root under
// the prefix "mvl"; the re-import recognises our files by it. No element or attribute uses the prefix.

inline constexpr char kMvlNamespacePrefix[] = "mvl";
inline constexpr char kMvlNamespaceUri[] = "urn:x-zorbix:mvl";
