#pragma once

#include "compute/engines/cas_engine.h"
#include "compute/engines/engine_connection.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The script and record that scripted engines share: the engine objects come and go with starts and stops, the
// script and what they were asked stay with the test. Every call is a line of the log, in order:
//   "make <n>" (the n-th engine object made, from 1), "start <path>", "open <library>|<program>", "quit",
//   "option-a <n>", "option-b <n>", "run " + the command's bytes as sent (terminator and NUL included),
//   "delete <name> <kind> <value>", "package <id>", "library <name>", "scalar <text>", "names <packages> <name>",
//   "program library <folder>" followed by "packages <ids>" when the computation needs any, "plot <document number>
//   <item texts>" and "update <document number> <item texts>" (the texts' NULs shown as '|').
// Plot data is asked as "vmrindets(<text>)" and its answer settled by the base answer.
struct CEngineScript {
    bool starts = true;
    bool opens = true;
    // The answer to a command (keyed by its text without terminator); a command without one answers its own text.
    std::map<std::string, std::string> answers;
    // Commands the engine reports as errors, with the error's text.
    std::map<std::string, std::string> errors;
    // Commands that never answer: the engine polls the connection's watch until it says to stop.
    std::set<std::string> hangs;
    // Runs with each command, as the engine runs it.
    std::function<void()> whileRunning;
    std::vector<std::string> log;
    int made = 0;

    // The factory of the connections.
    CEngineConnection::EngineFactory Factory();
    // The log lines that begin with the prefix.
    std::vector<std::string> Logged(const std::string& prefix) const;
};

class CScriptedCasEngine : public CCasEngine {
public:
    CScriptedCasEngine(CEngineConnection& connection, CEngineScript& script);

    bool Start(const CCharString& enginePath) override;
    bool OpenKernel(const CCharString& libraryFolder, const CCharString& programFolder) override;
    void Quit() override;
    bool LibraryNameById(uint16_t id, CCharString& name) override;
    bool EnsurePackage(int id, const char* name) override;
    bool LoadProgramLibrary(CComputation& computation, const CCharString& programFolder) override;
    void OptionA(int seriesOrder) override;
    void OptionB(int digits) override;
    void LoadLibraryByName(const char* name) override;
    void ReportError(bool boxed) override;
    bool DeleteOdeProc(const char* name, int kind, int value) override;
    void DefineFunctionNames(const char* packageIds, const char* name) override;
    bool IsScalar(CByteBuffer& expression) override;
    int IsMatrix(const CCharString& name) override;
    void NewPlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record, const void* view,
                 const CByteBuffer& items, uint16_t docId) override;
    void UpdatePlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record, const void* view,
                    const CByteBuffer& items, uint16_t docId) override;
    bool PreparePlotData(CPlotRecord& record, int n, CByteBuffer& out, CByteBuffer& text, int count,
                         const CCharString& prefix) override;

protected:
    bool CanEvaluate() const override { return m_open; }
    bool RunCommand(CByteBuffer& command) override;

private:
    CEngineScript& m_script;
    bool m_open = false;
};
