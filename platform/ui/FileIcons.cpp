#include "platform/ui/FileIcons.h"

#include "platform/os/Paths.h"
#include "platform/ui/ToolkitFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

std::unique_ptr<TBitmap> SmallFileIcon(const std::string& path, bool Selected)
{
    // The provider reads the theme once and keeps what it found.
    static const QFileIconProvider provider;
    constexpr int Size = 16;
    // The toolkit looks at the entry by its name decoded as UTF-8: one that is not, it cannot
    // find, and only the kind the system tells is known.
    const QIcon icon = ToolkitReaches(path) ? provider.icon(QFileInfo(ToolkitPath(path)))
                                            : provider.icon(DirectoryExists(path) ? QFileIconProvider::Folder
                                                                                  : QFileIconProvider::File);
    QPixmap pixmap = icon.pixmap(Size, Selected ? QIcon::Selected : QIcon::Normal);
    if (pixmap.size() != QSize(Size, Size))
        pixmap = pixmap.scaled(Size, Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Through PNG, the one way into a bitmap that keeps the picture's transparency.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromImageBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return bitmap;
}
