/*
 * Checks a numeric field with its pair of step buttons: stepping, wrapping, reading typed text,
 * reporting bad entries and repeating while a button is held. A test sets range, start value,
 * flags and unit through SetValues, then acts by OnSpin, keys or the mouse, and compares the shown
 * text, the value read and the button flags. Lengths are held in twips, 1440 to the inch, whatever
 * unit the field shows. Reports are read from the fixture's presenter, so it must be emptied
 * between cases that share a test.
 */
#include "controls_fixture.h"

#include "dialogs/controls/spin_edit.h"

#include <QLabel>
#include <QTest>

namespace {

class SpinEditTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The reports name the field by this label without its mnemonic sign and colon: "&Width:"
        // appears as "Width".
        m_label = new QLabel("&Width:", &m_dialog);
        m_field = new CSpinEdit(&m_dialog);
        m_field->setGeometry(10, 10, 100, 24);
    }
    // Types the text as a user would: replacing what the field shows.
    void Type(const char* text) {
        m_field->selectAll();
        QTest::keyClick(m_field, Qt::Key_Delete);
        QTest::keyClicks(m_field, text);
    }
    std::string Text() const { return m_field->text().toStdString(); }

    QLabel* m_label = nullptr;
    CSpinEdit* m_field = nullptr;
};

TEST_F(SpinEditTest, StepsMoveToTheStepGrid) {
    struct Case {
        const char* start;
        bool down;
        const char* shown;
    };
    // Steps here lie 0.05 cm apart. A value between two steps goes to the next one in the chosen
    // direction, so 1.23 becomes 1.25 or 1.20, while 1.25 is on the grid already and moves a full
    // step.
    const Case cases[] = {{"1.23", false, "1.25"},
                          {"1.23", true, "1.20"},
                          {"1.25", false, "1.30"},
                          {"1.25", true, "1.20"},
                          {"0.05", true, "0.00"}};
    for (const Case& c : cases) {
        // Each case starts from a fresh state, since the spin of the case before changed the
        // field's value.
        m_field->SetValues(0, 31680, 0, false, ENTRY_DECIMAL, UNIT_CENTIMETRE);
        m_field->SetValueText(CCharString(c.start), true);
        m_field->OnSpin(c.down);
        EXPECT_EQ(Text(), c.shown) << c.start << (c.down ? " down" : " up");
    }
}

TEST_F(SpinEditTest, AWrappingCountStepsPastOneEndToTheOther) {
    m_field->SetValues(1, 12, 12, true, 0, UNIT_TWIPS);
    m_field->OnSpin(false);
    EXPECT_EQ(Text(), "1");
    m_field->OnSpin(true);
    EXPECT_EQ(Text(), "12");
    // The keys step as the buttons do.
    QTest::keyClick(m_field, Qt::Key_Up);
    EXPECT_EQ(Text(), "1");

    // The same range without wrapping: 11 steps up to 12 and stays there, and the button half that
    // can go no further is flagged as disabled.
    m_field->SetValues(1, 12, 11, false, 0, UNIT_TWIPS);
    QTest::keyClick(m_field, Qt::Key_Up);
    EXPECT_EQ(Text(), "12");
    EXPECT_TRUE(m_field->GetButton().GetFlags() & CMicroCtl::UPPER_DISABLED);
    m_field->OnSpin(false);
    EXPECT_EQ(Text(), "12");
    QTest::keyClick(m_field, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Text(), "1");
    EXPECT_TRUE(m_field->GetButton().GetFlags() & CMicroCtl::LOWER_DISABLED);
}

