#pragma once

#include "score/uInformations.h"

#include <memory>

// The settings object. Each field holds the value a settings file without its key gives.
class cConfig
{
public:
    // The information block that a new score copies.
    std::unique_ptr<cInformations> DefaultInformations = std::make_unique<cInformations>();
    // The dynamic of new notes and grace notes, 1 ppp .. 8 fff.
    int DefaultDynamic = 6;
    // No undo copies are taken.
    bool NoUndoRedo = false;
    // The score is written to the backup file every AutoBackupEvery changes.
    bool AutoBackup = true;
    int AutoBackupEvery = 10;
};
