// The score's commands that only open a dialog working on the whole program or score.
#include "dialogs/DlgPref.h"
#include "score/uPartition.h"

#include <memory>

bool cPartition::RunPreferences()
{
    // The dialog applies its changed pages itself before it closes.
    const auto dialog = std::make_unique<TFPref>(Application);
    return dialog->ShowModal() == mrOk;
}
