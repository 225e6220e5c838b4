#pragma once

// From now on every message box the program shows is printed to standard error under the benchmark's name, closed
// with Cancel, and sets `shown`: a message is a failed run.
void ReportMessageBoxes(const char* benchName, bool& shown);
