#include "platform/picture_filters/picture_decoding.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <utility>
#include <vector>

namespace {

struct CDecodingListeners {
    int next = 1;
    std::vector<std::pair<int, PictureDecoding::Listener>> listeners;
};

CDecodingListeners& DecodingListeners() {
    static CDecodingListeners listeners;
    return listeners;
}

// Two workers: a page that scrolls into sight decodes its pictures side by side, and the rest of the machine keeps
// its cores.
// The pool goes with the application that owns it; a later application (a program run again in one process) gets
// a new one.
QThreadPool& DecodingPool() {
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return *pool;
}

void NotifyDecoded(const CDevicePicture* picture) {
    // A copy: a listener may add or remove listeners.
    const auto listeners = DecodingListeners().listeners;
    for (const auto& entry : listeners)
        entry.second(picture);
}

} // namespace

namespace PictureDecoding {

int AddListener(Listener listener) {
    CDecodingListeners& all = DecodingListeners();
    all.listeners.emplace_back(all.next, std::move(listener));
    return all.next++;
}

void RemoveListener(int id) {
    auto& listeners = DecodingListeners().listeners;
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

bool Start(const CDevicePicture* picture, std::weak_ptr<void> alive, std::function<QImage()> decode,
           std::function<void(QImage)> take) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        take(decode());
        NotifyDecoded(picture);
        return false;
    }
    DecodingPool().start(
        [application, picture, alive = std::move(alive), decode = std::move(decode), take = std::move(take)]() mutable {
            QImage image = decode();
            QMetaObject::invokeMethod(
                application,
                [picture, alive = std::move(alive), take = std::move(take), image = std::move(image)]() mutable {
                    if (!alive.expired())
                        take(std::move(image));
                    NotifyDecoded(picture);
                },
                Qt::QueuedConnection);
        });
    return true;
}

} // namespace PictureDecoding
