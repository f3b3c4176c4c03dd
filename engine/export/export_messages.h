#pragma once

// The texts the web export reports, each made in one place and translated when read.

#include <QString>

// Instance of "%1" not created: a component that must be owned by a canvas was given another owner.
QString SInstanceNotCreated(const QString& className);
// The preview picture of an export could not be rendered.
QString SPreviewNotRendered();
