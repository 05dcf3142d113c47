// A window to look at: a form at (100, 80) with a toolbar in its top dock and another floating in
// its frame at (420, 120), to resize by the frame's edges and watch the outline, and to
// double-click the docked toolbar's grip to float it. The floating one stays shown while another
// program is active, as most of the main window's toolbars do, its caption then drawn inactive.
// With the argument --gradient the captions are drawn as a desktop with gradient captions has them.

#include "platform/ui/Forms.h"
#include "platform/ui/SystemSettings.h"
#include "platform/ui/Toolkit.h"
#include "toolbars/TB2Dock.h"
#include "toolbars/TB2Toolbar.h"

#include <string_view>

namespace {
TTBToolbar* NewToolbar(TForm& form, const char* caption, int width)
{
    auto* toolbar = new TTBToolbar(&form);
    toolbar->SetCaption(caption);
    auto* content = new TControl(&form);
    content->SetBounds(0, 0, width, 22);
    // A control on a toolbar stands among its items.
    content->SetParent(toolbar);
    return toolbar;
}
} // namespace

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    if (argc > 1 && std::string_view(argv[1]) == "--gradient")
        SystemSettings().GradientCaptions = true;
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetBounds(100, 80, 300, 200);
    auto* dock = new TTBDock(form);
    dock->SetParent(form);
    NewToolbar(*form, "Docked", 120)->SetCurrentDock(dock);
    form->Show();
    TTBToolbar* floating = NewToolbar(*form, "Floating", 100);
    floating->SetParent(form);
    floating->SetHideWhenInactive(false);
    floating->SetFloatPoint(Point(420, 120));
    floating->SetFloating(true);
    Application->Run();
    Application->DestroyComponents();
    FinalizeToolkit();
}
