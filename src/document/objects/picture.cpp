/*
 * Makes the picture for a name through the given maker or, without one, as an object that holds
 * nothing but the name. That object answers zero for its sizes and counts, which tells callers
 * there is no image to show, while WritePath still gives the name back unchanged.
 */
#include "document/objects/picture.h"

#include "document/objects/image_key.h"
#include "document/objects/paragraph.h"
#include "foundation/byte_buffer.h"

namespace {

// The picture of a name while no image layer is there: no images, no size, the name kept for writing.
class CNameOnlyPicture final : public CPicture {
public:
    explicit CNameOnlyPicture(std::string name) : m_name(std::move(name)) {}

    std::unique_ptr<CPicture> Clone() const override { return std::make_unique<CNameOnlyPicture>(m_name); }
    // A picture of another class fails the cast and leaves the present name as it is.
    void Assign(const CPicture& other) override {
        if (const auto* picture = dynamic_cast<const CNameOnlyPicture*>(&other))
            m_name = picture->m_name;
    }
    void WritePath(CByteBuffer& buffer) const override {
        buffer.Append(m_name.data(), static_cast<int>(m_name.size()));
    }
    int32_t GetNaturalWidth() const override { return 0; }
    int32_t GetNaturalHeight() const override { return 0; }
    int GetImageCount() const override { return 0; }
    void SetImageCount(int) override {}
    int GetImageIndex() const override { return 0; }
    void SetImageIndex(int) override {}
    void Draw(CFormatState&, DevicePoint, DevicePoint, bool) override {}
    // There are no image handles to compare here, so equal names stand for equal images; a picture
    // of another class is never the same.
    bool SameImages(const CPicture& other) const override {
        const auto* picture = dynamic_cast<const CNameOnlyPicture*>(&other);
        return picture && picture->m_name == m_name;
    }
    int GetImageStateCount() const override { return 0; }
    // The set may come in filled, so its parts are emptied first and only the name is left to
    // identify the picture.
    void GetKeys(CImageKey& set) const override {
        set.parts.clear();
        set.name = CCharString(m_name.c_str());
    }

private:
    std::string m_name;
};

} // namespace

// The folder matters only to a maker; the name-only picture drops it.
std::unique_ptr<CPicture> MakePicture(PictureMaker maker, const std::string& name, const std::string& folder) {
    if (maker)
        return maker(name, folder);
    return std::make_unique<CNameOnlyPicture>(name);
}

// A null paragraph, or one without an owner, gives an empty folder.
std::string PictureFolderOf(const CParagraph* owner) {
    CParagraphOwner* content = owner ? owner->GetOwner() : nullptr;
    if (content == nullptr)
        return {};
    const CCharString folder = content->GetPictureFolder();
    return std::string(folder.GetString(), static_cast<size_t>(folder.GetLength()));
}
