#pragma once

// The texts the selection and the undo stack show or report, each made in one place and translated when
// read (context "Editor"). Reports go to the error sink through ReportErrorMessage, which puts "Error: "
// in front.

#include <QString>

QString SObjectNotCreated(const QString& className);  // %1 object not created
QString SUndoIndexMismatch(int index);                // Undo index mismatch, index = %1
QString SRedoIndexMismatch(int index);                // Redo index mismatch, index = %1
QString SUndoNotRecorded(const QString& reason);      // The change could not be recorded for undo: %1
QString SUndoRecordDamaged(const QString& reason);    // The undo record could not be read: %1
QString SSelectionLocked();                           // Selection is locked
QString SEditHint();                                  // Edit

// The document view's drops.
QString SPictureResizedToFit();  // Picture has been physically resized to fit.
