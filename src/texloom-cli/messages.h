// One-line messages to the user on standard error, prefixed with the program's name.
#pragma once

#include <glib.h>

constexpr const char *PROGRAM_NAME = "texloom-cli";

// Prints "texloom-cli: " and the formatted text as one line: control characters (from file
// names, or a library's multi-line error text) become spaces or '?', so a message never spans
// lines and never drives the terminal.
void report(const char *format, ...) G_GNUC_PRINTF(1, 2);
