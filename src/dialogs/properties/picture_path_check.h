#pragma once

#include <string>

// Whether a picture may be stored under a new path, and the problem when not: the file is there already (writable
// or read-only), its folder is missing, or the drive or share it lies on cannot be reached.
enum PicturePathProblem : int {
    PATH_FREE = -1,
    PATH_EXISTS = 0,
    PATH_FOLDER_MISSING = 2,
    PATH_MOUNT_UNAVAILABLE = 3,
};
struct PicturePathCheck {
    PicturePathProblem problem = PATH_FREE;
    bool readOnly = false;
    // The folder for PATH_FOLDER_MISSING, the mount point for PATH_MOUNT_UNAVAILABLE.
    std::string place;
};
PicturePathCheck CheckPicturePath(const std::string& path);
// Adds the owner's write permission only; false when it cannot.
bool MakeOwnerWritable(const std::string& path);
// The folder and every missing parent; false when one cannot be made.
bool CreatePictureFolder(const std::string& folder);
