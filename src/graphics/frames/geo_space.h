#pragma once

#include "foundation/fix_geometry.h"
#include "graphics/frames/frame_object.h"
#include "graphics/frames/graphic_ref.h"
#include "graphics/frames/property_value.h"

#include <memory>
#include <string>
#include <vector>

class CCasSession;
class CCommandMessage;
class CGraphicsManager;
class CGraphicsStoreBase;
class COutputDevice;
class CPlotRecord;
class CResourceCatalog;
class CViewPictureSource;
struct CObjectRequest;

// The plot frame (kind GEOSPACE): a frame whose contents are a plot of the active engine, described by a plot record
// kept in the frame command's eighth argument as a property block of type "MAPLEPLOT". A block that cannot be read,
// or whose plot the engine cannot make, is kept as read and written back unchanged until the plot is made; such a
// frame shows only its border.
class CGeoSpace : public CFrameObject {
public:
    // The reader's form: not visible and without a record until its block is read, in the session of the reading
    // paragraph's document.
    explicit CGeoSpace(uint16_t mode);
    // A new plot of the insert message, in the session of its target document: slot 3 the math, slot 4 the plot
    // type; slot 1 answers 0 (no dialog opened).
    CGeoSpace(uint16_t mode, CCommandMessage& insert);
    CGeoSpace(const CGeoSpace& source, CTexParagraph* paragraph);
    ~CGeoSpace() override;

    // The constructor installed for GEOSPACE.
    static std::unique_ptr<CDocObject> Construct(int32_t kind, uint16_t mode, const CObjectRequest* request);

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    uint32_t GetDisplayFlags(bool resolve) const override;
    // The properties request opens the plot's sheet; its answer (command 13) applies the sheet's record.
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;

    // The snapshot: a PDF page of the plot as the engine last drew it, named by the block's file entries, drawn where
    // no engine draws and included by TeX. Empty without one.
    const std::string& GetSnapshotPath() const { return m_snapshotPath; }
    // Whether the plot the engine just made is to be kept as the snapshot: the frame keeps snapshots, or was asked
    // for one, and its own is missing or shows the plot before a change.
    bool WantsSnapshot() const;
    // The plot the engine just made, which the source draws on the view and writes into a file: when the frame
    // wants a snapshot, the snapshot reference renders it (the file it has written again when the document's store
    // made it and no copy of the frame shows it, else a new one) with the source drawing it once over the area, and
    // the block names the file as the frame's temporary file. A frame without a snapshot file takes its reference in
    // the document's store (one made by a command holds none until its block is read). Whether a snapshot was kept.
    bool RenderSnapshot(CViewPictureSource& source, CGraphicsStoreBase* document, LayoutKey view, const FixRect& area);
    // Null until a block was read or the plot was made from a command.
    CPlotRecord* GetPlotRecord() const { return m_record.get(); }
    // Whether the frame shows its plot: a block read without error, or a plot made from a command.
    bool IsVisible() const { return m_visible; }
    // One entry of the block; false for the keys the frame does not take.
    bool ReadProperty(const CPropertyValue& value);
    // Reads a block's text into a new record of the frame's session; 0 when it was read without error.
    int ReadPropertyBlock(const std::string& block);

