// The filter dialogs, built from the settings table with libgimpui's widgets.
#include "filterDialog.h"

#include <glib/gi18n.h>
#include <libgimp/gimpui.h>

// Shows a modal dialog with one row per filter setting and edits the caller's values in place.
// build_rows picks a slider, list or check box by each setting's kind, and from then on the
// widgets' signals write straight into the FilterValues passed to filter_dialog. DialogRows ties
// widgets to values and lives on filter_dialog's stack, so the handlers depend on it until the
// dialog is destroyed there. Because edits land at once, the values may have changed even when the
// answer is FALSE.
enum { RESPONSE_RESET = 1 };

constexpr gint SLIDER_WIDTH = 200;
constexpr gint ENTRY_WIDTH = 6;

struct DialogRows;

// Setting and value are borrowed from the settings table and the caller's record. A built row has
// either an adjustment or a widget, never both. The back pointer lets a signal handler that
// receives just its row reach the idle rule.
struct DialogRow {
  const ArgumentRow *setting;
  gint32 *value;
  GtkObject *adjustment; // numbers
  GtkWidget *widget;     // choices and toggles
  const DialogRows *rows;
};

// Must stay at one address once built, since signal handlers and each row's back pointer refer
// into it.
struct DialogRows {
  DialogRow row[FILTER_MAX_SETTINGS];
  int count;
  ArgumentIdleWhile idle;
};

// Greys the idle row's slider and entry out while its choice holds the value that makes it
// unused.
static void update_idle_row(const DialogRows *rows)
{
  const ArgumentIdleWhile idle = rows->idle;
  if (idle.row < 0 || rows->row[idle.row].adjustment == nullptr)
    return; // none, or not made yet
  // If idle.choice is 2, a current choice of 2 greys the row out and 0 or 1 enables it.
  const gboolean used = *rows->row[idle.choice_row].value != idle.choice;
  gimp_scale_entry_set_sensitive(rows->row[idle.row].adjustment, used);
}

static void choice_changed(GtkWidget *combo, gpointer data)
{
  DialogRow *row = static_cast<DialogRow *>(data);
  // Stored first because update_idle_row reads the choice through this same pointer; the other way
  // round, the greying would lag one selection behind.
  gimp_int_combo_box_get_active(GIMP_INT_COMBO_BOX(combo), row->value);
  update_idle_row(row->rows);
}

// The row's label as 2.10's dialogs show it, before its widget.
static gchar *label_text(const ArgumentRow *row)
{
  // TRANSLATORS: a setting's label in a dialog, before its slider or list.
  return g_strdup_printf(_("%s:"), _(row->label));
}

static void add_number(GtkTable *table, int index, DialogRow *row)
{
  const ArgumentRow *s = row->setting;
  gchar *label = label_text(s);
  // The entry accepts the whole range; the slider covers the usual part of it.
  row->adjustment = gimp_scale_entry_new(table, 0, index, label, SLIDER_WIDTH, ENTRY_WIDTH,
                                         *row->value, s->slider_lower, s->slider_upper, 1, 10, 0,
                                         FALSE, s->lower, s->upper, NULL, NULL);
  g_free(label);
  // The adjustment holds a double; the handler rounds it into the caller's gint32.
  g_signal_connect(row->adjustment, "value-changed", G_CALLBACK(gimp_int_adjustment_update),
                   row->value);
}

static void add_choice(GtkTable *table, int index, DialogRow *row)
{
  const ArgumentRow *s = row->setting;
  const gchar *labels[FILTER_MAX_CHOICES];
  // Guards the fixed array of labels below from being overrun by a longer list of choices.
  g_assert(s->n_choices <= FILTER_MAX_CHOICES);
  for (gint32 i = 0; i < s->n_choices; i++)
    labels[i] = _(s->choices[i].label);
  // The array form numbers its entries from 0, so the stored value is the index into choices, as
  // in the procedure's description.
  row->widget = gimp_int_combo_box_new_array(s->n_choices, labels);
  gimp_int_combo_box_connect(GIMP_INT_COMBO_BOX(row->widget), *row->value,
                             G_CALLBACK(choice_changed), row);
  gchar *label = label_text(s);
  // The list spans two columns, to line up with the slider and entry of the number rows.
  gimp_table_attach_aligned(table, 0, index, label, 0.0, 0.5, row->widget, 2, FALSE);
  g_free(label);
}

