#include "toolbars/TB2DockPositions.h"

#include "platform/os/Codec1252.h"
#include "platform/ui/IniFiles.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {
// The revision of the layout written here; a section of any other revision is not read at all.
constexpr int PositionsRevision = 2000;
// What "DockedTo" holds for a floating window, which stands in no dock.
const std::string FloatingDockName = "+";

// A stored layout may have been edited by hand or damaged. Rows beyond this many would cost every
// layout of the dock a pass per row to close them up (a start that never ends for a row of two
// thousand million); places and coordinates beyond 16 bits are on no screen, and sizes added to
// them would overflow. A frame put that far off is brought back onto the work area anyway.
constexpr int MaxStoredRow = 255;
constexpr int MaxStoredCoordinate = 32767;

// The components of kind T that the form owns, in the order they were made.
template <class T> std::vector<T*> Owned(const TComponent& Form)
{
    std::vector<T*> found;
    for (int i = 0; i < Form.ComponentCount(); ++i)
        if (auto* component = dynamic_cast<T*>(Form.Components(i)))
            found.push_back(component);
    return found;
}

// The window's name, which names its section; a window without one cannot be stored.
const std::string& StoredName(const TTBCustomDockableWindow& Window)
{
    if (Window.Name().empty())
        throw std::runtime_error("Cannot save dockable window's position because Name property is not set");
    return Window.Name();
}

// The first dock of the form of that name, in any letter case; none for an empty name.
TTBDock* FindDockByName(const TComponent& Form, const std::string& Name)
{
    if (Name.empty())
        return nullptr;
    for (TTBDock* dock : Owned<TTBDock>(Form))
        if (AnsiSameText(dock->Name(), Name))
            return dock;
    return nullptr;
}

std::string ReadString(const TTBReadPositionData& Data, const std::string& ToolbarName,
                       const std::string& Key)
{
    std::string value;
    Data.ReadStringProc(ToolbarName, Key, "", value, Data.ExtraData);
    return value;
}

int ReadInRange(const TTBReadPositionData& Data, const std::string& ToolbarName, const std::string& Key,
                int Default, int Low, int High)
{
    return std::clamp(Data.ReadIntProc(ToolbarName, Key, Default, Data.ExtraData), Low, High);
}

int ReadCoordinate(const TTBReadPositionData& Data, const std::string& ToolbarName, const std::string& Key,
                   int Default)
{
    return ReadInRange(Data, ToolbarName, Key, Default, -MaxStoredCoordinate, MaxStoredCoordinate);
}

// Where the window last floated. One that never floated has no such place: the positions of earlier
// runs hold 0,0 for it, the screen's corner, where its frame would cover the main window's menus.
// It floats first where it stood docked.
std::optional<TPoint> ReadFloatPoint(const TTBReadPositionData& Data, const std::string& ToolbarName)
{
    if (ReadString(Data, ToolbarName, "FloatLeft").empty() ||
        ReadString(Data, ToolbarName, "FloatTop").empty())
        return std::nullopt;
    const TPoint point = Point(ReadCoordinate(Data, ToolbarName, "FloatLeft", 0),
                               ReadCoordinate(Data, ToolbarName, "FloatTop", 0));
    if (point.X == 0 && point.Y == 0)
        return std::nullopt;
    return point;
}

// Docks the window there, or floats it without a dock, with the row, place and floating position
// stored for it.
void ReadToolbarPosition(const TComponent& Form, TTBCustomDockableWindow& Window, TTBDock* Dock,
                         const TTBReadPositionData& Data)
{
    const std::string& name = Window.Name();
    Window.SetDockRow(ReadInRange(Data, name, "DockRow", Window.DockRow(), 0, MaxStoredRow));
    Window.SetDockPos(ReadCoordinate(Data, name, "DockPos", Window.DockPos()));
    const std::optional<TPoint> floatPoint = ReadFloatPoint(Data, name);
    Window.ReadPositionData(Data);
    if (floatPoint)
        Window.SetFloatPoint(*floatPoint);
    if (Dock) {
        Window.SetCurrentDock(Dock);
    } else {
        Window.SetFloating(true);
        Window.MoveOnScreen(true);
        if (Window.UseLastDock())
            if (TTBDock* lastDock = FindDockByName(Form, ReadString(Data, name, "LastDock")))
                Window.SetLastDock(lastDock);
    }
    Window.Arrange();
    Window.ReadPositionDone(Data);
}

// Holds the layout of the docks while it lives; each lays out once at the end, the last held
// first, however the loading ends.
class TDockLayoutHold
{
public:
    explicit TDockLayoutHold(std::vector<TTBDock*> Docks) : docks(std::move(Docks))
    {
        for (TTBDock* dock : docks)
            dock->BeginUpdate();
    }
    ~TDockLayoutHold()
    {
        for (auto dock = docks.rbegin(); dock != docks.rend(); ++dock)
            (*dock)->EndUpdate();
    }
    TDockLayoutHold(const TDockLayoutHold&) = delete;
    TDockLayoutHold& operator=(const TDockLayoutHold&) = delete;

private:
    std::vector<TTBDock*> docks;
};

