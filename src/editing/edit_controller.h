#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/device_types.h"
#include "document/objects/input_state.h"
#include "foundation/char_string.h"
#include "foundation/fix_geometry.h"

#include <cstdint>
#include <memory>

class CByteBuffer;
class CCommandMessage;
class CDocumentHost;
class CEditRange;
class CLayoutManager;
class COutputDevice;
class CPageContext;
class CSearchState;
class CSettingsStore;
struct CSavedEditPosition;

// The editing controller of one view (or page renderer): every command message that reaches the view ends in
// ProcessMessage, which applies it to the caret and the selection through the edit ranges, the caret code and the
// layout manager, keeping the caret, the selection highlight, the scroll bar and the mouse cursor up to date around
// it. The controller owns its ranges; the layout manager and the output device are the view's.
//
// The selection is `caret` (the fixed end, where typing goes) and `other` (the end that moves when it is extended);
// the selection state says whether they enclose anything. Its operations live in files named for what they do:
// edit_controller.cpp (life and ProcessMessage), _roads.cpp, _handlers.cpp, _scroll.cpp, _caret.cpp, _mouse.cpp,
// _drop.cpp, _search.cpp, _positions.cpp, _queries.cpp.
class CEditController {
public:
    // The flag word of the mouse, drags and modes. The paragraphs' pointer operations get it by reference and may
    // change it.
    enum : uint32_t {
        EDIT_TRACK_LEFT = 0x0001,
        EDIT_TRACK_RIGHT = 0x0002,
        // A double click selected a word or object while the left button is down.
        EDIT_WORD_SELECTED = 0x0004,
        // A drag with a button down is under way; the mouse handler adds 0x10 to the event word while it is set.
        EDIT_BUTTON_DRAG = 0x0008,
        EDIT_DRAG_SELECTING = 0x0100,
        // A press inside the selection armed a drag of it.
        EDIT_DRAG_ARMED = 0x0200,
        EDIT_DRAGGING = 0x0400,
        // The drag copies the selection (else it moves it).
        EDIT_DRAG_COPIES = 0x0800,
        // No page context has been set yet: mouse input is ignored.
        EDIT_NOT_SET_UP = 0x1000,
        // Mouse events are ignored until no button is down.
        EDIT_IGNORE_MOUSE = 0x2000,
        // An object at the caret that keeps a state for each view is selected in this view and takes the commands
        // first.
        EDIT_OBJECT_ACTIVE = 0x8000,
    };

    // The display word of the caret and the selection highlight, applied only through SetDisplayState.
    enum : uint16_t {
        DISPLAY_OFF = 0,
        // Caret hidden, an existing highlight left as it is.
        DISPLAY_INACTIVE = 1,
        // Caret or highlight shown.
        DISPLAY_ACTIVE = 2,
        DISPLAY_SHOWN_MASK = 3,
        DISPLAY_CARET_SUPPRESSED = 4,
        // The input method's composition window stands at the caret instead of the caret.
        DISPLAY_COMPOSING = 8,
        // Clears the composition bits when applied.
        DISPLAY_COMPOSITION_ENDED = 16,
    };

    // Caret moves of MoveCaret and ExtendSelection (codes 28-36 map to them).
    enum : int {
        MOVE_LEFT = 1,
        MOVE_RIGHT = 2,
        MOVE_UP = 3,
        MOVE_DOWN = 6,
        MOVE_LINE_START = 9,
        MOVE_LINE_END = 10,
        MOVE_OBJECT_LEFT = 11,
        MOVE_OBJECT_RIGHT = 12,
    };

    // What a CMD_DROP does with the dragged selection (its argument 0).
    enum : int { DROP_CANCEL = 0, DROP_MOVE = 1, DROP_COPY = 2, DROP_DELETE = 3 };

