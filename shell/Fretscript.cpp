// The program block: reads the settings, shows the splash, makes the program folders and the main
// window, and runs the message loop.

#include "midi/DlgEvtRecipient.h"
#include "midi/uMidi.h"
#include "platform/midi/BuiltInSynth.h"
#include "platform/os/InstanceLock.h"
#include "platform/os/MemoryRoom.h"
#include "platform/os/Paths.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PaintThreads.h"
#include "platform/ui/Toolkit.h"
#include "score/Constantes.h"
#include "score/Variables.h"
#include "shell/DlgMyMsg.h"
#include "shell/DlgSplash.h"
#include "shell/Main.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"

#include <cstdio>
#include <cstdlib>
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

// No patch is loaded yet, so the text is the program's own. The box is shown only when some of the
// paint threads came: without any, its painting would wait for one of them for ever.
void ReportNoMemoryToStart(bool canShowBox)
{
    constexpr const char* text = "There is not enough memory to start the program.";
    if (canShowBox)
        ReportStartRefusal(ProductName, text);
    else
        std::fprintf(stderr, "%s\n", text);
}

} // namespace

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    Application->SetTitle("Fretscript");
    // Before anything is painted, and before the settings, which may already show a window.
    if (const int made = PreparePaintThreads(); made < PaintThreadCount()) {
        ReportNoMemoryToStart(made > 0);
        EndWithoutPaintThreads(EXIT_FAILURE);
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
            if (BuiltInSynthChosen()) {
                // The reading takes seconds on threads of its own, which would only compete with the
                // window for the processor while it comes up: it starts once the application first
                // idles after the window's first activation.
                static const int afterFirstActivation = 0;
                Application->AddIdleListener(&afterFirstActivation, [] {
                    if (FirstActivation) {
                        return;
                    }
                    Application->RemoveIdleListener(&afterFirstActivation);
                    try {
                        PrepareBuiltInSynth();
                    } catch (const std::bad_alloc&) {
                        // The program goes on without the synthesizer's sound.
                        ShowErrorMessage(Translate("Gene-SynthMemoireInsuffisante"));
                    }
                });
            }
            // The hidden window that takes the MIDI library's notices for every port the engine opens.
            Application->CreateForm(FEvtRecipient);
            // The window comes up maximised, as its first activation leaves it: shown at its designed
            // size first, it would be laid out and painted at that size only to be maximised at once.
            MainForm->SetWindowState(wsMaximized);
        }
    } catch (const std::system_error& error) {
        if (error.code() != std::errc::resource_unavailable_try_again)
            throw;
        ReportNoMemoryToStart(true);
        EndWithoutPaintThreads(EXIT_FAILURE);
    } catch (const std::bad_alloc&) {
        // The windows themselves found no memory to be made in: the start ends as for a thread's
        // lack, the memory set aside given back for the message.
        const TMemoryReserveBreak reserve;
        ReportNoMemoryToStart(true);
        EndWithoutPaintThreads(EXIT_FAILURE);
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
