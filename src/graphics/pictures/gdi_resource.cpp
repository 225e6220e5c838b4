/*
 * Keeps the kilobyte figure of a held picture and the list of pictures using it. A user value of 0
 * marks a free slot, which AddUser fills before it lengthens the list.
 */
#include "graphics/pictures/gdi_resource.h"

#include "document/objects/device_picture.h"

#include <algorithm>

// Rounds to the nearest kilobyte, halves upwards: 511 bytes give 0, 512 give 1, 1535 give 1 and
// 1536 give 2.
uint32_t BudgetKilobytes(size_t bytes) {
    return static_cast<uint32_t>((bytes / 512 + 1) / 2);
}

CGdiResource::CGdiResource(int kind, CDevicePicture* handle, int firstUser)
    : m_kind(kind), m_handle(handle), m_users{firstUser} {
    Remeasure();
}

int64_t CGdiResource::Remeasure() {
    const uint32_t before = m_kilobytes;
    m_kilobytes = m_handle ? BudgetKilobytes(m_handle->GetHeldBytes()) : 0;
    // Signed, since a picture that now holds less gives a negative change.
    return static_cast<int64_t>(m_kilobytes) - before;
}

bool CGdiResource::AddUser(int picture) {
    if (std::find(m_users.begin(), m_users.end(), picture) != m_users.end())
        return false;
    const auto empty = std::find(m_users.begin(), m_users.end(), 0);
    if (empty != m_users.end())
        *empty = picture;
    else
        m_users.push_back(picture);
    return true;
}

bool CGdiResource::RemoveUser(int picture) {
    const auto found = std::find(m_users.begin(), m_users.end(), picture);
    if (found == m_users.end())
        return false;
    *found = 0;
    return true;
}

bool CGdiResource::HasNoUsers() const {
    return std::all_of(m_users.begin(), m_users.end(), [](int user) { return user == 0; });
}
