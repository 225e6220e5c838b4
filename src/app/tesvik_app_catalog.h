#pragma once

#include "app/tesvik_app.h"
#include "foundation/resource_catalog.h"

#include <memory>

// A catalogue of the resource library with the source it reads from.
struct CTesvikApp::CCatalog {
    CCatalog(unsigned id, const CResourceModule* module) {
        if (m_source.FromResource(id, module))
            m_catalog = std::make_unique<CResourceCatalog>(m_source);
    }
    // Null when the library lacks it.
    const CResourceCatalog* Get() const { return m_catalog && m_catalog->IsLoaded() ? m_catalog.get() : nullptr; }

    CCatalogSource m_source;
    std::unique_ptr<CResourceCatalog> m_catalog;
};
