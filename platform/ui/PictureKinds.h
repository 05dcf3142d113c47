#pragma once

// The kinds of picture the program knows: each by its class's name, the extension its files carry
// with a description for file choosers, and the clipboard format it travels under. The layer's
// bitmap is always there; the kits register their own kinds when the program starts.

#include "platform/ui/Clipbrd.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct TPictureKind
{
    std::string Name;
    // Lower case, without the dot; empty for a kind that is kept in no file of its own.
    std::string Extension;
    std::string Description;
    // NoClipboardFormat for a kind that travels on the clipboard as a bitmap only.
    TClipboardFormat ClipboardFormat = NoClipboardFormat;

    bool operator==(const TPictureKind&) const = default;
};

// Enters kind, in place of a kind of the same name.
void RegisterPictureKind(const TPictureKind& kind);
void UnregisterPictureKind(const std::string& name);

// The kind whose files carry extension, given with or without its dot, in any letter case.
std::optional<TPictureKind> FindPictureKindByExtension(std::string_view extension);
// The kind that travels under that clipboard format.
std::optional<TPictureKind> FindPictureKindByClipboardFormat(TClipboardFormat format);

// How far a picture's long work (decoding, encoding) has gone, as its progress notification tells:
// starting at 0 %, running with the whole percentage done, and ending at 100 %, or at 0 % with the
// message of the failure that ends the work.
enum TProgressStage
{
    psStarting,
    psRunning,
    psEnding
};
using TProgressEvent = std::function<void(TProgressStage Stage, int PercentDone, const std::string& Message)>;
