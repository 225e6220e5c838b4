/*
 * Works on a chain in which each cell owns the next, so moving one pointer hands over the whole
 * tail. Inserting and removing go through LinkTo, which finds the owning pointer and not the cell,
 * so the head needs no special case. Appending goes through LastCell, reading and cutting through
 * CellAt. These walks start at the head, so their cost grows with the position.
 */
#include "document/objects/list_cell.h"

namespace {

// The owning pointer that holds cell n (the head for n = 1), or that would hold it when n is one past the end;
// positions further out give the end's pointer. n must be at least 1.
std::unique_ptr<ListCell>* LinkTo(std::unique_ptr<ListCell>& chain, int n) {
    std::unique_ptr<ListCell>* link = &chain;
    // With two cells, n = 2 gives the first cell's next, and n = 3 or 9 gives the second cell's
    // empty next.
    for (int i = 1; i < n && *link; ++i)
        link = &(*link)->next;
    return link;
}

ListCell* LastCell(ListCell* chain) {
    while (chain && chain->next)
        chain = chain->next.get();
    return chain;
}

} // namespace

void ListCell::DestroyChain() {
    object.reset();
    std::unique_ptr<ListCell> rest = std::move(next);
    while (rest) {
        // Detach the tail before the cell dies, so each cell frees only itself.
        std::unique_ptr<ListCell> following = std::move(rest->next);
        // The assignment frees the old cell, whose next is already empty, so its destructor finds
        // no tail to walk.
        rest = std::move(following);
    }
}

int CountCells(const ListCell* chain) {
    int count = 0;
    for (; chain; chain = chain->next.get())
        ++count;
    return count;
}

ListCell* CellAt(ListCell* chain, int n) {
    if (n < 1)
        return nullptr;
    for (int i = 1; chain && i < n; ++i)
        chain = chain->next.get();
    return chain;
}

bool InsertChain(std::unique_ptr<ListCell>& chain, std::unique_ptr<ListCell>& insert, int n, bool replace,
                 std::unique_ptr<CDocObject>* kept) {
    if (!insert || n < 1)
        return false;
    std::unique_ptr<ListCell>* link = LinkTo(chain, n);
    // For a chain A, B and an insert X at 2, the link is A's next and rest is B, giving A, X, B.
    // With replace, B is freed and rest becomes what followed it.
    std::unique_ptr<ListCell> rest = std::move(*link);
    if (rest && replace) {
        if (kept)
            *kept = std::move(rest->object);
        std::unique_ptr<ListCell> replaced = std::move(rest);
        rest = std::move(replaced->next);
    }
    // The end must be found before the insert is moved away in the next step.
    ListCell* last = LastCell(insert.get());
    *link = std::move(insert);
    last->next = std::move(rest);
    return true;
}

bool InsertObjectAt(std::unique_ptr<ListCell>& chain, std::unique_ptr<CDocObject> object, int n) {
    auto cell = std::make_unique<ListCell>(std::move(object));
    return InsertChain(chain, cell, n, false, nullptr);
}

bool RemoveCell(std::unique_ptr<ListCell>& chain, int n, std::unique_ptr<CDocObject>* kept) {
    if (n < 1)
        return false;
    std::unique_ptr<ListCell>* link = LinkTo(chain, n);
    if (!*link)
        return false;
    // The tail is taken out of the removed cell before that cell dies on return, or it would be
    // freed too.
    std::unique_ptr<ListCell> removed = std::move(*link);
    *link = std::move(removed->next);
    if (kept)
        *kept = std::move(removed->object);
    return true;
}

bool SetCellObject(ListCell* chain, std::unique_ptr<CDocObject>& object, int n) {
    ListCell* cell = CellAt(chain, n);
    if (!cell)
        return false;
    cell->object.swap(object);
    return true;
}

ListCell* AppendCell(std::unique_ptr<ListCell>& chain, std::unique_ptr<CDocObject> object) {
    auto cell = std::make_unique<ListCell>(std::move(object));
    // The address is read before ownership passes to the chain.
    ListCell* added = cell.get();
    LinkChains(chain, std::move(cell));
    return added;
}

void LinkChains(std::unique_ptr<ListCell>& chain, std::unique_ptr<ListCell> other) {
    if (ListCell* last = LastCell(chain.get()))
        last->next = std::move(other);
    else
        chain = std::move(other);
}

std::unique_ptr<ListCell> CutAfter(ListCell* chain, int n) {
    ListCell* cell = CellAt(chain, n);
    return cell ? std::move(cell->next) : nullptr;
}
