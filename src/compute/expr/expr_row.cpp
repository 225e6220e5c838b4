/*
 * Keeps a row's children as a singly linked chain of cells, each owning its node and the rest of
 * the chain, and answers questions about the row by walking it. Positions count from 1; 0 names no
 * child. Inserting and removing work on the link that leads to a cell, so the first cell is
 * treated like the others. A cell may hold a null node: it still takes up a position, while the
 * questions and visits passed on to the children skip it.
 */
#include "compute/expr/expr_row.h"

#include <vector>

CExprCell::~CExprCell() {
    while (next) {
        // Taking the rest out first leaves the destroyed cell with an empty link, so its own
        // destructor has nothing to loop over.
        std::unique_ptr<CExprCell> rest = std::move(next->next);
        next = std::move(rest);
    }
}

CExprRow::CExprRow(const CExprRow& source, CComputation* computation)
    : CExprNode(source, computation), m_definitionFlag(source.m_definitionFlag) {
    // The tail is the empty link to fill next. Cells without a node are copied too, so positions
    // match the source.
    std::unique_ptr<CExprCell>* tail = &m_cells;
    for (const CExprCell* cell = source.m_cells.get(); cell; cell = cell->next.get()) {
        *tail = std::make_unique<CExprCell>(
            std::unique_ptr<CExprNode>(cell->node ? cell->node->Clone(computation) : nullptr));
        tail = &(*tail)->next;
    }
}

CExprNode* CExprRow::Clone(CComputation* computation) const {
    return new CExprRow(*this, computation);
}

void CExprRow::InsertChild(std::unique_ptr<CExprNode> node, unsigned position, CComputation*) {
    if (!node)
        return;
    if (!m_cells) {
        m_cells = std::make_unique<CExprCell>(std::move(node));
        return;
    }
    if (position == 0)
        return;
    std::unique_ptr<CExprCell>* link = &m_cells;
    // With children A, B, C and position 2, one step reaches A's link and the node lands before B;
    // position 9 stops at the empty last link and appends.
    for (unsigned i = 1; i < position && *link; ++i)
        link = &(*link)->next;
    auto cell = std::make_unique<CExprCell>(std::move(node));
    cell->next = std::move(*link);
    *link = std::move(cell);
}

bool CExprRow::RemoveChild(unsigned i, std::unique_ptr<CExprNode>* detached) {
    if (i == 0)
        return false;
    std::unique_ptr<CExprCell>* link = &m_cells;
    for (unsigned k = 1; k < i && *link; ++k)
        link = &(*link)->next;
    if (!*link)
        return false;
    // The cell leaves the chain before the link takes over its rest; otherwise destroying it would
    // destroy the children behind it.
    std::unique_ptr<CExprCell> cell = std::move(*link);
    *link = std::move(cell->next);
    if (detached)
        *detached = std::move(cell->node);
    return true;
}

bool CExprRow::ReplaceChild(std::unique_ptr<CExprNode>& node, unsigned i) {
    CExprCell* cell = m_cells.get();
    for (unsigned k = 1; k < i && cell; ++k)
        cell = cell->next.get();
    if (i == 0 || !cell)
        return false;
    std::swap(cell->node, node);
    return true;
}

unsigned CExprRow::ChildCount() const {
    unsigned count = 0;
    for (const CExprCell* cell = m_cells.get(); cell; cell = cell->next.get())
        ++count;
    return count;
}

CExprNode* CExprRow::Child(unsigned i) const {
    if (i == 0)
        return nullptr;
    const CExprCell* cell = m_cells.get();
    for (unsigned k = 1; k < i && cell; ++k)
        cell = cell->next.get();
    // Null can also mean a cell without a node, so only ChildCount tells where the row ends.
    return cell ? cell->node.get() : nullptr;
}

// Searches the first `limit` children from the last back to the first; with limit 2 in a row of
// four, child 2 is asked before child 1. The vector is needed because the chain has no backward
// links.
CExprNode* CExprRow::Find(CComputation* computation, const CExprCell* exclusions, unsigned limit) {
    std::vector<CExprNode*> children;
    for (const CExprCell* cell = m_cells.get(); cell && children.size() < limit; cell = cell->next.get())
        children.push_back(cell->node.get());
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (*child) {
            if (CExprNode* found = (*child)->Find(computation, exclusions, 65535))
                return found;
        }
    }
    return nullptr;
}

template <typename Question>
bool CExprRow::AnyChild(Question question) const {
    for (const CExprCell* cell = m_cells.get(); cell; cell = cell->next.get()) {
        if (cell->node && question(*cell->node))
            return true;
    }
    return false;
}

bool CExprRow::StartsWithNumber() const {
    return m_cells && m_cells->node && m_cells->node->StartsWithNumber();
}

bool CExprRow::IsMatrixValued() const {
    return AnyChild([](const CExprNode& child) { return child.IsMatrixValued(); });
}

bool CExprRow::IsNumberLike() const {
    return m_cells && !m_cells->next && m_cells->node && m_cells->node->IsNumberLike();
}

bool CExprRow::IsVector() const {
    return AnyChild([](const CExprNode& child) { return child.IsVector(); });
}

bool CExprRow::ContainsList() const {
    return AnyChild([](const CExprNode& child) { return child.ContainsList(); });
}

void CExprRow::ForEachA(const CExprNode& variable) {
    for (CExprCell* cell = m_cells.get(); cell; cell = cell->next.get()) {
        if (cell->node)
            cell->node->ForEachA(variable);
    }
}

bool CExprRow::ForEachB(bool flag) {
    for (CExprCell* cell = m_cells.get(); cell; cell = cell->next.get()) {
        if (cell->node)
            cell->node->ForEachB(flag);
    }
    // The children's own answers are dropped.
    return false;
}

unsigned CExprRow::CountLeaves() const {
    unsigned leaves = 0;
    for (const CExprCell* cell = m_cells.get(); cell; cell = cell->next.get()) {
        if (cell->node)
            leaves += cell->node->CountLeaves();
    }
    return leaves;
}
