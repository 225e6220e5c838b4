/*
 * Shows one image out of a list whose pixels live in the global image cache, the list itself
 * holding only handles. Each nonzero handle in the list stands for one counted cache reference,
 * taken on construction or copying and given back on shrinking, assignment or destruction. A
 * handle of 0 marks a slot without an image. Sizing and drawing go through the current handle,
 * while descriptions and key lists ask the cache for the source behind a handle. Without the cache
 * a picture has no size and draws nothing.
 */
#include "view/cached_picture.h"

#include "app/program_resources.h"
#include "document/objects/format_state.h"
#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"
#include "view/view_device_context.h"
#include "view/view_output_device.h"
#include "view/view_shape_drawing.h"

namespace {

// Twentieths of a point per screen pixel (96 to the inch).
constexpr int32_t kTwipsPerPixel = 15;

// Gives 0 without a cache, so the caller still stores a slot and the positions in the list match
// those of the keys.
uint32_t AcquireKey(const CImageKeyPart& key) {
    return g_ImageCache ? g_ImageCache->Acquire(nullptr, key) : 0;
}

} // namespace

CCachedPicture::CCachedPicture(const std::string& name, const std::string& folder) : m_sourceName(name) {
    const std::vector<CImageKey> sets = CImageCache::GetNamedImageSet(name.c_str());
    if (!sets.empty()) {
        // Only the first set of that name is used, one handle for each of its parts in order.
        for (const CImageKeyPart& key : sets.front().parts)
            m_handles.push_back(AcquireKey(key));
        return;
    }
    // A relative name is the document's: it is never looked up in the program's current folder.
    if (!name.empty() && name.front() != '/' && folder.empty()) {
        // The empty slot keeps the image count at 1 although there is nothing to draw.
        m_handles.push_back(0);
        return;
    }
    std::string path = name;
    // The folder is not empty here, since a relative name without one has returned above, so
    // back() is valid. Folder "/a/b" and name "c.png" give "/a/b/c.png".
    if (!name.empty() && name.front() != '/')
        path = folder + (folder.back() == '/' ? "" : "/") + name;
    m_handles.push_back(AcquireKey(CImageKeyPart::Path(path)));
}

std::unique_ptr<CPicture> CCachedPicture::Make(const std::string& name, const std::string& folder) {
    return std::make_unique<CCachedPicture>(name, folder);
}

CCachedPicture::CCachedPicture(const std::vector<CImageKeyPart>& keys, int current) : m_current(current) {
    for (const CImageKeyPart& key : keys)
        m_handles.push_back(AcquireKey(key));
}

CCachedPicture::CCachedPicture(const CCachedPicture& other)
    : CPicture(), m_handles(other.m_handles), m_current(other.m_current), m_sourceName(other.m_sourceName) {
    // One reference for each slot, not for each distinct image: a handle listed twice is counted
    // twice, as ReleaseAll releases it twice.
    for (uint32_t handle : m_handles) {
        if (handle != 0 && g_ImageCache)
            g_ImageCache->AddRef(handle);
    }
}

CCachedPicture& CCachedPicture::operator=(const CCachedPicture& other) {
    if (this == &other)
        return *this;
    // Acquired before the old ones go, so that images both hold stay loaded.
    for (uint32_t handle : other.m_handles) {
        if (handle != 0 && g_ImageCache)
            g_ImageCache->AddRef(handle);
    }
    ReleaseAll();
    m_handles = other.m_handles;
    m_current = other.m_current;
    m_sourceName = other.m_sourceName;
    return *this;
}

CCachedPicture::~CCachedPicture() {
    ReleaseAll();
}

void CCachedPicture::ReleaseAll() {
    for (uint32_t handle : m_handles) {
        if (handle != 0 && g_ImageCache)
            g_ImageCache->Release(handle);
    }
    // Emptied so that no handle can be released a second time.
    m_handles.clear();
}

std::unique_ptr<CPicture> CCachedPicture::Clone() const {
    return std::make_unique<CCachedPicture>(*this);
}

// A picture of another class leaves this one unchanged.
void CCachedPicture::Assign(const CPicture& other) {
    if (const auto* picture = dynamic_cast<const CCachedPicture*>(&other))
        *this = *picture;
}

void CCachedPicture::WritePath(CByteBuffer& buffer) const {
    buffer.Append(m_sourceName.c_str());
}

uint32_t CCachedPicture::CurrentHandle() const {
    if (m_handles.empty())
        return 0;
    const bool inRange = m_current >= 0 && m_current < static_cast<int>(m_handles.size());
    // The index is stored unchecked and may outlive a shrunken list, so it is tested at each use:
    // index 5 with three handles selects the first.
    return m_handles[inRange ? static_cast<size_t>(m_current) : 0];
}

bool CCachedPicture::GetSize(const CViewDeviceContext* dc, QSize& size) const {
    const uint32_t handle = CurrentHandle();
    if (handle == 0 || !g_ImageCache || !g_ImageCache->GetSize(handle, dc, size, false)) {
        size = QSize(0, 0);
        return false;
    }
    return true;
}

