#include "foundation/cas_session.h"

CCasSession* g_CasSession = nullptr;

void CCasSession::DrawPlotInto(const void*, const CPlotDrawRecord&, CDocObject*) {}
