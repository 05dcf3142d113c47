#pragma once

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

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

// The number of pages of a PDF file as pdfinfo reads it; 0 when it cannot be read.
inline int PdfPageCount(const std::string& path)
{
    std::istringstream lines(PdfToolOutput("pdfinfo '" + path + "'"));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("Pages:", 0) == 0)
            return std::stoi(line.substr(6));
    return 0;
}
