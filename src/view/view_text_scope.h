#pragma once

#include "view/tesvik_view.h"
#include "view/view_text.h"

// Keeps a key's font request as it was: saved when made, restored when it ends (restoring a request that differs
// marks the font for realising again).
class CSavedFontRequest {
public:
    CSavedFontRequest(CViewText& text, LayoutKey key) : m_text(text), m_key(key) { text.PushFontState(key); }
    CSavedFontRequest(const CSavedFontRequest&) = delete;
    CSavedFontRequest& operator=(const CSavedFontRequest&) = delete;
    ~CSavedFontRequest() { m_text.PopFontState(m_key); }

private:
    CViewText& m_text;
    LayoutKey m_key;
};

// The view's drawing bracket for a key while the object lives: opened unless it is open already.
class CDrawingScope {
public:
    CDrawingScope(CTesvikView& view, LayoutKey key)
        : m_view(view), m_key(key), m_opened(view.BeginDrawing(key, nullptr)) {}
    CDrawingScope(const CDrawingScope&) = delete;
    CDrawingScope& operator=(const CDrawingScope&) = delete;
    ~CDrawingScope() {
        if (m_opened)
            m_view.EndDrawing(m_key, nullptr);
    }
    // The context drawn into; null when the key has none.
    CViewDeviceContext* GetDC() const { return m_view.GetDrawingDC(); }

private:
    CTesvikView& m_view;
    LayoutKey m_key;
    bool m_opened;
};
