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

namespace {

// The face's font as text in it is realised: a fallback when the music font is not loaded.
const QRawFont& MusicRawFont()
{
    TFont font;
    font.SetName(MusicFontFace);
    font.SetSize(20);
    return RealizeFont(font).Raw();
}

} // namespace

bool MusicFontSupports(char32_t character)
{
    return MusicFontSupportsAll(std::u32string_view(&character, 1));
}

bool MusicFontSupportsAll(std::u32string_view characters)
{
    const QRawFont& raw = MusicRawFont();
    if (!raw.isValid() || raw.familyName() != MusicFontFace)
        return false;
    for (const char32_t character : characters)
        if (!raw.supportsCharacter(character))
            return false;
    return true;
}
