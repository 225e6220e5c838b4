/*
 * Defines the global pointer to the session, null at program start.
 */
#include "foundation/cas_session.h"

CCasSession* g_CasSession = nullptr;


