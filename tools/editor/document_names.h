#pragma once

// The file-name pieces the document tabs show and compare.

#include <QFileInfo>
#include <QString>

namespace document_names {

// The extension of the name's last part, with its dot, in lower case; empty without one.
inline QString Ext(const QString& fileName) {
  const QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot).toLower();
}

inline QString NameOnly(const QString& fileName) { return QFileInfo(fileName).fileName(); }

// The name with ext in place of its extension.
inline QString WithExt(const QString& fileName, const QString& ext) {
  const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return (dot > slash ? fileName.left(dot) : fileName) + ext;
}

inline bool HasFolder(const QString& fileName) { return fileName.contains(QLatin1Char('/')); }

// Menu and tab captions take "&" as the access-key mark.
inline QString MenuText(const QString& text) {
  QString t = text;
  return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace document_names
