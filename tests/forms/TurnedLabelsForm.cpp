// A window to look at: labels whose text is turned by 0, 45, 90, 180 and 270 degrees, in the
// raised and shadowed styles, and one whose characters run along an arc. Each label's edge shows
// the box AutoSize gave it. It stands at (100, 80) on the screen until it is closed.

#include "platform/ui/Forms.h"
#include "platform/ui/Toolkit.h"
#include "widgets/RzLabel.h"

#include <string>

namespace {

TRzLabel* AddLabel(TForm* form, int left, int top, int angle, TTextStyle style)
{
    auto* label = new TRzLabel(form);
    label->SetParent(form);
    label->SetLeft(left);
    label->SetTop(top);
    label->Font().SetName("Arial");
    label->Font().SetSize(12);
    label->SetBorderOuter(fsFlat);
    label->SetColor(clWhite);
    label->SetTextStyle(style);
    label->SetAngle(angle);
    label->SetCaption("Volume " + std::to_string(angle));
    return label;
}

} // namespace

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetBounds(100, 80, 520, 300);
    form->SetCaption("Turned labels");
    const int angles[] = {0, 45, 90, 180, 270};
    for (int i = 0; i < 5; ++i) {
        AddLabel(form, 10 + i * 100, 10, angles[i], tsRaised);
        AddLabel(form, 10 + i * 100, 150, angles[i], tsShadow);
    }
    auto* arc = new TRzLabel(form);
    arc->SetParent(form);
    arc->SetAutoSize(false);
    arc->SetBounds(10, 240, 200, 100);
    arc->SetRotation(roCurve);
    arc->SetAngle(60);
    arc->SetCenterPoint(cpLowerCenter);
    arc->Font().SetName("Arial");
    arc->Font().SetSize(12);
    arc->SetCaption("Along the arc");
    form->SetHeight(350);
    form->Show();
    Application->Run();
    Application->DestroyComponents();
    FinalizeToolkit();
    return 0;
}
