#pragma once

// What the markup fuzz programs share: reading a body into a paragraph, writing a tree back, and the rounds of
// reading back after which the markup must have settled.

#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

// A finding names the check and shows the two markups that should have been the same, bytes outside printable
// ASCII as \xNN.
inline void CheckSame(const std::string& first, const std::string& second, const char* check) {
    if (first == second)
        return;
    std::fprintf(stderr, "check: %s\n", check);
    for (const std::string* markup : {&first, &second}) {
        std::string shown;
        for (const unsigned char byte : *markup) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, byte >= 0x20 && byte < 0x7F ? "%c" : "\\x%02X", byte);
            shown += escaped;
        }
        std::fprintf(stderr, "markup: %s\n", shown.c_str());
    }
    std::abort();
}

inline std::string Write(const CResourceCatalog* keywords, CDocObject& root) {
    CByteBuffer output;
    CTexWriterState state(keywords);
    root.WriteLatex(output, state, nullptr, nullptr);
    return std::string(reinterpret_cast<const char*>(output.GetData()), output.GetLength());
}

inline std::unique_ptr<CObjectList> Read(const char* body, uint32_t length, uint16_t style,
                                         const CResourceCatalog* keywords, CStyleTable* styles = nullptr) {
    CTextScanner scanner(body, length, styles, keywords);
    auto paragraph = std::make_unique<CObjectList>(PARA, style);
    paragraph->ReadLatex(nullptr, style, scanner);
    return paragraph;
}

// Whether reading back what was written, and writing it again, comes to the same markup within the rounds allowed
// for an input of `size` bytes. Groups nested deeper than the reader follows are kept as markup; each round
// dissolves the outer ones, so a round reads up to LEVELS_PER_ROUND levels deeper. `inspect` sees every tree read.
template <class Inspect>
bool Settles(std::string written, uint16_t style, size_t size, const CResourceCatalog* keywords, Inspect inspect) {
    constexpr size_t SETTLING_ROUNDS = 8;
    constexpr size_t LEVELS_PER_ROUND = 128;
    const size_t rounds = SETTLING_ROUNDS + size / LEVELS_PER_ROUND;
    for (size_t round = 0; round < rounds; ++round) {
        std::unique_ptr<CObjectList> again =
            Read(written.data(), static_cast<uint32_t>(written.size()), style, keywords);
        inspect(*again);
        std::string next = Write(keywords, *again);
        if (next == written)
            return true;
        written = std::move(next);
    }
    return false;
}
