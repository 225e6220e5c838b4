/*
 * Converts a COleValue to a QVariant and back. Each direction has a step for one element and a
 * recursive step between the flat, row-major element list and nested QVariantLists; ToVariant and
 * FromVariant choose between them, and a nested value calls them again from inside the element
 * step. The kind travels only as the variant's type, so the way back compares exact types. Not
 * every kind survives the round trip: wide text returns as OV_TEXT, while plain pointers and
 * buffers are not read back.
 */
#include "platform/ole_values/ole_value_variant.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariantList>
#include <cmath>
#include <cstdlib>

namespace {

using Element = COleValue::Element;

// A currency text ("12.34") in ten-thousandths.
bool CurrencyOf(const std::string& text, qint64& amount) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Refuses text without a number at its start, text with anything after the number ("12.34x"),
    // and infinities or NaN; amount is then left as it was.
    if (end == text.c_str() || *end != 0 || !std::isfinite(value))
        return false;
    // Rounds because a decimal fraction is seldom exact in a double: "12.34" gives 123400 even if
    // the product lands a hair below it, where a plain cast would cut it to 123399.
    amount = static_cast<qint64>(std::llround(value * 10000.0));
    return true;
}

// The reverse of CurrencyOf, with four decimals whatever the first text had: 123400 becomes
// "12.3400".
std::string CurrencyText(qint64 amount) {
    return QString::number(static_cast<double>(amount) / 10000.0, 'f', 4).toStdString();
}

// The element must hold the alternative that belongs to its kind, since std::get throws on any
// other. Only a bad currency text, here or inside a nested value, gives a code other than 0.
int ElementToVariant(COleValue::Kind kind, const Element& element, QVariant& out) {
    switch (kind) {
    case COleValue::OV_I2:
        // fromValue keeps the type short. Plain assignment would widen the number to int, and it
        // would read back as OV_I4; the same holds for OV_BYTE below.
        out = QVariant::fromValue(std::get<int16_t>(element));
        return 0;
    case COleValue::OV_I4:
        out = QVariant::fromValue(std::get<int32_t>(element));
        return 0;
    case COleValue::OV_R4:
        out = QVariant::fromValue(std::get<float>(element));
        return 0;
    case COleValue::OV_R8:
        out = QVariant::fromValue(std::get<double>(element));
        return 0;
    case COleValue::OV_CURRENCY: {
        OleCurrency currency;
        if (!CurrencyOf(std::get<std::string>(element), currency.tenThousandths))
            return kOleBadCurrency;
        out = QVariant::fromValue(currency);
        return 0;
    }
    case COleValue::OV_TIME:
        // The element counts seconds since 1970 in UTC. The way back takes whole seconds again, so
        // a fraction of a second in a variant is dropped.
        out = QDateTime::fromSecsSinceEpoch(std::get<int64_t>(element), QTimeZone::utc());
        return 0;
    case COleValue::OV_WIDE_TEXT:
        out = QString::fromStdU16String(std::get<std::u16string>(element));
        return 0;
    case COleValue::OV_TEXT:
        // The bytes are taken as UTF-8. Both text kinds end as a QString, which is why the way
        // back cannot tell them apart.
        out = QString::fromStdString(std::get<std::string>(element));
        return 0;
    case COleValue::OV_DISPATCH:
        // Only the bare address travels: the wrapper holds no reference, so the object must be
        // kept alive elsewhere. Its own type keeps it distinct from the two other pointer kinds.
        out = QVariant::fromValue(OleDispatchRef{std::get<void*>(element)});
        return 0;
    case COleValue::OV_ERROR:
        out = QVariant::fromValue(OleErrorCode{std::get<int32_t>(element)});
        return 0;
    case COleValue::OV_BOOL:
        out = std::get<bool>(element);
        return 0;
    case COleValue::OV_NESTED: {
        OleNestedValue nested;
        const std::shared_ptr<COleValue>& inner = std::get<std::shared_ptr<COleValue>>(element);
        // A null inner pointer counts as an empty value: the wrapper then holds an invalid variant
        // and the code is 0.
        const int code = inner ? ToVariant(*inner, nested.value) : 0;
        out = QVariant::fromValue(nested);
        return code;
    }
    case COleValue::OV_UNKNOWN:
        out = QVariant::fromValue(OleUnknownRef{std::get<void*>(element)});
        return 0;
    case COleValue::OV_POINTER:
        out = QVariant::fromValue(OlePlainPointer{std::get<void*>(element)});
        return 0;
    case COleValue::OV_BYTE:
        out = QVariant::fromValue(std::get<uint8_t>(element));
        return 0;
    case COleValue::OV_BUFFER: {
        const std::vector<uint8_t>& bytes = std::get<std::vector<uint8_t>>(element);
        out = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        return 0;
    }
    case COleValue::OV_EMPTY:
        break;
    }
    // An invalid variant stands for OV_EMPTY and for a kind the switch does not know.
    out = QVariant();
    return 0;
}

