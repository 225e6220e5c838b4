#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/clipboard.h"

#include <cstring>
#include <map>
#include <string>

// A clipboard in memory behind the core's interface: what was put is kept per format, formats can be put by the
// test as another program would (garbled or truncated ones among them), and it can refuse to open.
class CMemoryClipboard : public CClipboard {
public:
    bool Open() override {
        if (m_locked || m_open)
            return false;
        m_open = true;
        return true;
    }
    void Close() override { m_open = false; }
    bool IsOpen() const override { return m_open; }
    bool PutMaterial(const CByteBuffer& buffer, uint32_t length) override {
        if (!m_open || length > buffer.GetLength())
            return false;
        const std::string bytes(reinterpret_cast<const char*>(buffer.GetData()), length);
        m_formats.clear();
        m_formats[MASK_OWN] = bytes;
        m_formats[MASK_TEXT] = bytes;
        ++m_puts;
        return true;
    }
    bool ReadText(int format, CByteBuffer& buffer, bool widen) override {
        const uint32_t mask = format == FORMAT_OWN ? MASK_OWN : format == FORMAT_TEXT ? MASK_TEXT : MASK_UNICODE;
        const auto found = m_formats.find(mask);
        if (!m_open || found == m_formats.end())
            return false;
        buffer.SetLength(0);
        if (widen && mask == MASK_TEXT) {
            for (const char c : found->second) {
                const char16_t unit = static_cast<unsigned char>(c);
                buffer.Append(&unit, sizeof unit);
            }
        } else {
            buffer.Append(found->second.data(), static_cast<int>(found->second.size()));
        }
        return true;
    }
    uint32_t AvailableFormats() override {
        uint32_t mask = 0;
        for (const auto& [format, bytes] : m_formats)
            mask |= format;
        return mask;
    }

    bool ReadPicture(int form, std::string& bytes) override {
        const uint32_t mask = form == FORM_METAFILE_PICTURE ? MASK_METAFILE_PICTURE
                              : form == FORM_BITMAP         ? MASK_BITMAP
                                                            : MASK_DEVICE_BITMAP;
        const auto found = m_formats.find(mask);
        if (found == m_formats.end())
            return false;
        bytes = found->second;
        return true;
    }

    // What another program put there: the bytes under one format bit, the others kept.
    void PutForeign(uint32_t mask, const std::string& bytes) { m_formats[mask] = bytes; }
    void PutUnicode(const std::u16string& text) {
        std::string bytes(text.size() * sizeof(char16_t), '\0');
        std::memcpy(bytes.data(), text.data(), bytes.size());
        m_formats[MASK_UNICODE] = bytes;
    }
    std::string Held(uint32_t mask) const {
        const auto found = m_formats.find(mask);
        return found == m_formats.end() ? std::string() : found->second;
    }
    void Empty() { m_formats.clear(); }

    std::map<uint32_t, std::string> m_formats;
    bool m_open = false;
    // Another program holds it: Open fails.
    bool m_locked = false;
    int m_puts = 0;
};
