/*
 * Sets up the shared note-flag assistant for let ring by handing it texts and two flags.
 */
#include "tools/DlgAssistantLetRing.h"

#include "score/uEffets_Note.h"

namespace {

// The first flag is the one changed; a note with the second is skipped.
const TNoteFlagTexts LetRingTexts{
    "Let Ring Selector",
    "This assistant allows to change the 'Let Ring' option of a group of note in ones operation.",
    "Let Ring Option :",
    "DLG_ASS_LR_000",
    &cEffets_Note::LetRing,
    &cEffets_Note::PalmMute};

} // namespace

TFAssistantLetRing::TFAssistantLetRing(TComponent* AOwner)
    : TNoteFlagAssistant(AOwner, LetRingTexts), Lab_LetRing(OptionLabel)
{
}
