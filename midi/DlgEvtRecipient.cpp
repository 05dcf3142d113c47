#include "midi/DlgEvtRecipient.h"

#include "midi/uMidi.h"
#include "midi/uMxMidiDef.h"
#include "score/Variables.h"

TFEvtRecipient* FEvtRecipient = nullptr;

TFEvtRecipient::TFEvtRecipient(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Fen\u00EAtre d'\u00E9v\u00E8nements");
    SetFormStyle(fsStayOnTop);
    for (const UINT message : {MM_MIDIOUT_MORE, MM_MIDIOUT_DONE, MM_MIM_DATA})
        SetMessageHandler(message, [this](TMessage& Message) { WndProc(Message); });
    FEvtRecipient = this;
}

TFEvtRecipient::~TFEvtRecipient()
{
    if (FEvtRecipient == this)
        FEvtRecipient = nullptr;
}

void TFEvtRecipient::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case MM_MIDIOUT_MORE:
        if (Midi && Midi->FilePreview)
            Midi->Piles[1]->SendEvents(250);
        break;
    case MM_MIDIOUT_DONE:
        if (Midi && !Midi->Playing) {
            // The message may be older than a preview started since: stop only when the port that
            // sent it still has nothing left to play.
            if (MidiOutPending(int32_t(Message.WParam)) == 0)
                Midi->StopPlayback();
            return;
        }
        break;
    case MM_MIM_DATA:
        // Only the engine opens input ports, so without it no input is waiting.
        if (Midi)
            Midi->PileIn.Drain();
        break;
    default:
        break;
    }
    DefaultHandler(Message);
}
