/*
 * Builds a command's message with the view's document engine and has the view execute it; when
 * none is made, nothing runs.
 */
#include "view/menu_commands.h"

#include "foundation/command_message.h"
#include "view/tesvik_view.h"
#include "view/view_command_messages.h"

void CMenuCommands::RunMessage(unsigned command) {
    CCommandMessage message(m_view.GetDocumentEngine());
    if (MakeViewCommandMessage(command, message))
        m_view.ExecuteRequest(message);
}
