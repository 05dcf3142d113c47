/*
 * Checks how wave formats are named, compared and matched for conversion, and how a user's choice
 * of one reaches TMMACM and the wave recorder. The dialog tests set Answer, Result or DoubleClick,
 * then call ChooseFormat or SelectFormat; a modal responder plays the user and notes what the
 * chooser showed, for the test to compare afterwards. A fake wave input decides which formats the
 * recording devices accept. The retry test needs no dialog: it binds a function of its own in
 * place of the format choice.
 */
#include "audio/MMACM.h"

#include "audio/MMACMDlg.h"
#include "audio/MMACMSup.h"
#include "audio/MMWRec.h"
#include "audio/MMWaveIO.h"
#include "platform/audio/FakeWaveIn.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A format record as a file stores it, field by field.
TWaveFormatEx AcmFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint32_t avg,
                        std::uint16_t align, std::uint16_t bits, std::uint16_t extra = 0)
{
    return TWaveFormatEx{tag, channels, rate, avg, align, bits, extra};
}

const TWaveFormatEx Pcm11k8Mono = AcmFormat(1, 1, 11025, 11025, 1, 8);
// A frame is 2 channels x 2 bytes = 4 bytes, and 44100 x 4 = 176400 bytes a second.
const TWaveFormatEx Pcm44k16Stereo = AcmFormat(1, 2, 44100, 176400, 4, 16);

// The default size covers the fixed 18 bytes. A larger size also reads the extra bytes behind
// them, so the caller must own that many.
std::vector<std::uint8_t> FormatBytes(const TWaveFormatEx* format, std::size_t size = sizeof(TWaveFormatEx))
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(format);
    return {p, p + size};
}

// Drives the chooser's dialog in place of the user: notes what it shows, then chooses the entry of
// the text Answer names (none when empty) and closes it with Result.
class FormatChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetModalResponder([this](TForm& form) {
            auto* chooser = dynamic_cast<TACMFormatChooser*>(&form);
            if (chooser == nullptr) {
                ADD_FAILURE() << "unexpected dialog";
                // Cancelling lets the call under test return, so the test ends with a failure
                // noted instead of going on with a form it can't drive.
                return mrCancel;
            }
            ++Shown;
            Caption = chooser->Caption();
            // One test may show the chooser several times; the list is that of the last showing,
            // while Shown counts them all.
            Listed.clear();
            for (int i = 0; i < chooser->Formats->ItemCount(); ++i) {
                Listed.push_back(chooser->Formats->Items(i));
            }
            // Noted before Answer changes the selection, so this is the chooser's own first
            // choice. An index below 0 means that nothing is selected and is noted as an empty
            // text.
            ChosenFirst = chooser->Formats->ItemIndex() < 0 ? "" : Listed[chooser->Formats->ItemIndex()];
            OkEnabledFirst = chooser->BT_OK->Enabled();
            if (!Answer.empty()) {
                const auto found = std::find(Listed.begin(), Listed.end(), Answer);
                EXPECT_NE(found, Listed.end()) << Answer;
                // Listed was filled in the order of the items, so a position in it is also the
                // index of the item.
                chooser->Formats->SetItemIndex(int(found - Listed.begin()));
            }
            if (DoubleClick) {
                chooser->Formats->DblClick();
                // The double click must set the form's result by itself; Result is not used on
                // this path, so a chooser that ignores the click can't pass by way of mrOk.
                return chooser->ModalResult();
            }
            return Result;
        });
    }
    // The responder holds a pointer to this fixture and must be gone before the fixture is.
    void TearDown() override { SetModalResponder(nullptr); }

    TFakeWaveIn WaveIn;
    std::string Answer;
    // Tests that only look at the list set mrCancel; the others get OK unless they say otherwise.
    TModalResult Result = mrOk;
    // Closes the dialog with a double click on the entry chosen instead of Result.
    bool DoubleClick = false;
    int Shown = 0;
    std::string Caption;
    std::vector<std::string> Listed;
    std::string ChosenFirst;
    bool OkEnabledFirst = false;
};

