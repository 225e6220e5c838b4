#pragma once

#include "document/objects/device_types.h"
#include "foundation/picture_maker.h"

#include <cstdint>
#include <memory>
#include <string>

class CByteBuffer;
class CFormatState;
class CParagraph;
struct CImageKey;

// The picture that buttons, links and input fields show: one or more image handles of the image cache and a current
// image index. The frames and graphics subsystem implements it.
class CPicture {
public:
    CPicture() = default;
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;
    virtual ~CPicture() = default;

    virtual std::unique_ptr<CPicture> Clone() const = 0;
    // Becomes a copy of the other picture.
    virtual void Assign(const CPicture& other) = 0;
    // Appends the picture's path as TeX.
    virtual void WritePath(CByteBuffer& buffer) const = 0;
    // Natural size in twentieths of a point.
    virtual int32_t GetNaturalWidth() const = 0;
    virtual int32_t GetNaturalHeight() const = 0;
    virtual int GetImageCount() const = 0;
    virtual void SetImageCount(int count) = 0;
    virtual int GetImageIndex() const = 0;
    virtual void SetImageIndex(int index) = 0;
    // Draws the current image at the position, scaled into the size (width, height) when the flag is set.
    virtual void Draw(CFormatState& state, DevicePoint position, DevicePoint size, bool scaled) = 0;
    // Whether both hold the same image handles in the same order.
    virtual bool SameImages(const CPicture& other) const = 0;
    // The number of image handles whose image-cache entry is in state 2.
    virtual int GetImageStateCount() const = 0;
    // The sources of the picture's images in order and the name it was made by, as an image set.
    virtual void GetKeys(CImageKey& set) const = 0;
};

// Makes the picture a document names with the maker (the application's, CAppServices::GetPictureMaker, or the one the
// markup is read with, CTextScanner::GetPictureMaker); the picture keeps the name as given. Without a maker (a program
// without images) a picture keeps only its name, so that what a document names is written back unchanged.
std::unique_ptr<CPicture> MakePicture(PictureMaker maker, const std::string& name,
                                      const std::string& folder = std::string());
// The folder in which the owner's document looks up the pictures its objects name by relative paths.
std::string PictureFolderOf(const CParagraph* owner);
