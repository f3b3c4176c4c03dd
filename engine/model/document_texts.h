#pragma once

// The default title and description of a document, which an exported page also shows when they are empty.
// Resource strings, so a translated program gets translated defaults.

#include <QString>

QString DefaultMetaTitle();
QString DefaultMetaDescription();
