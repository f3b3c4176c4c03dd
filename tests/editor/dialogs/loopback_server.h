#pragma once

// An HTTP server of the test's own on 127.0.0.1 (a free port) with canned answers by request target (the
// path with its query, else the path alone); anything else gets 404. It records every target asked for.
// It answers from the thread's event loop, which the client's local wait keeps running.

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace zbtest {

class TLoopbackServer {
 public:
  struct TAnswer {
    int Status = 200;
    QByteArray Body;
    QByteArray Headers;          // extra header lines, each ended by CR LF
    bool Silent = false;         // reads the request and never answers
    qint64 AnnouncedLength = -1; // a Content-Length other than the body's
  };

  TLoopbackServer() {
    FServer.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = FServer.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }

  // "http://127.0.0.1:port"
  QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(FServer.serverPort()); }
  void Answer(const QString& target, TAnswer answer) { FAnswers[target] = std::move(answer); }
  void Answer(const QString& target, int status, const QByteArray& body) {
    TAnswer a;
    a.Status = status;
    a.Body = body;
    FAnswers[target] = a;
  }

  QStringList Requests;

 private:
  void Read(QTcpSocket* socket) {
    QByteArray& buffer = FPending[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> line = buffer.left(buffer.indexOf("\r\n")).split(' ');
    FPending.remove(socket);
    const QString target = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
    Requests << target;
    TAnswer answer;
    answer.Status = 404;
    if (FAnswers.contains(target)) answer = FAnswers[target];
    else if (const QString path = QUrl(target).path(); FAnswers.contains(path)) answer = FAnswers[path];
    if (answer.Silent) return;
    const qint64 length = answer.AnnouncedLength >= 0 ? answer.AnnouncedLength : answer.Body.size();
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.Status) + " X\r\nContent-Length: " +
                       QByteArray::number(length) + "\r\nConnection: close\r\n" + answer.Headers + "\r\n" + answer.Body;
    socket->write(reply);
    if (answer.AnnouncedLength < 0) socket->disconnectFromHost();
  }

  QTcpServer FServer;
  QMap<QString, TAnswer> FAnswers;
  QMap<QTcpSocket*, QByteArray> FPending;
};

}  // namespace zbtest
