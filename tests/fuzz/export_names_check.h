#pragma once

// The names and texts of an export built from any bytes: picture and media names as a project holds them,
// export variables as a variables file gives them, and a text with placeholders. No registered name may
// leave the images folder, be hidden or clash with another (whatever its case), the expansion of variables must stay
// bounded, and writing the registered pictures must not crash. Shared by the fuzz target and the test that
// replays its seeds.
//
// Layout: UTF-8 lines. The lines before the first empty line are name=value variables; all lines are
// names; the text after the first empty line is expanded.

#include "engine/export/export_media.h"
#include "engine/export/exporter.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace export_names_check {

inline bool IsSafe(const QString& name) {
  if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
  for (QChar c : name)
    if (QStringView(u"\\/:*?\"<>|").contains(c)) return false;
  return true;
}

}  // namespace export_names_check

// Empty when the bytes pass, else what went wrong.
inline const char* CheckExportNames(const QByteArray& bytes) {
  using namespace export_names_check;
  const QString input = QString::fromUtf8(bytes);
  const qsizetype gap = input.indexOf(QStringLiteral("\n\n"));
  const QString text = gap >= 0 ? input.mid(gap + 2) : QString();
  const QStringList lines = input.split(QLatin1Char('\n'));

  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  auto* picture = new TVEKImage(canvas.get());
  TVEKExporter exporter(canvas.get());
  for (const QString& line : (gap >= 0 ? input.left(gap) : input).split(QLatin1Char('\n')))
    if (line.contains(QLatin1Char('='))) exporter.ExportVariables().Add(line);

  const QString expanded = exporter.ExpandVariables(text, 0);
  if (expanded.size() > text.size() + (qsizetype(1) << 23)) return "the expansion of the variables grew without bound";

  std::vector<std::unique_ptr<TMemoryStream>> media;
  QSet<QString> imageNames, mediaNames;
  int i = 0;
  for (const QString& line : lines) {
    const QString safe = SafeFileName(line);
    if (!line.isEmpty() && !IsSafe(safe)) return "SafeFileName left a name that leaves the folder";

    const TComponent* owners[] = {nullptr, canvas.get(), picture};
    const QString name = exporter.ExportImageFileName(
        line, TExportImageSource::Owned(std::make_unique<TMemoryStream>(line.toUtf8())), owners[i++ % 3]);
    if (line.trimmed().isEmpty() != name.isEmpty()) return "a picture name was registered for a blank name or refused";
    if (!name.isEmpty()) {
      if (!IsSafe(name)) return "a registered picture name leaves the images folder";
      imageNames.insert(name.toCaseFolded());
    }

    media.push_back(std::make_unique<TMemoryStream>(line.toUtf8()));
    const QString address = exporter.AddExportMedia(line, *media.back());
    if (!line.isEmpty() && !IsSafe(address)) return "a media name leaves the folder";
    mediaNames.insert(address.toCaseFolded());

    const QString url = RelativeFileUrl(QStringLiteral("/out"), QStringLiteral("/out/page/") + safe);
    if (!url.startsWith(QLatin1String("./page/")) || url.contains(QLatin1Char(' '))) return "a page address is malformed";
  }
  if (imageNames.size() != exporter.ExportImagesCount()) return "two registered pictures share a name";
  if (mediaNames.size() != exporter.ExportMediaCount()) return "two registered media share a name";

  // Pictures whose name changed format are decoded and encoded again; the canvas has no size, so the
  // preview fails after them.
  TExportStreamList written;
  exporter.WriteExportImages(QStringLiteral("out"), &written);
  for (const TExportStream& s : written)
    if (!s.Name.startsWith(QLatin1String("out/")) || !IsSafe(s.Name.mid(4))) return "a picture was written outside the folder";
  return "";
}
