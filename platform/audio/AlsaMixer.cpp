/*
 * Presents one ALSA card as a Windows-style mixer with two destinations: the speakers with a mute
 * control, and recording with a selector of sources. The constructor opens the card, builds the
 * table of lines and controls, and then starts a thread that waits for the card's events. Reading
 * copies the card's state into a control's values and Written carries values to the card, while
 * the thread posts a change for both controls after each wake-up by the card. Without a card the
 * table still exists, with the synthesizer as its one recording source.
 */
#include "platform/audio/Mixer.h"
#include "platform/audio/SynthLoopback.h"
#include "platform/audio/WaveIn.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct TComponentName
{
    const char* Word;
    std::uint32_t ComponentType;
};

// What a capture element records, told by the words cards name their elements with.
constexpr TComponentName ComponentNames[] = {
    {"Mic", MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE},  {"Line", MIXERLINE_COMPONENTTYPE_SRC_LINE},
    {"CD", MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC},  {"Aux", MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY},
    {"Phone", MIXERLINE_COMPONENTTYPE_SRC_TELEPHONE}, {"Beep", MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER},
    {"IEC958", MIXERLINE_COMPONENTTYPE_SRC_DIGITAL},  {"Digital", MIXERLINE_COMPONENTTYPE_SRC_DIGITAL},
    {"PCM", MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT},     {"Mix", MIXERLINE_COMPONENTTYPE_SRC_ANALOG},
};

// The first word of the table found in the name wins, so the table's order decides between
// several: "Digital Mic" is a microphone because Mic stands before Digital. The search respects
// case, so "Headphone" does not match Phone.
std::uint32_t ComponentTypeOfName(const std::string& Name)
{
    for (const TComponentName& entry : ComponentNames)
        if (Name.find(entry.Word) != std::string::npos)
            return entry.ComponentType;
    return MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED;
}

// The recording destination's selector is a switch of a capture element, or an item of a capture
// source enumeration; the synthesizer's output has neither.
struct TCaptureSource
{
    snd_mixer_elem_t* Element = nullptr;
    // The item's number in the enumeration, or -1 for a source with a capture switch; Reading and
    // Written tell the two kinds apart by it.
    int EnumItem = -1;
};

class TAlsaMixer final : public TTableMixer
{
public:
    explicit TAlsaMixer(std::string_view Card)
    {
        const std::string card(Card);
        // A failure at any step leaves mixer null, and the later steps test for that: no sources
        // are listed and no thread is started.
        if (snd_mixer_open(&mixer, 0) < 0)
            mixer = nullptr;
        else if (snd_mixer_attach(mixer, card.c_str()) < 0 ||
                 snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0) {
            snd_mixer_close(mixer);
            mixer = nullptr;
        }
        // Describe comes first because it fills sources and the table. The fixed indexes below
        // rely on its placing the speakers before the recording destination.
        Describe(card);
        Number();
        muteId = devices[0].Destinations[0].Line.Controls[0].Info.ControlId;
        TControlEntry& mux = devices[0].Destinations[1].Line.Controls[0];
        muxId = mux.Info.ControlId;
        // The synthesizer's output is the last source. Without a card's own it is the selector's
        // one item, and chosen.
        if (sources.empty())
            mux.Values[sources.size()] = 1;
        SetSynthesizerRecorded(mux.Values[sources.size()] != 0);
        // Started last, since the thread reads muteId and muxId without a lock.
        if (mixer)
            StartWatching();
    }

