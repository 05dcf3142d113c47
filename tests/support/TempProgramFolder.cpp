/*
 * Redirects the program folder, and restores it before the base class deletes the temporary one.
 */
#include "tests/support/TempProgramFolder.h"

#include "platform/os/Paths.h"

TempProgramFolder::TempProgramFolder() : saved_(ProgramFolder())
{
    SetProgramFolder(Path());
}

TempProgramFolder::~TempProgramFolder()
{
    SetProgramFolder(saved_);
}
