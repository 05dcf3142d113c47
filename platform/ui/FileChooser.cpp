#include "platform/ui/FileChooser.h"

#include "platform/os/Paths.h"
#include "platform/ui/ControlImpl.h"
#include "platform/ui/ModalWindows.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/ToolkitFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fnmatch.h>

namespace {

// Room for the four columns of a name of fair length.
constexpr int ChooserWidth = 720;
constexpr int ChooserHeight = 460;
// The characters of a folder's path that the "Look in" box keeps room for; a longer path is cut
// there rather than widening the chooser past the screen.
constexpr int LookInCharacters = 24;
// Room beside the title of the new folder's dialog for the window manager's icon and buttons.
constexpr int TitleBarButtonsRoom = 160;

enum TColumn
{
    colName,
    colSize,
    colType,
    colModified,
    ColumnCount
};

// A row of the list, keeping the entry it shows with the bytes of its name.
class TEntryItem final : public QTreeWidgetItem
{
public:
    explicit TEntryItem(TFolderEntry entry) : Entry(std::move(entry)) {}

    // Folders come first whichever way the list is sorted; then the column's order, and the names'
    // for equal values: letters in any case, and names shown alike in the order of their bytes.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const TFolderEntry& that = static_cast<const TEntryItem&>(other).Entry;
        if (Entry.IsFolder != that.IsFolder) {
            const bool ascending = treeWidget()->header()->sortIndicatorOrder() == Qt::AscendingOrder;
            return Entry.IsFolder == ascending;
        }
        switch (treeWidget()->sortColumn()) {
        case colSize:
            if (Entry.Size != that.Size)
                return Entry.Size < that.Size;
            break;
        case colType:
            if (const int order = text(colType).compare(other.text(colType), Qt::CaseInsensitive); order != 0)
                return order < 0;
            break;
        case colModified:
            if (Entry.Modified != that.Modified)
                return Entry.Modified < that.Modified;
            break;
        default:
            break;
        }
        const int order = text(colName).compare(other.text(colName), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : Entry.Name < that.Name;
    }