    ~TAlsaMixer() override
    {
        // The thread must have ended before wake and the mixer are closed, as it uses both. An
        // eventfd takes writes of eight bytes, hence the 64-bit one.
        if (watcher.joinable()) {
            const std::uint64_t one = 1;
            (void)!write(wake, &one, sizeof one);
            watcher.join();
            close(wake);
        }
        if (mixer)
            snd_mixer_close(mixer);
    }

protected:
    void Reading(TControlEntry& Control) override
    {
        std::lock_guard lock(alsaMutex);
        // ALSA's switch is 1 when sound passes and the control is 1 when muted, so the value is
        // turned round. Starting from 1, a switch that cannot be read counts as not muted.
        if (Control.Info.ControlId == muteId && master) {
            int on = 1;
            snd_mixer_selem_get_playback_switch(master, SND_MIXER_SCHN_FRONT_LEFT, &on);
            Control.Values[0] = on ? 0 : 1;
        }
        if (Control.Info.ControlId != muxId)
            return;
        // Only the card's own sources are read back. The value after them, the synthesizer's, has
        // no counterpart on the card and is left as it was.
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const TCaptureSource& source = sources[i];
            if (source.EnumItem >= 0) {
                unsigned int item = 0;
                snd_mixer_selem_get_enum_item(source.Element, SND_MIXER_SCHN_FRONT_LEFT, &item);
                Control.Values[i] = int(item) == source.EnumItem;
            } else if (source.Element) {
                int on = 0;
                snd_mixer_selem_get_capture_switch(source.Element, SND_MIXER_SCHN_FRONT_LEFT, &on);
                Control.Values[i] = on != 0;
            }
        }
    }

    void Written(const TControlEntry& Control) override
    {
        std::lock_guard lock(alsaMutex);
        if (Control.Info.ControlId == muteId && master)
            snd_mixer_selem_set_playback_switch_all(master, Control.Values[0] ? 0 : 1);
        if (Control.Info.ControlId != muxId)
            return;
        // With two card sources, values 0 and 1 are theirs and value 2 is the synthesizer's.
        SetSynthesizerRecorded(Control.Values[sources.size()] != 0);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const TCaptureSource& source = sources[i];
            // An enumeration has no off state: choosing one item drops the other, so only a set
            // value is written. A capture switch is written both ways, so that deselected sources
            // stop recording.
            if (source.EnumItem >= 0 && Control.Values[i])
                snd_mixer_selem_set_enum_item(source.Element, SND_MIXER_SCHN_FRONT_LEFT,
                                              unsigned(source.EnumItem));
            else if (source.EnumItem < 0 && source.Element)
                snd_mixer_selem_set_capture_switch_all(source.Element, Control.Values[i] ? 1 : 0);
        }
    }

