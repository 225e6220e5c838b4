#pragma once

#include "compute/engines/mupad/ole_value.h"

#include <QMetaType>
#include <QVariant>

// The platform form of the property exchange's values: a QVariant of the kind's type; an array is nested lists in
// row-major order (the first dimension outermost), whose lower bounds read back as 0. Kinds without a type of their
// own travel as these wrappers.
struct OleCurrency {
    qint64 tenThousandths = 0;
};
struct OleDispatchRef {
    void* object = nullptr;
};
struct OleUnknownRef {
    void* object = nullptr;
};
struct OlePlainPointer {
    void* pointer = nullptr;
};
struct OleErrorCode {
    qint32 code = 0;
};
struct OleNestedValue {
    QVariant value;
};
Q_DECLARE_METATYPE(OleCurrency)
Q_DECLARE_METATYPE(OleDispatchRef)
Q_DECLARE_METATYPE(OleUnknownRef)
Q_DECLARE_METATYPE(OlePlainPointer)
Q_DECLARE_METATYPE(OleErrorCode)
Q_DECLARE_METATYPE(OleNestedValue)

// Result codes: 0 success; a currency text that is no amount.
inline constexpr int kOleBadCurrency = 0x80020005;

// The value as a variant; an empty value gives an invalid variant.
int ToVariant(const COleValue& value, QVariant& out);
// The variant's value, what the value held before destroyed first. A type without a kind leaves the value empty
// and answers 0; so does a list whose elements are not all of one kind, or not all lists of one length.
int FromVariant(COleValue& value, const QVariant& in);
