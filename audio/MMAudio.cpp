/*
 * Keeps two registries in lists built on first registration, and gives a file component its
 * default answers for rate, channels and change events. One list orders file classes by priority
 * and refuses a repeated name; the other is sorted by class name, which lets both registration and
 * lookup use a binary search. Freeing a registry drops its list, and lookups then find nothing
 * until something is registered again.
 */
#include "audio/MMAudio.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

struct TRegisterRec
{
    const TMMFileClass* FileClass;
    unsigned Priority;
};

// Made on first use, freed at the program's end; none before or after.
std::unique_ptr<std::vector<TRegisterRec>> fileClasses;
std::unique_ptr<std::vector<TMMStreamProcs>> streamProcs;

// A priority whose top bit is set counts as negative, and a negative one is never greater.
bool Greater(unsigned Entry, unsigned Priority)
{
    return std::int32_t(Entry) >= 0 && Entry > Priority;
}

} // namespace

int TMMCustomFile::GetSampleRate() const
{
    return GetPWaveFormat() ? int(GetPWaveFormat()->nSamplesPerSec) : 0;
}

int TMMCustomFile::GetChannels() const
{
    return GetPWaveFormat() ? GetPWaveFormat()->nChannels : 0;
}

void TMMCustomFile::DoChange()
{
    if (OnChange)
        OnChange(this);
    if (OnChanged)
        OnChanged(this);
}

void RegisterFileClass(const TMMFileClass& FileClass, unsigned Priority)
{
    if (!fileClasses)
        fileClasses = std::make_unique<std::vector<TRegisterRec>>();
    std::vector<TRegisterRec>& list = *fileClasses;
    if (std::any_of(list.begin(), list.end(),
                    [&](const TRegisterRec& r) { return r.FileClass->Name == FileClass.Name; }))
        return;
    // Stopping at the first greater entry puts a new class behind its equals: with 1, 5 and 9
    // entered, another 5 goes in just before the 9.
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const TRegisterRec& r) { return Greater(r.Priority, Priority); });
    // The list stores the address, so the descriptor must outlive it, as the static one from
    // FileClassOf does.
    list.insert(at, {&FileClass, Priority});
}

void FreeFileClasses()
{
    fileClasses.reset();
}

std::vector<const TMMFileClass*> RegisteredFileClasses()
{
    std::vector<const TMMFileClass*> classes;
    if (fileClasses)
        for (const TRegisterRec& r : *fileClasses)
            classes.push_back(r.FileClass);
    return classes;
}

void RegisterStreamProcs(TMMStreamLoadProc Load, TMMStreamStoreProc Store, const std::string& ClassName)
{
    if (!streamProcs)
        streamProcs = std::make_unique<std::vector<TMMStreamProcs>>();
    std::vector<TMMStreamProcs>& list = *streamProcs;
    const auto at =
        std::lower_bound(list.begin(), list.end(), ClassName,
                         [](const TMMStreamProcs& p, const std::string& n) { return p.ClassName < n; });
    if (at != list.end() && at->ClassName == ClassName)
        return;
    list.insert(at, {ClassName, Load, Store});
}

void FreeStreamProcs()
{
    streamProcs.reset();
}

// The result points into the list: registering another class may move the entries and freeing the
// registry destroys them, so don't keep it across either.
const TMMStreamProcs* FindStreamProcs(const std::string& ClassName)
{
    if (!streamProcs)
        return nullptr;
    const auto at =
        std::lower_bound(streamProcs->begin(), streamProcs->end(), ClassName,
                         [](const TMMStreamProcs& p, const std::string& n) { return p.ClassName < n; });
    return at != streamProcs->end() && at->ClassName == ClassName ? &*at : nullptr;
}