private:
    void Describe(const std::string& Card)
    {
        TDevice device;
        device.Caps.DriverVersion = SND_LIB_VERSION >> 8;
        device.Caps.Name = (mixer ? CardName(Card) : std::string("No sound card")).substr(0, 31);

        TDestination speakers{MakeLine(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Speakers", 2), {}};
        speakers.Line.Info.Target = {MIXERLINE_TARGETTYPE_WAVEOUT, 0, 0, 0, 0, ""};
        speakers.Line.Controls.push_back(
            MakeControl(MIXERCONTROL_CONTROLTYPE_MUTE, "Mute", MIXERCONTROL_CONTROLF_UNIFORM, 0, 1));

        TDestination recording{MakeLine(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "Recording Control", 2), {}};
        recording.Line.Info.Target = {MIXERLINE_TARGETTYPE_WAVEIN, 0, 0, 0, 0, WaveInService().DeviceName(0)};
        ListCaptureSources(recording);
        TLineEntry synthesizer =
            MakeLine(MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, std::string(SynthesizerOutputName), 2);
        synthesizer.Info.Target = {MIXERLINE_TARGETTYPE_MIDIOUT, 0, 0, 0, 0, ""};
        recording.Sources.push_back(synthesizer);
        recording.Line.Controls.push_back(MakeControl(MIXERCONTROL_CONTROLTYPE_MUX, "Recording Source",
                                                      MIXERCONTROL_CONTROLF_UNIFORM, 0,
                                                      std::int32_t(recording.Sources.size()) - 1));

        device.Destinations = {speakers, recording};
        devices.push_back(device);
    }

    std::string CardName(const std::string& Card)
    {
        snd_ctl_t* ctl = nullptr;
        if (snd_ctl_open(&ctl, Card.c_str(), 0) < 0)
            return Card;
        snd_ctl_card_info_t* info;
        snd_ctl_card_info_alloca(&info);
        const std::string name = snd_ctl_card_info(ctl, info) >= 0 ? snd_ctl_card_info_get_name(info) : Card;
        snd_ctl_close(ctl);
        return name;
    }

    void ListCaptureSources(TDestination& Recording)
    {
        if (!mixer)
            return;
        for (snd_mixer_elem_t* element = snd_mixer_first_elem(mixer); element;
             element = snd_mixer_elem_next(element)) {
            if (!snd_mixer_selem_is_active(element))
                continue;
            // The mute acts on the element called Master, or failing that on the first active one
            // with a playback switch; a Master found later replaces that first choice.
            if (!master && snd_mixer_selem_has_playback_switch(element))
                master = element;
            const std::string name = snd_mixer_selem_get_name(element);
            if (snd_mixer_selem_has_playback_switch(element) && name == "Master")
                master = element;
            if (snd_mixer_selem_is_enum_capture(element)) {
                const int items = snd_mixer_selem_get_enum_items(element);
                for (int item = 0; item < items; ++item) {
                    char text[64] = {};
                    snd_mixer_selem_get_enum_item_name(element, unsigned(item), sizeof text - 1, text);
                    AddSource(Recording, text, 2, {element, item});
                }
            } else if (snd_mixer_selem_has_capture_switch(element))
                AddSource(Recording, name, snd_mixer_selem_is_capture_mono(element) ? 1 : 2, {element, -1});
        }
    }

    // Both lists grow together, so that index i means the same source in the table, in the
    // selector's values and in sources.
    void AddSource(TDestination& Recording, const std::string& Name, std::uint32_t Channels,
                   TCaptureSource Source)
    {
        Recording.Sources.push_back(MakeLine(ComponentTypeOfName(Name), Name, Channels));
        sources.push_back(Source);
    }

    // Changes made on the card by other programs are told to the open mixers from a thread that
    // waits on the card's events.
    void StartWatching()
    {
        wake = eventfd(0, 0);
        // Without the event the thread could not be told to end, so none is started and changes
        // made by other programs go unannounced.
        if (wake < 0)
            return;
        watcher = std::thread([this] { Watch(); });
    }

    void Watch()
    {
        for (;;) {
            std::vector<pollfd> fds(1 + std::size_t(std::max(snd_mixer_poll_descriptors_count(mixer), 0)));
            fds[0] = {wake, POLLIN, 0};
            {
                std::lock_guard lock(alsaMutex);
                snd_mixer_poll_descriptors(mixer, fds.data() + 1, unsigned(fds.size() - 1));
            }
            if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                return;
            if (fds[0].revents)
                return;
            {
                std::lock_guard lock(alsaMutex);
                snd_mixer_handle_events(mixer);
            }
            // Posted after the lock is released, because Reading and Written take the same mutex,
            // which is not recursive. Which element changed is not examined, so both controls are
            // announced each time.
            PostControlChange(0, muteId);
            PostControlChange(0, muxId);
        }
    }

    snd_mixer_t* mixer = nullptr;
    // Null on a card without a playback switch; the mute control then stays in the table without
    // reaching the card.
    snd_mixer_elem_t* master = nullptr;
    // The card's recording sources, in the order of the recording destination's sources.
    std::vector<TCaptureSource> sources;
    std::uint32_t muteId = 0;
    std::uint32_t muxId = 0;
    // Guards the card's mixer between the user-interface thread and the watcher.
    std::mutex alsaMutex;
    int wake = -1;
    std::thread watcher;
};

} // namespace

std::unique_ptr<TMixerService> MakeAlsaMixer(std::string_view Card)
{
    return std::make_unique<TAlsaMixer>(Card);
}
