#pragma once

class CCharString;
class CCommandMessage;
class CTesvikView;

// Tags applied from a view: a function key's tag, and the tag a chooser names, become the editor's tag requests.
class CViewTags {
public:
    explicit CViewTags(CTesvikView& view) : m_view(view) {}
    CViewTags(const CViewTags&) = delete;
    CViewTags& operator=(const CViewTags&) = delete;

    // Executes the request of a tag of the class (1-2 text, 3-4 paragraph, 5-9 environment); the names of strings
    // 4048 and 4047 take the innermost environment and the text tag away. Nothing happens for a class the document
    // forbids.
    void ApplyTag(const CCharString& name, int tagClass);
    // The tag of the function key in slot 0 (modifier bits and key), from the document's keys or the program's.
    void ApplyFunctionKeyTag(const CCommandMessage& request);

private:
    CTesvikView& m_view;
};
