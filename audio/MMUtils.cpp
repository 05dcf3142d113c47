/*
 * Small helpers over the standard library and the user-interface platform that settle edge cases
 * for their callers. A failed file or disk query is reported through the return value, while
 * running out of memory in the allocator throws. The disk routines build on one another: a file
 * name is reduced to its folder, whose disk is then queried. Pixel reads are clamped into the
 * bitmap, and message texts come from a constant table searched by number.
 */
#include "audio/MMUtils.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>
#include <thread>
#include <utility>

void FillByte(void* p, std::size_t count, std::uint8_t value)
{
    if (p != nullptr)
        std::memset(p, value, count);
}

void FillLong(void* p, std::size_t count, std::uint32_t value)
{
    auto* bytes = static_cast<std::uint8_t*>(p);
    // Despite its name, words counts bytes: count rounded down to a multiple of four. With count 6
    // and value 0x11223344 the loop writes 44 33 22 11 and the memset adds 44 44. Going byte by
    // byte keeps this order on any machine and asks no alignment of p.
    const std::size_t words = count / 4 * 4;
    for (std::size_t i = 0; i < words; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * (i % 4)));
    std::memset(bytes + words, static_cast<std::uint8_t>(value), count - words);
}

void Move(const void* source, void* dest, std::size_t count)
{
    std::memmove(dest, source, count);
}

bool Compare(const void* p, const void* q, std::size_t count)
{
    return std::memcmp(p, q, count) == 0;
}

// The cursor is saved before it is changed, so these objects can nest: the inner one saves the
// hourglass and puts it back, the outer one restores the first cursor.
THourGlass::THourGlass(bool Show) : saved(Screen->Cursor()), shown(Show)
{
    if (shown)
        Screen->SetCursor(crHourGlass);
}

THourGlass::~THourGlass()
{
    if (shown)
        Screen->SetCursor(saved);
}

