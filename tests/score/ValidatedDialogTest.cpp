#include "dialogs/DlgMesureAllerA.h"
#include "dialogs/DlgMesureColler.h"
#include "dialogs/DlgMesureCouper.h"
#include "platform/ui/Forms.h"
#include "shell/DlgMyMsg.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What a validated dialog shows and how it is answered with a refused entry.
struct DialogCase
{
    const char* Name;
    std::function<std::unique_ptr<TValidatedForm>()> Make;
    std::function<TEdit*(TValidatedForm&)> First;
    std::function<TButton*(TValidatedForm&)> Ok;
    // Where the focus is on opening: the first edit, unless the dialog names another control.
    std::function<TWinControl*(TValidatedForm&)> Focus = {};
};

template <class Dialog> Dialog& As(TValidatedForm& form)
{
    return dynamic_cast<Dialog&>(form);
}

// Each dialog opens with the focus on its first edit (the paste dialog on its Yes button, as it asks a
// question), and an OK on "0" refuses that close only.
TEST(ValidatedDialogTest, RefusedEntryKeepsTheDialogOpenOnceWithTheFocusOnItsFirstInput)
{
    const DialogCase cases[] = {
        {"go to bar",
         [] {
             auto dialog = std::make_unique<TFMesureAllerA>(nullptr);
             dialog->BarCount = 4;
             return dialog;
         },
         [](TValidatedForm& f) { return As<TFMesureAllerA>(f).NumBar; },
         [](TValidatedForm& f) { return As<TFMesureAllerA>(f).Button1; }},
        {"paste", [] { return std::make_unique<TFMesureColler>(nullptr); },
         [](TValidatedForm& f) { return As<TFMesureColler>(f).NbPasting; },
         [](TValidatedForm& f) { return As<TFMesureColler>(f).BT_Oui; },
         [](TValidatedForm& f) { return As<TFMesureColler>(f).BT_Oui; }},
        {"cut",
         [] {
             auto dialog = std::make_unique<TFMesureCouper>(nullptr);
             dialog->BarCount = 4;
             dialog->MesFin->SetText("2");
             return dialog;
         },
         [](TValidatedForm& f) { return As<TFMesureCouper>(f).MesDeb; },
         [](TValidatedForm& f) { return As<TFMesureCouper>(f).BT_OK; }},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TValidatedForm> dialog = c.Make();
        TEdit* first = c.First(*dialog);
        TWinControl* focused = nullptr;
        int refusals = 0;
        SetModalResponder([&](TForm& form) {
            if (&form != dialog.get()) {
                ++refusals; // the invalid-input message
                EXPECT_NE(dynamic_cast<TFMyMsg*>(&form), nullptr);
                return mrOk;
            }
            focused = dialog->ActiveControl();
            first->SetText("0");
            TButton* ok = c.Ok(*dialog);
            ok->Click();
            return ok->ModalResult();
        });
        EXPECT_EQ(dialog->ShowModal(), mrNone);
        SetModalResponder({});
        EXPECT_EQ(focused, c.Focus ? c.Focus(*dialog) : first);
        EXPECT_EQ(refusals, 1);
        EXPECT_TRUE(dialog->CloseQuery());
    }
}

} // namespace
