/*
 * Reads a picture command's arguments into a picture and an optional size, measures and draws
 * them, and writes the command back. Two forms are kept side by side: the parsed picture and size,
 * and the text as it stood in the markup. WriteCommand prefers the text, so SetPicture, SetSize
 * and Clear must drop it, or a change would be lost on writing. FillHolder and TakeFrom carry the
 * picture and its extents to a graphic holder and back, and TakeFrom leaves the text alone when
 * nothing differs.
 */
#include "document/objects/picture_argument.h"

#include "document/objects/format_state.h"
#include "document/objects/graphic_holder.h"
#include "document/objects/length_text.h"
#include "document/objects/output_device.h"
#include "document/objects/style_table.h"
#include "foundation/byte_buffer.h"
#include "foundation/fixed_point.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <cstring>

namespace {

// A natural size in twentieths of a point as a 16.16 length.
int32_t TwipsToFixed(int32_t twips) {
    // A 16.16 length counts 65536 to the point and a point has 20 twentieths, so 30 twips give
    // 98304, which is 1.5 points.
    return FixMulDiv(twips, 65536, 20);
}

void AppendDimension(CByteBuffer& buffer, const CDimension& dimension) {
    CCharString text;
    dimension.Format(text, false);
    buffer.Append(text.GetString(), text.GetLength());
}

// A name shows at most this many characters in place of its picture.
constexpr size_t kShownNameLimit = 120;

void AppendCommandName(CByteBuffer& buffer, const CResourceCatalog* keywords) {
    CCharString keyword;
    KeywordIdToString(keywords, KEYWORD_PICTURE, keyword);
    buffer.AppendByte('\\');
    buffer.Append(keyword.GetString(), keyword.GetLength());
}

} // namespace

// The command name is put in front because the arguments arrive without it, while WriteCommand
// writes the kept text as the whole command.
void CPictureArgument::KeepAsRead(const char* arguments, int length, const CResourceCatalog* keywords) {
    CByteBuffer command;
    AppendCommandName(command, keywords);
    m_asRead.assign(reinterpret_cast<const char*>(command.GetData()), command.GetLength());
    m_asRead.append(arguments, static_cast<size_t>(length));
}

// Without a picture the text is not stored, in step with WriteCommand, which writes nothing then.
void CPictureArgument::KeepCommandAsRead(const char* command, size_t length) {
    if (m_picture)
        m_asRead.assign(command, length);
}

// Picture and size are cloned so that each copy can change its own; the resource module is only
// pointed to, not owned, and is shared by both.
CPictureArgument::CPictureArgument(const CPictureArgument& other)
    : m_asRead(other.m_asRead), m_resources(other.m_resources) {
    if (other.m_picture)
        m_picture = other.m_picture->Clone();
    if (other.m_size)
        m_size = std::make_unique<CDimensionBox>(*other.m_size);
}

void CPictureArgument::SetPicture(std::unique_ptr<CPicture> picture) {
    m_picture = std::move(picture);
    m_asRead.clear();
}

// An existing size is assigned in place, so a pointer got from GetSize stays good until the size
// is let go with null or by Clear.
void CPictureArgument::SetSize(const CDimensionBox* size) {
    if (size == nullptr)
        m_size.reset();
    else if (m_size)
        *m_size = *size;
    else
        m_size = std::make_unique<CDimensionBox>(*size);
    m_asRead.clear();
}

void CPictureArgument::Clear() {
    m_picture.reset();
    m_size.reset();
    m_asRead.clear();
}