void Wait(unsigned Milliseconds)
{
    if (Milliseconds != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

void* GlobalAllocPtrZero(std::size_t size)
{
    // A block of 0 bytes is still a block the caller will free.
    void* p = std::calloc(std::max<std::size_t>(size, 1), 1);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void GlobalFreePtrNil(void*& p)
{
    // The caller's pointer is cleared before the block is freed, and freeing null does nothing, so
    // a second call has no effect.
    std::free(std::exchange(p, nullptr));
}

std::int64_t FileSizeOf(const std::string& FileName)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(FileName, error);
    if (error || !std::filesystem::exists(status))
        return -1;
    // Anything else that exists, a folder or a device for example, counts as 0 bytes, because
    // file_size is only dependable for regular files.
    if (!std::filesystem::is_regular_file(status))
        return 0;
    const std::uintmax_t size = std::filesystem::file_size(FileName, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

bool DiskFree(const std::string& FileName, std::int64_t& Free, std::int64_t& Total)
{
    return FolderDiskFree(DiskFolder(FileName), Free, Total);
}

std::filesystem::path DiskFolder(const std::string& FileName)
{
    // The folder is used and not the file, so the query also works for a file yet to be created. A
    // bare "take.wav" has an empty parent path, which becomes ".".
    const std::filesystem::path folder = std::filesystem::path(FileName).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

bool FolderDiskFree(const std::filesystem::path& Folder, std::int64_t& Free, std::int64_t& Total)
{
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(Folder, error);
    if (error) {
        Free = 0;
        Total = 1;
        return false;
    }
    Free = static_cast<std::int64_t>(space.available);
    Total = static_cast<std::int64_t>(space.capacity);
    return true;
}

bool EnoughDiskSpace(const std::string& FileName, std::int64_t Bytes)
{
    std::int64_t free = 0;
    std::int64_t total = 0;
    // A failed query counts as too little space, even when Bytes is 0.
    return DiskFree(FileName, free, total) && free >= Bytes;
}

TPoint ControlToFormPoint(const TControl& Form, const TControl& Control, TPoint Point)
{
    return Form.ScreenToClient(Control.ClientToScreen(Point));
}

TColor BitmapPixel(const TBitmap& Bitmap, TPoint Point)
{
    return Bitmap.Canvas().Pixels(Clamp(Point.X, 0, Bitmap.Width() - 1),
                                  Clamp(Point.Y, 0, Bitmap.Height() - 1));
}

TColor BitmapCornerColor(const TBitmap& Bitmap)
{
    // The row lies far below any real bitmap, and BitmapPixel clamps it to the last one: with a
    // height of 20 it reads row 19.
    return BitmapPixel(Bitmap, Point(0, 2147483646));
}

void DrawTransparent(TCanvas& Canvas, const TBitmap& Bitmap, int x, int y, TColor Transparent,
                     const TRect& Source)
{
    Canvas.DrawTransparent(Rect(x, y, x + Source.Width(), y + Source.Height()), Bitmap, Source, Transparent);
}

void DrawBitmapTransparent(TCanvas& Canvas, const TBitmap& Bitmap, int x, int y, TColor Transparent)
{
    DrawTransparent(Canvas, Bitmap, x, y, Transparent, Rect(0, 0, Bitmap.Width(), Bitmap.Height()));
}

void ShowCallbackRefusal(const std::string& Caption)
{
    TForm box(nullptr);
    box.SetCaption(Caption);
    box.SetBorderStyle(bsDialog);
    box.SetBounds(0, 0, 360, 120);
    auto* text = new TLabel(&box);
    text->SetParent(&box);
    text->SetBounds(16, 16, 328, 40);
    text->SetWordWrap(true);
    text->SetCaption("\"CallBacks\" are called at interrupt time !\n\rThis is currently only supported under "
                     "Windows 95");
    auto* ok = new TButton(&box);
    ok->SetParent(&box);
    ok->SetBounds(142, 72, 75, 25);
    ok->SetCaption("OK");
    // The modal result lets a click on the button end ShowModal without a click handler; as the
    // default button it answers Enter too.
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    box.ShowModal();
}

namespace {
struct TKitTextEntry
{
    TKitText n;
    const char* text;
};

// The texts are handed out as they stand, so the caller must fill in the one with %u placeholders.
constexpr TKitTextEntry KitTexts[] = {
    {ktWaveFilesFilter, "Wave Files(*.wav)|*.wav"},
    {ktUnknown, "Unknown"},
    {ktSelect, "Select..."},
    {ktNoCompressionManager, "The Audio Compression Manager (ACM) is not installed on this system. Most "
                             "features of this application will not be available."},
    {ktOldCompressionManager,
     "This application requires Version 2.00 or greater of the Audio Compression Manager (ACM). The "
     "version installed on this system is Version %u.%.02u. Most features of this application will not "
     "be available."},
    {ktChangeWhileOpen, "Change to property while device was open"},
    {ktInvalidDeviceId, "Invalid DeviceID"},
    {ktInvalidWaveFormat, "Invalid WaveFormat"},
    {ktNoHeaderMemory, "Unable to allocate memory for wave header"},
    {ktCannotPlayFormat, "The actual device can''t play this format"},
    {ktCannotStartDevice, "Unable to start device"},
    {ktErrorFillingBuffer, "Error filling wave buffer"},
    {ktErrorOutOfRange, "Specified error number is out of range (unknown error)"},
    {ktCannotRecordFormat, "The actual device can''t record this format"},
    {ktCannotCreateThread, "Could not create thread"},
    {ktInvalidFormat, "Invalid wave format"},
    {ktErrorReadingFile, "Error reading wave file"},
    {ktCannotWriteMemoryWave, "Can't write to MemoryWave"},
    {ktInvalidWaveFile, "Invalid wave file..."},
    {ktNoFileBuffer, "Unable to setup file IO buffer"},
    {ktCannotOpenFile, "Unable to open wave file"},
    {ktCannotCreateFile, "Unable to create wave file"},
    {ktErrorSeekingFile, "Error seeking file position"},
    {ktNoRecordingDevice, "No wave audio recording device found"},
    {ktNoPlayingDevice, "No wave audio playing device found"},
    {ktCannotOpenDevice, "Unable to open device"},
    {ktCannotCloseDevice, "Unable to close device"},
};
} // namespace

std::string LoadKitString(int n)
{
    // n is the number without the 28000 base: 4 finds the file filter, 28004 gives an empty
    // string. The table may be in any order, but of two entries with the same number only the
    // first is found.
    const auto found = std::find_if(std::begin(KitTexts), std::end(KitTexts),
                                    [n](const TKitTextEntry& e) { return e.n == n; });
    return found == std::end(KitTexts) ? std::string() : std::string(found->text);
}
