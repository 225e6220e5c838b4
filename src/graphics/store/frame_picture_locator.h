#pragma once

#include <string>

class CParagraph;

// The picture file a picture frame's entry names, for the frame of a paragraph of an open document: an alias
// through the document's graphics store, a file name as the store locates it. Empty when the paragraph belongs to
// no document with a store, or nothing is found. The frames' picture locator.
std::string LocateFramePicture(CParagraph* owner, const std::string& text, bool alias);
