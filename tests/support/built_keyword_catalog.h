#pragma once

#include "foundation/keyword_catalog.h"
#include "foundation/resource_catalog.h"

#include <memory>

// The keyword catalogue that the build compiled from resources/ENU/catalogs/13000.txt, for a test to hand to what it
// reads and writes. Include it only in test programs, which define TESVIK_RESOURCE_DIR.
class CBuiltKeywordCatalog {
public:
    CBuiltKeywordCatalog() {
        m_source.FromFile(TESVIK_RESOURCE_DIR "/ENU/data/256_13000.bin");
        m_catalog = std::make_unique<CResourceCatalog>(m_source);
    }
    CBuiltKeywordCatalog(const CBuiltKeywordCatalog&) = delete;
    CBuiltKeywordCatalog& operator=(const CBuiltKeywordCatalog&) = delete;

    const CResourceCatalog& Get() const { return *m_catalog; }

private:
    CCatalogSource m_source;
    std::unique_ptr<CResourceCatalog> m_catalog;
};
