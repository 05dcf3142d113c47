/*
 * Runs the file, colour, font and message dialogs, each through the same choice: a registered
 * responder answers if there is one, otherwise a toolkit dialog is shown. The responders and the
 * folder listener are single process-wide functions, reached through accessors that return
 * references, so the setters simply assign to them. Open and save share Answer, which takes the
 * name from either source and then makes its folder the process's current folder. Results are left
 * in the dialog object's own fields, and Execute's return value tells whether they were confirmed.
 */
#include "platform/ui/Dialogs.h"

#include "platform/os/Paths.h"
#include "platform/ui/ColorConversion.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/FontRealisation.h"
#include "platform/ui/ModalWindows.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

TOpenDialogResponder& OpenDialogResponder()
{
    // Created on first use, so a setter may run during another file's static initialisation. It
    // starts empty, which means that the user is asked.
    static TOpenDialogResponder responder;
    return responder;
}

TSaveDialogResponder& SaveDialogResponder()
{
    static TSaveDialogResponder responder;
    return responder;
}

TColorDialogResponder& ColorDialogResponder()
{
    static TColorDialogResponder responder;
    return responder;
}

TFontDialogResponder& FontDialogResponder()
{
    static TFontDialogResponder responder;
    return responder;
}

TMessageDlgResponder& MessageDlgResponder()
{
    static TMessageDlgResponder responder;
    return responder;
}

// Blanks around a pattern are no part of it.
std::string Trimmed(const std::string& text)
{
    // Only spaces are trimmed, not tabs; a text of nothing but spaces comes back empty, which
    // FileFilterEntries relies on to drop blank patterns.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TLastFolderListener& LastFolderListener()
{
    static TLastFolderListener listener;
    return listener;
}

// The chosen file's folder becomes the last folder used; a name in a folder that is not there (a
// responder's) leaves it as it was.
void EnterChosenFolder(const std::string& fileName)
{
    // A name without a folder part says nothing about where the file is, so the current folder
    // stays.
    const std::string folder = ExtractFilePath(fileName);
    std::error_code error;
    if (folder.empty())
        return;
    // The overload with an error code reports a missing folder instead of throwing, so a responder
    // may answer with an invented path.
    std::filesystem::current_path(folder, error);
    if (error)
        return;
    // Read back from the system instead of passing folder on, so that the listener gets the full
    // path even when the chosen name was relative.
    const std::string current = std::filesystem::current_path(error).string();
    if (!error && LastFolderListener())
        LastFolderListener()(current);
}

// The chooser's answer as Execute gives it: the responder's while one is set, else the user's.
template <class Dialog>
bool Answer(Dialog& dialog, const std::function<bool(Dialog&)>& responder, TChooserMode mode)
{
    // A responder edits FileName in the dialog itself, so only the toolkit's answer has to be
    // copied into it. On refusal both branches return before the current folder is touched.
    if (responder) {
        if (!responder(dialog))
            return false;
    } else {
        TFileChooser chooser(dialog, mode);
        if (!RunToolkitDialog(chooser))
            return false;
        dialog.FileName = chooser.ChosenPath();
    }
    EnterChosenFolder(dialog.FileName);
    return true;
}

} // namespace

std::string ChooserStartFolder(const std::string& initialDir)
{
    // A folder remembered from an earlier run may have been deleted or unmounted since, so it is
    // tested before use.
    if (!initialDir.empty() && DirectoryExists(initialDir))
        return initialDir;
    // The current folder can itself have been removed while the process runs; that arrives here as
    // an error or a failed test, and the home folder takes over.
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    if (!error && DirectoryExists(current))
        return current;
    return HomeFolder();
}

// Each pass takes one description and its patterns. For "Scores (*.fs4;*.fst)|*.fs4;*.fs3|All
// files|*.*" the first pass finds bar at 20 and end at 32, yielding two patterns; the second
// starts at 33, finds bar at 42 and end at 46, the length of the text, and the loop stops with at
// = 47.
std::vector<TFileFilterEntry> FileFilterEntries(const std::string& Filter)
{
    std::vector<TFileFilterEntry> entries;
    std::size_t at = 0;
    while (at < Filter.size()) {
        // A trailing description with no "|" after it has no patterns and ends the parse.
        const std::size_t bar = Filter.find('|', at);
        if (bar == std::string::npos)
            break;
        // The last entry has no closing "|", so npos is cut down to the length of the text.
        const std::size_t end = std::min(Filter.find('|', bar + 1), Filter.size());
        TFileFilterEntry entry{Filter.substr(at, bar - at), {}};
        for (std::size_t start = bar + 1; start <= end;) {
            // Limited to end, because the next ";" may belong to a later entry.
            const std::size_t semicolon = std::min(Filter.find(';', start), end);
            if (std::string pattern = Trimmed(Filter.substr(start, semicolon - start)); !pattern.empty())
                entry.Patterns.push_back(std::move(pattern));
            // After the last pattern semicolon equals end, so start becomes end + 1 and the loop
            // finishes.
            start = semicolon + 1;
        }
        if (!entry.Patterns.empty())
            entries.push_back(std::move(entry));
        at = end + 1;
    }
    return entries;
}

