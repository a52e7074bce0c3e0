#pragma once
// The V4L2 backend: slot k is the capture device "video" + k in the device folder
// ($KESTAL_VIDEO_DEVICE_DIR, else /dev). Frames come through libv4l2, which converts
// whatever pixel format the camera sends into RGB.

#include "CaptureDriver.h"

namespace capture {

QString videoDeviceFolder();
// The driver of slot's device when that is a video capture device; nullptr otherwise.
std::shared_ptr<Driver> v4l2DriverInSlot(int slot);

} // namespace capture
