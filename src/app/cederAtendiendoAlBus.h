#pragma once
// The window's yield during a long task, at the pace of a screen reader.
// A reader asks over the accessibility bus one question at a time, each
// after the reply to the one before, and one look at the window takes
// dozens of questions; a yield that only processes what is pending answers
// one of them, so each question would wait for the next yield. When a
// yield has answered a call from the bus, the loop stays open for the next
// question while they keep coming, for a bounded time.

// Processes the application's pending events, and a reader's questions as
// above. The application must exist.
void cederAtendiendoAlBus();
