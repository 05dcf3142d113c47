/*
 * Answers the compression manager's calls with the kit's own PCM and ADPCM routines. A format
 * choice starts from a fixed table of rates, sample sizes and channel counts, drops the entries
 * that the request's restrictions exclude, shows the rest in a modal form and copies the selected
 * one into the caller's buffer. The stream query that tells callers whether a conversion exists
 * also filters that list, so the two agree. Calls through CallACMFormatChoose reach this dialog or
 * the entry bound before, which is kept in one static for the whole program.
 */
#include "audio/MMACM.h"

#include "audio/MMACMSup.h"
#include "audio/MMPCMSup.h"
#include "audio/MMWaveIO.h"
#include "platform/audio/WaveIn.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The decoders write 16-bit samples.
constexpr int DecodedBits = 16;

// A Microsoft ADPCM format is the largest the kit knows: the record and 32 extra bytes.
constexpr int MaxFormatSize = sizeof(TWaveFormatEx) + 32;

// The ADPCM formats the kit decodes itself: Microsoft ADPCM, and the two IMA-style variants under
// their three tags.
bool Decodable(std::uint16_t Tag)
{
    return Tag == WAVE_FORMAT_ADPCM || IsIMA(Tag);
}

// The PCM formats the chooser may offer, in the order it lists them.
constexpr int ChooserRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
constexpr int ChooserBits[] = {8, 16};
constexpr int ChooserChannels[] = {1, 2};

// Stops at the first device that supports the format. With no device at all the answer is false,
// so a choice restricted to input then offers nothing.
bool AnyRecordingDeviceAccepts(const TWaveFormatEx& Format)
{
    TWaveInService& service = WaveInService();
    const TCaptureFormat capture{Format.nChannels, int(Format.nSamplesPerSec), Format.wBitsPerSample};
    for (int device = 0; device < service.DeviceCount(); ++device) {
        if (service.Supports(device, capture))
            return true;
    }
    return false;
}

// Whether the chooser offers the format under the choice's restrictions. Nothing here asks the
// playback devices, so the output restriction lets every format through.
bool Offered(const TACMFormatChoose& Choose, const TWaveFormatEx& Format)
{
    const TWaveFormatEx* reference = Choose.pwfxEnum;
    // Without a reference format, this test and the next let everything through. With an ADPCM
    // reference this one leaves nothing, as the table holds PCM formats only.
    if ((Choose.fdwEnum & ACM_FORMATENUMF_WFORMATTAG) && reference != nullptr &&
        reference->wFormatTag != Format.wFormatTag)
        return false;
    // The reference is the source and the listed format the destination. The query looks at tags
    // only, so these flags keep either all of the PCM list or none of it.
    if ((Choose.fdwEnum & (ACM_FORMATENUMF_CONVERT | ACM_FORMATENUMF_SUGGEST)) && reference != nullptr &&
        !acmStreamQuery(*reference, Format))
        return false;
    // The devices are asked last, only about formats that passed the other restrictions.
    return !(Choose.fdwEnum & ACM_FORMATENUMF_INPUT) || AnyRecordingDeviceAccepts(Format);
}

std::vector<TWaveFormatEx> OfferedFormats(const TACMFormatChoose& Choose)
{
    std::vector<TWaveFormatEx> formats = ChooserPCMFormats();
    std::erase_if(formats, [&Choose](const TWaveFormatEx& format) { return !Offered(Choose, format); });
    return formats;
}

// The entry of the offered format equal in tag, bits, channels and rate to the given one; -1 for
// none.
int IndexOf(const std::vector<TWaveFormatEx>& Offered, const TWaveFormatEx& Format)
{
    for (std::size_t i = 0; i < Offered.size(); ++i) {
        // Four fields decide equality, so an initial format with another block alignment or byte
        // rate is still found.
        if (!FormatsDiffer(&Offered[i], &Format))
            return int(i);
    }
    return -1;
}

} // namespace

// Channels vary fastest, then bits, then rate, 28 formats in all. 44100 Hz, 16 bits, stereo is
// entry 5 * 4 + 1 * 2 + 1 = 23.
std::vector<TWaveFormatEx> ChooserPCMFormats()
{
    std::vector<TWaveFormatEx> formats;
    for (const int rate : ChooserRates) {
        for (const int bits : ChooserBits) {
            for (const int channels : ChooserChannels) {
                TWaveFormatEx format{};
                formats.push_back(pcmBuildFormat(format, bits, channels, rate));
            }
        }
    }
    return formats;
}

