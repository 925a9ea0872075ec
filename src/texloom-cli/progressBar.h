// The progress bar on standard error, fed by the engine's progress callback.
#pragma once

#include <glib.h>

struct ProgressBar {
  gboolean enabled;
  int shown; // the percentage drawn last, -1 before the first
};

void start_progress_bar(ProgressBar *bar, gboolean enabled);
// The engine's callback: percent may exceed 100, and stop short of it when the engine ends
// its passes early. Called on one worker thread at a time while the caller waits in engine.
void update_progress_bar(int percent, void *bar);
// Draws 100 % when the synthesis completed, and ends the bar's line.
void finish_progress_bar(ProgressBar *bar, gboolean completed);