TIniReadWriteData& IniData(void* ExtraData)
{
    return *static_cast<TIniReadWriteData*>(ExtraData);
}
std::string IniSection(const TIniReadWriteData& Data, const std::string& ToolbarName)
{
    return Data.SectionNamePrefix + ToolbarName;
}
} // namespace

void SaveToolbarPositions(const TComponent& Form, TPositionWriteIntProc WriteIntProc,
                          TPositionWriteStringProc WriteStringProc, void* ExtraData)
{
    const TTBWritePositionData data{WriteIntProc, WriteStringProc, ExtraData};
    for (TTBCustomDockableWindow* window : Owned<TTBCustomDockableWindow>(Form)) {
        const std::string& name = StoredName(*window);
        // A window in a dock whose windows cannot be dragged names no dock: it keeps the place the
        // form gives it.
        std::string dockedTo;
        if (window->Floating()) {
            dockedTo = FloatingDockName;
        } else if (!window->CurrentDock()) {
            continue;
        } else if (window->CurrentDock()->AllowDrag()) {
            dockedTo = window->CurrentDock()->Name();
            if (dockedTo.empty())
                throw std::runtime_error(
                    "Cannot save dockable window's position because DockedTo's Name property not set");
        }
        WriteIntProc(name, "Rev", PositionsRevision, ExtraData);
        WriteIntProc(name, "Visible", window->Visible() ? 1 : 0, ExtraData);
        WriteStringProc(name, "DockedTo", dockedTo, ExtraData);
        WriteStringProc(name, "LastDock", window->LastDock() ? window->LastDock()->Name() : "", ExtraData);
        WriteIntProc(name, "DockRow", window->DockRow(), ExtraData);
        WriteIntProc(name, "DockPos", window->DockPos(), ExtraData);
        WriteIntProc(name, "FloatLeft", window->FloatPoint().X, ExtraData);
        WriteIntProc(name, "FloatTop", window->FloatPoint().Y, ExtraData);
        window->WritePositionData(data);
    }
}

void LoadToolbarPositions(const TComponent& Form, TPositionReadIntProc ReadIntProc,
                          TPositionReadStringProc ReadStringProc, void* ExtraData)
{
    const TTBReadPositionData data{ReadIntProc, ReadStringProc, ExtraData};
    const TDockLayoutHold hold(Owned<TTBDock>(Form));
    for (TTBCustomDockableWindow* window : Owned<TTBCustomDockableWindow>(Form)) {
        const std::string& name = StoredName(*window);
        if (ReadIntProc(name, "Rev", 0, ExtraData) != PositionsRevision)
            continue;
        window->SetVisible(ReadIntProc(name, "Visible", window->Visible() ? 1 : 0, ExtraData) != 0);
        const std::string dockedTo = ReadString(data, name, "DockedTo");
        if (dockedTo == FloatingDockName) {
            ReadToolbarPosition(Form, *window, nullptr, data);
        } else {
            TTBDock* dock = FindDockByName(Form, dockedTo);
            if (dock && dock->AllowDrag())
                ReadToolbarPosition(Form, *window, dock, data);
        }
    }
}

int IniReadInteger(const std::string& ToolbarName, const std::string& Key, int Default, void* ExtraData)
{
    const TIniReadWriteData& data = IniData(ExtraData);
    return data.IniFile->ReadInteger(IniSection(data, ToolbarName), Key, Default);
}

void IniReadString(const std::string& ToolbarName, const std::string& Key, const std::string& Default,
                   std::string& Value, void* ExtraData)
{
    const TIniReadWriteData& data = IniData(ExtraData);
    Value = data.IniFile->ReadString(IniSection(data, ToolbarName), Key, Default);
}

void IniWriteInteger(const std::string& ToolbarName, const std::string& Key, int Value, void* ExtraData)
{
    const TIniReadWriteData& data = IniData(ExtraData);
    data.IniFile->WriteInteger(IniSection(data, ToolbarName), Key, Value);
}

void IniWriteString(const std::string& ToolbarName, const std::string& Key, const std::string& Value,
                    void* ExtraData)
{
    const TIniReadWriteData& data = IniData(ExtraData);
    data.IniFile->WriteString(IniSection(data, ToolbarName), Key, Value);
}

void SaveToolbarPositionsToIni(const TComponent& Form, const std::string& IniFileName,
                               const std::string& SectionNamePrefix)
{
    TMemIniFile ini(IniFileName);
    TIniReadWriteData data{&ini, SectionNamePrefix};
    try {
        SaveToolbarPositions(Form, IniWriteInteger, IniWriteString, &data);
    } catch (...) {
        ini.UpdateFile();
        throw;
    }
    ini.UpdateFile();
}

void LoadToolbarPositionsFromIni(const TComponent& Form, const std::string& IniFileName,
                                 const std::string& SectionNamePrefix)
{
    TMemIniFile ini(IniFileName);
    TIniReadWriteData data{&ini, SectionNamePrefix};
    LoadToolbarPositions(Form, IniReadInteger, IniReadString, &data);
}