static void add_toggle(GtkTable *table, int index, DialogRow *row)
{
  row->widget = gtk_check_button_new_with_mnemonic(_(row->setting->label));
  // Set before the handler is connected, so showing the initial state writes nothing back.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(row->widget), *row->value);
  g_signal_connect(row->widget, "toggled", G_CALLBACK(gimp_toggle_button_update), row->value);
  gtk_table_attach(table, row->widget, 0, 3, index, index + 1, GTK_FILL, GTK_FILL, 0, 0);
}

static GtkWidget *build_rows(const FilterSettings *settings, FilterValues *values, DialogRows *rows)
{
  GtkWidget *table = gtk_table_new(settings->count, 3, FALSE);
  gtk_table_set_col_spacings(GTK_TABLE(table), 6);
  gtk_table_set_row_spacings(GTK_TABLE(table), 6);
  gtk_container_set_border_width(GTK_CONTAINER(table), 12);
  rows->count = settings->count;
  rows->idle = settings->idle;
  for (int i = 0; i < settings->count; i++) {
    DialogRow *row = &rows->row[i];
    *row = DialogRow{&settings->rows[i], &values->value[i], nullptr, nullptr, rows};
    switch (row->setting->kind) {
    case ARGUMENT_NUMBER:
      add_number(GTK_TABLE(table), i, row);
      break;
    case ARGUMENT_CHOICE:
      add_choice(GTK_TABLE(table), i, row);
      break;
    case ARGUMENT_TOGGLE:
      add_toggle(GTK_TABLE(table), i, row);
      break;
    case ARGUMENT_REAL:
    case ARGUMENT_DRAWABLE:
      // These kinds have no widget here; a settings table that contains one stops the plug-in.
      g_assert_not_reached();
    }
  }
  // The slider may have been made after the list that governs it, so its state is settled once all
  // rows exist.
  update_idle_row(rows);
  return table;
}

// Each widget's callback then writes the value into the record.
static void reset_rows(const DialogRows *rows, const FilterValues *defaults)
{
  // A widget already at its default emits no signal, and needs none, as its value in the record
  // already agrees.
  for (int i = 0; i < rows->count; i++) {
    const DialogRow *row = &rows->row[i];
    const gint32 value = defaults->value[i];
    switch (row->setting->kind) {
    case ARGUMENT_NUMBER:
      gtk_adjustment_set_value(GTK_ADJUSTMENT(row->adjustment), value);
      break;
    case ARGUMENT_CHOICE:
      gimp_int_combo_box_set_active(GIMP_INT_COMBO_BOX(row->widget), value);
      break;
    case ARGUMENT_TOGGLE:
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(row->widget), value);
      break;
    case ARGUMENT_REAL:
    case ARGUMENT_DRAWABLE:
      g_assert_not_reached();
    }
  }
}

gboolean filter_dialog(const FilterProcedure *procedure, const FilterValues *defaults,
                       FilterValues *values)
{
  const ProcedureRow *row = filter_row(procedure);
  GtkWidget *dialog =
      gimp_dialog_new(_(row->title), "texloom-filters", NULL, (GtkDialogFlags)0,
                      gimp_standard_help_func, row->name, GIMP_STOCK_RESET, RESPONSE_RESET,
                      GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_OK, GTK_RESPONSE_OK, NULL);
  // Used where the desktop asks for the alternative button order, with OK ahead of Cancel.
  gtk_dialog_set_alternative_button_order(GTK_DIALOG(dialog), RESPONSE_RESET, GTK_RESPONSE_OK,
                                          GTK_RESPONSE_CANCEL, -1);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gimp_window_set_transient(GTK_WINDOW(dialog));

  DialogRows rows;
  const FilterSettings settings = filter_settings(procedure);
  GtkWidget *table = build_rows(&settings, values, &rows);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), table, TRUE, TRUE,
                     0);
  gtk_widget_show_all(dialog);

  gint response;
  // The dialog survives each run, so Reset refills the same window and waits again. RESPONSE_RESET
  // is positive and GTK's own response ids are negative, so the two can't be confused.
  while ((response = gimp_dialog_run(GIMP_DIALOG(dialog))) == RESPONSE_RESET)
    reset_rows(&rows, defaults);
  gtk_widget_destroy(dialog);
  // Closing the window counts as Cancel, since it doesn't answer with the OK response.
  return response == GTK_RESPONSE_OK;
}
