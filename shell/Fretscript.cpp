// The program block: reads the settings, shows the splash, makes the program folders and the main
// window, and runs the message loop.

#include "midi/DlgEvtRecipient.h"
#include "midi/uMidi.h"
#include "platform/midi/BuiltInSynth.h"
#include "platform/os/InstanceLock.h"
#include "platform/os/MemoryRoom.h"
#include "platform/os/Paths.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/ToolkitThreads.h"
#include "score/Constantes.h"
#include "score/Variables.h"
#include "shell/DlgSplash.h"
#include "shell/Main.h"
#include "shell/uConfig.h"

#include <new>
#include <system_error>

namespace {

// Whether a port plays on the built-in synthesizer, the library's first device: its sound font is
// then read as soon as the window is up, so that the first note the user plays sounds.
bool BuiltInSynthChosen()
{
    for (int port = 1; port <= MidiPortCount; ++port) {
        if (Midi && Midi->OutPorts[std::size_t(port)].Device == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    StartUnderWay = true;
    Application->Initialize(argc, argv);
    Application->SetTitle("Fretscript");
    // Before anything is shown, and before the settings, which may already show a window. Without the
    // session bus's thread nothing may be shown; a box is painted with the paint threads that came.
    const bool sessionBus = PrepareSessionBusThread();
    const int made = sessionBus ? PreparePaintThreads() : 0;
    if (made < PaintThreadCount()) {
        EndStartForWantOfMemory(made > 0);
    }
    // Whatever runs out of memory later can still say so.
    TakeMemoryReserve();
    // Taken before anything reads or writes tmp/ or the running marker, and held to the end.
    TInstanceLock instanceLock(ProgramFolder());
    InstanceLock = &instanceLock;
    // Without a language patch the user has been told, and no window opens.
    StartAllowed = LoadSettings();
    if (!StartAllowed) {
        Application->Terminate();
    }
    // A thread that the splash's sound, the MIDI engine or a timer cannot get ends the start as the
    // paint threads' lack does: in the few megabytes left, nothing else would get far either.
    try {
        FSplash = new TFSplash(Application);
        FSplash->Show();
        FSplash->Repaint();
        CreateProgramFolders();
        if (StartAllowed) {
            CheckMusicFont();
        }
        // The main window's first activation opens the command-line score, once.
        FirstActivation = true;
        if (StartAllowed) {
            Application->CreateForm(MainForm);
            // The sound font is read once the window is up; until then a score opened (the command
            // line's) leaves it its room, as one opened once it is in does.
            if (BuiltInSynthChosen()) {
                PromiseBuiltInSynthRoom();
            }
            // The start ends once the application first idles after the window's first activation: the
            // window is up and painted. The sound font's reading takes seconds on threads of its own,
            // which would only compete with the window for the processor while it comes up.
            static const int afterFirstActivation = 0;
            Application->AddIdleListener(&afterFirstActivation, [] {
                if (FirstActivation) {
                    return;
                }
                Application->RemoveIdleListener(&afterFirstActivation);
                if (BuiltInSynthChosen()) {
                    FinishStart(PrepareBuiltInSynth);
                } else {
                    // The first run's MIDI set-up may have chosen another device.
                    WithdrawBuiltInSynthPromise();
                    FinishStart({});
                }
            });
            // The hidden window that takes the MIDI library's notices for every port the engine opens.
            Application->CreateForm(FEvtRecipient);
            // The window comes up maximised, as its first activation leaves it: shown at its designed
            // size first, it would be laid out and painted at that size only to be maximised at once.
            MainForm->SetWindowState(wsMaximized);
        }
    } catch (const std::system_error& error) {
        if (error.code() != std::errc::resource_unavailable_try_again)
            throw;
        EndStartForWantOfMemory(true);
    } catch (const std::bad_alloc&) {
        // The windows themselves found no memory to be made in: the start ends as for a thread's
        // lack, the memory set aside given back for the message.
        const TMemoryReserveBreak reserve;
        EndStartForWantOfMemory(true);
    }
    Application->Run();
    // The forms go while the toolkit they sit on still exists; the main window writes the settings.
    Application->DestroyComponents();
    MainForm = nullptr;
    // A start that never had a main window leaves the settings unwritten.
    delete Config;
    Config = nullptr;
    InstanceLock = nullptr;
    FinalizeToolkit();
    return 0;
}
