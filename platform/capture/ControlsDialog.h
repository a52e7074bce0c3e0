#pragma once
// The source dialog of a device: one row per setting the device offers, each change sent
// to the device at once so the preview shows it. Closing keeps what was set.

class QWidget;

namespace capture {

class Stream;

// Shows the dialog modally; false when the device has no settings to offer.
bool showControlsDialog(Stream& stream, QWidget* parent);

} // namespace capture
