#pragma once

// The texts the web export reports, each made in one place and translated when read.

#include "platform/messages.h"  // SInstanceNotCreated, shared by every canvas-owned component

#include <QString>

// The preview picture of an export could not be rendered.
QString SPreviewNotRendered();
// A data attribute of an object whose name cannot stand in the page was left out.
QString SDataAttributeLeftOut(const QString& AAttribute, const QString& AObject);
