/*
 * Builds the flat buttons' hook registry on its first use, with a message hook that drops
 * everything but mouse moves, and tests for an active window.
 */
#include "toolbars/TB97Cmn.h"

THookRegistry& TB97HookClients()
{
    static THookRegistry registry([](THookRegistry& registry, int Code, WPARAM, LPARAM LParam) {
        if (Code != HC_ACTION)
            return;
        const auto& message = *reinterpret_cast<const MSG*>(LParam);
        if (message.message == WM_MOUSEMOVE)
            registry.Dispatch(hcGetMessage, message.hwnd, message.wParam, message.lParam);
    });
    return registry;
}

bool ApplicationIsActive()
{
    return GetActiveWindow() != 0;
}
