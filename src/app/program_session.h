#pragma once

class CCasSession;

// The application's computation session, which it owns and installs here at start-up for the shell's layers; null
// while there is none. The libraries below the shell take the session of their document instead.
extern CCasSession* g_CasSession;