int CPictureArgument::Read(const char* data, int length, const CTextScanner& scanner, const std::string& folder) {
    m_resources = ResourcesOf(scanner.GetStyleTable());
    const char* text = data;
    CCharString name;
    // A length of zero or less is caught before the scan. A picture is still made in this case,
    // because WriteCommand puts out the kept text only when there is one.
    if (length <= 0 || FindBracedGroup(text, length, &name) == 0) {
        // Without a name the picture shows nothing, and the text goes back as it came.
        m_picture = MakePicture(scanner.GetPictureMaker(), std::string());
        m_size.reset();
        KeepAsRead(data, std::max(length, 0), scanner.GetKeywordCatalog());
        return 0;
    }
    // The prefix is taken off the name here and put back by WriteCommand, so the picture itself
    // never carries it. A name that does not start with the prefix is used whole.
    const CCharString prefix = ResString(m_resources, STRING_PICTURE_PATH_PREFIX);
    const int skip = !prefix.IsEmpty() && std::strncmp(name.GetString(), prefix.GetString(), prefix.GetLength()) == 0
                         ? prefix.GetLength()
                         : 0;
    CCharString lengths[3];
    int count = 0;
    const char* after = text;
    // Each scan runs on a copy of the pointer and gets only the bytes still left, so a group that
    // fails to close leaves the position behind the last complete one.
    while (count < 3) {
        const char* next = after;
        if (FindBracedGroup(next, length - static_cast<int>(next - data), &lengths[count]) == 0)
            break;
        after = next;
        ++count;
    }
    m_picture = MakePicture(scanner.GetPictureMaker(),
                            std::string(name.GetString() + skip, static_cast<size_t>(name.GetLength() - skip)), folder);
    // The size is all or nothing: with one or two lengths it is let go, even if an earlier Read
    // had set one.
    if (count == 3)
        m_size = std::make_unique<CDimensionBox>(lengths[0], lengths[1], lengths[2]);
    else
        m_size.reset();
    KeepAsRead(data, length, scanner.GetKeywordCatalog());
    // For {a}{1pt}{2pt}{0pt} the answer is 18. For {a}{1pt}{2pt} it is 3, the name group alone, so
    // the caller meets the two lengths again as ordinary input.
    return static_cast<int>((count == 3 ? after : text) - data);
}

int CPictureArgument::WriteCommand(CByteBuffer& buffer, const CResourceCatalog* keywords) const {
    if (!m_picture)
        return 0;
    const uint32_t before = buffer.GetLength();
    // Unchanged markup goes out byte for byte, and the keyword catalogue is not consulted.
    if (!m_asRead.empty()) {
        buffer.Append(m_asRead.data(), static_cast<int>(m_asRead.size()));
        return static_cast<int>(buffer.GetLength() - before);
    }
    AppendCommandName(buffer, keywords);
    buffer.AppendByte('{');
    const CCharString prefix = ResString(m_resources, STRING_PICTURE_PATH_PREFIX);
    buffer.Append(prefix.GetString(), prefix.GetLength());
    m_picture->WritePath(buffer);
    // The lengths must go out as width, height, depth, the order in which Read takes them.
    if (m_size) {
        buffer.Append("}{");
        AppendDimension(buffer, m_size->width);
        buffer.Append("}{");
        AppendDimension(buffer, m_size->height);
        buffer.Append("}{");
        AppendDimension(buffer, m_size->depth);
    }
    buffer.AppendByte('}');
    return static_cast<int>(buffer.GetLength() - before);
}

// The box is zeroed first, so a caller that ignores a false answer still finds no stale extents.
bool CPictureArgument::GetBox(CFormatState* state, CBox& box) const {
    box = CBox();
    if (!m_picture)
        return false;
    if (m_size) {
        box = m_size->GetBox(state);
        return true;
    }
    // Pixels at 96 to the inch are three quarters of a big point each. The size is not kept: a document that only
    // shows the picture is written back as it was read.
    const CDimensionBox natural(TwipsToFixed(m_picture->GetNaturalWidth()), TwipsToFixed(m_picture->GetNaturalHeight()),
                                0, UNIT_BP);
    // A picture 96 pixels wide has a natural width of 1440 twentieths, which becomes 72.0 and,
    // taken in big points, one inch.
    box = natural.GetBox(state);
    return true;
}