// 7 rates x 2 sample sizes x 2 channel counts = 28 entries. The order counts, since lists are
// compared whole: by rate, then 8 before 16 bits, then mono before stereo.
const std::vector<std::string> AllPcmFormats = {
    "PCM 8.000 kHz, 8 Bit, Mono",     "PCM 8.000 kHz, 8 Bit, Stereo",   "PCM 8.000 kHz, 16 Bit, Mono",
    "PCM 8.000 kHz, 16 Bit, Stereo",  "PCM 11.025 kHz, 8 Bit, Mono",    "PCM 11.025 kHz, 8 Bit, Stereo",
    "PCM 11.025 kHz, 16 Bit, Mono",   "PCM 11.025 kHz, 16 Bit, Stereo", "PCM 16.000 kHz, 8 Bit, Mono",
    "PCM 16.000 kHz, 8 Bit, Stereo",  "PCM 16.000 kHz, 16 Bit, Mono",   "PCM 16.000 kHz, 16 Bit, Stereo",
    "PCM 22.050 kHz, 8 Bit, Mono",    "PCM 22.050 kHz, 8 Bit, Stereo",  "PCM 22.050 kHz, 16 Bit, Mono",
    "PCM 22.050 kHz, 16 Bit, Stereo", "PCM 32.000 kHz, 8 Bit, Mono",    "PCM 32.000 kHz, 8 Bit, Stereo",
    "PCM 32.000 kHz, 16 Bit, Mono",   "PCM 32.000 kHz, 16 Bit, Stereo", "PCM 44.100 kHz, 8 Bit, Mono",
    "PCM 44.100 kHz, 8 Bit, Stereo",  "PCM 44.100 kHz, 16 Bit, Mono",   "PCM 44.100 kHz, 16 Bit, Stereo",
    "PCM 48.000 kHz, 8 Bit, Mono",    "PCM 48.000 kHz, 8 Bit, Stereo",  "PCM 48.000 kHz, 16 Bit, Mono",
    "PCM 48.000 kHz, 16 Bit, Stereo",
};

} // namespace

TEST(ACMFacade, IsPresentAsVersionTwoWithOneDriver)
{
    // The top byte holds the major version and the byte below it the minor one; the lower 16 bits
    // are not checked.
    EXPECT_EQ(acmGetVersion() >> 24, 2u) << "major version";
    EXPECT_EQ((acmGetVersion() >> 16) & 0xFF, 0u) << "minor version";
    const TMMACM acm(nullptr);
    EXPECT_TRUE(acm.ACMPresent());
    EXPECT_EQ(acm.NumDrivers(), 1);
    EXPECT_EQ(acm.NumFilters(), 0);
    EXPECT_EQ(acm.EnumFormats(), efAll);
    EXPECT_EQ(acm.Title(), "Select...");
    // The largest format known is a Microsoft ADPCM one: 18 bytes and 32 extra.
    EXPECT_EQ(acmMetrics(ACM_METRIC_MAX_SIZE_FORMAT), 50);
}

TEST(FormatNames, TagNamesComeFromTheKitsTableFirstRowFirst)
{
    const struct
    {
        std::uint16_t tag;
        const char* name;
    } cases[] = {
        {0x0000, "Unknown"},
        {0x0001, "PCM"},
        {0x020C, "PCM 32"},
        {0x0002, "Microsoft ADPCM"},
        {0x0011, "IMA ADPCM"},
        {0x0209, "Dolby AC2"},
        {0x0206, "Antex-DVI-OKI ADPCME"},
        {0xFFFF, "*DEVELOPMENT ONLY TAG*"},
        {0x0099, "Unknown"},
        {0x0004, "Unknown"},
    };
    for (const auto& c : cases) {
        // Only the tag changes from case to case; the other fields are the same for each, so the
        // name can't come from them.
        const TWaveFormatEx format = AcmFormat(c.tag, 1, 8000, 8000, 1, 8);
        EXPECT_EQ(GetFormatTagName(&format), c.name) << std::hex << c.tag;
    }
    EXPECT_EQ(GetFormatTagName(nullptr), "Unknown");
}