    // The selection state: none, both ends in one paragraph, across paragraphs.
    enum : int32_t { SELECTION_NONE = 0, SELECTION_IN_PARAGRAPH = 1, SELECTION_ACROSS = 2 };

    // Argument 0 of CMD_DOCUMENT_END: the end (else the start), extended.
    enum : unsigned { EDGE_START = 1, EDGE_EXTEND = 0x10000 };
    // Scroll codes of CMD_SCROLL beyond the layout manager's: thumb tracking, and a page that moves the caret too.
    enum : int { SCROLL_THUMB_TRACK = 5, SCROLL_PAGE_BACK_WITH_CARET = 9, SCROLL_PAGE_FORWARD_WITH_CARET = 10 };
    // The scroll bar's fixed scale.
    static constexpr uint16_t SCROLL_SCALE = 32767;

    // Tells the layout manager that this controller is its editor (its ranges carry the editor id) and places the
    // caret: at the saved position's caret path (and a selection to its other path), else at the document's start.
    CEditController(CLayoutManager* layout, bool noDisplay, const CSavedEditPosition* saved, int editorId);
    CEditController(const CEditController&) = delete;
    CEditController& operator=(const CEditController&) = delete;
    ~CEditController();

    // Runs a command on the view: the command's result (true when it did something). Answers go into the message's
    // slots; an editing command's message comes back with code CMD_EDIT_DONE.
    bool ProcessMessage(CCommandMessage& message);

    // What the view reads.
    // Selects the object when it stands alone between the two ranges (kept by a dialog around the object it edits,
    // they follow the edits made since); false, the selection left as it was, when it does not stand there.
    bool SelectObjectBetween(const CEditRange& first, const CEditRange& last, const void* object);
    const CEditRange* GetCaret() const { return m_caret.get(); }
    const CEditRange* GetOther() const { return m_other.get(); }
    int32_t GetSelectionState() const { return m_selectionState; }
    bool HasSelection() const { return m_selectionState != SELECTION_NONE && m_other; }
    uint32_t GetFlags() const { return m_flags; }
    uint16_t GetDisplayState() const { return m_displayState; }
    int32_t GetGoalX() const { return m_goalX; }
    uint16_t GetScrollPos() const { return m_scrollPos; }
    uint16_t GetScrollPage() const { return m_scrollPage; }
    COutputDevice* GetDevice() const { return m_device; }
    CLayoutManager* GetLayout() const { return m_layout; }
    // The view has painted once: paragraph steps scroll their target into view the painted way from now on.
    void SetPainted() { m_painted = true; }

    // The scroll bar's thumb from what the layout manager shows (edit_controller_scroll.cpp).
    void UpdateScrollBar();

    // Caret movement and selection (edit_controller_caret.cpp).
    bool MoveCaret(int kind);
    bool ExtendSelection(int kind);
    bool ScrollCaretIntoView(CEditRange& range);
    void OrderSelectionEnds();
    void SetDisplayState(uint16_t word, bool takeGoal, const CEditRange* range = nullptr);
    void UpdateHighlight(const CEditRange& fixed, const CEditRange& oldEnd, const CEditRange& newEnd);
    // Tells the application the state at the caret or selection again: an undo step begun after the command that
    // made the change (a dialog's answer) is offered only then.
    void PublishInputState();
    // The range's point on its line's baseline, in view coordinates, and the line's box.
    uint16_t GetCaretPoint(CEditRange& range, DevicePoint& point, CBox& box);
    // Where a caret (or the drop mark) of the line's full height stands, as the device draws it upwards from its
    // point: the line's bottom under the baseline point.
    static DevicePoint CaretFoot(DevicePoint point, const CBox& box) { return {point.x, point.y - box.depth}; }
    void SetCompositionState(int kind);
    // The view got the focus.
    void OnFocus(CDocumentHost* target, bool composing, bool sameWindow);
    // The view lost the focus.
    void OnActivate(bool keepHighlight);