std::string CPictureArgument::GetName() const {
    if (!m_picture)
        return {};
    CByteBuffer buffer;
    m_picture->WritePath(buffer);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// Both extents must be positive; a name-only picture reports zero for them and so is shown by its
// name.
bool CPictureArgument::ShowsImage() const {
    return m_picture && m_picture->GetNaturalWidth() > 0 && m_picture->GetNaturalHeight() > 0;
}

// A given size wins even when there is no image, so the layout keeps the room the document asked
// for. Otherwise the name is measured with the same 120-byte cut that Draw applies, to keep box
// and text in agreement. Without an output device the box stays as GetBox left it.
bool CPictureArgument::Measure(CFormatState& state, CBox& box) const {
    if (!GetBox(&state, box))
        return false;
    if (m_size || ShowsImage())
        return true;
    const std::string name = GetName().substr(0, kShownNameLimit);
    state.SelectTagFont();
    if (COutputDevice* device = state.GetOutputDevice())
        device->MeasureObject(box, state.GetView(), state.GetCurrentFont(), name.data(), static_cast<int>(name.size()),
                              nullptr, 0, 0);
    return true;
}

// Nothing is drawn when the two margins use up the width. With width 100, height 40, depth 10 and
// margin 5 at the origin, the image starts at (5, 40) and its size is (90, -50).
void CPictureArgument::Draw(CFormatState& state, DevicePoint position, const CBox& box, int32_t margin) const {
    if (!m_picture || box.width <= 2 * margin)
        return;
    if (ShowsImage()) {
        // Device y grows upwards: the picture's rectangle runs down from its top left corner to the depth.
        m_picture->Draw(state, DevicePoint{position.x + margin, position.y + box.height},
                        DevicePoint{box.width - 2 * margin, -(box.height + box.depth)}, true);
        return;
    }
    const std::string name = GetName().substr(0, kShownNameLimit);
    CBox inner = box;
    inner.width -= 2 * margin;
    state.SelectTagFont();
    if (COutputDevice* device = state.GetOutputDevice())
        device->DrawNarrowText(state.GetView(), state.GetCurrentFont(), DevicePoint{position.x + margin, position.y},
                               name.data(), static_cast<int>(name.size()), inner, 1);
}

// The extents are set after the picture, since measuring it would otherwise replace the given size
// with the natural one.
void CPictureArgument::FillHolder(CGraphicHolder& holder) const {
    bool changed = false;
    holder.SetPictureAndMeasure(m_picture.get(), changed);
    if (m_picture && m_size)
        holder.SetExtents(m_size->width.GetValue(), m_size->height.GetValue(), m_size->depth.GetValue());
}

bool CPictureArgument::TakeFrom(const CGraphicHolder& holder) {
    const CPicture* picture = holder.GetPicture();
    if (picture == nullptr) {
        const bool had = m_picture != nullptr;
        Clear();
        return had;
    }
    // A temporary holder filled from this argument gives the extents to compare with, so both
    // sides have gone through the same measuring.
    CGraphicHolder own;
    FillHolder(own);
    // A scaled holder keeps its extents in twentieths of a point, so 200 becomes 655360, or 10.0
    // points; other extents are taken as they are.
    const bool scaled = holder.IsScaled();
    const int32_t width = scaled ? TwipsToFixed(holder.GetWidth()) : holder.GetWidth();
    const int32_t height = scaled ? TwipsToFixed(holder.GetHeight()) : holder.GetHeight();
    const int32_t depth = scaled ? TwipsToFixed(holder.GetDepth()) : holder.GetDepth();
    if (m_picture && m_picture->SameImages(*picture) && own.GetWidth() == width && own.GetHeight() == height &&
        own.GetDepth() == depth)
        return false;
    // The clone leaves the holder its own picture. SetPicture and SetSize both clear the text as
    // read, so the next WriteCommand composes the command from the new values.
    SetPicture(picture->Clone());
    const CDimensionBox size(width, height, depth, UNIT_PT);
    SetSize(&size);
    return true;
}
