#include "platform/os/DateTime.h"

#include <QDateTime>
#include <QLocale>

std::string ShortDateTimeText(std::int64_t seconds)
{
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds);
    const QLocale locale = QLocale::system();
    QString text = locale.toString(moment.date(), QLocale::ShortFormat);
    if (moment.time() != QTime(0, 0)) {
        // Some locales write seconds even in their short format; a file list has no use for them.
        QString format = locale.timeFormat(QLocale::ShortFormat);
        format.remove(":ss").remove(".ss");
        text += ' ' + locale.toString(moment.time(), format);
    }
    return text.toStdString();
}

std::string ShortDateFormat()
{
    return QLocale::system().dateFormat(QLocale::ShortFormat).toStdString();
}
