#pragma once

#include "platform/os/FileBytes.h"

#include <string>
#include <utility>

// Counts the whole-file reads and writes of one file while it lives.
class FilePasses
{
public:
    explicit FilePasses(std::string path) : path_(std::move(path))
    {
        SetFileStepObserver([this](FileStep step, std::string_view file) {
            if (file == path_)
                ++(step == FileStep::Read ? Reads : Writes);
        });
    }
    ~FilePasses() { SetFileStepObserver(nullptr); }
    FilePasses(const FilePasses&) = delete;
    FilePasses& operator=(const FilePasses&) = delete;

    int Reads = 0;
    int Writes = 0;

private:
    std::string path_;
};
