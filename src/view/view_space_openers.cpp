// The openers of spaces, rules and breaks, and of how a class of spaces is inserted (the class settings of section
// 756, whose two one-character flags say whether to insert with the remembered settings and whether to ask).

#include "app/app_message_boxes.h"
#include "app/dialog_registry.h"
#include "app/program_settings.h"
#include "document/objects/object_factory.h"
#include "document/objects/space.h"
#include "document/objects/space_descriptor.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "view/dialog_answer.h"
#include "view/object_dialog_keys.h"
#include "view/object_dialog_openers.h"
#include "view/tesvik_view.h"

#include <memory>

namespace {

using SettingPair = std::pair<int, int>;

// Modes of a space request (slot 0): 1 edits an existing space; 2 to 5 are the classes the editing engine raises,
// 7 to 9 the same classes set from the options.
enum : int { MODE_EXISTING = 1, MODE_CLASS_FIRST = 2, MODE_VERTICAL_CLASS = 5, MODE_CLASS_LAST = 9 };
// The break after which the paragraph is split as well.
constexpr int kSplittingBreak = 40;
// A new rule: its type and the texts of its width and height.
constexpr const char* kRuleWidth = "1pt";
constexpr const char* kRuleHeight = "12pt";

// The class setting of a mode; 0 for a mode without one.
int ClassKey(int mode) {
    switch (mode) {
    case 2:
        return KEY_INPUT_HORIZONTAL_SPACE;
    case 3:
    case 7:
        return KEY_INPUT_SECOND_SPACE;
    case 4:
    case 8:
        return KEY_INPUT_NEXT_FIELD_SPACE;
    case 5:
    case 9:
        return KEY_INPUT_VERTICAL_SPACE;
    default:
        return 0;
    }
}

bool IsVerticalClass(int mode) {
    return mode == MODE_VERTICAL_CLASS || mode == MODE_CLASS_LAST;
}

// The two flags of a class setting: A "1" inserts with the remembered settings, B "0" does not ask. The vertical
// class keeps them around its last comma, the others after the first and the second comma.
struct ClassFlags {
    char a = 0;
    char b = 0;
};

int NthComma(const CCharString& text, int n) {
    int at = -1;
    for (int i = 0; i < n; ++i) {
        at = text.Find(',', at + 1);
        if (at < 0)
            return -1;
    }
    return at;
}

char CharAt(const CCharString& text, int index) {
    return index >= 0 && index < text.GetLength() ? text.GetString()[index] : 0;
}

ClassFlags ReadClassFlags(int key, const CCharString& text) {
    ClassFlags flags;
    if (key == KEY_INPUT_VERTICAL_SPACE) {
        const int last = text.ReverseFind(',');
        if (last >= 0) {
            flags.a = CharAt(text, last - 1);
            flags.b = CharAt(text, last + 1);
        }
        return flags;
    }
    const int first = NthComma(text, 1);
    const int second = NthComma(text, 2);
    if (first >= 0)
        flags.a = CharAt(text, first + 1);
    if (second >= 0)
        flags.b = CharAt(text, second + 1);
    return flags;
}

// Puts a flag's character in place of the one after the comma, adding it when no flag stands there (the comma ends
// the text or another comma follows).
void PutAfterComma(CCharString& text, int comma, char flag) {
    if (comma < 0)
        return;
    const char standing = CharAt(text, comma + 1);
    const int rest = comma + (standing != 0 && standing != ',' ? 2 : 1);
    const CCharString tail = rest < text.GetLength() ? text.Mid(rest) : CCharString();
    text = text.Left(comma + 1) + CCharString(flag, 1) + tail;
}

void WriteClassFlags(int key, CCharString& text, bool box1, bool box2) {
    const char a = box1 ? '1' : '0';
    const char b = box2 ? '0' : '1';
    if (key == KEY_INPUT_VERTICAL_SPACE) {
        CSettingsStore::SetListItem(text, 6, CCharString(a, 1));
        CSettingsStore::SetListItem(text, 7, CCharString(b, 1));
        return;
    }
    if (NthComma(text, 1) < 0)
        text += ",";
    PutAfterComma(text, NthComma(text, 1), a);
    if (NthComma(text, 2) < 0)
        text += ",";
    PutAfterComma(text, NthComma(text, 2), b);
}

bool ReadClassSetting(int key, CCharString& text) {
    return g_Settings && g_Settings->ReadValue(CSettingsKey(SECTION_INPUT, key), text, SETTINGS_LEVEL_USER_MACHINE);
}

const SpaceDialogEntry& ClassDialog(int mode) {
    return IsVerticalClass(mode) ? InstalledDialog<VerticalSpaceDialog>() : InstalledDialog<HorizontalSpaceDialog>();
}

// The remembered dimensions of the horizontal and vertical dialogs by mode.
std::optional<SettingPair> HorizontalSetting(int mode) {
    switch (mode) {
    case 0:
    case MODE_EXISTING:
        return SettingPair(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_HORIZONTAL_SPACE);
    case 2:
        return SettingPair(SECTION_INPUT, KEY_INPUT_HORIZONTAL_SPACE);
    case 3:
        return SettingPair(SECTION_INPUT, KEY_INPUT_SECOND_SPACE);
    default:
        return std::nullopt;
    }
}

std::optional<SettingPair> VerticalSetting(int mode) {
    if (mode == 0 || mode == MODE_EXISTING)
        return SettingPair(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_VERTICAL_SPACE);
    if (IsVerticalClass(mode))
        return SettingPair(SECTION_INPUT, KEY_INPUT_VERTICAL_SPACE);
    return std::nullopt;
}

} // namespace

