// One-line messages to the user on standard error.
#include <cstdio>

#include "messages.h"

static void make_one_line(char *text)
{
  // Bytes from 0x80 up pass unchanged, which keeps UTF-8 names readable.
  for (char *c = text; *c != '\0'; c++) {
    if (*c == '\n' || *c == '\r' || *c == '\t')
      *c = ' ';
    else if ((unsigned char)*c < 0x20 || *c == 0x7f)
      *c = '?';
  }
  // A final newline is a space by now, so it is trimmed instead of trailing the message.
  g_strchomp(text);
}

void report(const char *format, ...)
{
  va_list args;
  va_start(args, format);
  char *text = g_strdup_vprintf(format, args);
  va_end(args);
  make_one_line(text);
  fprintf(stderr, "%s: %s\n", PROGRAM_NAME, text);
  g_free(text);
}
