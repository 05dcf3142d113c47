#pragma once

// The base of the file components (a chain element that reads or writes one kind of audio file),
// what the kit knows of such a class without an instance of it, and two registries: the file
// classes by priority, and the procedures that load and store a class from a stream.

#include "audio/MMDSPObj.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

// What a file class tells of one file.
enum TMMFileKind
{
    fkNone = 0,
    fkWave = 1
};

struct TMMFileInfo
{
    TMMFileKind Kind = fkNone;
    int LengthMs = 0;
    // The file's name without its folder.
    std::string Title;
};

// The operations a file class answers without an instance: each class has its own static ones,
// gathered by FileClassOf.
struct TMMFileClass
{
    std::string Name;
    bool (*IsFileClass)();
    bool (*IsValidFile)(const std::string& FileName);
    bool (*GetFileInfo)(const std::string& FileName, TMMFileInfo& Info);
    std::string (*GetFilter)();
    std::string (*GetFileMask)();
};

template <class T> const TMMFileClass& FileClassOf()
{
    static const TMMFileClass fileClass{T::ClassName(),  &T::IsFileClass, &T::IsValidFile,
                                        &T::GetFileInfo, &T::GetFilter,   &T::GetFileMask};
    return fileClass;
}

class TMMCustomFile : public TMMDSPComponent
{
public:
    using TMMDSPComponent::TMMDSPComponent;

    static std::string ClassName() { return "TMMCustomFile"; }
    static bool IsFileClass() { return false; }
    static bool IsValidFile(const std::string&) { return false; }
    static bool GetFileInfo(const std::string&, TMMFileInfo&) { return false; }
    static std::string GetFilter() { return {}; }
    static std::string GetFileMask() { return {}; }

    virtual int GetBlockAlign() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual int GetLengthMs() const = 0;
    virtual std::string GetFileName() const = 0;
    virtual void SetFileName(const std::string& Value) = 0;
    // Disabling stops reading and writing, not the notifications.
    virtual bool GetEnabled() const { return enabled; }
    virtual void SetEnabled(bool Value) { enabled = Value; }
    virtual int GetPosition() const = 0;
    virtual void SetPosition(int Value) = 0;
    virtual int GetPositionMs() const = 0;
    virtual void SetPositionMs(int Value) = 0;
    // The component format's rate and channel count, 0 without one.
    virtual int GetSampleRate() const;
    virtual int GetChannels() const;

    // Before the component follows a change of its file, and after it.
    TNotifyEvent OnChange, OnChanged;

protected:
    virtual void DoChange();

private:
    bool enabled = true;
};

// Entered by ascending priority; equal priorities keep their registration order, and a class
// entered before is not entered again.
void RegisterFileClass(const TMMFileClass& FileClass, unsigned Priority);
void FreeFileClasses();
// The classes entered, in their order.
std::vector<const TMMFileClass*> RegisteredFileClasses();

using TMMStreamLoadProc = void (*)(TObject& Object, std::istream& Stream);
using TMMStreamStoreProc = void (*)(const TObject& Object, std::ostream& Stream);

struct TMMStreamProcs
{
    std::string ClassName;
    TMMStreamLoadProc Load;
    TMMStreamStoreProc Store;
};

// Kept sorted by class name; a class entered before keeps its procedures.
void RegisterStreamProcs(TMMStreamLoadProc Load, TMMStreamStoreProc Store, const std::string& ClassName);
void FreeStreamProcs();
// None for a class not entered.
const TMMStreamProcs* FindStreamProcs(const std::string& ClassName);
