#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// What a command of the PDF tools (pdfinfo, pdftotext) writes to its standard output.
inline std::string PdfToolOutput(const std::string& command)
{
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>/dev/null").c_str(), "r"),
                                                     ::pclose);
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

// A field of a PDF file's information as pdfinfo reads it ("Pages", "Title"), without the spaces
// that align it; empty when the file or the field cannot be read.
inline std::string PdfInfoField(const std::string& path, const std::string& field)
{
    std::istringstream lines(PdfToolOutput("pdfinfo '" + path + "'"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            const std::size_t value = line.find_first_not_of(' ', field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return {};
}

// The number of pages of a PDF file as pdfinfo reads it; 0 when it cannot be read.
inline int PdfPageCount(const std::string& path)
{
    const std::string pages = PdfInfoField(path, "Pages");
    return pages.empty() ? 0 : std::stoi(pages);
}

// The text lines of one page (counted from 1) as pdftotext reads them, empty lines left out.
inline std::vector<std::string> PdfPageLines(const std::string& path, int page)
{
    const std::string number = std::to_string(page);
    std::istringstream text(PdfToolOutput("pdftotext -f " + number + " -l " + number + " '" + path + "' -"));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(text, line)) {
        // A page's text ends with a form feed.
        line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}
