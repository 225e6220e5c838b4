#pragma once

#include <cstdint>
#include <string>

// Questions about picture paths (Unix paths or URLs, as text) that the file cache and the location memory ask.

// Whether the text is an address of any scheme ("scheme://...").
bool IsUrlText(const std::string& path);
// Whether it is an http or https address: the only ones pictures are fetched from.
bool IsWebAddress(const std::string& path);
// The host of an address; empty when there is none.
std::string UrlHost(const std::string& url);
// A relative picture name read against the web address of a document's folder ("http://h/dir/" and "../b.png" give
// "http://h/b.png"): the folder's query and fragment go, "." and ".." segments are resolved and never climb above the
// host. Empty when the folder is no address.
std::string ResolveAgainstWebFolder(const std::string& folder, const std::string& relative);
// The extension of the address's last path segment, with its dot; empty when there is none.
std::string UrlExtension(const std::string& url);
// Whether the file lies on a network file system (found through statfs).
bool IsRemoteFile(const std::string& path);
// Last-write time in nanoseconds; 0 when the file cannot be read.
int64_t FileTimeOf(const std::string& path);
// The folder holding the path, without a final separator ("/" for a path in the root).
std::string ContainingFolder(const std::string& path);
// The mount point of the file system that holds the path (or its nearest existing ancestor): the share a network
// path lies on.
std::string MountRootOf(const std::string& path);
// Whether the path is the location or lies inside it.
bool IsInsideLocation(const std::string& path, const std::string& location);
