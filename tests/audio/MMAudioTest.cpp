/*
 * Exercises two registries: file classes kept in order of priority, and load and store procedures
 * found by class name. Both keep their entries between calls, so each test ends by freeing what it
 * entered; leftovers would upset the next one. The kit's own start and end work on the same
 * registries, which is why they can be checked with the same lookups.
 */
#include "audio/MMAudio.h"

#include "audio/MMAudReg.h"
#include "audio/MMEnvelp.h"
#include "audio/MMWave.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// File classes of their own names, for ordering.
template <int N> struct TNamedFile
{
    // The number gives each instantiation a name of its own, which Names() reads back to show the
    // order.
    static std::string ClassName() { return "File" + std::to_string(N); }
    static bool IsFileClass() { return true; }
    static bool IsValidFile(const std::string&) { return false; }
    static bool GetFileInfo(const std::string&, TMMFileInfo&) { return false; }
    static std::string GetFilter() { return {}; }
    static std::string GetFileMask() { return {}; }
};

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const TMMFileClass* fileClass : RegisteredFileClasses())
        names.push_back(fileClass->Name);
    return names;
}

void Load(TObject&, std::istream&) {}
void Store(const TObject&, std::ostream&) {}
void OtherLoad(TObject&, std::istream&) {}

} // namespace

// By ascending priority, equal ones in the order they came; a class comes once. A priority with its
// top bit set counts as negative: it is never above a new one, which is entered behind it.
TEST(AudioRegistries, FileClassesByPriority)
{
    RegisterFileClass(FileClassOf<TNamedFile<1>>(), 5);
    RegisterFileClass(FileClassOf<TNamedFile<2>>(), 3);
    RegisterFileClass(FileClassOf<TNamedFile<3>>(), 5);
    // Lands at the end, behind both fives; the later 9 and 5 go past it.
    RegisterFileClass(FileClassOf<TNamedFile<4>>(), 0x80000000u);
    RegisterFileClass(FileClassOf<TNamedFile<5>>(), 9);
    // File1 is already entered, so it keeps its place and does not move to the front.
    RegisterFileClass(FileClassOf<TNamedFile<1>>(), 1);
    // Stops before File5, as 9 is above 5, and so ends up behind File4.
    RegisterFileClass(FileClassOf<TNamedFile<6>>(), 5);
    EXPECT_EQ(Names(), (std::vector<std::string>{"File2", "File1", "File3", "File4", "File6", "File5"}));
    FreeFileClasses();
    EXPECT_TRUE(Names().empty());
}

TEST(AudioRegistries, TheKitsStartEntersItsClassesOnceAndItsEndFreesAll)
{
    RegisterAudioClasses();
    RegisterAudioClasses();
    EXPECT_EQ(Names(), std::vector<std::string>{"TMMWaveFile"});
    // 4 goes before the wave class and 5 behind it, which fits a wave class entered at 5.
    RegisterFileClass(FileClassOf<TNamedFile<1>>(), 4);
    RegisterFileClass(FileClassOf<TNamedFile<2>>(), 5);
    EXPECT_EQ(Names(), (std::vector<std::string>{"File1", "TMMWaveFile", "File2"}));

    // The envelope point is loaded and stored as its nine bytes.
    const TMMStreamProcs* procs = FindStreamProcs("TMMEnvelopePoint");
    ASSERT_NE(procs, nullptr);
    TMMEnvelopePoint point;
    point.Value1 = 0x01020304;
    point.Value2 = -2;
    point.Flag = 7;
    std::ostringstream out;
    procs->Store(point, out);
    // Low byte first: 0x01020304 gives 04 03 02 01 and -2 gives FE FF FF FF, with the flag as a
    // single last byte.
    EXPECT_EQ(out.str(), std::string("\x04\x03\x02\x01\xFE\xFF\xFF\xFF\x07", 9));
    TMMEnvelopePoint loaded;
    std::istringstream in(out.str());
    procs->Load(loaded, in);
    EXPECT_EQ(loaded.Value1, 0x01020304);
    EXPECT_EQ(loaded.Value2, -2);
    EXPECT_EQ(loaded.Flag, 7);

    FreeAudioClasses();
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(FindStreamProcs("TMMEnvelopePoint"), nullptr);
}

TEST(AudioRegistries, StreamProcsByClassNameTheFirstKept)
{
    EXPECT_EQ(FindStreamProcs("TPoint"), nullptr);
    RegisterStreamProcs(Load, Store, "TPoint");
    RegisterStreamProcs(OtherLoad, Store, "TPoint");
    // A null store procedure does not keep the entry from being found.
    RegisterStreamProcs(OtherLoad, nullptr, "TEnvelope");
    const TMMStreamProcs* point = FindStreamProcs("TPoint");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->Load, &Load);
    EXPECT_EQ(point->Store, &Store);
    ASSERT_NE(FindStreamProcs("TEnvelope"), nullptr);
    EXPECT_EQ(FindStreamProcs("TEnvelope")->Load, &OtherLoad);
    EXPECT_EQ(FindStreamProcs("TOther"), nullptr);
    FreeStreamProcs();
    EXPECT_EQ(FindStreamProcs("TPoint"), nullptr);
}
