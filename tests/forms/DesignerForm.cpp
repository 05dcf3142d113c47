// A window to look at: the audio controls' window as a form designer shows it, its designer drawing
// which component feeds which (the connector its bars and meter, each mixer control the slider or
// connector that follows it), the components without bounds as icons down its right side, and the
// designer's settings window beside it. It stands at (100, 80) on the screen until it is closed.

#include "audio/MMDesignForm.h"
#include "platform/ui/Toolkit.h"
#include "tests/forms/AudioControlsForm.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

// The connector feeds the target in one of its places.
void RegisterTarget(const std::string& Property, TMMCustomLevelConnector::TTargetSlot Slot,
                    TMMConnectionKind::TClassTest IsTarget)
{
    RegisterConnectionKind({cdOutput,
                            "Levels",
                            IsA<TMMCustomLevelConnector>,
                            Property,
                            [Slot](const TComponent& Holder) -> const TComponent* {
                                TMMLevelTarget* target =
                                    static_cast<const TMMCustomLevelConnector&>(Holder).Target(Slot);
                                return target ? &target->TargetComponent() : nullptr;
                            },
                            std::move(IsTarget),
                            {}});
}

// The holder follows the mixer control its Control names.
template <class Holder> void RegisterControl()
{
    RegisterConnectionKind({cdInput,
                            "Controls",
                            IsA<TMMCustomMixerControl>,
                            "Control",
                            [](const TComponent& holder) -> const TComponent* {
                                return static_cast<const Holder&>(holder).Control();
                            },
                            IsA<Holder>,
                            {}});
}

} // namespace

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    RegisterTarget("Level1", TMMCustomLevelConnector::tsLevel1, IsA<TMMCustomLevel>);
    RegisterTarget("Level2", TMMCustomLevelConnector::tsLevel2, IsA<TMMCustomLevel>);
    RegisterTarget("Meter1", TMMCustomLevelConnector::tsMeter1, IsA<TMMCustomMeter>);
    RegisterControl<TMMCustomMixerSlider>();
    RegisterControl<TMMMixerConnector>();

    TAudioControlsMixer fake;
    fake.Peak() = {14637, 2920};
    TAudioControlsForm* form = nullptr;
    Application->CreateForm(form);
    int top = 6;
    for (TMMComponent* icon : std::initializer_list<TMMComponent*>{
             form->Device, form->Speakers, form->Volume, form->Peak, form->Connector, form->Designer}) {
        icon->SetDesignPosition({455, top});
        top += 38;
    }
    form->Show();
    form->Designer->SetDesigning(true);

    TMMDesignerForm settings(*form->Designer);
    settings.SetBounds(form->FrameBounds().Right + 10, form->Top(), settings.Width(), settings.Height());
    settings.Show();
    Application->Run();
    Application->DestroyComponents();
    FinalizeToolkit();
    return 0;
}
