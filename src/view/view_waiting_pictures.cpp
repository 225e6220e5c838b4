// Placeholders of pictures being decoded: where they show, how a scroll moves them, and the redraw that replaces
// them with the pixels.
#include "view/view_waiting_pictures.h"

#include "platform/picture_filters/picture_decoding.h"
#include "view/tesvik_view.h"

#include <algorithm>

CWaitingPictures::CWaitingPictures(CTesvikView& view)
    : m_view(view), m_decodingListener(PictureDecoding::AddListener(
                        [this](const CDevicePicture* picture) { OnPictureDecoded(picture); })) {}

CWaitingPictures::~CWaitingPictures() {
    PictureDecoding::RemoveListener(m_decodingListener);
}

void CWaitingPictures::NoteWaitingPicture(const CDevicePicture* picture, const ViewRect& deviceRect) {
    const ViewRect rect = deviceRect.Normalized();
    if (!rect.IsEmpty())
        m_waitingPictures.emplace_back(picture, rect);
}

void CWaitingPictures::OnPictureDecoded(const CDevicePicture* picture) {
    // Taken out first: the redraw may draw another placeholder of the same picture.
    std::vector<ViewRect> shown;
    std::erase_if(m_waitingPictures, [&](const auto& waiting) {
        if (waiting.first != picture)
            return false;
        shown.push_back(waiting.second);
        return true;
    });
    for (const ViewRect& rect : shown)
        m_view.GetPainter().InvalidateRect(rect, true);
}

void CWaitingPictures::MoveWaitingPictures(const ViewRect& device, int dx, int dy) {
    for (auto& waiting : m_waitingPictures) {
        ViewRect& rect = waiting.second;
        if (rect.right <= device.left || rect.left >= device.right || rect.bottom <= device.top ||
            rect.top >= device.bottom)
            continue;
        rect = ViewRect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    }
}