TFileDialog::TFileDialog(TComponent* AOwner) : TComponent(AOwner) {}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TFileDialog(AOwner) {}

bool TOpenDialog::Execute()
{
    return Answer(*this, OpenDialogResponder(), TChooserMode::Open);
}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TFileDialog(AOwner) {}

bool TSaveDialog::Execute()
{
    if (!Answer(*this, SaveDialogResponder(), TChooserMode::Save)) {
        return false;
    }
    // Completed here rather than by the toolkit, so that an answer from a responder gets it too.
    if (!DefaultExt.empty() && ExtractFileExt(FileName).empty()) {
        // Added after Answer has entered the folder, which the extension does not affect. With
        // DefaultExt "fs4", "song" becomes "song.fs4", while "song.txt" is kept.
        FileName += "." + DefaultExt;
    }
    return true;
}

void SetLastFolderListener(TLastFolderListener Listener)
{
    // An empty listener is stored like any other; EnterChosenFolder tests for it before calling.
    LastFolderListener() = std::move(Listener);
}

void SetOpenDialogResponder(TOpenDialogResponder Responder)
{
    OpenDialogResponder() = std::move(Responder);
}

void SetSaveDialogResponder(TSaveDialogResponder Responder)
{
    SaveDialogResponder() = std::move(Responder);
}

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TColorDialog::Execute()
{
    if (ColorDialogResponder())
        return ColorDialogResponder()(*this);
    QColorDialog chooser(ToQColor(Color));
    // Color is written only after both tests pass, so cancelling cannot alter it.
    if (!RunToolkitDialog(chooser) || !chooser.selectedColor().isValid())
        return false;
    Color = FromQRgb(chooser.selectedColor().rgb());
    return true;
}

void SetColorDialogResponder(TColorDialogResponder Responder)
{
    ColorDialogResponder() = std::move(Responder);
}

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TFontDialog::Execute()
{
    if (FontDialogResponder()) {
        // A responder that declines is a cancelled chooser, whatever it did to the font.
        const TFont offered = Font;
        if (FontDialogResponder()(*this))
            return true;
        Font = offered;
        return false;
    }
    // The chooser lists the machine's families and their styles: a face the program names, such as
    // "Arial", opens on its stand-in, with the stand-in's bold, and keeps its own name when kept.
    const QString family = MappedFace(Font.Name());
    QFont initial(family, Font.Size());
    initial.setBold((Font.Style() & fsBold) != 0);
    initial.setItalic((Font.Style() & fsItalic) != 0);
    QFontDialog chooser(initial);
    if (!RunToolkitDialog(chooser))
        return false;
    const QFont chosen = chooser.selectedFont();
    if (chosen.family() != family)
        Font.SetName(chosen.family().toStdString());
    Font.SetSize(chosen.pointSize());
    // The style is rebuilt from bold and italic alone, so other style flags the font had before
    // are dropped on confirmation.
    Font.SetStyle((chosen.bold() ? TFontStyles(fsBold) : 0) | (chosen.italic() ? TFontStyles(fsItalic) : 0));
    return true;
}

void SetFontDialogResponder(TFontDialogResponder Responder)
{
    FontDialogResponder() = std::move(Responder);
}

void MessageDlg(const std::string& Msg, TMsgDlgType DlgType)
{
    if (MessageDlgResponder()) {
        MessageDlgResponder()(Msg, DlgType);
        return;
    }
    const bool error = DlgType == mtError;
    // Anything other than mtError is shown as information.
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information,
                    error ? QStringLiteral("Error") : QStringLiteral("Information"),
                    QString::fromStdString(Msg), QMessageBox::Ok);
    RunToolkitDialog(box);
}

void SetMessageDlgResponder(TMessageDlgResponder Responder)
{
    MessageDlgResponder() = std::move(Responder);
}