TEST(FormatNames, DescriptionsGiveRateBitsAndChannels)
{
    // The bits are bytes per second x 8 / (rate x channels). The ADPCM row gives 11179 x 8 / 22050
    // = 4.06, shown as 4; the one with four channels 176400 x 8 / (22050 x 4) = 16.
    const struct
    {
        TWaveFormatEx format;
        const char* text;
    } cases[] = {
        {Pcm11k8Mono, "11.025 kHz, 8 Bit, Mono"},
        {Pcm44k16Stereo, "44.100 kHz, 16 Bit, Stereo"},
        {AcmFormat(1, 4, 22050, 176400, 8, 16), "22.050 kHz, 16 Bit, 4 Channels"},
        {AcmFormat(1, 1, 8000, 8000, 1, 8), "8.000 kHz, 8 Bit, Mono"},
        // The bits follow from the byte rate, not from wBitsPerSample: 4-bit ADPCM at 22050 Hz mono.
        {AcmFormat(2, 1, 22050, 11179, 512, 4, 32), "22.050 kHz, 4 Bit, Mono"},
        // Nothing to divide by: no description.
        {AcmFormat(1, 0, 8000, 8000, 1, 8), "Unknown"},
        {AcmFormat(1, 1, 0, 8000, 1, 8), "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFormatDescription(&c.format), c.text);
    }
    EXPECT_EQ(GetFormatDescription(nullptr), "Unknown");

    // Both start with a text of their own, so the successful call has to replace both for the
    // joined text to match.
    std::string tag = "before", description = "before";
    EXPECT_FALSE(GetFormatNames(nullptr, tag, description));
    EXPECT_TRUE(GetFormatNames(&Pcm11k8Mono, tag, description));
    EXPECT_EQ(tag + " " + description, "PCM 11.025 kHz, 8 Bit, Mono");
}

TEST(ACMSupport, FormatsDifferOnlyInTagBitsChannelsOrRate)
{
    TWaveFormatEx other = Pcm44k16Stereo;
    // These three fields follow from the others or only count extra bytes; changing them all must
    // not make the formats differ.
    other.nAvgBytesPerSec = 1;
    other.nBlockAlign = 1;
    other.cbSize = 7;
    EXPECT_FALSE(FormatsDiffer(&Pcm44k16Stereo, &other));
    // A null format does not differ from anything. A caller that needs to know whether a format is
    // there has to ask separately.
    EXPECT_FALSE(FormatsDiffer(&Pcm44k16Stereo, nullptr));
    EXPECT_FALSE(FormatsDiffer(nullptr, nullptr));
    // The plus signs turn the lambdas into plain function pointers, which gives the list one
    // element type; each lambda has a type of its own.
    for (auto change :
         {+[](TWaveFormatEx& f) { f.wFormatTag = 2; }, +[](TWaveFormatEx& f) { f.nChannels = 1; },
          +[](TWaveFormatEx& f) { f.nSamplesPerSec = 44099; },
          +[](TWaveFormatEx& f) { f.wBitsPerSample = 8; }}) {
        // A new copy for each change, so one field alone makes the difference. For the rate, one
        // hertz is enough.
        TWaveFormatEx changed = Pcm44k16Stereo;
        change(changed);
        EXPECT_TRUE(FormatsDiffer(&Pcm44k16Stereo, &changed));
    }
}

TEST(ACMSupport, ConvertsPcmToPcmAndTheKitsAdpcmTagsToPcmOnly)
{
    // The numbers stay the same under each tag, so the tag alone decides whether a conversion is
    // possible.
    const auto withTag = [](std::uint16_t tag) { return AcmFormat(tag, 1, 22050, 11179, 512, 4, 32); };
    const struct
    {
        TWaveFormatEx source;
        TWaveFormatEx dest;
        bool convertible;
    } cases[] = {
        {Pcm11k8Mono, Pcm44k16Stereo, true},
        {Pcm44k16Stereo, Pcm11k8Mono, true},
        {withTag(0x0002), Pcm11k8Mono, true},
        {withTag(0x0003), Pcm44k16Stereo, true},
        {withTag(0x0033), Pcm11k8Mono, true},
        {withTag(0x0206), Pcm11k8Mono, true},
        // Other compressed formats are neither read nor written.
        {withTag(0x0011), Pcm11k8Mono, false},
        {withTag(0x0055), Pcm11k8Mono, false},
        {Pcm11k8Mono, withTag(0x0002), false},
        {withTag(0x0002), withTag(0x0003), false},
        // A format converts to itself, whatever it is.
        {withTag(0x0055), withTag(0x0055), true},
    };
    for (const auto& c : cases) {
        // The quality must not affect the answer: each pair is asked for both.
        for (const TMMConvertQuality quality : {cqHigh, cqLow}) {
            EXPECT_EQ(CanConvert(&c.source, &c.dest, quality), c.convertible)
                << std::hex << c.source.wFormatTag << " to " << c.dest.wFormatTag;
        }
    }
    EXPECT_FALSE(CanConvert(nullptr, &Pcm11k8Mono, cqLow));
}

TEST(ACMSupport, PcmEquivalentIsSixteenBitPcmOfTheSameChannelsAndRate)
{
    TWaveFormatEx pcm;
    // Filled with a pattern first, so any byte GetPCMEquivalent leaves unwritten shows in the
    // comparison of all 18.
    std::memset(&pcm, 0xAA, sizeof pcm);
    const TWaveFormatEx adpcmStereo = AcmFormat(2, 2, 22050, 22311, 1024, 4, 32);
    GetPCMEquivalent(&adpcmStereo, pcm);
    // Read low byte first: tag 1, 2 channels, 0x5622 = 22050 Hz, 0x15888 = 88200 bytes a second, 4
    // bytes a frame, 16 bits, no extra bytes. The 88200 is 22050 x 4, worked out anew and not
    // taken from the ADPCM rate of 22311.
    EXPECT_EQ(FormatBytes(&pcm),
              (std::vector<std::uint8_t>{0x01, 0x00, 0x02, 0x00, 0x22, 0x56, 0x00, 0x00, 0x88, 0x58, 0x01,
                                         0x00, 0x04, 0x00, 0x10, 0x00, 0x00, 0x00}));

    const TWaveFormatEx mpeg = AcmFormat(0x55, 2, 44100, 16000, 1, 0, 12);
    GetPCMEquivalent(&mpeg, pcm);
    // A format that can't be turned into PCM clears the whole result; what the previous call left
    // there must not remain.
    EXPECT_EQ(FormatBytes(&pcm), std::vector<std::uint8_t>(18, 0));

    // A PCM format is its own equivalent, without the extra-bytes count.
    TWaveFormatEx pcmWithCount = Pcm44k16Stereo;
    pcmWithCount.cbSize = 22;
    GetPCMEquivalent(&pcmWithCount, pcm);
    EXPECT_EQ(FormatBytes(&pcm), FormatBytes(&Pcm44k16Stereo));
}

TEST_F(FormatChooserTest, ListsTheFormatsAnyRecordingDeviceAcceptsNamedByTheKit)
{
    WaveIn.Devices = {"Line", "Microphone"};
    // The first device takes 16 bits at two rates, mono and stereo: 4 formats. The second takes
    // one more. The list must join the two and follow the chooser's own order, so the second
    // device's 8 kHz entry comes first.
    WaveIn.Accepts = [](int device, const TCaptureFormat& format) {
        if (device == 0)
            return format.BitsPerSample == 16 && (format.SampleRate == 22050 || format.SampleRate == 44100);
        return format.SampleRate == 8000 && format.BitsPerSample == 8 && format.Channels == 1;
    };
    Result = mrCancel;
    TMMACM acm(nullptr);
    acm.SetEnumFormats(efInput);
    // Cancelled, so the choice returns false; the list and the caption were noted before that.
    EXPECT_FALSE(acm.ChooseFormat(nullptr, "Pick"));
    EXPECT_EQ(Caption, "Pick");
    EXPECT_EQ(Listed,
              (std::vector<std::string>{"PCM 8.000 kHz, 8 Bit, Mono", "PCM 22.050 kHz, 16 Bit, Mono",
                                        "PCM 22.050 kHz, 16 Bit, Stereo", "PCM 44.100 kHz, 16 Bit, Mono",
                                        "PCM 44.100 kHz, 16 Bit, Stereo"}));
    // Without a format to start from, the first one offered.
    EXPECT_EQ(ChosenFirst, "PCM 8.000 kHz, 8 Bit, Mono");

    // The chooser's own title when none is given.
    acm.ChooseFormat(nullptr, "");
    EXPECT_EQ(Caption, "Select...");
}

TEST_F(FormatChooserTest, WithoutARecordingDeviceOffersNothingAndOkChoosesNothing)
{
    WaveIn.Devices.clear();
    TMMACM acm(nullptr);
    acm.SetEnumFormats(efInput);
    // The dialog still shows, with an empty list. The responder answers OK, yet without a
    // selection nothing is chosen, even though an initial format was given.
    EXPECT_FALSE(acm.ChooseFormat(&Pcm11k8Mono, "Select Format"));
    EXPECT_EQ(Shown, 1);
    EXPECT_TRUE(Listed.empty());
    // With no entry to choose, the OK button is disabled.
    EXPECT_FALSE(OkEnabledFirst);
}

TEST_F(FormatChooserTest, RestrictionsReferToTheInitialFormat)
{
    // Without extra bytes: the chooser copies the initial format whole.
    const TWaveFormatEx mpeg = AcmFormat(0x55, 2, 44100, 16000, 1, 0);
    const TWaveFormatEx adpcm = AcmFormat(2, 1, 22050, 11179, 512, 4);
    // Against the 28 PCM entries, efRestrict keeps those with the initial format's tag and
    // efConvert those it converts to: all for ADPCM, none for tag 0x55. Without an initial format
    // neither takes anything away.
    const struct
    {
        TMMACMEnumFormats restriction;
        const TWaveFormatEx* initial;
        std::size_t offered;
    } cases[] = {
        {efAll, &mpeg, 28},      {efOutput, &mpeg, 28},     {efRestrict, &Pcm11k8Mono, 28},
        {efRestrict, &mpeg, 0},  {efConvert, &mpeg, 0},     {efSuggest, &mpeg, 0},
        {efConvert, &adpcm, 28}, {efRestrict, nullptr, 28}, {efConvert, nullptr, 28},
    };
    // The devices accept just the 4 formats at 8000 Hz. No case here uses efInput, so a list of 4
    // would mean that the devices were asked where they should not be.
    WaveIn.Accepts = [](int, const TCaptureFormat& format) { return format.SampleRate == 8000; };
    Result = mrCancel;
    for (const auto& c : cases) {
        // A new component for each case, so no restriction or chosen format carries over from the
        // one before.
        TMMACM acm(nullptr);
        acm.SetEnumFormats(c.restriction);
        acm.ChooseFormat(c.initial, "");
        EXPECT_EQ(Listed.size(), c.offered) << c.restriction;
    }
    // Listed still holds the last case, efConvert without an initial format; its entries are
    // compared by name, not just counted.
    EXPECT_EQ(Listed, AllPcmFormats);
}

TEST_F(FormatChooserTest, OkGivesTheFormatChosenAndCancelKeepsTheRecordersFormat)
{
    TMMWaveRecorder recorder(nullptr);
    Answer = "PCM 44.100 kHz, 16 Bit, Stereo";
    // The responder still selects the entry of Answer before it cancels, so a recorder that took
    // over the selection despite the cancel would fail below.
    Result = mrCancel;
    EXPECT_FALSE(recorder.SelectFormat());
    EXPECT_EQ(Caption, "Select Format");
    EXPECT_EQ(Listed, AllPcmFormats);
    // The recorder's format, 8-bit mono at 11025 Hz, is chosen first.
    EXPECT_EQ(ChosenFirst, "PCM 11.025 kHz, 8 Bit, Mono");
    EXPECT_TRUE(OkEnabledFirst);
    EXPECT_EQ(FormatBytes(recorder.GetPWaveFormat()), FormatBytes(&Pcm11k8Mono));

    Result = mrOk;
    EXPECT_TRUE(recorder.SelectFormat());
    // 0xAC44 = 44100 Hz and 0x2B110 = 176400 bytes a second, low byte first.
    EXPECT_EQ(FormatBytes(recorder.GetPWaveFormat()),
              (std::vector<std::uint8_t>{0x01, 0x00, 0x02, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x10, 0xB1, 0x02,
                                         0x00, 0x04, 0x00, 0x10, 0x00, 0x00, 0x00}));
    // The wave input records in it.
    EXPECT_EQ(recorder.SampleRate(), 44100);
    EXPECT_EQ(recorder.Mode(), mStereo);
    EXPECT_EQ(recorder.BitLength(), b16Bit);

    // The next choice starts from the format chosen; OK on it keeps it.
    Answer.clear();
    // Answer is empty now, so the responder leaves the selection as the chooser made it and just
    // presses OK.
    EXPECT_TRUE(recorder.SelectFormat());
    EXPECT_EQ(ChosenFirst, "PCM 44.100 kHz, 16 Bit, Stereo");
    EXPECT_EQ(FormatBytes(recorder.GetPWaveFormat()), FormatBytes(&Pcm44k16Stereo));
    // One showing for each call: cancelled, chosen, confirmed. A successful or cancelled choice is
    // not repeated.
    EXPECT_EQ(Shown, 3);
}

// A choice that fails is tried once more, with the structure as the failure left it; a second
// failure is reported, a cancel is not.
TEST(FormatChoice, AFailedChoiceIsTriedOnceMore)
{
    // answers holds what each call in turn returns, and calls how many are expected. Some rows
    // carry a success beyond that number: a call too many would take it, so a third try after two
    // failures would show as a choice.
    const struct
    {
        const char* name;
        std::vector<TACMResult> answers;
        bool chosen;
        std::size_t calls;
        const char* error;
    } cases[] = {
        {"cancelled", {ACMERR_CANCELED, ACM_NOERROR}, false, 1, nullptr},
        {"chosen", {ACM_NOERROR}, true, 1, nullptr},
        {"failed, then chosen", {ACMERR_NOTPOSSIBLE, ACM_NOERROR}, true, 2, nullptr},
        {"failed, then cancelled", {ACMERR_NOTPOSSIBLE, ACMERR_CANCELED}, false, 2, nullptr},
        {"failed twice",
         {ACMERR_NOTPOSSIBLE, ACMERR_NOTPOSSIBLE, ACM_NOERROR},
         false,
         2,
         "acmFormatChoose failed with error 512"},
    };
    struct Unbind
    {
        // Runs when the test is left by any way, also by the ASSERT in the loop, so the bound
        // function, which refers to locals of this test, does not outlive them.
        ~Unbind() { BindACMFormatChoose({}); }
    } unbind;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> titles;
        std::vector<const TWaveFormatEx*> buffers;
        // Bound anew for each case, because the function writes into the lists of that case.
        BindACMFormatChoose([&](TACMFormatChoose& choose) {
            titles.push_back(choose.pszTitle);
            buffers.push_back(choose.pwfx);
            // The second call must find this title. If the structure were built again for the
            // retry, it would carry "Pick".
            choose.pszTitle = "left by call " + std::to_string(titles.size());
            // The title of this call is already in the list, so the first call finds a size of 1
            // and takes answer 0.
            return c.answers[titles.size() - 1];
        });
        TMMACM acm(nullptr);
        bool chosen = false;
        std::string error;
        // A throw leaves chosen false and puts the message in error; a cancel leaves both as they
        // were. That is how the two ways of getting no format are told apart.
        try {
            chosen = acm.ChooseFormat(&Pcm11k8Mono, "Pick");
        } catch (const EMMACMError& e) {
            error = e.what();
        }
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(error, c.error ? c.error : "");
        // Asserted, not just expected: the lines below index the lists by this count.
        ASSERT_EQ(titles.size(), c.calls);
        EXPECT_EQ(titles[0], "Pick");
        if (c.calls == 2) {
            EXPECT_EQ(titles[1], "left by call 1");
            // The same buffer serves both tries.
            EXPECT_EQ(buffers[1], buffers[0]);
        }
    }
}

