// The settings of one filter as a table of whole-number rows: the same table registers the
// procedure's arguments, checks a script's values, builds the dialog and sizes the record of last
// values that the host keeps under the procedure's name.
#pragma once

#include <libgimp/gimp.h>

// The arguments that every filter takes before its own settings.
enum FilterArgument {
  FILTER_ARG_RUN_MODE = 0,
  FILTER_ARG_IMAGE = 1,
  FILTER_ARG_DRAWABLE = 2,
  FILTER_ARG_FIRST_SETTING = 3,
};

constexpr int FILTER_MAX_SETTINGS = 5;
constexpr int FILTER_MAX_CHOICES = 8;

enum FilterSettingKind {
  SETTING_NUMBER, // a slider with an entry that reaches further than the slider
  SETTING_CHOICE, // a combo box over the values 0 to upper, one label each
  SETTING_TOGGLE, // a check button, 0 or 1
};

struct FilterSetting {
  FilterSettingKind kind;
  const char *arg_name;        // the argument's name for scripts
  const char *arg_description; // the argument's description in the procedure browser
  const char *label;           // the dialog's label, with a mnemonic, untranslated
  gint32 lower;
  gint32 upper;
  gint32 fallback;            // the default
  gint32 slider_upper;        // numbers only: where the slider ends
  const char *const *choices; // choices only: upper + 1 labels, untranslated
};

// A number row that the dialog greys out while a choice row holds one value: a setting that the
// choice makes unused.
struct SettingIdleWhile {
  int row = -1; // the number row; -1: none
  int choice_row = -1;
  gint32 choice = 0;
};

struct FilterSettings {
  const FilterSetting *rows;
  int count;
  int optional_from; // a call may leave out the rows from this one on, which keep their
                     // defaults: the arguments added after the procedure was first published
                     // (0: every row is required)
  SettingIdleWhile idle = {};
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

// The procedure's argument table: run mode, image, drawable, then one row per setting. The caller
// frees it with g_free; the strings are the table's own.
GimpParamDef *settings_paramdefs(const FilterSettings *settings, gint *n_params);
