#pragma once

// The compression manager the kit asks for formats, format choices and conversions. This system
// has none, so the kit binds to one of its own: it is always present, of version 2.00, converts
// PCM to PCM and decodes the ADPCM formats the kit's own decoders read, and its format chooser
// offers the PCM formats the recording devices can record.

#include "audio/MMSystem.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// 0xMMmmbbbb: major version in the high byte, minor in the next, build in the low word.
constexpr std::uint32_t ACMVersion = 0x02000000;
// The first version whose interface the kit uses, as the high word of a version.
constexpr std::uint32_t ACMVersionRequired = 0x0200;

std::uint32_t acmGetVersion();

enum TACMMetric
{
    ACM_METRIC_COUNT_DRIVERS = 1,
    ACM_METRIC_COUNT_CODECS = 2,
    ACM_METRIC_COUNT_CONVERTERS = 3,
    ACM_METRIC_COUNT_FILTERS = 4,
    ACM_METRIC_MAX_SIZE_FORMAT = 50
};
int acmMetrics(TACMMetric Metric);

// Result codes of the compression manager's calls.
enum TACMResult
{
    ACM_NOERROR = 0,
    ACMERR_NOTPOSSIBLE = 512,
    ACMERR_CANCELED = 515
};

// Style flag of a format choice: the format buffer holds the format chosen first.
constexpr std::uint32_t ACMFORMATCHOOSE_STYLEF_INITTOWFXSTRUCT = 0x40;
// Restrictions of the formats a choice offers.
constexpr std::uint32_t ACM_FORMATENUMF_WFORMATTAG = 0x10000;
constexpr std::uint32_t ACM_FORMATENUMF_CONVERT = 0x100000;
constexpr std::uint32_t ACM_FORMATENUMF_SUGGEST = 0x200000;
constexpr std::uint32_t ACM_FORMATENUMF_INPUT = 0x800000;
constexpr std::uint32_t ACM_FORMATENUMF_OUTPUT = 0x1000000;

struct TACMFormatChoose
{
    std::uint32_t fdwStyle = 0;
    // Holds the first format when the style asks for it, and receives the format chosen.
    TWaveFormatEx* pwfx = nullptr;
    int cbwfx = 0;
    // Empty for the chooser's own caption.
    std::string pszTitle;
    std::uint32_t fdwEnum = 0;
    // The format the convert, suggest and format-tag restrictions refer to.
    const TWaveFormatEx* pwfxEnum = nullptr;
};

// The chooser's window: the formats offered, one a line, each named by its tag and description,
// and OK, which needs a format chosen.
class TACMFormatChooser : public TForm
{
public:
    TListBox* Formats;
    TButton* BT_OK;
    TButton* BT_Annuler;

    TACMFormatChooser(const std::vector<TWaveFormatEx>& Offered, const std::string& Title);
    // Chooses the entry, or none for -1.
    void Choose(int Index);
};

// Every PCM format the chooser may offer, in the order it lists them: the rates from 8000 to 48000 Hz,
// each in 8 then 16 bits, each mono then stereo.
std::vector<TWaveFormatEx> ChooserPCMFormats();

// Lets the user choose a format in a modal dialog: ACM_NOERROR with the format in pwfx,
// ACMERR_CANCELED when the user cancelled or no format was offered, ACMERR_NOTPOSSIBLE when pwfx
// cannot hold a format.
TACMResult acmFormatChoose(TACMFormatChoose& Choose);

// The format choice as the kit reaches it: acmFormatChoose, or the entry bound in its place, as a
// test binds one that fails. Binding an empty entry binds acmFormatChoose again.
using TACMFormatChooseEntry = std::function<TACMResult(TACMFormatChoose&)>;
void BindACMFormatChoose(TACMFormatChooseEntry Entry);
TACMResult CallACMFormatChoose(TACMFormatChoose& Choose);

// Whether a stream could convert Source to Dest.
bool acmStreamQuery(const TWaveFormatEx& Source, const TWaveFormatEx& Dest);
// The PCM format a stream would decode Source to: false when it cannot decode Source.
bool acmFormatSuggestPCM(const TWaveFormatEx& Source, TWaveFormatEx& Dest);

// The format's tag name and description as the compression manager words them. False for no
// format.
bool GetFormatNames(const TWaveFormatEx* Format, std::string& TagName, std::string& Description);
// The tag name and the description joined by one blank, as the chooser lists the format.
std::string FormatName(const TWaveFormatEx& Format);
