#pragma once

class CCommandMessage;
class CTesvikView;

// Runs a dialog's answer (an object inserted or changed) as a request of the view: what it changes in one paragraph
// is one undo step that gives back the source as it stood. Whether the request ran.
bool ExecuteAnswer(CTesvikView& view, CCommandMessage& answer);
