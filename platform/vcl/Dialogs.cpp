#include "platform/vcl/Dialogs.h"

#include "platform/os/Paths.h"
#include "platform/vcl/ColorConversion.h"
#include "platform/vcl/ModalWindows.h"
#include "platform/vcl/SimulatedInput.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QListView>
#include <QMessageBox>
#include <QStringList>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

TOpenDialogResponder& OpenDialogResponder()
{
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
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The toolkit's name filters: it reads the patterns of an entry from the parentheses that end it,
// separated by blanks, so each description gets its patterns appended there (the chooser hides
// them, showing the description as the program wrote it). The toolkit's "*.*" wants a dot in the
// name; "*" lists every file, as "*.*" does here.
QStringList ToolkitFilters(const std::string& filter)
{
    QStringList filters;
    for (const TFileFilterEntry& entry : FileFilterEntries(filter)) {
        QStringList patterns;
        for (const std::string& pattern : entry.Patterns)
            patterns.append(pattern == "*.*" ? QStringLiteral("*") : QString::fromStdString(pattern));
        filters.append(QString::fromStdString(entry.Description) + " (" + patterns.join(' ') + ")");
    }
    return filters;
}

// Gives the toolkit's chooser what the dialog asks of it.
void SetUpChooser(QFileDialog& chooser, const TFileDialog& dialog, QFileDialog::AcceptMode mode)
{
    // The toolkit's own chooser, whatever the desktop offers: a desktop's may match the patterns
    // in one case only or show the descriptions otherwise.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setOption(QFileDialog::HideNameFilterDetails);
    // Names match their patterns in any case: "*.fst" lists SONG.FST too.
    chooser.setFilter(chooser.filter() & ~QDir::CaseSensitive);
    chooser.setNameFilters(ToolkitFilters(dialog.Filter));
    chooser.setDirectory(QString::fromStdString(ChooserStartFolder(dialog.InitialDir)));
    chooser.setAcceptMode(mode);
    chooser.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    chooser.setOption(QFileDialog::DontConfirmOverwrite);
    chooser.setDefaultSuffix(QString::fromStdString(dialog.DefaultExt));
    // Left alone, the toolkit names the chooser after its mode in the user's language.
    if (!dialog.Title.empty())
        chooser.setWindowTitle(QString::fromStdString(dialog.Title));
    if (!dialog.FileName.empty())
        chooser.selectFile(QString::fromStdString(dialog.FileName));
    // The detail view's size, type and date columns show their texts whole ("21.3 KiB", a date
    // with its time); the name takes the room left.
    if (auto* details = chooser.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView& header = *details->header();
        header.setStretchLastSection(false);
        header.setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header.count(); ++column)
            header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

// Runs the toolkit's chooser in the given mode; an empty text when it was cancelled.
QString RunChooser(const TFileDialog& dialog, QFileDialog::AcceptMode mode)
{
    QFileDialog chooser;
    SetUpChooser(chooser, dialog, mode);
    if (!RunToolkitDialog(chooser) || chooser.selectedFiles().isEmpty()) {
        return {};
    }
    return chooser.selectedFiles().constFirst();
}

// The chosen file's folder becomes the last folder used; a name in a folder that is not there (a
// responder's) leaves it as it was.
void EnterChosenFolder(const std::string& fileName)
{
    const std::string folder = ExtractFilePath(fileName);
    std::error_code error;
    if (!folder.empty())
        std::filesystem::current_path(folder, error);
}

// The chooser's answer as Execute gives it: the responder's while one is set, else the user's.
template <class Dialog>
bool Answer(Dialog& dialog, const std::function<bool(Dialog&)>& responder, QFileDialog::AcceptMode mode)
{
    if (responder) {
        if (!responder(dialog))
            return false;
    } else {
        const QString chosen = RunChooser(dialog, mode);
        if (chosen.isEmpty())
            return false;
        dialog.FileName = chosen.toStdString();
    }
    EnterChosenFolder(dialog.FileName);
    return true;
}

} // namespace

std::string ChooserStartFolder(const std::string& initialDir)
{
    if (!initialDir.empty() && DirectoryExists(initialDir))
        return initialDir;
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    if (!error && DirectoryExists(current))
        return current;
    return HomeFolder();
}

std::vector<TFileFilterEntry> FileFilterEntries(const std::string& Filter)
{
    std::vector<TFileFilterEntry> entries;
    std::size_t at = 0;
    while (at < Filter.size()) {
        const std::size_t bar = Filter.find('|', at);
        if (bar == std::string::npos)
            break;
        const std::size_t end = std::min(Filter.find('|', bar + 1), Filter.size());
        TFileFilterEntry entry{Filter.substr(at, bar - at), {}};
        for (std::size_t start = bar + 1; start <= end;) {
            const std::size_t semicolon = std::min(Filter.find(';', start), end);
            if (std::string pattern = Trimmed(Filter.substr(start, semicolon - start)); !pattern.empty())
                entry.Patterns.push_back(std::move(pattern));
            start = semicolon + 1;
        }
        if (!entry.Patterns.empty())
            entries.push_back(std::move(entry));
        at = end + 1;
    }
    return entries;
}

std::vector<std::string> ShownChooserFiles(const TFileDialog& Dialog)
{
    QFileDialog chooser;
    SetUpChooser(chooser, Dialog, QFileDialog::AcceptOpen);
    // Folders are read by a thread of the chooser's own, which says when each is done; the one it
    // opened in before it was told the dialog's may come first.
    auto* folders = chooser.findChild<QFileSystemModel*>();
    bool loaded = false;
    QObject::connect(
        folders, &QFileSystemModel::directoryLoaded, &chooser,
        [&loaded, &chooser](const QString& path) { loaded = loaded || QDir(path) == chooser.directory(); });
    chooser.show();
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::vector<std::string> names;
    const auto* list = chooser.findChild<QListView*>(QStringLiteral("listView"));
    const QAbstractItemModel* shown = list->model();
    for (int row = 0; row < shown->rowCount(list->rootIndex()); ++row)
        names.push_back(shown->index(row, 0, list->rootIndex()).data().toString().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

TFileDialog::TFileDialog(TComponent* AOwner) : TComponent(AOwner) {}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TFileDialog(AOwner) {}

bool TOpenDialog::Execute()
{
    return Answer(*this, OpenDialogResponder(), QFileDialog::AcceptOpen);
}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TFileDialog(AOwner) {}

bool TSaveDialog::Execute()
{
    if (!Answer(*this, SaveDialogResponder(), QFileDialog::AcceptSave)) {
        return false;
    }
    // Completed here rather than by the toolkit, so that an answer from a responder gets it too.
    if (!DefaultExt.empty() && ExtractFileExt(FileName).empty()) {
        FileName += "." + DefaultExt;
    }
    return true;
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
    QFont initial(QString::fromStdString(Font.Name()), Font.Size());
    initial.setBold((Font.Style() & fsBold) != 0);
    initial.setItalic((Font.Style() & fsItalic) != 0);
    QFontDialog chooser(initial);
    if (!RunToolkitDialog(chooser))
        return false;
    const QFont chosen = chooser.selectedFont();
    Font.SetName(chosen.family().toStdString());
    Font.SetSize(chosen.pointSize());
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
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information,
                    error ? QStringLiteral("Error") : QStringLiteral("Information"),
                    QString::fromStdString(Msg), QMessageBox::Ok);
    RunToolkitDialog(box);
}

void SetMessageDlgResponder(TMessageDlgResponder Responder)
{
    MessageDlgResponder() = std::move(Responder);
}
