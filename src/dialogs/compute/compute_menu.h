#pragma once

class CCommandMessage;
class CTesvikView;

// The compute menu over a document view: each command sends its computation message through the view's request
// executor, at once or after the dialog or panel that asks what the computation needs. The view's requests of the
// compute road (150-157) open the dialog or panel that completes the computation.

// Whether a handler here runs the command; the plot commands wait for plot frames, and the settings command is the
// settings sheet's.
bool ServesComputeCommand(unsigned command);
void RunComputeCommand(CTesvikView& view, unsigned command);
// False when the request is none of the compute road's or its dialog was cancelled.
bool AnswerComputeRequest(CTesvikView& view, CCommandMessage& request);
// Hands the message to the view's executor; a computation that did not run says so on the status line.
bool SendComputeMessage(CTesvikView& view, CCommandMessage& message);
