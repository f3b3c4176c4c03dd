#pragma once

// The texts the web export reports, each made in one place and translated when read.

#include "platform/messages.h"  // SInstanceNotCreated, shared by every canvas-owned component

#include <QString>

// The preview picture of an export could not be rendered.
QString SPreviewNotRendered();
