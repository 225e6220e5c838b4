#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CDevicePicture;

// One decoded picture held between draws and counted against the graphics manager's budget: its kind, the
// picture object, its size in kilobytes and the picture entries that use it (a slot may hold 0 after its user
// left).
class CGdiResource {
public:
    enum : int { KIND_METAFILE = 1, KIND_BITMAP = 2, KIND_DIB = 3, KIND_PALETTE = 4 };

    CGdiResource(int kind, CDevicePicture* handle, int firstUser);

    int GetKind() const { return m_kind; }
    CDevicePicture* GetHandle() const { return m_handle; }
    uint32_t GetKilobytes() const { return m_kilobytes; }
    // Measures the held pixels again; the change in kilobytes.
    int64_t Remeasure();
    const std::vector<int>& GetUsers() const { return m_users; }
    // False when the picture is a user already.
    bool AddUser(int picture);
    bool RemoveUser(int picture);
    bool HasNoUsers() const;

private:
    int m_kind;
    CDevicePicture* m_handle;
    uint32_t m_kilobytes = 0;
    std::vector<int> m_users;
};

// Bytes as the budget counts them: (bytes / 512 + 1) / 2 kilobytes.
uint32_t BudgetKilobytes(size_t bytes);
