#pragma once

// The system clipboard by format: a program may put one content there in several formats at once
// (a picture as a bitmap and as its own file bytes), and a reader takes the format it knows best.

#include "platform/ui/Graphics.h"

#include <string>
#include <string_view>

using TClipboardFormat = unsigned;

// No format: what has none travels under none.
constexpr TClipboardFormat NoClipboardFormat = 0;
// A picture in the platform's own bitmap form.
constexpr TClipboardFormat CF_BITMAP = 2;

// The number of the format a program names; the same name always gives the same number, so two
// programs that agree on a name exchange data under it.
TClipboardFormat RegisterClipboardFormat(const std::string& name);

class TClipboard
{
public:
    // Formats set between Open and Close make up one content, which replaces the clipboard's at
    // Close; a format set outside replaces the content by itself at once.
    void Open();
    void Close();

    bool HasFormat(TClipboardFormat format) const;
    // The bytes held under a registered format; empty when the clipboard has none.
    std::string GetAsBytes(TClipboardFormat format) const;
    void SetAsBytes(TClipboardFormat format, std::string_view bytes);
    // The clipboard's picture into bitmap; false, leaving bitmap as it was, when it holds none.
    bool GetBitmap(TBitmap& bitmap) const;
    void SetBitmap(const TBitmap& bitmap);
    void Clear();

private:
    int openCount = 0;
};

TClipboard& Clipboard();
