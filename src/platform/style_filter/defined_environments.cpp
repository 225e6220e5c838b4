// The environments a document defines for itself, read from its preamble's lines.

#include "latex_source.h"
#include "math_names.h"

using namespace latex_source;

void CMathNames::TakeDefinedEnvironments(std::string_view line) {
    static constexpr std::string_view commands[] = {"\\newenvironment",
                                                    "\\renewenvironment",
                                                    "\\provideenvironment",
                                                    "\\NewDocumentEnvironment",
                                                    "\\RenewDocumentEnvironment",
                                                    "\\ProvideDocumentEnvironment",
                                                    "\\DeclareDocumentEnvironment",
                                                    "\\NewEnviron",
                                                    "\\RenewEnviron"};
    for (size_t at = line.find('\\'); at != npos; at = line.find('\\', at + 1)) {
        bool defining = false;
        for (const std::string_view command : commands)
            defining = defining || StartsControlWord(line, at, command);
        if (!defining)
            continue;
        size_t name = ControlSequenceEnd(line, at);
        if (name < line.size() && line[name] == '*')
            ++name;
        name = BlanksEnd(line, name);
        const size_t close = name < line.size() && line[name] == '{' ? line.find('}', name) : npos;
        if (close != npos)
            m_documentEnvironments.emplace(line.substr(name + 1, close - name - 1));
    }
}
