#include "platform/os/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <utility>

namespace {
THttpResponder& HttpResponder()
{
    static THttpResponder responder;
    return responder;
}
} // namespace

std::optional<std::string> HttpGet(const std::string& host, const std::string& path)
{
    if (HttpResponder())
        return HttpResponder()(host, path);
    QUrl url;
    url.setScheme("http");
    url.setHost(QString::fromStdString(host));
    url.setPath(QString::fromStdString(path));
    QNetworkRequest request(url);
    // The site-list server answers what these headers ask for; it knows no other client.
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    request.setTransferTimeout(0);
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = manager.get(request);
    // The caller waits for the list under an hourglass; the loop keeps the windows painted meanwhile.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    std::optional<std::string> body;
    if (reply->error() == QNetworkReply::NoError)
        body = reply->readAll().toStdString();
    return body;
}

void SetHttpResponder(THttpResponder responder)
{
    HttpResponder() = std::move(responder);
}
