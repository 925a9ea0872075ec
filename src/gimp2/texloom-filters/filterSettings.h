// The settings of one filter as its shared whole-number rows: the same rows register the
// procedure's arguments, check a script's values, build the dialog and size the record of last
// values that the host keeps under the procedure's name.
#pragma once

#include <libgimp/gimp.h>

#include "procedureTable.h"

// The arguments that every filter takes before its own settings.
enum FilterArgument {
  FILTER_ARG_RUN_MODE = 0,
  FILTER_ARG_IMAGE = 1,
  FILTER_ARG_DRAWABLE = 2,
  FILTER_ARG_FIRST_SETTING = 3,
};

constexpr int FILTER_MAX_SETTINGS = 5;
constexpr int FILTER_MAX_CHOICES = 8;

// A filter's rows are numbers (a slider with an entry that reaches further than the slider),
// choices (a combo box over the values 0 to upper, one label each) and toggles (a check button,
// 0 or 1).
struct FilterSettings {
  const ArgumentRow *rows;
  int count;
  int optional_from; // a call may leave out the rows from this one on, which keep their
                     // defaults: the arguments added after the procedure was first published
                     // (0: every row is required)
  ArgumentIdleWhile idle;
};

// The values of one call, row i in value[i]. Also the stored record: count × 4 bytes.
struct FilterValues {
  gint32 value[FILTER_MAX_SETTINGS];
};

// Writes every row's default.
void settings_set_defaults(const FilterSettings *settings, FilterValues *values);

// Returns NULL when every value lies in its row's range, else a newly allocated, translated
// message naming the first row that does not.
gchar *settings_check(const FilterSettings *settings, const FilterValues *values);

// Reads a non-interactive call's arguments: FILTER_ARG_FIRST_SETTING + count of them, or as few as
// the optional rows allow (the rows left out keep what values holds), the settings all 32-bit
// integers, each in range. On failure returns FALSE with a newly allocated, translated message in
// *message, and values is left as it was.
gboolean settings_from_args(const FilterSettings *settings, gint nparams, const GimpParam *param,
                            FilterValues *values, gchar **message);

// Loads the values stored under proc_name; FALSE (values untouched) when nothing of the record's
// size is stored or a stored value is out of range.
gboolean settings_load_last(const FilterSettings *settings, const gchar *proc_name,
                            FilterValues *values);

void settings_store_last(const FilterSettings *settings, const gchar *proc_name,
                         const FilterValues *values);
