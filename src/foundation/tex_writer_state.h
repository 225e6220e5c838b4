#pragma once

// The state that markup writers hand from one piece of output to the next. The character writers use two of its
// bytes; the object writers give the others their meanings.
struct CTexWriterState {
    // The text being written is inside an optional argument, where a plain "]" would end it early.
    unsigned char m_inOptionalArgument = 0;
    // The output ends with a control word and the blank that ends it (set by the character writers, cleared at the
    // start of each of their calls and whenever a group is closed).
    unsigned char m_controlWordMark = 0;
};
