#pragma once

#include <cstdint>
#include <memory>

class CDocObject;
struct CObjectRequest;

// Object classes of higher layers, made by kind where this layer makes objects: the reader (`request` null; the
// object then reads its own markup) and the factory (the insert request's values). Start-up installs the
// constructors of the layers it links, tests install those they need; a kind without one is made as this layer
// makes it without (the reader keeps such objects as markup).
using ObjectConstructor = std::unique_ptr<CDocObject> (*)(int32_t kind, uint16_t mode, const CObjectRequest* request);

// Installs the constructor of a kind (null removes it); kinds outside 0-59 are ignored.
void SetObjectConstructor(int32_t kind, ObjectConstructor constructor);
// Whether a constructor is installed for the kind.
bool HasObjectConstructor(int32_t kind);
// A new object of the kind from its installed constructor; null when none is installed or it makes nothing.
std::unique_ptr<CDocObject> ConstructObject(int32_t kind, uint16_t mode, const CObjectRequest* request);

// The two-part structures that a split at the caret makes of a list (ML_SUB, ML_SUPER, MATRIX): the two parts become
// the first and second line. Installed with the classes; null when none is installed for the kind.
using SplitConstructor = std::unique_ptr<CDocObject> (*)(int32_t kind, std::unique_ptr<CDocObject> first,
                                                         std::unique_ptr<CDocObject> second, uint16_t mode);
void SetSplitConstructor(SplitConstructor constructor);
std::unique_ptr<CDocObject> ConstructFromSplit(int32_t kind, std::unique_ptr<CDocObject> first,
                                               std::unique_ptr<CDocObject> second, uint16_t mode);
