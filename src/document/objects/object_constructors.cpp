/*
 * Maps object kinds to installed constructor functions, with one further function for splits, and
 * answers null where none has been installed.
 */
#include "document/objects/object_constructors.h"

#include "document/objects/doc_object.h"

#include <array>

namespace {

constexpr int32_t KIND_COUNT = TEXT + 1;

// A function-local static is ready at its first use, whatever the initialisation order of other
// files, and the empty braces start its entries as null.
std::array<ObjectConstructor, KIND_COUNT>& Constructors() {
    static std::array<ObjectConstructor, KIND_COUNT> constructors{};
    return constructors;
}

SplitConstructor& SplitMaker() {
    static SplitConstructor maker = nullptr;
    return maker;
}

} // namespace

void SetObjectConstructor(int32_t kind, ObjectConstructor constructor) {
    if (kind >= 0 && kind < KIND_COUNT)
        Constructors()[static_cast<size_t>(kind)] = constructor;
}

bool HasObjectConstructor(int32_t kind) {
    return kind >= 0 && kind < KIND_COUNT && Constructors()[static_cast<size_t>(kind)] != nullptr;
}

std::unique_ptr<CDocObject> ConstructObject(int32_t kind, uint16_t mode, const CObjectRequest* request) {
    if (kind < 0 || kind >= KIND_COUNT)
        return nullptr;
    const ObjectConstructor constructor = Constructors()[static_cast<size_t>(kind)];
    return constructor ? constructor(kind, mode, request) : nullptr;
}

void SetSplitConstructor(SplitConstructor constructor) {
    SplitMaker() = constructor;
}

std::unique_ptr<CDocObject> ConstructFromSplit(int32_t kind, std::unique_ptr<CDocObject> first,
                                               std::unique_ptr<CDocObject> second, uint16_t mode) {
    // Both parts are taken by value, so without an installed maker they are destroyed on return
    // and the caller no longer has them.
    return SplitMaker() ? SplitMaker()(kind, std::move(first), std::move(second), mode) : nullptr;
}
