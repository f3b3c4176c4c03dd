#pragma once

// Read-only streams over the pictures and data compiled into the program (Qt resources under
// ":/rcdata/<name>").

#include "platform/stream.h"

#include <QString>

class TResourceStream : public TStream {
 public:
  // Raises EResNotFound when no resource has the name (names are matched as given, then upper case).
  explicit TResourceStream(const QString& name);

  Int64 Read(void* buffer, Int64 count) override;
  // Raises EStreamError: resources cannot be written.
  Int64 Write(const void* buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() const override { return FData.size(); }
  void SetSize(Int64 size) override;

  static bool Exists(const QString& name);

 private:
  QByteArray FData;
  Int64 FPos = 0;
};
