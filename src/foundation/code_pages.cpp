#include "foundation/code_pages.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <string>
#include <system_error>
#include <vector>

namespace {

const int kWindows1252 = 1252;
const char16_t kReplacement = 0xFFFD;

// windows-1252 differs from Latin-1 only in 0x80-0x9F; its five unassigned bytes map to the same code points.
const char16_t k1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t From1252(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? k1252High[byte - 0x80] : byte;
}

// iconv's name of a code page number.
std::string IconvName(int codePage) {
    if (codePage == 65001)
        return "UTF-8";
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    if (codePage == 20127)
        return "ASCII";
    return "CP" + std::to_string(codePage);
}

// A conversion descriptor from a code page to UTF-16LE, closed when it goes out of scope.
class CIconv {
public:
    explicit CIconv(int codePage) : m_handle(iconv_open("UTF-16LE", IconvName(codePage).c_str())) {}
    ~CIconv() {
        if (IsOpen())
            iconv_close(m_handle);
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;
    bool IsOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_handle; }

private:
    iconv_t m_handle;
};

// Converts through iconv; a byte that does not convert becomes U+FFFD and the conversion goes on behind it.
bool ConvertWithIconv(const char* bytes, size_t count, int codePage, std::u16string& units) {
    CIconv converter(codePage);
    if (!converter.IsOpen())
        return false;
    char* in = const_cast<char*>(bytes);
    size_t inLeft = count;
    std::vector<char> out(count * 4 + 4);
    while (inLeft > 0) {
        char* outPtr = out.data();
        size_t outLeft = out.size();
        const size_t result = iconv(converter.Get(), &in, &inLeft, &outPtr, &outLeft);
        for (const char* p = out.data(); p + 1 < outPtr; p += 2)
            units += static_cast<char16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            units += kReplacement;
            ++in;
            --inLeft;
        }
    }
    return true;
}

// The windows-1252 byte of a character; 0 when it has none (NUL itself is handled by the caller).
unsigned char To1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i) {
        if (k1252High[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

// A conversion descriptor from UTF-16LE to a code page, closed when it goes out of scope.
class CIconvFromWide {
public:
    explicit CIconvFromWide(int codePage) : m_handle(iconv_open(IconvName(codePage).c_str(), "UTF-16LE")) {}
    ~CIconvFromWide() {
        if (IsOpen())
            iconv_close(m_handle);
    }
    CIconvFromWide(const CIconvFromWide&) = delete;
    CIconvFromWide& operator=(const CIconvFromWide&) = delete;
    bool IsOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_handle; }

private:
    iconv_t m_handle;
};

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

int GetAnsiCodePage() {
    return kWindows1252;
}

int AnsiToWide(const char* bytes, int count, char16_t* units, int size, int codePage) {
    if (!bytes || count == 0 || count < -1 || size < 0 || (size > 0 && !units))
        return 0;
    if (codePage < 0)
        codePage = GetAnsiCodePage();
    const size_t length = count == -1 ? std::strlen(bytes) + 1 : static_cast<size_t>(count);

    std::u16string converted;
    if (codePage == kWindows1252) {
        converted.reserve(length);
        for (size_t i = 0; i < length; ++i)
            converted += From1252(static_cast<unsigned char>(bytes[i]));
    } else if (!ConvertWithIconv(bytes, length, codePage, converted)) {
        return 0;
    }
    if (size == 0)
        return static_cast<int>(converted.size());
    if (converted.size() > static_cast<size_t>(size))
        return 0; // like the platform call: a short destination is a failure, not a silent cut
    std::memcpy(units, converted.data(), converted.size() * sizeof(char16_t));
    return static_cast<int>(converted.size());
}

bool WideToAnsi(const char16_t* units, int count, std::string& bytes, int codePage) {
    bytes.clear();
    if (codePage < 0)
        codePage = GetAnsiCodePage();
    if (!units || count <= 0)
        return true;
    if (codePage == kWindows1252) {
        for (int i = 0; i < count; ++i) {
            const unsigned char byte = To1252(units[i]);
            bytes += byte || units[i] == 0 ? static_cast<char>(byte) : '?';
            if (IsHighSurrogate(units[i]) && i + 1 < count && IsLowSurrogate(units[i + 1]))
                ++i;
        }
        return true;
    }
    CIconvFromWide converter(codePage);
    if (!converter.IsOpen())
        return false;
    // One character (a surrogate pair whole) at a time, so that one the code page lacks becomes a single "?".
    for (int i = 0; i < count; ++i) {
        const int width = IsHighSurrogate(units[i]) && i + 1 < count && IsLowSurrogate(units[i + 1]) ? 2 : 1;
        char input[4];
        for (int k = 0; k < width; ++k) {
            input[2 * k] = static_cast<char>(units[i + k] & 0xFF);
            input[2 * k + 1] = static_cast<char>(units[i + k] >> 8);
        }
        char output[16];
        char* in = input;
        char* out = output;
        size_t inLeft = 2 * static_cast<size_t>(width), outLeft = sizeof output;
        if (iconv(converter.Get(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1))
            bytes += '?';
        else
            bytes.append(output, static_cast<size_t>(out - output));
        iconv(converter.Get(), nullptr, nullptr, nullptr, nullptr);
        i += width - 1;
    }
    return true;
}

bool IsLeadByte(unsigned char byte, int codePage) {
    if (codePage < 0)
        codePage = GetAnsiCodePage();
    if (codePage == kWindows1252 || byte < 0x80)
        return false;
    // A lead byte alone is an incomplete character.
    CIconv converter(codePage);
    if (!converter.IsOpen())
        return false;
    char input[1] = {static_cast<char>(byte)};
    char output[8];
    char* in = input;
    char* out = output;
    size_t inLeft = 1, outLeft = sizeof output;
    return iconv(converter.Get(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) && errno == EINVAL;
}

CCharString SystemErrorText(int code) {
    if (code == 0)
        code = errno;
    if (code == 0)
        return CCharString();
    return CCharString(std::generic_category().message(code).c_str());
}
