// The control panel's dialog: every widget comes from an argument of the procedure, so its
// last values and Reset follow from the declarations.
#include "controlsDialog.h"

#include <initializer_list>

#include <glib/gi18n.h>
#include <libgimp/gimpui.h>

#include "fillOrders.h"
#include "procedureRows.h"

namespace
{

// Makes a drop-down for an integer property with the translated fill orders as its entries. The
// store numbers its rows from 0, so the property receives the index of the chosen label: the third
// label stores 2. The dialog keeps the widget under the property's name, and a later fill_box that
// lists the property places it.
GtkWidget *int_combo(GimpProcedureDialog *dialog, const gchar *property)
{
  const char *labels[FILL_ORDER_COUNT];
  translated_fill_orders(labels);
  GtkListStore *store = gimp_int_store_new_array(FILL_ORDER_COUNT, labels);
  return gimp_procedure_dialog_get_int_combo(dialog, property, GIMP_INT_STORE(store));
}

// Puts an already filled box into a titled frame, which later fills refer to by id. The title is a
// label with an id of its own, so "input-frame" also registers "input-frame-title".
void frame(GimpProcedureDialog *dialog, const gchar *id, const gchar *title, const gchar *box)
{
  gchar *title_id = g_strconcat(id, "-title", nullptr);
  gimp_procedure_dialog_get_label(dialog, title_id, title, FALSE, FALSE);
  gimp_procedure_dialog_fill_frame(dialog, id, title_id, FALSE, box);
  g_free(title_id);
}

// Registers a left-aligned help text under id. Wrapping at about 50 characters keeps a paragraph
// from stretching the dialog to the length of its text.
void label(GimpProcedureDialog *dialog, const gchar *id, const gchar *text)
{
  GtkWidget *widget = gimp_procedure_dialog_get_label(dialog, id, text, FALSE, FALSE);
  gtk_label_set_line_wrap(GTK_LABEL(widget), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(widget), 50);
  gtk_label_set_xalign(GTK_LABEL(widget), 0.0);
}

void options_page(GimpProcedureDialog *dialog, GimpProcedureConfig *config)
{
  gimp_procedure_dialog_fill_box(dialog, "input-box", "corpus", nullptr);
  frame(dialog, "input-frame", _("Input"), "input-box");
  // Made before output-box is filled: fill_box would otherwise create the default widget for an
  // integer argument, without the fill order names.
  int_combo(dialog, "use-context");
  gimp_procedure_dialog_fill_box(dialog, "output-box", "htile", "vtile", "use-context", nullptr);
  frame(dialog, "output-frame", _("Output"), "output-box");
  // Each row follows the texture-transfer property while the dialog is open. The final FALSE means
  // not inverted, so a row is active when the transfer is on.
  for (const gchar *row : {"inmask", "outmask", "map-weight"})
    gimp_procedure_dialog_set_sensitive(dialog, row, TRUE, G_OBJECT(config), "texture-transfer",
                                        FALSE);
  gimp_procedure_dialog_fill_box(dialog, "transfer-box", "texture-transfer", "inmask", "outmask",
                                 "map-weight", nullptr);
  frame(dialog, "transfer-frame", _("Texture transfer"), "transfer-box");
  gimp_procedure_dialog_fill_box(dialog, "options-page", "input-frame", "output-frame",
                                 "transfer-frame", nullptr);
}

void tweaks_page(GimpProcedureDialog *dialog)
{
  label(dialog, "tweaks-intro",
        _("Texloom operates by copying pixels, one at a time, from the input to the output. A "
          "neighbourhood of nearby pixels in the output are compared with neighbourhoods of "
          "pixels in the input. The pixel at the center of the best matching neighbourhood is "
          "copied to the output."));
  label(dialog, "neighbourhood-help", _("- How many nearby pixels in the output are to be used?"));
  label(dialog, "trys-help", _("- How many locations in the input are examined?"));
  label(dialog, "autism-help",
        _("- To what extent does a very bad match on a single pixel disqualify a location?"));
  gimp_procedure_dialog_fill_box(dialog, "tweaks-page", "tweaks-intro", "neighbourhood",
                                 "neighbourhood-help", "trys", "trys-help", "autism", "autism-help",
                                 nullptr);
}

} // namespace

gboolean run_controls_dialog(GimpProcedure *procedure, GimpProcedureConfig *config)
{
  GimpDrawable *inmask = nullptr, *outmask = nullptr;
  g_object_get(config, "inmask", &inmask, "outmask", &outmask, nullptr);
  // A config with both maps opens with the transfer on. With just one map it opens off, and OK
  // then drops that map too unless the user turns the transfer on.
  g_object_set(config, "texture-transfer", inmask != nullptr && outmask != nullptr, nullptr);
  g_clear_object(&inmask);
  g_clear_object(&outmask);

  gimp_ui_init("texloom");
  GtkWidget *window = gimp_procedure_dialog_new(procedure, config,
                                                gettext(procedure_rows[PROCEDURE_CONTROLS].title));
  GimpProcedureDialog *dialog = GIMP_PROCEDURE_DIALOG(window);
  row_dialog_sliders(dialog, &procedure_rows[PROCEDURE_CONTROLS]);
  options_page(dialog, config);
  tweaks_page(dialog);
  gimp_procedure_dialog_get_label(dialog, "options-tab", _("O_ptions"), FALSE, TRUE);
  gimp_procedure_dialog_get_label(dialog, "tweaks-tab", _("T_weaks"), FALSE, TRUE);
  gimp_procedure_dialog_fill_notebook(dialog, "notebook", "options-tab", "options-page",
                                      "tweaks-tab", "tweaks-page", nullptr);
  gimp_procedure_dialog_fill(dialog, "notebook", nullptr);
  const gboolean ok = gimp_procedure_dialog_run(dialog);
  gtk_widget_destroy(window);

  gboolean transfer = FALSE;
  g_object_get(config, "texture-transfer", &transfer, nullptr);
  // Greyed rows keep their choices, so the maps have to be cleared here or they would stay in the
  // config although the transfer is off. After a cancel this step is skipped.
  if (ok && !transfer)
    g_object_set(config, "inmask", nullptr, "outmask", nullptr, nullptr);
  return ok;
}