    // The mouse (edit_controller_mouse.cpp): whether the epilogue must show the display again.
    bool HandleMouse(CCommandMessage& message);
    void UpdateHover(CDocumentHost* target);
    void CopyStatusText(CCharString& text);

    // Drag and drop (edit_controller_drop.cpp).
    void SetDropRange(const CEditRange* range);
    bool Drop(CCommandMessage& message);

    // Handlers of the code table (edit_controller_handlers.cpp).
    bool Copy(CCommandMessage& message);
    bool Cut(CCommandMessage& message);
    bool DeleteOrApply(CCommandMessage& message);
    bool SplitAt(CCommandMessage& message);
    bool ApplyTag(CCommandMessage& message);

    // Layout and paint services of the view and the page renderers (edit_controller_handlers.cpp).
    void InitialLayout(COutputDevice* device, const CSavedEditPosition* saved, CPageContext* page, bool reset);
    void SetPageContext(int32_t left, int32_t top, int32_t right, int32_t bottom, CPageContext* page);
    void RedrawArea(const CBox& box, bool refreshFonts, CPageContext* page, bool reset);
    void RefreshDisplay(CCommandMessage& message);

    // Searches and proofing walks (edit_controller_search.cpp).
    bool BeginSearch(CCommandMessage& message);

    // Pages and deferred repaints (edit_controller_page.cpp).
    bool AttachToPage(COutputDevice* device, CPageContext* page, const CBox* box, CCharString* positionText,
                      CDocumentHost* host);
    void RedrawUpdate(CPageContext* page, const FixRect& area);

    // Position descriptions and the workspace (edit_controller_positions.cpp).
    void GetPositionText(CCharString& text, const CEditRange* range);
    bool GetPositionData(CByteBuffer& block, bool withTop);
    // Writes the first visible line's, the caret's and the selection's other end's descriptions to the store's
    // numbered workspace positions from the counter on, and counts them.
    void SaveWorkspacePositions(CSettingsStore* settings, int& counter);

    // The view scrolled or erased a part of its window (edit_controller_page.cpp): the answers of the marks' states.
    uint16_t NotifyScrolled(DevicePoint offset, DevicePoint oldCorner1, DevicePoint oldCorner2, DevicePoint newCorner1,
                            DevicePoint newCorner2);
    uint16_t NotifyRectErased(DevicePoint corner1, DevicePoint corner2);

    // Queries of the view's update handlers (edit_controller_queries.cpp).
    bool CanCutAtCaret() const;
    bool CanPasteHere() const;
    bool IsInEditableField() const;
    bool IsDocumentEmpty() const;
    // The caret paragraph's number (from 1) and the number of paragraphs, as the go-to-paragraph dialog shows them.
    bool GetCaretDisplayBlock(int& number, int& count) const;
    bool CaretParagraphHasMath() const;
    bool HasPendingRedraw() const;

private:
    // Puts the range where the text goes on after the page laid out: after its last line, at the next paragraph's
    // start when that line ends its paragraph; false when no paragraph follows.
    bool SetToPageEnd(CEditRange& range);
    // Answer bits of the object at the caret to a forwarded command: redraw its line, the hover state changed, it
    // shows itself selected, it let go, it consumed the command, it goes as a whole.
    enum : int {
        OBJECT_HOVER_CHANGED = 0x0030,
        OBJECT_REDRAW = 0x0100,
        OBJECT_SHOWN_SELECTED = 0x1000,
        OBJECT_RELEASED = 0x2000,
        OBJECT_CONSUMED = 0x8000,
        OBJECT_GOES_WHOLE = 0x20000,
    };
    // What UpdateAfterEdit is asked for by the controller itself: the material from a start marker, the range's line.
    enum : int { UPDATE_FROM_MARKER = 1, UPDATE_RANGE_LINE = 2 };

    // The display word to apply again after a command, and whether to.
    struct CDisplayRestore {
        uint16_t word;
        bool pending = false;
    };

