// resgen: draws the built-in resources into a folder (scripts/make-resources runs it into resources/).
//
//   resgen OUTDIR [--sheets DIR]    --sheets also writes contact sheets of everything drawn into DIR

#include "platform/exception.h"
#include "tools/resgen/resource_set.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The same bytes on every machine: text comes only from the font files scripts/setup installs, never
  // from another copy of a family (an older Liberation, a browser's fonts, the user's own folder).
  qputenv("FONTCONFIG_FILE", ZB_PINNED_FONTS);
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  QString out, sheets;
  bool usage = args.isEmpty();
  for (int i = 0; i < args.size() && !usage; ++i) {
    if (args[i] == QLatin1String("--sheets") && i + 1 < args.size())
      sheets = args[++i];
    else if (out.isEmpty() && !args[i].startsWith(QLatin1String("--")))
      out = args[i];
    else
      usage = true;
  }
  if (usage || out.isEmpty()) {
    std::fprintf(stderr, "usage: resgen OUTDIR [--sheets DIR]\n");
    return 2;
  }
  try {
    const QStringList written = WriteResources(out);
    std::printf("resgen: %lld files in %s\n", static_cast<long long>(written.size()), qPrintable(out));
    if (!sheets.isEmpty())
      for (const QString& f : WriteContactSheets(sheets)) std::printf("%s\n", qPrintable(f));
  } catch (const Exception& e) {
    std::fprintf(stderr, "resgen: %s\n", qPrintable(e.Message()));
    return 1;
  }
  return 0;
}
