// Argument registration, checking and last values for a filter's table of settings.
#include "filterSettings.h"

#include <glib/gi18n.h>

static gboolean in_range(const FilterSetting *row, gint32 value)
{
  return value >= row->lower && value <= row->upper;
}

// "0 (all around), 1 (the sides only) or 2 (above and below only)"
static gchar *choices_text(const FilterSetting *row)
{
  GString *text = g_string_new(NULL);
  for (gint32 i = row->lower; i <= row->upper; i++) {
    if (i > row->lower)
      g_string_append(text, i == row->upper ? _(" or ") : ", ");
    g_string_append_printf(text, "%d (%s)", i, _(row->choices[i]));
  }
  return g_string_free(text, FALSE);
}

static gchar *range_message(const FilterSetting *row, gint32 value)
{
  switch (row->kind) {
  case SETTING_NUMBER:
    return g_strdup_printf(_("%s must be %d to %d, not %d."), row->arg_name, row->lower, row->upper,
                           value);
  case SETTING_CHOICE: {
    gchar *choices = choices_text(row);
    gchar *message = g_strdup_printf(_("%s must be %s, not %d."), row->arg_name, choices, value);
    g_free(choices);
    return message;
  }
  case SETTING_TOGGLE:
    return g_strdup_printf(_("%s must be 0 or 1, not %d."), row->arg_name, value);
  }
  g_assert_not_reached();
}

void settings_set_defaults(const FilterSettings *settings, FilterValues *values)
{
  for (int i = 0; i < settings->count; i++)
    values->value[i] = settings->rows[i].fallback;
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
  const gint fewest =
      settings->optional_from > 0 ? FILTER_ARG_FIRST_SETTING + settings->optional_from : expected;
  if (nparams < fewest || nparams > expected) {
    *message = g_strdup_printf(_("Expected %d arguments, got %d."), expected, nparams);
    return FALSE;
  }
  FilterValues read = *values;
  for (int i = 0; i < nparams - FILTER_ARG_FIRST_SETTING; i++) {
    const GimpParam *arg = &param[FILTER_ARG_FIRST_SETTING + i];
    if (arg->type != GIMP_PDB_INT32) {
      *message = g_strdup_printf(_("%s must be a whole number."), settings->rows[i].arg_name);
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

static GimpParamDef paramdef(GimpPDBArgType type, const char *name, const char *description)
{
  // The host's table type predates const strings; it never writes through them.
  return GimpParamDef{type, const_cast<gchar *>(name), const_cast<gchar *>(description)};
}

GimpParamDef *settings_paramdefs(const FilterSettings *settings, gint *n_params)
{
  *n_params = FILTER_ARG_FIRST_SETTING + settings->count;
  GimpParamDef *defs = g_new(GimpParamDef, *n_params);
  defs[FILTER_ARG_RUN_MODE] = paramdef(GIMP_PDB_INT32, "run-mode",
                                       "The run mode { RUN-INTERACTIVE (0), "
                                       "RUN-NONINTERACTIVE (1), RUN-WITH-LAST-VALS (2) }");
  defs[FILTER_ARG_IMAGE] = paramdef(GIMP_PDB_IMAGE, "image", "Input image");
  defs[FILTER_ARG_DRAWABLE] = paramdef(GIMP_PDB_DRAWABLE, "drawable", "Input drawable");
  for (int i = 0; i < settings->count; i++)
    defs[FILTER_ARG_FIRST_SETTING + i] =
        paramdef(GIMP_PDB_INT32, settings->rows[i].arg_name, settings->rows[i].arg_description);
  return defs;
}
