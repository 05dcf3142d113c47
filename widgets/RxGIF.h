#pragma once

// A GIF picture of one or more frames: reading GIF87a and GIF89a bytes, decoding each frame
// lazily into palette pixels (and a bitmap when one is drawn), and writing the image back. The
// bytes come from outside, so every read checks what remains and every frame size is bounded.

#include "platform/ui/Clipbrd.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/PictureKinds.h"
#include "widgets/RxGraph.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class EInvalidGraphicOperation : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Damaged data is marked on its frame and decoded as far as it goes instead of refused.
extern bool TolerateDamagedData;
// How a true-colour frame is reduced to a palette when it is written.
extern TReductionMethod DefaultReduction;

// The clipboard format a GIF picture travels under: a 32-bit length, then the GIF bytes.
extern const TClipboardFormat CF_GIF;

// Enters the GIF picture among the kinds of picture the program knows (files ending in ".gif",
// "CompuServe GIF Image", the clipboard's CF_GIF), as the program does at start; and takes it out.
void RegisterGifImage();
void UnregisterGifImage();

struct TGifColorTable
{
    int count = 0;
    std::array<TRGBEntry, 256> entries{};
};

enum TGifExtensionKind
{
    ekGraphicControl,
    ekPlainText,
    ekApplication,
    ekComment
};

// An extension block kept with a frame: its leading fixed bytes as read, and one line for each
// data sub-block (graphic control has none).
struct TExtension
{
    TGifExtensionKind kind = ekComment;
    std::string fixed;
    std::vector<std::string> lines;
};

// What images assigned from one another share.
struct TGIFData
{
    std::vector<std::string> comment;
    std::uint8_t aspect = 0;
    int bits = 0;
    int colorResolution = 0;
    TGifColorTable table;
};

// A frame's encoded data: the code size byte, the data sub-blocks and their terminator.
struct TGIFItem
{
    std::string data;
    int width = 0;
    int height = 0;
    std::uint8_t flags = 0;
    int bits = 0;
    TGifColorTable table;
};

class TAnimatedCursor;
class TGIFImage;

class TGIFFrame
{
public:
    explicit TGIFFrame(TGIFImage& owner) : owner(&owner) {}

    // The frame's pixels, decoded from its data on first use: one index a pixel at the depth
    // its colour count needs (1, 4 or 8 bits), into a palette padded with grey.
    const TPalettePixels& Pixels();
    // The pixels as a bitmap, for drawing.
    TBitmap& FrameBitmap();
    int Width();
    int Height();
    // The lines of the frame's last comment extension; with create, an empty one is added when
    // the frame has none.
    std::vector<std::string>* FrameComment(bool create);

    // Nothing resets the frame; an image gives its active frame, or frame 0 when none is active.
    void Assign(std::nullptr_t);
    void Assign(const TGIFFrame& source);
    void Assign(TGIFImage& source);
    // A frame made from a bitmap's pixels and its key colour when it is transparent; an empty
    // bitmap leaves the frame as it was.
    void Assign(const TBitmap& source);
    // A frame made from pixels: palette pixels are written as they are, true colour is reduced.
    void AssignPixels(std::variant<TPalettePixels, TTrueColorPixels> source);
    // The frame's picture into a bitmap, transparent in the key colour when the frame has one.
    void AssignTo(TBitmap& dest);

    std::shared_ptr<TGIFItem> item = std::make_shared<TGIFItem>();
    std::vector<TExtension> FrameExtensions;
    TPoint FrameOrigin{0, 0};
    bool FrameInterlaced = false;
    bool FrameDamaged = false;
    bool FrameGray = false;
    TColor KeyColor = clNone;
    std::uint16_t FrameDelay = 0;
    int FrameDisposal = 0;
    bool OwnColorTable = false;

private:
    friend class TGIFImage;
    bool HasData() const { return !item->data.empty(); }
    TSize Size();
    void Reset();
    // Decoding and encoding with their progress told by the owner.
    void Decode();
    void Encode();
    void DecodeProgressing();
    void EncodeProgressing();
    void UpdateGraphicControl();

