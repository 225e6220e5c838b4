/*
 * Builds D-Bus methods from the rows of the command registry. A row's rules, one character per
 * parameter, give both the method's signature and the conversion of its arguments to the texts an
 * action takes. The row's form then decides how these reach the action: not at all, as a plot
 * kind, as one text or as a list. Running the action is left to the runner that the caller passes
 * in.
 */
#include "automation/view_commands.h"

#include "editing/action_ref.h"
#include "foundation/char_string.h"
#include "platform/code_pages/ansi_text.h"
#include "view/command_registry.h"

#include <QByteArray>
#include <algorithm>
#include <vector>

namespace {

// The D-Bus type of an argument rule; none for an empty entry.
QString BusType(char rule) {
    // Must stay in step with ParameterTexts: a rule that adds a type here takes one argument
    // there, while '-' does neither. The rules "f-n" give the signature "vn".
    switch (rule) {
    case 'f':
    case 't':
    case 'm':
        return QStringLiteral("v");
    case 's':
    case 'c':
        return QStringLiteral("s");
    case 'n':
        return QStringLiteral("n");
    default:
        return QString();
    }
}

// The parameter texts of the call's arguments, one per rule.
std::vector<CCharString> ParameterTexts(const char* rules, const QVariantList& arguments) {
    std::vector<CCharString> texts;
    qsizetype next = 0;
    // Yields a text for each rule, so the positions in the action's list hold: the rules "s-n"
    // with the arguments "ab" and 5 give "ab", an empty text and "5".
    for (const char* rule = rules; *rule; ++rule) {
        if (*rule == '-') {
            texts.emplace_back();
            continue;
        }
        // Past the end of the list value() gives an invalid QVariant instead of failing, and the
        // conversions below then fall back to their defaults.
        const QVariant argument = arguments.value(next++);
        switch (*rule) {
        case 'f':
            texts.push_back(FlagText(argument));
            break;
        case 't':
            texts.push_back(TextOf(argument, CCharString()));
            break;
        case 'm':
            // The text "M" is used when the argument is not a string; an empty string is one and
            // stays empty.
            texts.push_back(TextOf(argument, CCharString("M")));
            break;
        case 'c':
            texts.push_back(CharacterCode(argument.toString()));
            break;
        case 'n':
            texts.push_back(CCharString(QByteArray::number(argument.toInt()).constData()));
            break;
        default:
            texts.push_back(ToAnsi(argument.toString()));
            break;
        }
    }
    return texts;
}

// The handler keeps references to the row but a copy of the runner, so the registry's rows must
// outlive the member table.
CAutomationMember CommandMember(const CCommandRow& command, const CViewCommandRunner& run) {
    const CCommandAutomation& member = command.automation;
    QString signature;
    for (const char* rule = member.rules; *rule; ++rule)
        signature += BusType(*rule);
    const bool checked = member.form == ArgumentForm::CHECKED_TEXT || member.form == ArgumentForm::CHECKED_LIST;
    return Method(member.dispid, QString::fromLatin1(member.name), signature, checked ? QStringLiteral("b") : QString(),
                  [&command, &member, run, checked](const CAutomationCall& call) {
                      // The callbacks below refer to this local list, so the runner has to call
                      // them before it returns and must not store them.
                      const std::vector<CCharString> texts = ParameterTexts(member.rules, call.m_arguments);
                      switch (member.form) {
                      case ArgumentForm::PLAIN:
                          return run(call, command.action, nullptr, false);
                      case ArgumentForm::PLOT:
                          return run(
                              call, command.action,
                              [&command](CActionRef& action) {
                                  action.SetPlotKind(static_cast<int>(command.operation));
                                  return true;
                              },
                              false);
                      case ArgumentForm::TEXT:
                      case ArgumentForm::CHECKED_TEXT:
                          // front() needs a row with at least one rule in these two forms.
                          return run(
                              call, command.action,
                              [&texts](CActionRef& action) { return action.SetParamText(texts.front()); }, checked);
                      default:
                          // Covers the remaining forms, checked or not. Only a pointer is passed,
                          // without a count, so the row's rules must supply as many texts as the
                          // action reads.
                          return run(
                              call, command.action,
                              [&texts](CActionRef& action) { return action.SetParamList(texts.data()); }, checked);
                      }
                  });
}

} // namespace

CCharString FlagText(const QVariant& value) {
    // Only a real boolean can give "-1"; an integer 1 gives "0".
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool() ? CCharString("-1") : CCharString("0");
}

CCharString TextOf(const QVariant& value, const CCharString& fallback) {
    return value.metaType() == QMetaType::fromType<QString>() ? ToAnsi(value.toString()) : fallback;
}

CCharString CharacterCode(const QString& text) {
    // Two UTF-16 units are enough for one character outside the basic plane, which takes a
    // surrogate pair. "AB" gives 65, and U+1F600 gives 128512.
    const QList<uint> codes = text.left(2).toUcs4();
    return CCharString(QByteArray::number(codes.isEmpty() ? 0U : codes.front()).constData());
}

CAutomationMemberTable MakeViewCommands(const CViewCommandRunner& run) {
    // By dispatch id, as the members were always listed.
    std::vector<const CCommandRow*> commands;
    // Rows without an automation name are left out. The loop must go by reference, as the
    // addresses of the rows are kept in the handlers.
    for (const CCommandRow& row : CommandRows())
        if (row.automation.name != nullptr)
            commands.push_back(&row);
    std::sort(commands.begin(), commands.end(),
              [](const CCommandRow* a, const CCommandRow* b) { return a->automation.dispid < b->automation.dispid; });
    CAutomationMemberTable members;
    for (const CCommandRow* command : commands)
        members.push_back(CommandMember(*command, run));
    return members;
}
