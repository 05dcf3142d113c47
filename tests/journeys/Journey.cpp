#include "tests/journeys/Journey.h"

#include "midi/DlgEvtRecipient.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/midi/SequencerDevices.h"
#include "platform/os/Help.h"
#include "platform/os/InstanceLock.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DrawText.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Printers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/Tracking.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uMesurePiste.h"
#include "score/uNote.h"
#include "score/uPiste.h"
#include "shell/DlgMyMsg.h"
#include "shell/DlgSplash.h"
#include "shell/Main.h"
#include "shell/uConfig.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2ItemViewer.h"
#include "toolbars/TB2Popup.h"
#include "toolbars/TB2Toolbar.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

namespace {

// Rounds of messages handled after a step of the user's before the next step: a key that runs a
// menu command posts the command, which may post more.
constexpr int SettleRounds = 3;
// How long a step may wait for what it expects, in rounds of messages; past the first rounds each
// round pauses a millisecond, so that timers and worker threads get on. Only a guard against a
// journey that would hang: no measure of speed.
constexpr int QuickRounds = 200;
constexpr int LongWait = 8000;
// A dialog closes within the rounds that handle the key that closes it.
constexpr int ShortWait = 40;
// The longest menu, gone through with the arrow keys.
constexpr int MenuWalk = 120;

// Plays the steps from messages posted to a window of its own, so that each step runs in whichever
// loop is going then: the program's, a menu's or a dialog's.
class TJourneyRunner
{
public:
    TJourneyRunner(std::vector<TJourneyStep> steps, std::vector<std::string>& dialogsSeen)
        : steps(std::move(steps)), dialogsSeen(dialogsSeen)
    {
        handle = AllocateHWnd([this](TMessage&) { Turn(); });
    }
    ~TJourneyRunner() { DeallocateHWnd(handle); }
    TJourneyRunner(const TJourneyRunner&) = delete;
    TJourneyRunner& operator=(const TJourneyRunner&) = delete;

    void Begin() { Post(); }
    bool Failed() const { return failed; }
    std::size_t Next() const { return next; }
    std::size_t Count() const { return steps.size(); }

private:
    void Post() { PostMessage(handle, WM_USER, 0, 0); }

