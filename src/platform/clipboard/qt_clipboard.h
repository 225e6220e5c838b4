#pragma once

#include "foundation/clipboard.h"

class CAppServices;

// The core's clipboard over Qt's. The program's own format is the MIME type OWN_MIME_TYPE beside text/plain (UTF-8)
// with the same text; plain text is read in the input code page ("?" for what it lacks), Unicode text as UTF-16. A
// drawing is "image/svg+xml", a bitmap "image/png" (also taken as "image/bmp", "image/jpeg" or "image/gif"). The
// input code page is the application's (the system's without one).
class CQtClipboard : public CClipboard {
public:
    static constexpr const char* OWN_MIME_TYPE = "application/x-vmrtex";

    explicit CQtClipboard(CAppServices* app) : m_app(app) {}

    // Qt's clipboard is never held by another program: opening only marks this one as in use.
    bool Open() override;
    void Close() override { m_open = false; }
    bool IsOpen() const override { return m_open; }
    bool PutMaterial(const CByteBuffer& buffer, uint32_t length) override;
    bool ReadText(int format, CByteBuffer& buffer, bool widen) override;
    uint32_t AvailableFormats() override;
    bool ReadPicture(int form, std::string& bytes) override;

private:
    CAppServices* m_app;
    bool m_open = false;
};
