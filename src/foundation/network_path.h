#pragma once

class CByteBuffer;
class CPathName;

// Network names of the other platform (mapped drives, UNC shares of a server) have no counterpart on this system:
// every lookup answers that the path is not a network name, and callers go on with the path as it is.

// The answer of every network-name lookup.
enum : int { NETWORK_NOT_CONNECTED = 2250 };

// The universal name of a mapped drive's path into the buffer (left empty); the lookup's result.
int GetUniversalName(const CPathName& path, CByteBuffer& buffer);
// Whether the path is a UNC path; a path on a mapped drive would be rewritten to one, and none exists here.
bool ToUniversalPath(CPathName& path);
// Looks for a share of the path's server on which the path exists; no share can be listed here, so the path
// keeps its root and the answer is false.
bool CheckUncReachable(CPathName& path);
