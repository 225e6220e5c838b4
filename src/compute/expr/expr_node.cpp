/*
 * Default behaviour for node kinds that do not override it. The tree walks reach children only
 * through the virtual ChildCount and Child, so a kind that exposes its children is searched and
 * compared without code of its own. The readers, parsers and writers here leave the position and
 * the buffer untouched.
 */
#include "compute/expr/expr_node.h"

#include "compute/expr/expr_writer.h"

#include <algorithm>

CExprNode::CExprNode(const CExprNode& source, CComputation*) : m_kind(source.m_kind) {}

bool CExprNode::ContainsChar(uint16_t code) const {
    for (unsigned i = 1; i <= ChildCount(); ++i) {
        if (const CExprNode* child = Child(i); child && child->ContainsChar(code))
            return true;
    }
    return false;
}

bool CExprNode::Equals(const CExprNode& other) const {
    if (m_kind != other.m_kind)
        return false;
    for (unsigned i = 1; i <= ChildCount(); ++i) {
        const CExprNode* mine = Child(i);
        const CExprNode* theirs = other.Child(i);
        // Two empty slots match, one empty slot against a filled one does not.
        if (!mine || !theirs) {
            if (mine || theirs)
                return false;
        } else if (!mine->Equals(*theirs)) {
            return false;
        }
    }
    return true;
}

CExprNode* CExprNode::Find(CComputation* computation, const CExprCell* exclusions, unsigned limit) {
    // The limit cuts only this node's own children: with 4 children and a limit of 2, children 3
    // and 4 are skipped.
    const unsigned last = std::min(limit, ChildCount());
    for (unsigned i = 1; i <= last; ++i) {
        if (CExprNode* child = Child(i)) {
            // Below the first level 65535 stands for no limit, so a child is searched whole.
            if (CExprNode* found = child->Find(computation, exclusions, 65535))
                return found;
        }
    }
    return nullptr;
}

int CExprNode::ReadEditorList(CComputation*, CObjectList&, int&, CConversionContext&, int) {
    return 0;
}

int CExprNode::ParseMaple(CComputation*, const char*, int&, int, CConversionContext&, int) {
    return 0;
}

int CExprNode::ParseMathematica(CComputation*, const char*, int&, int, CConversionContext&, int) {
    return 0;
}

int CExprNode::ParseMupad(CComputation*, const char*, int&, int, CConversionContext&, int) {
    return 0;
}

void CExprNode::Write(CByteBuffer&, CConversionContext&, const CExprWriter&) {}

void CExprNode::WriteDefinitionName(CByteBuffer&, CConversionContext&, const CExprWriter&) {}

int CExprNode::FindDefinition(CConversionContext&, const char*) {
    return 0;
}
