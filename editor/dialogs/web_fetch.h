#pragma once

// One synchronous HTTP GET for the web-frame dialog. The request runs in a local event loop that lets
// no user input through, so the dialog does not respond meanwhile. Only http and https are requested,
// redirects included (at most 5, each checked again); the whole request is bounded in time, and a body
// larger than the cap is refused (by its announced length, or as soon as it grows past it).

#include "platform/exception.h"

#include <QByteArray>
#include <QString>

ZB_DECLARE_EXCEPTION(EWebRequestError, Exception)

struct TWebResponse {
  int StatusCode = 0;
  QByteArray Body;
};

// What the dialog reads at most.
constexpr qint64 kWebInfoMaxBytes = qint64(1) << 20;      // information (XML)
constexpr qint64 kWebPictureMaxBytes = qint64(20) << 20;  // a poster picture
constexpr int kWebMaxRedirects = 5;

// Whether the address is an absolute http or https address with a host.
bool IsWebAddress(const QString& url);
// The response of the server, whatever its status; raises EWebRequestError when no response came (an
// address of another scheme, no connection, the time ran out, too many redirects, a body over the cap).
TWebResponse WebGet(const QString& url, qint64 maxBytes, int timeoutMs);

// What a service's information document tells: the text of its first "title" element and of its first
// element named thumbnailElement. Raises EXmlError when the bytes are no XML document. Entities other than
// XML's own are left as written, never expanded.
struct TWebInfo {
  bool HasTitle = false;
  QString Title;
  QString Thumbnail;
};
TWebInfo ReadWebInfo(const QByteArray& xml, const char* thumbnailElement);
