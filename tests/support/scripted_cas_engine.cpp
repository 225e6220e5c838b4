#include "support/scripted_cas_engine.h"

#include "foundation/cas_session.h"

#include <chrono>
#include <thread>

CEngineConnection::EngineFactory CEngineScript::Factory() {
    return [this](int, CEngineConnection& connection) -> std::unique_ptr<CCasEngine> {
        return std::make_unique<CScriptedCasEngine>(connection, *this);
    };
}

std::vector<std::string> CEngineScript::Logged(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    return lines;
}

CScriptedCasEngine::CScriptedCasEngine(CEngineConnection& connection, CEngineScript& script)
    : CCasEngine(connection), m_script(script) {
    m_script.log.push_back("make " + std::to_string(++m_script.made));
}

bool CScriptedCasEngine::Start(const CCharString& enginePath) {
    m_script.log.push_back(std::string("start ") + enginePath.GetString());
    return m_script.starts;
}

bool CScriptedCasEngine::OpenKernel(const CCharString& libraryFolder, const CCharString& programFolder) {
    m_script.log.push_back(std::string("open ") + libraryFolder.GetString() + "|" + programFolder.GetString());
    m_open = m_script.opens;
    return m_open;
}

void CScriptedCasEngine::Quit() {
    m_script.log.push_back("quit");
    m_open = false;
}

bool CScriptedCasEngine::LibraryNameById(uint16_t, CCharString&) {
    return false;
}

bool CScriptedCasEngine::EnsurePackage(int id, const char*) {
    m_script.log.push_back("package " + std::to_string(id));
    return true;
}

bool CScriptedCasEngine::LoadProgramLibrary(CComputation& computation, const CCharString& programFolder) {
    m_script.log.push_back(std::string("program library ") + programFolder.GetString());
    std::string packages;
    for (int i = 0; i < computation.GetPackageCount(); ++i)
        packages += (i > 0 ? "," : "") + std::to_string(computation.GetPackage(static_cast<unsigned>(i)));
    if (!packages.empty())
        m_script.log.push_back("packages " + packages);
    return true;
}

void CScriptedCasEngine::OptionA(int seriesOrder) {
    m_script.log.push_back("option-a " + std::to_string(seriesOrder));
}

void CScriptedCasEngine::OptionB(int digits) {
    m_script.log.push_back("option-b " + std::to_string(digits));
}

void CScriptedCasEngine::LoadLibraryByName(const char* name) {
    m_script.log.push_back(std::string("library ") + name);
}

void CScriptedCasEngine::ReportError(bool) {}

bool CScriptedCasEngine::DeleteOdeProc(const char* name, int kind, int value) {
    m_script.log.push_back(std::string("delete ") + name + " " + std::to_string(kind) + " " + std::to_string(value));
    return true;
}

void CScriptedCasEngine::DefineFunctionNames(const char* packageIds, const char* name) {
    m_script.log.push_back(std::string("names ") + packageIds + " " + name);
}

bool CScriptedCasEngine::IsScalar(CByteBuffer& expression) {
    m_script.log.push_back("scalar " +
                           std::string(reinterpret_cast<const char*>(expression.GetData()), expression.GetLength()));
    return true;
}

int CScriptedCasEngine::IsMatrix(const CCharString&) {
    return 0;
}

namespace {

std::string PlotItemsText(const CByteBuffer& items) {
    std::string text(reinterpret_cast<const char*>(items.GetData()), items.GetLength());
    for (char& c : text)
        if (c == '\0')
            c = '|';
    return text;
}

} // namespace

void CScriptedCasEngine::NewPlot(CDocObject*, const CPlotDrawRecord&, CPlotRecord&, const void*,
                                 const CByteBuffer& items, uint16_t docId) {
    m_script.log.push_back("plot " + std::to_string(docId) + " " + PlotItemsText(items));
}

void CScriptedCasEngine::UpdatePlot(CDocObject*, const CPlotDrawRecord&, CPlotRecord&, const void*,
                                    const CByteBuffer& items, uint16_t docId) {
    m_script.log.push_back("update " + std::to_string(docId) + " " + PlotItemsText(items));
}

bool CScriptedCasEngine::PreparePlotData(CPlotRecord& record, int n, CByteBuffer& out, CByteBuffer& text, int count,
                                         const CCharString& prefix) {
    out.Assign("vmrindets(");
    out.Append(text);
    out.Append(")");
    if (!Evaluate(out, true)) {
        RefusePlot(record, 0);
        return false;
    }
    return ProcessPlotData(record, n, out, count, prefix, &text);
}

bool CScriptedCasEngine::RunCommand(CByteBuffer& command) {
    const std::string sent(reinterpret_cast<const char*>(command.GetData()), command.GetLength());
    m_script.log.push_back("run " + sent);
    if (m_script.whileRunning)
        m_script.whileRunning();
    // The text without its terminator and NUL.
    const std::string text = sent.size() >= 2 ? sent.substr(0, sent.size() - 2) : sent;
    if (m_script.hangs.count(text) != 0) {
        const CEvaluationWatch watch = GetConnection().WatchEvaluation();
        CEvaluationWatch::Outcome outcome;
        while ((outcome = watch.Poll()) == CEvaluationWatch::OUTCOME_WAIT)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        GetConnection().ReportStopped(watch, outcome);
        return false;
    }
    if (const auto error = m_script.errors.find(text); error != m_script.errors.end()) {
        GetConnection().ReportEngineError(error->second.c_str());
        return false;
    }
    const auto answer = m_script.answers.find(text);
    command.Assign(answer != m_script.answers.end() ? answer->second.c_str() : text.c_str());
    return true;
}
