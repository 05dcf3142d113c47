/*
 * Registers the music font's file with Qt, once for each path that loads, and tells whether a
 * character can be drawn from that very face.
 */
#include "platform/vcl/MusicFont.h"

#include "platform/vcl/FontRealisation.h"
#include "platform/vcl/Graphics.h"

#include <QFontDatabase>
#include <QString>
#include <set>

namespace {
std::set<std::string> loadedPaths;
}

bool LoadMusicFont(const std::string& path)
{
    if (loadedPaths.count(path))
        return true;
    if (QFontDatabase::addApplicationFont(QString::fromStdString(path)) < 0)
        return false;
    loadedPaths.insert(path);
    // Text in the face may have been realised with a fallback before the font came.
    ReleaseRealizedFonts();
    return true;
}

bool MusicFontSupports(char32_t character)
{
    TFont font;
    font.SetName(MusicFontFace);
    font.SetSize(20);
    const QRawFont& raw = RealizeFont(font).Raw();
    // Qt may stand in another family for a missing one, so the names are compared too.
    return raw.isValid() && raw.familyName() == MusicFontFace && raw.supportsCharacter(character);
}
