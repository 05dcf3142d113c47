#include "tools/DlgAssistantDoigte.h"

#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uTraduction.h"
#include "tools/uAssistantCordes.h"

#include <string>

// Wide enough for the title bar to show "Automatic Finger Placement" whole beside its buttons.
TFAssistantDoigte::TFAssistantDoigte(TComponent* AOwner)
    : TBarSpanForm(AOwner, "Placement automatique", 320, 130, 16, 22, AssistantHelpTopic,
                   [] { return CurrentScore->BarCount; })
{
    Lab_Mesure->SetCaption("&Mesures :");
    Lab_a->SetCaption("\u00E0");
    // The range proposed runs from the cursor's bar to the end of the score.
    OnEachActivation([this] {
        MesFin->SetText(std::to_string(CurrentScore->BarCount));
        MesDeb->SetText(std::to_string(CurrentScore->CursorBarNumber));
        MesDeb->SetFocus();
        MesDeb->SelectAll();
    });
    TranslateCaptions();
}

void TFAssistantDoigte::TranslateCaptions()
{
    if (TranslateOwnSection("DLG_ASS_FG_000", BT_Aide, Lab_Mesure, true))
        Lab_a->SetCaption(PatchSection("DLG_ASS_FG_000").Item(3));
}
