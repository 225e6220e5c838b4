#pragma once

#include "document/objects/edit_context.h"
#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <cstdint>
#include <memory>
#include <string>

class CResourceCatalog;
class CStyleTable;

// The paragraph-end object that a paragraph's content root ends with; it writes nothing.
class CParagraphEnd : public CDocObject {
public:
    CParagraphEnd() : CDocObject(SPACE, MODE_TEXT) {}
    CParagraphEnd(const CParagraphEnd& source, CTexParagraph* paragraph) : CDocObject(source, paragraph) {}
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override {
        return std::make_unique<CParagraphEnd>(*this, paragraph);
    }
    int GetSubtype() const override { return 10; }
};

inline std::string WriteMarkup(const CResourceCatalog* keywords, CDocObject& object) {
    CByteBuffer out;
    CTexWriterState state(keywords);
    object.WriteLatex(out, state, nullptr, nullptr);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
}

inline std::unique_ptr<CObjectList> ReadMarkup(const std::string& body, uint16_t style, CStyleTable* styles,
                                               const CResourceCatalog* keywords) {
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), styles, keywords);
    auto paragraph = std::make_unique<CObjectList>(PARA, style);
    paragraph->ReadLatex(nullptr, style, scanner);
    return paragraph;
}

// A paragraph read from markup with a caret in it, edited through command messages as the editing engine does:
// the pending input state lives here between commands and removed material goes to an undo list.
class CEditSession {
public:
    CEditSession(std::unique_ptr<CObjectList> root, const std::string& caret) : m_root(std::move(root)) {
        std::unique_ptr<CDocObject> end = std::make_unique<CParagraphEnd>();
        m_root->InsertChild(end, m_root->GetChildCount() + 1, nullptr);
        SetCaret(caret);
    }

    // The caret in its text form ("PARA:2,WORD:1"); false when it names no position.
    bool SetCaret(const std::string& text) {
        m_caret = std::make_unique<CPositionPath>(m_root.get(), 0);
        return m_caret->FromText(text.c_str(), m_root.get());
    }
    std::string Caret() const { return m_caret->ToText().GetString(); }
    CObjectList& Root() { return *m_root; }
    CPositionPath& CaretPath() { return *m_caret; }
    CEditContext& Context() { return m_context; }
    CObjectList& Removed() { return m_removed; }

    // The command at the caret; the result code of the content root.
    int Send(CCommandMessage& message) {
        m_context.changed = 0;
        m_context.removed = &m_removed;
        const int result = m_root->HandleCommand(message, 3, m_caret.get(), m_root->GetMode(), m_context);
        if ((result & EDIT_NEW_PATH) && m_context.outPath && m_context.outPath->GetObject() == m_root.get())
            m_caret->Assign(std::move(m_context.outPath));
        m_context.outPath.reset();
        m_context.replacement.reset();
        return result;
    }

    static CCommandMessage Typed(char16_t c) {
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(c, 0));
        return message;
    }
    static CCommandMessage Selector(int selector) {
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(selector, 1));
        return message;
    }
    static CCommandMessage Code(int code) { return CCommandMessage(code, nullptr); }

private:
    std::unique_ptr<CObjectList> m_root;
    std::unique_ptr<CPositionPath> m_caret;
    CEditContext m_context;
    CObjectList m_removed{UNDOLIST, MODE_TEXT};
};
