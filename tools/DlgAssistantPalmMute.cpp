/*
 * Sets up the shared note-flag assistant for palm mute by handing it texts and two flags.
 */
#include "tools/DlgAssistantPalmMute.h"

#include "score/uEffets_Note.h"

namespace {

// The first flag is the one changed; a note with the second is skipped.
const TNoteFlagTexts PalmMuteTexts{
    "Palm Mute Selector",
    "This assistant allows to change the 'Palm Mute' option of a group of note in ones operation.",
    "Palm Mute Option :",
    "DLG400_ASS_PM_000",
    &cEffets_Note::PalmMute,
    &cEffets_Note::LetRing};

} // namespace

TFAssistantPalmMute::TFAssistantPalmMute(TComponent* AOwner)
    : TNoteFlagAssistant(AOwner, PalmMuteTexts), Lab_PalmMute(OptionLabel)
{
}
