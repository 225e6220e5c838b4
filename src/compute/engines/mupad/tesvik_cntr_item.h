#pragma once

#include "compute/engines/mupad/embedded_object.h"
#include "compute/engines/mupad/item_notification.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class COlePropertyRecord;

// A document's embedded item: the holder of one object of a class the program serves itself, made from a class id or
// from a file, with its state (empty until it holds an object) and its name among the document's items. What the
// object asks of the document reaches it as a notification: a verb (2) and a change (9).
class CTesvikCntrItem {
public:
    // The document's handler of the item's notifications, given the item's name.
    using NotificationTarget = std::function<void(const std::string& itemName, CItemNotification& notification)>;

    enum State { STATE_EMPTY = 0, STATE_LOADED = 1, STATE_OPEN = 2, STATE_ACTIVE = 3, STATE_UI_ACTIVE = 4 };

    // An item of the document, numbered after the items made before it.
    CTesvikCntrItem();
    // The object reports its changes to the item's own address.
    CTesvikCntrItem(const CTesvikCntrItem&) = delete;
    CTesvikCntrItem& operator=(const CTesvikCntrItem&) = delete;

    // A new object of the class; false when the class is not one the program serves.
    bool CreateNewItem(const std::string& classId);
    // An object of the class that loads the file, loaded from it.
    bool CreateFromFile(const std::string& path);
    // The object given, made to load the file; false, holding nothing, when it does not load it.
    bool HoldObject(std::unique_ptr<IEmbeddedObject> object, const std::string& path);
    bool LoadFile(const std::string& path);
    void SetNotificationTarget(NotificationTarget target) { m_target = std::move(target); }
    bool IsRunning() const { return m_object && m_object->IsRunning(); }
    bool Run() { return m_object && m_object->Run(); }
    bool Draw(CPlotCanvas& target, CPlotCanvas& attribute, const CItemRect& rect);
    std::unique_ptr<CPlotPictureRecord> Picture(CPlotCanvas& measure);
    // Each record's call in turn; 0, else the code of the first that failed (its result left empty).
    int32_t GetProperties(COlePropertyRecord* records, int count);
    // Each call in turn, whatever the earlier ones answered; a member given by name is looked up first, and one the
    // object does not know answers 8. The code of the last call (0 without an object); a failed call's result is
    // left empty.
    int32_t InvokeCalls(COlePropertyRecord* calls, int count);
    // The object's extent in pixels at the resolution, its height made non-negative; false, the size unchanged,
    // when the object gives none.
    bool GetExtentPixels(int32_t& width, int32_t& height, int dotsPerInch) const;

    // The verb asked by the window message: the document decides and answers (notification 2).
    bool DoVerb(int verb, int32_t message);
    // The object changed (notification 9, the change in the flag and the parameter in value 1).
    void OnChange(uint16_t change, int32_t parameter);
    // No object is activated in place here, and none takes data handed to it: these answer false.
    bool CanActivate() const { return false; }
    bool SetData(const std::string& format, const std::string& data);
    bool SetDataFrom(const std::string& format, const std::string& data);

    State GetItemState() const { return m_object ? STATE_LOADED : STATE_EMPTY; }
    // "Embedding n", the item's number among the program's items.
    std::string GetItemName() const;

private:
    unsigned long m_number;
    std::unique_ptr<IEmbeddedObject> m_object;
    NotificationTarget m_target;

    void Send(CItemNotification& notification) const;
    void Adopt(std::unique_ptr<IEmbeddedObject> object);
};
