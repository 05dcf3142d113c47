/*
 * Builds the status bar's title text from the score's information and sends it through
 * MainFormLink, which drops it while no window is bound; nothing here watches the fields, so a
 * change shows only after UpdateStatusCaption is called.
 */
#include "score/uInformations.h"

#include "score/Variables.h"

std::string cInformations::StatusCaption() const
{
    std::string caption = Title;
    if (!Artist.empty()) {
        caption += " - " + Artist;
    } else if (!Author.empty()) {
        caption += " - " + Author;
    }
    // An empty pane would collapse.
    return caption.empty() ? " " : caption;
}

void cInformations::UpdateStatusCaption() const
{
    MainFormLink.SetPaneCaption(TStatusPane::Status_Title, StatusCaption());
}
