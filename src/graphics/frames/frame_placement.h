#pragma once

#include "foundation/char_string.h"
#include "graphics/frames/frame_caption.h"
#include "graphics/frames/plot_snapshot_link.h"
#include "plots/plot_record.h"

#include <cstdint>
#include <memory>
#include <string>

class CSettingsStore;

// What travels between a frame and its property pages: a copy of everything the pages edit (placement letters,
// sizes, crop window, size limits, captions, key, name, the verbatim contents of a frame that names no picture and
// the picture's path) and, in the answer, the mask of what changed. Sizes are 16.16 points.
class CFramePlacement {
public:
    enum : uint16_t { KIND_PICTURE = 1, KIND_PLOT = 2, KIND_TEXT = 3, KIND_NO_PICTURE = 4 };
    // Change mask bits: 1 alone cancels, 2 applies; the others name what changed.
    enum : uint16_t {
        CHANGE_CANCEL = 1,
        CHANGE_APPLY = 2,
        // The placement letters, a size or the offset (the frame page), or the key or label (the caption page).
        CHANGE_PLACEMENT = 4,
        // What the frame shows must be made again: the plot's settings, or the inner extent the size moved.
        CHANGE_CONTENTS = 8,
        // The display mode or the default-display flag.
        CHANGE_DISPLAY = 0x10,
        CHANGE_CAPTIONS = 0x20,
        CHANGE_LEGACY = 0x40,
        CHANGE_FILE = 0x80,
        CHANGE_PARTS = 0x7FFC,
        // The answer of a drag with the mouse: the frame's controls stay for the next one.
        CHANGE_BY_MOUSE = 0x8000
    };
    // The size limits offered for editing.
    enum : int32_t { LEAST_SIZE = 20, GREATEST_SIZE = 31680 };

    CFramePlacement(void* target, uint16_t recordKind, CTexParagraph* owner);
    ~CFramePlacement();
    CFramePlacement(const CFramePlacement&) = delete;
    CFramePlacement& operator=(const CFramePlacement&) = delete;

    // The placement letters of new picture frames: the first item of the graphics frame defaults setting.
    static std::string GetDefaultLetters(CSettingsStore* settings);
    // False when the letters equal the current ones.
    bool SetPlacementLetters(const std::string& letters);
    const std::string& GetPlacementLetters() const { return m_letters; }
    bool IsFloating() const { return m_letters.find('f') != std::string::npos; }

    int32_t GetMinWidth() const { return m_minWidth > LEAST_SIZE ? m_minWidth : LEAST_SIZE; }
    int32_t GetMinHeight() const { return m_minHeight > LEAST_SIZE ? m_minHeight : LEAST_SIZE; }
    int32_t GetMaxWidth() const { return m_maxWidth < GREATEST_SIZE ? m_maxWidth : GREATEST_SIZE; }
    int32_t GetMaxHeight() const { return m_maxHeight < GREATEST_SIZE ? m_maxHeight : GREATEST_SIZE; }
    void SetMaxSize(int32_t width, int32_t height);
    // The rectangle's extents, whichever way its corners lie.
    void SetMinSize(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Crop fractions (16.16) of the picture; whether any changed.
    bool SetCropRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // A new shown width (height) moves the crop window's right (top) edge so that the picture keeps its scale;
    // whether the crop window changed.
    bool SetShownWidth(int32_t width);
    bool SetShownHeight(int32_t height);
    // A new width (height) moves the inner extent of a frame that has one by the same difference; whether it moved.
    bool SetWidthScaled(int32_t width);
    bool SetHeightScaled(int32_t height);

    CFrameCaption* GetCaption(bool above) const { return (above ? m_above : m_below).get(); }
    void SetCaption(std::unique_ptr<CFrameCaption> caption, bool above) {
        (above ? m_above : m_below) = std::move(caption);
    }
    // Each answers whether the value changed.
    bool SetKey(const CCharString& key);
    bool SetName(const CCharString& name);
    // Stem followed by extension; empty when both are missing.
    std::string GetFilePath() const { return m_fileStem + m_fileExtension; }
    // The extension is the text from the last dot of the file name; an empty path clears both parts.
    void SetFilePath(const std::string& path);

    uint16_t m_recordKind;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_depth = 0;
    int32_t m_shownWidth = 0;
    int32_t m_shownHeight = 0;
    int32_t m_naturalWidth = 0;
    int32_t m_naturalHeight = 0;
    uint32_t m_displayFlags = 0;
    uint16_t m_unit = 0;
    bool m_floatAllowed = false;
    int32_t m_cropLeft = 0;
    int32_t m_cropTop = 0x10000;
    int32_t m_cropRight = 0x10000;
    int32_t m_cropBottom = 0;
    CCharString m_key;
    CCharString m_name;
    std::unique_ptr<std::string> m_legacyText;
    uint32_t m_fileFlags = 0;
    // The extension a new picture file name must have (".png"), or empty for any.
    std::string m_requiredExtension;
    CTexParagraph* m_owner;
    uint16_t m_startPage = 0;
    uint16_t m_changeMask = 0;
    void* m_target;
    // A plot frame's copy of its plot, which the plot pages edit; null for other frames.
    std::unique_ptr<CPlotRecord> m_plot;
    // A plot frame's snapshot, lent in slot 7 of the request and taken back with an answer that changed it.
    std::unique_ptr<CPlotSnapshotLink> m_snapshotLink;

private:
    std::string m_letters;
    int32_t m_maxWidth = GREATEST_SIZE;
    int32_t m_maxHeight = GREATEST_SIZE;
    int32_t m_minWidth = 0;
    int32_t m_minHeight = 0;
    std::unique_ptr<CFrameCaption> m_below;
    std::unique_ptr<CFrameCaption> m_above;
    std::string m_fileStem;
    std::string m_fileExtension;
};