    TGIFImage* owner;
    std::optional<std::variant<TPalettePixels, TTrueColorPixels>> picture;
    std::unique_ptr<TBitmap> bitmap;
};

class TGIFImage
{
public:
    enum TGifVersion
    {
        gvNone,
        gv87a,
        gv89a
    };

    TGIFImage() = default;
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;

    // Reads a whole GIF and decodes its first frame; a first frame that does not decode is
    // removed and its failure passed on.
    void LoadFromBytes(std::string_view bytes);
    std::string SaveToBytes();
    // The picture as a window description stores it: a 32-bit length, then the GIF bytes.
    void ReadData(std::string_view data);
    std::string WriteData();
    // Frame 0 as a bitmap and, when every frame has its encoded data, the whole GIF.
    void SaveToClipboardFormat(TClipboard& clipboard);
    // The GIF the clipboard holds, frame 0 showing the clipboard's bitmap when it has one as
    // well; without a GIF, the clipboard's bitmap as a one-frame image.
    void LoadFromClipboardFormat(const TClipboard& clipboard);

    int AppendFrame(std::variant<TPalettePixels, TTrueColorPixels> picture);
    // A bitmap's pixels as a true-colour frame; a transparent bitmap gives its key colour.
    int AppendFrame(const TBitmap& bitmap);
    // Nothing empties the image; another image shares its data and copies its frames.
    void Assign(std::nullptr_t);
    void Assign(const TGIFImage& source);
    // The frame alone, with the colours its own image has for every frame.
    void Assign(const TGIFFrame& source);
    void Assign(const TBitmap& source);
    // Each step of the animation as a frame, its key colour where the cursor is see-through.
    void Assign(const TAnimatedCursor& source);
    // The active frame (transparent in its key colour) into a bitmap; without an active frame,
    // frame 0's picture. An empty image leaves the bitmap as it was.
    void AssignTo(TBitmap& dest);

    bool Empty();
    int Width();
    int Height();
    // True while the picture draws transparently and some frame has a key colour.
    bool Transparent() const;
    void SetTransparent(bool value) { transparent = value; }
    // Draws the active frame stretched over rect, leaving its key colour out.
    void Draw(TCanvas& canvas, const TRect& rect);

    std::vector<std::unique_ptr<TGIFFrame>>& Frames() { return frames; }
    TGIFFrame& Frame(int index) { return *frames.at(static_cast<std::size_t>(index)); }
    int FrameCount() const { return static_cast<int>(frames.size()); }
    TGIFData& Data() { return *data; }
    const std::vector<std::string>& Comment() const { return data->comment; }
    std::vector<std::string>& Comment() { return data->comment; }

    // Told while a frame is decoded or encoded: its start, each step, and its end.
    TProgressEvent OnProgress;

    TGifVersion GifVersion = gvNone;
    int ActiveFrame = -1;
    std::uint16_t CanvasWidth = 0;
    std::uint16_t CanvasHeight = 0;
    TColor BackdropColor = clNone;
    bool LoopEnabled = false;
    std::uint16_t LoopCount = 1;

private:
    friend class TGIFFrame;
    // Gives back the frames it drops, so that a source among them outlives the assignment.
    std::vector<std::unique_ptr<TGIFFrame>> Reset();
    void Read(std::string_view bytes, bool decodeFirst);
    TGIFFrame& AddFrame();
    void RecomputeCanvas();
    // Runs Work between the starting and the ending notices of OnProgress, Work telling its steps
    // through Progress; a failure ends the notices with its message and passes on.
    void WithProgress(const std::function<void()>& Work);
    void Progress(int percentDone);

    std::shared_ptr<TGIFData> data = std::make_shared<TGIFData>();
    std::vector<std::unique_ptr<TGIFFrame>> frames;
    bool transparent = true;
};
