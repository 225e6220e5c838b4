#pragma once

class CDocContent;
class CDocServices;
class CDocStyleTable;
class CEditController;
class CTesvikDoc;

// What a view shows and edits, as its document hands it over (all borrowed): the document's services, its content
// and style table, the editor the content knows the document's paragraph table by, and the document object itself,
// which gives the display flags and zoom the view starts with (without it the view starts with none hidden at
// 100%).
struct CViewSource {
    CDocServices* document = nullptr;
    CDocContent* content = nullptr;
    CDocStyleTable* styles = nullptr;
    CEditController* contentEditor = nullptr;
    CTesvikDoc* owner = nullptr;
};
