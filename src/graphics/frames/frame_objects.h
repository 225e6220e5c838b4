#pragma once

// Installs the frame classes' constructors for the object reader and factory (FRAME).
void RegisterFrameObjects();
