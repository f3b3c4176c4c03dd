/*
 * Copies a whole resource into memory at construction and serves it as a read-only stream. Read
 * and Seek share FPos, which both keep between 0 and the size. Write and SetSize throw.
 */
#include "platform/resource_stream.h"

#include "platform/exception.h"
#include "platform/messages.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

QString ResourcePath(const QString& name) {
  const QString exact = QStringLiteral(":/rcdata/") + name;
  if (QFile::exists(exact)) return exact;
  const QString upper = QStringLiteral(":/rcdata/") + name.toUpper();
  if (QFile::exists(upper)) return upper;
  return QString();
}

}  // namespace

bool TResourceStream::Exists(const QString& name) { return !name.isEmpty() && !ResourcePath(name).isEmpty(); }

TResourceStream::TResourceStream(const QString& name) {
  const QString path = name.isEmpty() ? QString() : ResourcePath(name);
  QFile f(path);
  if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
    throw EResNotFound(SResourceNotFound(name));
  FData = f.readAll();
}

Int64 TResourceStream::Read(void* buffer, Int64 count) {
  // Reads fall short at the end: 10 bytes with FPos 8 and count 5 give 2. The outer max turns a
  // negative count into 0, so FPos never moves back.
  const Int64 n = std::max<Int64>(0, std::min(count, Int64(FData.size()) - FPos));
  if (n > 0) std::memcpy(buffer, FData.constData() + FPos, size_t(n));
  FPos += n;
  return n;
}

Int64 TResourceStream::Write(const void*, Int64) {
  throw EStreamError(SReadOnlyResourceStream());
}

Int64 TResourceStream::Seek(Int64 offset, TSeekOrigin origin) {
  Int64 base = 0;
  if (origin == TSeekOrigin::soCurrent) base = FPos;
  if (origin == TSeekOrigin::soEnd) base = FData.size();
  // A target outside the data is clamped, not refused: offset -20 from the end of 10 bytes lands
  // on 0.
  FPos = std::clamp<Int64>(base + offset, 0, FData.size());
  return FPos;
}

void TResourceStream::SetSize(Int64) {
  throw EStreamError(SReadOnlyResourceStream());
}
