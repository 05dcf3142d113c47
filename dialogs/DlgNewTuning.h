#pragma once

#include "dialogs/uDialogueValide.h"

#include <functional>
#include <string>

// Asks the name under which the tuning shown by the track properties enters the library. OK closes
// it only with a name the library takes: a refused name stays in the edit, selected, to be mended.
class TFNewTuning : public TOkCancelForm
{
public:
    static constexpr int MaxNameCharacters = 50;

    TLabel* Texte;
    TEdit* Ed_Name;
    // The library's check of the name as typed; it tells the user why it refuses one. None takes
    // any name.
    std::function<bool(const std::string& Typed)> NameAccepted;

    explicit TFNewTuning(TComponent* AOwner);

    bool ValidateInput() override;

protected:
    TEdit* FirstEdit() const override { return Ed_Name; }
};
