#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/RzCmboBx.h"
#include "widgets/RzFilSys.h"

#include <cstdint>
#include <string>

// One row of the browser's file list, in the numbers the list sorts by. The row owns it: the list's
// deletion handler frees it with the row.
class cLigneList
{
public:
    std::string Name;
    // 64 bits: a score file is small, but a file of any size may carry a score's extension.
    std::int64_t Size = 0;
    // Seconds since 1970-01-01 00:00 UTC.
    std::int64_t Modified = 0;
    // The folder as it was listed, without a final separator.
    std::string Directory;
};

// What the browser shows of the file under the selection.
struct TScoreInfo
{
    std::string Title;
    std::string Author;
    std::string Note;
    int BarCount = 0;
    int Guitars = 0;
    int Basses = 0;
    int Drums = 0;
};

// The information of the file the browser last read.
extern TScoreInfo BrowsedScore;

// Opens the file as the current score, the undo ring starting at it, and fills BrowsedScore from
// it; false, leaving BrowsedScore as it was, when the file could not be opened (the user was told).
bool LoadScoreInfo(const std::string& path);

// The jump-after choices, in the order of the JumpAfter list.
enum TJumpAfter
{
    jaNoJump = 0,
    jaOneBar = 1,
    jaTwoBars = 2,
    jaFiveBars = 3,
    jaTenBars = 4,
    jaTwentyFiveBars = 5,
    jaAfterScore = 6
};

// The score browser: walks the folders, lists the score files of one folder or of all its
// subfolders, shows the information of the file under the selection (which it opens as the current
// score) and can listen to the files one after another.
class TFBrowser : public TForm
{
public:
    TPanel* Panel1;
    TSpeedButton* BT_ScannerSousRep;
    TSpeedButton* BT_Fermer;
    TSpeedButton* Ecouter;
    TRzLineComboBox* JumpAfter;
    TImage* BT_Aide;
    TPanel* Panel_Gauche;
    TRzDirectoryTree* SystemTreeView1;
    TSplitter* Splitter1;
    TPanel* Panel_Droite;
    TListView* ListView1;
    TPanel* Panel3;
    TLabel* Lab_Title;
    TLabel* Lab_Author;
    TLabel* Lab_Note;
    TLabel* Lab_Bars;
    TLabel* Lab_GBD;
    TLabel* TitleLib;
    TLabel* AuthorLib;
    TLabel* NoteLib;
    TLabel* NbBarLib;
    TLabel* NbGBDLib;
    TStatusBar* StatusBar1;
    // They only hold the scan button's two pictures.
    TSpeedButton* StopButton;
    TSpeedButton* SubDir;

    std::string FileCountText = "{file|files}";
    std::string ListingText = "Listing";
    std::string StopScanHint = "Stop Scanning";
    std::string ScanHint = "Scan Subdirectories";
    std::string LoadingText = "Loading...";
    // The unit after a file's size, kibibytes (patch line 26).
    std::string SizeUnitText = "KiB";
    // The list's order: by column (0 name, 1 size, 2 date, 3 folder), ascending or not.
    int SortColumn = 0;
    bool SortAscending = true;
    bool TreeChangeAllowed = true;
    bool Scanning = false;
    std::string StartDirectory;

    explicit TFBrowser(TComponent* AOwner);
    ~TFBrowser() override;

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void BT_FermerClick(TObject* Sender);
    void BT_ScannerSousRepClick(TObject* Sender);
    void EcouterClick(TObject* Sender);
    void SystemTreeView1Change(TObject* Sender);
    void SystemTreeView1Changing(TObject* Sender, bool& AllowChange);
    void ListView1SelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void ListView1Compare(TObject* Sender, TListItem* Item1, TListItem* Item2, int& Compare);
    void ListView1ColumnClick(TObject* Sender, int Column);
    void ListView1Deletion(TObject* Sender, TListItem* Item);

    // Called by playback when the jump-after limit or the end of the score is reached: selects the
    // row under the selected one, which loads it and plays it.
    void SelectNextFile();

private:
    void ListFolder(const std::string& folder);
    void ScanSubfolders(const std::string& folder);
    void UpdateScanButton();
    void ShowFileInfo(const TListItem* row);
    void TranslateCaptions();
    void RestoreWindowPosition();
    void SaveWindowPosition();
    // Empties the list and the information, and hides them while a folder is being listed.
    void StartListing();
    // Shows the list and its count again once a listing is done.
    void EndListing();
    void ShowFileCount();
    // Stops playback, lets the stop take effect, then, when asked, starts the main window's play
    // button on the current score.
    void RestartPlayback(bool play);
    // The window was asked to close while a listing let the messages through: the window goes only
    // once the click that started the listing is done, so the listing ends at once instead.
    bool CloseRequested() const;

    bool activated = false;
};
