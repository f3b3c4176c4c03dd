/*
 * A root class carries the message and a virtual class name, and a macro generates the derived
 * classes, which differ only in that name and their base. The base decides which handlers match:
 * an EFOpenError is also caught as EFilerError, EStreamError or Exception. ExceptionText works
 * through a base reference because the name is virtual.
 */
#pragma once

// The error classes of the system. Every error is an Exception with the class name the messages show
// ("EInvalidOperation: …") and a message text.

#include <QString>

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toStdString()) {}
  ~Exception() override = default;

  virtual QString ClassName() const { return QStringLiteral("Exception"); }
  const QString& Message() const { return FMessage; }
  // Both copies change together, or what() would disagree with Message().
  void SetMessage(const QString& m) {
    FMessage = m;
    FUtf8 = m.toStdString();
  }
  const char* what() const noexcept override { return FUtf8.c_str(); }

 private:
  // Must stay declared before FUtf8: members initialise in declaration order, and the constructor
  // builds FUtf8 from this one after moving the argument away.
  QString FMessage;
  // Kept so that the noexcept what() needs no conversion; its pointer is invalid after SetMessage
  // or destruction.
  std::string FUtf8;
};

// Inherits the message constructor and stringizes Name, so EReadError reports "EReadError".
#define ZB_DECLARE_EXCEPTION(Name, Base)                                          \
  class Name : public Base {                                                      \
   public:                                                                        \
    using Base::Base;                                                             \
    QString ClassName() const override { return QStringLiteral(#Name); }          \
  };

ZB_DECLARE_EXCEPTION(EInvalidOperation, Exception)
ZB_DECLARE_EXCEPTION(EArgumentException, Exception)
ZB_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException)
ZB_DECLARE_EXCEPTION(EConvertError, Exception)
ZB_DECLARE_EXCEPTION(EListError, Exception)
ZB_DECLARE_EXCEPTION(EStringListError, Exception)
ZB_DECLARE_EXCEPTION(EStreamError, Exception)
ZB_DECLARE_EXCEPTION(EReadError, EStreamError)
ZB_DECLARE_EXCEPTION(EWriteError, EStreamError)
ZB_DECLARE_EXCEPTION(EFilerError, EStreamError)
ZB_DECLARE_EXCEPTION(EFOpenError, EFilerError)
ZB_DECLARE_EXCEPTION(EFCreateError, EFilerError)
ZB_DECLARE_EXCEPTION(EInOutError, Exception)
ZB_DECLARE_EXCEPTION(EZipException, Exception)
ZB_DECLARE_EXCEPTION(EComponentError, Exception)
ZB_DECLARE_EXCEPTION(EResNotFound, Exception)
ZB_DECLARE_EXCEPTION(EBitmapSavingFailed, Exception)
ZB_DECLARE_EXCEPTION(EBitmapLoadingFailed, Exception)
ZB_DECLARE_EXCEPTION(EOutOfMemory, Exception)
ZB_DECLARE_EXCEPTION(EAbort, Exception)
ZB_DECLARE_EXCEPTION(EXmlError, Exception)
ZB_DECLARE_EXCEPTION(ENotSupportedException, Exception)

// "ClassName: message", as the console programs print an error that reaches the top.
inline QString ExceptionText(const Exception& e) { return e.ClassName() + QStringLiteral(": ") + e.Message(); }
