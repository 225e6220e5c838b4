#pragma once

#include "foundation/char_string.h"

#include <functional>
#include <memory>
#include <vector>

class CDocumentView;
class CPathName;
class CTesvikDoc;
class QWidget;

// Makes documents of one class and, through the factories the frame and view layers install, their views and
// child frames; keeps the documents it made until they close and tells whether a path is already open.
class CVMRMultiDocTemplate {
public:
    // Answers of MatchDocType.
    enum Confidence { MATCH_FOREIGN = 3, MATCH_NATIVE = 4, MATCH_ALREADY_OPEN = 5 };
    // The document strings: the name of new files and the filter extension.
    enum : int { DOC_STRING_NEW_NAME = 1, DOC_STRING_FILTER_EXT = 4 };

    using DocumentFactory = std::function<std::unique_ptr<CTesvikDoc>()>;
    // A new view of the document (its widget without a parent yet).
    using ViewFactory = std::function<CDocumentView*(CTesvikDoc& document)>;
    // A new child frame around the view's widget, shown or left hidden.
    using FrameFactory = std::function<QWidget*(CTesvikDoc& document, QWidget* view, bool visible)>;

    // The document strings come from the resource string with the id: "\n"-separated fields.
    CVMRMultiDocTemplate(unsigned resourceId, DocumentFactory makeDocument);
    ~CVMRMultiDocTemplate();
    CVMRMultiDocTemplate(const CVMRMultiDocTemplate&) = delete;
    CVMRMultiDocTemplate& operator=(const CVMRMultiDocTemplate&) = delete;

    void SetViewFactory(ViewFactory factory) { m_makeView = std::move(factory); }
    void SetFrameFactory(FrameFactory factory) { m_makeFrame = std::move(factory); }

    CCharString GetDocString(int index) const;
    const std::vector<CTesvikDoc*>& GetDocuments() const { return m_documents; }

    // 5 with the open document when the path (or the pending record's paths) is open here, else 4 when the path's
    // extension is the template's, else 3.
    Confidence MatchDocType(const CPathName& path, CTesvikDoc*& document) const;
    // The first document whose path, or unpacked package file, equals one of the paths; an empty path matches
    // nothing.
    CTesvikDoc* FindOpenDocument(const CPathName& first, const CPathName& second) const;

    // A document read from the path, or a new one (null path), with a frame and view when the factories are
    // installed; null when the document would not read (it is then gone again).
    CTesvikDoc* OpenDocumentFile(const CPathName* path, bool makeVisible);
    // A document of the class, added to the template, without a frame and not yet read or made.
    CTesvikDoc* CreateDocument();
    // A new view and frame for the document, hidden unless `visible`; false without factories or when the view
    // factory makes none.
    bool CreateNewFrame(CTesvikDoc& document, bool visible = true);
    // Deletes the document and forgets it; called by the document when it closes.
    void RemoveDocument(CTesvikDoc* document);

private:
    unsigned m_resourceId;
    DocumentFactory m_makeDocument;
    ViewFactory m_makeView;
    FrameFactory m_makeFrame;
    std::vector<CTesvikDoc*> m_documents;
    int m_untitledCount = 0;
};