    void Turn()
    {
        NoteDialog();
        if (unwinding) {
            Unwind();
            return;
        }
        if (settle > 0) {
            --settle;
            Post();
            return;
        }
        if (next == steps.size()) {
            // The stretch of the program's loop that played the steps ends here, where it began.
            if (ModalForm() || TrackingDepth() > 0) {
                ADD_FAILURE() << "The steps ended with a menu or the dialog \"" << DialogShownNow()
                              << "\" open";
                failed = true;
                unwinding = true;
                Post();
                return;
            }
            Application->Terminate();
            return;
        }
        TJourneyStep& step = steps[next];
        if (step.Run()) {
            ++next;
            settle = SettleRounds;
            rounds = 0;
            Post();
            return;
        }
        if (++rounds > step.Patience) {
            ADD_FAILURE() << "Step " << next + 1 << " never came about: " << step.What << " (dialog shown: \""
                          << DialogShownNow() << "\")";
            failed = true;
            unwinding = true;
        } else if (rounds > QuickRounds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Post();
    }

    void NoteDialog()
    {
        TForm* form = ModalForm();
        if (form == lastDialog)
            return;
        lastDialog = form;
        if (!form)
            return;
        std::string seen = form->Caption();
        if (auto* box = dynamic_cast<TFMyMsg*>(form))
            seen += ": " + box->Texte->Caption();
        dialogsSeen.push_back(seen);
    }

    // Closes the menus and dialogs a failed step left open, innermost first, then ends the loop.
    void Unwind()
    {
        if (++unwound < ShortWait) {
            if (TrackingDepth() > 0) {
                EndTracking();
                Post();
                return;
            }
            if (TForm* form = ModalForm()) {
                form->SetModalResult(mrCancel);
                Post();
                return;
            }
        }
        Application->Terminate();
    }

    std::vector<TJourneyStep> steps;
    std::vector<std::string>& dialogsSeen;
    const TForm* lastDialog = nullptr;
    HWND handle = 0;
    std::size_t next = 0;
    int settle = 0;
    int rounds = 0;
    int unwound = 0;
    bool failed = false;
    bool unwinding = false;
};

// Where the user's keys go: the dialog answered now, else the main window.
TControl& KeyTarget()
{
    if (TForm* form = ModalForm())
        return *form;
    return *MainForm;
}

// The outermost view of the menu loop that holds the mouse now: the toolbar whose title or button
// was used, or a popup menu; none when no loop runs.
TTBView* TrackedView()
{
    TWinControl* holder = FindControl(GetCapture());
    if (auto* toolbar = dynamic_cast<TTBCustomToolbar*>(holder))
        return &toolbar->View();
    if (holder)
        if (auto* popup = dynamic_cast<TTBPopupWindow*>(holder->Parent()))
            return popup->View();
    return nullptr;
}

// The innermost menu open now, when a menu's loop holds the mouse.
TTBView* OpenMenuView()
{
    TTBView* view = TrackedView();
    while (view && view->OpenPopup())
        view = view->OpenPopup()->View();
    return view;
}

// Queues the mouse onto the shown entry of the view with that caption (without its accelerator),
// at its centre, and a press and release there when Click; false when the view shows none such.
bool MouseOnEntry(TTBView& view, const std::string& caption, bool click)
{
    for (int i = 0; i < view.ViewerCount(); ++i) {
        const TTBItemViewer& viewer = *view.Viewers(i);
        if (!viewer.Show || StripAccelerators(viewer.Item->Caption()).text != caption)
            continue;
        const TRect r = viewer.BoundsRect;
        const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        QueueMouse(*view.Window(), maMove, mbLeft, 0, centre);
        if (click) {
            QueueMouse(*view.Window(), maDown, mbLeft, 0, centre);
            QueueMouse(*view.Window(), maUp, mbLeft, ssLeft, centre);
        }
        return true;
    }
    return false;
}

void CopyFolder(const std::string& from, const std::string& to)
{
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

} // namespace

char MenuLetter(const std::string& caption)
{
    TTBCustomItem* menus = MainForm->Toolbar(TMainToolbar::TBToolbar_MainMenu)->Items();
    for (int i = 0; i < menus->Count(); ++i) {
        const std::string& shown = menus->GetItem(i)->Caption();
        if (StripAccelerators(shown).text != caption)
            continue;
        const auto accelerator = shown.find('&');
        return shown[accelerator == std::string::npos ? 0 : accelerator + 1];
    }
    ADD_FAILURE() << "no menu " << caption;
    return ' ';
}

std::string DialogShownNow()
{
    const TForm* form = ModalForm();
    return form ? form->Caption() : std::string();
}

TTBCustomItem* SelectedMenuItem()
{
    const TTBView* view = OpenMenuView();
    return view && view->Selected() ? view->Selected()->Item : nullptr;
}

std::string OpenedMenu()
{
    const TTBView* view = OpenMenuView();
    return view && view->IsPopup() ? StripAccelerators(view->ParentItem()->Caption()).text : std::string();
}

std::string SelectedMenuEntry()
{
    const TTBCustomItem* item = SelectedMenuItem();
    return item ? StripAccelerators(item->Caption()).text : std::string();
}

void Journey::SetUp()
{
    SettingsFixture::SetUp();
    // The journeys answer their dialogs in the dialogs' own loops.
    SetModalResponder(nullptr);
    // The program folder as the build lays it out, with the real language patch.
    const std::string program = FRETSCRIPT_PROGRAM_DIR "/";
    for (const char* folder : {"data", "fsp", "Help"})
        CopyFolder(program + folder, Folder.File(folder));
    CopyFolder(program + "fsl/English.fsl", Folder.File("fsl/English.fsl"));
    // The sound goes to a capture port: these machines have no sound card.
    ASSERT_TRUE(SetMidiDevices({{Sound.Output()}, {}}));
    // The platform's own choosers and the desktop stand in for the user's answers.
    SetOpenDialogResponder([this](TOpenDialog& dialog) {
        ChoosersAsked.push_back({dialog.Filter, dialog.FileName, dialog.InitialDir});
        return AnswerWithChooser(dialog.FileName);
    });
    SetSaveDialogResponder([this](TSaveDialog& dialog) {
        ChoosersAsked.push_back({dialog.Filter, dialog.FileName, dialog.InitialDir});
        return AnswerWithChooser(dialog.FileName);
    });
    SetPrinterSetupResponder([](TPrinter&) { return false; });
    SetColorDialogResponder([](TColorDialog&) { return false; });
    SetFontDialogResponder([](TFontDialog&) { return false; });
    SetHelpHook([this](const std::string& path) {
        PagesOpened.push_back(path);
        return true;
    });
    SetUrlOpenerHook([this](const std::string& url) {
        PagesOpened.push_back(url);
        return true;
    });
    SetBeepResponder([] {});
}

void Journey::TearDown()
{
    if (Running())
        Stop();
    SetBeepResponder(nullptr);
    SetUrlOpenerHook(nullptr);
    SetHelpHook(nullptr);
    SetFontDialogResponder(nullptr);
    SetColorDialogResponder(nullptr);
    SetPrinterSetupResponder(nullptr);
    SetSaveDialogResponder(nullptr);
    SetOpenDialogResponder(nullptr);
    SetMidiDevices(DefaultMidiDevices({}));
    SettingsFixture::TearDown();
}

void Journey::Start(const std::vector<std::string>& arguments)
{
    std::vector<std::string> commandLine{ProgramFolder() + "fretscript"};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    SetParams(std::move(commandLine));
    // Private folders of instances are looked for at start: a journey's lie in its own program folder,
    // where no other run's are.
    lock = std::make_unique<TInstanceLock>(ProgramFolder(), ProgramFolder() + "tmp/");
    InstanceLock = lock.get();
    StartAllowed = LoadSettings();
    ASSERT_TRUE(StartAllowed) << "the program refused to start";
    FSplash = new TFSplash(Application);
    FSplash->Show();
    FSplash->Repaint();
    CreateProgramFolders();
    CheckMusicFont();
    ASSERT_TRUE(StartAllowed) << "the program refused its music font";
    FirstActivation = true;
    Application->CreateForm(MainForm);
    Application->CreateForm(FEvtRecipient);
    // The loop shows the window, which activates: the first activation's questions come then.
    WaitFor("the window comes up", [] { return MainForm->Visible() && (!FirstActivation || ModalForm()); });
}

void Journey::Stop()
{
    SetParams({});
    Application->DestroyComponents();
    MainForm = nullptr;
    delete Config;
    Config = nullptr;
    InstanceLock = nullptr;
    lock.reset();
}

bool Journey::AnswerWithChooser(std::string& fileName)
{
    if (chooserAnswers.empty())
        return false;
    fileName = Folder.File(chooserAnswers.front());
    chooserAnswers.erase(chooserAnswers.begin());
    return true;
}

std::string Journey::Tablature(int bar)
{
    const cMesurePiste* cell = Score().FirstTrack->FirstCell;
    for (int i = 1; i < bar && cell; ++i)
        cell = cell->NextInTrack;
    if (!cell)
        return "no bar " + std::to_string(bar);
    std::string shown;
    for (int number = 1; number <= cell->BeatCount; ++number) {
        const cAccord* beat = cell->Beats[static_cast<std::size_t>(number)];
        if (!shown.empty())
            shown += ' ';
        std::string notes;
        for (int string = 1; string <= MaxStrings; ++string) {
            if (const cNote* note = beat->Strings[string]; note && note->Kind != nkNone) {
                notes +=
                    (notes.empty() ? "" : "+") + std::to_string(string) + ":" + std::to_string(note->Fret);
            }
        }
        shown += notes.empty() ? "-" : notes;
    }
    return shown;
}

void Journey::KeyOf(const std::string& keys, WORD& key, TShiftState& shift)
{
    static const std::map<std::string, WORD> named = {
        {"Up", VK_UP},           {"Down", VK_DOWN},         {"Left", VK_LEFT},
        {"Right", VK_RIGHT},     {"Home", VK_HOME},         {"End", VK_END},
        {"PageUp", VK_PRIOR},    {"PageDown", VK_NEXT},     {"Return", VK_RETURN},
        {"Escape", VK_ESCAPE},   {"Tab", VK_TAB},           {"Space", VK_SPACE},
        {"Delete", VK_DELETE},   {"Insert", VK_INSERT},     {"Backspace", VK_BACK},
        {"NumPlus", VK_ADD},     {"NumMinus", VK_SUBTRACT}, {"NumStar", VK_MULTIPLY},
        {"NumSlash", VK_DIVIDE}, {"NumDot", VK_DECIMAL},    {"Alt", VK_MENU},
    };
    shift = 0;
    std::string rest = keys;
    for (const auto& [prefix, modifier] :
         {std::pair<std::string, TShiftState>{"Ctrl+", ssCtrl}, {"Shift+", ssShift}, {"Alt+", ssAlt}}) {
        if (rest.rfind(prefix, 0) == 0 && rest.size() > prefix.size()) {
            shift |= modifier;
            rest.erase(0, prefix.size());
        }
    }
    if (const auto found = named.find(rest); found != named.end())
        key = found->second;
    else if (rest.size() == 1)
        key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(rest[0])));
    else if (rest.rfind("Num", 0) == 0 && rest.size() == 4)
        key = static_cast<WORD>(VK_NUMPAD0 + (rest[3] - '0'));
    else if (rest[0] == 'F')
        key = static_cast<WORD>(VK_F1 + std::stoi(rest.substr(1)) - 1);
    else
        ADD_FAILURE() << "no key is named " << keys;
}

