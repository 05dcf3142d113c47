/*
 * Wraps the compression manager's format dialog in a component that keeps the chosen format. The
 * constructor reads the manager's version and counts and sizes one byte buffer; ChooseFormat puts
 * the initial format into it, lets the dialog overwrite it, and Format() reads the result from the
 * same bytes.
 */
#include "audio/MMACMDlg.h"

#include "audio/MMACM.h"
#include "audio/MMUtils.h"
#include "audio/MMWaveIO.h"

#include <cstring>

namespace {

// The restriction of each EnumFormats value, and whether it refers to the initial format.
struct TEnumRestriction
{
    std::uint32_t Flags;
    bool NeedsFormat;
};

TEnumRestriction Restriction(TMMACMEnumFormats Value)
{
    switch (Value) {
    case efAll:
        return {0, false};
    case efInput:
        return {ACM_FORMATENUMF_INPUT, false};
    case efOutput:
        return {ACM_FORMATENUMF_OUTPUT, false};
    case efConvert:
        return {ACM_FORMATENUMF_CONVERT, true};
    case efSuggest:
        return {ACM_FORMATENUMF_SUGGEST, true};
    case efRestrict:
        return {ACM_FORMATENUMF_WFORMATTAG, true};
    }
    return {0, false};
}

} // namespace

TMMACM::TMMACM(TComponent* AOwner) : TMMNonVisualComponent(AOwner), title(LoadKitString(ktSelect))
{
    // The high word holds major and minor version: 0x02000000 gives 0x0200, which is enough. An
    // older manager leaves the counts at zero and the buffer empty, so Format() returns null.
    if ((acmGetVersion() >> 16) < ACMVersionRequired)
        return;
    present = true;
    numDrivers = acmMetrics(ACM_METRIC_COUNT_DRIVERS);
    numCodecs = acmMetrics(ACM_METRIC_COUNT_CODECS);
    numConverters = acmMetrics(ACM_METRIC_COUNT_CONVERTERS);
    numFilters = acmMetrics(ACM_METRIC_COUNT_FILTERS);
    formatBuffer.assign(acmMetrics(ACM_METRIC_MAX_SIZE_FORMAT), 0);
}

const TWaveFormatEx* TMMACM::Format() const
{
    return formatBuffer.empty() ? nullptr : reinterpret_cast<const TWaveFormatEx*>(formatBuffer.data());
}

bool TMMACM::ChooseFormat(const TWaveFormatEx* Format, const std::string& Title)
{
    if (!present)
        return false;
    TACMFormatChoose choose;
    if (Format != nullptr) {
        const std::size_t size = WaveFormatSize(Format);
        // The buffer only grows, so a later, smaller format still leaves room for the largest one.
        if (formatBuffer.size() < size)
            formatBuffer.assign(size, 0);
        std::memcpy(formatBuffer.data(), Format, size);
        choose.fdwStyle = ACMFORMATCHOOSE_STYLEF_INITTOWFXSTRUCT;
    }
    // Taken after the buffer may have been reallocated above.
    choose.pwfx = reinterpret_cast<TWaveFormatEx*>(formatBuffer.data());
    choose.cbwfx = int(formatBuffer.size());
    choose.pszTitle = Title.empty() ? title : Title;
    // A restriction that refers to the initial format restricts nothing without one.
    const TEnumRestriction restriction = Restriction(enumFormats);
    if (!restriction.NeedsFormat || Format != nullptr) {
        choose.fdwEnum = restriction.Flags;
        choose.pwfxEnum = restriction.NeedsFormat ? Format : nullptr;
    }
    // A chooser that failed is given one more try, as the failure left it, before it is reported.
    TACMResult result = CallACMFormatChoose(choose);
    // A cancelled dialog is the user's answer and is not shown again.
    if (result != ACM_NOERROR && result != ACMERR_CANCELED)
        result = CallACMFormatChoose(choose);
    switch (result) {
    case ACM_NOERROR:
        return true;
    case ACMERR_CANCELED:
        return false;
    default:
        throw EMMACMError("acmFormatChoose failed with error " + std::to_string(int(result)));
    }
}
