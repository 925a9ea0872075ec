// Ctrl-C, termination requests and a closed terminal (SIGINT, SIGTERM, SIGHUP): instead of ending
// the process at once, they set the engine's cancel flag, so the program can stop the synthesis,
// discard its output and exit with 128 + the signal's number.
#pragma once

// Installs the handlers for SIGINT, SIGTERM and SIGHUP. Call once, before any thread starts.
void install_interrupt_handlers();
// The flag handed to engine: non-zero once a signal has arrived. Worker threads read it.
int *interrupt_cancel_flag();
// The signal that arrived first, or 0.
int interrupt_signal();
