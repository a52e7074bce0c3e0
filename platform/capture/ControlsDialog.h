#pragma once
// The source dialog of a device: one row per setting the device offers, each change sent
// to the device at once so the preview shows it. Closing keeps what was set.

#include <memory>

class QWidget;

namespace capture {

class Stream;

// Shows the dialog modally; false when the device has no settings to offer. The dialog
// keeps the stream while it is open: a device unplugged meanwhile only refuses changes.
bool showControlsDialog(const std::shared_ptr<Stream>& stream, QWidget* parent);

} // namespace capture
