#pragma once

#include <cstdint>
#include <memory>

class CCommandMessage;
class CDocObject;
class CParagraph;
class CResourceModule;
class CStyleTable;

// Whether the keyword is one of a field object: a TeX button, index entry or TeX command field.
bool IsButtonKeyword(unsigned keywordId);
// The field object that the reader makes for a button keyword: index entries and TeX command fields by their own
// classes, the other buttons as TEXBUTTON (page fields with their caption of the resource library). Null for keywords
// that make no such field.
std::unique_ptr<CDocObject> CreateButtonForKeyword(unsigned keywordId, uint16_t mode, const CResourceModule* resources);
// The field object of an insert request for a TEXBUTTON of the request's button class (CObjectRequest); command
// fields read their paragraphs with the style table.
std::unique_ptr<CDocObject> CreateButtonFromMessage(const CCommandMessage& message, int buttonClass, uint16_t mode,
                                                    CParagraph* owner, CStyleTable* styles);
