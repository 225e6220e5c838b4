/*
 * Turns a program's command template into a command text and an argument list. Plain template
 * characters go through Take, which splits at unquoted blanks, while placeholder values go through
 * Append and join the argument being built; some placeholders drop that argument when they have no
 * value. For DVI programs a substitute for blanks is chosen before the walk, and option texts are
 * expanded as templates of their own. Finish has to come last, because the final argument is
 * pending until then.
 */
#include "foundation/path_name.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "typeset/typeset_command_walk.h"
#include "typeset/typeset_program.h"

#include <cctype>
#include <string>

// The separating blank goes into the text directly, so the template's spacing stays even around a
// dropped argument: "a %X b" can leave two blanks between "a" and "b".
void CCommandWalk::Take(char c) {
    if ((c == ' ' || c == '\t') && !m_quoted) {
        Flush();
        m_command.m_text += c;
        return;
    }
    // Quotes typed in the template switch m_quoted; one inside an appended value does not.
    if (c == '"')
        m_quoted = !m_quoted;
    m_pending += c;
}

void CCommandWalk::Flush() {
    m_command.m_text += m_pending;
    // The test comes before the quotes are removed, so a "" in the template still yields an empty
    // argument in the list.
    if (!m_pending.IsEmpty()) {
        CCharString argument = m_pending;
        argument.Replace("\"", "");
        m_command.m_arguments.push_back(argument);
    }
    m_pending.Empty();
}

namespace {

CCharString Decimal(int32_t value) {
    return CCharString(std::to_string(value).c_str());
}

// Blanks of the value written as the substitute when the placeholder is one field 8 lists.
CCharString Substituted(CCharString value, const CCharString& listed, char letter, char substitute) {
    const char pair[] = {'%', letter, '\0'};
    if (substitute != '\0' && listed.Find(pair) >= 0)
        for (int i = 0; i < value.GetLength(); ++i)
            if (value[i] == ' ')
                value.SetAt(i, substitute);
    return value;
}

bool Both(const TypesetRequest& request, uint32_t flag) {
    return (request.m_requested & flag) && (request.m_capabilities & flag);
}

} // namespace

// A substitute set in the entry wins, by its first character. Otherwise the result is a character
// that occurs in none of the gathered values, so it cannot be mistaken for part of them; '\0'
// means that blanks stay.
char CDviProgram::ChooseCommandSubstitute(const TypesetRequest& request) const {
    if (!m_fields[FIELD_SUBSTITUTE].IsEmpty())
        return m_fields[FIELD_SUBSTITUTE][0];
    const CCharString& listed = m_fields[FIELD_SUBSTITUTED];
    if (listed.IsEmpty())
        return '\0';
    CCharString values;
    if (listed.Find("%v") >= 0)
        values += request.m_device;
    if (listed.Find("%d") >= 0)
        values += request.m_driver;
    if (listed.Find("%o") >= 0)
        values += request.m_port;
    for (int field = 0; field < FIELD_COUNT; ++field) {
        const char letter = GetPlaceholderLetter(field);
        const char pair[] = {'%', letter, '\0'};
        // For a field without a letter the pair would be a bare "%", which any listed placeholder
        // contains. GetField gives both option texts of a two-item field, since either may be
        // used.
        if (letter != '\0' && listed.Find(pair) >= 0)
            values += GetField(field);
    }
    return ChooseSpaceSubstitute(values);
}

void CDviProgram::BuildCommandLine(TypesetRequest& request, CTypesetCommand& command) {
    CCommandWalk walk(command);
    WalkTemplate(m_fields[FIELD_TEMPLATE], request, ChooseCommandSubstitute(request), walk);
    walk.Finish();
}

