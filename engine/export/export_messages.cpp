#include "engine/export/export_messages.h"

#include "platform/resource_strings.h"

QString SPreviewNotRendered() { return ZB_RESSTR("Exporter", "The preview picture could not be rendered"); }
QString SDataAttributeLeftOut(const QString& AAttribute, const QString& AObject) {
  return ZB_RESSTR("Exporter", "The data attribute \"%1\" of \"%2\" was left out: it is no valid attribute name")
      .arg(AAttribute, AObject);
}
