#pragma once

// Kinds of run, as bits: a text run inside math, a math run inside text, a tagged run, a run without tags. They name
// the run a CRun is, the runs an insertion must be wrapped in, the contexts on a run stack and a wrap edit's argument.
enum : unsigned { RUN_TEXT = 1, RUN_MATH = 2, RUN_TAGGED = 4, RUN_NO_TAGS = 8 };
