#pragma once

#include "platform/ui/Dialogs.h"
#include "render/uAffichage.h"
#include "render/uImpression.h"
#include "score/uInformations.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/Translations.h"

#include <string>
#include <utility>
#include <vector>

// The main window with a score titled "Song" that prints on three pages, the shipped English patch
// for the dialogs' texts, and the save dialog answered by the case: it records the name proposed
// and takes Chosen, or is cancelled when Chosen is empty. Shown again after the case declined to
// replace a file (DeclinedReplace), it records the name it shows and is cancelled.
class ThreePageScoreTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(PatchLines.LoadFromFile(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl"));
        SetSaveDialogResponder([this](TSaveDialog& dialog) {
            if (std::exchange(DeclinedReplace, false)) {
                ShownAgain.push_back(dialog.FileName);
                return false;
            }
            Proposed.push_back(dialog.FileName);
            dialog.FileName = Chosen;
            return !Chosen.empty();
        });
        // One bar a system with the notation staff: two systems on the first page and three on the
        // next ones, so eight bars make three pages.
        Affichage->ShowNotation = 1;
        ParamImp.ForcerNbMesuresParLigne = 1;
        while (Score().BarCount < 8)
            Score().InitBarHeader(Score().InsertBarAfter(Score().LastBar()));
        Score().Informations->Title = "Song";
    }
    void TearDown() override
    {
        SetSaveDialogResponder(nullptr);
        MainWindowTest::TearDown();
    }

    SavedPatch patch;
    std::vector<std::string> Proposed;
    std::string Chosen;
    bool DeclinedReplace = false;
    std::vector<std::string> ShownAgain;
};
