#pragma once

// The audio kit's shared small routines: integer ranges, memory filling and copying, waiting,
// memory blocks, disk space and file sizes, the kit's message texts and a few bitmap helpers.

#include "platform/ui/Graphics.h"
#include "platform/ui/Types.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class TControl;

// What the wave devices ask of the system. The driver's callback runs on a thread of its own, so a
// device may wait for it without running the message loop; a callback at interrupt time, which
// the kit's cmCallback mode would ask for, never exists here.
constexpr bool KitCallbackModeAllowed = false;
constexpr bool KitDriverCallbackUsable = true;

// Tells the user, in a box titled by the component, that the callback mode is refused.
void ShowCallbackRefusal(const std::string& Title);

// b when b < a, else a.
constexpr int Min(int a, int b)
{
    return b < a ? b : a;
}

// a when b < a, else b.
constexpr int Max(int a, int b)
{
    return b < a ? a : b;
}

// Lo is tested first, so a range given the wrong way round gives lo.
constexpr int Clamp(int v, int lo, int hi)
{
    if (v < lo)
        return lo;
    return v > hi ? hi : v;
}

// v clamped into the range between lo and hi, whichever of them is the larger.
constexpr int ClampU(int v, int lo, int hi)
{
    return lo <= hi ? Clamp(v, lo, hi) : Clamp(v, hi, lo);
}

constexpr bool InRange(int v, int lo, int hi)
{
    return lo <= v && v <= hi;
}

// v between lo and hi inclusive, whichever of them is the larger.
constexpr bool InRangeU(int v, int lo, int hi)
{
    return lo <= hi ? InRange(v, lo, hi) : InRange(v, hi, lo);
}

// Count bytes at p set to value; nothing for no p.
void FillByte(void* p, std::size_t count, std::uint8_t value);
// Count bytes at p filled with value's four bytes, low byte first, repeated; a count that is not a
// multiple of four ends with as many copies of the low byte.
void FillLong(void* p, std::size_t count, std::uint32_t value);
// Copies count bytes; the ranges may overlap.
void Move(const void* source, void* dest, std::size_t count);
// Whether the count bytes at p and q are equal.
bool Compare(const void* p, const void* q, std::size_t count);

// Blocks the calling thread for the given time. It never runs the message loop: the devices open,
// stop and close synchronously, so nothing they wait for needs a message.
void Wait(unsigned Milliseconds);

// The hourglass cursor while it lives, when Show is set: for an operation that may take a while.
class THourGlass
{
public:
    explicit THourGlass(bool Show);
    ~THourGlass();
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    const int saved;
    const bool shown;
};

// A zero-filled block; raises std::bad_alloc when no memory is left.
void* GlobalAllocPtrZero(std::size_t size);
// Frees a block of GlobalAllocPtrZero, if any, and clears the pointer.
void GlobalFreePtrNil(void*& p);
// Frees a block of GlobalAllocPtrZero with its owner.
struct TGlobalFree
{
    void operator()(void* p) const { GlobalFreePtrNil(p); }
};

// The size in bytes of the file, 0 for a folder; -1 when there is none.
std::int64_t FileSizeOf(const std::string& FileName);
// The free and total bytes of the disk holding the file's folder (the current folder for a bare
// name). When the disk cannot be queried: false, with free 0 and total 1, so a ratio of them
// never divides by zero.
bool DiskFree(const std::string& FileName, std::int64_t& Free, std::int64_t& Total);
// The folder whose disk DiskFree reads for the file.
std::filesystem::path DiskFolder(const std::string& FileName);
// DiskFree for the disk holding the folder.
bool FolderDiskFree(const std::filesystem::path& Folder, std::int64_t& Free, std::int64_t& Total);
bool EnoughDiskSpace(const std::string& FileName, std::int64_t Bytes);

// A point of control's client area in form's client coordinates.
TPoint ControlToFormPoint(const TControl& Form, const TControl& Control, TPoint Point);

// The colour at the point moved into the bitmap.
TColor BitmapPixel(const TBitmap& Bitmap, TPoint Point);
// The bottom-left pixel, which a kit picture keeps in its transparent colour.
TColor BitmapCornerColor(const TBitmap& Bitmap);
// Draws the source rectangle of the bitmap with its top-left corner at (x, y), leaving the
// canvas as it was where the bitmap has the transparent colour.
void DrawTransparent(TCanvas& Canvas, const TBitmap& Bitmap, int x, int y, TColor Transparent,
                     const TRect& Source);
void DrawBitmapTransparent(TCanvas& Canvas, const TBitmap& Bitmap, int x, int y, TColor Transparent);

// The kit's message texts are numbered 28000 + n; these are the ones its components show. A
// number without a text gives an empty text.
enum TKitText
{
    ktWaveFilesFilter = 4,
    ktUnknown = 6,
    ktSelect = 20,
    ktNoCompressionManager = 21,
    ktOldCompressionManager = 22,
    ktChangeWhileOpen = 60,
    ktInvalidDeviceId = 61,
    ktInvalidWaveFormat = 62,
    ktNoHeaderMemory = 64,
    ktCannotPlayFormat = 70,
    ktCannotStartDevice = 80,
    ktErrorFillingBuffer = 81,
    ktErrorOutOfRange = 86,
    ktCannotRecordFormat = 87,
    ktCannotCreateThread = 88,
    ktInvalidFormat = 89,
    ktErrorReadingFile = 130,
    ktCannotWriteMemoryWave = 131,
    ktInvalidWaveFile = 133,
    ktNoFileBuffer = 137,
    ktCannotOpenFile = 138,
    ktCannotCreateFile = 139,
    ktErrorSeekingFile = 147,
    ktNoRecordingDevice = 160,
    ktNoPlayingDevice = 161,
    ktCannotOpenDevice = 162,
    ktCannotCloseDevice = 163,
};
std::string LoadKitString(int n);
