#pragma once

// The format chooser component: lets the user choose a wave format in the compression manager's
// dialog.

#include "audio/MMObj.h"
#include "audio/MMSystem.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Which formats the chooser lists: all, those a recording device can record, those a playback
// device can play, those the initial format converts to, those suggested for it, those of its tag.
enum TMMACMEnumFormats
{
    efAll,
    efInput,
    efOutput,
    efConvert,
    efSuggest,
    efRestrict
};

class EMMACMError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TMMACM : public TMMNonVisualComponent
{
public:
    explicit TMMACM(TComponent* AOwner);

    // True when a compression manager of version 2.00 or later is bound.
    bool ACMPresent() const { return present; }
    int NumDrivers() const { return numDrivers; }
    int NumCodecs() const { return numCodecs; }
    int NumConverters() const { return numConverters; }
    int NumFilters() const { return numFilters; }

    TMMACMEnumFormats EnumFormats() const { return enumFormats; }
    void SetEnumFormats(TMMACMEnumFormats Value) { enumFormats = Value; }
    // The chooser's caption when ChooseFormat is given none.
    const std::string& Title() const { return title; }
    void SetTitle(const std::string& Value) { title = Value; }

    // Shows the chooser with Format, if any, chosen first: true when the user confirmed a format,
    // which Format() then holds; false when the user cancelled or no compression manager is bound.
    // Raises EMMACMError when the chooser fails.
    bool ChooseFormat(const TWaveFormatEx* Format, const std::string& Title);
    // The format chosen last, or given to the last ChooseFormat.
    const TWaveFormatEx* Format() const;

private:
    bool present = false;
    int numDrivers = 0;
    int numCodecs = 0;
    int numConverters = 0;
    int numFilters = 0;
    TMMACMEnumFormats enumFormats = efAll;
    std::string title;
    // Holds the largest format the compression manager knows, or a larger one given to choose from.
    std::vector<std::uint8_t> formatBuffer;
};
