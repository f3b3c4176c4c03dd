/*
 * Reads a whole help archive into memory and answers every later question from there. Load fills
 * the entries first and then builds the context tables from them, since an index line counts only
 * if its page was read. English pages lie at the top of the archive and a translation's in its
 * folder, so the chosen language becomes a name prefix in Contents and Search. Loading leaves the
 * chosen language as it was; SetLanguage has to follow to check it against the new file's indexes.
 */
#include "tools/helpviewer/help_file.h"

#include "platform/resource_strings.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocumentFragment>

#include <algorithm>

#include <zip.h>

namespace {
// Gives false so that a caller can report and leave in one statement; error may be null.
bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}
}  // namespace

bool THelpFile::Open(const QString& path, QString* error) {
  // Dropped first, so that any failure leaves the file closed. FPath changes only on success and
  // may still name the earlier file, so IsOpen has to be asked before Path.
  FOpen = false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return Fail(error, ZB_RESSTR("Tolvex", "Cannot open \"%1\": %2").arg(path, f.errorString()));
  if (!Load(f.readAll(), error)) return false;
  FPath = path;
  return true;
}

bool THelpFile::OpenBytes(const QByteArray& bytes, QString* error) {
  FOpen = false;
  FPath.clear();
  return Load(bytes, error);
}

bool THelpFile::Load(const QByteArray& bytes, QString* error) {
  FContexts.clear();
  FEntries.clear();
  // The cached texts go with the entries, as another file may use the same page names.
  FPlainTexts.clear();
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The 0 tells libzip not to take over the buffer: it reads straight from bytes, which must live
  // until the archive is closed.
  zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zerr);
  if (!source) return Fail(error, ZB_RESSTR("Tolvex", "Not a help file."));
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &zerr);
  if (!archive) {
    // A failed open leaves the source with the caller; after a successful one it belongs to the
    // archive.
    zip_source_free(source);
    zip_error_fini(&zerr);
    return Fail(error, ZB_RESSTR("Tolvex", "Not a help file."));
  }
  bool ok = true;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count && ok; ++i) {
    zip_stat_t st;
    // Size and name may be used only when their valid bits are set; an entry without them is
    // passed over, not treated as damage.
    if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
      continue;
    const QString name = QString::fromUtf8(st.name);
    if (name.endsWith(QLatin1Char('/'))) continue;
    if (st.size > zip_uint64_t(MaxEntryBytes)) continue;  // no page is that large: skip it unread
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
    if (!file) {
      ok = false;
      break;
    }
    // The buffer starts uninitialized, so it is kept only once the read has filled all of it.
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_fread(file, data.data(), st.size);
    zip_fclose(file);
    if (n != zip_int64_t(st.size)) {
      ok = false;  // a damaged entry (its checksum fails on the last read)
      break;
    }
    FEntries.insert(name, data);
  }
  zip_close(archive);  // read-only: frees the source too
  zip_error_fini(&zerr);
  if (!ok) {
    FEntries.clear();
    return Fail(error, ZB_RESSTR("Tolvex", "The help file is damaged."));
  }
  if (!FEntries.contains(QStringLiteral("index.txt"))) {
    FEntries.clear();
    return Fail(error, ZB_RESSTR("Tolvex", "The help file has no index."));
  }
  // The English index must name a start page, because the page lookups fall back on it for every
  // language.
  const QHash<int, QString> english = ReadIndex(QString());
  if (!english.contains(0)) {
    FEntries.clear();
    return Fail(error, ZB_RESSTR("Tolvex", "The help file has no start page."));
  }
  FContexts.insert(QString(), english);
  for (const QString& language : {QStringLiteral("de"), QStringLiteral("fr")}) {
    const QHash<int, QString> translated = ReadIndex(language);
    // A translation whose index yields no page is not entered, so SetLanguage treats it as absent.
    if (!translated.isEmpty()) FContexts.insert(language, translated);
  }
  FOpen = true;
  return true;
}

