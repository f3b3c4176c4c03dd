#pragma once

// The list of files an export of the player page wrote, kept in its pictures folder so that the next
// export of the page replaces those files and no others.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The name of the list in the pictures folder: no picture or medium of an export begins with a dot.
inline const QString kExportFileListName = QStringLiteral(".mvlfiles");

// The entries of a list's text (relative to the page's folder) that an export may replace: plain names
// in the pictures folder AImagesFolderRel ("<folder>/<name>", the list itself excepted) and the icon
// "favicon.ico" beside the page. Anything else, a path that leaves the folder included, is passed over:
// the list is a file in the user's folder.
QStringList ExportFileListEntries(const QByteArray& AText, const QString& AImagesFolderRel);
