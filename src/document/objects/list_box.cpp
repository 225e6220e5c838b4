#include "document/objects/list_box.h"

// Builds a record with the same key, then copies the box and three amounts.
std::unique_ptr<CCachedBox> CListBox::Clone() const {
    auto clone = std::make_unique<CListBox>(GetKey());
    CopyBoxInto(*clone);
    for (int i = 0; i < 3; ++i)
        clone->m_extra[i] = m_extra[i];
    return clone;
}