void Journey::Press(const std::string& keys)
{
    WORD key = 0;
    TShiftState shift = 0;
    KeyOf(keys, key, shift);
    Add({"press " + keys, [key, shift] {
             QueueKey(KeyTarget(), key, shift);
             return true;
         }});
}

void Journey::Type(const std::string& text)
{
    for (char c : text) {
        Add({std::string("type '") + c + "'", [c] {
                 if (c == '\n') {
                     QueueKey(KeyTarget(), VK_RETURN, 0);
                 } else {
                     const bool upper = std::isupper(static_cast<unsigned char>(c));
                     const WORD key =
                         c == ' ' ? VK_SPACE : static_cast<WORD>(std::toupper(static_cast<unsigned char>(c)));
                     QueueKey(KeyTarget(), key, upper ? ssShift : 0);
                 }
                 return true;
             }});
    }
}

void Journey::Click(const std::string& what, std::function<TControl*()> control)
{
    Add({"click " + what, [what, control = std::move(control)] {
             TControl* target = control();
             if (!target) {
                 ADD_FAILURE() << "nothing to click: " << what;
                 return true;
             }
             const TPoint centre{target->Width() / 2, target->Height() / 2};
             QueueMouse(*target, maDown, mbLeft, 0, centre);
             QueueMouse(*target, maUp, mbLeft, ssLeft, centre);
             return true;
         }});
}

