#include "platform/vcl/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace {

TSaveDialogResponder& SaveDialogResponder()
{
    static TSaveDialogResponder responder;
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

} // namespace

TSaveDialog::TSaveDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TSaveDialog::Execute()
{
    if (SaveDialogResponder()) {
        return SaveDialogResponder()(*this);
    }
    const QString proposed =
        QDir(QString::fromStdString(InitialDir)).filePath(QString::fromStdString(FileName));
    const QString chosen = QFileDialog::getSaveFileName(nullptr, QString(), proposed, ToolkitFilter(Filter),
                                                        nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) {
        return false;
    }
    FileName = chosen.toStdString();
    return true;
}

void SetSaveDialogResponder(TSaveDialogResponder Responder)
{
    SaveDialogResponder() = std::move(Responder);
}
