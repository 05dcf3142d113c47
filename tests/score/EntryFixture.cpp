#include "EntryFixture.h"

void EntryFixture::SetUp()
{
    CursorFixture::SetUp();
    Config->AutoBackup = false;
}

void EntryFixture::TearDown()
{
    SetModalResponder(nullptr);
    CursorFixture::TearDown();
}
