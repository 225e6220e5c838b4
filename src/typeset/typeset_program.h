#pragma once

#include "foundation/char_string.h"
#include "typeset/typeset_request.h"

#include <memory>
#include <vector>

class CCommandWalk;
class CSettingsStore;

// One configured outside TeX program, as a settings text of comma-ended fields followed by the number of its
// default text. Field values may hold macros of three prefixes (expanded from the entry's section); the unexpanded
// text is kept beside a field so that a rewrite keeps the macro while it still yields the same value. The macros,
// the default text and the written entry are those of the settings store the entry is given.
class CTypesetProgram {
public:
    enum : int { KIND_PRINT_DRIVER = 1, KIND_PREVIEWER = 2, KIND_FORMATTER = 3 };

    // The settings places of a kind; false (all 0) for any other kind.
    struct Sections {
        int section = 0;
        int listKey = 0;
        int defaultKey = 0;
        int selectionKey = 0;
    };
    static bool GetSections(int kind, Sections& sections);
    // A new entry of the kind (a print driver or previewer, or a formatter); null for any other kind.
    static std::unique_ptr<CTypesetProgram> Create(CSettingsStore& settings, int kind, int number);

    virtual ~CTypesetProgram() = default;

    int GetKind() const { return m_kind; }
    int GetNumber() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    int GetDefaultNumber() const { return m_defaultNumber; }
    bool HasDefaultText() const { return m_defaultNumber > 0; }
    // The entry's default text from the settings; empty without one.
    CCharString GetDefaultText() const;

    // Reads an entry text; fields it does not cover are emptied with their raw texts.
    void ParseEntry(const CCharString& text, bool clearRaw);
    // Sets every field from its stored text (a delimited field's text starts with its delimiter); fields beyond the
    // texts are emptied. A print driver keeps its page order, which no text carries.
    virtual void ParseFields(const std::vector<CCharString>& texts, bool clearRaw);
    // The entry text: each field followed by a comma, then the default number when there is one.
    CCharString FormatEntry() const;
    // Writes the entry text as {section, list key}.N at the user level.
    bool WriteEntry() const;
    // Whether every field but the title holds the same value in both entries.
    bool SameValuesAs(const CTypesetProgram& other) const;
    // The program file the entry starts (print driver and previewer field 1, formatter field 2).
    virtual CCharString GetProgramPath() const = 0;

    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    // The stored (expanded) value; a two-item field as its delimiter, item 0, delimiter, item 1, delimiter.
    const CCharString& GetValue(int field) const { return m_fields[field]; }
    const CCharString& GetRaw(int field) const { return m_raw[field]; }
    // The value as shown: a two-item field as its prefix, then the items separated by one blank.
    CCharString GetField(int field) const;
    // Appends item n of a two-item field, or the whole value of a one-item field. True when a two-item field's item
    // is found and not empty; for a one-item field when n is 0.
    bool GetSubItem(CCharString& output, int field, int item) const;
    // Stores a field's text: the macros expanded, the raw text kept when something was, else cleared with
    // `clearRaw`.
    virtual void SetField(int field, const CCharString& text, bool clearRaw);
    // The stored text of a field made of its items (a delimited or two-item field gets its delimiters).
    CCharString SetFieldFromItems(int field, const std::vector<CCharString>& items) const;

    virtual int GetSubItemCount(int field) const;
    virtual bool IsFieldDelimited(int field) const;
    virtual bool IsFieldPath(int field) const = 0;
    // The placeholder letter of a field; a zero character for a field without one.
    virtual char GetPlaceholderLetter(int field) const = 0;
    // The command line of the run (the text and the argument list).
    virtual void BuildCommandLine(TypesetRequest& request, CTypesetCommand& command) = 0;

    // A character that occurs nowhere in the text; a zero character when there is none.
    char ChooseSpaceSubstitute(const CCharString& text) const;

protected:
    CTypesetProgram(CSettingsStore& settings, int kind, int number, int fieldCount);
    // The prefix written before a field's items ("N" for a program that prints in normal order).
    virtual CCharString GetFieldPrefix(int field) const;
    // The text with the macros of the three prefixes expanded from the entry's section.
    CCharString Expand(const CCharString& text) const;
    CCharString FormatField(int field) const;

    // The "%" + letter pairs being expanded, so that an option text naming itself is expanded once.
    bool IsPlaceholderActive(char letter) const;
    void PushPlaceholder(char letter);
    void PopPlaceholder();

    CSettingsStore& m_settings;
    int m_kind;
    int m_number;
    int m_section;
    int m_defaultNumber = 0;
    std::vector<CCharString> m_fields;
    std::vector<CCharString> m_raw;
    CCharString m_guard;
};

// A print driver (kind 1) or previewer (kind 2).
class CDviProgram : public CTypesetProgram {
public:
    enum : int {
        FIELD_TITLE = 0,
        FIELD_PROGRAM = 1,
        FIELD_TEMPLATE = 2,
        FIELD_SECOND_PATH = 3,
        FIELD_ORDER = 4,
        FIELD_COLLATE = 5,
        FIELD_ORIENTATION = 6,
        FIELD_SUBSTITUTE = 7,
        FIELD_SUBSTITUTED = 8,
        FIELD_COUNT = 11,
    };
    // The options word: the program prints in reverse page order unless told otherwise.
    enum : uint32_t { OPTION_REVERSE = 2 };

