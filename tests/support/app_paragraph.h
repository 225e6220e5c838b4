#pragma once

#include "support/fake_app.h"
#include "support/recording_owner.h"
#include "support/test_tex_paragraph.h"

// A paragraph of a document of a fake application: an object handed `paragraph` (as an editing command's context
// paragraph, or as the paragraph it is read in) dispatches what it sends to `app`.
struct CAppParagraph {
    CAppParagraph() { owner.m_app = &app; }

    CFakeApp app;
    CRecordingOwner owner;
    CTestTexParagraph paragraph{nullptr, &owner};
};
