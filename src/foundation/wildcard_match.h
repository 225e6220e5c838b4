#pragma once

// Whether a name matches a pattern of the other platform's kind: "*" stands for any run of bytes, "?" for one byte,
// and a final ".*" also matches a name that ends without it ("*.*" matches every name, "a.*" matches "a").
// Bytes compare exactly, as names do on this file system.
bool MatchWildcard(const char* pattern, const char* name);
