/*
 * Builds the SVG writer's notification texts: each function fetches its message template on every
 * call and fills the numbered places with the caller's values.
 */
#include "engine/export/svg_messages.h"

#include "platform/resource_strings.h"

QString SEmbeddedFileResized(const QString& AFileName, Integer AOldWidth, Integer AOldHeight, Integer ANewWidth,
                             Integer ANewHeight) {
  // One arg call fills all places in a single pass, so a file name containing "%2" is kept
  // literally; chained calls would put the old width into it.
  return ZB_RESSTR("SvgWriter", "Embedded file \"%1\" resized from %2 x %3 to %4 x %5")
      .arg(AFileName, QString::number(AOldWidth), QString::number(AOldHeight), QString::number(ANewWidth),
           QString::number(ANewHeight));
}

QString SAnimationTriggerSkipped(const QString& AObjectName, const QString& ATrigger) {
  return ZB_RESSTR("SvgWriter", "The animation of \"%1\" names the trigger \"%2\", which is no object name: it "
                                "is left out of the SVG")
      .arg(AObjectName, ATrigger);
}
