// Argument registration, checking and last values for a filter's table of settings.
#include "filterSettings.h"

#include <glib/gi18n.h>

// Moves a filter's values between their defaults, a script's arguments and the record the host
// keeps, with the table's rows deciding count, order and range. Both ways in from outside,
// settings_from_args and settings_load_last, fill a copy, pass it through settings_check and
// assign it to the caller's values only when it holds. Callers put the defaults into values first,
// because a failed load or a left-out argument keeps what is there.
static gboolean in_range(const ArgumentRow *row, gint32 value)
{
  return value >= row->lower && value <= row->upper;
}

// "0 (all around), 1 (the sides only) or 2 (above and below only)"
static gchar *choices_text(const ArgumentRow *row)
{
  GString *text = g_string_new(NULL);
  for (gint32 i = 0; i < row->n_choices; i++) {
    // With three choices, i = 1 gets the comma and i = 2, the last, gets the "or".
    if (i > 0)
      g_string_append(text, i == row->n_choices - 1 ? _(" or ") : ", ");
    g_string_append_printf(text, "%d (%s)", i, _(row->choices[i].label));
  }
  return g_string_free(text, FALSE);
}

static gchar *range_message(const ArgumentRow *row, gint32 value)
{
  switch (row->kind) {
  case ARGUMENT_NUMBER:
    return g_strdup_printf(_("%s must be %d to %d, not %d."), row->name, (gint32)row->lower,
                           (gint32)row->upper, value);
  case ARGUMENT_CHOICE: {
    gchar *choices = choices_text(row);
    gchar *message = g_strdup_printf(_("%s must be %s, not %d."), row->name, choices, value);
    g_free(choices);
    return message;
  }
  case ARGUMENT_TOGGLE:
    return g_strdup_printf(_("%s must be 0 or 1, not %d."), row->name, value);
  case ARGUMENT_REAL:
  case ARGUMENT_DRAWABLE:
    break;
  }
  // Only the whole-number kinds have a message here, so a real or drawable row out of range ends
  // the process.
  g_assert_not_reached();
}

void settings_set_defaults(const FilterSettings *settings, FilterValues *values)
{
  for (int i = 0; i < settings->count; i++)
    values->value[i] = (gint32)settings->rows[i].fallback;
}

gchar *settings_check(const FilterSettings *settings, const FilterValues *values)
{
  for (int i = 0; i < settings->count; i++) {
    if (!in_range(&settings->rows[i], values->value[i]))
      return range_message(&settings->rows[i], values->value[i]);
  }
  return NULL;
}

gboolean settings_from_args(const FilterSettings *settings, gint nparams, const GimpParam *param,
                            FilterValues *values, gchar **message)
{
  const gint expected = FILTER_ARG_FIRST_SETTING + settings->count;
  // With four settings and optional_from 3, a call may bring 6 or 7 arguments; with optional_from
  // 0 it must bring 7.
  const gint fewest =
      settings->optional_from > 0 ? FILTER_ARG_FIRST_SETTING + settings->optional_from : expected;
  if (nparams < fewest || nparams > expected) {
    *message = g_strdup_printf(_("Expected %d arguments, got %d."), expected, nparams);
    return FALSE;
  }
  // Starting from the caller's values keeps the defaults of left-out rows, and those are
  // range-checked along with the rest.
  FilterValues read = *values;
  for (int i = 0; i < nparams - FILTER_ARG_FIRST_SETTING; i++) {
    const GimpParam *arg = &param[FILTER_ARG_FIRST_SETTING + i];
    // The type is tested before the union is read, since d_int32 means nothing for another type.
    if (arg->type != GIMP_PDB_INT32) {
      *message = g_strdup_printf(_("%s must be a whole number."), settings->rows[i].name);
      return FALSE;
    }
    read.value[i] = arg->data.d_int32;
  }
  *message = settings_check(settings, &read);
  if (*message)
    return FALSE;
  *values = read;
  return TRUE;
}

static gsize record_size(const FilterSettings *settings)
{
  // The size is what tells records apart: three settings take 12 bytes, so an 8-byte block stored
  // for two is refused on loading.
  return settings->count * sizeof(gint32);
}

gboolean settings_load_last(const FilterSettings *settings, const gchar *proc_name,
                            FilterValues *values)
{
  // The host copies a stored block whole, so only a block of the record's own size may land in it.
  if (gimp_procedural_db_get_data_size(proc_name) != (gint)record_size(settings))
    return FALSE;
  FilterValues stored = *values;
  if (!gimp_procedural_db_get_data(proc_name, stored.value))
    return FALSE;
  // A block of the right size can still hold values outside the present ranges.
  gchar *message = settings_check(settings, &stored);
  if (message) {
    g_debug("Ignoring the last values of %s: %s", proc_name, message);
    g_free(message);
    return FALSE;
  }
  *values = stored;
  return TRUE;
}

void settings_store_last(const FilterSettings *settings, const gchar *proc_name,
                         const FilterValues *values)
{
  gimp_procedural_db_set_data(proc_name, values->value, record_size(settings));
}
