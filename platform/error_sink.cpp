/*
 * Sends error texts to one replaceable sink, or to stderr when none is set, and turns the
 * exception being handled into text. A capture swaps in a sink that collects the texts and puts
 * the earlier one back when it ends.
 */
#include "platform/error_sink.h"

#include "platform/exception.h"
#include "platform/messages.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <new>

namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

// Callers hold SinkMutex while they use the returned reference.
TErrorSink& CurrentSink() {
  static TErrorSink sink;
  return sink;
}

void DefaultSink(const QString& text) {
  QByteArray line = text.toUtf8();
  line.append('\n');
  std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
  std::fflush(stderr);
}

}  // namespace

TErrorSink SetErrorSink(TErrorSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  TErrorSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void ReportError(const QString& text) {
  // Works on a copy, so the sink may itself call SetErrorSink without blocking on the mutex.
  TErrorSink sink;
  {
    std::lock_guard<std::mutex> lock(SinkMutex());
    sink = CurrentSink();
  }
  // The sink runs outside the lock: a box may spin an event loop that reports again.
  if (sink) sink(text);
  else DefaultSink(text);
}

QString ErrorText(const QString& message) { return SErrorPrefix() + message; }

QString ObjectReadErrorText(const QString& id, const QString& message) {
  return SObjectReadError() + id + QStringLiteral("\r\n\r\n") + message;
}

// Must run inside a catch handler: the bare throw rethrows the exception being handled, and with
// none it ends the program.
void ReportCurrentException() {
  QString text;
  try {
    throw;
  } catch (const Exception& e) {
    text = e.Message();
  } catch (const std::exception& e) {
    text = QString::fromUtf8(e.what());
  } catch (...) {
    text = SUnknownException();
  }
  // Stands outside the try, so an exception from the sink is not caught here.
  ReportError(text);
}

QString CurrentExceptionText(const QString& unknownText) {
  try {
    throw;
  } catch (const Exception& e) {
    // The bad_alloc clause has to precede std::exception, its base, or it would never be reached.
    return ExceptionText(e);
  } catch (const std::bad_alloc&) {
    return ExceptionText(EOutOfMemory(SOutOfMemory()));
  } catch (const std::exception& e) {
    return ExceptionText(Exception(QString::fromUtf8(e.what())));
  } catch (...) {
    return ExceptionText(Exception(unknownText));
  }
}

// Shared between the capture and its sink, so a copy of the sink still running in ReportError
// keeps the state alive after the capture is gone.
struct TErrorSinkCapture::TState {
  mutable std::mutex Lock;
  QStringList Messages;
};

TErrorSinkCapture::TErrorSinkCapture() : FState(std::make_shared<TState>()) {
  std::shared_ptr<TState> state = FState;
  FPrevious = SetErrorSink([state](const QString& text) {
    std::lock_guard<std::mutex> lock(state->Lock);
    state->Messages.append(text);
  });
}

// Restores the sink found at construction, so nested captures must end in reverse order.
TErrorSinkCapture::~TErrorSinkCapture() {
  SetErrorSink(std::move(FPrevious));
}

QStringList TErrorSinkCapture::Messages() const {
  std::lock_guard<std::mutex> lock(FState->Lock);
  return FState->Messages;
}

void TErrorSinkCapture::Clear() {
  std::lock_guard<std::mutex> lock(FState->Lock);
  FState->Messages.clear();
}
