#pragma once

#include "tests/support/TempFolder.h"

#include <string>

// A fresh temporary folder that stands in as the program folder while the object lives; the
// previous program folder comes back when it goes, so later tests never see a deleted folder.
class TempProgramFolder : public TempFolder
{
public:
    TempProgramFolder();
    ~TempProgramFolder();

private:
    std::string saved_;
};
