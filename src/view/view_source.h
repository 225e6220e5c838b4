#pragma once

#include <cstdint>

class CDocContent;
class CDocServices;
class CDocStyleTable;
class CEditController;

// What a view shows and edits, as its document hands it over (all borrowed): the document's services, its content
// and style table, the editor the content knows the document's paragraph table by, and the display flags and zoom
// the document starts its views with.
struct CViewSource {
    CDocServices* document = nullptr;
    CDocContent* content = nullptr;
    CDocStyleTable* styles = nullptr;
    CEditController* contentEditor = nullptr;
    uint32_t displayFlags = 0;
    int zoom = 100;
};
