#pragma once

#include "document/objects/render_state.h"
#include "platform/fonts/font_spec.h"

#include <cstdint>
#include <memory>
#include <vector>

class CViewDeviceContext;

// The drawing state a view keeps for one device context: the engine's render state with what only the view reads,
// the device context (owned when the view made it for the screen), the font request and its saved copies, the device
// scale and the colours of the device.
class CViewRenderState : public CRenderState {
public:
    CViewRenderState() = default;
    CViewRenderState(const CViewRenderState&) = delete;
    CViewRenderState& operator=(const CViewRenderState&) = delete;
    ~CViewRenderState();

    // The context drawn into; null until a drawing bracket or a caller gives one.
    CViewDeviceContext* GetDC() const { return m_dc; }
    bool OwnsDC() const { return m_ownedDc != nullptr; }
    // Takes the context without owning it (the previous owned one is deleted).
    void SetBorrowedDC(CViewDeviceContext* dc);
    void SetOwnedDC(std::unique_ptr<CViewDeviceContext> dc);
    void ClearDC();

    // The current font request and whether it changed since the font was last realised.
    CFontSpec m_fontRequest;
    bool m_fontDirty = true;
    // Saved font requests (PushFontState / PopFontState).
    std::vector<CFontSpec> m_fontStack;
    // 16.16 device units per 0.01 mm, from the device's physical size.
    int32_t m_deviceScale = 0;
    // 5 when the device has two colours or fewer.
    int m_greyOutput = 0;
    // The value the engine's object marker last set.
    int32_t m_objectMarker = 0;
    // Whether the editor has laid this state out since the view's last idle step.
    bool m_laidOut = false;

private:
    CViewDeviceContext* m_dc = nullptr;
    std::unique_ptr<CViewDeviceContext> m_ownedDc;
};
