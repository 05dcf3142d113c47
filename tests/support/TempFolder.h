#pragma once

#include <string>
#include <string_view>

// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// the object goes. Path() ends with '/', like the layer's other folders.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The path of name inside the folder.
    std::string File(std::string_view name) const { return path_ + std::string(name); }

private:
    std::string path_;
};

// Writes bytes to path as they are (no conversion, no line-end change), for preparing fixtures.
void WriteTestFile(const std::string& path, std::string_view bytes);
// The file's bytes as they are; empty when it cannot be read.
std::string ReadTestFile(const std::string& path);
