/*
 * Converts paths through QFile's own name coding, and tests one by a round trip.
 */
#include "platform/ui/ToolkitFiles.h"

#include <QByteArray>
#include <QFile>
#include <string>

QString ToolkitPath(std::string_view path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

bool ToolkitReaches(std::string_view path)
{
    // A byte FF comes back as EF BF BD, so the comparison fails.
    return PathOfToolkit(ToolkitPath(path)) == path;
}

std::string PathOfToolkit(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}