    // ProcessMessage's object check (whether the object consumed the command) and dispatch on the code
    // (edit_controller.cpp).
    bool ForwardToActiveObject(CCommandMessage& message, bool& refreshHover);
    // The view's client box from the device at the horizontal offset, less the caret's width so that a caret at a
    // line's end stays inside the window.
    CBox ClientBox(int32_t horizontalOffset) const;
    bool Dispatch(CCommandMessage& message, CDisplayRestore& restore);

    // The rules of applying a command to the selection (edit_controller_roads.cpp).
    bool ApplyPlain(CCommandMessage& message);
    bool ApplyReplacing(CCommandMessage& message);
    bool ApplyCompute(CCommandMessage& message);
    // A plot command's new frame asked for its sheet at once: it is selected and asked for its properties.
    void OpenInsertedPlotSheet(const CCommandMessage& message);
    bool ApplyAtCaret(CCommandMessage& message);
    // The earlier and the later end of the selection, in document order.
    CEditRange& EarlierEnd() const;
    CEditRange& LaterEnd() const;
    // The roads of the code table (edit_controller_roads.cpp).
    bool InsertionRoad(CCommandMessage& message);
    // A paste whose selection is one plot frame goes to that frame, which adds the material to its plot; one undo
    // step (edit_controller_frame_paste.cpp).
    bool IsPlotFrameSelected() const;
    bool PasteOntoPlotFrame(CCommandMessage& message);
    bool UndoRoad(CCommandMessage& message);
    bool EmbeddedObjectRoad(CCommandMessage& message);
    bool FieldRoad(CCommandMessage& message);
    bool ParagraphStepRoad(CCommandMessage& message);
    bool ShowSelection(CCommandMessage& message, CDisplayRestore& restore);
    bool SelectionAsObject(CCommandMessage& message);
    bool DocumentEdgeRoad(CCommandMessage& message);
    bool PageRoad(CCommandMessage& message);
    bool SelectAllRoad();
    bool DropCommand(CCommandMessage& message);
    bool PageContextCommand(CCommandMessage& message);
    bool RedrawRectCommand(CCommandMessage& message);
    // The scroll road (edit_controller_scroll.cpp).
    bool ScrollRoad(CCommandMessage& message);

    // Hands the input state to the application, which refreshes its style boxes.
    void ShowInputState(const CInputState& input);

    // Selection bookkeeping shared by the roads.
    // Drops the selection: `other` deleted, state none.
    void DropSelection();
    // The state from the paragraphs of the two ends (in one, across).
    void SetStateByParagraphs();
    // Starts a selection at the caret when there is none (the caret hidden, `other` a copy of it); whether it did.
    bool StartSelectionAtCaret();
    // The moving end goes to the position: the goal x, the highlight and the state follow, and reaching the caret
    // collapses the selection with the caret shown. Whether the end moved.
    bool MoveOtherEnd(CEditRange& target);
    // MoveOtherEnd for a selection that StartSelectionAtCaret may have started: when nothing came to be selected,
    // the display word from before is applied again.
    void ExtendToward(CEditRange& target, bool started, uint16_t wordBefore);

    // Searches and proofing walks (edit_controller_search.cpp): codes 20, 21 and 111.
    bool FindReplaceStep(CCommandMessage& message);
    bool FindNextStep(CCommandMessage& message);
    bool EndSearch();

