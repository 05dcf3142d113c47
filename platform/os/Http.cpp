#include "platform/os/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

std::optional<std::string> HttpGet(const std::string& server, const std::string& path,
                                   std::chrono::milliseconds timeout)
{
    // Parsed as an authority, so that a port after the host is taken as one.
    QUrl url(QString::fromStdString("http://" + server));
    url.setPath(QString::fromStdString(path));
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    QNetworkRequest request(url);
    // The site-list server answers what these headers ask for; it knows no other client.
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    // The transfer time-out runs from the request's start and again after every byte received, so
    // it bounds both the connection and each wait for more of the reply.
    request.setTransferTimeout(int(timeout.count()));
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = manager.get(request);
    // The caller waits for the list under an hourglass; the loop keeps the windows painted meanwhile.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    std::optional<std::string> body;
    if (reply->error() == QNetworkReply::NoError)
        body = reply->readAll().toStdString();
    return body;
}
