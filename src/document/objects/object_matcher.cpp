/*
 * Tests the kind first, so subtype and atom class are queried only on objects of the right kind.
 */
#include "document/objects/object_matcher.h"

#include "document/objects/doc_object.h"

bool CKindMatcher::Accept(CDocObject& object) {
    return object.GetKind() == m_kind && (m_subtype == ANY || object.GetSubtype() == m_subtype) &&
           (m_atomClass == ANY || object.GetAtomClass(0) == m_atomClass);
}
