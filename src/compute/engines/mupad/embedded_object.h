#pragma once

#include "foundation/plot_picture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class COlePropertyRecord;
class CPlotCanvas;

// A rectangle of a canvas in its device units.
struct CItemRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The change codes an object reports to its item.
enum EmbeddedChange : uint16_t {
    EMBEDDED_CHANGED = 0,
    EMBEDDED_CLOSED = 2,
};

// An object of a class the program serves itself, embedded in a document as an item: loaded from a file, run, drawn
// into a rectangle of a canvas, recorded as a picture, and asked for its properties by member id.
class IEmbeddedObject {
public:
    virtual ~IEmbeddedObject() = default;
    virtual bool LoadFile(const std::string& path) = 0;
    virtual bool IsRunning() const = 0;
    virtual bool Run() = 0;
    // Text is measured on `attribute`.
    virtual bool Draw(CPlotCanvas& target, CPlotCanvas& attribute, const CItemRect& rect) = 0;
    // A picture of the object at its own size, drawn through a recording canvas measured on `measure`; null when it
    // has nothing to show.
    virtual std::unique_ptr<CPlotPictureRecord> Picture(CPlotCanvas& measure) = 0;
    // The property get, put or method call of the record, its result in the record: 0, else a failure code.
    virtual int32_t Invoke(COlePropertyRecord& record) = 0;
    // The id of the member of that name; false when the object has none. Objects without named members keep this.
    virtual bool FindMember(const std::string& /*name*/, int32_t& /*memberId*/) const { return false; }
    // The object's extent in hundredths of a millimetre, the height negative when it is measured upward; false when
    // the object has none to give.
    virtual bool GetExtent(int32_t& /*width*/, int32_t& /*height*/) const { return false; }

    // Whom the object tells that it changed (one of `EmbeddedChange`, and a parameter of the change).
    using ChangeHandler = std::function<void(uint16_t change, int32_t parameter)>;
    void SetChangeHandler(ChangeHandler handler) { m_changed = std::move(handler); }

protected:
    void NotifyChanged(uint16_t change, int32_t parameter) const {
        if (m_changed)
            m_changed(change, parameter);
    }

private:
    ChangeHandler m_changed;
};

// The registry of the classes the program serves itself, by class id text.
using EmbeddedObjectFactory = std::function<std::unique_ptr<IEmbeddedObject>()>;
void RegisterEmbeddedClass(const std::string& classId, EmbeddedObjectFactory factory);
void UnregisterEmbeddedClass(const std::string& classId);
bool IsEmbeddedClassRegistered(const std::string& classId);
// A new object of the class; null when the class is not registered.
std::unique_ptr<IEmbeddedObject> CreateEmbeddedObject(const std::string& classId);
// A new object of the first registered class that loads the file; null when none does.
std::unique_ptr<IEmbeddedObject> CreateEmbeddedObjectFromFile(const std::string& path);
