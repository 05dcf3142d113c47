/*
 * Lays out a label and an edit limited to MaxTextLength characters, then passes the label and the
 * help image on for translation.
 */
#include "dialogs/DlgText.h"

namespace {

constexpr int TextHelpContext = 16;
constexpr int TextHelpTopic = 1025;
constexpr int MaxTextLength = 50;

} // namespace

TFText::TFText(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Text", 340, 130), Texte(new TLabel(this)), Ed_Text(new TEdit(this)),
      BT_Aide(MakeHelpButton(this, 316, 68, TextHelpContext, TextHelpTopic))
{
    Texte->SetParent(this);
    Texte->SetCaption("Text");
    Texte->SetBounds(16, 20, 40, 13);
    Texte->SetFocusControl(Ed_Text);
    Ed_Text->SetParent(this);
    Ed_Text->SetBounds(60, 16, 260, 21);
    Ed_Text->SetMaxLength(MaxTextLength);
    // Comes after the label's SetCaption, which would otherwise overwrite a translated caption.
    TranslateCaptions();
}

void TFText::TranslateCaptions()
{
    TranslateOwnSection("DLG_TXT_000", BT_Aide, Texte, true);
}
