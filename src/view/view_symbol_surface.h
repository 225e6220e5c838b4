#pragma once

#include "document/objects/device_types.h"
#include "view/symbol_painter.h"

#include <QImage>
#include <QPainter>
#include <memory>

class CTesvikView;

// The symbol painter's view of a render key: the rule thickness, glyphs measured and drawn as the text services
// measure and draw characters (each in the face the character maps give it, the key's font request left as it was),
// and the painter of the key's device context.
class CViewSymbolSurface : public CSymbolSurface {
public:
    CViewSymbolSurface(CTesvikView& view, LayoutKey key) : m_view(view), m_key(key) {}

    int32_t GetRuleThickness() override;
    CBox MeasureGlyph(char16_t code) override;
    void DrawGlyph(char16_t code, DevicePoint position) override;
    QPainter& GetPainter() override;
    QPoint ToDevice(DevicePoint point) override;
    int32_t GetUnitsPerPixel() override;
    QColor GetPenColour() override;

private:
    CTesvikView& m_view;
    LayoutKey m_key;
    QImage m_nowhere;
    std::unique_ptr<QPainter> m_idle;
};
