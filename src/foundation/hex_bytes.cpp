/*
 * Converts between raw bytes and hexadecimal text, two digits to a byte, high half first. Encoding
 * goes byte by byte through ByteToHex and decoding pair by pair through HexPairToByte;
 * HexDigitValue stands apart as the conversion that checks its character.
 */
#include "foundation/hex_bytes.h"

namespace {

int DigitOf(char c) {
    // Clearing bit 0x20 folds a lower-case letter to upper case: 'f' (102) becomes 'F' (70), and
    // 70 - 55 gives 15.
    return c < 'A' ? c - '0' : (c & ~0x20) - 55;
}

} // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

unsigned char HexPairToByte(char high, char low) {
    return static_cast<unsigned char>(DigitOf(high) * 16 + DigitOf(low));
}

CCharString ByteToHex(unsigned char byte) {
    static const char kDigits[] = "0123456789ABCDEF";
    const char pair[2] = {kDigits[byte >> 4], kDigits[byte & 15]};
    return CCharString(pair, 2);
}

CCharString BytesToHex(const CCharString& bytes) {
    CCharString text;
    char* out = text.GetBuffer(bytes.GetLength() * 2);
    for (int i = 0; i < bytes.GetLength(); ++i) {
        const CCharString pair = ByteToHex(static_cast<unsigned char>(bytes[i]));
        *out++ = pair[0];
        *out++ = pair[1];
    }
    text.ReleaseBuffer(bytes.GetLength() * 2);
    return text;
}

CCharString HexToBytes(const CCharString& text) {
    const int count = text.GetLength() / 2;
    CCharString bytes;
    char* out = bytes.GetBuffer(count);
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<char>(HexPairToByte(text[2 * i], text[2 * i + 1]));
    bytes.ReleaseBuffer(count);
    return bytes;
}
