/*
 * Plans the programs of a typesetting run and judges its files by their times. The constructor
 * queues the steps known in advance, and Next hands them out one by one; only when the queue is
 * empty does it look at the disk to decide on a DVI-to-PDF step. The caller runs each step, checks
 * it with Succeeded and asks for the next one only after a success. The helpers below build the
 * commands and compare the work file's companions.
 */
#include "typeset/typeset_chain.h"

#include "typeset/typeset_command_walk.h"
#include "typeset/typeset_log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

CCharString BaseNameWith(const CPathName& workTex, const char* extension) {
    return WorkCompanion(workTex, extension).GetFileName(false).GetText();
}

std::filesystem::path OsPath(const CPathName& path) {
    return std::filesystem::path(path.GetOsText().GetString());
}

} // namespace

CTypesetChain::CTypesetChain(const TypesetJob& job, const TypesetRequest& request, const CTypesetCommand& formatter)
    : m_workTex(request.m_texPath),
      m_dviToPdfFormat(job.m_dviToPdfFormat.IsEmpty() ? CCharString("dvipdfmx %s") : job.m_dviToPdfFormat) {
    const auto formatterPasses = [&](int passes) {
        CTypesetStep step;
        step.m_program = CTypesetStep::FORMATTER;
        step.m_passes = passes;
        step.m_command = formatter;
        step.m_title = "LaTeX";
        m_steps.push_back(step);
    };
    // An up-to-date result saves only these first passes; a compile still queues its helpers and
    // the passes after them.
    if (!request.m_dviUpToDate)
        formatterPasses(job.m_passes);
    if (job.m_action != TypesetJob::ACTION_COMPILE)
        return;
    // BibTeX and MakeIndex each read the work file's base name and are followed by the passes that take in what they
    // wrote.
    const auto helperThenPasses = [&](CTypesetStep::Program program, const CCharString& format, const char* extension,
                                      const char* title, int passes) {
        // Without a format the helper is left out together with its passes. With 1 first pass and
        // both formats set, the queue is formatter 1, BibTeX, formatter 2, MakeIndex, formatter 1.
        if (format.IsEmpty())
            return;
        CTypesetStep step;
        step.m_program = program;
        step.m_command = BuildFormatCommand(format, BaseNameWith(m_workTex, extension));
        step.m_title = title;
        m_steps.push_back(step);
        formatterPasses(passes);
    };
    helperThenPasses(CTypesetStep::BIBTEX, job.m_bibtexFormat, ".aux", "BIBTeX", 2);
    helperThenPasses(CTypesetStep::MAKEINDEX, job.m_makeIndexFormat, ".idx", "MakeIndex", 1);
}

bool CTypesetChain::Next(CTypesetStep& step) {
    if (!m_steps.empty()) {
        step = m_steps.front();
        m_steps.pop_front();
        m_formatterRan = m_formatterRan || step.m_program == CTypesetStep::FORMATTER;
        return true;
    }
    // The DVI file is examined only after the formatter steps, as they are what may write it. A
    // run without a formatter step ends here without a conversion.
    if (!m_formatterRan || m_pdfChecked)
        return false;
    // Set before the check, so the conversion is offered at most once; a converter that left no
    // newer PDF would otherwise be handed out again on each call.
    m_pdfChecked = true;
    if (!NeedsDviToPdf(m_workTex))
        return false;
    step = CTypesetStep();
    step.m_program = CTypesetStep::DVI_TO_PDF;
    step.m_command = BuildFormatCommand(m_dviToPdfFormat, BaseNameWith(m_workTex, ".dvi"));
    step.m_title = step.m_command.m_arguments.empty() ? CCharString() : step.m_command.m_arguments.front();
    return true;
}

bool CTypesetChain::Succeeded(CTypesetStep::Program program, bool normalExit, int exitCode) {
    if (!normalExit)
        return false;
    return program == CTypesetStep::BIBTEX ? exitCode < 2 : exitCode == 0;
}

int PassesOfCloseStatus(int status) {
    // The bits for three passes are tested first and win: 0x12 holds both 0x2 and 0x10 and gives
    // 3, while 0x10 alone gives 2.
    if (status & 0xE)
        return 3;
    return (status & 0x30) ? 2 : 1;
}

CTypesetCommand BuildFormatCommand(const CCharString& format, const CCharString& value) {
    CTypesetCommand command;
    CCommandWalk walk(command);
    for (int i = 0; i < format.GetLength(); ++i) {
        if (format[i] != '%') {
            // Plain format characters go through Take, whereas the value goes in through Append,
            // which keeps it within one argument. "%%" gives "%", and a single "%" at the end of
            // the format is dropped.
            walk.Take(format[i]);
        } else if (i + 1 < format.GetLength()) {
            if (format[++i] == 's')
                walk.Append(value);
            else
                walk.Append(format[i]);
        }
    }
    walk.Finish();
    return command;
}

std::vector<CCharString> SplitExtensions(const CCharString& list) {
    std::vector<CCharString> extensions;
    for (int start = 0; start < list.GetLength();) {
        int end = list.Find('|', start);
        if (end < 0)
            end = list.GetLength();
        // An empty stretch, as between the bars of ".bbl||.ind", is skipped; start still moves
        // past the bar, so the loop always advances.
        if (end > start)
            extensions.push_back(list.Mid(start, end - start));
        start = end + 1;
    }
    return extensions;
}

CPathName WorkCompanion(const CPathName& workTex, const char* extension) {
    CPathName path = workTex;
    path.ChangeExtension(CCharString(extension));
    return path;
}

bool NeedsDviToPdf(const CPathName& workTex) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto dviTime = fs::last_write_time(OsPath(WorkCompanion(workTex, ".dvi")), error);
    if (error)
        return false;
    const auto pdfTime = fs::last_write_time(OsPath(WorkCompanion(workTex, ".pdf")), error);
    // A missing PDF sets the error and asks for a conversion; equal times do not. The error object
    // can be used again because a successful call clears it.
    return error || pdfTime < dviTime;
}

std::string ReadWorkLog(const CPathName& workTex) {
    std::ifstream file(OsPath(WorkCompanion(workTex, ".log")), std::ios::binary);
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool IsResultCurrent(const CPathName& workTex) {
    namespace fs = std::filesystem;
    std::error_code error;
    // A file whose time cannot be read makes no result older than it.
    auto texTime = fs::last_write_time(OsPath(workTex), error);
    // The earliest possible time lets any readable PDF pass the comparison below.
    if (error)
        texTime = fs::file_time_type::min();
    const auto resultTime = fs::last_write_time(OsPath(WorkCompanion(workTex, ".pdf")), error);
    if (error || resultTime < texTime)
        return false;
    // A log older than the file tells of another version of it.
    const auto logTime = fs::last_write_time(OsPath(WorkCompanion(workTex, ".log")), error);
    // The log is read only when it exists and is at least as new as the work file; otherwise the
    // PDF's time alone decides.
    return error || logTime < texTime || LogShowsFinalPass(ReadWorkLog(workTex));
}
