// Any bytes as a settings-store hive: it decodes or is refused, and a decoded hive
// encodes to bytes that decode to the same hive.
#include "HiveFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto root = reg::detail::decodeHive(bytes);
    if (!root)
        return 0;
    const QByteArray encoded = reg::detail::encodeHive(*root);
    const auto again = reg::detail::decodeHive(encoded);
    if (!again || reg::detail::encodeHive(*again) != encoded)
        abort();
    return 0;
}
