/*
 * Runs a GET to its end inside a local event loop and, separately, picks two text fields out of
 * XML bytes. WebGet makes one pass per address: it sends the request, gathers the body under the
 * cap, then returns it or goes on to the redirect's target. The deadline and the network manager
 * serve all passes, while the reply, body and loop are new in each. The callbacks only note what
 * happened and stop the loop; the exceptions are raised after it has ended.
 */
#include "editor/dialogs/web_fetch.h"
#include "platform/guarded.h"

#include <pugixml.hpp>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cstring>
#include <memory>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("WebFetch", text); }

// The host is tested on its own because an address such as "http:/page" parses with a scheme but
// no host.
bool IsWebUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

// Other 3xx answers, such as 304, are not followed; WebGet returns them like any other status.
bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

}  // namespace

bool IsWebAddress(const QString& url) { return IsWebUrl(QUrl(url, QUrl::StrictMode)); }

TWebResponse WebGet(const QString& url, qint64 maxBytes, int timeoutMs) {
  QUrl current(url, QUrl::StrictMode);
  if (!IsWebUrl(current)) throw EWebRequestError(Tr("Only http and https addresses are loaded: %1").arg(url));
  QNetworkAccessManager manager;
  // The time runs over the redirects too.
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.start(timeoutMs);
  bool timedOut = false;
  // redirects counts those already followed: with a limit of 5, passes 0 to 5 send up to six
  // requests, and a redirect answered on pass 5 raises the error.
  for (int redirects = 0;; ++redirects) {
    QNetworkRequest request(current);
    // Qt hands a redirect back instead of following it, so each target passes IsWebUrl before it
    // is requested.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QByteArray body;
    bool tooLarge = false;
    QEventLoop loop;
    auto stop = [&] {
      reply->abort();
      loop.quit();
    };
    ConnectGuarded(&deadline, &QTimer::timeout, &loop, [&] {
      timedOut = true;
      stop();
    });
    ConnectGuarded(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
      // A chunked answer announces no length; then only the check on the growing body applies.
      const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
      if (length.isValid() && length.toLongLong() > maxBytes) {
        tooLarge = true;
        stop();
      }
    });
    ConnectGuarded(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
      body += reply->readAll();
      if (body.size() > maxBytes) {
        tooLarge = true;
        stop();
      }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would not emit the signal again, and the loop would wait
    // for the deadline.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Both flags are tested before the status: an aborted reply may already have one, and its
    // partial body would pass for an answer.
    if (timedOut) throw EWebRequestError(Tr("The server did not answer in time."));
    if (tooLarge) throw EWebRequestError(Tr("The answer is larger than %1 bytes.").arg(maxBytes));
    // Bytes may remain that no readyRead delivered, hence the second size check.
    body += reply->readAll();
    if (body.size() > maxBytes) throw EWebRequestError(Tr("The answer is larger than %1 bytes.").arg(maxBytes));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) throw EWebRequestError(reply->errorString());
    const int code = status.toInt();
    if (IsRedirect(code) && reply->hasRawHeader("Location")) {
      if (redirects >= kWebMaxRedirects) throw EWebRequestError(Tr("Too many redirects."));
      const QUrl next = current.resolved(QUrl(QString::fromUtf8(reply->rawHeader("Location")), QUrl::StrictMode));
      if (!IsWebUrl(next))
        throw EWebRequestError(Tr("Only http and https addresses are loaded: %1").arg(next.toString()));
      current = next;
      continue;
    }
    return {code, body};
  }
}

TWebInfo ReadWebInfo(const QByteArray& xml, const char* thumbnailElement) {
  pugi::xml_document doc;
  // The default parse reads no document type declaration, so no entity of one is ever expanded.
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default);
  if (!parsed) throw EXmlError(Tr("The information is no XML document (%1).").arg(QString::fromUtf8(parsed.description())));
  // Searches depth first at any level and compares the whole name with its case, so "media:title"
  // is no "title".
  auto first = [&doc](const char* name) {
    return doc.find_node([name](const pugi::xml_node& n) {
      return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
    });
  };
  TWebInfo info;
  if (const pugi::xml_node title = first("title")) {
    // Tells an empty title element from a missing one, since Title is empty in both cases.
    info.HasTitle = true;
    info.Title = QString::fromUtf8(title.text().get()).trimmed();
  }
  if (const pugi::xml_node thumbnail = first(thumbnailElement))
    info.Thumbnail = QString::fromUtf8(thumbnail.text().get()).trimmed();
  return info;
}