TEST_F(FormatChooserTest, ADoubleClickOnAFormatChoosesIt)
{
    TMMACM acm(nullptr);
    Answer = "PCM 16.000 kHz, 16 Bit, Mono";
    DoubleClick = true;
    // The initial format is another one from the list, so the bytes below can only come from the
    // entry clicked: 0x3E80 = 16000 Hz and 0x7D00 = 32000 bytes a second.
    EXPECT_TRUE(acm.ChooseFormat(&Pcm44k16Stereo, ""));
    EXPECT_EQ(FormatBytes(acm.Format()),
              (std::vector<std::uint8_t>{0x01, 0x00, 0x01, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x00, 0x7D, 0x00,
                                         0x00, 0x02, 0x00, 0x10, 0x00, 0x00, 0x00}));
}

TEST_F(FormatChooserTest, AnInitialFormatNotOfferedStartsFromTheFirstAndAGrownBufferHoldsIt)
{
    // 50 bytes at most are known; this format takes 18 + 40.
    std::vector<std::uint8_t> large(58, 0x11);
    // The last argument has to match the room behind the head, 58 - 18 = 40, because the chooser
    // copies the initial format whole, extra bytes included.
    TWaveFormatEx head = AcmFormat(0x55, 2, 44100, 16000, 1, 0, 40);
    // Overwrites the first 18 bytes; the other 40 stay 0x11 and stand for the extra bytes.
    std::memcpy(large.data(), &head, sizeof head);
    const auto* initial = reinterpret_cast<const TWaveFormatEx*>(large.data());
    TMMACM acm(nullptr);
    Result = mrCancel;
    EXPECT_FALSE(acm.ChooseFormat(initial, ""));
    EXPECT_EQ(ChosenFirst, "PCM 8.000 kHz, 8 Bit, Mono");
    // After the cancel the component holds the initial format, all 58 bytes of it: a buffer kept
    // at 50 bytes would lose the last 8.
    EXPECT_EQ(FormatBytes(acm.Format(), large.size()), large);
}

TEST(ACMFacade, ChoosingIntoNoRoomIsRefusedWithoutADialog)
{
    // This test has no fixture, so it sets its own responder and clears it at the end. The
    // responder must not run: both refusals come before a dialog is made.
    SetModalResponder([](TForm&) {
        ADD_FAILURE() << "the chooser showed";
        return mrCancel;
    });
    TWaveFormatEx format{};
    TACMFormatChoose choose;
    // The structure is as constructed here, before it is given a buffer.
    EXPECT_EQ(acmFormatChoose(choose), ACMERR_NOTPOSSIBLE);
    choose.pwfx = &format;
    // One byte less than the 18 of the smallest format, so the buffer is there but can't hold any.
    choose.cbwfx = 17;
    EXPECT_EQ(acmFormatChoose(choose), ACMERR_NOTPOSSIBLE);
    SetModalResponder(nullptr);
}
