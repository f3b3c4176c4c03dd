#include "engine/export/export_messages.h"

#include "platform/resource_strings.h"

QString SPreviewNotRendered() { return ZB_RESSTR("Exporter", "The preview picture could not be rendered"); }
