#pragma once

#include "document/objects/doc_object.h"
#include "foundation/small_block_pool.h"

#include <memory>

// One link of an object list's chain of children: a cell owns its object and the rest of the chain. Positions are
// 1-based; position 0 never names a cell. The functions below take the chain by its owning head, which they update.
//
// Where a function removes an object from the chain, a `kept` slot, when given, receives it; otherwise it is deleted.
struct ListCell : CPooledAllocation {
    ListCell() = default;
    explicit ListCell(std::unique_ptr<CDocObject> cellObject) : object(std::move(cellObject)) {}
    ListCell(const ListCell&) = delete;
    ListCell& operator=(const ListCell&) = delete;
    // Frees the following cells one after the other, so that a long chain does not nest destructor calls.
    ~ListCell() { DestroyChain(); }

    // Deletes this cell's object and every following cell with its object.
    void DestroyChain();

    std::unique_ptr<CDocObject> object; // null only transiently
    std::unique_ptr<ListCell> next;
};

// Number of cells.
int CountCells(const ListCell* chain);
// Cell n, null for n below 1 or past the end.
ListCell* CellAt(ListCell* chain, int n);
// Puts the chain `insert` before cell n (a position past the end appends), or with `replace` in place of cell n.
// Refused for n below 1 or an empty insert: both chains stay untouched. On success `insert` is taken.
bool InsertChain(std::unique_ptr<ListCell>& chain, std::unique_ptr<ListCell>& insert, int n, bool replace,
                 std::unique_ptr<CDocObject>* kept);
// A new cell for the object before cell n; for n below 1 the object is deleted and the answer is false.
bool InsertObjectAt(std::unique_ptr<ListCell>& chain, std::unique_ptr<CDocObject> object, int n);
// Unlinks and frees cell n; false when there is no cell n.
bool RemoveCell(std::unique_ptr<ListCell>& chain, int n, std::unique_ptr<CDocObject>* kept);
// Cell n takes the object, which on success holds the cell's old object instead; false (object untouched) when there
// is no cell n.
bool SetCellObject(ListCell* chain, std::unique_ptr<CDocObject>& object, int n);
// Appends a cell for the object; answers it.
ListCell* AppendCell(std::unique_ptr<ListCell>& chain, std::unique_ptr<CDocObject> object);
// Attaches `other` after the last cell.
void LinkChains(std::unique_ptr<ListCell>& chain, std::unique_ptr<ListCell> other);
// Detaches and answers the cells after cell n; null (nothing changes) when n is below 1 or there is no cell n.
std::unique_ptr<ListCell> CutAfter(ListCell* chain, int n);
