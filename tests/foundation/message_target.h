#pragma once

class CDocumentHost;

// The target of the messages made by the tests: compared, never reached.
inline CDocumentHost* const kHost = reinterpret_cast<CDocumentHost*>(0x1000);
