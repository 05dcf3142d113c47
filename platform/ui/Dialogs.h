#pragma once

#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"

#include <functional>
#include <string>
#include <vector>

// What the open and save choosers share: the caller sets the filter ("Description|*.ext|..."), the
// folder it opens in (see ChooserStartFolder), the proposed name, the extension a name typed without
// one gets (without its dot) and the title (empty for the platform's own), and reads the chosen name
// back after Execute. As the system's own choosers do, a confirmed choice, the user's or a
// responder's, makes the chosen file's folder the process's current folder: the last folder used,
// which the next chooser without a folder of its own opens in.
class TFileDialog : public TComponent
{
public:
    explicit TFileDialog(TComponent* AOwner);

    std::string Filter;
    std::string InitialDir;
    std::string FileName;
    std::string DefaultExt;
    std::string Title;
};

// Told the folder a confirmed choice made the last one used, written as the process's current folder
// is, so that it can be kept for the next run. An empty listener tells no one.
using TLastFolderListener = std::function<void(const std::string& Folder)>;
void SetLastFolderListener(TLastFolderListener Listener);

// The folder a chooser opens in: initialDir when it is a folder that exists, else the process's
// current folder (the last folder used), else the home folder.
std::string ChooserStartFolder(const std::string& initialDir);

// One choice of a chooser's file types: the text it shows and the name patterns of the files it
// lists ("*.fs4"; "*.*" lists every file, with or without an extension).
struct TFileFilterEntry
{
    std::string Description;
    std::vector<std::string> Patterns;

    bool operator==(const TFileFilterEntry&) const = default;
};
// The entries of a filter ("Scores (*.fs4;*.fst)|*.fs4;*.fs3|All files|*.*"): descriptions and
// patterns alternate between the "|", the patterns of one entry separated by ";". The chooser lists
// the files of the entry chosen; an entry without a pattern is left out.
std::vector<TFileFilterEntry> FileFilterEntries(const std::string& Filter);

// The open-file chooser: it offers only files that exist, in folders that exist.
class TOpenDialog : public TFileDialog
{
public:
    explicit TOpenDialog(TComponent* AOwner);

    // Shows the chooser; true when a file was chosen (FileName then holds its full path).
    bool Execute();
};

// The save-file chooser. It does not ask before an existing file is chosen: the caller asks in its
// own words.
class TSaveDialog : public TFileDialog
{
public:
    explicit TSaveDialog(TComponent* AOwner);

    // Shows the chooser; true when a file was chosen (FileName then holds its full path, completed
    // with "." and DefaultExt when its name has no extension).
    bool Execute();
};

// The colour chooser: it opens on Color and, when the user confirms, leaves the choice there.
class TColorDialog : public TComponent
{
public:
    explicit TColorDialog(TComponent* AOwner);

    // True when a colour was confirmed; a cancelled chooser leaves Color as it was.
    bool Execute();

    TColor Color = clBlack;
};

// The font chooser: it opens on Font and, when the user confirms, leaves the choice there. The
// toolkit's chooser offers face, size and style; the colour stays as the caller set it.
class TFontDialog : public TComponent
{
public:
    explicit TFontDialog(TComponent* AOwner);

    // True when a font was confirmed; a cancelled chooser leaves Font as it was.
    bool Execute();

    TFont Font;
};

// While set, Execute asks the responder instead of the user, so that tests can answer the chooser:
// it may change FileName and returns whether a file was chosen. An empty responder restores the user.
using TOpenDialogResponder = std::function<bool(TOpenDialog& Dialog)>;
void SetOpenDialogResponder(TOpenDialogResponder Responder);
using TSaveDialogResponder = std::function<bool(TSaveDialog& Dialog)>;
void SetSaveDialogResponder(TSaveDialogResponder Responder);
// While set, the colour chooser asks the responder, which may change Color and returns whether the
// choice was confirmed.
using TColorDialogResponder = std::function<bool(TColorDialog& Dialog)>;
void SetColorDialogResponder(TColorDialogResponder Responder);
// While set, the font chooser asks the responder, which may change Font and returns whether the
// choice was confirmed.
using TFontDialogResponder = std::function<bool(TFontDialog& Dialog)>;
void SetFontDialogResponder(TFontDialogResponder Responder);

// What a message box says by its icon and title.
enum TMsgDlgType
{
    mtError,
    mtInformation
};
// Shows Msg in the toolkit's message box with an OK button and returns once it is closed.
void MessageDlg(const std::string& Msg, TMsgDlgType DlgType);
// While set, MessageDlg hands its text and kind to the responder instead of showing the box, so
// that tests can read what the user would be told. An empty responder restores the box.
using TMessageDlgResponder = std::function<void(const std::string& Msg, TMsgDlgType DlgType)>;
void SetMessageDlgResponder(TMessageDlgResponder Responder);
