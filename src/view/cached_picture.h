#pragma once

#include "document/objects/picture.h"
#include "view/image_cache.h"

#include <QImage>
#include <QSize>
#include <string>
#include <vector>

class CViewDeviceContext;

// The picture of a button, link or input field: a list of images held in the image cache with one current image.
// Made from a file or the name of a built-in image set, or from a list of image sources.
class CCachedPicture final : public CPicture {
public:
    // The images of the name: a built-in image set's (ignoring case), else the one image of the file at the path. A
    // relative path is looked up in the folder, and nowhere without one.
    explicit CCachedPicture(const std::string& name, const std::string& folder = std::string());
    // The images of the sources, the current one given (out of range means the first).
    CCachedPicture(const std::vector<CImageKeyPart>& keys, int current);
    CCachedPicture(const CCachedPicture& other);
    // The picture maker of documents (CAppServices::GetPictureMaker): a new picture of the name.
    static std::unique_ptr<CPicture> Make(const std::string& name, const std::string& folder);
    CCachedPicture& operator=(const CCachedPicture& other);
    ~CCachedPicture() override;

    std::unique_ptr<CPicture> Clone() const override;
    void Assign(const CPicture& other) override;
    void WritePath(CByteBuffer& buffer) const override;
    int32_t GetNaturalWidth() const override;
    int32_t GetNaturalHeight() const override;
    int GetImageCount() const override { return static_cast<int>(m_handles.size()); }
    void SetImageCount(int count) override;
    int GetImageIndex() const override { return m_current; }
    void SetImageIndex(int index) override { m_current = index; }
    void Draw(CFormatState& state, DevicePoint position, DevicePoint size, bool scaled) override;
    bool SameImages(const CPicture& other) const override;
    int GetImageStateCount() const override;
    void GetKeys(CImageKey& set) const override;

    // The current image's size in the context's logical units (pixels without one); 0 by 0 and false without an
    // image.
    bool GetSize(const CViewDeviceContext* dc, QSize& size) const;
    // Draws the current image over the logical rectangle from `position` (y up) of the size, or of its own size
    // when none is given; false without an image.
    bool DrawAt(CViewDeviceContext* dc, DevicePoint position, const QSize* size, int operation) const;
    // The current image as the dialogs show it; a null image without one.
    QImage GetCurrentImage() const;
    // The first index showing the source's image, -1 when none does.
    int IndexOf(const CImageKeyPart& key) const;
    // Makes the last index showing the source's image current; whether any did.
    bool Select(const CImageKeyPart& key);
    // The path prefix and the name the picture was made from, else each image's source separated by "|".
    std::string Describe() const;
    const std::string& GetSourceName() const { return m_sourceName; }
    friend bool operator==(const CCachedPicture& a, const CCachedPicture& b) { return a.m_handles == b.m_handles; }

private:
    // The handle of the current image; 0 without one.
    uint32_t CurrentHandle() const;
    void ReleaseAll();

    std::vector<uint32_t> m_handles;
    int m_current = 0;
    std::string m_sourceName;
};
