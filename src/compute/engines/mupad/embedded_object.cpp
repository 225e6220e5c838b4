/*
 * Keeps one list of class ids with the factories of their objects, and creates an object by id or
 * by offering a file to the classes in turn.
 */
#include "compute/engines/mupad/embedded_object.h"

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, EmbeddedObjectFactory>>& Classes() {
    // Built on the first call, so classes can be registered even while other static objects are
    // still being initialised.
    static std::vector<std::pair<std::string, EmbeddedObjectFactory>> classes;
    return classes;
}

} // namespace

void RegisterEmbeddedClass(const std::string& classId, EmbeddedObjectFactory factory) {
    // Removing an earlier entry keeps one per id. A class registered again moves to the end, so
    // CreateEmbeddedObjectFromFile tries it last.
    UnregisterEmbeddedClass(classId);
    Classes().emplace_back(classId, std::move(factory));
}

void UnregisterEmbeddedClass(const std::string& classId) {
    std::erase_if(Classes(), [&classId](const auto& entry) { return entry.first == classId; });
}

bool IsEmbeddedClassRegistered(const std::string& classId) {
    for (const auto& [id, factory] : Classes())
        if (id == classId)
            return true;
    return false;
}

std::unique_ptr<IEmbeddedObject> CreateEmbeddedObject(const std::string& classId) {
    for (const auto& [id, factory] : Classes())
        if (id == classId && factory)
            return factory();
    return nullptr;
}

std::unique_ptr<IEmbeddedObject> CreateEmbeddedObjectFromFile(const std::string& path) {
    for (const auto& [id, factory] : Classes()) {
        std::unique_ptr<IEmbeddedObject> object = factory ? factory() : nullptr;
        if (object && object->LoadFile(path))
            return object;
    }
    return nullptr;
}
