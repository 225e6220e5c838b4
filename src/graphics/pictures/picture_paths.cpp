/*
 * Answers questions about paths from their text and, in IsRemoteFile, FileTimeOf and MountRootOf,
 * from the file system. The URL functions find "://" first and look for the end of host or path
 * only behind it. ContainingFolder and MountRootOf widen a path to the folder or file system that
 * holds it, and IsInsideLocation tells whether another path falls under such a place. Nothing is
 * kept between calls.
 */
#include "graphics/pictures/picture_paths.h"

#include "foundation/char_string.h"
#include "foundation/file_system.h"
#include "foundation/path_name.h"

#include <algorithm>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

bool IsUrlText(const std::string& path) {
    const size_t colon = path.find("://");
    if (colon == std::string::npos || colon == 0)
        return false;
    for (size_t n = 0; n < colon; ++n) {
        const char c = path[n];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (n > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))))
            return false;
    }
    return true;
}

bool IsWebAddress(const std::string& path) {
    return strncasecmp(path.c_str(), "http://", 7) == 0 || strncasecmp(path.c_str(), "https://", 8) == 0;
}

std::string UrlHost(const std::string& url) {
    const size_t start = url.find("://");
    if (start == std::string::npos)
        return std::string();
    std::string authority = url.substr(start + 3, url.find_first_of("/?#", start + 3) - (start + 3));
    // No user name or port in what the user is asked about.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    // An IPv6 address in brackets has colons of its own, so it stays whole, along with a port
    // behind it.
    if (!authority.empty() && authority[0] != '[') {
        const size_t port = authority.find(':');
        if (port != std::string::npos)
            authority.erase(port);
    }
    return authority;
}

std::string ResolveAgainstWebFolder(const std::string& folder, const std::string& relative) {
    if (!IsUrlText(folder))
        return std::string();
    const size_t authorityStart = folder.find("://") + 3;
    const size_t pathStart = std::min(folder.find_first_of("/?#", authorityStart), folder.size());
    std::string base = folder.substr(pathStart, folder.find_first_of("?#", pathStart) - pathStart);
    // The folder is what its last separator ends; a last segment without one is a file's name.
    base.erase(base.find_last_of('/') + 1);
    if (base.empty())
        base = "/";
    // Dot segments are resolved in the path alone; a query or fragment of the name is kept as it is.
    const size_t nameEnd = std::min(relative.find_first_of("?#"), relative.size());
    std::vector<std::string> segments;
    const std::string joined = base + relative.substr(0, nameEnd);
    size_t at = 1;
    while (at <= joined.size()) {
        const size_t end = std::min(joined.find('/', at), joined.size());
        const std::string segment = joined.substr(at, end - at);
        const bool last = end == joined.size();
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
            // A final ".." or "." names a folder, and the empty segment gives it its closing
            // slash: "/a/b/.." becomes "/a/".
            if (last)
                segments.emplace_back();
        } else if (segment == ".") {
            if (last)
                segments.emplace_back();
        } else if (!segment.empty() || last) {
            segments.push_back(segment);
        }
        at = end + 1;
    }
    std::string path;
    for (const std::string& segment : segments)
        path += "/" + segment;
    if (path.empty())
        path = "/";
    return folder.substr(0, pathStart) + path + relative.substr(nameEnd);
}

std::string UrlExtension(const std::string& url) {
    const size_t start = url.find("://");
    const size_t pathEnd = url.find_first_of("?#", start == std::string::npos ? 0 : start + 3);
    const std::string path = url.substr(0, pathEnd);
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        (start != std::string::npos && slash <= start + 2))
        return std::string();
    std::string extension = path.substr(dot);
    // Only a plain extension names the temporary copy.
    for (size_t n = 1; n < extension.size(); ++n) {
        const char c = extension[n];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return std::string();
    }
    return extension.size() > 1 && extension.size() <= 8 ? extension : std::string();
}

bool IsRemoteFile(const std::string& path) {
    return !path.empty() && path[0] == '/' && IsRemotePath(CPathName::FromNative(CCharString(path.c_str())));
}

int64_t FileTimeOf(const std::string& path) {
    struct stat status;
    if (path.empty() || stat(path.c_str(), &status) != 0)
        return 0;
    // To the nanosecond: another program that writes a picture twice within a second must be seen to have.
    return static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

std::string ContainingFolder(const std::string& path) {
    std::string folder = path;
    // Final separators go first, so that "/a/b/" gives "/a" just as "/a/b" does.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : folder.substr(0, slash);
}

std::string MountRootOf(const std::string& path) {
    // The nearest ancestor that exists, then up while the parent is on the same device.
    std::string current = path;
    struct stat status;
    while (!current.empty() && current != "/" && stat(current.c_str(), &status) != 0)
        current = ContainingFolder(current);
    if (current.empty() || current == "/" || stat(current.c_str(), &status) != 0)
        return "/";
    // The climb stays on the device held in status, so status needs no update. At "/" the parent
    // is "/" again, which ends the loop.
    for (;;) {
        const std::string parent = ContainingFolder(current);
        struct stat parentStatus;
        if (parent.empty() || parent == current || stat(parent.c_str(), &parentStatus) != 0 ||
            parentStatus.st_dev != status.st_dev)
            return current;
        current = parent;
    }
}

// "/pics/a.png" lies inside "/pics" but "/pics2/a.png" does not: a separator or the end of the
// path must follow the location. An empty location holds nothing.
bool IsInsideLocation(const std::string& path, const std::string& location) {
    if (location.empty() || path.compare(0, location.size(), location) != 0)
        return false;
    return path.size() == location.size() || location.back() == '/' || path[location.size()] == '/';
}
