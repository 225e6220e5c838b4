#pragma once

#include <cstdint>

class CResourceCatalog;

// The state that markup writers hand from one piece of output to the next. The character writers use the optional
// argument, the control-word mark and the kept command; the object writers give the others their meanings.
struct CTexWriterState {
    // Whoever starts a piece of output hands the keyword catalogue that the writers name control words from; a state
    // made inside a writer takes the outer state's.
    explicit CTexWriterState(const CResourceCatalog* keywords) : m_keywords(keywords) {}

    // Null writes every character by its code.
    const CResourceCatalog* m_keywords;
    // The text being written is inside an optional argument, where a plain "]" would end it early.
    unsigned char m_inOptionalArgument = 0;
    // The object written before carries scripts of its own: a following script must not attach to it.
    unsigned char m_afterScripts = 0;
    // A range that starts or ends inside a tagged run is written with the run's markup around it.
    unsigned char m_wrapTaggedRange = 0;
    // A range that starts or ends inside a math run is written between dollar signs.
    unsigned char m_wrapMathRange = 0;
    // The output ends with a control word and the blank that ends it (set by the character writers, cleared at the
    // start of each of their calls and whenever a group is closed).
    unsigned char m_controlWordMark = 0;
    // The text being written is the content of an alignment, where "&" separates cells.
    unsigned char m_alignment = 0;
    // The output length right after a command kept as written and the groups it takes (0: none). While the output
    // still ends there, the command would take a star or a group written next as its own; whatever is written
    // after it ends that, with no writer having to clear the mark.
    uint32_t m_keptCommandEnd = 0;

    bool EndsWithKeptCommand(uint32_t outputLength) const {
        return m_keptCommandEnd != 0 && m_keptCommandEnd == outputLength;
    }
};
