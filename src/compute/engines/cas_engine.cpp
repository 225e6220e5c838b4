/*
 * Carries out the shared steps around an engine's evaluation, leaving the run itself to the
 * engine's RunCommand, with one buffer that goes in as the command and comes back as the answer.
 */
#include "compute/engines/cas_engine.h"

#include "compute/engines/engine_connection.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/modal_phase.h"
#include "plots/plot_record.h"

#include <optional>

bool CCasEngine::Evaluate(CByteBuffer& command, bool showResult) {
    m_plotMode = false;
    return EvaluateRaw(command, showResult);
}

bool CCasEngine::EvaluateRaw(CByteBuffer& command, bool showResult) {
    // A command that the user (or the time limit) stopped goes no further: it was reported as stopped once.
    if (!CanEvaluate() || m_connection.IsCommandStopped())
        return false;
    // Held in an optional at function scope, the phase, once begun, lasts through the run and the
    // logging of the answer.
    std::optional<CModalPhase> modal;
    if (!m_batchMode && !m_plotMode)
        modal.emplace(m_connection.GetAppServices());
    command.AppendByte(showResult ? ';' : ':');
    command.AppendByte(0);
    m_connection.LogCommand(command);
    // RunCommand overwrites the buffer, so the command must be logged before this.
    const bool ran = RunCommand(command);
    if (ran)
        m_connection.LogResult(command);
    return ran;
}

void CCasEngine::RefusePlot(CPlotRecord& record, int message) {
    if (message != 0)
        ShowMessage(m_connection.GetMessageService(), MSG_WARNING, message);
    if (CanEvaluate() && !m_connection.IsCommandStopped())
        record.SetRefused();
}
