#pragma once

#include <cstdint>

// The events of a document that may change its equation numbers: the display layouts made and the displays gone.
// While the count stays, no edit can have changed a number. The document and its displays share it, as a display
// may outlive the document (in an undo step or on the clipboard).
class CNumberingEvents {
public:
    uint64_t GetCount() const { return m_count; }
    // Counts one event; the count with it.
    uint64_t Note() { return ++m_count; }

private:
    uint64_t m_count = 0;
};
