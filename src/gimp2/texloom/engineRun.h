// The engine procedure's progress callback, which the engine calls from a worker thread.
#pragma once

// Forwards a whole percentage to the host's progress bar as a fraction within 0 to 1.
void progressUpdate(int percent, void *contextInfo);
