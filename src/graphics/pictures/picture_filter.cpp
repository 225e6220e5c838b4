/*
 * Gives filters their default answers: no file is read, the picture is emptied, and codes map
 * through MapImageStreamError.
 */
#include "graphics/pictures/picture_filter.h"

#include "document/objects/device_picture.h"
#include "graphics/pictures/image_stream_errors.h"

bool CPictureFilter::ImportFile(const std::string&, std::unique_ptr<CDevicePicture>& picture, int& code) const {
    picture.reset();
    code = PICTURE_CODE_NO_READER;
    return false;
}

int CPictureFilter::MessageOf(int code) const {
    return MapImageStreamError(code);
}
