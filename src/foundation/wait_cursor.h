#pragma once

#include "foundation/app_accessors.h"

// Shows the wait cursor while a long operation runs in its scope; scopes nest.
class CWaitCursor {
public:
    CWaitCursor() { BeginWaitCursor(); }
    ~CWaitCursor() { EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
