#pragma once

// Where the engine reports an error it does not raise (an object that failed to read, an undo record
// that does not match). The engine never shows a message box: the host decides. The editor installs a
// sink that shows a box, the console programs one that prints a line; until a host sets one, reports go
// to stderr. Tests capture reports with TErrorSinkCapture.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

using TErrorSink = std::function<void(const QString& text)>;

// Installs the process-wide sink; an empty function restores the default (a line on stderr).
// Returns the sink that was installed before.
TErrorSink SetErrorSink(TErrorSink sink);

// Hands the text to the sink unchanged. Safe to call from any thread; the sink runs on the caller's thread.
void ReportError(const QString& text);

// "Error: " + message.
QString ErrorText(const QString& message);
// "Error while reading object: " + id + CR LF CR LF + message.
QString ObjectReadErrorText(const QString& id, const QString& message);

// Shorthands for the two reports the engine makes.
inline void ReportErrorMessage(const QString& message) { ReportError(ErrorText(message)); }
inline void ReportObjectReadError(const QString& id, const QString& message) {
  ReportError(ObjectReadErrorText(id, message));
}

// Inside a catch block: reports the exception in flight, as the programs show an error that escaped an
// event handler: an Exception's message, another standard exception's text, or a fixed text for
// anything else. Hosts call it where they dispatch events, so that no exception unwinds the event loop.
void ReportCurrentException();

// Inside a catch block: the exception in flight as the console programs print one that reaches the top,
// "EClass: message": a standard exception as an Exception of its text, running out of memory as
// EOutOfMemory, anything else as an Exception of unknownText.
QString CurrentExceptionText(const QString& unknownText);

// Collects every report while it lives, then puts the previous sink back.
class TErrorSinkCapture {
 public:
  TErrorSinkCapture();
  ~TErrorSinkCapture();
  TErrorSinkCapture(const TErrorSinkCapture&) = delete;
  TErrorSinkCapture& operator=(const TErrorSinkCapture&) = delete;

  QStringList Messages() const;
  void Clear();

 private:
  struct TState;
  std::shared_ptr<TState> FState;  // shared with the installed sink, which may outlive a report in flight
  TErrorSink FPrevious;
};
