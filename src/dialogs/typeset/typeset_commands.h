#pragma once

class CTesvikDoc;
struct TypesetJob;
struct TypesetRequest;

// The document's typesetting commands: preview, print (through the print dialog and a print driver), compile (with
// its options dialog) and the typesetting options sheet.
void RunTypesetCommand(CTesvikDoc& document, unsigned command);

// The run of a job: the work file chosen (and exported) by the document, the formatter passes, BibTeX and MakeIndex
// in the run dialog, the previewer or print driver started on the result, and the results copied beside the
// document when the run asks for it. Everything is reported to the user.
void TypesetRun(CTesvikDoc& document, TypesetJob& job, TypesetRequest& request);
