#pragma once

#include "bench_arguments.h"

#include <memory>
#include <string>

class CDialogRegistry;
class CTesvikApp;
class CTesvikView;

// The program started as its main starts it, on one document, for a benchmark: the document view factory set, the
// dialogs registered when a registrar is given, the first document's view found. Ended when this goes.
class BenchProgram {
public:
    using DialogRegistrar = bool (*)(CDialogRegistry&);

    // `program` is the benchmark's own path: the resources and filters lie beside it.
    BenchProgram(const std::string& program, const std::string& document, DialogRegistrar registrar);
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;
    ~BenchProgram();

    // What went wrong in starting, or null when the program runs with the document's view.
    const char* Failure() const { return m_failure; }
    CTesvikApp& App() { return *m_app; }
    CTesvikView& View() { return *m_view; }

private:
    BenchArguments m_arguments;
    std::unique_ptr<CTesvikApp> m_app;
    CTesvikView* m_view = nullptr;
    const char* m_failure = nullptr;
    bool m_started = false;
};
