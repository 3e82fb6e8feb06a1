// A termination request (SIGTERM, SIGINT) closes the program the way a user
// would: WM_CLOSE goes to its top-level windows (the log-in dialog, a message
// box or the main frame), which then shut down in their usual order.
#pragma once

// Blocks the two signals in the calling thread; call before any thread starts.
void BlockCloseSignals();
// Starts the thread that waits for them.
void StartCloseWatch();
// Whether a termination request came: the program then closes without asking.
bool IsCloseSignalled();
void SetCloseSignalled(bool bSignalled);
