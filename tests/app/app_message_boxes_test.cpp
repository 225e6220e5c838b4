#include "app/app_message_boxes.h"
#include "app/program_resources.h"
#include "foundation/resource_module.h"
#include "platform/modal/modal_seam.h"

#include <QMessageBox>
#include <gtest/gtest.h>
#include <string>

TEST(AppMessageBoxes, TheApplicationsOwnBoxIsCaptionedWithTheWordOfItsIcon) {
    CResourceModule module;
    CCharString error;
    ASSERT_TRUE(module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
    const CResourceModule* previous = GetResourceModule();
    SetResourceModule(&module);
    CAppMessageBoxPresenter presenter;
    std::string caption;
    SetModalAnswerer([&caption](QDialog& dialog) {
        caption = dialog.windowTitle().toStdString();
        return static_cast<int>(QMessageBox::Ok);
    });

    const struct {
        int type;
        const char* caption;
    } cases[] = {
        {MSG_ERROR, "tesvik Error"},      // the stop icon
        {MSG_WARNING, "tesvik Warning"},  // the exclamation icon
        {MSG_OKCANCEL, "tesvik Warning"}, // the question icon
        {MSG_YESNO, "tesvik Warning"},    // the question icon, though its owned box says "Information"
        {MSG_INFO, "tesvik Information"}, // the information icon
    };
    for (const auto& c : cases) {
        caption.clear();
        MessageBoxByType(&presenter, &module, nullptr, c.type, "text");
        EXPECT_EQ(caption, c.caption) << "type " << c.type;
    }

    // A box that a window owns keeps the caption it was given.
    QWidget owner;
    caption.clear();
    MessageBoxByType(&presenter, &module, &owner, MSG_ERROR, "text");
    EXPECT_EQ(caption, "Error");

    SetModalAnswerer(nullptr);
    SetResourceModule(previous);
}
