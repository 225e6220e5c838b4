#pragma once

// What the application asks of every open document: the save of a modified document when the program ends. The
// document class implements it, and its template adds each document to the application while it is open.
class COpenDocument {
public:
    COpenDocument() = default;
    COpenDocument(const COpenDocument&) = delete;
    COpenDocument& operator=(const COpenDocument&) = delete;
    virtual ~COpenDocument() = default;

    // Saves the document when it is modified; false stops the save of the documents after it. While the
    // application's recovery save runs (CTesvikApp::IsEmergency) a titled document writes its recovery copy beside
    // itself instead, without asking, and leaves its own file alone.
    virtual bool SaveModified() = 0;
};