    // View control (the frame's tools hand over what the mouse did). The answer of a change that makes the plot
    // again.
    enum : uint32_t { VIEW_CHANGED = 0x100000 };
    // The plot area inside the frame's rectangle (y up): shrunk by the insets the active engine keeps for its axes.
    FixRect GetPlotArea(const FixRect& frame) const;
    // The bounds a pan may move the plot area within: unbounded along an axis whose view may be panned (x when the
    // plot has an x range, y when its y view was set), else held at the area's left or bottom edge. False for a
    // surface plot, which is turned, not panned.
    bool GetPanLimits(const FixRect& area, FixRect& limits) const;
    // A point of the plot as the view drew it, in half pixels of the device from the drawn plot's lower left corner,
    // with the drawn plot's size in them: the plot fills the area (logical units, y up) rounded to whole pixels, and
    // the pointer's logical point stands for the centre of its pixel.
    struct CPlotPixelPoint {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    static CPlotPixelPoint MapPlotPoint(COutputDevice& device, LayoutKey view, const FixRect& area, DevicePoint point);
    // The rotate tool's angles in 16.16 degrees, the polar angle first: stored rounded to whole degrees.
    uint32_t ApplyViewAngles(int32_t polar, int32_t azimuth);
    // A pan or zoom moved the plot area of the frame's rectangle to `moved`: each view range moves by its edges'
    // moves as fractions of the area.
    uint32_t ApplyContentRect(const FixRect& frame, const FixRect& moved);

protected:
    // The plot within the frame's outline; false (the name shown) when the block did not read or the plot failed.
    bool DrawContents(CFormatState& state, DevicePoint origin, const CFrameBox& box) override;
    // The plot sheet's record, with a copy of the plot.
    std::unique_ptr<CFramePlacement> MakeAnswerRecord() const override;
    int32_t GetAnswerSelector() const override;
    // While an engine draws a plane plot: the pan of its view and the point tool, over the plot area inside the
    // engine's axes, panned within the plot's limits.
    bool WantsPrimaryTool() const override;
    // While an engine draws: the zoom of a plane plot, the rotation of a plot in space.
    bool WantsPlaneTools() const override { return WantsPrimaryTool(); }
    bool WantsSpaceTool() const override;
    void AddContentRecords(CParamRecord& event, const CFrameBox& box) override;
    bool MoveContents(const CFrameBox& box, const CParamRect& moved, CFramePlacement& record) const override;
    bool TurnContents(int32_t polar, int32_t azimuth, CFramePlacement& record) const override;
    // The engine's point under the mouse goes to the view as request 160.
    void HandleContentClick(const CFrameBox& box, CParamRecord& event, uint8_t flag) override;
    // Choosing the point tool shows the plot points window (request 159).
    int HandleMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                    const CPositionPath* anchor, CCommandMessage& message, uint16_t style) override;

private:
    // Moves the record's view ranges by the edges' moves as fractions of the area; whether a range moved.
    static bool ShiftViewRanges(CPlotRecord& record, const FixRect& area, const FixRect& moved);
    // Gives the record the view angles (16.16 degrees) rounded to whole degrees; whether they changed.
    static bool TurnView(CPlotRecord& record, int32_t polar, int32_t azimuth);
    void WritePropertyBlock(const CResourceCatalog* keywords, CByteBuffer& buffer);
    // The record changed: the plot is made again, the block written from the record and the snapshot renewed.
    void MarkForRecompute();
    // The snapshot over the area (y up), where no engine draws.
    void DrawSnapshot(CFormatState& state, const FixRect& area);
    // The snapshot's picture is let go of; the path's is taken from the manager when it is drawn.
    void SetSnapshotPath(const std::string& path, CGraphicsManager* manager);
    // The snapshot reference's temporary file was written: the block names it as the frame's own.
    void KeepSnapshot(CGraphicsManager* manager);
    // Sends the properties request with a record of the frame and a copy of its plot.
    int OpenProperties(const CCommandMessage& message, const CPositionPath* path, CEditContext& context);
    // The sheet changed the snapshot: the frame keeps what the record's link holds, a picture asked for made when the
    // engine next draws the plot, and keeps snapshots as the record's display bits say.
    void TakeSnapshotLink(const CFramePlacement& record);
    // A paste onto the frame (slot 4 the material's LaTeX): mathematics becomes a new item of the plot.
    int PasteItem(const CCommandMessage& message, CEditContext& context);
    // The plot is made again and a snapshot of it kept, while an engine is active.
    int RemakePlot(CEditContext& context);
    // Takes the sheet's answer: applies the record when it says so, then deletes it.
    int ApplyProperties(CCommandMessage& message, CEditContext& context);
    // The plot's area inside the frame on the view, made by the engine when the record asks for it, and drawn.
    void DrawPlot(CFormatState& state, DevicePoint origin, const CFrameBox& box);

    // The session whose engine makes the plot; null while there is none.
    CCasSession* m_session = nullptr;
    std::unique_ptr<CPlotRecord> m_record;
    bool m_visible = false;
    // The eighth argument as read, written back unchanged while the plot was not made since.
    std::unique_ptr<std::string> m_keptArgument;
    // The snapshot's file entries as read or made, the file they name, its picture in the graphics manager, and
    // whether it shows the plot as the record now describes it.
    std::vector<CPropertyValue> m_snapshotEntries;
    // The snapshot's entry in the document's graphics store.
    CGraphicRef m_snapshotRef{nullptr};
    std::string m_snapshotPath;
    // The manager of the store of the frame's document, in which the snapshot's picture lives.
    CGraphicsManager* m_manager = nullptr;
    int m_snapshotPicture = 0;
    bool m_snapshotCurrent = false;
    // A snapshot is asked for once, by a frame that does not keep them.
    bool m_snapshotWanted = false;
    // The sheet open on the frame was opened at once on its insertion: its Cancel takes the frame out again.
    bool m_justInserted = false;
};