    const TFolderEntry Entry;
};

// The list of the folder's entries. The first letters of a name typed there select the entry of that
// name whichever cell of a row was clicked last: the view would look them up in that cell's column,
// among the sizes or dates.
class TEntryList final : public QTreeWidget
{
public:
    void keyboardSearch(const QString& search) override
    {
        if (const QModelIndex current = currentIndex(); current.isValid() && current.column() != colName)
            selectionModel()->setCurrentIndex(current.siblingAtColumn(colName),
                                              QItemSelectionModel::NoUpdate);
        QTreeWidget::keyboardSearch(search);
    }
};

TEntryItem* EntryOf(QTreeWidgetItem* item)
{
    return static_cast<TEntryItem*>(item);
}

std::string WithSeparator(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// The folder above folder (which ends with '/'); the root is its own.
std::string ParentOf(const std::string& folder)
{
    return folder == "/" ? folder : ExtractFilePath(folder.substr(0, folder.size() - 1));
}

// "*.*" and "*" take every name, as the dialogs' filters mean it; other patterns match in any case.
// Why an entry that is there cannot be opened as a file: the kind of thing it is instead.
std::string NoFileKind(const std::string& path)
{
    std::error_code error;
    switch (std::filesystem::status(path, error).type()) {
    case std::filesystem::file_type::fifo:
        return "a named pipe";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return "a device";
    case std::filesystem::file_type::socket:
        return "a socket";
    default:
        return {};
    }
}

bool MatchesAny(const std::vector<std::string>& patterns, const std::string& name)
{
    return std::any_of(patterns.begin(), patterns.end(), [&name](const std::string& pattern) {
        return pattern == "*.*" || pattern == "*" ||
               fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    });
}

} // namespace

TFileChooser::TFileChooser(const TFileDialog& dialog, TChooserMode mode)
    : mode(mode), filters(FileFilterEntries(dialog.Filter)), defaultExt(dialog.DefaultExt),
      lookIn(new QComboBox), list(new TEntryList), nameBox(new QLineEdit), typeBox(new QComboBox),
      hiddenBox(new QCheckBox(QStringLiteral("Show &hidden files (Ctrl+H)")))
{
    const bool open = mode == TChooserMode::Open;
    setWindowTitle(dialog.Title.empty() ? (open ? QStringLiteral("Open") : QStringLiteral("Save As"))
                                        : ToQString(dialog.Title));
    setSizeGripEnabled(true);
    resize(ChooserWidth, ChooserHeight);

    // A deep folder's path would otherwise make the box, and the chooser with it, as wide as the path.
    lookIn->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lookIn->setMinimumContentsLength(LookInCharacters);
    typeBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(lookIn, &QComboBox::activated, this,
            [this](int index) { Enter(lookIn->itemData(index).toByteArray().toStdString()); });
    SetUpList();
    for (const TFileFilterEntry& entry : filters)
        typeBox->addItem(ToQString(entry.Description));
    connect(typeBox, &QComboBox::currentIndexChanged, this, [this] { Relist(); });
    // Hidden entries stay out of the list, as the desktop's own listings keep them, until asked for.
    connect(hiddenBox, &QCheckBox::toggled, this, [this] { Relist(); });

    auto* buttons = new QDialogButtonBox(Qt::Vertical);
    buttons->addButton(open ? QDialogButtonBox::Open : QDialogButtonBox::Save);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Confirm(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* nameLabel = new QLabel(QStringLiteral("File &name:"));
    nameLabel->setBuddy(nameBox);
    auto* typeLabel = new QLabel(QStringLiteral("Files of type:"));
    typeLabel->setBuddy(typeBox);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Look in:")), 0, 0);
    grid->addWidget(lookIn, 0, 1);
    grid->addLayout(MakeTools(), 0, 2);
    grid->addWidget(list, 1, 0, 1, 3);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(nameBox, 2, 1);
    grid->addWidget(typeLabel, 3, 0);
    grid->addWidget(typeBox, 3, 1);
    grid->addWidget(buttons, 2, 2, 2, 1);
    grid->addWidget(hiddenBox, 4, 1);
    grid->setColumnStretch(1, 1);

    // A proposed name with a folder of its own opens there.
    const std::string proposedFolder = ExtractFilePath(dialog.FileName);
    const bool ownFolder = !proposedFolder.empty() && DirectoryExists(proposedFolder);
    ProposeName(ownFolder ? ExtractFileName(dialog.FileName) : dialog.FileName);
    Enter(ownFolder ? proposedFolder : ChooserStartFolder(dialog.InitialDir));
    nameBox->setFocus();
    // Typing replaces the name proposed, as in a chooser shown again after the user declined to
    // replace the file of that name.
    nameBox->selectAll();
}

QHBoxLayout* TFileChooser::MakeTools()
{
    auto* tools = new QHBoxLayout;
    const auto addTool = [this, tools](QStyle::StandardPixmap picture, const QString& hint, auto action) {
        auto* button = new QToolButton;
        button->setIcon(style()->standardIcon(picture));
        button->setToolTip(hint);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, action);
        tools->addWidget(button);
    };
    addTool(QStyle::SP_FileDialogToParent, QStringLiteral("Parent Folder"), [this] { GoUp(); });
    addTool(QStyle::SP_DirHomeIcon, QStringLiteral("Home"), [this] { Enter(HomeFolder()); });
    addTool(QStyle::SP_FileDialogNewFolder, QStringLiteral("Create New Folder"), [this] { CreateFolder(); });
    return tools;
}

void TFileChooser::SetUpList()
{
    list->setColumnCount(ColumnCount);
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                           QStringLiteral("Date Modified")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(true);
    list->sortByColumn(colName, Qt::AscendingOrder);
    // The size, type and date show their texts whole ("21.3 KiB", a date with its time); the name
    // takes the room left.
    QHeaderView& header = *list->header();
    header.setStretchLastSection(false);
    header.setSectionResizeMode(colName, QHeaderView::Stretch);
    for (int column = colSize; column < ColumnCount; ++column)
        header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { EntrySelected(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { Activate(item); });
    new QShortcut(
        QKeySequence(Qt::Key_Backspace), list, [this] { GoUp(); }, Qt::WidgetShortcut);
}

std::vector<std::string> TFileChooser::ShownNames() const
{
    std::vector<std::string> names;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        names.push_back(FromQString(list->topLevelItem(row)->text(colName)));
    return names;
}

void TFileChooser::SelectEntry(int row)
{
    list->setCurrentItem(list->topLevelItem(row));
}

void TFileChooser::TypeName(const QString& text)
{
    nameBox->setText(text);
}

void TFileChooser::Confirm()
{
    const std::string name = NameInBox();
    if (name.empty()) {
        if (QTreeWidgetItem* item = list->currentItem();
            item && item->isSelected() && EntryOf(item)->Entry.IsFolder)
            Activate(item);
        return;
    }
    std::string path = ExpandFileName(name.front() == '/' ? name : folder + name);
    // A file to open named without its extension is looked for with the dialog's.
    if (mode == TChooserMode::Open && !FileExists(path) && ExtractFileExt(path).empty() &&
        !defaultExt.empty() && FileExists(path + "." + defaultExt))
        path += "." + defaultExt;
    if (DirectoryExists(path)) {
        // A save goes on proposing its name in the folder typed; an open names a file of it.
        ProposeName(mode == TChooserMode::Save ? proposedName : std::string());
        Enter(path);
        return;
    }
    const std::string shown = FromQString(ToolkitPath(path));
    if (mode == TChooserMode::Open && !FileExists(path)) {
        const std::string kind = NoFileKind(path);
        MessageDlg(shown + (kind.empty() ? "\nFile not found.\nPlease check the file name."
                                         : "\nThis cannot be opened: it is " + kind + ", not a file."),
                   mtError);
        return;
    }
    if (mode == TChooserMode::Save && !DirectoryExists(ExtractFilePath(path))) {
        MessageDlg(shown + "\nThe folder does not exist.\nPlease check the folder's name.", mtError);
        return;
    }
    chosen = path;
    accept();
}

void TFileChooser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shown, the window has its frame: the cap leaves room for it, so that the whole window stays
    // within the screen, and not only what the frame holds. It also brings a window that the
    // toolkit sized wider than the screen (a deep folder's path) back within it.
    if (const QScreen* shown = screen())
        setMaximumSize(shown->availableGeometry().size() - (frameGeometry().size() - size()));
}

void TFileChooser::keyPressEvent(QKeyEvent* event)
{
    // Return chooses, in the list the entry under the cursor, anywhere else the name in the box.
    // Handled here rather than by a default button, which would also act on the Return the list
    // passes on after opening a folder.
    // Ctrl+H shows or hides the hidden entries, as the desktop's choosers do. None of the chooser's
    // boxes takes the key, which comes here from whichever has the focus.
    if (event->key() == Qt::Key_H && event->modifiers() == Qt::ControlModifier) {
        hiddenBox->toggle();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (list->hasFocus() && list->currentItem())
            Activate(list->currentItem());
        else
            Confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFileChooser::Enter(const std::string& target)
{
    folder = WithSeparator(ExpandFileName(target));
    const QSignalBlocker quiet(lookIn);
    lookIn->clear();
    for (std::string above = folder;; above = ParentOf(above)) {
        const std::string shown = above == "/" ? above : above.substr(0, above.size() - 1);
        lookIn->addItem(ToolkitPath(shown), QByteArray::fromStdString(above));
        if (above == "/")
            break;
    }
    Relist();
}

void TFileChooser::Relist()
{
    // A dialog without a filter lists every file.
    const std::vector<std::string> every{"*"};
    const int filter = typeBox->currentIndex();
    const std::vector<std::string>& patterns = filter >= 0 ? filters[std::size_t(filter)].Patterns : every;
    const QLocale locale = QLocale::system();
    list->setSortingEnabled(false);
    list->clear();
    for (TFolderEntry& entry : ListFolder(folder)) {
        if ((entry.Name.front() == '.' && !hiddenBox->isChecked()) ||
            (!entry.IsFolder && !MatchesAny(patterns, entry.Name)))
            continue;
        const TKind& kind = KindOf(entry);
        auto* item = new TEntryItem(std::move(entry));
        const TFolderEntry& shown = item->Entry;
        item->setIcon(colName, kind.Icon);
        item->setText(colName, ToolkitPath(shown.Name));
        if (!shown.IsFolder)
            item->setText(colSize, locale.formattedDataSize(shown.Size));
        item->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(colType, kind.Type);
        item->setText(colModified,
                      locale.toString(QDateTime::fromSecsSinceEpoch(shown.Modified), QLocale::ShortFormat));
        list->addTopLevelItem(item);
    }
    list->setSortingEnabled(true);
    SelectListed(proposedName);
}

void TFileChooser::SelectListed(const std::string& name)
{
    for (int row = 0; row < list->topLevelItemCount() && !name.empty(); ++row)
        if (EntryOf(list->topLevelItem(row))->Entry.Name == name)
            list->setCurrentItem(list->topLevelItem(row));
}

void TFileChooser::GoUp()
{
    // The folder left is selected, so that the keys can go on from there.
    const std::string left = ExtractFileName(folder.substr(0, folder.size() - 1));
    Enter(ParentOf(folder));
    SelectListed(left);
}

std::unique_ptr<QInputDialog> TFileChooser::FolderNameDialog(QWidget* parent)
{
    auto dialog = std::make_unique<QInputDialog>(parent);
    const QString title = QStringLiteral("Create New Folder");
    dialog->setWindowTitle(title);
    dialog->setLabelText(QStringLiteral("Folder name:"));
    dialog->setTextValue(QStringLiteral("New Folder"));
    // The dialog is as narrow as its box, which leaves the window manager too little room for the
    // whole title; its layout sizes it by its box.
    if (auto* box = dialog->findChild<QLineEdit*>())
        box->setMinimumWidth(dialog->fontMetrics().horizontalAdvance(title) + TitleBarButtonsRoom);
    return dialog;
}

void TFileChooser::CreateFolder()
{
    const std::unique_ptr<QInputDialog> dialog = FolderNameDialog(this);
    if (RunToolkitDialog(*dialog) && !dialog->textValue().isEmpty())
        MakeFolder(dialog->textValue());
}

void TFileChooser::MakeFolder(const QString& name)
{
    const std::string made = PathOfToolkit(name);
    const std::string path = folder + made;
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        MessageDlg(FromQString(name) + "\nA folder or file of this name is already there.", mtError);
        SelectListed(made);
        return;
    }
    if (!ForceDirectories(path)) {
        MessageDlg(FromQString(name) + "\nThe folder could not be created.", mtError);
        return;
    }
    Relist();
    SelectListed(made);
}

void TFileChooser::EntrySelected()
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty() && !EntryOf(selected.front())->Entry.IsFolder)
        ProposeName(EntryOf(selected.front())->Entry.Name);
}