// One run of a space dialog: which dialog, whether it changes the space that asked, where its remembered dimensions
// are loaded from and saved to, the answer's fixed type (0: the descriptor's), and what a new descriptor starts as.
struct CObjectDialogOpeners::SpaceDialogRun {
    const SpaceDialogEntry& dialog;
    int mode = 0;
    bool change = false;
    std::optional<SettingPair> load;
    std::optional<SettingPair> save;
    int answerType = 0;
    int newType = 0;
    bool newRule = false;
};

void CObjectDialogOpeners::SendSpace(CSpaceDescriptor* descriptor, bool change, int type) {
    CCommandMessage answer = MakeAnswer(change, SELECT_SPACE);
    answer.SetUnsigned(1, static_cast<unsigned>(type != 0 ? type : descriptor->GetType()));
    answer.SetPointer(2, descriptor);
    ExecuteAnswer(m_view, answer);
    // A space that changes takes the descriptor and clears the slot; an inserted one only reads it.
    void* left = nullptr;
    if (answer.GetPointer(2, left) && left == descriptor)
        delete descriptor;
}

bool CObjectDialogOpeners::RunSpaceDialog(const SpaceDialogRun& run, CCommandMessage* request) {
    if (!run.dialog.IsInstalled()) {
        SoundBeep();
        return false;
    }
    // The descriptor that came with the request is ours from here on.
    CSpaceDescriptor* given = nullptr;
    if (request && request->GetPointer(2, given) && given)
        request->SetPointer(2, nullptr);
    std::unique_ptr<CSpaceDescriptor> descriptor(given);
    if (!descriptor) {
        descriptor = std::make_unique<CSpaceDescriptor>();
        if (run.newRule) {
            descriptor->SetType(SPACE_RULE);
            descriptor->lengthText = kRuleWidth;
            descriptor->heightText = kRuleHeight;
        } else if (run.newType != 0) {
            descriptor->SetType(run.newType);
        }
    }
    if (run.load)
        run.dialog.loadDefaults(run.load->first, run.load->second, *descriptor);
    if (m_view.IsParentMinimized() || !run.dialog.run(m_view, *descriptor, run.mode))
        return true;
    if (run.save)
        run.dialog.saveDefaults(run.save->first, run.save->second, *descriptor);
    const int type = run.answerType != 0 ? run.answerType : descriptor->GetType();
    SendSpace(descriptor.release(), run.change, type);
    if (type == kSplittingBreak) {
        CCommandMessage split(CMD_SPLIT, m_view.GetDocumentEngine());
        m_view.ExecuteRequest(split);
    }
    return true;
}

bool CObjectDialogOpeners::EditHorizontalSpace(CCommandMessage* request) {
    const int mode = request ? static_cast<int>(request->GetUnsignedOr(0)) : 0;
    const std::optional<SettingPair> setting = HorizontalSetting(mode);
    const SpaceDialogRun run{InstalledDialog<HorizontalSpaceDialog>(),
                             mode,
                             mode == MODE_EXISTING,
                             mode == MODE_EXISTING ? std::nullopt : setting,
                             setting,
                             0,
                             SPACE_HSPACE,
                             false};
    return RunSpaceDialog(run, request);
}

bool CObjectDialogOpeners::EditVerticalSpace(CCommandMessage* request) {
    const int mode = request ? static_cast<int>(request->GetUnsignedOr(0)) : 0;
    const std::optional<SettingPair> setting = VerticalSetting(mode);
    const SpaceDialogRun run{InstalledDialog<VerticalSpaceDialog>(),
                             mode,
                             mode == MODE_EXISTING,
                             mode == MODE_EXISTING ? std::nullopt : setting,
                             setting,
                             0,
                             SPACE_VSPACE,
                             false};
    return RunSpaceDialog(run, request);
}

