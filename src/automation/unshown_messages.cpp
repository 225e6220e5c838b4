/*
 * Turns the dialogs that a call raised unseen into the text of its error reply, joined by line
 * breaks in the order given.
 */
#include "automation/unshown_messages.h"

#include <QStringList>

namespace {

QString TextOf(const CUnshownDialog& dialog) {
    if (!dialog.m_messageBox)
        return QStringLiteral("The dialog \"%1\" needs a person at the screen: it was cancelled.").arg(dialog.m_text);
    // A box that asked nothing, or has no recorded answer, stands as its bare text.
    if (dialog.m_asked && !dialog.m_answer.isEmpty())
        return QStringLiteral("%1 (answered \"%2\", its default)").arg(dialog.m_text, dialog.m_answer);
    return dialog.m_text;
}

} // namespace

CAutomationReply WithUnshownMessages(const CAutomationReply& reply, const std::vector<CUnshownDialog>& unshown) {
    if (unshown.empty())
        return reply;
    QStringList texts;
    for (const CUnshownDialog& dialog : unshown)
        texts.append(TextOf(dialog));
    // Only the name of an earlier error is passed on; its own text gives way to the dialogs'
    // texts.
    return CAutomationReply::Error(reply.IsError() ? reply.m_error : QString::fromLatin1(ERROR_COMMAND_FAILED),
                                   texts.join(QLatin1Char('\n')));
}
