#include "tools/helpviewer/help_file.h"

#include <QFile>
#include <QStringList>

#include <zip.h>

namespace {
bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}
}  // namespace

bool THelpFile::Open(const QString& path, QString* error) {
  FOpen = false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return Fail(error, QStringLiteral("Cannot open \"%1\": %2").arg(path, f.errorString()));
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
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zerr);
  if (!source) return Fail(error, QStringLiteral("Not a help file."));
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &zerr);
  if (!archive) {
    zip_source_free(source);
    zip_error_fini(&zerr);
    return Fail(error, QStringLiteral("Not a help file."));
  }
  bool ok = true;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count && ok; ++i) {
    zip_stat_t st;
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
    return Fail(error, QStringLiteral("The help file is damaged."));
  }
  if (!FEntries.contains(QStringLiteral("index.txt"))) {
    FEntries.clear();
    return Fail(error, QStringLiteral("The help file has no index."));
  }
  const QStringList lines = QString::fromUtf8(FEntries.value(QStringLiteral("index.txt"))).split(QLatin1Char('\n'));
  for (QString line : lines) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    bool number = false;
    const int context = eq > 0 ? line.left(eq).trimmed().toInt(&number) : 0;
    const QString page = eq > 0 ? line.mid(eq + 1).trimmed() : QString();
    if (number && FEntries.contains(page) && !FContexts.contains(context)) FContexts.insert(context, page);
  }
  if (!FContexts.contains(0)) {
    FEntries.clear();
    FContexts.clear();
    return Fail(error, QStringLiteral("The help file has no start page."));
  }
  FOpen = true;
  return true;
}

QString THelpFile::PageFor(int context) const { return FContexts.value(context, StartPage()); }

QByteArray THelpFile::Read(const QString& name) const { return FEntries.value(name); }
