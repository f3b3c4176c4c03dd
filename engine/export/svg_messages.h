#pragma once

// The texts the standalone SVG writer reports in the exporter's notifications, each made in one place and
// translated when read.

#include "platform/types.h"

#include <QString>

// A picture embedded smaller than its source: "Embedded file "name" resized from W x H to w x h".
QString SEmbeddedFileResized(const QString& AFileName, Integer AOldWidth, Integer AOldHeight, Integer ANewWidth,
                             Integer ANewHeight);
// An animation whose trigger names no object the document can address; its toggle and its style rules
// are left out.
QString SAnimationTriggerSkipped(const QString& AObjectName, const QString& ATrigger);
