#pragma once
// The start of the program, up to the splash window.
namespace zv {

class SingleInstance;

// Refuses a second instance (message "0001" with caption "0002"), sets one
// player, seeds the random sequence, makes the settings folder tree (with
// the cursive font on the start that creates the product folder), selects
// the default player, loads the current language and the profile, and
// offers the ready-made sets when they were not offered yet.
// False when the program must end: another instance runs, or the settings
// folders cannot be made (the user is told why). The caller keeps
// `istanza` alive for the whole run and shows the splash window on true.
bool AvvioProgramma(SingleInstance& istanza);

} // namespace zv
