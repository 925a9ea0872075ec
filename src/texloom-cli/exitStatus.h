// The exit statuses of texloom-cli, named once so that scripts can rely on them.
#pragma once

#include <csignal>

enum ExitStatus {
  EXIT_STATUS_OK = 0,
  EXIT_STATUS_FAILURE = 1,       // a file, an image or the engine refused the job
  EXIT_STATUS_USAGE = 2,         // the command line itself is wrong
  EXIT_STATUS_SIGNAL_BASE = 128, // stopped by a signal: 128 + the signal's number
  EXIT_STATUS_INTERRUPTED = 130, // stopped by Ctrl-C
};

static_assert(EXIT_STATUS_INTERRUPTED == EXIT_STATUS_SIGNAL_BASE + SIGINT);
