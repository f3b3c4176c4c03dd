#pragma once

// The help file: a zip archive of small HTML pages (and their pictures) with an entry "index.txt" of
// "context=page" lines; context 0 names the start page. A translation lies in a folder of its language
// ("de/", "fr/") with an index and pages of its own; a context it lacks shows the English page. Each
// language's "contents.txt" orders the contents list: a line naming a page is an entry under the heading
// line above it, "#" starts a comment.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

struct THelpContentsItem {
  QString Title;
  QString Page;  // empty for a heading
};

class THelpFile {
 public:
  // Reads the archive; false with a reason for a missing, damaged or index-less file.
  bool Open(const QString& path, QString* error = nullptr);
  bool OpenBytes(const QByteArray& bytes, QString* error = nullptr);
  bool IsOpen() const { return FOpen; }
  QString Path() const { return FPath; }

  // "de", "fr" or empty for English; a language the file has no index for stays English.
  void SetLanguage(const QString& code);
  QString Language() const { return FLanguage; }

  // The page of the context, the start page for 0 or an unknown context.
  QString PageFor(int context) const;
  QString StartPage() const;
  // An entry's bytes; empty when the archive has none of that name (or it is larger than any page).
  QByteArray Read(const QString& name) const;
  bool Contains(const QString& name) const { return FEntries.contains(name); }

  // The page's <title>, empty when it has none.
  QString TitleOf(const QString& page) const;
  // The contents list of the language; without a contents file, the start page and the pages of the index.
  QVector<THelpContentsItem> Contents() const;
  // The pages of the language holding every word of text (in any case), those with the most hits first.
  QStringList Search(const QString& text) const;

  static constexpr qint64 MaxEntryBytes = 16 * 1024 * 1024;

 private:
  bool Load(const QByteArray& bytes, QString* error);
  QHash<int, QString> ReadIndex(const QString& folder) const;
  QString PlainText(const QString& page) const;

  bool FOpen = false;
  QString FPath;
  QString FLanguage;
  QHash<QString, QHash<int, QString>> FContexts;  // by language folder ("" for English)
  QHash<QString, QByteArray> FEntries;
  mutable QHash<QString, QString> FPlainTexts;
};
