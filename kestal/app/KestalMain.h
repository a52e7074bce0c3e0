#pragma once
// Start-up of the program: error reporting, the data file, the main window.

namespace kestal {

// Prepares error reporting, opens the data file and shows the main window; when the file
// cannot be opened, tells the user and returns with no window shown.
void Main();

} // namespace kestal
