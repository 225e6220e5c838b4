#pragma once

#include "document/objects/cached_box.h"

#include <memory>
#include <type_traits>

// A layout record that is data only: a base record (TBase, itself a CCachedBox) and the object's own layout values
// (TValues), all copied by Clone. A record class that adds methods of its own derives from the template and names
// itself as TSelf, so that its clones are of its class.
template <class TValues, class TBase = CCachedBox, class TSelf = void>
class CLayoutRecord : public TBase, public TValues {
    using Self = std::conditional_t<std::is_void_v<TSelf>, CLayoutRecord, TSelf>;

public:
    explicit CLayoutRecord(LayoutKey key) : TBase(key) {}
    std::unique_ptr<CCachedBox> Clone() const override {
        auto clone = std::make_unique<Self>(this->GetKey());
        CopyBoxInto(*clone);
        return clone;
    }

protected:
    // The clone gets the base record's box and values, then these values.
    void CopyBoxInto(CLayoutRecord& clone) const {
        TBase::CopyBoxInto(clone);
        static_cast<TValues&>(clone) = *this;
    }
};
