// Finding, loading and writing back a document's style file, and the function-key assignments it and the settings
// hold.
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/disk_file.h"
#include "foundation/file_system.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/profile_file.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "storage/style_folder.h"
#include "storage/style_key_names.h"
#include "storage/style_table.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>

namespace {

// The name that marks a tag section's tag as dropped.
constexpr char UNUSED_TAG[] = "UNUSED";

// The section names of the file in the order in which they stand.
std::vector<CCharString> SectionOrder(const CPathName& path) {
    // Gives the order that the name-sorted map in ParseStyleFile loses. A header counts only when
    // "[" is the line's first character, and the name ends at the first "]": "[Body] x" has it at
    // index 5, so Mid(1, 4) gives "Body". A file that does not open gives an empty list, and then
    // no section is parsed.
    std::vector<CCharString> names;
    CDiskFile file(path, CDiskFile::OPEN_READ, 4096);
    CCharString line;
    while (file.IsOpen() && file.ReadLine(line) == CDiskFile::FILE_OK) {
        const int close = line.Find(']');
        if (line.GetLength() > 0 && line[0] == '[' && close > 0)
            names.push_back(line.Mid(1, close - 1));
    }
    return names;
}

bool Contains(const CCharString& text, const CCharString& part) {
    // A substring test, not equality: a folder counts as contained in the path of each file below
    // it. An empty part never matches, so a slot left empty cannot pass for a match.
    return !part.IsEmpty() && text.Find(part.GetString()) >= 0;
}

// A path text of a document in Unix form, its separators made "/".
CCharString SlotPath(const CCharString& text) {
    CCharString path = text;
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path[i] == '\\')
            path.SetAt(i, '/');
    }
    path.TrimLeft();
    path.TrimRight();
    return path;
}

bool IsAbsoluteText(const CCharString& path) {
    // A drive letter counts as absolute too, as in "C:/a.sty". The cast keeps isalpha defined for
    // characters above 127, which may be negative as plain char.
    return (path.GetLength() > 0 && path[0] == '/') ||
           (path.GetLength() > 1 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':');
}

bool Ask(CMessageService* messages, int type, unsigned id, const CCharString& first,
         const CCharString& second = CCharString()) {
    // Anything but an explicit yes is a refusal.
    return ShowMessage(messages, type, id, first.GetString(), second.GetString()) == ANSWER_YES;
}

} // namespace