// The kind and element of a scalar variant; false for a type without a kind (lists, written-only kinds).
bool ElementFromVariant(const QVariant& in, COleValue::Kind& kind, Element& element) {
    // Types are compared exactly and not by what could be converted: a qlonglong or a uint has no
    // branch and is refused, though its number might fit an int. On refusal kind and element stay
    // untouched.
    const int type = in.metaType().id();
    if (type == QMetaType::Short) {
        kind = COleValue::OV_I2, element = static_cast<int16_t>(in.value<short>());
    } else if (type == QMetaType::Int) {
        kind = COleValue::OV_I4, element = static_cast<int32_t>(in.toInt());
    } else if (type == QMetaType::Float) {
        kind = COleValue::OV_R4, element = in.toFloat();
    } else if (type == QMetaType::Double) {
        kind = COleValue::OV_R8, element = in.toDouble();
    } else if (type == qMetaTypeId<OleCurrency>()) {
        kind = COleValue::OV_CURRENCY, element = CurrencyText(in.value<OleCurrency>().tenThousandths);
    } else if (type == QMetaType::QDateTime) {
        kind = COleValue::OV_TIME, element = static_cast<int64_t>(in.toDateTime().toSecsSinceEpoch());
    } else if (type == QMetaType::QString) {
        kind = COleValue::OV_TEXT, element = in.toString().toStdString();
    } else if (type == qMetaTypeId<OleDispatchRef>()) {
        kind = COleValue::OV_DISPATCH, element = in.value<OleDispatchRef>().object;
    } else if (type == qMetaTypeId<OleErrorCode>()) {
        kind = COleValue::OV_ERROR, element = static_cast<int32_t>(in.value<OleErrorCode>().code);
    } else if (type == QMetaType::Bool) {
        kind = COleValue::OV_BOOL, element = in.toBool();
    } else if (type == qMetaTypeId<OleNestedValue>()) {
        auto inner = std::make_shared<COleValue>();
        // The result needs no test, as FromVariant answers 0 in every case; an inner variant
        // without a kind becomes an empty nested value.
        FromVariant(*inner, in.value<OleNestedValue>().value);
        kind = COleValue::OV_NESTED, element = std::move(inner);
    } else if (type == qMetaTypeId<OleUnknownRef>()) {
        kind = COleValue::OV_UNKNOWN, element = in.value<OleUnknownRef>().object;
    } else if (type == QMetaType::UChar) {
        kind = COleValue::OV_BYTE, element = static_cast<uint8_t>(in.value<uchar>());
    } else {
        return false;
    }
    return true;
}

// The elements of dimension `dimension` and below, from `at` on, as nested lists.
int ArrayToVariant(const COleValue& value, size_t dimension, size_t& at, QVariant& out) {
    QVariantList list;
    // The caller's single counter `at` runs through the whole recursion, each innermost item
    // taking the next element. With counts {2, 3} the first inner list takes elements 0 to 2 and
    // the second 3 to 5, so there must be as many elements as the product of the counts.
    const int32_t count = value.GetCounts()[dimension];
    for (int32_t k = 0; k < count; ++k) {
        QVariant item;
        int code = 0;
        if (dimension + 1 < value.GetCounts().size())
            code = ArrayToVariant(value, dimension + 1, at, item);
        else
            code = ElementToVariant(value.GetKind(), value.GetElements()[at++], item);
        // The first failing element ends the conversion, and out is not assigned at this level or
        // above.
        if (code != 0)
            return code;
        list.push_back(item);
    }
    out = list;
    return 0;
}

// The nested lists' shape and elements; false when they are ragged or of mixed kinds.
bool ReadArray(const QVariantList& list, size_t dimension, std::vector<int32_t>& counts, COleValue::Kind& kind,
               std::vector<Element>& elements) {
    // The first list met at each depth fixes that dimension's count, and later ones must match it:
    // [[1, 2], [3]] sets {2, 2}, then fails on the list of length 1.
    if (counts.size() <= dimension)
        counts.push_back(static_cast<int32_t>(list.size()));
    else if (counts[dimension] != static_cast<int32_t>(list.size()))
        return false;
    for (const QVariant& item : list) {
        if (item.metaType().id() == QMetaType::QVariantList) {
            if (!ReadArray(item.toList(), dimension + 1, counts, kind, elements))
                return false;
            continue;
        }
        // A number beside a list that already opened a deeper dimension is refused: in [[1, 2], 3]
        // the counts are {2, 2} when 3 is read at dimension 0.
        if (counts.size() != dimension + 1)
            return false;
        COleValue::Kind itemKind = COleValue::OV_EMPTY;
        Element element;
        // OV_EMPTY means that no scalar has been read yet, so the first one sets the kind for the
        // rest: [1, 2.5] fails, being OV_I4 and then OV_R8.
        if (!ElementFromVariant(item, itemKind, element) || (kind != COleValue::OV_EMPTY && itemKind != kind))
            return false;
        kind = itemKind;
        elements.push_back(std::move(element));
    }
    return true;
}

} // namespace

int ToVariant(const COleValue& value, QVariant& out) {
    // The test for no elements also guards the access to element 0 at the end.
    if (value.GetKind() == COleValue::OV_EMPTY || value.GetElements().empty()) {
        out = QVariant();
        return 0;
    }
    if (value.GetDimensionCount() > 0) {
        // Lives outside the recursion so that all the inner lists share it.
        size_t at = 0;
        return ArrayToVariant(value, 0, at, out);
    }
    return ElementToVariant(value.GetKind(), value.GetElements()[0], out);
}

int FromVariant(COleValue& value, const QVariant& in) {
    // Emptied before anything is read, so each refusal below needs only to leave the value alone.
    value.Destroy();
    if (in.metaType().id() == QMetaType::QVariantList) {
        std::vector<int32_t> counts;
        COleValue::Kind kind = COleValue::OV_EMPTY;
        std::vector<Element> elements;
        // The kind is still OV_EMPTY when no scalar was found, as for [] or [[], []]; such a list
        // leaves the value empty. A failed read may have half filled the locals, which are then
        // simply dropped.
        if (ReadArray(in.toList(), 0, counts, kind, elements) && kind != COleValue::OV_EMPTY)
            value.SetArray(kind, counts, std::vector<int32_t>(counts.size(), 0), std::move(elements));
        return 0;
    }
    COleValue::Kind kind = COleValue::OV_EMPTY;
    Element element;
    if (ElementFromVariant(in, kind, element))
        value = COleValue(kind, std::move(element));
    return 0;
}
