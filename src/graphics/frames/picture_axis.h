#pragma once

#include <cstdint>

// One axis of a picture in a frame, the model behind the picture page's linked size, scale and crop fields: the
// picture's natural size N, the size limits, the visible part [S, T] as 16.16 fractions of the whole picture (T − S
// may exceed 1.0, leaving empty space), and the extent E, the size of the whole picture at the current scale.
// Setting one quantity recomputes the others and keeps every size within the limits; an operation answers 0 when it
// took the value unchanged, else flags saying which limit held it.
class CPictureAxis {
public:
    enum : int32_t { WHOLE = 65536 };
    // Answers: the largest size held the value, the smallest did.
    enum : int { HELD_MAX = 1, HELD_MIN = 2 };
    // Crop answers: the offset lay beyond the picture's end (start); the visible size reached its smallest (largest)
    // size, which moved the opposite edge.
    enum : int { CROP_PAST_END = 1, CROP_PAST_START = 2, CROP_END_AT_MIN = 4, CROP_END_AT_MAX = 8 };
    // The keep-aspect scale answer: the two axes' scales still differ.
    enum : int { SCALES_DIFFER = 0x10 };
    // Which edge a new visible span keeps.
    enum Anchor { KEEP_END = 1, KEEP_START = 2, CENTRE = 3 };

    // From the frame: the visible size B gives the extent B / (T − S), or Max without a visible part; a picture
    // without natural size takes the extent as its natural size.
    void Init(int32_t natural, int32_t minimum, int32_t maximum, int32_t start, int32_t end, int32_t visible);

    // A new scale (16.16) gives the extent; when a limit holds it, `scale` is replaced by the scale taken.
    int SetScale(int32_t& scale);
    // Uncropped at the natural size, within the limits.
    int ResetNatural();
    // Uncropped at the current extent, within the limits.
    int Uncrop();
    // A new visible size keeps the crop fractions; `size` is replaced when a limit holds it.
    int SetVisibleSize(int32_t& size);
    // The visible part becomes `size` long at the current extent, keeping one edge or the centre.
    void SetVisibleSpan(int32_t size, Anchor anchor);
    // The crop at the start (end) becomes `offset` long at the current extent.
    int SetCropStart(int32_t offset);
    int SetCropEnd(int32_t offset);
    // The visible size, with the other axis kept at the same scale; both stay unchanged when neither can follow.
    // `size` is replaced by this axis's visible size when a limit held either.
    int SetVisibleSizeKeepAspect(int32_t& size, CPictureAxis& other);
    // The scale through the visible size it gives, with the other axis following.
    int SetScaleKeepAspect(int32_t& scale, CPictureAxis& other);
    // 2 when this scale exceeds the other's by more than 256/65536, 1 when it falls short by as much, else 0.
    int CompareScale(const CPictureAxis& other) const;
    // At 100 %, or within 256/65536 of scale 1.
    bool IsNatural(bool byPercentage) const;

    int32_t GetNatural() const { return m_natural; }
    int32_t GetMin() const { return m_min; }
    int32_t GetMax() const { return m_max; }
    int32_t GetStart() const { return m_start; }
    int32_t GetEnd() const { return m_end; }
    int32_t GetExtent() const { return m_extent; }
    bool IsUncropped() const { return m_start == 0 && m_end == WHOLE; }
    int32_t GetVisible() const;
    int32_t GetScale() const;
    int32_t GetPercent() const;
    // The lengths cropped at the start and at the end, at the current extent.
    int32_t GetCropStartLength() const;
    int32_t GetCropEndLength() const;

    // A typed percentage as a 16.16 scale; one past what 32 bits hold is the largest scale, not 0.
    static int32_t PercentToScale(int32_t percent);
    // a × b / c rounded to the nearest, halves away from zero, through 64 bits; a quotient past 32 bits is held at
    // the largest value of its sign, and c = 0 gives 0.
    static int32_t MulDiv(int32_t a, int32_t b, int32_t c);

private:
    // T − S, never below 1 so that a degenerate window divides safely.
    int32_t Span() const { return m_end - m_start > 0 ? m_end - m_start : 1; }

    int32_t m_natural = 0;
    int32_t m_max = 0;
    int32_t m_min = 0;
    int32_t m_start = 0;
    int32_t m_end = WHOLE;
    int32_t m_extent = 0;
};
