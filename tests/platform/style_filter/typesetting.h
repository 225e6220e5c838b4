#pragma once

#include "filter_writing.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

// Whether pdflatex is there to typeset with.
inline bool CanTypeset() {
    return std::system("command -v pdflatex > /dev/null 2>&1") == 0;
}

// The pages pdflatex makes of "<name>.tex" in the folder; -1 when it fails or takes longer than two minutes.
inline int TypesetPages(const std::string& folder, const std::string& name) {
    const std::string command = "cd '" + folder +
                                "' && timeout 120 pdflatex -interaction=nonstopmode -halt-on-error '" + name +
                                ".tex' < /dev/null > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return -1;
    const std::string log = FileBytes(folder + "/" + name + ".log");
    std::smatch found;
    if (!std::regex_search(log, found, std::regex(R"(Output written on \S+ \((\d+) pages?)")))
        return -1;
    return std::stoi(found[1].str());
}

// A PNG of one colour, width by height pixels, written with zlib's deflate.
inline void AppendChunk(std::string& png, const char* type, const std::string& data) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        png += static_cast<char>((length >> shift) & 0xFF);
    const std::string typed = std::string(type) + data;
    png += typed;
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        png += static_cast<char>((crc >> shift) & 0xFF);
}

// `rgb` the colour's three bytes.
inline std::string SolidPng(int width, int height, const std::string& rgb) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    for (const int value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>((value >> shift) & 0xFF);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    AppendChunk(png, "IHDR", header);
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows += '\0';
        for (int x = 0; x < width; ++x)
            rows += rgb;
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    packed.resize(size);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", "");
    return png;
}

inline std::string RedPng(int width, int height) {
    return SolidPng(width, height, std::string("\xFF\x00\x00", 3));
}

inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The width and height in pixels of each image in a PDF, as pdfimages lists them (a header of two lines, then one
// line per image: page, number, type, width, height).
inline std::vector<std::pair<int, int>> PdfImageSizes(const std::string& pdf) {
    const std::string images = CommandOutput("pdfimages -list '" + pdf + "'");
    std::vector<std::pair<int, int>> sizes;
    int line = 0;
    for (size_t at = 0, end; (end = images.find('\n', at)) != std::string::npos; at = end + 1, ++line) {
        int width = 0, height = 0;
        if (line >= 2 && std::sscanf(images.c_str() + at, "%*d %*d %*s %d %d", &width, &height) == 2)
            sizes.emplace_back(width, height);
    }
    return sizes;
}

// Whether pdflatex and the poppler tools that read its results are installed.
inline bool CanTypesetAndReadPdf() {
    return CanTypeset() && std::system("command -v pdfimages > /dev/null && command -v pdftotext > /dev/null") == 0;
}