// Works out a candidate path from the document's slots, settles doubts with the user, and hands
// the result to LoadStyleFile. False means that a question was declined, the file is missing or
// the load failed.
bool CDocStyleTable::LocateStyleFile(StyleFileSlots& slots, bool force) {
    const CCharString folder = GetStyleFolder(m_settings, m_app);
    const CCharString defaultPath = JoinPath(folder, ResString(ResourcesOf(m_app), STR_DEFAULT_STYLE_FILE));
    CCharString candidate = defaultPath;
    CCharString text = SlotPath(slots.path);
    const bool named = !text.IsEmpty();
    // One leading slash is dropped, so "/Books/a.sty" is looked up in the style folder as
    // "Books/a.sty". "//srv/a.sty" keeps its second slash and stays absolute.
    if (named && text[0] == '/')
        text = text.Mid(1);
    const bool absolute = named && IsAbsoluteText(text);
    if (named)
        candidate = JoinPath(absolute ? CCharString() : folder, text);
    bool relative = named && !absolute;
    // A missing relative file is questioned here only with `force`; otherwise it goes on to the
    // comparison with the other slots below.
    if (named && (absolute || force) && !PathExists(CPathName(candidate))) {
        if (!Ask(m_messages, MSG_YESNO, MSG_USE_DEFAULT_STYLE, candidate))
            return false;
        candidate = defaultPath;
        relative = false;
    }
    // A document may name a file anywhere, with ".." or a link among its steps: what lies outside the style folder
    // is read only when the user agrees.
    if (candidate != defaultPath && !IsInsideFolder(candidate, folder)) {
        if (!Ask(m_messages, MSG_YESNO_DEFNO, MSG_STYLE_FILE_OUTSIDE, candidate, folder))
            return false;
        relative = false;
    } else if (relative) {
        // Builds the path that the folder and name slots describe, to compare with the one from
        // the path slot. With folder "Books" and name "a.sty" it is Books/a.sty below the style
        // folder. With an empty name it stays the folder itself, which matches any candidate below
        // it.
        CCharString expected = folder;
        const CCharString subfolder = SlotPath(slots.folder);
        const CCharString name = SlotPath(slots.name);
        if (!subfolder.IsEmpty())
            expected = JoinPath(expected, subfolder);
        if (!name.IsEmpty())
            expected = IsAbsoluteText(name) ? name : JoinPath(expected, name);
        const CCharString special = JoinPath(JoinPath(folder, "[Special]"), name);
        if (Contains(candidate, expected) || (!name.IsEmpty() && Contains(candidate, special))) {
            // The slots agree, so the file is loaded without a question, unless the candidate is
            // the default style file, which needs a yes.
            if (!Contains(candidate, defaultPath))
                return LoadStyleFile(CPathName(candidate));
            return Ask(m_messages, MSG_YESNO, MSG_USE_DEFAULT_STYLE, candidate) &&
                   LoadStyleFile(CPathName(defaultPath));
        }
        if (!Contains(candidate, defaultPath)) {
            const bool yes = Ask(m_messages, MSG_YESNO, MSG_OTHER_STYLE_FILE, expected, candidate);
            // The slot takes the candidate's file name whatever the answer was, and also when the
            // load then fails.
            slots.name = CPathName(candidate).GetFileName(false).GetOsText();
            return yes && LoadStyleFile(CPathName(candidate));
        }
        // Reached when the path slot leads to the default file while the other slots describe a
        // different one.
        return Ask(m_messages, MSG_YESNO, MSG_STYLE_FILE_ELSEWHERE, expected) && LoadStyleFile(CPathName(candidate));
    }
    if (!PathExists(CPathName(candidate))) {
        ShowMessage(m_messages, MSG_ERROR, MSG_FILE_MISSING, candidate.GetString());
        return false;
    }
    return LoadStyleFile(CPathName(candidate));
}

bool CDocStyleTable::LoadStyleFile(const CPathName& path) {
    const CCharString text = path.GetOsText();
    // One table takes one style file. The member is set only after a successful open, so a failed
    // attempt leaves the table free to try another path.
    if (!m_styleFile.IsEmpty()) {
        ShowMessage(m_messages, MSG_WARNING, MSG_STYLE_FILE_UNREADABLE, text.GetString());
        return false;
    }
    CProfileFile file(path, true, ResourcesOf(m_app));
    // Only a style file of the style folder is rewritten by a load: a document cannot make the program edit a file
    // elsewhere.
    const bool writable =
        IsInsideFolder(text, GetStyleFolder(m_settings, m_app)) && file.Open(CProfileFile::MODE_WRITE);
    if (!writable && !file.Open(CProfileFile::MODE_READ)) {
        ShowMessage(m_messages, MSG_WARNING, MSG_STYLE_FILE_UNREADABLE, text.GetString());
        return false;
    }
    // Must be set before the parse, which reads this path again for the section order.
    m_styleFile = path;
    ParseStyleFile(file, writable);
    for (const BuiltInTag& description : m_builtInTags)
        ApplyBuiltInTag(description);
    file.Close();
    return true;
}

