// A termination request (SIGTERM, SIGINT) closes the program the way a user
// would: WM_CLOSE goes to its top-level windows (the log-in dialog, a message
// box or the main frame), which then shut down in their usual order.
#pragma once

// Blocks the two signals in the calling thread (the threads it starts after inherit it).
void BlockCloseSignals();
// Takes them in a handler, whichever thread they come to, and starts the thread that closes
// the windows on them.
void StartCloseWatch();
// Whether a termination request came: the program then closes without asking.
bool IsCloseSignalled();
void SetCloseSignalled(bool bSignalled);
