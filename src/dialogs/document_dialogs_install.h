#pragma once

#include "app/document_dialogs.h"

// The dialogs of the document's and view's commands that this layer brings, for the program to install.
CDocumentDialogs MakeDocumentDialogs();
