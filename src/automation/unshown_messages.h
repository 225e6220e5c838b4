#pragma once

#include "automation/automation_member.h"
#include "platform/modal/modal_seam.h"

#include <vector>

// The answer to a client's call whose work raised messages that were not shown: an error whose text is what the
// boxes would have said, each question with the default answer it took and each dialog as cancelled. A member's
// own error keeps its name; a call that answered success answers CommandFailed. Without messages the answer stays.
CAutomationReply WithUnshownMessages(const CAutomationReply& reply, const std::vector<CUnshownDialog>& unshown);