void CDviProgram::WalkTemplate(const CCharString& text, TypesetRequest& request, char substitute, CCommandWalk& walk) {
    const CCharString& listed = m_fields[FIELD_SUBSTITUTED];
    const auto value = [&](const CCharString& v, char letter) {
        walk.Append(Substituted(v, listed, letter, substitute));
    };
    // An option text, itself a template, expanded into the pending argument.
    const auto option = [&](char letter, int field, int item) {
        CCharString chosen;
        // A placeholder met again inside its own option text would expand without end, so it drops
        // the argument instead, as does a missing or empty option text.
        if (IsPlaceholderActive(letter) || !GetSubItem(chosen, field, item)) {
            walk.Drop();
            return;
        }
        PushPlaceholder(letter);
        // The option text gets a walk of its own, so a drop inside it leaves the outer argument
        // alone. Its text is then appended as one piece; its argument list is not used.
        CTypesetCommand inner;
        CCommandWalk innerWalk(inner);
        WalkTemplate(chosen, request, substitute, innerWalk);
        innerWalk.Finish();
        PopPlaceholder();
        walk.Append(Substituted(inner.m_text, listed, letter, substitute));
    };
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != '%') {
            walk.Take(text[i]);
            continue;
        }
        if (++i >= text.GetLength())
            break;
        const char letter = text[i];
        switch (letter) {
        case 'x':
            value(m_fields[FIELD_PROGRAM], letter);
            break;
        case 'v':
            value(request.m_device, letter);
            break;
        case 'd':
            value(request.m_driver, letter);
            break;
        case 'I':
            if (m_fields[FIELD_SECOND_PATH].IsEmpty())
                walk.Drop();
            else
                value(m_fields[FIELD_SECOND_PATH], letter);
            break;
        case 'f':
            // Without a DVI path a literal "%s" is left in the command; being appended, it is not
            // expanded as a placeholder.
            walk.Append(request.m_dviPath.IsEmpty() ? CCharString("%s") : request.m_dviPath.GetOsText());
            break;
        case 's':
            if (substitute != '\0')
                walk.Append(substitute);
            break;
        case 'n':
            walk.Append(Decimal(request.m_copies));
            break;
        case 'b':
        case 'i':
        case 'e':
            if (Both(request, TypesetRequest::WANT_PAGE_RANGE))
                walk.Append(Decimal(letter == 'b'   ? request.m_firstPage
                                    : letter == 'i' ? request.m_thirdPage
                                                    : request.m_lastPage));
            else
                walk.Drop();
            break;
        case 'O':
            if (request.GetPrintFile().IsEmpty())
                walk.Drop();
            else
                value(request.GetPrintFile().GetOsText(), letter);
            break;
        case 'o':
            if (Both(request, TypesetRequest::WANT_PRINT_FILE)) {
                // The change outlives the walk: the caller's request now carries the port-file bit
                // in place of the print-file bit.
                request.m_requested =
                    (request.m_requested & ~TypesetRequest::WANT_PRINT_FILE) | TypesetRequest::WANT_PORT_FILE;
                walk.Append(ResString(m_settings.GetResources(), STRING_TYPESET_PORT_FILE));
            } else {
                value(request.m_port, letter);
            }
            break;
        case 'L':
            option(letter, FIELD_ORIENTATION, Both(request, TypesetRequest::WANT_LANDSCAPE) ? 0 : 1);
            break;
        case 'c':
            option(letter, FIELD_COLLATE, Both(request, TypesetRequest::WANT_COLLATE) ? 0 : 1);
            break;
        case 'r': {
            const bool reverse = (request.m_requested & TypesetRequest::WANT_REVERSE) != 0;
            // Nothing is added when the wanted order is the one the program already has. Reverse
            // wanted from a program in normal order takes item 0, normal wanted from a reversing
            // program takes item 1.
            if (reverse != ((m_options & OPTION_REVERSE) != 0))
                option(letter, FIELD_ORDER, reverse ? 0 : 1);
            break;
        }
        case 'X':
            walk.Drop();
            break;
        default:
            // An unknown letter stands for itself, so "%%" gives '%'. As it skips Take, a blank or
            // quote written this way neither splits nor switches quoting.
            walk.Append(letter);
            break;
        }
    }
}

void CFormatterProgram::BuildCommandLine(TypesetRequest& request, CTypesetCommand& command) {
    CCommandWalk walk(command);
    const CCharString& text = m_fields[FIELD_TEMPLATE];
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != '%') {
            walk.Take(text[i]);
            continue;
        }
        if (++i >= text.GetLength())
            break;
        switch (const char letter = text[i]) {
        case 'x':
            walk.Append(m_fields[FIELD_PROGRAM]);
            break;
        case 'I':
            if (m_fields[FIELD_SECOND_PATH].IsEmpty())
                walk.Drop();
            else
                walk.Append(m_fields[FIELD_SECOND_PATH]);
            break;
        case 'X': {
            CSettingsKey key(SECTION_FORMATTERS, 0);
            key.SetKeyName("IDX_ARG");
            CCharString argument;
            // Without m_runIndex the setting is not read; then, or when the setting is missing,
            // the argument holding %X disappears.
            if (request.m_runIndex && m_settings.ReadValue(key, argument, SETTINGS_LEVEL_USER_MACHINE))
                walk.Append(argument);
            else
                walk.Drop();
            break;
        }
        case 'f':
            walk.Append(request.m_texPath.IsEmpty() ? CCharString("%s")
                                                    : request.m_texPath.Format(PATH_STYLE_UNIX_DRIVE));
            break;
        case 'm':
            if (m_fields[FIELD_FORMAT].IsEmpty()) {
                CCharString name = ResString(m_settings.GetResources(), STRING_TYPESET_FORMATTER_NAME);
                // The cast to unsigned char is required: tolower is undefined for negative values
                // other than EOF, and a char above 127 can be negative.
                for (int c = 0; c < name.GetLength(); ++c)
                    name.SetAt(c, static_cast<char>(std::tolower(static_cast<unsigned char>(name[c]))));
                walk.Append(name);
            } else {
                walk.Append(m_fields[FIELD_FORMAT]);
            }
            break;
        default:
            walk.Append(letter);
            break;
        }
    }
    walk.Finish();
}
