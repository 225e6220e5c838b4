#pragma once

#include "editing/formatter_driver.h"

#include <memory>

class CDocumentAdaptor;

// The formatter driver that draws a range of a document as a picture: the range's text goes into an editor set of
// its own (an adaptor of the picture flags over the document's content), laid out on the page rectangle with the
// page style's margins.
class CPictureDriver : public CFormatterDriver {
public:
    CPictureDriver(CDocContent* content, CDocumentHost* host, const CPageStyle& style, const CPathName& path,
                   COutputDevice& device, uint32_t options, uint32_t outputFlags);
    ~CPictureDriver() override;

    // Makes the editor set over the range's text (a table text) and lays the first page out; false without a
    // document.
    bool Attach(const CCharString& range);

    CDocumentAdaptor* GetAdaptor() const { return m_adaptor.get(); }

private:
    std::unique_ptr<CDocumentAdaptor> m_adaptor;
};
