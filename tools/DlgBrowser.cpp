/*
 * Lists the score files under a folder in sortable rows and opens the selected one as the
 * program's current score, optionally playing it. A change in the folder tree lists that one
 * folder, while the scan button lists it and everything below; both empty the rows in
 * StartListing, add them in ListFolder and finish in EndListing. A listing lets messages through,
 * so other handlers can run in the middle of it: Scanning, TreeChangeAllowed and the modal result
 * are how they stop it or are held off. Column widths, the jump choice and the folder are read at
 * the first activation and written at close, while the window's bounds are restored as soon as it
 * is created.
 */
#include "tools/DlgBrowser.h"

#include "dialogs/uDialogueValide.h"
#include "midi/uMidi.h"
#include "platform/os/Codec1252.h"
#include "platform/os/DateTime.h"
#include "platform/os/FileFind.h"
#include "platform/os/Paths.h"
#include "platform/ui/IniFiles.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uInformations.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "score/uUndoRedo.h"
#include "shell/ActionImages.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"
#include "toolbars/TB2Item.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <sstream>
#include <utility>

TScoreInfo BrowsedScore;

namespace {

// Besides naming the settings section, this is the key under which the window's bounds are stored
// in the position section.
constexpr const char* Section = "Browser";
constexpr const char* PositionSection = "Window Position";
constexpr int BrowserHelpContext = 50;
constexpr int BrowserHelpTopic = 1215;
constexpr int MinimumSize = 300;
// The columns of the file list, in order.
enum TBrowserColumn
{
    // These numbers are also the column indexes that OnColumnClick delivers, the places in
    // ColumnSettings and the order of the AddColumn calls, so a new or moved column has to change
    // in all of them.
    bcName = 0,
    bcSize = 1,
    bcModified = 2,
    bcDirectory = 3
};
// The settings key of one column's width, and the width used when the settings have no such key.
struct TColumnSetting
{
    const char* Key;
    int Default;
};
// Entry i belongs to column i; the defaults repeat the widths that the constructor gives to
// AddColumn.
constexpr std::array<TColumnSetting, 4> ColumnSettings = {
    {{"WC1", 200}, {"WC2", 50}, {"WC3", 90}, {"WC4", 300}}};
// The extensions of score files, newest format first.
constexpr std::array<const char*, 3> ScoreExtensions = {"fs4", "fs3", "fst"};
// How many files a listing adds between two looks at the user's clicks.
constexpr int FilesBetweenMessages = 10;
// What the browser's texts hold at most of a score's.
constexpr std::size_t InfoLength = 50;

// "/a" becomes "/a/", "/" stays as it is, and an empty folder becomes "/", so a file name can be
// appended directly.
std::string WithSeparator(const std::string& folder)
{
    return !folder.empty() && folder.back() == '/' ? folder : folder + '/';
}

// The cut goes through Utf8PrefixLength because cutting at a fixed byte could split a character
// that takes several bytes in UTF-8.
std::string FirstCharacters(const std::string& text)
{
    return text.substr(0, Utf8PrefixLength(text, InfoLength));
}

// The General MIDI basses, and the contrabass, count as basses.
bool IsBassInstrument(int instrument)
{
    // Programs count from 0 here: 32 to 39 are the eight basses and 43 the contrabass, which
    // General MIDI charts print as 33 to 40 and 44.
    return (instrument >= 32 && instrument <= 39) || instrument == 43;
}

// "left,top,width,height" and more; nothing unless all four are whole numbers.
std::optional<std::array<int, 4>> ParseBounds(const std::string& text, std::string& rest)
{
    std::array<int, 4> numbers{};
    std::size_t start = 0;
    for (int& number : numbers) {
        const std::size_t comma = text.find(',', start);
        // Each number needs a comma behind it, the fourth included, which is why the caller
        // appends one to the stored text.
        if (comma == std::string::npos)
            return std::nullopt;
        const std::string field = text.substr(start, comma - start);
        std::size_t used = 0;
        // An empty or non-numeric field and a number too large for int both make stoi throw;
        // either one rejects the whole text.
        try {
            number = std::stoi(field, &used);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        // stoi stops at the first character it cannot use: "12px" gives 12 with 2 of 4 characters
        // used, and is refused here.
        if (used != field.size())
            return std::nullopt;
        start = comma + 1;
    }
    // Written only on success: "10,20,760,520,1," gives the four numbers and leaves "1,".
    rest = text.substr(start);
    return numbers;
}

// Compares instead of subtracting, since the difference of two 64-bit sizes or dates may not fit
// the int result.
template <class T> int Order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Letters compare without regard to their case, as far as ASCII has cases.
int CompareIgnoringCase(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // tolower is undefined for negative values, which the bytes of non-ASCII characters become
        // where char is signed; hence the cast.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With the common part equal the shorter text goes first, "song" before "song2"; "Song" and
    // "song" give 0.
    return Order(a.size(), b.size());
}

// The list keeps an untyped pointer, so the cast holds only because ListFolder attaches a
// cLigneList to every row it adds. The reference ends with the row.
const cLigneList& LineOf(const TListItem* item)
{
    return *static_cast<const cLigneList*>(item->Data());
}

} // namespace

bool LoadScoreInfo(const std::string& path)
{
    if (!OpenScoreFile(path))
        return false;
    cPartition& score = *CurrentScore;
    score.ResetCursor();
    // The loop below only increments the three track counts, so they have to start again from zero
    // for each file.
    BrowsedScore = TScoreInfo{};
    BrowsedScore.Title = FirstCharacters(score.Informations->Title);
    BrowsedScore.Author = FirstCharacters(score.Informations->Author);
    BrowsedScore.Note = FirstCharacters(score.Informations->Instructions);
    BrowsedScore.BarCount = score.BarCount;
    for (const cPiste* track = score.FirstTrack; track; track = track->Next) {
        // Ports and channels count from 1 and the tables from 0: port 1, channel 3 reads
        // Channels[0][2]. The range is tested before indexing. The drum flag decides first,
        // whatever the instrument, and a track that is out of range and no drum track counts as a
        // guitar.
        const bool known = track->Port >= 1 && track->Port <= MidiPortCount && track->Channel >= 1 &&
                           track->Channel <= MidiChannelCount;
        if (track->Drum)
            ++BrowsedScore.Drums;
        else if (known && IsBassInstrument(
                              score.Channels[std::size_t(track->Port - 1)][std::size_t(track->Channel - 1)]
                                  .Instrument))
            ++BrowsedScore.Basses;
        else
            ++BrowsedScore.Guitars;
    }
    UndoRedo->Restart();
    return true;
}

// All the controls are created in the initializer list, so the handlers set below can refer to any
// of them. FormCreate runs last because it captions, translates and positions what has been built
// here.
TFBrowser::TFBrowser(TComponent* AOwner)
    : TForm(AOwner), Panel1(new TPanel(this)), BT_ScannerSousRep(new TSpeedButton(this)),
      BT_Fermer(new TSpeedButton(this)), Ecouter(new TSpeedButton(this)),
      JumpAfter(new TRzLineComboBox(this)),
      BT_Aide(MakeHelpButton(this, 0, 0, BrowserHelpContext, BrowserHelpTopic)),
      Panel_Gauche(new TPanel(this)), SystemTreeView1(new TRzDirectoryTree(this)),
      Splitter1(new TSplitter(this)), Panel_Droite(new TPanel(this)), ListView1(new TListView(this)),
      Panel3(new TPanel(this)), Lab_Title(new TLabel(this)), Lab_Author(new TLabel(this)),
      Lab_Note(new TLabel(this)), Lab_Bars(new TLabel(this)), Lab_GBD(new TLabel(this)),
      TitleLib(new TLabel(this)), AuthorLib(new TLabel(this)), NoteLib(new TLabel(this)),
      NbBarLib(new TLabel(this)), NbGBDLib(new TLabel(this)), StatusBar1(new TStatusBar(this)),
      StopButton(new TSpeedButton(this)), SubDir(new TSpeedButton(this))
{
    SetCaption("Browser");
    SetBounds(0, 0, 760, 520);
    SetPosition(poScreenCenter);

    // The help picture keeps to the right edge as the window is resized.
    Panel1->OnResize = [this](TObject*) { BT_Aide->SetLeft(Panel1->Width() - 24); };
    Panel1->SetParent(this);
    Panel1->SetAlign(alTop);
    Panel1->SetHeight(30);
    const auto placeButton = [this](TSpeedButton* button, int left, const char* hint, const char* picture) {
        button->SetParent(Panel1);
        button->SetBounds(left, 3, 25, 24);
        button->SetHint(hint);
        LoadActionPicture(button->Glyph(), picture);
    };
    placeButton(BT_ScannerSousRep, 4, "Scan Subdirectories", "Fichier_Ouvrir");
    placeButton(BT_Fermer, 32, "Close", "Fichier_Quitter");
    placeButton(Ecouter, 68, "Play the Selected File", "Lecture_JouerPosEC");
    // A group of its own in which all buttons may be up makes this a toggle. Its Down state is the
    // listening mode that ListView1SelectItem and SelectNextFile test.
    Ecouter->SetGroupIndex(1);
    Ecouter->SetAllowAllUp(true);
    BT_ScannerSousRep->OnClick = [this](TObject* sender) { BT_ScannerSousRepClick(sender); };
    BT_Fermer->OnClick = [this](TObject* sender) { BT_FermerClick(sender); };
    Ecouter->OnClick = [this](TObject* sender) { EcouterClick(sender); };
    JumpAfter->SetParent(Panel1);
    JumpAfter->SetBounds(100, 4, 170, 21);
    JumpAfter->SetLineStyle(lsBump);
    // The order must follow TJumpAfter, as the item index itself is what gets saved.
    for (const char* item : {"No jump", "Jump after 1 bar", "Jump after 2 bars", "Jump after 5 bars",
                             "Jump after 10 bars", "Jump after 25 bars", "Jump after the score"})
        JumpAfter->AddItem(item);
    BT_Aide->SetParent(Panel1);
    BT_Aide->SetTop(7);
    // Its close button is a flat one, which no key presses.
    CloseOnEscape(this);
    for (TSpeedButton* holder : {StopButton, SubDir}) {
        holder->SetParent(Panel1);
        holder->SetVisible(false);
    }
    LoadActionPicture(StopButton->Glyph(), "Lecture_Stop");
    LoadActionPicture(SubDir->Glyph(), "Fichier_Ouvrir");

    StatusBar1->SetParent(this);
    StatusBar1->AddPanel(100);
    StatusBar1->AddPanel(50);

    Panel_Gauche->SetParent(this);
    Panel_Gauche->SetAlign(alLeft);
    Panel_Gauche->SetWidth(220);
    SystemTreeView1->SetParent(Panel_Gauche);
    SystemTreeView1->SetAlign(alClient);
    SystemTreeView1->SetIndent(19);
    SystemTreeView1->OnChange = [this](TObject* sender, TTreeNode*) { SystemTreeView1Change(sender); };
    SystemTreeView1->OnChanging = [this](TObject* sender, TTreeNode*, bool& allow) {
        SystemTreeView1Changing(sender, allow);
    };
    Splitter1->SetParent(this);
    // Controls aligned to the left line up by their Left, so starting at the panel's width puts
    // the splitter on the right of the folder panel.
    Splitter1->SetLeft(Panel_Gauche->Width());
    Splitter1->SetAlign(alLeft);
    Splitter1->SetMinSize(100);

    Panel_Droite->SetParent(this);
    Panel_Droite->SetAlign(alClient);
    Panel3->SetParent(Panel_Droite);
    Panel3->SetAlign(alBottom);
    Panel3->SetHeight(96);
    ListView1->SetParent(Panel_Droite);
    ListView1->SetAlign(alClient);
    ListView1->AddColumn("Name", 200);
    ListView1->AddColumn("Size", 50, taRightJustify);
    ListView1->AddColumn("Modified", 90);
    ListView1->AddColumn("Directory", 300);
    ListView1->OnSelectItem = [this](TObject* sender, TListItem* item, bool selected) {
        ListView1SelectItem(sender, item, selected);
    };
    ListView1->OnCompare = [this](TObject* sender, TListItem* a, TListItem* b, int& compare) {
        ListView1Compare(sender, a, b, compare);
    };
    ListView1->OnColumnClick = [this](TObject* sender, int column) { ListView1ColumnClick(sender, column); };
    ListView1->OnDeletion = [this](TObject* sender, TListItem* item) { ListView1Deletion(sender, item); };
    // Rows are ordered by ListView1Compare on their records and not by the visible texts, where
    // "10" would come before "9".
    ListView1->SetSortType(stData);

    const std::array<std::pair<TLabel*, TLabel*>, 5> lines = {{{Lab_Title, TitleLib},
                                                               {Lab_Author, AuthorLib},
                                                               {Lab_Note, NoteLib},
                                                               {Lab_Bars, NbBarLib},
                                                               {Lab_GBD, NbGBDLib}}};
    const std::array<const char*, 5> captions = {"Title:", "Author:", "Note:", "Bars:", "G/B/D:"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The tops are 6, 23, 40, 57 and 74, so the last line ends at 89, inside the panel's
        // height of 96.
        const int top = 6 + 17 * int(i);
        lines[i].first->SetParent(Panel3);
        lines[i].first->SetCaption(captions[i]);
        lines[i].first->SetBounds(8, top, 70, 15);
        lines[i].second->SetParent(Panel3);
        lines[i].second->SetBounds(84, top, 600, 15);
    }
    Lab_GBD->Font().SetColor(clBlue);

    OnActivate = [this](TObject* sender) { FormActivate(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    FormCreate(this);
}

TFBrowser::~TFBrowser()
{
    // The rows' data is freed by this form's handler, which must not outlive the form.
    ListView1->ClearItems();
    // The link is cleared only while it still points here; if another browser has registered
    // since, its link stays.
    if (Midi && Midi->Browser == this)
        Midi->Browser = nullptr;
}

void TFBrowser::FormCreate(TObject*)
{
    if (Midi)
        Midi->Browser = this;
    for (TLabel* value : {TitleLib, AuthorLib, NoteLib, NbBarLib, NbGBDLib})
        value->SetCaption("");
    JumpAfter->SetItemIndex(jaNoJump);
    SetMinimumSize(MinimumSize, MinimumSize);
    TranslateCaptions();
    RestoreWindowPosition();
}

void TFBrowser::FormActivate(TObject*)
{
    // The window is active again after every message box (a file that cannot be read) and every
    // return from another program: listing the start folder again then would throw away the list,
    // its order and the selection. It is read once for each opening of the browser.
    if (activated)
        return;
    activated = true;
    const TMemIniFile ini(SettingsFilePath());
    for (std::size_t i = 0; i < ColumnSettings.size(); ++i)
        ListView1->SetColumnWidth(int(i),
                                  ini.ReadInteger(Section, ColumnSettings[i].Key, ColumnSettings[i].Default));
    // Applied here, after FormCreate, because TranslateCaptions may have emptied and refilled the
    // list.
    JumpAfter->SetItemIndex(ini.ReadInteger(Section, "JumpAfter", jaNoJump));
    StartDirectory = ini.ReadPath(Section, "Directory", "");
    if (StartDirectory.empty())
        StartDirectory = ProgramFolder();
    // A folder removed since: where the file choosers would open.
    StartDirectory = ChooserFolder(StartDirectory);
    Scanning = false;
    TreeChangeAllowed = true;
    // The order is set before the first listing, so its rows are compared by name from the start.
    SortColumn = bcName;
    SortAscending = true;
    // The tree tells of a new folder itself, but not of one already selected: the folder is listed
    // once, here, whichever it is.
    const TTVChangedEvent onChange = std::exchange(SystemTreeView1->OnChange, nullptr);
    SystemTreeView1->SetDirectory(StartDirectory);
    SystemTreeView1->OnChange = onChange;
    SystemTreeView1Change(SystemTreeView1);
}

void TFBrowser::FormClose(TObject*, TCloseAction&)
{
    // A ScanSubfolders still running further up the stack returns at its next test of this flag.
    Scanning = false;
    TMemIniFile ini(SettingsFilePath());
    for (std::size_t i = 0; i < ColumnSettings.size(); ++i)
        ini.WriteInteger(Section, ColumnSettings[i].Key, ListView1->ColumnWidth(int(i)));
    ini.WriteInteger(Section, "JumpAfter", JumpAfter->ItemIndex());
    ini.WritePath(Section, "Directory", SystemTreeView1->GetDirectory());
    ini.UpdateFile();
    // This opens the settings file on its own, so it has to follow UpdateFile: the other way
    // round, the copy held in memory above would be written over the new position.
    SaveWindowPosition();
}

void TFBrowser::BT_FermerClick(TObject*)
{
    Close();
}

void TFBrowser::StartListing()
{
    ListView1->ClearItems();
    ShowFileInfo(nullptr);
    ListView1->SetVisible(false);
    Panel3->SetVisible(false);
    // ListFolder lets messages through, so a click in the tree could otherwise start a second
    // listing inside the running one.
    TreeChangeAllowed = false;
}

void TFBrowser::EndListing()
{
    ListView1->SetVisible(true);
    // Sizes and dates are short: their columns widen to show the longest whole, the others keep
    // the width the user gave them.
    for (int column : {bcSize, bcModified})
        ListView1->SetColumnWidth(
            column, std::max(ListView1->ColumnWidth(column), ListView1->ColumnFitWidth(column)));
    Panel3->SetVisible(true);
    TreeChangeAllowed = true;
    ShowFileCount();
    StatusBar1->SetPanelText(1, "");
}

void TFBrowser::ShowFileCount()
{
    const int count = ListView1->ItemCount();
    StatusBar1->SetPanelText(0, std::to_string(count) + " " + AgreeWithCount(FileCountText, count));
}

void TFBrowser::SystemTreeView1Change(TObject*)
{
    StartListing();
    // A click handled during the listing would start a scan within it, so the button is off until
    // EndListing is done.
    BT_ScannerSousRep->SetEnabled(false);
    Screen->SetCursor(crHourGlass);
    ListFolder(SystemTreeView1->GetDirectory());
    EndListing();
    BT_ScannerSousRep->SetEnabled(true);
    Screen->SetCursor(crDefault);
}

void TFBrowser::SystemTreeView1Changing(TObject*, bool& AllowChange)
{
    AllowChange = TreeChangeAllowed;
}

void TFBrowser::ListFolder(const std::string& folder)
{
    // Done once per folder, so a stop or close click is noticed even while scanning folders that
    // hold no scores.
    Application->ProcessMessages();
    ShowFileCount();
    StatusBar1->SetPanelText(1, ListingText + " " + folder);
    StatusBar1->Repaint();
    for (const char* extension : ScoreExtensions) {
        const std::vector<TFoundFile> files = FindFiles(WithSeparator(folder), extension);
        // Only a close request ends a folder halfway. After a press of the stop button the current
        // folder is still listed to its end, and ScanSubfolders then goes no deeper.
        for (std::size_t i = 0; i < files.size() && !CloseRequested(); ++i) {
            const TFoundFile& file = files[i];
            TListItem* row = ListView1->AddItem();
            row->SetCaption(file.Name);
            row->AddSubItem(FileSizeText(file.Size, SizeUnitText));
            row->AddSubItem(ShortDateTimeText(file.Modified));
            row->AddSubItem(folder);
            // The record keeps the raw numbers behind the formatted texts for sorting and loading;
            // ListView1Deletion frees it.
            row->SetData(new cLigneList{file.Name, file.Size, file.Modified, folder});
            // The first file of each extension does not count: the user is heard every tenth after it.
            if (i > 0 && i % FilesBetweenMessages == 0) {
                ShowFileCount();
                Application->ProcessMessages();
            }
        }
    }
}

// One button starts and stops the scan. The second click arrives inside the first, through
// ListFolder's message handling: it flips Scanning to false and returns at once, and the outer
// call then unwinds and restores the window.
void TFBrowser::BT_ScannerSousRepClick(TObject*)
{
    Scanning = !Scanning;
    UpdateScanButton();
    if (!Scanning) {
        StatusBar1->SetPanelText(1, "");
        return;
    }
    StartListing();
    SystemTreeView1->SetCursor(crNo);
    Screen->SetCursor(crAppStart);
    const std::string folder = SystemTreeView1->GetDirectory();
    ListFolder(folder);
    ScanSubfolders(folder);
    EndListing();
    SystemTreeView1->SetCursor(crDefault);
    Screen->SetCursor(crDefault);
    Scanning = false;
    UpdateScanButton();
}

// Lists each child before going into it: with b and c inside a, the order is a/b, everything below
// a/b, then a/c. Once Scanning is false every level returns at its next test.
void TFBrowser::ScanSubfolders(const std::string& folder)
{
    // Hidden folders are walked too, as the system lists them; links are not, so the walk ends.
    for (const std::string& name : FindSubfolders(folder, true)) {
        if (!Scanning || CloseRequested())
            return;
        const std::string child = WithSeparator(folder) + name;
        ListFolder(child);
        ScanSubfolders(child);
    }
}

bool TFBrowser::CloseRequested() const
{
    return ModalResult() != mrNone;
}

void TFBrowser::UpdateScanButton()
{
    TSpeedButton* holder = Scanning ? StopButton : SubDir;
    // Takes the picture from the hidden holder button, which keeps its own for the next switch.
    BT_ScannerSousRep->Glyph().Assign(holder->Glyph());
    BT_ScannerSousRep->Invalidate();
    BT_ScannerSousRep->SetHint(Scanning ? StopScanHint : ScanHint);
}

void TFBrowser::ListView1Compare(TObject*, TListItem* Item1, TListItem* Item2, int& Compare)
{
    const cLigneList& a = LineOf(Item1);
    const cLigneList& b = LineOf(Item2);
    switch (TBrowserColumn(SortColumn)) {
    case bcName:
        Compare = CompareIgnoringCase(a.Name, b.Name);
        break;
    case bcSize:
        Compare = Order(a.Size, b.Size);
        break;
    case bcModified:
        Compare = Order(a.Modified, b.Modified);
        break;
    case bcDirectory:
        Compare = CompareIgnoringCase(a.Directory, b.Directory);
        break;
    }
    // The comparisons give only -1, 0 or 1, so negating reverses the order, cannot overflow and
    // leaves equal rows equal.
    if (!SortAscending)
        Compare = -Compare;
}

// From names ascending, a click on Size sorts by size ascending, a second click turns it
// descending, and a click on Name starts ascending again.
void TFBrowser::ListView1ColumnClick(TObject*, int Column)
{
    if (Column == SortColumn) {
        SortAscending = !SortAscending;
    } else {
        SortColumn = Column;
        SortAscending = true;
    }
    ListView1->AlphaSort();
}

void TFBrowser::ListView1Deletion(TObject*, TListItem* Item)
{
    // The cast back to the real type is needed for the strings inside to be destroyed; a void
    // pointer cannot do that.
    delete static_cast<cLigneList*>(Item->Data());
}

void TFBrowser::ListView1SelectItem(TObject*, TListItem* Item, bool Selected)
{
    // The list also reports the row that loses the selection; only the row gaining it is loaded.
    if (!Selected)
        return;
    Screen->SetCursor(crHourGlass);
    ShowFileInfo(Item);
    Screen->SetCursor(crDefault);
    // Comes after ShowFileInfo, because playback takes the current score, which that call has just
    // replaced.
    if (Ecouter->Down())
        RestartPlayback(true);
}

void TFBrowser::RestartPlayback(bool play)
{
    MainFormLink.ExecuteAction(TMainAction::Lecture_Stop);
    Application->ProcessMessages();
    if (!play)
        return;
    if (TTBCustomItem* button = MainFormLink.Item(TMainItem::TBS_BTLecture))
        button->Click();
}

void TFBrowser::ShowFileInfo(const TListItem* row)
{
    // No row means empty labels only: neither the current score nor BrowsedScore is touched.
    if (!row) {
        for (TLabel* value : {TitleLib, AuthorLib, NoteLib, NbBarLib, NbGBDLib})
            value->SetCaption("");
        return;
    }
    StatusBar1->SetPanelText(1, LoadingText);
    StatusBar1->Repaint();
    const cLigneList& line = LineOf(row);
    LoadScoreInfo(WithSeparator(line.Directory) + line.Name);
    TitleLib->SetCaption(BrowsedScore.Title);
    AuthorLib->SetCaption(BrowsedScore.Author);
    NoteLib->SetCaption(BrowsedScore.Note);
    NbBarLib->SetCaption(std::to_string(BrowsedScore.BarCount));
    // Two guitars, one bass and one drum track show as "2 - 1 - 1", in the order of the G/B/D
    // caption.
    NbGBDLib->SetCaption(std::to_string(BrowsedScore.Guitars) + " - " + std::to_string(BrowsedScore.Basses) +
                         " - " + std::to_string(BrowsedScore.Drums));
    StatusBar1->SetPanelText(1, "");
    CurrentScore->AfterLoad();
}

void TFBrowser::EcouterClick(TObject*)
{
    // Down is already the state after the click: pressed starts the current score, released only
    // stops it.
    RestartPlayback(Ecouter->Down());
}

void TFBrowser::SelectNextFile()
{
    const int selected = ListView1->ItemIndex();
    // No selection gives -1. With 5 rows the last index is 4, and 4 + 1 >= 5 ends the listening
    // there.
    if (!Ecouter->Down() || selected < 0 || selected + 1 >= ListView1->ItemCount())
        return;
    ListView1->SetItemIndex(selected + 1);
}

void TFBrowser::RestoreWindowPosition()
{
    const std::string stored = TMemIniFile(SettingsFilePath()).ReadString(PositionSection, Section, "");
    std::string rest;
    // The added comma closes the last field: "10,20,760,520,1" leaves "1," as the rest, meaning
    // maximized. An empty setting becomes ",", whose first field is empty, so the centered default
    // bounds stay.
    const std::optional<std::array<int, 4>> bounds = ParseBounds(stored + ",", rest);
    if (!bounds)
        return;
    const auto [left, top, width, height] = *bounds;
    // Without this the centering chosen in the constructor would override the restored place.
    SetPosition(poDesigned);
    SetBounds(left, top, width, height);
    SetWindowState(rest == "1," ? wsMaximized : wsNormal);
}

void TFBrowser::SaveWindowPosition()
{
    std::ostringstream value;
    // The order must stay the one ParseBounds and RestoreWindowPosition read: left, top, width,
    // height, then 1 for maximized.
    value << Left() << ',' << Top() << ',' << Width() << ',' << Height() << ','
          << (WindowState() == wsMaximized ? "1" : "0");
    TMemIniFile ini(SettingsFilePath());
    ini.WriteString(PositionSection, Section, value.str());
    ini.UpdateFile();
}

void TFBrowser::TranslateCaptions()
{
    const PatchSection common("DLG_000");
    if (common.Found())
        BT_Aide->SetHint(common.Item(5));
    const PatchSection own("DLG_BROWSE_000");
    if (!own.Found())
        return;
    SetCaption(own.Item(1));
    BT_Fermer->SetHint(own.Item(2));
    BT_ScannerSousRep->SetHint(own.Item(3));
    Ecouter->SetHint(own.Item(4));
    JumpAfter->ClearItems();
    // Seven lines, 5 to 11, one for each TJumpAfter value. The label captions follow in 12 to 16
    // and the column titles in 17 to 20.
    for (int i = 5; i <= 11; ++i)
        JumpAfter->AddItem(own.Item(i));
    const std::array<TLabel*, 5> captions = {Lab_Title, Lab_Author, Lab_Note, Lab_Bars, Lab_GBD};
    for (std::size_t i = 0; i < captions.size(); ++i)
        captions[i]->SetCaption(own.Item(12 + int(i)));
    for (int column = 0; column < 4; ++column)
        ListView1->SetColumnCaption(column, own.Item(17 + column));
    FileCountText = own.Item(21);
    ListingText = own.Item(22);
    StopScanHint = own.Item(23);
    ScanHint = own.Item(24);
    LoadingText = own.Item(25);
    // A patch of before the unit had its own line keeps the built-in one.
    if (const std::string unit = own.Item(26); !unit.empty())
        SizeUnitText = unit;
}