// Reads the sections into a map by name, then handles them in file order. Tags and defaults are
// applied during that walk, whereas function keys wait until it has settled which section wins.
void CDocStyleTable::ParseStyleFile(CProfileFile& file, bool writable) {
    const CStyleKeyNames keys(ResourcesOf(m_app));
    std::map<std::string, CByteBuffer> sections;
    CCharString name;
    CByteBuffer lines;
    for (int position = 0; file.NextSection(position, name, lines); lines = CByteBuffer())
        sections[name.GetString()] = lines;

    const CCharString fkeysName = FunctionKeySectionName(ResourcesOf(m_app));
    CCharString fkeysSection;
    std::vector<CCharString> duplicates;
    for (const CCharString& section : SectionOrder(m_styleFile)) {
        const auto found = sections.find(section.GetString());
        if (found == sections.end())
            continue;
        // Skipped by name because any section not recognised here would become a tag.
        if (section.CompareNoCase("Filter") == 0)
            continue;
        if (section.CompareNoCase("Defaults") == 0) {
            ForEachStyleLine(found->second, [&](const CCharString& key, const CCharString& value) {
                if (const int id = keys.Find(key))
                    SetDefaultFromText(id, value.GetString());
                return true;
            });
        } else if (section.CompareNoCase("Fkeys") == 0 || section.CompareNoCase(fkeysName.GetString()) == 0) {
            // Of several function-key sections the one spelled like the rewritten name wins; the others go.
            if (fkeysSection.IsEmpty() || (section == fkeysName && !(fkeysSection == fkeysName))) {
                // With "Fkeys" first and the rewritten name later, "Fkeys" moves to the duplicates
                // and the later section takes its place.
                if (!fkeysSection.IsEmpty())
                    duplicates.push_back(fkeysSection);
                fkeysSection = section;
            } else {
                duplicates.push_back(section);
            }
        } else {
            ParseTagSection(section, found->second, keys);
        }
    }
    // In a file opened only for reading, the duplicates stay in place and are merely ignored.
    if (writable) {
        for (const CCharString& duplicate : duplicates)
            file.DeleteSection(duplicate.GetString());
    }
    if (!fkeysSection.IsEmpty())
        ParseFunctionKeys(file, fkeysSection, sections[fkeysSection.GetString()], writable);
    ReadProgramKeys();
    const int sectionIds[] = {SECTION_HEADER_TAG, SECTION_FOOTER_TAG};
    for (int i = 0; i < 2; ++i) {
        // The two special-tag properties have consecutive ids, header first, then footer. A zero
        // handle leaves the default as the file set it; otherwise the settings win, since this
        // runs after the sections.
        if (const int handle = ReadSettingsTag(sectionIds[i], keys))
            IntDefault(PROP_SPECIAL_TAG + i) = handle;
    }
    FillDefaults();
}

void CDocStyleTable::ParseTagSection(const CCharString& section, const CByteBuffer& lines, const CStyleKeyNames& keys) {
    // A "TAG..." section names its tag in its first line; any other section is the tag of its name.
    const bool namedInside = section.Left(3) == "TAG";
    // The first three letters alone decide, so a section "TAGLINE" must also name its tag inside.
    // For these the handle stays 0 until the name line is read.
    int handle = namedInside ? 0 : FindOrAddTag(section.GetString());
    if (!namedInside && handle == 0)
        return;
    bool first = true;
    ForEachStyleLine(lines, [&](const CCharString& key, const CCharString& value) {
        const int id = keys.Find(key);
        // Unknown keys are passed over before `first` is cleared, so the name must be the first
        // line with a known key, not the first line of the section.
        if (id == 0)
            return true;
        const bool nameLine = id == PROP_NAME;
        if (namedInside && first) {
            first = false;
            // No tag has been made for this section yet, so a dropped one needs no deletion here,
            // unlike the case below.
            if (!nameLine || value == UNUSED_TAG)
                return false;
            handle = FindOrAddTag(value.GetString());
            return handle != 0;
        }
        first = false;
        if (nameLine && value == UNUSED_TAG) {
            // The tag was already found or added by its name, so it has to be taken out again.
            DeleteTag(handle);
            return false;
        }
        SetTagPropertyFromText(id, value.GetString(), handle);
        return true;
    });
}

int CDocStyleTable::ReadSettingsTag(int section, const CStyleKeyNames& keys) {
    CByteBuffer lines;
    // These checks come before NewTag, so absent or empty settings leave no blank tag in the
    // table. The length is tested before the first byte is read.
    if (m_settings == nullptr ||
        !m_settings->EnumToBuffer(CSettingsKey(section, 0), lines, SETTINGS_LEVEL_USER_MACHINE) ||
        lines.GetLength() < 1 || lines.GetData()[0] == 0)
        return 0;
    // Always a new tag: a name among the lines is set like any other property and is not used to
    // look up an existing tag.
    const int handle = NewTag();
    ForEachStyleLine(lines, [&](const CCharString& key, const CCharString& value) {
        if (const int id = keys.Find(key))
            SetTagPropertyFromText(id, value.GetString(), handle);
        return true;
    });
    return handle;
}
