/*
 * Looks up the main window's components by name once, at Bind, and then serves requests by plain
 * array index. The name arrays and the enumerations expand the same lists, so an enumerator's
 * value is the position of its name here and of its component in the vectors filled by Bind. Every
 * request on a part tests for nil first, which covers both an unbound window and, in release
 * builds, a part that was not found. Font holders are the exception to the lookup at Bind: they
 * are searched on first use and then remembered.
 */
#include "score/uMainFormLink.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "toolbars/TB2Item.h"
#include "widgets/RzSplit.h"
#include "widgets/RzStatus.h"

#include <stdexcept>

namespace {

// Turns a list entry into its own text, so Bar_First becomes "Bar_First". Renaming an entry
// therefore renames the component that is searched for.
#define FRETSCRIPT_NAME(name) #name,
constexpr const char* ActionNames[] = {FRETSCRIPT_MAIN_ACTIONS(FRETSCRIPT_NAME)};
constexpr const char* ItemNames[] = {FRETSCRIPT_MAIN_ITEMS(FRETSCRIPT_NAME)};
constexpr const char* PaneNames[] = {FRETSCRIPT_STATUS_PANES(FRETSCRIPT_NAME)};
constexpr const char* PaintBoxNames[] = {FRETSCRIPT_MAIN_PAINT_BOXES(FRETSCRIPT_NAME)};
#undef FRETSCRIPT_NAME

// Every part of the family whose names are given, made once.
template <class Part, std::size_t N> const std::vector<Part>& Enumerate(const char* const (&)[N])
{
    // One static list exists for each family, since each instantiation has its own Part. The array
    // argument serves only to deduce N.
    static const std::vector<Part> parts = [] {
        std::vector<Part> all;
        for (std::size_t i = 0; i < N; ++i) {
            all.push_back(static_cast<Part>(i));
        }
        return all;
    }();
    return parts;
}

// A part the bound window lacks: a programming error that must not go unnoticed while the program is
// tested, and a request that goes nowhere once it ships.
void MissingPart([[maybe_unused]] const char* name)
{
#ifndef NDEBUG
    std::string message = "the main window has no part named ";
    message += name;
    throw std::logic_error(message);
#endif
}

template <class Part> Part* FindPart(const TComponent& window, const char* name)
{
    // The cast yields nil for a component of another type as well as for an absent one, so both
    // count as missing.
    auto* part = dynamic_cast<Part*>(window.FindComponent(name));
    if (!part) {
        MissingPart(name);
    }
    return part;
}

template <class Part, std::size_t N>
std::vector<Part*> FindParts(const TComponent& window, const char* const (&names)[N])
{
    std::vector<Part*> parts;
    for (const char* name : names) {
        // A missing part still takes its slot as nil in release builds; skipping it would shift
        // every later part away from its enumerator.
        parts.push_back(FindPart<Part>(window, name));
    }
    return parts;
}

// The part at the index, or nil while no window is bound.
template <class Part, class Id> Part* At(const std::vector<Part*>& parts, Id id)
{
    const auto index = static_cast<std::size_t>(id);
    return index < parts.size() ? parts[index] : nullptr;
}

} // namespace

const char* NameOf(TMainAction action)
{
    // The index is not checked here or in the other overloads: the value must be an enumerator of
    // the list, not an arbitrary number cast to the type.
    return ActionNames[static_cast<std::size_t>(action)];
}
const char* NameOf(TMainItem item)
{
    return ItemNames[static_cast<std::size_t>(item)];
}
const char* NameOf(TStatusPane pane)
{
    return PaneNames[static_cast<std::size_t>(pane)];
}
const char* NameOf(TMainPaintBox paintBox)
{
    return PaintBoxNames[static_cast<std::size_t>(paintBox)];
}

// AllOf has no general body, so a new family needs its own specialisation here or its callers fail
// to link.
template <> const std::vector<TMainAction>& AllOf()
{
    return Enumerate<TMainAction>(ActionNames);
}
template <> const std::vector<TMainItem>& AllOf()
{
    return Enumerate<TMainItem>(ItemNames);
}
template <> const std::vector<TStatusPane>& AllOf()
{
    return Enumerate<TStatusPane>(PaneNames);
}
template <> const std::vector<TMainPaintBox>& AllOf()
{
    return Enumerate<TMainPaintBox>(PaintBoxNames);
}

void TMainFormLink::Bind(TComponent& owner)
{
    window = &owner;
    actions = FindParts<TAction>(owner, ActionNames);
    items = FindParts<TTBCustomItem>(owner, ItemNames);
    panes = FindParts<TRzCustomStatusPane>(owner, PaneNames);
    paintBoxes = FindParts<TPaintBox>(owner, PaintBoxNames);
    trackPanel = FindPart<TRzSizePanel>(owner, TrackPanelName);
}

void TMainFormLink::Unbind()
{
    *this = {};
}

TAction* TMainFormLink::Action(TMainAction action) const
{
    return At(actions, action);
}

TTBCustomItem* TMainFormLink::Item(TMainItem item) const
{
    return At(items, item);
}

void TMainFormLink::SetActionEnabled(TMainAction action, bool enabled) const
{
    if (TAction* part = Action(action)) {
        part->SetEnabled(enabled);
    }
}

bool TMainFormLink::ActionChecked(TMainAction action) const
{
    const TAction* part = Action(action);
    return part && part->Checked();
}

void TMainFormLink::SetActionCaption(TMainAction action, const std::string& caption) const
{
    if (TAction* part = Action(action)) {
        part->SetCaption(caption);
    }
}

void TMainFormLink::ExecuteAction(TMainAction action) const
{
    if (TAction* part = Action(action)) {
        part->Execute();
    }
}

void TMainFormLink::SetPaneCaption(TStatusPane pane, const std::string& caption) const
{
    if (TRzCustomStatusPane* part = At(panes, pane)) {
        part->SetCaption(caption);
    }
}

void TMainFormLink::Repaint(TMainPaintBox paintBox) const
{
    if (TPaintBox* part = At(paintBoxes, paintBox)) {
        part->Invalidate();
    }
}

void TMainFormLink::SetTrackPanelHeight(int height) const
{
    if (!trackPanel) {
        return;
    }
    // The state is read before the panel is touched, because it decides whether to close the panel
    // again. A closed panel is opened first so that the height applies to its open size, then
    // closed once more.
    const bool closed = trackPanel->HotSpotClosed();
    if (closed) {
        trackPanel->RestoreHotSpot();
    }
    trackPanel->SetHeight(height);
    if (closed) {
        trackPanel->CloseHotSpot();
    }
}

TFont* TMainFormLink::FontHolder(const std::string& name) const
{
    if (!window) {
        return nullptr;
    }
    // The painters ask for a font holder for every beat they draw: a window's search by name is kept.
    const auto found = fontHolders.find(name);
    if (found != fontHolders.end()) {
        return found->second;
    }
    auto* label = FindPart<TLabel>(*window, name.c_str());
    TFont* font = label ? &label->Font() : nullptr;
    // A nil result is remembered too, so in release builds a missing label is searched for only
    // once.
    fontHolders.emplace(name, font);
    return font;
}
