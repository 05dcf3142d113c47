#pragma once

#include <string>
#include <unordered_map>

class TAction;
class TComponent;
class TTBCustomItem;
class cPartition;
class cUndoRedo;

// The main window's actions and toolbar items by name, as the command-availability rules reach them.
// A name the window lacks is a programming error: asking for it throws std::out_of_range.
class TCommandSet
{
public:
    // Every action and toolbar item the owner owns.
    explicit TCommandSet(const TComponent& owner);

    TAction& Action(const std::string& name) const;
    TTBCustomItem& Item(const std::string& name) const;

    // The enabled state of the action or toolbar item of that name.
    bool Enabled(const std::string& name) const;
    void SetEnabled(const std::string& name, bool value) const;
    void SetChecked(const std::string& name, bool value) const;

private:
    std::unordered_map<std::string, TAction*> actions;
    std::unordered_map<std::string, TTBCustomItem*> items;
};

// Makes the commands follow the cursor: enables the actions and items that its beat and note allow,
// checks those whose state the beat, note and bar carry, and puts the cursor's duration, tuplet,
// dynamic, fingering, slide, tremolo picking and harmonic on the drop-down items. Does nothing while
// the score does not draw, while playing or when the cursor has no note.
void UpdateActionStates(const TCommandSet& commands, const cPartition& score, const cUndoRedo& undo,
                        bool noUndoRedo, bool playing);

// Switches the editing commands off (playback starts, on false) or back on (it stops, on true); the
// states that hang on the cursor come back with the next UpdateActionStates.
void EnableEditActions(const TCommandSet& commands, bool on, const cPartition& score);
