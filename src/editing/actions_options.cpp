// Option actions: the engine options, the computation options and the defaults of new pictures. They change
// program-wide settings, and their value getters report the options' current values.
#include "editing/action_codes.h"
#include "editing/action_families.h"
#include "editing/action_messages.h"
#include "editing/action_settings.h"
#include "foundation/cas_session.h"
#include "foundation/command_codes.h"
#include "foundation/number_format.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/text_utilities.h"
#include "foundation/unit_value.h"
#include "storage/document_host.h"

namespace {

CCharString& DecimalText(CCharString& out, int value) {
    out = IntToString(value);
    return out;
}

void WriteIntSetting(CSettingsStore* settings, int section, int key, int value) {
    if (settings)
        settings->SetInt(section, key, value, SETTINGS_LEVEL_USER);
}

// An option of the engine action: where its value is kept, and the session option that takes a new value (user
// options 2 and 3, engine options from 8 on). The action reads each value from the setting it writes, so that a
// value just set is the one the others are checked against.
struct EngineOption {
    int section;
    int key;
    int sessionOption;
};

// Options 1 to 7: computation digits, display digits, the threshold of scientific notation, the series order of
// differential equations, the error reaction, the command echo and the log flags.
constexpr EngineOption kEngineOptions[] = {
    {SECTION_MAPLE, 816, CCasSession::OPTION_ENGINE_DIGITS},
    {SECTION_COMPUTATION, 799, CCasSession::OPTION_DISPLAY_DIGITS},
    {SECTION_COMPUTATION, 800, CCasSession::OPTION_SCIENTIFIC_THRESHOLD},
    {SECTION_MAPLE, 817, CCasSession::OPTION_SERIES_ORDER},
    {SECTION_MAPLE, 818, CCasSession::OPTION_ERROR_REACTION},
    {SECTION_MAPLE, 819, CCasSession::OPTION_COMMAND_ECHO},
    {SECTION_MAPLE, 820, CCasSession::OPTION_LOG_FLAGS},
};
enum : int {
    ENGINE_DIGITS = 1,
    DISPLAY_DIGITS = 2,
    SCIENTIFIC_THRESHOLD = 3,
    SERIES_ORDER = 4,
    ERROR_REACTION = 5,
    SETTABLE_OPTIONS = 5,
    OPTION_COUNT = 7,
};

// The list (option index, value) sets one of the first five options; the values are those of the settings when
// the action is made.
class CEngineOptionAction : public CEditAction {
public:
    explicit CEngineOptionAction(CSettingsStore* settings) : m_settings(settings) {
        for (int n = 0; n < OPTION_COUNT; ++n)
            m_values[n] = IntSettingOr(m_settings, kEngineOptions[n].section, kEngineOptions[n].key, 0);
    }
    bool SetParamList(const CCharString* list) override {
        m_list = list;
        if (!list)
            return false;
        const int option = DecimalValue(list[0]);
        const int value = DecimalValue(list[1]);
        switch (option) {
        case ENGINE_DIGITS:
            return IsInRange(value, 1, 1000);
        case DISPLAY_DIGITS:
        case SCIENTIFIC_THRESHOLD:
            return IsInRange(value, 1, 1000) && value <= m_values[ENGINE_DIGITS - 1];
        case SERIES_ORDER:
            return IsInRange(value, 1, 100);
        case ERROR_REACTION:
            return IsInRange(value, 0, 3);
        default:
            return false;
        }
    }
    void Execute(CDocumentHost* target) override {
        CCasSession* session = CasSessionOf(target);
        if (!m_list || !session || session->GetActiveEngine() != CCasSession::ENGINE_MAPLE)
            return;
        const int option = DecimalValue(m_list[0]);
        if (!IsInRange(option, 1, SETTABLE_OPTIONS))
            return;
        const int value = DecimalValue(m_list[1]);
        const EngineOption& row = kEngineOptions[option - 1];
        WriteIntSetting(m_settings, row.section, row.key, value);
        if (row.sessionOption >= CCasSession::OPTION_ENGINE_DIGITS)
            session->SetEngineOption(row.sessionOption, value);
        else
            session->SetUserSetting(row.sessionOption, value);
    }
    CCharString& GetValueText(CCharString& out, CDocumentHost*, int which) override {
        out.Empty();
        return IsInRange(which, 1, OPTION_COUNT) ? DecimalText(out, m_values[which - 1]) : out;
    }

private:
    CSettingsStore* m_settings;
    const CCharString* m_list = nullptr;
    int m_values[OPTION_COUNT] = {};
};

// A computation option switched on (a non-zero decimal text) or off, and its setting.
struct ComputeOption {
    int action;
    int option;
    int key;
    int onValue;
};

constexpr ComputeOption kComputeOptions[] = {
    {ACT_COMPUTE_OPTION_1, CCasSession::OPTION_SAVE_DEFINITIONS, 803, 2},
    {ACT_COMPUTE_OPTION_0, CCasSession::OPTION_RESTORE_DEFINITIONS, 802, 2},
    {ACT_COMPUTE_OPTION_4, CCasSession::OPTION_ARGUMENT_LISTS, 801, 1},
    {ACT_COMPUTE_OPTION_6, CCasSession::OPTION_LOG_BASE_10, 806, 1},
    {ACT_COMPUTE_OPTION_5, CCasSession::OPTION_IMAGINARY_J, 805, 1},
};

class CComputeOptionAction : public CEditAction {
public:
    CComputeOptionAction(const ComputeOption& row, CSettingsStore* settings) : m_row(row), m_settings(settings) {}
    bool SetTextParam(const CCharString& text) override {
        m_text = text;
        return true;
    }
    void Execute(CDocumentHost* target) override {
        const int value = DecimalValue(m_text) != 0 ? m_row.onValue : 0;
        int stored = 0;
        if (ReadIntSetting(m_settings, SECTION_COMPUTATION, m_row.key, stored) && stored == value)
            return;
        if (CCasSession* session = CasSessionOf(target))
            session->SetUserSetting(m_row.option, value);
        WriteIntSetting(m_settings, SECTION_COMPUTATION, m_row.key, value);
    }
    CCharString& GetDocumentValueText(CCharString& out, CDocumentHost* target) override {
        out.Empty();
        CCasSession* session = CasSessionOf(target);
        return session ? DecimalText(out, session->GetUserSetting(m_row.option, target)) : out;
    }

private:
    const ComputeOption& m_row;
    CSettingsStore* m_settings;
    CCharString m_text;
};

// Takes any text and does nothing; its option always reads "0".
class CNoComputeOptionAction : public CEditAction {
public:
    bool SetTextParam(const CCharString&) override { return true; }
    void Execute(CDocumentHost*) override {}
    CCharString& GetDocumentValueText(CCharString& out, CDocumentHost*) override { return DecimalText(out, 0); }
};

// The actions on the defaults of new pictures: each holds the record as the settings give it when the action is
// made, changes it, writes it back and has the view laid out again.
class CPictureDefaultsAction : public CEditAction {
public:
    explicit CPictureDefaultsAction(CSettingsStore* settings) : m_settings(settings) { m_defaults.Load(m_settings); }
    void Execute(CDocumentHost* target) override {
        if (!Change())
            return;
        m_defaults.Save(m_settings);
        CCommandMessage changed(CMD_DISPLAY_OPTIONS_CHANGED, target);
        DispatchNow(changed);
    }

protected:
    // Whether a parameter was accepted and the record changed accordingly.
    virtual bool Change() = 0;
    // A decimal text parameter within the range.
    bool TakeValue(const CCharString& text, int last) {
        m_value = DecimalValue(text);
        m_accepted = IsInRange(m_value, 0, last);
        return m_accepted;
    }

