/*
 * Prepares and clears the state around each entry test and answers modal message boxes in place of
 * a user.
 */
#include "EntryFixture.h"

#include "shell/DlgMyMsg.h"

#include <utility>

void EntryFixture::SetUp()
{
    CursorFixture::SetUp();
    Config->AutoBackup = false;
}

void EntryFixture::TearDown()
{
    // The responder captures this, so it must not outlive the fixture.
    SetModalResponder(nullptr);
    CursorFixture::TearDown();
}

void EntryFixture::RecordMessageBoxes(std::function<TModalResult(std::size_t)> answer)
{
    SetModalResponder([this, answer = std::move(answer)](TForm& form) {
        const auto* box = dynamic_cast<TFMyMsg*>(&form);
        if (!box) {
            ADD_FAILURE() << "only message boxes expected";
            return mrCancel;
        }
        // Taken before the push, so the first box passes 0.
        const std::size_t before = Messages.size();
        Messages.push_back(box->Caption() + ": " + box->Texte->Caption());
        return answer(before);
    });
}
