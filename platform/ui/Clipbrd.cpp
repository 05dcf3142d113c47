/*
 * Puts bytes and pictures on the system clipboard through Qt and reads them back, with formats
 * registered by name. Writers collect their content in one shared pending object, which the
 * outermost Close hands over in a single step. Readers look at the system clipboard itself, so
 * content still pending is not visible to them.
 */
#include "platform/ui/Clipbrd.h"

#include "platform/ui/CanvasBackend.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <map>
#include <memory>

namespace {

// Registered formats are numbered from 0xC000, as the platform the program was written for
// numbers them, so they never meet the predefined ones.
std::map<std::string, TClipboardFormat>& FormatNumbers()
{
    static std::map<std::string, TClipboardFormat> numbers;
    return numbers;
}

// The format's name as a MIME type, which is how the window system names clipboard contents.
QString MimeType(TClipboardFormat format)
{
    // The map is keyed by name, so a number is found by walking it; one that was never registered
    // gives an empty string.
    for (const auto& [name, number] : FormatNumbers())
        if (number == format)
            return QStringLiteral("application/x-clipboard-format;name=\"%1\"")
                .arg(QString::fromStdString(name));
    return {};
}

// The content being made between Open and Close.
std::unique_ptr<QMimeData>& Pending()
{
    static std::unique_ptr<QMimeData> pending;
    return pending;
}

const QMimeData* Current()
{
    return QGuiApplication::clipboard()->mimeData();
}

} // namespace

TClipboardFormat RegisterClipboardFormat(const std::string& name)
{
    auto& numbers = FormatNumbers();
    const auto found = numbers.find(name);
    if (found != numbers.end())
        return found->second;
    // No entry is ever removed, so the size gives the next free number: 0xC000 for the first name,
    // 0xC001 for the second.
    const auto number = static_cast<TClipboardFormat>(0xC000 + numbers.size());
    numbers.emplace(name, number);
    return number;
}

void TClipboard::Open()
{
    if (openCount++ == 0)
        Pending() = std::make_unique<QMimeData>();
}

void TClipboard::Close()
{
    // A Close without an Open does nothing, and an inner one only lowers the count.
    if (openCount == 0 || --openCount > 0)
        return;
    // setMimeData takes ownership of the object, hence release().
    QGuiApplication::clipboard()->setMimeData(Pending().release());
}

bool TClipboard::HasFormat(TClipboardFormat format) const
{
    const QMimeData* data = Current();
    if (!data)
        return false;
    return format == CF_BITMAP ? data->hasImage() : data->hasFormat(MimeType(format));
}

std::string TClipboard::GetAsBytes(TClipboardFormat format) const
{
    const QMimeData* data = Current();
    if (!data || format == CF_BITMAP)
        return {};
    return data->data(MimeType(format)).toStdString();
}

void TClipboard::SetAsBytes(TClipboardFormat format, std::string_view bytes)
{
    // Within a caller's Open the count goes 1, 2, 1, so the bytes wait with the rest; called alone
    // it goes 0, 1, 0 and they are published at once.
    Open();
    Pending()->setData(MimeType(format), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    Close();
}

bool TClipboard::GetBitmap(TBitmap& bitmap) const
{
    const QMimeData* data = Current();
    if (!data || !data->hasImage())
        return false;
    SetBitmapImage(bitmap, qvariant_cast<QImage>(data->imageData()));
    return true;
}

void TClipboard::SetBitmap(const TBitmap& bitmap)
{
    Open();
    Pending()->setImageData(BitmapImage(bitmap));
    Close();
}

void TClipboard::Clear()
{
    QGuiApplication::clipboard()->clear();
}

TClipboard& Clipboard()
{
    static TClipboard clipboard;
    return clipboard;
}
