#pragma once
// What a screen reader is told of the windows' controls beyond Qt's own: a
// drop-down with an accessible name is named by it, not by its choice; the
// date picker's value is the date it shows; plain frames and the status
// bar's size grip only decorate and are left out of what it reads.

// Installs the accessibility factory once; later calls do nothing.
void instalarAccesibilidad();
