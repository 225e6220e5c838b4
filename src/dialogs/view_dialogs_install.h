#pragma once

#include "app/view_dialogs.h"

// The view's modeless dialogs that this layer brings, for the program to install in the application.
CViewDialogs MakeViewDialogs();