void Journey::ExpectDialog(const std::string& caption)
{
    Add({"the dialog \"" + caption + "\" shows", [caption] { return DialogShownNow() == caption; },
         LongWait});
}

void Journey::ExpectNoDialog()
{
    Add({"no dialog shows", [] { return ModalForm() == nullptr; }, ShortWait});
}

void Journey::EscapeDialog()
{
    auto escaped = std::make_shared<TForm*>(nullptr);
    Add({"Escape closes the dialog",
         [escaped] {
             if (!*escaped) {
                 *escaped = ModalForm();
                 if (!*escaped) {
                     ADD_FAILURE() << "no dialog to close with Escape";
                     return true;
                 }
                 QueueKey(**escaped, VK_ESCAPE, 0);
                 return false;
             }
             return ModalForm() != *escaped;
         },
         ShortWait});
}

void Journey::ChooseFromMenu(char menuLetter, const std::vector<std::string>& path)
{
    Press(std::string("Alt+") + menuLetter);
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0)
            Press("Right");
        const std::string entry = path[i];
        Add({"Down to \"" + entry + "\" in the menu",
             [entry] {
                 if (SelectedMenuEntry() == entry)
                     return true;
                 if (OpenMenuView())
                     QueueKey(*MainForm, VK_DOWN, 0);
                 return false;
             },
             MenuWalk});
    }
    Press("Return");
}

void Journey::ClickMenuBar(const std::string& title)
{
    Add({"click the menu bar's \"" + title + "\"", [title] {
             if (!MouseOnEntry(MainForm->Toolbar(TMainToolbar::TBToolbar_MainMenu)->View(), title, true))
                 ADD_FAILURE() << "the menu bar shows no " << title;
             return true;
         }});
}

void Journey::Hover(const std::string& entry)
{
    Add({"the mouse onto \"" + entry + "\"", [entry] {
             bool found = false;
             for (TTBView* view = TrackedView(); view && !found; view = view->OpenViewerView())
                 found = MouseOnEntry(*view, entry, false);
             if (!found)
                 ADD_FAILURE() << "no menu open shows " << entry;
             return true;
         }});
}

void Journey::Do(const std::string& what, std::function<void()> act)
{
    Add({what, [act = std::move(act)] {
             act();
             return true;
         }});
}

void Journey::WaitFor(const std::string& what, std::function<bool()> condition)
{
    Add({what, std::move(condition), LongWait});
}

bool Journey::Go()
{
    TJourneyRunner runner(std::move(script), DialogsSeen);
    script.clear();
    runner.Begin();
    Application->Run();
    if (!runner.Failed() && runner.Next() < runner.Count())
        ADD_FAILURE() << "The program's loop ended before step " << runner.Next() + 1 << " of "
                      << runner.Count();
    return !runner.Failed() && runner.Next() == runner.Count();
}
