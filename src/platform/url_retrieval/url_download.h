#pragma once

// Copies an http or https address into the file at `path` (replacing what it holds), following redirects that stay
// on those schemes, giving up after `timeoutSeconds` in all. False on any failure or a status other than 200; the
// file then holds whatever arrived.
bool DownloadUrlToFile(const char* url, const char* path, long timeoutSeconds);
