#pragma once

#include "dialogs/DlgTransposition.h"
#include "platform/ui/Forms.h"
#include "tools/DlgAssistantDoigte.h"
#include "tools/uAssistantCordes.h"

#include <functional>

// Answers to the dialogs of the tools that rewrite a track, for the tests that run each of them.

// The transposition two semitones up, of the cursor track or of every track.
inline std::function<TModalResult(TForm&)> TransposeAnswer(bool allTracks)
{
    return [allTracks](TForm& form) {
        auto& dialog = dynamic_cast<TFTransposition&>(form);
        dialog.Valeur->SetItemIndex(10);
        dialog.CB_AllTracks->SetChecked(allTracks);
        return mrOk;
    };
}

// Ticks the row of string 6 over bars 1 to 3, then makes the dialog's own change on OK.
inline std::function<TModalResult(TForm&)> LastStringAnswer(std::function<void(TStringRowsAssistant&)> choose)
{
    return [choose](TForm& form) {
        auto& dialog = dynamic_cast<TStringRowsAssistant&>(form);
        dialog.MesDeb->SetText("1");
        dialog.MesFin->SetText("3");
        dialog.CB[7]->SetChecked(true);
        choose(dialog);
        dialog.BT_OK->Click();
        return dialog.BT_OK->ModalResult();
    };
}

// The fingering assistant over bars 1 to 3.
inline TModalResult FingeringAnswer(TForm& form)
{
    auto& dialog = dynamic_cast<TFAssistantDoigte&>(form);
    dialog.MesDeb->SetText("1");
    dialog.MesFin->SetText("3");
    dialog.BT_OK->Click();
    return dialog.BT_OK->ModalResult();
}
