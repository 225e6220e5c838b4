#pragma once

#include <memory>
#include <string>

class CPicture;

// Makes the picture a document names: a built-in image set's name or a file path, a relative path looked up in the
// folder (nowhere when it is empty). The application owns the maker (CAppServices::GetPictureMaker); the image cache
// that makes real pictures sits above the shell.
using PictureMaker = std::unique_ptr<CPicture> (*)(const std::string& name, const std::string& folder);
