#pragma once

#include "document/objects/device_types.h"
#include "view/view_device_context.h"

#include <utility>
#include <vector>

class CDevicePicture;
class CTesvikView;

// The placeholders a view draws for pictures whose pixels are being decoded: where they show (device units), how a
// scroll moves them with its pixels, and the redraw that replaces them with the pixels once the decoding settles. It
// listens to the decodings while it lives.
class CWaitingPictures {
public:
    explicit CWaitingPictures(CTesvikView& view);
    CWaitingPictures(const CWaitingPictures&) = delete;
    CWaitingPictures& operator=(const CWaitingPictures&) = delete;
    ~CWaitingPictures();

    // The picture's placeholder shows over the rectangle (device units) until its decoding settles.
    void NoteWaitingPicture(const CDevicePicture* picture, const ViewRect& deviceRect);
    // Draws again where the picture's placeholders show.
    void OnPictureDecoded(const CDevicePicture* picture);
    // The placeholders inside the scrolled rectangle (device units) move with its pixels.
    void MoveWaitingPictures(const ViewRect& device, int dx, int dy);

private:
    CTesvikView& m_view;
    std::vector<std::pair<const CDevicePicture*, ViewRect>> m_waitingPictures;
    int m_decodingListener = 0;
};
