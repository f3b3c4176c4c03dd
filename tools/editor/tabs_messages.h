#pragma once

// The texts of the document tabs: opening, saving, closing and the recent files (context "TfrmMAIN").

#include <QString>

QString SUntitledDocument();                                    // Untitled.svg
QString SOpenImageFilter();                                     // the open dialog's filter
QString SCouldNotOpenImage(const QString& file);                // Could not open image file %s
QString SFeaturesDropped();                                     // Important: ... have been dropped:
QString SDroppedSlides();                                       // • Only the first slide was imported
QString SDroppedAnimations();                                   // • Object animations were ignored
QString SDroppedBackground();                                   // • Canvas background image was ignored
QString SForeignSvg();                                          // This SVG image was not created with Zorbix! ...
QString SFileRenamed(const QString& oldName, const QString& newName);  // To prevent accidental damage ...
QString SRecoveredName(const QString& baseName);                // %1 (recovered): a damaged project's new name
QString SConverterNotFound(const QString& path);                // Porvant converter "%s" not found.
QString SFileExistsOverwrite(const QString& file);              // File "%s" already exists. ...
QString SCouldNotSave(const QString& file);                     // Could not save "%s".
QString SFolderMissing(const QString& folder);                  // The folder "%s" does not exist.
QString SRecentFileNotFound(const QString& file);               // File "%s" not found!
QString SCloseTab(const QString& name);                         // Close "%s"
QString SQuickCloseTab();                                       // Quick close tab without saving
QString SReplaceWithCapture();                                  // Replace selected image with the captured image? ...