TEST_F(SpinEditTest, TypedTextsAreReadAsTheMaskAllows) {
    struct Case {
        int mode;
        uint16_t accepted;
        const char* typed;
        bool read;
        int32_t value;
        const char* report;
    };
    // A text that can't be read as a number leaves the start value 7 in place, and so does one out
    // of range, but an empty text yields 0, which is below the minimum of 1. Both long texts read
    // as 71, so the characters after those two digits don't count; 71234 would exceed 10000. For
    // lengths, 2 cm is 2 / 2.54 * 1440 = 1133.9, rounded to 1134 twips.
    const Case cases[] = {
        {UNIT_TWIPS, 0, "12.5", false, 7, "not whole Width"},
        {UNIT_TWIPS, 0, "-3", false, 7, "range Width 1-10000"},
        {UNIT_TWIPS, 0, "abc", false, 7, "invalid Width"},
        // A sign alone is no number, even where negative numbers are welcome.
        {UNIT_TWIPS, ENTRY_NEGATIVE, "-", false, 7, "invalid Width"},
        {UNIT_INCH, ENTRY_NEGATIVE | ENTRY_DECIMAL, "-", false, 7, "invalid Width"},
        {UNIT_TWIPS, 0, "", false, 0, "range Width 1-10000"},
        {UNIT_TWIPS, 0, "000000000000071234x5", true, 71, ""},
        {UNIT_TWIPS, 0, "00000000000007123456", true, 71, ""},
        // A length may name its unit.
        {UNIT_CENTIMETRE, ENTRY_DECIMAL, "2cm", true, 1134, ""},
        {UNIT_CENTIMETRE, ENTRY_DECIMAL, "2in", true, 2880, ""},
        {UNIT_CENTIMETRE, ENTRY_DECIMAL, "2", true, 1134, ""},
        // Below the range by less than the last digit shown.
        {UNIT_CENTIMETRE, ENTRY_DECIMAL, "0.001", true, 1, ""},
    };
    for (const Case& c : cases) {
        m_presenter.m_shown.clear();
        m_field->SetValues(1, 10000, 7, false, c.accepted, c.mode);
        Type(c.typed);
        // No case expects -1, so the comparison below also proves that GetValue writes a value
        // when it returns false.
        int32_t value = -1;
        EXPECT_EQ(m_field->GetValue(value), c.read) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
        if (c.read)
            continue;
        EXPECT_FALSE(m_field->Validate()) << c.typed;
        m_field->ReportInvalid(&m_dialog, m_label);
        EXPECT_EQ(Shown(), std::vector<std::string>{c.report}) << c.typed;
        // The text stays for the user to mend.
        EXPECT_EQ(Text(), c.typed);
    }
}

TEST_F(SpinEditTest, ALengthOutOfRangeIsReportedInItsUnit) {
    // The bounds are 20 twips, about 0.014 inches and shown as 0.01, and 31680 twips, exactly 22
    // inches. The 23 typed below is 33120 twips and so too large.
    m_field->SetValues(20, 31680, 1440, false, ENTRY_DECIMAL, UNIT_INCH);
    EXPECT_EQ(Text(), "1.00");
    Type("23");
    int32_t twips = 0;
    EXPECT_FALSE(m_field->GetValue(twips));
    EXPECT_EQ(m_field->GetEntryFlags() & ENTRY_ABOVE_MAX, ENTRY_ABOVE_MAX);
    m_field->ReportInvalidEx(&m_dialog, m_label);
    EXPECT_EQ(Shown(), std::vector<std::string>{"range Width 0.01-22.00 inches"});
    // A spin makes the entry good again, at the bound.
    m_field->OnSpin(true);
    EXPECT_EQ(Text(), "22.00");
    EXPECT_TRUE(m_field->GetButton().GetFlags() & CMicroCtl::UPPER_DISABLED);
    CCharString text;
    EXPECT_TRUE(m_field->GetValueTextEx(text, -1));
    EXPECT_STREQ(text.GetString(), "22.00in");
}

TEST_F(SpinEditTest, HoldingAButtonRepeatsAfterAPause) {
    m_field->SetValues(1, 1000, 1, false, 0, UNIT_TWIPS);
    m_dialog.show();
    CMicroCtl& button = m_field->GetButton();
    // The field spans x 10 to 109, as QRect::right() is the last pixel inside, so the button
    // begins at 110 plus the gap.
    EXPECT_EQ(button.geometry().left(), m_field->geometry().right() + 1 + CSpinEdit::BUTTON_GAP);
    const QPoint upper = button.UpperRect().center();
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, upper);
    EXPECT_EQ(Text(), "2");
    // The press itself makes one step, from 1 to 2. Nothing more may happen in the first 300 ms,
    // yet by about 800 ms at least two repeats must have followed.
    QTest::qWait(300);
    EXPECT_EQ(Text(), "2");
    QTest::qWait(500);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, upper);
    EXPECT_GT(m_field->text().toInt(), 3);
    const int released = m_field->text().toInt();
    QTest::qWait(100);
    EXPECT_EQ(m_field->text().toInt(), released);

    // A disabled field ignores its buttons.
    m_field->setEnabled(false);
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, upper);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, upper);
    EXPECT_EQ(m_field->text().toInt(), released);
    // The value is above 3, so the lower flag comes from the disabled field and not from the
    // minimum of 1.
    EXPECT_EQ(button.GetFlags() & (CMicroCtl::UPPER_DISABLED | CMicroCtl::LOWER_DISABLED),
              CMicroCtl::UPPER_DISABLED | CMicroCtl::LOWER_DISABLED);
}

} // namespace
