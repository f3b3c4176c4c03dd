/*
 * Holds the wording for opening, saving and closing documents. Each function translates its text
 * when called and then inserts any file or folder name, so names never become part of the text
 * that is looked up.
 */
#include "tools/editor/tabs_messages.h"

#include <QCoreApplication>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }
}  // namespace

// The extension is part of the text: DefaultDocumentName swaps it for the stored save extension,
// and ShareAs derives from this name the one it treats as untitled.
QString SUntitledDocument() { return Tr("Untitled.svg"); }

QString SOpenImageFilter() {
  return Tr("All Images|*.zorbX;*.svg;*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff;*.pvq|Zorbix Files|*.zorbx|"
            "Vector Images|*.svg|Bitmap Images|*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.bmp;*.tif;*.tiff|"
            "Porvant Images|*.pvq|Vyrelo Files|*.murvel");
}

QString SCouldNotOpenImage(const QString& file) { return Tr("Could not open image file %1").arg(file); }

// This heading and the bullet texts below carry no line breaks, so code that joins them has to add
// its own.
QString SFeaturesDropped() {
  return Tr("Important: This file contains features not supported in Zorbix. The following features have been "
            "dropped:");
}

QString SDroppedSlides() { return Tr("\u2022 Only the first slide was imported"); }
QString SDroppedAnimations() { return Tr("\u2022 Object animations were ignored"); }
QString SDroppedBackground() { return Tr("\u2022 Canvas background image was ignored"); }

QString SForeignSvg() {
  return Tr("This SVG image was not created with Zorbix!\r\n\r\nThe image has been loaded, but you cannot edit "
            "individual elements of this image. However, you can add elements to it.");
}

// Both names go in with one call. Filled one after the other, an old name containing "%2" would
// have the new name inserted into it.
QString SFileRenamed(const QString& oldName, const QString& newName) {
  return Tr("To prevent accidental damage of the original file, the file name has been changed from \"%1\" to "
            "\"%2\".")
      .arg(oldName, newName);
}

QString SRecoveredName(const QString& baseName) { return Tr("%1 (recovered)").arg(baseName); }

QString SConverterNotFound(const QString& path) { return Tr("Porvant converter \"%1\" not found.").arg(path); }

// AskShareFile shows this before an existing file is replaced, and any answer but Yes gives up the
// share.
QString SFileExistsOverwrite(const QString& file) {
  return Tr("File \"%1\" already exists. Do you want to overwrite it?").arg(file);
}

QString SCouldNotSave(const QString& file) { return Tr("Could not save \"%1\".").arg(file); }

QString SFolderMissing(const QString& folder) { return Tr("The folder \"%1\" does not exist.").arg(folder); }

QString SRecentFileNotFound(const QString& file) { return Tr("File \"%1\" not found!").arg(file); }

QString SCloseTab(const QString& name) { return Tr("Close \"%1\"").arg(name); }

QString SQuickCloseTab() { return Tr("Quick close tab without saving"); }

// The text mentions the "No" button by name, so it needs a question box that offers one, and a
// translation should use that button's wording.
QString SReplaceWithCapture() {
  return Tr("Replace selected image with the captured image? Select \"No\" to create a new picture");
}
