/*
 * Answers network-name lookups without asking the system; no path is modified, and
 * GetUniversalName always leaves its buffer empty.
 */
#include "foundation/network_path.h"

#include "foundation/byte_buffer.h"
#include "foundation/path_name.h"

int GetUniversalName(const CPathName&, CByteBuffer& buffer) {
    buffer.SetLength(0);
    return NETWORK_NOT_CONNECTED;
}

bool ToUniversalPath(CPathName& path) {
    return !path.IsUrl() && path.IsUncPath();
}

bool CheckUncReachable(CPathName&) {
    return false;
}
