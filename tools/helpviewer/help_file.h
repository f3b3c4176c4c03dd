#pragma once

// The help file: a zip archive of small HTML pages (and their pictures) with an entry "index.txt" of
// "context=page" lines; context 0 names the start page.

#include <QByteArray>
#include <QHash>
#include <QString>

class THelpFile {
 public:
  // Reads the archive; false with a reason for a missing, damaged or index-less file.
  bool Open(const QString& path, QString* error = nullptr);
  bool OpenBytes(const QByteArray& bytes, QString* error = nullptr);
  bool IsOpen() const { return FOpen; }
  QString Path() const { return FPath; }

  // The page of the context, the start page for 0 or an unknown context.
  QString PageFor(int context) const;
  QString StartPage() const { return FContexts.value(0); }
  // An entry's bytes; empty when the archive has none of that name (or it is larger than any page).
  QByteArray Read(const QString& name) const;
  bool Contains(const QString& name) const { return FEntries.contains(name); }

  static constexpr qint64 MaxEntryBytes = 16 * 1024 * 1024;

 private:
  bool Load(const QByteArray& bytes, QString* error);

  bool FOpen = false;
  QString FPath;
  QHash<int, QString> FContexts;
  QHash<QString, QByteArray> FEntries;
};
