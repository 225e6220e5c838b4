#pragma once

// The space type (of the SPACE object) that a white-space character stands for in text read as Unicode.

// False for characters that are no such space.
bool SpaceTypeOfCharacter(unsigned c, int& type);
