#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// A typed value of the property exchange with an embedded object: a scalar or an array of one kind, with the
// dimensions and lower bounds of the array. Its platform form is a variant value (ToVariant and FromVariant, in the
// platform layer); an array there is nested lists in row-major order.
class COleValue {
public:
    enum Kind : int32_t {
        OV_EMPTY = 0,
        OV_I2 = 2,
        OV_I4 = 3,
        OV_R4 = 4,
        OV_R8 = 5,
        OV_CURRENCY = 6, // the amount as text
        OV_TIME = 7,     // seconds since 1970 (UTC)
        OV_WIDE_TEXT = 8,
        OV_TEXT = 9,
        OV_DISPATCH = 10,
        OV_ERROR = 11,
        OV_BOOL = 12,
        OV_NESTED = 13,
        OV_UNKNOWN = 14,
        OV_POINTER = 15,
        OV_BYTE = 16,
        OV_BUFFER = 17
    };
    using Element = std::variant<std::monostate, int16_t, int32_t, float, double, std::string, int64_t, std::u16string,
                                 void*, bool, std::shared_ptr<COleValue>, uint8_t, std::vector<uint8_t>>;

    COleValue() = default;
    // A scalar of the kind.
    COleValue(Kind kind, Element element);

    // An array of the kind: one element count and lower bound per dimension, the elements with the last dimension
    // varying fastest. False, the value left empty, when the elements are not as many as the counts make.
    bool SetArray(Kind kind, std::vector<int32_t> counts, std::vector<int32_t> lowerBounds,
                  std::vector<Element> elements);

    Kind GetKind() const { return m_kind; }
    int GetDimensionCount() const { return static_cast<int>(m_counts.size()); }
    const std::vector<int32_t>& GetCounts() const { return m_counts; }
    const std::vector<int32_t>& GetLowerBounds() const { return m_lowerBounds; }
    const std::vector<Element>& GetElements() const { return m_elements; }
    // The product of the element counts (1 for a scalar, 0 when empty).
    int64_t ElementCount() const;
    // Without indices, the scalar (or an array's first element); with one 0-based index per dimension, that
    // element. False, nothing copied, for an index outside its dimension or a wrong number of indices.
    bool GetElement(Element& out, const std::vector<int32_t>* indices = nullptr) const;
    // Frees what the value holds; its kind becomes empty.
    void Destroy();

private:
    Kind m_kind = OV_EMPTY;
    std::vector<int32_t> m_counts;
    std::vector<int32_t> m_lowerBounds;
    std::vector<Element> m_elements;
};

// One property get or put, or method call, of an embedded object: the member by id, its arguments and its result.
class COlePropertyRecord {
public:
    enum Access : int32_t { ACCESS_METHOD = 0, ACCESS_GET = 1, ACCESS_PUT = 2, ACCESS_PUT_REF = 3 };

    // The member by id with `count` empty arguments.
    void SetMember(int32_t memberId, int count, int32_t access);
    // The member by name, with `count` empty arguments: its id is looked up when the call is made.
    void SetMemberName(const std::string& name, int count, int32_t access);
    // The id found for the member given by name.
    void SetMemberId(int32_t memberId) {
        m_hasMemberId = true;
        m_memberId = memberId;
    }
    bool HasMemberId() const { return m_hasMemberId; }
    int32_t GetMemberId() const { return m_memberId; }
    const std::string& GetMemberName() const { return m_memberName; }
    int32_t GetAccess() const { return m_access; }

    std::vector<COleValue> arguments;
    COleValue result;

private:
    bool m_hasMemberId = false;
    int32_t m_memberId = 0;
    std::string m_memberName;
    int32_t m_access = ACCESS_METHOD;
};
