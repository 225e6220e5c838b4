#pragma once

#include <cstdint>
#include <string>

// What an embedded item is made from, and then loaded from: a class id (a new object of that class), else by its
// source kind (8: a file), and the file it loads.
class COleItemSpec {
public:
    enum Kind : int32_t { KIND_CLASS = 1, KIND_FILE = 8 };

    COleItemSpec(std::string fileName, int32_t kind, const std::string& classIdText)
        : m_kind(kind), m_fileName(std::move(fileName)) {
        SetClassIdText(classIdText);
    }

    const std::string& FileName() const { return m_fileName; }
    // The class id; empty when the item spec has none.
    const std::string& ClassId() const { return m_classId; }
    int32_t GetKind() const { return m_kind; }
    // An empty text clears the class id.
    void SetClassIdText(const std::string& text) { m_classId = text; }

private:
    int32_t m_kind;
    std::string m_classId;
    std::string m_fileName;
};
