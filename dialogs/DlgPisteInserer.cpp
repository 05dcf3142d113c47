/*
 * Builds the box that asks for a new track's kind and place, first with English texts, then with
 * those of the language patch. The constructor fills both groups and ends with TranslateCaptions,
 * which leaves the groups in English when its section is missing. The chosen index is the result,
 * so both passes must list the entries in the same order.
 */
#include "dialogs/DlgPisteInserer.h"

#include "dialogs/uDialogueValide.h"
#include "shell/uTraduction.h"

TFPisteInserer::TFPisteInserer(TComponent* AOwner)
    : TForm(AOwner), TypeI(AddControl<TRadioGroup>(this, "Type", 12, 10, 130, 110)),
      Position(AddControl<TRadioGroup>(this, "Position", 152, 10, 130, 110)), BT_OK(new TButton(this)),
      BT_Annuler(new TButton(this)), BT_Aide(MakeHelpButton(this, 272, 136, 0, 1002))
{
    ShapeDialog(this, "Add a Track", 300, 172);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 132);
    TypeI->AddItem("Instrument");
    TypeI->AddItem("Percussions");
    TypeI->SetItemIndex(0);
    for (const char* place : {"First", "Last", "Before", "After"})
        Position->AddItem(place);
    Position->SetItemIndex(1);
    TranslateCaptions();
}

void TFPisteInserer::TranslateCaptions()
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    const PatchSection own("DLG300_TRACK_INFO_000");
    if (!own.Found())
        return;
    SetCaption(own.Item(1));
    TypeI->SetCaption(own.Item(2));
    // The choices of a radio group are its entries: they are rebuilt with their texts.
    TypeI->ClearItems();
    TypeI->AddItem(own.Item(3));
    TypeI->AddItem(Translate("Gene-Percussions"));
    TypeI->SetItemIndex(0);
    Position->SetCaption(own.Item(4));
    Position->ClearItems();
    for (int i = 5; i <= 8; ++i)
        Position->AddItem(own.Item(i));
    Position->SetItemIndex(1);
    // Accelerators go in before the captions are padded, so they are worked out on the bare texts.
    AddAccelerators({BT_OK, BT_Annuler, TypeI, Position});
    for (TRadioGroup* group : {TypeI, Position})
        group->SetCaption(" " + group->Caption() + " ");
}
