#pragma once

#include "foundation/decimal_range.h"
#include "foundation/fix_geometry.h"
#include "graphics/frames/frame_object.h"
#include "graphics/frames/graphic_ref.h"
#include "graphics/frames/property_value.h"

#include <memory>
#include <string>
#include <vector>

class CResourceCatalog;
struct CObjectRequest;

// The picture frame (kind FRAME): a frame whose eighth argument names a picture file, in a property block of type
// "GRAPHIC" behind \special or, in older documents, as \GRAPHICSPS or \GRAPHICSHP with \FILENAME or \ALIAS. The
// picture is shown cropped to a window of fractions of its width and height. An eighth argument that names no
// picture is kept verbatim and written back unchanged.
class CGraphicFrame : public CFrameObject {
public:
    explicit CGraphicFrame(uint16_t mode);
    CGraphicFrame(const CGraphicFrame& source, CTexParagraph* paragraph);
    ~CGraphicFrame() override;

    // The constructor installed for FRAME: the reader's, and Import Picture's frame for the request's file.
    static std::unique_ptr<CDocObject> Construct(int32_t kind, uint16_t mode, const CObjectRequest* request);

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    uint32_t GetDisplayFlags(bool resolve) const override;
    bool GetContentSize(CFormatState& state, int32_t& width, int32_t& height) override;
    // Properties: the frame's record goes out with request 59; command 13 brings it back to apply.
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;

    // 13 while the picture is available, else 0x800D.
    int GetPositionTraits() const;
    // Whether the frame names a picture file (a file reference); a frame without one keeps its legacy text.
    bool HasFileReference() const { return m_hasFile; }
    const std::string* GetLegacyText() const { return m_legacy.get(); }
    // The file entries of the block, in the order read (file names, aliases and their states).
    const std::vector<CPropertyValue>& GetFileEntries() const { return m_fileEntries; }
    const CDecimalRange& GetHorizontalCrop() const { return m_cropX; }
    const CDecimalRange& GetVerticalCrop() const { return m_cropY; }
    // The picture's size in device units on the view, as the pictures' layer reports it; cropped by the window.
    void SetPictureSize(int32_t width, int32_t height) {
        m_pictureWidth = width;
        m_pictureHeight = height;
    }
    // One entry of the property block; false for the keys the frame does not take.
    bool ReadProperty(const CPropertyValue& value);
    // The picture file the frame shows, and its picture in the graphics manager (0 without one).
    const std::string& GetPicturePath() const { return m_picturePath; }
    // The frame's entry in its document's graphics store.
    const CGraphicRef& GetGraphicRef() const { return m_ref; }
    int GetPictureHandle() const { return m_picture; }

protected:
    bool DrawContents(CFormatState& state, DevicePoint origin, const CFrameBox& box) override;
    std::unique_ptr<CFramePlacement> MakeAnswerRecord() const override;
    // The pan tool is offered while the picture is available; a pan moves the crop window by the drag's share of the
    // frame.
    bool WantsPrimaryTool() const override;
    bool MoveContents(const CFrameBox& box, const CParamRect& moved, CFramePlacement& record) const override;

private:
    // Takes the files of the block's entries into the frame's reference, with one use of the picture shown.
    void AttachPicture(CParagraph* owner);
    // One use of the picture file's picture in the manager (none without one).
    void TakePicture(CGraphicsManager* manager);
    void DetachPicture();
    // Where the whole picture lies when its crop window fills the shown rectangle (y up).
    FixRect WholePictureRect(const FixRect& shown) const;
    void ReadPropertyBlock(const std::string& block);
    // The picture's part of the properties record: natural size, crop, file, or the verbatim contents.
    void FillPicturePlacement(CFramePlacement& record) const;
    bool ApplyPicturePlacement(const CFramePlacement& record, CParagraph* owner);
    void WritePropertyBlock(const CResourceCatalog* keywords, CByteBuffer& buffer) const;
    // \GRAPHICSPS{...\FILENAME{name}...}: the named file becomes the frame's file.
    bool ReadOlderPicture(const CCharString& group, const CResourceCatalog* keywords);

    std::unique_ptr<std::string> m_legacy;
    bool m_hasFile = false;
    std::vector<CPropertyValue> m_fileEntries;
    CDecimalRange m_cropX;
    CDecimalRange m_cropY;
    int32_t m_pictureWidth = 0;
    int32_t m_pictureHeight = 0;
    std::string m_picturePath;
    // The picture lives in the manager of the store of the frame's document when the picture was taken.
    CGraphicsManager* m_manager = nullptr;
    int m_picture = 0;
    CGraphicRef m_ref{nullptr};
};
