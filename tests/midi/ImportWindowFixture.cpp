/*
 * Puts the import window on top of the base fixture's score and engine, and takes the pieces down
 * again with the window first and the base fixture last.
 */
#include "tests/midi/ImportWindowFixture.h"

#include "platform/ui/Dialogs.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "tests/support/Translations.h"

void ImportWindowFixture::SetUp()
{
    MidiFixture::SetUp();
    CreateEngine();
    for (const char* key :
         {"Fichier-MIDINonReconnu", "Gene-MaxMesures", "Gene-MaxPistes", "Fichier-ImportMIDI"})
        SetTranslation(key, key);
    SetModalResponder([this](TForm& form) {
        if (const auto* box = dynamic_cast<TFMyMsg*>(&form))
            Messages.push_back(box->Texte->Caption());
        // Read at each call, so a case can change Answer after SetUp.
        return Answer;
    });
    CurrentScore->Modified = 0;
    UndoRedo = new cUndoRedo;
    window = std::make_unique<TFMIDIImport>(nullptr);
}

void ImportWindowFixture::TearDown()
{
    window.reset();
    delete UndoRedo;
    UndoRedo = nullptr;
    // The responder holds this fixture's pointer, so it must not outlive the case.
    SetModalResponder({});
    SetOpenDialogResponder({});
    MidiFixture::TearDown();
}
