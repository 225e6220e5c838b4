#include "giac_session.h"

#include "maple_answer_printer.h"
#include "maple_plot_interpreter.h"
#include "mupad_answer_printer.h"
#include "mupad_command_rewrite.h"
#include "mupad_plot_interpreter.h"
#include "mupad_series_orders.h"
#include "read_guard.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <giac/config.h>
#include <giac/giac.h>
#include <new>
#include <sstream>

namespace {

constexpr int kMapleSyntax = 1;
constexpr int kMupadSyntax = 2;

// The temperature conversion writes absolute kelvin as tmpKQU, which the unit picker alone tells from a difference
// of kelvin: in any other answer it is the kelvin unit.
giac::gen AbsoluteKelvinAsKelvin(const giac::gen& answer, giac::context* context) {
    static const giac::gen absolute(giac::identificateur("tmpKQU"));
    static const giac::gen kelvin(giac::identificateur("KQU"));
    return giac::subst(answer, absolute, kelvin, false, context);
}

// The text up to its first byte that does not belong to a well-formed UTF-8 character, without the blanks before
// that: Giac's messages can end in bytes of memory that were never text.
std::string ValidTextPrefix(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead < 0xE0)
            length = 2;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3;
        else if (lead >= 0xF0 && lead < 0xF5)
            length = 4;
        if (length == 0 || i + length > text.size() || (length == 1 && lead < 0x20 && lead != '\n' && lead != '\t'))
            break;
        size_t k = 1;
        while (k < length && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80)
            ++k;
        if (k < length)
            break;
        i += length;
    }
    const bool cut = i < text.size();
    while (cut && i > 0 && text[i - 1] == ' ')
        --i;
    return text.substr(0, i);
}

// Giac's parse message from its log, without the position that leads it.
std::string SyntaxMessage(const std::string& log) {
    const size_t start = log.find("syntax error");
    if (start == std::string::npos)
        return "syntax error";
    const size_t end = log.find('\n', start);
    return log.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A library file parsed whole, so that a line Giac cannot read refuses the file with that line instead of being
// dropped from it; empty `error` when it parsed.
giac::gen ParsedLibrary(const std::string& path, std::ostringstream& log, giac::context* context, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        error = path + ": the file cannot be read";
        return giac::gen();
    }
    log.str(std::string());
    giac::first_error_line(0, context);
    giac::gen parsed(text.str(), context);
    if (const int line = giac::first_error_line(context); line > 0)
        error = path + ": line " + std::to_string(line) + " cannot be read: " + SyntaxMessage(log.str());
    return parsed;
}

// Functions that read or write files, or run programs (also the names Giac does not know, such as writef, which a
// later definition could give a meaning): refused wherever they stand in a command, but for the one form that loads a
// library file.
constexpr std::array<const char*, 14> kFileFunctions = {"read",    "readrgb",   "writef", "write",    "fopen",
                                                        "fprint",  "fclose",    "save",   "writergb", "csv2gen",
                                                        "Archive", "Unarchive", "system", "shell"};

bool IsFileFunction(const char* name) {
    return std::any_of(kFileFunctions.begin(), kFileFunctions.end(),
                       [name](const char* file) { return std::strcmp(name, file) == 0; });
}

bool UsesFiles(const giac::gen& g) {
    if (g.type == giac::_IDNT)
        return IsFileFunction(g._IDNTptr->id_name);
    if (g.type == giac::_SYMB)
        return IsFileFunction(g._SYMBptr->sommet.ptr()->s) || UsesFiles(g._SYMBptr->feuille);
    if (g.type == giac::_VECT)
        return std::any_of(g._VECTptr->begin(), g._VECTptr->end(), [](const giac::gen& e) { return UsesFiles(e); });
    return false;
}

// The path of a command that only loads a file: read `path` or read("path").
bool LoadedFile(const giac::gen& g, std::string& path) {
    if (!g.is_symb_of_sommet(giac::at_read))
        return false;
    const giac::gen& argument = g._SYMBptr->feuille;
    if (argument.type == giac::_IDNT)
        path = argument._IDNTptr->id_name;
    else if (argument.type == giac::_STRNG)
        path = *argument._STRNGptr;
    else
        return false;
    return !path.empty();
}

// Giac's text of an error without what it puts around the cause: the text a program threw, in quotes before the
// kind of the error; or the cause after "Error: ", behind the command or the procedure's instruction that failed.
std::string ErrorCause(const std::string& what) {
    const size_t close = what.size() > 1 && what[0] == '"' ? what.find('"', 1) : std::string::npos;
    if (close != std::string::npos)
        return what.substr(1, close - 1);
    const std::string mark = "Error: ";
    const size_t at = what.rfind(mark);
    return at == std::string::npos ? what : what.substr(at + mark.size());
}

// What Giac printed, without the notes it writes on every procedure it defines.
std::string PrintedText(const std::string& log) {
    std::istringstream lines(log);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("// ", 0) != 0)
            kept += line + '\n';
    return kept;
}

// The name whose value is the order of the series that name none, in the dialect's language.
const char* SeriesOrderName(GiacDialect dialect) {
    return dialect == GiacDialect::Mupad ? "ORDER" : "Order";
}

