#include "platform/vcl/Dialogs.h"

#include "platform/os/Paths.h"
#include "platform/vcl/ColorConversion.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QMessageBox>
#include <QStringList>
#include <algorithm>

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

// The chooser's filter takes pairs "description|pattern"; the toolkit reads the patterns from the
// descriptions themselves, as "Wave File (*.wav);;All Files (*.*)".
QString ToolkitFilter(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList descriptions;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        descriptions.append(parts[i]);
    }
    return descriptions.join(";;");
}

// Gives the toolkit's chooser the dialog's folder, filter, mode, name and title.
void PrepareChooser(QFileDialog& chooser, const TFileDialog& dialog, QFileDialog::AcceptMode mode)
{
    chooser.setDirectory(QString::fromStdString(dialog.InitialDir));
    chooser.setNameFilter(ToolkitFilter(dialog.Filter));
    chooser.setAcceptMode(mode);
    chooser.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    chooser.setOption(QFileDialog::DontConfirmOverwrite);
    chooser.setDefaultSuffix(QString::fromStdString(dialog.DefaultExt));
    // Left alone, the toolkit names the chooser after its mode in the user's language.
    if (!dialog.Title.empty()) {
        chooser.setWindowTitle(QString::fromStdString(dialog.Title));
    }
    if (!dialog.FileName.empty()) {
        chooser.selectFile(QString::fromStdString(dialog.FileName));
    }
}

// Runs the toolkit's chooser in the given mode; an empty text when it was cancelled.
QString RunChooser(const TFileDialog& dialog, QFileDialog::AcceptMode mode)
{
    QFileDialog chooser;
    PrepareChooser(chooser, dialog, mode);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return {};
    }
    return chooser.selectedFiles().constFirst();
}

// The chooser's answer as Execute gives it: the responder's while one is set, else the user's.
template <class Dialog>
bool Answer(Dialog& dialog, const std::function<bool(Dialog&)>& responder, QFileDialog::AcceptMode mode)
{
    if (responder) {
        return responder(dialog);
    }
    const QString chosen = RunChooser(dialog, mode);
    if (chosen.isEmpty()) {
        return false;
    }
    dialog.FileName = chosen.toStdString();
    return true;
}

} // namespace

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

std::vector<std::string> ChooserListing(const TOpenDialog& Dialog)
{
    QFileDialog chooser;
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    PrepareChooser(chooser, Dialog, QFileDialog::AcceptOpen);
    auto* model = chooser.findChild<QFileSystemModel*>();
    if (!model)
        return {};
    // The toolkit reads the folder on a thread of its own and says when it has.
    const QString folder = QDir::cleanPath(QString::fromStdString(Dialog.InitialDir));
    bool loaded = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, model,
                     [&](const QString& path) { loaded = loaded || QDir::cleanPath(path) == folder; });
    QElapsedTimer guard;
    guard.start();
    while (!loaded && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QModelIndex root = model->index(folder);
    std::vector<std::string> names;
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        if (!model->isDir(index))
            names.push_back(model->fileName(index).toStdString());
    }
    std::sort(names.begin(), names.end());
    return names;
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
    const QColor chosen = QColorDialog::getColor(ToQColor(Color));
    if (!chosen.isValid())
        return false;
    Color = FromQRgb(chosen.rgb());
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
    bool confirmed = false;
    const QFont chosen = QFontDialog::getFont(&confirmed, initial);
    if (!confirmed)
        return false;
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
    const QString text = QString::fromStdString(Msg);
    if (DlgType == mtError)
        QMessageBox::critical(nullptr, QStringLiteral("Error"), text);
    else
        QMessageBox::information(nullptr, QStringLiteral("Information"), text);
}

void SetMessageDlgResponder(TMessageDlgResponder Responder)
{
    MessageDlgResponder() = std::move(Responder);
}