    CDviProgram(CSettingsStore& settings, int kind, int number)
        : CTypesetProgram(settings, kind, number, FIELD_COUNT) {}

    uint32_t GetOptions() const { return m_options; }
    uint32_t GetCapabilities() const { return m_capabilities; }

    void SetField(int field, const CCharString& text, bool clearRaw) override;
    void ParseFields(const std::vector<CCharString>& texts, bool clearRaw) override;
    CCharString GetProgramPath() const override { return m_fields[FIELD_PROGRAM]; }
    int GetSubItemCount(int field) const override;
    bool IsFieldDelimited(int field) const override { return field == FIELD_TEMPLATE; }
    bool IsFieldPath(int field) const override { return field == FIELD_PROGRAM || field == FIELD_SECOND_PATH; }
    char GetPlaceholderLetter(int field) const override;
    void BuildCommandLine(TypesetRequest& request, CTypesetCommand& command) override;

protected:
    CCharString GetFieldPrefix(int field) const override;

private:
    void ScanCapabilities(const CCharString& text);
    char ChooseCommandSubstitute(const TypesetRequest& request) const;
    void WalkTemplate(const CCharString& text, TypesetRequest& request, char substitute, CCommandWalk& walk);

    uint32_t m_options = OPTION_REVERSE;
    uint32_t m_capabilities = 0;
};

// A formatter (kind 3).
class CFormatterProgram : public CTypesetProgram {
public:
    enum : int {
        FIELD_TITLE = 0,
        FIELD_NAME = 1,
        FIELD_PROGRAM = 2,
        FIELD_TEMPLATE = 3,
        FIELD_FORMAT = 4,
        FIELD_SECOND_PATH = 5,
        FIELD_COUNT = 6,
    };

    CFormatterProgram(CSettingsStore& settings, int number)
        : CTypesetProgram(settings, KIND_FORMATTER, number, FIELD_COUNT) {}

    void SetField(int field, const CCharString& text, bool clearRaw) override;
    CCharString GetProgramPath() const override { return m_fields[FIELD_PROGRAM]; }
    bool IsFieldPath(int field) const override { return field == FIELD_PROGRAM || field == FIELD_SECOND_PATH; }
    char GetPlaceholderLetter(int field) const override;
    void BuildCommandLine(TypesetRequest& request, CTypesetCommand& command) override;
};

// The entries of one kind, in ascending entry number, with a current entry; read from and stored in the settings
// store it is given.
class CTypesetProgramList {
public:
    CTypesetProgramList(CSettingsStore& settings, int kind) : m_settings(settings), m_kind(kind) {}

    // Every value {section, list key}.N (N > 0) of the kind's section; the first entry becomes current.
    void Load();
    // Adds an entry read from its text, before the first one whose number is not smaller.
    CTypesetProgram* Insert(int number, const CCharString& text);
    // A new entry with the next free number, its fields set from their stored texts.
    CTypesetProgram* Add(const std::vector<CCharString>& fields);
    // Deletes the entry; a current entry removed leaves none current.
    void Remove(const CTypesetProgram* entry);
    void Clear();
    // Stores the whole list: the entries renumbered 1, 2, ... in list order replace every entry value of the kind
    // (user level). False when a value could not be written.
    bool Save();

    CTypesetProgram* GetCurrent() const { return m_current; }
    void SetCurrent(CTypesetProgram* entry) { m_current = entry; }

    int GetKind() const { return m_kind; }
    int GetNextFree() const { return m_nextFree; }
    const std::vector<std::unique_ptr<CTypesetProgram>>& GetEntries() const { return m_entries; }
    // The entry numbered N; null when there is none.
    CTypesetProgram* Find(int number) const;

private:
    CSettingsStore& m_settings;
    int m_kind;
    std::vector<std::unique_ptr<CTypesetProgram>> m_entries;
    int m_nextFree = 1;
    CTypesetProgram* m_current = nullptr;
};

// The formatter entry that the settings choose for a formatter name ({716,717}.K "name,N"; entry 1 when none
// matches), read from its settings text.
std::unique_ptr<CFormatterProgram> ReadFormatterFor(CSettingsStore& settings, const CCharString& formatterName);
// The entry of a previewer or print driver numbered N, read from its settings text (an empty entry without one).
std::unique_ptr<CDviProgram> ReadDviProgram(CSettingsStore& settings, int kind, int number);

// The entry number the settings select for a kind: a print driver's from the first comma item of {748,749}, a
// previewer's from {734,735}, a formatter's from the last value {716,717}.K for the formatter name; 0 for none.
int ReadProgramSelection(CSettingsStore& settings, int kind);
// Stores the selected number of a kind where ReadProgramSelection finds it (user level): a print driver's printer
// after the first comma stays, and a formatter name without a value gets one after the largest index.
bool StoreProgramSelection(CSettingsStore& settings, int kind, int number);
