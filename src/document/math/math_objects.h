#pragma once

// Installs the constructors of the math layer's object classes for the object reader and factory.
void RegisterMathObjects();
