// The picture decoder on any bytes, as a server's answer to a picture download: it either
// refuses them with a reason or gives a picture within the kept size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "IMGLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small limits keep each run quick; the checks are those of the client's own limits.
    const PictureSettings limits{200000, 512, 64};
    const std::string body(reinterpret_cast<const char*>(data), size);
    QString why;
    const QImage picture = IMGLoader::DecodePicture(body, limits, &why);
    if (picture.isNull() == why.isEmpty()) __builtin_trap();
    if (!picture.isNull() && (picture.width() > limits.keptSide || picture.height() > limits.keptSide))
        __builtin_trap();
    return 0;
}