bool CObjectDialogOpeners::EditRuleSpace(CCommandMessage* request) {
    const bool change = request && request->GetUnsignedOr(0) != 0;
    const SettingPair setting(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_RULE);
    const SpaceDialogRun run{InstalledDialog<RuleDialog>(),
                             change ? MODE_EXISTING : 0,
                             change,
                             change ? std::nullopt : std::optional<SettingPair>(setting),
                             setting,
                             SPACE_RULE,
                             0,
                             true};
    return RunSpaceDialog(run, request);
}

bool CObjectDialogOpeners::EditBreakSpace(CCommandMessage* request) {
    const bool change = request && request->GetUnsignedOr(0) != 0;
    const SettingPair setting(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_BREAK);
    const SpaceDialogRun run{InstalledDialog<BreakDialog>(),
                             change ? MODE_EXISTING : 0,
                             change,
                             change ? std::nullopt : std::optional<SettingPair>(setting),
                             setting,
                             0,
                             SPACE_LINE_BREAK,
                             false};
    return RunSpaceDialog(run, request);
}

bool CObjectDialogOpeners::EditSpaceDefaults(CCommandMessage* request) {
    const int mode = request ? static_cast<int>(request->GetUnsignedOr(0)) : 0;
    if (mode < MODE_CLASS_FIRST || mode > MODE_VERTICAL_CLASS)
        return true;
    const int key = ClassKey(mode);
    CCharString text;
    const ClassFlags flags = ReadClassSetting(key, text) ? ReadClassFlags(key, text) : ClassFlags();
    if (flags.b != '0') {
        request->SetCode(CMD_CHOOSE_SPACE_DEFAULTS);
        return ChooseSpaceDefaults(request);
    }
    if (flags.a != '1')
        return true;
    const SpaceDialogEntry& dialog = ClassDialog(mode);
    if (!dialog.loadDefaults) {
        SoundBeep();
        return false;
    }
    auto descriptor = std::make_unique<CSpaceDescriptor>();
    descriptor->SetType(IsVerticalClass(mode) ? SPACE_VSPACE : SPACE_HSPACE);
    dialog.loadDefaults(SECTION_INPUT, key, *descriptor);
    SendSpace(descriptor.release(), false, 0);
    return true;
}

bool CObjectDialogOpeners::ChooseSpaceDefaults(CCommandMessage* request) {
    const int mode = request ? static_cast<int>(request->GetUnsignedOr(0)) : 0;
    std::unique_ptr<CSpaceDescriptor> descriptor;
    if (!ChooseSpaceClass(mode, descriptor))
        return false;
    if (descriptor)
        SendSpace(descriptor.release(), false, 0);
    return true;
}

bool CObjectDialogOpeners::ChooseSpaceClass(int mode, std::unique_ptr<CSpaceDescriptor>& descriptor) {
    if (!InstalledDialog<SpaceDefaultsDialog>()) {
        SoundBeep();
        return false;
    }
    const int key = ClassKey(mode);
    CCharString text;
    const bool stored = key != 0 && ReadClassSetting(key, text);
    const ClassFlags flags = stored ? ReadClassFlags(key, text) : ClassFlags();
    SpaceDefaultsDialogData data;
    data.mode = mode;
    data.box1 = flags.a == '1';
    data.box2 = flags.b == '0';
    if (m_view.IsParentMinimized() || !InstalledDialog<SpaceDefaultsDialog>()(m_view, data))
        return true;
    if (data.box1) {
        const SpaceDialogEntry& dialog = ClassDialog(mode);
        if (key == 0)
            return true;
        if (!dialog.IsInstalled()) {
            SoundBeep();
            return false;
        }
        descriptor = std::make_unique<CSpaceDescriptor>();
        descriptor->SetType(IsVerticalClass(mode) ? SPACE_VSPACE : SPACE_HSPACE);
        dialog.loadDefaults(SECTION_INPUT, key, *descriptor);
        if (!dialog.run(m_view, *descriptor, mode)) {
            descriptor.reset();
            return true;
        }
        dialog.saveDefaults(SECTION_INPUT, key, *descriptor);
        // The saver rewrote the class text; the flags go into what it wrote.
        text.Empty();
        ReadClassSetting(key, text);
    }
    if (key != 0 && g_Settings) {
        WriteClassFlags(key, text, data.box1, data.box2);
        g_Settings->WriteValue(CSettingsKey(SECTION_INPUT, key), text, SETTINGS_LEVEL_USER);
    }
    return true;
}