int32_t CCachedPicture::GetNaturalWidth() const {
    QSize size;
    // On failure the size becomes 0 by 0, so the width is 0; an image 32 pixels wide gives 32 * 15
    // = 480.
    GetSize(nullptr, size);
    return size.width() * kTwipsPerPixel;
}

int32_t CCachedPicture::GetNaturalHeight() const {
    QSize size;
    GetSize(nullptr, size);
    return size.height() * kTwipsPerPixel;
}

void CCachedPicture::SetImageCount(int count) {
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    while (m_handles.size() > wanted) {
        if (m_handles.back() != 0 && g_ImageCache)
            g_ImageCache->Release(m_handles.back());
        m_handles.pop_back();
    }
    // Added slots hold 0 and own no reference. The current index is not adjusted.
    m_handles.resize(wanted, 0);
}

bool CCachedPicture::DrawAt(CViewDeviceContext* dc, DevicePoint position, const QSize* size, int operation) const {
    const uint32_t handle = CurrentHandle();
    QSize extent;
    if (handle == 0 || dc == nullptr || !g_ImageCache)
        return false;
    if (size != nullptr)
        extent = *size;
    else if (!g_ImageCache->GetSize(handle, dc, extent, false))
        return false;
    // The position is the lower left corner and y grows upwards: position (100, 200) with size 30
    // by 20 gives {100, 220, 130, 200}.
    const ViewRect target{position.x, position.y + extent.height(), position.x + extent.width(), position.y};
    return g_ImageCache->Draw(handle, dc, target, operation);
}

// Other output devices get nothing drawn. Unless scaled, the given size is ignored and the image's
// own is used.
void CCachedPicture::Draw(CFormatState& state, DevicePoint position, DevicePoint size, bool scaled) {
    auto* device = dynamic_cast<CViewOutputDevice*>(state.GetOutputDevice());
    if (device == nullptr)
        return;
    CShapeScope scope(device->GetView(), state.GetView());
    const QSize extent(size.x, size.y);
    DrawAt(scope.GetDC(), position, scaled ? &extent : nullptr, CImageBitmap::ROP_SOURCE_COPY);
}

// Builds the image from the source named by the cache key, so it needs no device context.
QImage CCachedPicture::GetCurrentImage() const {
    const uint32_t handle = CurrentHandle();
    const CImageKeyPart key = handle != 0 && g_ImageCache ? g_ImageCache->GetKey(handle) : CImageKeyPart();
    switch (key.kind) {
    case CImageKeyPart::KIND_RESOURCE:
        return CImageBitmap::FromResource(key.value).GetBitmap();
    case CImageKeyPart::KIND_PATH:
        return CImageBitmap::FromFile(QString::fromUtf8(key.path.c_str())).GetBitmap();
    default:
        return QImage();
    }
}

int CCachedPicture::IndexOf(const CImageKeyPart& key) const {
    const uint32_t handle = g_ImageCache ? g_ImageCache->FindHandle(key) : 0;
    // Handle 0 must not be searched for, as it would match the empty slots.
    for (size_t i = 0; handle != 0 && i < m_handles.size(); ++i) {
        if (m_handles[i] == handle)
            return static_cast<int>(i);
    }
    return -1;
}

bool CCachedPicture::Select(const CImageKeyPart& key) {
    const uint32_t handle = g_ImageCache ? g_ImageCache->FindHandle(key) : 0;
    bool found = false;
    // Runs on after a match, so handles {7, 9, 7} and key handle 7 make index 2 current, where
    // IndexOf gives 0. Without a match the current index stays.
    for (size_t i = 0; handle != 0 && i < m_handles.size(); ++i) {
        if (m_handles[i] == handle) {
            m_current = static_cast<int>(i);
            found = true;
        }
    }
    return found;
}

std::string CCachedPicture::Describe() const {
    if (!m_sourceName.empty())
        return std::string(ResString(STRING_PICTURE_PATH_PREFIX).GetString()) + m_sourceName;
    std::string text;
    for (size_t i = 0; i < m_handles.size(); ++i) {
        if (i > 0)
            text += '|';
        if (g_ImageCache)
            g_ImageCache->AppendKeyText(m_handles[i], text);
    }
    return text;
}

void CCachedPicture::GetKeys(CImageKey& set) const {
    set.parts.clear();
    for (uint32_t handle : m_handles)
        set.parts.push_back(g_ImageCache ? g_ImageCache->GetKey(handle) : CImageKeyPart{});
    set.name = CCharString(m_sourceName.c_str());
}

// Compares the handles in order; the current index and the source name do not count.
bool CCachedPicture::SameImages(const CPicture& other) const {
    const auto* picture = dynamic_cast<const CCachedPicture*>(&other);
    return picture && *this == *picture;
}

int CCachedPicture::GetImageStateCount() const {
    int count = 0;
    // Counts slots, so a loaded image listed twice adds 2.
    for (uint32_t handle : m_handles) {
        if (g_ImageCache && g_ImageCache->IsLoaded(handle))
            ++count;
    }
    return count;
}
