// A window to look at: the audio kit's meter, level bars and sliders following a fake mixer. The
// speakers' peak meter swings on its own, the left channel slowly and the right one faster, and the
// bars and the meter follow it through the level connector; the sliders move the speakers' volume
// by mouse and keys. It stands at (100, 80) on the screen until it is closed. With the argument
// --still the peak meter holds its first values, for a screenshot that comes out the same every
// time.

#include "tests/forms/AudioControlsForm.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Toolkit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// Amplitudes of about -7 and -21 dB at rest, swinging between silence and full scale.
std::int32_t Swing(int Tick, double Period, double Rest)
{
    const double phase = std::sin(Tick * 2 * std::numbers::pi / Period);
    return std::int32_t(std::min(32767.0, Rest * (1 + 1.2 * phase * phase * phase)));
}

} // namespace

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    const bool still = argc > 1 && std::string(argv[1]) == "--still";
    TAudioControlsMixer fake;
    fake.Peak() = {14637, 2920};
    TAudioControlsForm* form = nullptr;
    Application->CreateForm(form);
    int tick = 0;
    auto* swing = new TTimer(form);
    swing->SetInterval(50);
    swing->SetEnabled(!still);
    swing->OnTimer = [&](TObject*) {
        ++tick;
        fake.Peak() = {Swing(tick, 80, 14637), Swing(tick, 23, 2920)};
    };
    form->Show();
    Application->Run();
    Application->DestroyComponents();
    FinalizeToolkit();
    return 0;
}
