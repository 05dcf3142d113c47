/*
 * Sets up the score and settings that the export cases share and reads back the file written. The
 * base SetUp makes the engine and the first track; this one adds the second track, the bars, the
 * repeat and the tempo change, and records the text of message dialogs.
 */
#include "tests/midi/ExportFixture.h"

#include "platform/os/FileBytes.h"
#include "platform/ui/Forms.h"
#include "score/uTableMixageEvent.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "tests/support/Translations.h"

#include <memory>

void ExportFixture::SetUp()
{
    EventsFixture::SetUp();
    // Each text becomes its own key, so expected messages do not depend on a language.
    for (const char* key : {"Dlg-Erreur", "MidiExp-EcritureFichierImpossibleEnregAb",
                            "Fichier-DossierIntrouvable", "Fichier-DisquePlein"})
        SetTranslation(key, key);
    SetModalResponder([this](TForm& form) {
        if (const auto* box = dynamic_cast<TFMyMsg*>(&form))
            Messages.push_back(box->Texte->Caption());
        return mrOk;
    });
    CurrentScore->Tempo = 120;
    CurrentScore->Informations->Title = "Song";
    Track().Name = "Lead";
    Track().EffectChannel = 1;
    bass = CurrentScore->InsertTrackAfter(&Track());
    CurrentScore->InitTrack(bass, false);
    bass->Name = "Bass";
    bass->Port = 1;
    bass->Channel = bass->EffectChannel = 2;
    CurrentScore->Channels[0][0] = {25, 13, 8, 0, 0, 0, 0, {}};
    CurrentScore->Channels[0][1] = {33, 10, 8, 0, 0, 0, 0, {}};

    AddBar();
    AddBar();
    const int frets[] = {0, 2, 4};
    for (int bar = 1; bar <= 3; ++bar)
        Play(*AddBeat(bar == 3 ? 0 : -1, bar), 1, frets[bar - 1]);
    // Bars is indexed by bar number, counted from 1.
    cMesure& third = *CurrentScore->Bars[3];
    third.Numerator = 3;
    // Has to follow the new numerator: the length falls from 1920 to 1440 ticks.
    third.ComputeLength();
    cAccord& change = *Cell(3).FirstBeat;
    change.MixEvent() = std::make_unique<cTableMixEvent>();
    change.MixEvent()->Tempo = 100;
    CurrentScore->Bars[1]->RepeatStart = 1;
    CurrentScore->Bars[2]->RepeatEnd = 1;
    Config->ExportRepeats = true;
}

void ExportFixture::TearDown()
{
    // The responder captures this fixture, so it must not outlive it.
    SetModalResponder(nullptr);
    EventsFixture::TearDown();
}

std::string ExportFixture::Written(const std::string& path)
{
    std::string bytes;
    EXPECT_EQ(ReadFileBytes(path, bytes, 1 << 20), ReadOutcome::Read);
    return bytes;
}
