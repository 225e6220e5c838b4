#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/dimension_box.h"
#include "document/objects/picture.h"

#include <memory>
#include <string>

class CByteBuffer;
class CFormatState;
class CGraphicHolder;
class CResourceCatalog;
class CResourceModule;
class CTextScanner;

// The picture that a button, link or input field shows in place of its text, with the size given for it (its first
// and second arguments). Arguments read from markup keep their text as read, written back byte for byte until the
// picture or the size changes. The path is read and written with the prefix of the resource library the arguments
// were read with, or that of the document a picture was put into.
class CPictureArgument {
public:
    CPictureArgument() = default;
    // Copies of the other's picture, size and text as read.
    CPictureArgument(const CPictureArgument& other);
    CPictureArgument& operator=(const CPictureArgument&) = delete;

    CPicture* GetPicture() const { return m_picture.get(); }
    const CDimensionBox* GetSize() const { return m_size.get(); }
    // Replaces the picture (null lets it go).
    void SetPicture(std::unique_ptr<CPicture> picture);
    // Takes a copy of the size (null lets it go).
    void SetSize(const CDimensionBox* size);
    void Clear();
    void SetResources(const CResourceModule* resources) { m_resources = resources; }

    // Reads the arguments after the picture command from the `length` bytes: the braced picture name (a path after
    // the path prefix, else the name as written; a relative path is looked up in the folder), then, when all three
    // follow, the width, height and depth. The bytes are kept as the text to write back. The answer is the number
    // of bytes the groups took; 0 without a closed name group (the picture then has an empty name). The scanner the
    // markup is read with names the command (its keyword catalogue) and makes the picture (its picture maker).
    int Read(const char* data, int length, const CTextScanner& scanner, const std::string& folder = std::string());
    // The whole command as it stood in the markup (blanks before it included), written back in place of the text
    // Read kept; nothing without a picture.
    void KeepCommandAsRead(const char* command, size_t length);
    // Appends the picture command and its arguments: the text as read, else the path prefix and the picture's path
    // and the size's three lengths, each in braces. The number of bytes appended; 0 without a picture.
    int WriteCommand(CByteBuffer& buffer, const CResourceCatalog* keywords) const;
    // The box of the size for the formatting state, else of the picture's natural size taken in big points; false
    // (a zero box) without a picture.
    bool GetBox(CFormatState* state, CBox& box) const;
    // The name the picture was made from, as its path is written.
    std::string GetName() const;
    // Puts a copy of the picture into the holder with the extents of the size (absolute lengths in points), else
    // of the picture's natural size; an empty holder without a picture.
    void FillHolder(CGraphicHolder& holder) const;
    // Takes the holder's picture, and its extents as the size in points; a holder without a picture lets both go.
    // A holder that shows what FillHolder would give changes nothing (the text as read stays). Whether anything
    // changed.
    bool TakeFrom(const CGraphicHolder& holder);
    // Whether the picture has an image to show (a missing or unreadable file has none).
    bool ShowsImage() const;
    // The box the object gives the picture: GetBox, or, for a picture without an image and without a size, the box
    // of its name in a field button. False without a picture.
    bool Measure(CFormatState& state, CBox& box) const;
    // Draws the picture scaled into the box (its left edge at the position's x, baseline at its y), each side inset
    // by the margin; a picture without an image draws its name in a box instead.
    void Draw(CFormatState& state, DevicePoint position, const CBox& box, int32_t margin) const;

private:
    // The command's name followed by the arguments' bytes.
    void KeepAsRead(const char* arguments, int length, const CResourceCatalog* keywords);

    std::unique_ptr<CPicture> m_picture;
    std::unique_ptr<CDimensionBox> m_size;
    std::string m_asRead;
    const CResourceModule* m_resources = nullptr;
};
