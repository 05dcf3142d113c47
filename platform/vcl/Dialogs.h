#pragma once

#include "platform/vcl/Classes.h"

#include <functional>
#include <string>

// The save-file chooser: the caller sets the filter ("Description|*.ext|..."), the folder it opens in
// and the proposed name, and reads the chosen name back after Execute.
class TSaveDialog : public TComponent
{
public:
    explicit TSaveDialog(TComponent* AOwner);

    std::string Filter;
    std::string InitialDir;
    std::string FileName;

    // Shows the chooser; true when a file was chosen (FileName then holds its full path).
    bool Execute();
};

// While set, Execute asks the responder instead of the user, so that tests can answer the chooser:
// it may change FileName and returns whether a file was chosen. An empty responder restores the user.
using TSaveDialogResponder = std::function<bool(TSaveDialog& Dialog)>;
void SetSaveDialogResponder(TSaveDialogResponder Responder);
