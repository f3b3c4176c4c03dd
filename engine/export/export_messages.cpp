#include "engine/export/export_messages.h"

#include "platform/resource_strings.h"

QString SInstanceNotCreated(const QString& className) {
  return ZB_RESSTR("Exporter", "Instance of \"%1\" not created").arg(className);
}

QString SPreviewNotRendered() { return ZB_RESSTR("Exporter", "The preview picture could not be rendered"); }