// In folder "de" the line "12 = print.html" maps 12 to "de/print.html". Lines without a number
// before the equals sign or with a page the archive lacks are dropped, and the first line of a
// repeated context wins. Trimming also removes the carriage return of Windows line ends.
QHash<int, QString> THelpFile::ReadIndex(const QString& folder) const {
  const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
  QHash<int, QString> contexts;
  const QStringList lines = QString::fromUtf8(FEntries.value(prefix + QStringLiteral("index.txt"))).split(QLatin1Char('\n'));
  for (QString line : lines) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    bool number = false;
    const int context = eq > 0 ? line.left(eq).trimmed().toInt(&number) : 0;
    const QString page = eq > 0 ? prefix + line.mid(eq + 1).trimmed() : QString();
    if (number && FEntries.contains(page) && !contexts.contains(context)) contexts.insert(context, page);
  }
  return contexts;
}

void THelpFile::SetLanguage(const QString& code) { FLanguage = FContexts.contains(code) ? code : QString(); }

// Looks in the chosen language, then in the English index, then takes the start page. Context 0
// skips the English step because StartPage has that fallback itself.
QString THelpFile::PageFor(int context) const {
  const QString page = FContexts.value(FLanguage).value(context);
  if (!page.isEmpty()) return page;
  // A page not translated yet is better than the start page.
  if (context != 0 && FContexts.value(QString()).contains(context)) return FContexts.value(QString()).value(context);
  return StartPage();
}

QString THelpFile::StartPage() const {
  const QString page = FContexts.value(FLanguage).value(0);
  return page.isEmpty() ? FContexts.value(QString()).value(0) : page;
}

QByteArray THelpFile::Read(const QString& name) const { return FEntries.value(name); }

QString THelpFile::TitleOf(const QString& page) const {
  static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = title.match(QString::fromUtf8(FEntries.value(page)));
  // Going through an HTML fragment turns character entities into their characters; simplified
  // joins a title broken over lines.
  return m.hasMatch() ? QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified() : QString();
}

QVector<THelpContentsItem> THelpFile::Contents() const {
  const QString prefix = FLanguage.isEmpty() ? QString() : FLanguage + QLatin1Char('/');
  QVector<THelpContentsItem> items;
  const QString name = prefix + QStringLiteral("contents.txt");
  if (!FEntries.contains(name)) {
    QStringList pages{StartPage()};
    // Several contexts may name one page, so pages already listed are left out.
    for (const QString& page : FContexts.value(FLanguage))
      if (!pages.contains(page)) pages << page;
    // The start page stays first and only the rest is sorted, as a hash gives no order; the list
    // has at least that one element, so begin() + 1 is valid.
    std::sort(pages.begin() + 1, pages.end());
    for (const QString& page : pages) items.push_back({TitleOf(page), page});
    return items;
  }
  for (QString line : QString::fromUtf8(FEntries.value(name)).split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)) {
      // An entry whose page is not in the archive is dropped rather than shown as a dead line.
      if (FEntries.contains(prefix + line)) items.push_back({TitleOf(prefix + line), prefix + line});
    } else {
      items.push_back({line, QString()});
    }
  }
  return items;
}

// Turning HTML into text is slow, so each page is converted once and kept until the next Load.
QString THelpFile::PlainText(const QString& page) const {
  auto it = FPlainTexts.constFind(page);
  if (it != FPlainTexts.constEnd()) return *it;
  const QString text = QTextDocumentFragment::fromHtml(QString::fromUtf8(FEntries.value(page))).toPlainText();
  FPlainTexts.insert(page, text);
  return text;
}

QStringList THelpFile::Search(const QString& text) const {
  const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (words.isEmpty()) return {};
  const QString prefix = FLanguage.isEmpty() ? QString() : FLanguage + QLatin1Char('/');
  QVector<QPair<int, QString>> found;
  for (auto it = FEntries.constBegin(); it != FEntries.constEnd(); ++it) {
    const QString& page = it.key();
    if (!page.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)) continue;
    // English pages lie at the top; a translation's in its folder.
    if (prefix.isEmpty() ? page.contains(QLatin1Char('/')) : !page.startsWith(prefix)) continue;
    const QString plain = PlainText(page);
    int hits = 0;
    for (const QString& w : words) {
      // Counts places within words too: "art" is found in "start".
      const int n = int(plain.count(w, Qt::CaseInsensitive));
      if (n == 0) {
        // One absent word rules the page out, whatever the words before it scored. With 3 and 2
        // hits, two words give 5.
        hits = 0;
        break;
      }
      hits += n;
    }
    if (hits > 0) found.push_back({hits, page});
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // Equal scores go by name; otherwise their order would follow the hash and could change
    // between runs.
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  QStringList pages;
  for (const auto& f : found) pages << f.second;
  return pages;
}
