/*
 * Turns a plot's geometry into one flat byte record and back. Encoding appends the fields in a
 * fixed order through two little-endian writers, and decoding takes them in the same order through
 * a reader whose view shrinks with each value read, so both sides must change together. Decoding
 * checks every count against the bytes left before it allocates, and gives back a whole plot or
 * nothing.
 */
#include "plots/plot_geometry.h"

#include <cstring>

// The record: the version (4 bytes), the dimension (4), the six ranges, the item count (4), then per item its kind
// (1 byte), item index, rows and columns (4 each), the point count (4) and the points' x, y, z, the text's length (4)
// and its bytes. Integers and doubles are little-endian. The child that writes it is built apart from the program
// that reads it, so this file keeps to what both compile.
namespace {

constexpr uint32_t kGeometryVersion = 1;
// The smallest possible item, 21 bytes: the kind byte and five 4-byte numbers (item index, rows,
// columns, point count, text length), with no points and no text.
constexpr size_t kItemFixedSize = 1 + 4 * 5;
constexpr size_t kPointSize = 3 * 8;

void PutU32(std::string& out, uint32_t value) {
    // Shifting sends the low byte first on any machine: 0x01020304 goes out as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutDouble(std::string& out, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

// Reads from the front of the bytes; every read fails once one has run past their end.
class GeometryReader {
public:
    explicit GeometryReader(std::string_view bytes) : m_bytes(bytes) {}

    bool U32(uint32_t& value) {
        if (m_bytes.size() < 4)
            return false;
        value = 0;
        // Starts at the last byte, the highest, so 04 03 02 01 becomes 0x01020304 again. The cast
        // to uint8_t keeps a byte above 0x7F from being sign-extended over the bits already read.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<uint8_t>(m_bytes[static_cast<size_t>(i)]);
        m_bytes.remove_prefix(4);
        return true;
    }
    bool Int(int& value) {
        uint32_t raw = 0;
        // A negative int is encoded as a value above 0x7FFFFFFF (-1 as 0xFFFFFFFF) and is refused
        // here, so decoded rows and columns are at least 0.
        if (!U32(raw) || raw > 0x7FFFFFFF)
            return false;
        value = static_cast<int>(raw);
        return true;
    }
    bool Byte(uint8_t& value) {
        if (m_bytes.empty())
            return false;
        value = static_cast<uint8_t>(m_bytes[0]);
        m_bytes.remove_prefix(1);
        return true;
    }
    bool Double(double& value) {
        if (m_bytes.size() < 8)
            return false;
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | static_cast<uint8_t>(m_bytes[static_cast<size_t>(i)]);
        std::memcpy(&value, &bits, sizeof value);
        m_bytes.remove_prefix(8);
        return true;
    }
    bool Text(size_t length, std::string& text) {
        if (m_bytes.size() < length)
            return false;
        text.assign(m_bytes.data(), length);
        m_bytes.remove_prefix(length);
        return true;
    }
    size_t Left() const { return m_bytes.size(); }

private:
    std::string_view m_bytes;
};

// Relies on the kinds being numbered without gaps from Curve to Text; a kind added after Text
// needs a new upper bound here.
bool IsGeometryKind(uint8_t kind) {
    return kind >= static_cast<uint8_t>(GeometryKind::Curve) && kind <= static_cast<uint8_t>(GeometryKind::Text);
}

bool ReadGeometryItem(GeometryReader& in, GeometryItem& item) {
    uint8_t kind = 0;
    uint32_t count = 0;
    // The short-circuit chain reads the fields in record order. Dividing the bytes left by 24
    // bounds the count without an overflowing product: 50 bytes left allow at most 2 points, so a
    // false count fails before the resize.
    if (!in.Byte(kind) || !IsGeometryKind(kind) || !in.Int(item.item) || !in.Int(item.rows) || !in.Int(item.cols) ||
        !in.U32(count) || count > in.Left() / kPointSize)
        return false;
    item.kind = static_cast<GeometryKind>(kind);
    item.points.resize(count);
    for (PlotPoint3& point : item.points)
        if (!in.Double(point.x) || !in.Double(point.y) || !in.Double(point.z))
            return false;
    uint32_t length = 0;
    if (!in.U32(length) || !in.Text(length, item.text))
        return false;
    // Multiplied in 64 bits, because 65536 rows by 65536 columns would wrap to 0 in 32 bits and
    // pass for a mesh without points.
    if (item.kind == GeometryKind::Mesh)
        return static_cast<uint64_t>(item.rows) * static_cast<uint64_t>(item.cols) == count;
    // Text is placed at points[0], so that point must exist.
    if (item.kind == GeometryKind::Text)
        return count >= 1;
    return true;
}

} // namespace

std::string EncodeGeometry(const PlotGeometry& geometry) {
    std::string out;
    PutU32(out, kGeometryVersion);
    PutU32(out, static_cast<uint32_t>(geometry.dimension));
    for (double bound : geometry.ranges)
        PutDouble(out, bound);
    PutU32(out, static_cast<uint32_t>(geometry.items.size()));
    for (const GeometryItem& item : geometry.items) {
        out.push_back(static_cast<char>(item.kind));
        PutU32(out, static_cast<uint32_t>(item.item));
        PutU32(out, static_cast<uint32_t>(item.rows));
        PutU32(out, static_cast<uint32_t>(item.cols));
        PutU32(out, static_cast<uint32_t>(item.points.size()));
        for (const PlotPoint3& point : item.points) {
            PutDouble(out, point.x);
            PutDouble(out, point.y);
            PutDouble(out, point.z);
        }
        PutU32(out, static_cast<uint32_t>(item.text.size()));
        out.append(item.text);
    }
    return out;
}

std::optional<PlotGeometry> DecodeGeometry(std::string_view bytes) {
    GeometryReader in(bytes);
    uint32_t version = 0;
    PlotGeometry geometry;
    // The version is tested before anything else is read, since the layout of the rest depends on
    // it.
    if (!in.U32(version) || version != kGeometryVersion || !in.Int(geometry.dimension) ||
        (geometry.dimension != 2 && geometry.dimension != 3))
        return std::nullopt;
    for (double& bound : geometry.ranges)
        if (!in.Double(bound))
            return std::nullopt;
    uint32_t count = 0;
    // The same bound as for points, with the smallest item size: 100 bytes left allow at most 4
    // items.
    if (!in.U32(count) || count > in.Left() / kItemFixedSize)
        return std::nullopt;
    geometry.items.resize(count);
    for (GeometryItem& item : geometry.items)
        if (!ReadGeometryItem(in, item))
            return std::nullopt;
    if (in.Left() != 0)
        return std::nullopt;
    return geometry;
}
