#pragma once

#include <QImage>
#include <functional>
#include <memory>

class CDevicePicture;

// Decoding of raster pictures on worker threads, so that neither laying out nor drawing a view waits for the pixels
// of a picture that comes into sight. The decoded image is handed back on the user-interface thread, and then every
// listener hears which picture's decoding settled, so that a view redraws where it drew that picture's placeholder.
namespace PictureDecoding {

using Listener = std::function<void(const CDevicePicture* picture)>;

// Registers a listener (called on the user-interface thread); the answer is the id that removes it.
int AddListener(Listener listener);
void RemoveListener(int id);

// Runs `decode` on a worker thread, then `take` with its image on the user-interface thread while `alive` still
// stands, then the listeners with `picture` (whether or not it still stands). Without an application object to
// hand back to, both run at once on this thread; false then, true when the work went to a worker.
bool Start(const CDevicePicture* picture, std::weak_ptr<void> alive, std::function<QImage()> decode,
           std::function<void(QImage)> take);

} // namespace PictureDecoding
