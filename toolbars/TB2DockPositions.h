#pragma once

#include "toolbars/TB2Dock.h"

#include <string>

class TMemIniFile;

// Where the dockable windows of a form were left: each one owned by the form keeps, under its name,
// whether it is visible, the dock it stands in (by the dock's name), its row and place there, and
// where its frame stands when it floats, plus keys of its own. Saving and loading go through the
// callbacks, key by key, so that the store may be anything; the INI variants store each window in
// the section named prefix + the window's name.
//
// Loading takes a window's section only when it carries this layout's revision, leaves a window
// where it is when its section names no dock it may stand in, and holds the form's docks until
// every window is placed, so each lays out once. Values out of any sensible range (edited by hand,
// or damaged) are brought into it rather than trusted.
//
// Both stop at a window without a name, and saving at a window docked in an unnamed dock that lets
// its windows be dragged, raising std::runtime_error; what was written before stays written.
void SaveToolbarPositions(const TComponent& Form, TPositionWriteIntProc WriteIntProc,
                          TPositionWriteStringProc WriteStringProc, void* ExtraData);
void LoadToolbarPositions(const TComponent& Form, TPositionReadIntProc ReadIntProc,
                          TPositionReadStringProc ReadStringProc, void* ExtraData);

// The data the INI callbacks are given: the open file and the prefix of the sections' names.
struct TIniReadWriteData
{
    TMemIniFile* IniFile;
    std::string SectionNamePrefix;
};

int IniReadInteger(const std::string& ToolbarName, const std::string& Key, int Default, void* ExtraData);
void IniReadString(const std::string& ToolbarName, const std::string& Key, const std::string& Default,
                   std::string& Value, void* ExtraData);
void IniWriteInteger(const std::string& ToolbarName, const std::string& Key, int Value, void* ExtraData);
void IniWriteString(const std::string& ToolbarName, const std::string& Key, const std::string& Value,
                    void* ExtraData);

// Reads the file once, or reads it and writes it back once (also when saving stopped at an error,
// with what was written until then).
void SaveToolbarPositionsToIni(const TComponent& Form, const std::string& IniFileName,
                               const std::string& SectionNamePrefix);
void LoadToolbarPositionsFromIni(const TComponent& Form, const std::string& IniFileName,
                                 const std::string& SectionNamePrefix);
