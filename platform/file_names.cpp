/*
 * Swaps a file name's extension by text search alone, without touching the disk.
 */
#include "platform/file_names.h"

#include <algorithm>

QString ChangeFileExt(const QString& AFileName, const QString& AExt) {
  const qsizetype separator =
      std::max(AFileName.lastIndexOf(QLatin1Char('/')), AFileName.lastIndexOf(QLatin1Char('\\')));
  const qsizetype dot = AFileName.lastIndexOf(QLatin1Char('.'));
  // With neither found, both are -1 and the name stays whole.
  return (dot > separator ? AFileName.left(dot) : AFileName) + AExt;
}
