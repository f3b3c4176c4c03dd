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
// An SVG picture that the page cannot show safely (it is no SVG document) was left out.
QString SSvgPictureLeftOut(const QString& APicture, const QString& AObject);
// A picture in an object's text that is no picture of the document itself was left out.
QString STextPictureLeftOut(const QString& AAddress, const QString& AObject);
// A player variable of the document that names a part the page writes itself was not used.
QString SPlayerVariableReserved(const QString& AName);
// A player variable of the document whose value does not fit the skin's type for it was not used.
QString SPlayerVariableNotOfType(const QString& AName, const QString& AType);
// An interrupted export left the files it had moved aside in this folder; they are kept.
QString SInterruptedExportKept(const QString& AFolder);
// A failed export could not put every file of the earlier one back; those are kept in this folder.
QString SEarlierExportKept(const QString& AFolder);
// Hover and click steps whose trigger is no object of the page, as "object (trigger)".
QString STriggersNotFound(const QString& ASteps);
