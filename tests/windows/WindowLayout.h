#pragma once

#include "platform/ui/Forms.h"
#include "tests/score/EntryFixture.h"
#include "tests/support/CaseName.h"

#include <functional>
#include <gtest/gtest.h>

// A window of the program, made with the application as its owner, as its command makes it.
struct TWindowCase
{
    const char* Name;
    std::function<TForm*()> Create;
};

template <class Form> TWindowCase Window(const char* name)
{
    return {name, [] { return new Form(Application); }};
}

// Each window opens on the first beat of a three-bar score.
class WindowLayoutTest : public EntryFixture, public testing::WithParamInterface<TWindowCase>
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(3, 1);
        FillCell(1, 1, {0, 0, 0, 0});
        PlaceCursor(1, 1, 1);
        Config->EcouterDiagramme = false;
    }
};

// The case's name, for gtest.
inline std::string WindowCaseName(const testing::TestParamInfo<TWindowCase>& info)
{
    return CaseName(info.param.Name);
}
