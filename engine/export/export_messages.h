#pragma once

// The texts the web export reports, each made in one place and translated when read.

#include "platform/messages.h"  // SInstanceNotCreated, shared by every canvas-owned component

#include <QString>

// The preview picture of an export could not be rendered.
QString SPreviewNotRendered();
// A data attribute of an object whose name cannot stand in the page was left out.
QString SDataAttributeLeftOut(const QString& AAttribute, const QString& AObject);
// A page whose pictures folder would be the folder of the player scripts.
QString SPageNameReserved(const QString& APageFile);
// A folder of the export could not be created.
QString SFolderNotCreated(const QString& AFolder);
// The export would overwrite a file that no earlier export of the page wrote.
QString SFileInTheWay(const QString& AFile);
// A file of the player's resource folder is missing.
QString SPlayerFileMissing(const QString& AFile);
// Animation steps that the page leaves out, listed as "object (kind)".
QString SInteractiveStepsLeftOut(const QString& ASteps);
// Hover and click steps whose trigger is no object of the page, as "object (trigger)".
QString STriggersNotFound(const QString& ASteps);
