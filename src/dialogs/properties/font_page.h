#pragma once

#include "dialogs/framework/property_sheet.h"

class QCheckBox;

// Which character-mapping tables are consulted.
class CFontPage : public CZJPropertyPage {
public:
    enum : int { FIRST_BOX_ID = 6100 };

    CFontPage();

    // Writes the four settings; when the tables' flags change every view redisplays.
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    QCheckBox* m_boxes[4] = {};
};
