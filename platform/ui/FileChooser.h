#pragma once

// Inside the layer only: the chooser the open and save dialogs show. The toolkit's own chooser
// cannot serve: it lists a folder through names decoded as UTF-8 and leaves out every name that is
// not, so such a file could be neither listed nor chosen (ToolkitFiles.h). This one lists the
// folder itself and keeps each entry's bytes with it, showing the name decoded; what the user picks,
// or leaves as proposed, comes back as the bytes it was.

#include "platform/os/FileFind.h"
#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QIcon>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QInputDialog;
class QKeyEvent;
class QShowEvent;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

enum class TChooserMode
{
    Open, // an existing file
    Save  // a file in a folder that exists
};

class TFileChooser final : public QDialog
{
public:
    // Opens in the dialog's start folder (ChooserStartFolder), or in the folder of its FileName when
    // that is a path, proposing FileName's name, listing the files of the filter's first entry.
    TFileChooser(const TFileDialog& dialog, TChooserMode mode);

    // The full path chosen, once the chooser was accepted.
    const std::string& ChosenPath() const { return chosen; }

    // What the user sees and does, for tests: the names the list shows, in its order; selecting an
    // entry; typing into the name box; Return there.
    std::vector<std::string> ShownNames() const;
    void SelectEntry(int row);
    void TypeName(const QString& text);
    void Confirm();
    // Makes the folder name in the folder shown, or says why it did not.
    void MakeFolder(const QString& name);

    // The dialog that asks for a new folder's name, its title whole.
    static std::unique_ptr<QInputDialog> FolderNameDialog(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct TKind
    {
        QIcon Icon;
        QString Type;
    };

    QHBoxLayout* MakeTools();
    void SetUpList();
    void Enter(const std::string& folder);
    void Relist();
    void GoUp();
    void CreateFolder();
    void EntrySelected();
    void Activate(QTreeWidgetItem* item);
    // The name box shows name, decoded; its bytes are kept while the box shows it unchanged.
    void ProposeName(const std::string& name);
    // The bytes of the name in the box: the name proposed, or the text the user typed.
    std::string NameInBox() const;
    // Selects the entry of that name, if the list has one.
    void SelectListed(const std::string& name);
    const TKind& KindOf(const TFolderEntry& entry);

    TChooserMode mode;
    std::vector<TFileFilterEntry> filters;
    std::string defaultExt;
    std::string folder; // ending with '/'
    std::string proposedName;
    QString proposedShown;
    std::string chosen;
    std::map<QString, TKind> kinds; // by extension, or for a folder
    QComboBox* lookIn;
    QTreeWidget* list;
    QLineEdit* nameBox;
    QComboBox* typeBox;
    QCheckBox* hiddenBox;

    friend class TChooserInUse;
};