    CSettingsStore* m_settings;
    CFrameDefaultsRecord m_defaults;
    int m_value = 0;
    bool m_accepted = false;
};

class CPictureUnitAction : public CPictureDefaultsAction {
public:
    using CPictureDefaultsAction::CPictureDefaultsAction;
    bool SetTextParam(const CCharString& text) override {
        return TakeValue(text, UNIT_POINT) && m_value >= UNIT_INCH;
    }
    CCharString& GetDocumentValueText(CCharString& out, CDocumentHost*) override {
        return DecimalText(out, m_defaults.GetUnitId() - UNIT_NAME_INCH + UNIT_INCH);
    }

private:
    bool Change() override {
        if (!m_accepted || m_value < UNIT_INCH)
            return false;
        m_defaults.SetUnitId(UNIT_NAME_INCH + m_value - UNIT_INCH);
        return true;
    }
};

// Width and height (either may be empty) in the record's unit.
class CPictureSizeAction : public CPictureDefaultsAction {
public:
    explicit CPictureSizeAction(CSettingsStore* settings)
        : CPictureDefaultsAction(settings), m_unit(m_defaults.GetUnitId() - UNIT_NAME_INCH + UNIT_INCH) {}
    bool SetParamList(const CCharString* list) override {
        m_list = list;
        m_accepted = list && (!list[0].IsEmpty() || !list[1].IsEmpty()) && IsSize(list[0]) && IsSize(list[1]);
        return m_accepted;
    }
    CCharString& GetValueText(CCharString& out, CDocumentHost*, int which) override {
        return FormatTwips(which != 0 ? m_defaults.GetHeight() : m_defaults.GetWidth(), out, m_unit);
    }

private:
    // The smallest and largest length of a picture, in twips.
    static constexpr int kSmallest = 20;
    static constexpr int kLargest = 31680;

