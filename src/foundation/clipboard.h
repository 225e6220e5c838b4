#pragma once

#include <cstdint>
#include <string>

class CAppServices;
class CByteBuffer;
class CMessageService;

// The system clipboard as the core sees it: the program's own format (the copy buffer of paragraph records),
// Unicode text and plain text, and whether pictures are there. The application implements it over the platform's
// clipboard (the own format becomes a MIME type of ours beside text/plain) and hands it out (CAppServices::
// GetClipboard); tests use one in memory.
// What it hands over was written by any program: readers check lengths and never trust its contents.
class CClipboard {
public:
    // Format numbers of the three text formats.
    enum : int { FORMAT_OWN = 1, FORMAT_TEXT = 2, FORMAT_UNICODE = 12 };
    // Bits of the ten known formats, in this order.
    enum : uint32_t {
        MASK_OWN = 0x1,
        MASK_TEXT = 0x2,
        MASK_OEM_TEXT = 0x4,
        MASK_ENHANCED_METAFILE = 0x8,
        MASK_ENHANCED_METAFILE_DISPLAY = 0x10,
        MASK_METAFILE_PICTURE = 0x20,
        MASK_BITMAP = 0x40,
        MASK_DEVICE_BITMAP = 0x80,
        MASK_DEVICE_BITMAP_V5 = 0x100,
        MASK_UNICODE = 0x200,
        MASK_ALL = 0x3FF,
        MASK_PICTURES = 0x1F8,
    };
    // The picture forms: a drawing, and a bitmap of another program or of a device.
    enum : int { FORM_METAFILE_PICTURE = 5, FORM_BITMAP = 6, FORM_DIB = 7 };
    // What BestAvailableKind answers.
    enum : int { KIND_NOTHING = 0, KIND_PICTURE = 1, KIND_TEXT = 2, KIND_OWN = 3 };

    // The most text a paste takes, in bytes of the program's text; Unicode text is refused from this many bytes on.
    static constexpr uint32_t MAX_PASTE_TEXT = 66558;
    static constexpr uint32_t UNICODE_REFUSED_FROM = 132094;
    // The only mode of PutText.
    enum : int { PUT_OWN_AND_TEXT = 1 };

    CClipboard() = default;
    CClipboard(const CClipboard&) = delete;
    CClipboard& operator=(const CClipboard&) = delete;
    virtual ~CClipboard() = default;

    // False when another program holds the clipboard.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    void CloseIfOpen() {
        if (IsOpen())
            Close();
    }
    // Replaces what the clipboard holds by the first `length` bytes of the buffer, in the own format and as plain
    // text. False when the clipboard is not open or refuses.
    virtual bool PutMaterial(const CByteBuffer& buffer, uint32_t length) = 0;
    // The text of one of the three text formats into the buffer (replacing its contents): the own format and plain
    // text as bytes, Unicode text as 16-bit units in the machine's order. With `widen` plain text comes as 16-bit
    // units too. False when the format is not there.
    virtual bool ReadText(int format, CByteBuffer& buffer, bool widen) = 0;
    // The MASK_ bits of the formats the clipboard holds.
    virtual uint32_t AvailableFormats() = 0;
    // The bytes of a picture form as a file holds them: FORM_METAFILE_PICTURE an SVG drawing, the bitmaps a PNG
    // picture. False when the form is not there or the clipboard holds no pictures.
    virtual bool ReadPicture(int form, std::string& bytes);

    bool IsFormatAvailable(int format);
    // Puts the buffer's bytes from the start offset on, in the own format and as plain text, opening the clipboard
    // when needed; the caller closes it. False when nothing was put.
    bool PutText(const CByteBuffer& buffer, int mode, uint32_t start);
    // The clipboard's text into the buffer, opening the clipboard when needed (the caller closes it). Kind FORMAT_OWN
    // takes the own format, else Unicode text; FORMAT_UNICODE takes Unicode text; FORMAT_TEXT, or when nothing was
    // found, plain text; the kind becomes what was taken (0 for nothing, with message MSG_NOTHING_TO_PASTE). With
    // the conversion flag, text asked for as FORMAT_TEXT or FORMAT_UNICODE becomes the program's markup (plain text
    // read in the input code page of the application, which may be null). More than MAX_PASTE_TEXT bytes fail, with
    // MSG_TOO_MUCH_TO_PASTE when `report`. The messages go through the caller's service.
    bool GetText(CByteBuffer& buffer, int& kind, bool report, CMessageService* messages, CAppServices* app);
    // Whether pasted text is turned into markup (the default).
    void SetConversion(bool convert) { m_convert = convert; }
    bool HasAnyOf(uint32_t mask) { return (AvailableFormats() & mask) != 0; }
    // KIND_OWN, KIND_TEXT, KIND_PICTURE or KIND_NOTHING; opens the clipboard for the question when it is closed.
    int BestAvailableKind();

private:
    bool m_convert = true;
};
