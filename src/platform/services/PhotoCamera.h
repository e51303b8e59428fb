#pragma once

#include <functional>
#include <string>

// The device's camera: takes one picture and hands back the path of its file, or an empty
// path when there is no camera, the capture failed or it was cancelled. The callback runs
// once, on the main thread, never inside Capture, and reads the file before it returns (the
// file may be a temporary one that goes afterwards).
class PhotoCamera {
public:
    using Callback = std::function<void(const std::string& path)>;
    virtual ~PhotoCamera() = default;

    // `maxSide`: the largest side the picture needs (the camera may take it larger).
    virtual void Capture(int maxSide, Callback done) = 0;
};
