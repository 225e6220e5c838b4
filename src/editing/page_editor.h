#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/device_types.h"
#include "foundation/fix_geometry.h"

#include <cstdint>
#include <memory>

class CCharString;
class CDocumentAdaptor;
class CEditController;
class CLayoutManager;
class COutputDevice;
class CPageContext;

// One area that the formatter driver renders on a page or picture (a header, a footer, a picture's range): it owns
// the editor set the device made for the area and its page context, and lays the area's content out in a box and
// draws it. The box is a client box {depth, offset, width}.
class CPageEditor {
public:
    explicit CPageEditor(std::unique_ptr<CPageContext> page);
    CPageEditor(const CPageEditor&) = delete;
    CPageEditor& operator=(const CPageEditor&) = delete;
    // The device forgets the editor before it goes; the adaptor leaves the document's content with it.
    ~CPageEditor();

    // Asks the device for the editor set with the adaptor flags, the text (when given) handed to the adaptor.
    // Whether there is an editor: without a document there is none, and the operations below do nothing.
    bool Attach(COutputDevice& device, const CBox& box, int flags, const CCharString* text);
    // Replaces the content by the text and lays it out in the box; a selection left from before is dropped first.
    void LayOutText(const CCharString& text, const CBox& box);
    // Paints the laid-out content with its top-left corner at the point, clipped to the rectangle; the device's clip
    // is restored afterwards.
    void Draw(DevicePoint point, const FixRect& clip);
    // Lays the content out again in the stored box (from the document's start with `reset`), or in a new box.
    void Relayout(bool reset);
    void Resize(const CBox& box, bool refresh);
    // The widest line and the height of the lines laid out; false without a page context.
    bool GetPageSize(int32_t& width, int32_t& height) const;

    CEditController* GetEditor() const { return m_editor.get(); }
    CLayoutManager* GetLayout() const { return m_layout.get(); }
    CDocumentAdaptor* GetAdaptor() const { return m_adaptor.get(); }
    CPageContext* GetPageContext() const { return m_page.get(); }

private:
    CBox m_box;
    std::unique_ptr<CEditController> m_editor;
    std::unique_ptr<CLayoutManager> m_layout;
    COutputDevice* m_device = nullptr;
    std::unique_ptr<CPageContext> m_page;
    std::unique_ptr<CDocumentAdaptor> m_adaptor;
    bool m_laidOut = false;
};
