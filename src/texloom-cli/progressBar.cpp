// The progress bar on standard error.
#include <algorithm>
#include <cstdio>

#include "messages.h"
#include "progressBar.h"

constexpr int BAR_WIDTH = 40;

static void draw(ProgressBar *bar, int percent)
{
  char cells[BAR_WIDTH + 1];
  // Rounds down: 99 % gives 3960 / 100 = 39 cells, so the bar is full only at 100 %.
  const int filled = percent * BAR_WIDTH / 100;
  for (int i = 0; i < BAR_WIDTH; i++)
    cells[i] = i < filled ? '#' : '.';
  cells[BAR_WIDTH] = '\0';
  // The carriage return draws over the previous bar, and the fixed-width percentage leaves no
  // remains of it.
  fprintf(stderr, "\r%s: synthesizing [%s] %3d%%", PROGRAM_NAME, cells, percent);
  fflush(stderr);
  bar->shown = percent;
}

void start_progress_bar(ProgressBar *bar, gboolean enabled)
{
  bar->enabled = enabled;
  bar->shown = -1;
  if (enabled)
    draw(bar, 0);
}

void update_progress_bar(int percent, void *data)
{
  ProgressBar *bar = (ProgressBar *)data;
  percent = std::clamp(percent, 0, 100);
  if (bar->enabled && percent != bar->shown)
    draw(bar, percent);
}

void finish_progress_bar(ProgressBar *bar, gboolean completed)
{
  if (!bar->enabled)
    return;
  if (completed)
    draw(bar, 100);
  // Draws leave the cursor on the bar's line; without this newline the next message would run into
  // it.
  fputc('\n', stderr);
}
