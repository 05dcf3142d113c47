// Feeds arbitrary bytes as the music font's file, which the program reads from its folder at every
// start: a damaged or foreign file is refused or loaded, never a crash, and text in the face is then
// measured and drawn whatever font came of it.
#include "platform/ui/MusicFont.h"

#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "platform/ui/Graphics.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareFuzzProgram();
    const std::string path = WriteProgramFile("tmp/Fretscript.otf", FuzzBytes(data, size));
    if (!LoadMusicFont(path))
        return 0;
    // The treble clef, a sharp and the digits the painters draw in the face.
    const std::string text = ":D0123";
    MusicFontSupports(U':');
    static TBitmap* const bitmap = [] {
        auto* made = new TBitmap;
        made->SetWidth(64);
        made->SetHeight(64);
        return made;
    }();
    TCanvas& canvas = bitmap->Canvas();
    canvas.Font().SetName(MusicFontFace);
    canvas.Font().SetSize(24);
    FuzzCheck(canvas.TextWidth(text) >= 0);
    canvas.TextOut(2, 2, text);
    // Each input's font goes with it: the next one is loaded as if it were the first.
    UnloadMusicFonts();
    return 0;
}
