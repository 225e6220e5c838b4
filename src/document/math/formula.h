#pragma once

#include "document/objects/doc_object.h"

#include <cstdint>
#include <memory>
#include <string>

class CAppServices;
class CCasSession;
class CObjectList;
struct CObjectRequest;

// A live computation in a math line: a hidden source expression, an operation from the operations catalogue and
// the result the computation engine gave for them, which is what the line shows.
//
// The engine is asked only when the source or the operation changes and when a recomputation is requested, never
// while the line is laid out: an evaluation blocks until the engine answers and may call back into the document,
// which must not happen halfway through its layout. Layout shows the last result, or what stands in for one.
class CFormula : public CDocObject {
public:
    enum : int32_t { OPERATION_EVALUATE = 20001 };

    // An empty formula that computes by evaluating.
    explicit CFormula(uint16_t mode);
    CFormula(const CFormula& source, CTexParagraph* paragraph);
    // The object constructor of the kind: the reader's form, or a formula of an insert request's source (a copy of
    // it) and operation, computed at once.
    static std::unique_ptr<CDocObject> Construct(int32_t kind, uint16_t mode, const CObjectRequest* request);
    ~CFormula() override;

    CObjectList* GetSource() const { return m_source.get(); }
    CObjectList* GetResult() const { return m_result.get(); }
    int32_t GetOperation() const { return m_operation; }
    bool IsDirty() const { return m_dirty != 0; }
    // Computes the result again: through the session's engine when one is running, else from the source (or the
    // last result) shown as it stands. `owner` is the paragraph whose document asks.
    void Recompute(CCasSession* session, CParagraph* owner);

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    CObjectList* GetBodyList() override { return m_result.get(); }
    bool SpansSingleItem(const CPositionPath*, const CPositionPath*) override { return true; }
    bool CanTakeScriptAt(const CPositionPath*) override { return true; }
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    bool IsEmpty() override;
    int GetContentMode() override { return MODE_MATH; }
    CDocObject* GetChild(int index) override;
    CDocObject* GetChildAt(int index) override { return GetChild(index); }
    // The notices that ask live computations to compute again (7 and 8) recompute the result at once and answer
    // 0x100 (lay out again); then the result is asked as any child.
    int CollectDependents(int mode, CParagraph* paragraph) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    bool FillMessageValues(CCommandMessage& message) override;

private:
    std::unique_ptr<CObjectList> NewList() const;
    // Replaces the source by a copy of the object (a list gives its content) and forgets the result.
    void SetSource(const CDocObject* source, CTexParagraph* paragraph);
    // The engine's result for the source, or null when there is no engine or it gave nothing.
    std::unique_ptr<CObjectList> ComputeWithEngine(CCasSession* session, CParagraph* owner) const;
    // The result shown without an engine: the last result or the source as it stands, the placeholder text for
    // an empty source or for markup that cannot be read.
    void ShowWithoutEngine(CParagraph* owner);
    // The margin drawn around the result (none while guide lines are off).
    int32_t Margin(CFormatState& state) const;

    // The application of the document the formula was made or read in, whose operations catalogue names the
    // operation; null while it has none.
    CAppServices* m_app = nullptr;
    std::unique_ptr<CObjectList> m_source;
    std::unique_ptr<CObjectList> m_result;
    uint8_t m_dirty = 1;
    int32_t m_operation = OPERATION_EVALUATE;
    // An operation name the catalogue does not know, kept as read so that it is written back unchanged.
    std::string m_unknownOperationName;
};
