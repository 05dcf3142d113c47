#pragma once

#include <functional>
#include <string>
#include <vector>

// Starting programs outside this one (the system's volume control, the update tool, the browser).

// Starts the program at path with the arguments and returns at once, without waiting for it to end;
// it is reaped in the background when it does end. False when path is no executable file or it
// could not be started.
bool StartProgram(const std::string& path, const std::vector<std::string>& arguments);

// True when the address's scheme is http, https or mailto, in any letter case: what a browser or a
// mail program shows. The desktop would open anything else too, a local file or a program's own
// scheme, and addresses may come from the network.
bool IsWebAddress(const std::string& url);

// Opens the address in the desktop's web browser through xdg-open; false when it is no web address
// (IsWebAddress), or xdg-open is not on the PATH or could not be started.
bool OpenUrl(const std::string& url);

// For tests: while set, OpenUrl hands each web address to the hook and returns its answer instead of
// starting the browser. An empty hook restores the browser.
using TUrlOpenerHook = std::function<bool(const std::string& url)>;
void SetUrlOpenerHook(TUrlOpenerHook hook);

// The desktop's volume controls this layer knows, in the order they are tried.
inline constexpr const char* VolumeControls[] = {"pavucontrol", "pavucontrol-qt", "xfce4-mixer", "kmix"};

// Starts the first of VolumeControls found on the PATH; false when none is there or it could not be
// started.
bool StartVolumeControl();
