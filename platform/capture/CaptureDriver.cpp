/*
 * Each slot's driver comes from one provider kept for the whole process: the one installed, or the
 * V4L2 devices while none is. driverInSlot range-checks the slot before asking the provider.
 * driverAt walks the slots in order, counting only named drivers, and GetDriverDescription reads a
 * slot's name and version.
 */
#include "CaptureDriver.h"

#include "CaptureTypes.h"
#include "V4l2Driver.h"

namespace capture {

namespace {

// A function-local static is built on first use, so installDriverProvider and driverInSlot always
// see an initialised provider, whatever order statics start in.
DriverProvider& installedProvider() {
    static DriverProvider provider;
    return provider;
}

} // namespace

void installDriverProvider(DriverProvider provider) {
    installedProvider() = std::move(provider);
}

std::shared_ptr<Driver> driverInSlot(int slot) {
    // The range is checked here, so a provider is only ever asked for slots 0 to DriverSlotCount -
    // 1.
    if (slot < 0 || slot >= DriverSlotCount)
        return nullptr;
    const DriverProvider& provider = installedProvider();
    return provider ? provider(slot) : v4l2DriverInSlot(slot);
}

std::shared_ptr<Driver> driverAt(int index) {
    if (index < 0)
        return nullptr;
    // Every call asks the provider again, slot by slot. Example: slot 0 empty, slot 1 "A", slot 2
    // unnamed, slot 3 "B"; for index 1, slot 1 lowers it to 0 and slot 3 then matches.
    for (int slot = 0; slot < DriverSlotCount; ++slot) {
        auto driver = driverInSlot(slot);
        // A driver without a name is listed nowhere, so it takes no position either.
        if (driver && !driver->name().isEmpty() && index-- == 0)
            return driver;
    }
    return nullptr;
}

bool GetDriverDescription(int slot, QString& name, QString& version) {
    // Cleared first, so an empty slot leaves both empty as well as returning false.
    name.clear();
    version.clear();
    const auto driver = driverInSlot(slot);
    if (!driver)
        return false;
    name = driver->name();
    version = driver->version();
    return true;
}

} // namespace capture