    bool IsSize(const CCharString& text) const {
        if (text.IsEmpty())
            return true;
        const int twips = ParseTwips(text.GetString(), m_unit);
        return IsNumberText(text.GetString()) && IsInRange(twips, kSmallest, kLargest);
    }
    bool Change() override {
        if (!m_accepted)
            return false;
        if (!m_list[0].IsEmpty())
            m_defaults.SetWidth(ParseTwips(m_list[0].GetString(), m_unit));
        if (!m_list[1].IsEmpty())
            m_defaults.SetHeight(ParseTwips(m_list[1].GetString(), m_unit));
        return true;
    }

    const int m_unit;
    const CCharString* m_list = nullptr;
};

// Two option bits of new pictures, each set unless the value's bit says otherwise: value bit 0 clears flag bit 1,
// value bit 1 clears flag bit 0.
class CPictureOptionFlagsAction : public CPictureDefaultsAction {
public:
    explicit CPictureOptionFlagsAction(CSettingsStore* settings)
        : CPictureDefaultsAction(settings), m_flags(m_defaults.GetOptions()) {}
    bool SetTextParam(const CCharString& text) override { return TakeValue(text, 3); }
    CCharString& GetDocumentValueText(CCharString& out, CDocumentHost*) override {
        return DecimalText(out, ((m_flags & 0x2) ? 0 : 1) + ((m_flags & 0x1) ? 0 : 2));
    }

private:
    bool Change() override {
        if (!m_accepted)
            return false;
        m_flags = (m_value & 1) ? m_flags & ~0x2 : m_flags | 0x2;
        m_flags = (m_value & 2) ? m_flags & ~0x1 : m_flags | 0x1;
        m_defaults.SetOptions(m_flags);
        return true;
    }

    int m_flags;
};

// How new pictures are shown (0 to 2), in bits 8 and 9 of the placement flags.
class CPictureDisplayModeAction : public CPictureDefaultsAction {
public:
    explicit CPictureDisplayModeAction(CSettingsStore* settings)
        : CPictureDefaultsAction(settings), m_flags(m_defaults.GetPlacement()) {}
    bool SetTextParam(const CCharString& text) override { return TakeValue(text, 2); }
    CCharString& GetDocumentValueText(CCharString& out, CDocumentHost*) override {
        return DecimalText(out, (m_flags & 0x200) ? 0 : (m_flags & 0x100) ? 2 : 1);
    }

private:
    bool Change() override {
        if (!m_accepted)
            return false;
        m_flags &= ~0x300;
        if (m_value == 2)
            m_flags |= 0x100;
        else if (m_value == 0)
            m_flags |= 0x200;
        m_defaults.SetPlacement(m_flags);
        return true;
    }

    int m_flags;
};

// Where new pictures stand (0 to 2): one of bits 0 to 2 of the placement flags.
class CPicturePlacementAction : public CPictureDefaultsAction {
public:
    explicit CPicturePlacementAction(CSettingsStore* settings)
        : CPictureDefaultsAction(settings), m_flags(m_defaults.GetPlacement()) {}
    bool SetTextParam(const CCharString& text) override { return TakeValue(text, 2); }
    CCharString& GetDocumentValueText(CCharString& out, CDocumentHost*) override {
        int highest = -1;
        for (int bit = 0; bit <= 2; ++bit) {
            if (m_flags & (1 << bit))
                highest = bit;
        }
        return DecimalText(out, highest);
    }

private:
    bool Change() override {
        if (!m_accepted)
            return false;
        m_flags = (m_flags & ~0x7) | (1 << m_value);
        m_defaults.SetPlacement(m_flags);
        return true;
    }

    int m_flags;
};

} // namespace

std::unique_ptr<CEditAction> MakeOptionAction(int code, CSettingsStore* settings) {
    switch (code) {
    case ACT_ENGINE_OPTION:
        return NewAction<CEngineOptionAction>(settings);
    case ACT_COMPUTE_OPTION_NONE:
        return NewAction<CNoComputeOptionAction>();
    case ACT_PICTURE_UNIT:
        return NewAction<CPictureUnitAction>(settings);
    case ACT_PICTURE_SIZE:
        return NewAction<CPictureSizeAction>(settings);
    case ACT_PICTURE_OPTION_FLAGS:
        return NewAction<CPictureOptionFlagsAction>(settings);
    case ACT_PICTURE_DISPLAY_MODE:
        return NewAction<CPictureDisplayModeAction>(settings);
    case ACT_PICTURE_PLACEMENT:
        return NewAction<CPicturePlacementAction>(settings);
    default:
        break;
    }
    for (const ComputeOption& row : kComputeOptions) {
        if (row.action == code)
            return NewAction<CComputeOptionAction>(row, settings);
    }
    return nullptr;
}
