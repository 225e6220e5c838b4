#pragma once

// Installs the frame classes' constructors for the object reader and factory (FRAME) and the plot frames' (GEOSPACE).
void RegisterFrameObjects();
