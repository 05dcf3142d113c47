#pragma once

#include <cstddef>
#include <fluidsynth.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A sound font read into memory. A synthesizer of its own reads it and owns it, so that reading
// never takes the lock of a synthesizer that plays: the font is handed to those afterwards, and each
// of them lets go of it before it goes.
class TSoundFont
{
public:
    // The first of the files that reads as a sound font; nothing when none does.
    static std::shared_ptr<TSoundFont> Read(const std::vector<std::string>& Files);
    ~TSoundFont();
    TSoundFont(const TSoundFont&) = delete;
    TSoundFont& operator=(const TSoundFont&) = delete;

    fluid_sfont_t* Font() const { return font; }

private:
    TSoundFont() = default;

    fluid_settings_t* settings = nullptr;
    fluid_synth_t* reader = nullptr;
    fluid_sfont_t* font = nullptr;
};

// Where synthesizers get their sound font: it is read once, on a thread of its own, the first time
// it is asked for, and shared by everyone who asks. Nobody waits for the reading but who asks to:
// a receiver gets the font when it is in. Copies share the one reading, which goes on to its end
// even when every copy is gone.
class TSoundFontSource
{
public:
    // Reads the font, on the reading thread; nothing when there is none to read.
    using TRead = std::function<std::shared_ptr<TSoundFont>()>;
    using TReceiver = std::function<void(const std::shared_ptr<TSoundFont>& Font)>;
    // The memory the reading will take, asked of the system before it starts.
    using TRoomNeeded = std::function<std::size_t()>;

    explicit TSoundFontSource(TRead Read, TRoomNeeded RoomNeeded = {});

    // Promises the reading the memory it will take (PromisedRoom), for a reading that is asked for
    // later: work done meanwhile leaves it that room. The promise is kept until the reading ends, with
    // or without a font, or until it is withdrawn, the reading not wanted after all.
    void PromiseRoom() const;
    void WithdrawPromise() const;
    // Starts reading, unless it has started. Throws std::bad_alloc when the memory the reading
    // takes, or a thread to read on, is not to be had: the source then has no font, for good, and
    // whoever asks for it waits for nothing. The libraries that read a font end the process when
    // they run out of memory, rather than fail.
    void Prepare() const;
    // Hands the font to the receiver: on the calling thread when it is in already, else on the
    // reading thread as soon as it is; never when the reading found no font. Starts reading. The
    // number given back withdraws the receiver.
    int Subscribe(TReceiver Receiver) const;
    // Once this returns the receiver is never called, and a call under way has ended.
    void Withdraw(int Subscription) const;
    // Waits until the reading has ended and gives the font (nothing when there was none). For tests
    // and worker threads only: the window's thread never waits for a sound font.
    std::shared_ptr<TSoundFont> WaitForFont() const;

private:
    struct TState;
    std::shared_ptr<TState> state;
};

// FluidSynth reports on standard error what is expected here and says nothing to the user: a
// missing sound device, notes played before the sound font is in. Silences it, once per process.
void QuietFluidSynth();

// Reads the system's GM sound font.
std::shared_ptr<TSoundFont> ReadGMSoundFont();
// What reading it takes: the font's samples are read into memory whole.
std::size_t GMSoundFontRoom();
// Makes a synthesizer, once FluidSynth() has opened the library. FluidSynth sets itself up the first time,
// and a synthesizer made on another thread meanwhile would find it half done: synthesizers are made one at a
// time.
fluid_synth_t* NewFluidSynth(fluid_settings_t* settings);

// The process's GM sound font.
const TSoundFontSource& BuiltInSoundFonts();
