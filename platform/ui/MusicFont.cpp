#include "platform/ui/MusicFont.h"

#include "platform/os/FileBytes.h"
#include "platform/ui/FontRealisation.h"
#include "platform/ui/Graphics.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QString>
#include <set>

namespace {
std::set<std::string> loadedPaths;
// Far above the music font's size; a file larger than this is no font of ours.
constexpr std::size_t MaxFontBytes = std::size_t(16) << 20;
} // namespace

bool LoadMusicFont(const std::string& path)
{
    if (loadedPaths.count(path))
        return true;
    // Read here and handed over as bytes: the toolkit would open the file through a name decoded
    // as UTF-8, which misses a program folder named otherwise.
    std::string bytes;
    if (ReadFileBytes(path, bytes, MaxFontBytes) != ReadOutcome::Read ||
        QFontDatabase::addApplicationFontFromData(QByteArray::fromStdString(bytes)) < 0)
        return false;
    loadedPaths.insert(path);
    // Text in the face may have been realised with a fallback before the font came.
    ReleaseRealizedFonts();
    return true;
}

void UnloadMusicFonts()
{
    QFontDatabase::removeAllApplicationFonts();
    loadedPaths.clear();
    ReleaseRealizedFonts();
}

bool MusicFontSupports(char32_t character)
{
    TFont font;
    font.SetName(MusicFontFace);
    font.SetSize(20);
    const QRawFont& raw = RealizeFont(font).Raw();
    return raw.isValid() && raw.familyName() == MusicFontFace && raw.supportsCharacter(character);
}