void TFileChooser::Activate(QTreeWidgetItem* item)
{
    const TFolderEntry& entry = EntryOf(item)->Entry;
    if (!entry.IsFolder) {
        ProposeName(entry.Name);
        Confirm();
        return;
    }
    // A save keeps the name it proposes for the folder the user goes to; an open names a file of
    // the folder left.
    if (mode == TChooserMode::Open)
        ProposeName("");
    Enter(folder + entry.Name);
}

void TFileChooser::ProposeName(const std::string& name)
{
    proposedName = name;
    proposedShown = ToolkitPath(name);
    nameBox->setText(proposedShown);
}

std::string TFileChooser::NameInBox() const
{
    const QString text = nameBox->text();
    return text == proposedShown ? proposedName : PathOfToolkit(text);
}

const TFileChooser::TKind& TFileChooser::KindOf(const TFolderEntry& entry)
{
    static const QFileIconProvider icons;
    // Told by the name's extension only: reading every file to tell its kind would make a large
    // folder slow to open.
    const QString name = ToolkitPath(entry.Name);
    const qsizetype dot = name.lastIndexOf('.');
    const QString extension = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    const QString key = entry.IsFolder ? QStringLiteral("/") : extension;
    if (const auto known = kinds.find(key); known != kinds.end())
        return known->second;
    TKind kind;
    if (entry.IsFolder) {
        kind = {icons.icon(QFileIconProvider::Folder), QStringLiteral("Folder")};
    } else {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        const QIcon file = icons.icon(QFileIconProvider::File);
        kind.Icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), file));
        kind.Type = !type.isDefault()     ? type.comment()
                    : extension.isEmpty() ? QStringLiteral("File")
                                          : extension + QStringLiteral(" File");
    }
    return kinds.emplace(key, kind).first->second;
}

std::vector<std::string> ShownChooserFiles(const TFileDialog& Dialog)
{
    std::vector<std::string> names = TFileChooser(Dialog, TChooserMode::Open).ShownNames();
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ChooserPathsOfEntries(const TFileDialog& Dialog)
{
    std::vector<std::string> paths;
    const std::size_t entries = TFileChooser(Dialog, TChooserMode::Open).ShownNames().size();
    // A chooser each, as choosing a folder's entry opens that folder.
    for (std::size_t row = 0; row < entries; ++row) {
        TFileChooser chooser(Dialog, TChooserMode::Open);
        chooser.SelectEntry(static_cast<int>(row));
        chooser.Confirm();
        paths.push_back(chooser.result() == QDialog::Accepted ? chooser.ChosenPath() : std::string());
    }
    return paths;
}

std::string ChooserPathOnReturn(const TFileDialog& Dialog, bool Save, const std::string& Typed)
{
    TFileChooser chooser(Dialog, Save ? TChooserMode::Save : TChooserMode::Open);
    if (!Typed.empty())
        chooser.TypeName(ToQString(Typed));
    chooser.Confirm();
    return chooser.result() == QDialog::Accepted ? chooser.ChosenPath() : std::string();
}