    // 1. the scroll bar's thumb position and page size on the fixed scale
    uint16_t m_scrollPos = 0;
    uint16_t m_scrollPage = SCROLL_SCALE;
    // 3. where a search or proofing walk started
    std::unique_ptr<CEditRange> m_searchOrigin;
    // 4. the drop position of a drag-and-drop in progress
    std::unique_ptr<CEditRange> m_dropRange;
    // 5. the position under the mouse pointer
    std::unique_ptr<CEditRange> m_hoverRange;
    // 6.
    uint32_t m_flags = EDIT_NOT_SET_UP;
    // 7. the view's device, from the first layout or page attachment on
    COutputDevice* m_device = nullptr;
    // 8.
    CLayoutManager* m_layout;
    // 9. never null after construction
    std::unique_ptr<CEditRange> m_caret;
    // 10. the moving end of a selection; may exist without one
    std::unique_ptr<CEditRange> m_other;
    // 11. the bound of a search or proofing walk
    std::unique_ptr<CEditRange> m_searchLimit;
    // 12.
    int32_t m_selectionState = SELECTION_NONE;
    // 13. the view x that vertical moves keep
    int32_t m_goalX = 0;
    // 14. the highlight is off for the running command; nested commands leave it
    bool m_hiddenForCommand = false;
    // 15. the next display update takes a new goal x from the caret
    bool m_refreshGoal = true;
    // 16.
    uint16_t m_displayState = DISPLAY_OFF;
    // 17-19. nesting of ProcessMessage, caret moves and scroll commands
    uint16_t m_callDepth = 0;
    uint16_t m_moveDepth = 0;
    uint16_t m_scrollDepth = 0;
    // 20. set by the view after its first paint
    bool m_painted = false;
    // 21. never shows a caret, highlight or status hint, never hands the input state on
    bool m_noDisplay;

    // caret, selection and mouse
    // `other` at the caret (made when missing): where a selection starts.
    void PutOtherAtCaret();
    // One mouse event as the handler works it through (edit_controller_mouse.cpp): the hover position under the
    // pointer, the event kind's road, the aftermath.
    struct CMouseEvent;
    // The active object sees the event first (PointerMessage); its answer may take it.
    void OfferToActiveObject(CMouseEvent& event);
    // A left press offered to the frame under the pointer: whether it built its controls (the frame is then the
    // active object).
    bool OfferPressToFrame(CMouseEvent& event);
    void TrackPointer(CMouseEvent& event);
    void RunMouseEvent(CMouseEvent& event);
    void FinishMouseEvent(CMouseEvent& event);
    // The hover position against the selection (CompareSpan's answer, the ends normalized first); -1 without a
    // selection of any extent or without a hover position.
    int HoverPlacement(const CMouseEvent& event);
    // The hover position lies inside the selection.
    bool IsInsideSelection(const CMouseEvent& event);
    // A double click at the pointer would select what is selected: a whole object under the pointer, which the hover
    // position (beside the object) does not tell.
    bool SelectsAgainAtPointer(const CMouseEvent& event);
    // Hides the caret or highlight once per event; drops the selection after hiding it.
    void HideForMouse(CMouseEvent& event);
    void DropSelectionForMouse(CMouseEvent& event);
    // The hover position offered a click (CMD_ACTIVATE_AT_POINT); whether it took it.
    bool OfferClick(CMouseEvent& event);
    void MoveWithButton(CMouseEvent& event);
    void FollowWithMovingEnd(CMouseEvent& event);
    void FollowWithDropMark(CMouseEvent& event, bool right);
    void ReleaseAfterDrag(CMouseEvent& event, bool right);
    // The hover position becomes the drop position and the selection is dropped there (CMD_DROP of the kind).
    void DropAtHover(CMouseEvent& event, int kind);
    void OfferDropMenu(CMouseEvent& event);
    void SelectAtPointer(CMouseEvent& event);
    // The entries of the drop menu handed to the view after a right-button drag.
    CInputState m_dropMenu;

    // search walks and positions (edit_controller_search.cpp): the first step of a find walk fixes where it began
    // and where it ends; the answer to the question asked at the limit; the end of the walk, which brings the
    // selection back.
    void StartFindWalk(CSearchState& search, CDocumentHost* target);
    void AnswerAtLimit(CSearchState& search, const CCommandMessage& message);
    bool EndFindWalk(CSearchState& search);
};
