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

std::unique_ptr<cPartition> EntryFixture::CopyOfScore() const
{
    auto copy = std::make_unique<cPartition>();
    cPartition::CopyFrom(*CurrentScore, *copy);
    return copy;
}