TACMFormatChooser::TACMFormatChooser(const std::vector<TWaveFormatEx>& Offered, const std::string& Title)
    : TForm(Application), Formats(new TListBox(this)), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    SetCaption(Title);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 320, 260);
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetCaption("&Format:");
    label->SetFocusControl(Formats);
    label->SetBounds(10, 10, 300, 15);
    Formats->SetParent(this);
    Formats->SetBounds(10, 28, 300, 160);
    // One line is added for each format, in order, so the list's ItemIndex is also the index into
    // Offered; acmFormatChoose relies on this. Sorting the list box would break it.
    for (const TWaveFormatEx& format : Offered) {
        Formats->AddItem(FormatName(format));
    }
    Formats->OnClick = [this](TObject*) { BT_OK->SetEnabled(Formats->ItemIndex() >= 0); };
    // A double click confirms like OK, but only with an entry selected, the same condition that
    // enables OK.
    Formats->OnDblClick = [this](TObject*) {
        if (Formats->ItemIndex() >= 0)
            SetModalResult(mrOk);
    };
    for (TButton* button : {BT_OK, BT_Annuler}) {
        button->SetParent(this);
    }
    BT_OK->SetCaption("OK");
    BT_OK->SetDefault(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetBounds(150, 200, 75, 25);
    BT_Annuler->SetCaption("Cancel");
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    BT_Annuler->SetBounds(235, 200, 75, 25);
}

// Sets the state of OK as well as the selection, so that the button is right before the user's
// first click.
void TACMFormatChooser::Choose(int Index)
{
    Formats->SetItemIndex(Index);
    BT_OK->SetEnabled(Index >= 0);
}

std::uint32_t acmGetVersion()
{
    return ACMVersion;
}

int acmMetrics(TACMMetric Metric)
{
    switch (Metric) {
    case ACM_METRIC_COUNT_DRIVERS:
        return 1;
    case ACM_METRIC_COUNT_CODECS:
    case ACM_METRIC_COUNT_CONVERTERS:
        // The one driver decodes between tags and converts within PCM.
        return 1;
    case ACM_METRIC_COUNT_FILTERS:
        return 0;
    case ACM_METRIC_MAX_SIZE_FORMAT:
        return MaxFormatSize;
    }
    // A metric not listed above counts as zero.
    return 0;
}

TACMResult acmFormatChoose(TACMFormatChoose& Choose)
{
    // Tested before the dialog opens, so the user is not asked for a choice that could not be
    // stored.
    if (Choose.pwfx == nullptr || Choose.cbwfx < int(sizeof(TWaveFormatEx)))
        return ACMERR_NOTPOSSIBLE;
    const std::vector<TWaveFormatEx> offered = OfferedFormats(Choose);
    TACMFormatChooser chooser(offered, Choose.pszTitle);
    const int first =
        (Choose.fdwStyle & ACMFORMATCHOOSE_STYLEF_INITTOWFXSTRUCT) ? IndexOf(offered, *Choose.pwfx) : -1;
    // An initial format that is missing from the list, or none asked for, selects the first entry
    // instead. An empty list keeps -1, which leaves OK disabled.
    chooser.Choose(first >= 0 || offered.empty() ? first : 0);
    // The index test also guards the access to offered below.
    if (chooser.ShowModal() != mrOk || chooser.Formats->ItemIndex() < 0)
        return ACMERR_CANCELED;
    // Clears the whole buffer, as the copy fills only the fixed record: extra bytes of a longer
    // initial format would otherwise stay behind it.
    std::memset(Choose.pwfx, 0, Choose.cbwfx);
    std::memcpy(Choose.pwfx, &offered[chooser.Formats->ItemIndex()], sizeof(TWaveFormatEx));
    return ACM_NOERROR;
}

namespace {

// Built on the first call, so an entry can be bound even while other statics are still being
// initialized.
TACMFormatChooseEntry& BoundFormatChoose()
{
    static TACMFormatChooseEntry entry;
    return entry;
}

} // namespace

void BindACMFormatChoose(TACMFormatChooseEntry Entry)
{
    BoundFormatChoose() = std::move(Entry);
}

TACMResult CallACMFormatChoose(TACMFormatChoose& Choose)
{
    const TACMFormatChooseEntry& entry = BoundFormatChoose();
    return entry ? entry(Choose) : acmFormatChoose(Choose);
}

// Compares tags only and ignores rate, bits and channels. CreateChain applies stricter tests, so
// true here does not promise that a chain can be made.
bool acmStreamQuery(const TWaveFormatEx& Source, const TWaveFormatEx& Dest)
{
    return Dest.wFormatTag == WAVE_FORMAT_PCM &&
           (Source.wFormatTag == WAVE_FORMAT_PCM || Decodable(Source.wFormatTag));
}

// Keeps the source's rate and channels and sets only the sample size: 4-bit ADPCM at 22050 Hz
// stereo gives 16-bit PCM at 22050 Hz stereo. When it returns false, Dest is left untouched.
bool acmFormatSuggestPCM(const TWaveFormatEx& Source, TWaveFormatEx& Dest)
{
    if (!Decodable(Source.wFormatTag))
        return false;
    pcmBuildFormat(Dest, DecodedBits, Source.nChannels, int(Source.nSamplesPerSec));
    return true;
}

// This compression manager has no texts of its own for formats: the kit's own name them.
std::string FormatName(const TWaveFormatEx& Format)
{
    std::string tagName, description;
    GetFormatNames(&Format, tagName, description);
    return tagName + " " + description;
}

// Both strings keep their old contents when there is no format.
bool GetFormatNames(const TWaveFormatEx* Format, std::string& TagName, std::string& Description)
{
    if (Format == nullptr)
        return false;
    TagName = GetFormatTagName(Format);
    Description = GetFormatDescription(Format);
    return true;
}
