#pragma once

// Every entry of every menu of the menu bar, reached with the keys and chosen, and whatever it opens
// closed again with Escape.

#include "tests/journeys/Journey.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TTBCustomItem;

class MenuWalkJourney : public Journey
{
protected:
    void SetUp() override;

    // Chooses every entry the user can choose, in the order of the menus, and closes what each
    // opened. A step that never comes about, or the main window gone, ends the walk as a failure; an
    // entry that changed the score though its dialog or file chooser was cancelled is a fault.
    struct TWalk
    {
        // The entries found in the menus, and those of them found enabled and chosen.
        std::size_t Found = 0;
        int Chosen = 0;
    };
    TWalk WalkEveryEntry();

    // What went wrong on the way, in the user's words.
    std::vector<std::string> Faults;
    // Told of each dialog an entry opened, in its loop, before it is closed; it may add to Faults.
    std::function<void(TForm& Dialog, const std::string& Entry)> LookAtDialog;

private:
    // An entry by the captions of the menus down to it: entries may make the menus anew (the language
    // and toolbar commands do), so the items are looked up again each time.
    using Path = std::vector<std::string>;

    static void CollectEntries(TTBCustomItem& menu, Path path, std::vector<Path>& entries);
    static std::string Named(const Path& path);
    static std::vector<TTBCustomItem*> Items(const Path& path);
    static std::string ScoreAsSaved();
    void Choose(const std::vector<TTBCustomItem*>& path, std::shared_ptr<bool> passedOver);
    void CloseWhatOpened(const std::string& entry, std::shared_ptr<bool> cancelled);
};
