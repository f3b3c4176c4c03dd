#pragma once

// The reader of one legacy component stream: "TPF0", an optional prefix, the class name, the component
// name, the property entries (name and one typed value) up to an empty name, and an empty child list.
// Property names are paths into nested objects ("Shape.Style", "Font.Name", "OriginalDIB.DIB").
//
// A property that fails (a name the class does not publish, a value of the wrong type, a setter or a
// property reader that raises) is skipped with its value and handed to OnError; when the hook returns
// true reading goes on with the next property, otherwise (and without a hook) the error ends the read.
// Damage to the stream itself (a wrong signature, an unknown class, a bad component name, a length past
// the end, nesting too deep) always ends it, with EReadError, EClassNotFound or EComponentError.
//
// Every length is checked against the bytes that remain before anything is allocated for it.

#include "tools/converter/legacy_persistent.h"

#include "platform/exception.h"
#include "platform/types.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class TStream;

ZB_DECLARE_EXCEPTION(EClassNotFound, EFilerError)

enum class TKXValueType : uint8_t {
  vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue, vaBinary, vaSet,
  vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String, vaDouble
};

// Message text in; true to go on with the next property.
using TKXReaderErrorHook = std::function<bool(const QString& message)>;

// The registered classes a component stream may name (twelve), looked up without regard to case.
const TKXClassInfo* FindLegacyClass(QByteArrayView name);

class TKXReader {
 public:
  // Lists, collections and child components nest at most this deep.
  static constexpr int kMaxNesting = 32;

  // Reads from the stream's position through a 4096-byte buffer.
  explicit TKXReader(TStream& stream);
  // Leaves the stream right after the last byte read.
  ~TKXReader();
  TKXReader(const TKXReader&) = delete;
  TKXReader& operator=(const TKXReader&) = delete;

  TKXReaderErrorHook OnError;

  // Creates the object of the registered class the stream names and reads it.
  std::unique_ptr<TKXComponent> ReadRootComponent();
  // Reads into an existing root; the class name in the stream is not checked.
  void ReadRootComponent(TKXComponent& root);

  // ---- Values, for the readers of defined properties ----------------------------------------------------
  TKXValueType NextValue();
  TKXValueType ReadValue();
  // Any of the integer codes.
  Int64 ReadInteger();
  bool ReadBoolean();
  QByteArray ReadIdent();
  // Codes 6 and 12 as stored; 18 and 20 converted into the ANSI code page.
  QByteArray ReadAnsiString();
  // Codes 6 and 12 decoded from the ANSI code page; 18 (UTF-16) and 20 (UTF-8).
  QString ReadWideString();
  QByteArray ReadBinary();
  void ReadListBegin();
  bool EndOfList();
  void ReadListEnd();
  void SkipValue();

  // ---- Raw bytes ----------------------------------------------------------------------------------------
  Int64 Position() const { return FPosition; }
  Int64 Remaining() const { return FEnd - FPosition; }
  uint8_t ReadByte();
  // A length byte and that many bytes.
  QByteArray ReadStr();
  // Exactly count bytes; EReadError when fewer remain.
  QByteArray ReadBytes(Int64 count);

 private:
  class TNesting;

  void Read(void* buffer, Int64 count);
  void Skip(Int64 count);
  void SetPosition(Int64 position);
  Int64 ReadLength();
  void ReadSignature();
  void ReadPrefix();
  void ReadProperties(TKXComponent& component);
  void ReadProperty(TKXComponent& component);
  void ReadPropertyValue(TKXPersistent& instance, const QByteArray& path);
  void SetPropValue(TKXPersistent& instance, const TKXPropInfo& prop);
  void SkipComponent();
  void SkipCollection();
  [[noreturn]] void InvalidValue() const;

  TStream& FStream;
  Int64 FPosition;
  Int64 FEnd;
  Int64 FBufferStart = 0;
  QByteArray FBuffer;
  int FNesting = 0;
};

// "reader.error: " followed by the message.
QString ReaderErrorLine(const QString& message);
// The hook the console program uses: the reader.error line on standard output; always true.
bool PrintReaderError(const QString& message);