// Giac has no such name of its own: an order assigned to it becomes the context's default order of series. An order
// n keeps the terms below the n-th power, where Giac's order keeps those up to it; below 1 there is no such series.
void TakeSeriesOrder(const giac::gen& parsed, const giac::gen& answer, GiacDialect dialect, giac::context* context) {
    if (!parsed.is_symb_of_sommet(giac::at_sto) || answer.type != giac::_INT_ || answer.val < 1)
        return;
    const giac::gen& arguments = parsed._SYMBptr->feuille;
    if (arguments.type != giac::_VECT || arguments._VECTptr->size() != 2)
        return;
    const giac::gen& target = arguments._VECTptr->back();
    if (target.type == giac::_IDNT && std::strcmp(target._IDNTptr->id_name, SeriesOrderName(dialect)) == 0)
        giac::series_default_order(static_cast<unsigned short>(std::min(answer.val - 1, 0xFFFF)), context);
}

} // namespace

struct GiacSession::State {
    giac::context context;
    std::ostringstream log;
    std::vector<std::string> readFolders;
    GiacDialect dialect = GiacDialect::Maple;

    bool MayLoad(const std::string& path) const {
        const size_t slash = path.rfind('/');
        if (path.empty() || path[0] != '/' || slash == std::string::npos || path.find("/../") != std::string::npos)
            return false;
        const std::string folder = path.substr(0, slash);
        return std::any_of(readFolders.begin(), readFolders.end(), [&folder](std::string allowed) {
            while (allowed.size() > 1 && allowed.back() == '/')
                allowed.pop_back();
            return allowed == folder;
        });
    }
};

GiacSession::GiacSession(std::vector<std::string> readFolders, GiacDialect dialect)
    : m_state(std::make_unique<State>()) {
    m_state->readFolders = std::move(readFolders);
    m_state->dialect = dialect;
    giac::xcas_mode(&m_state->context) = dialect == GiacDialect::Mupad ? kMupadSyntax : kMapleSyntax;
    giac::secure_run = true;
    giac::logptr(&m_state->log, &m_state->context);
}

GiacSession::~GiacSession() = default;

void GiacSession::RequestStop() {
    giac::ctrl_c = true;
    giac::interrupted = true;
}

GiacSession::Outcome GiacSession::Evaluate(const std::string& text) {
    Outcome outcome = Compute(text);
    outcome.text = ValidTextPrefix(outcome.text);
    outcome.log = ValidTextPrefix(outcome.log);
    return outcome;
}

GiacSession::Outcome GiacSession::Compute(const std::string& text) {
    giac::context* context = &m_state->context;
    const bool mupad = m_state->dialect == GiacDialect::Mupad;
    const std::string command = mupad ? MupadPlotCommandText(RewriteMupadCommand(text)) : text;
    Outcome outcome;
    m_state->log.str(std::string());
    giac::ctrl_c = false;
    giac::interrupted = false;
    try {
        giac::first_error_line(0, context);
        giac::gen parsed(command, context);
        if (giac::first_error_line(context) > 0) {
            outcome.text = SyntaxMessage(m_state->log.str());
            return outcome;
        }
        if (mupad)
            parsed = WithGiacSeriesOrders(parsed);
        std::string loaded;
        const bool load = LoadedFile(parsed, loaded);
        if ((load && !m_state->MayLoad(loaded)) || (!load && UsesFiles(parsed))) {
            outcome.text = "the engine does not read or write files";
            return outcome;
        }
        if (load) {
            parsed = ParsedLibrary(loaded, m_state->log, context, outcome.text);
            if (!outcome.text.empty())
                return outcome;
        }
        const bool plot = !load && (mupad ? IsMupadPlotCommand(parsed) : IsMaplePlotCommand(parsed));
        if (plot) {
            PlotGeometry geometry;
            // A MuPAD plot answers how it is drawn, in the Maple engine's words, as the drawing reads them.
            std::string drawing;
            outcome.ok = mupad ? ComputeMupadPlot(parsed, context, geometry, drawing, outcome.text)
                               : ComputeMaplePlot(parsed, context, geometry, outcome.text);
            if (outcome.ok)
                outcome.text = drawing;
            if (giac::ctrl_c || giac::interrupted) {
                outcome.ok = false;
                outcome.text = "computation stopped";
            } else if (outcome.ok) {
                outcome.geometry = EncodeGeometry(geometry);
            }
            FinishOutcome(outcome);
            return outcome;
        }
        BeginReadGuard(loaded);
        giac::gen answer;
        try {
            answer = giac::eval(parsed, 1, context);
        } catch (...) {
            EndReadGuard();
            throw;
        }
        EndReadGuard();
        if (giac::ctrl_c || giac::interrupted) {
            outcome.text = "computation stopped";
        } else if (answer.type == giac::_STRNG && answer.subtype == -1) {
            outcome.text = *answer._STRNGptr;
        } else {
            outcome.ok = true;
            TakeSeriesOrder(parsed, answer, m_state->dialect, context);
            answer = AbsoluteKelvinAsKelvin(answer, context);
            const bool solved = parsed.is_symb_of_sommet(giac::at_solve);
            if (mupad)
                outcome.text = MupadAnswer(answer, solved, context);
            else
                outcome.text =
                    solved ? MapleSolutionSet(answer.print(context)) : MapleMatrixForm(answer.print(context));
            // Giac prints this word in place of an integer with more digits than it shows: it is no answer.
            if (outcome.text.find("Integer_too_large_for_display") != std::string::npos) {
                outcome.ok = false;
                outcome.text = "the answer has more digits than the engine shows";
            }
        }
    } catch (const std::bad_alloc&) {
        outcome.text = "the computation needs more memory than the engine may use";
    } catch (const std::exception& error) {
        outcome.text = ErrorCause(error.what());
    }
    FinishOutcome(outcome);
    return outcome;
}

void GiacSession::FinishOutcome(Outcome& outcome) {
    outcome.log = PrintedText(m_state->log.str());
    giac::ctrl_c = false;
    giac::interrupted = false;
}
