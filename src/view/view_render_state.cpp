/*
 * Switches the context a state draws into: m_dc points to the owned one, a borrowed one or
 * nothing.
 */
#include "view/view_render_state.h"

#include "view/view_device_context.h"

CViewRenderState::~CViewRenderState() = default;

void CViewRenderState::SetBorrowedDC(CViewDeviceContext* dc) {
    m_ownedDc.reset();
    m_dc = dc;
}

void CViewRenderState::SetOwnedDC(std::unique_ptr<CViewDeviceContext> dc) {
    m_ownedDc = std::move(dc);
    m_dc = m_ownedDc.get();
}

void CViewRenderState::ClearDC() {
    m_ownedDc.reset();
    m_dc = nullptr;
}
