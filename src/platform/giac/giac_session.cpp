#include "giac_session.h"

#include <giac/config.h>
#include <giac/giac.h>

#include <new>
#include <sstream>

namespace {

constexpr int kMapleSyntax = 1;

// Giac's parse message from its log, without the position that leads it.
std::string SyntaxMessage(const std::string& log) {
    const size_t start = log.find("syntax error");
    if (start == std::string::npos)
        return "syntax error";
    const size_t end = log.find('\n', start);
    return log.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

struct GiacSession::State {
    giac::context context;
    std::ostringstream log;
};

GiacSession::GiacSession() : m_state(std::make_unique<State>()) {
    giac::xcas_mode(&m_state->context) = kMapleSyntax;
    giac::secure_run = true;
    giac::logptr(&m_state->log, &m_state->context);
}

GiacSession::~GiacSession() = default;

void GiacSession::RequestStop() {
    giac::ctrl_c = true;
    giac::interrupted = true;
}

GiacSession::Outcome GiacSession::Evaluate(const std::string& command) {
    giac::context* context = &m_state->context;
    Outcome outcome;
    m_state->log.str(std::string());
    giac::ctrl_c = false;
    giac::interrupted = false;
    try {
        giac::first_error_line(0, context);
        const giac::gen parsed(command, context);
        if (giac::first_error_line(context) > 0) {
            outcome.text = SyntaxMessage(m_state->log.str());
            return outcome;
        }
        const giac::gen answer = giac::eval(parsed, 1, context);
        if (giac::ctrl_c || giac::interrupted) {
            outcome.text = "computation stopped";
        } else if (answer.type == giac::_STRNG && answer.subtype == -1) {
            outcome.text = *answer._STRNGptr;
        } else {
            outcome.ok = true;
            outcome.text = answer.print(context);
        }
    } catch (const std::bad_alloc&) {
        outcome.text = "the computation needs more memory than the engine may use";
    } catch (const std::exception& error) {
        outcome.text = error.what();
    }
    outcome.log = m_state->log.str();
    giac::ctrl_c = false;
    giac::interrupted = false;
    return outcome;
}
