// The control panel's settings dialog: two notebook pages of widgets, each writing straight into
// its field of the settings record.
#include "controlsDialog.h"

#include <initializer_list>

#include <glib/gi18n.h>

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include "fillOrders.h"

namespace
{

// What "Use texture transfer" switches: its own state, which decides at the end whether the map
// ids survive, and the three rows that only mean something while it is ticked.
struct TextureTransfer {
  // Kept apart from the map ids, so unticking the box and ticking it again before OK loses neither
  // choice.
  gboolean enabled;
  // Whole rows, label and control together, so greying one out greys its label too.
  GtkWidget *map_input;
  GtkWidget *map_output;
  GtkWidget *map_slider;
};

constexpr gint ROW_BORDER = 4;
constexpr gint FRAME_BORDER = 6;
constexpr gint BUTTON_SPACING = 4;
// Each slider sits in a table of its own, so these shared pixel widths are what gives the scales
// and the spin buttons one size.
constexpr gint SCALE_WIDTH = 125;
constexpr gint SPIN_WIDTH = 75;

// data is the address of the settings field that receives the chosen drawable's id.
void image_menu_callback(gint32 id, gpointer data)
{
  *static_cast<gint32 *>(data) = id;
}

void checkbutton_callback(GtkWidget *widget, gpointer data)
{
  *static_cast<gint *>(data) = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) ? 1 : 0;
}

// Keeps the three map rows usable exactly while the box is ticked. The map ids in the settings are
// not touched here; get_parameters_by_asking clears them after the dialog has ended.
void map_checkbutton_callback(GtkWidget *widget, gpointer data)
{
  auto *transfer = static_cast<TextureTransfer *>(data);
  transfer->enabled = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) ? 1 : 0;
  gtk_widget_set_sensitive(transfer->map_input, transfer->enabled);
  gtk_widget_set_sensitive(transfer->map_output, transfer->enabled);
  gtk_widget_set_sensitive(transfer->map_slider, transfer->enabled);
}

// Ends the gtk_main() that get_parameters_by_asking is waiting in. For Cancel and for closing the
// window, data points to the cancelled flag; for OK it is null, so the flag stays FALSE.
void click_func_quit(GtkWidget *, gpointer data)
{
  if (data)
    *static_cast<gboolean *>(data) = TRUE;
  gtk_main_quit();
}

// Returns TRUE so that the toolkit leaves the window to be destroyed with the rest.
gboolean delete_func_quit(GtkWidget *widget, GdkEvent *, gpointer data)
{
  click_func_quit(widget, data);
  return TRUE;
}

void context_menu_callback(GtkWidget *widget, gpointer data)
{
  gimp_int_combo_box_get_active(GIMP_INT_COMBO_BOX(widget), static_cast<gint *>(data));
}

// The engine reads only RGB and grey pixels; -1 stands for no map at all.
gboolean map_menu_constrain(gint32, gint32 drawable_id, gpointer)
{
  // -1 is tested first because it names no drawable the host could be asked about. Indexed
  // drawables fail both host tests and are left out of the menus.
  return drawable_id == -1 || gimp_drawable_is_rgb(drawable_id) ||
         gimp_drawable_is_gray(drawable_id);
}

gboolean corpus_menu_constrain(gint32 image_id, gint32 drawable_id, gpointer data)
{
  return map_menu_constrain(image_id, drawable_id, data);
}

// A label at the start of a row and a control at its end.
GtkWidget *make_labelled_row(const gchar *text, GtkWidget *control)
{
  GtkWidget *row = gtk_hbox_new(FALSE, 0);
  gtk_container_set_border_width(GTK_CONTAINER(row), ROW_BORDER);
  gtk_box_pack_start(GTK_BOX(row), gtk_label_new(text), FALSE, FALSE, 0);
  gtk_box_pack_end(GTK_BOX(row), control, FALSE, FALSE, 0);
  return row;
}

// The menu opens on *value, and image_menu_callback later writes to the same address, so value
// must stay valid for as long as the menu exists.
GtkWidget *make_image_menu(const gchar *text, GimpConstraintFunc constraint, gint32 *value)
{
  GtkWidget *option_menu = gtk_option_menu_new();
  GtkWidget *menu = gimp_drawable_menu_new(constraint, image_menu_callback, value, *value);
  gtk_option_menu_set_menu(GTK_OPTION_MENU(option_menu), menu);
  return make_labelled_row(text, option_menu);
}

GtkWidget *make_checkbutton(const gchar *label, gint *state)
{
  GtkWidget *button = gtk_check_button_new_with_label(label);
  // Set before the handler is connected, so building the button does not write to *state. A
  // non-zero state shows as ticked, and the field becomes 0 or 1 at the first click.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), *state != 0);
  g_signal_connect(button, "toggled", G_CALLBACK(checkbutton_callback), state);
  return button;
}

GtkWidget *make_slider_table()
{
  // One row with the three columns that gimp_scale_entry_new fills: label, scale and spin button.
  GtkWidget *table = gtk_table_new(1, 3, FALSE);
  gtk_table_set_col_spacings(GTK_TABLE(table), 4);
  gtk_container_set_border_width(GTK_CONTAINER(table), ROW_BORDER);
  return table;
}

// The scale offers 1 to upper_bound; the spin button accepts up to real_upper_bound.
GtkWidget *make_slider_int(const gchar *label, gint *variable, gint upper_bound,
                           gint real_upper_bound)
{
  GtkWidget *table = make_slider_table();
  // With the constrain argument FALSE the spin button can reach further than the scale. Search
  // thoroughness, for example, drags from 1 to 500, but 2000 can be typed because its
  // real_upper_bound is 10000.
  GtkObject *adjustment =
      gimp_scale_entry_new(GTK_TABLE(table), 0, 0, label, SCALE_WIDTH, SPIN_WIDTH, *variable, 1,
                           upper_bound, 1, 1, 0, FALSE, 1, real_upper_bound, nullptr, nullptr);
  // The adjustment returned is the spin button's, which also follows the scale, so one handler
  // catches dragging and typing alike. gimp_int_adjustment_update rounds the value into the gint.
  g_signal_connect(adjustment, "value_changed", G_CALLBACK(gimp_int_adjustment_update), variable);
  return table;
}

GtkWidget *make_slider_double(const gchar *label, gdouble *variable)
{
  GtkWidget *table = make_slider_table();
  // Here constrain is TRUE: the spin button shares the scale's range of 0.01 to 1.0, with two
  // decimals, and the trailing 0.0 and 1.0 have no effect. A value of 0 therefore cannot be
  // entered.
  GtkObject *adjustment =
      gimp_scale_entry_new(GTK_TABLE(table), 0, 0, label, SCALE_WIDTH, SPIN_WIDTH, *variable, 0.01,
                           1.0, 0.01, 1.0, 2, TRUE, 0.0, 1.0, nullptr, nullptr);
  g_signal_connect(adjustment, "value_changed", G_CALLBACK(gimp_double_adjustment_update),
                   variable);
  return table;
}

GtkWidget *make_multiline_label(const gchar *text)
{
  GtkWidget *label = gtk_label_new(text);
  // The texts are long paragraphs; unwrapped, the longest would set the width of the whole window.
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_misc_set_alignment(GTK_MISC(label), 0.0, 0.0);
  return label;
}

// The values are the engine's fill orders, in the engine's numbering.
GtkWidget *make_context_menu(gint *use_border)
{
  const char *labels[FILL_ORDER_COUNT];
  translated_fill_orders(labels);
  // Each item's value is its index in labels, so labels[2] stores 2 in *use_border. The order of
  // the array must therefore stay that of the engine's numbering.
  GtkWidget *combo = gimp_int_combo_box_new_array(FILL_ORDER_COUNT, labels);
  // Connecting also selects *use_border, so the box opens on the stored order.
  gimp_int_combo_box_connect(GIMP_INT_COMBO_BOX(combo), *use_border,
                             G_CALLBACK(context_menu_callback), use_border);
  return make_labelled_row(_("Context: "), combo);
}

GtkWidget *make_frame(const gchar *label, GtkWidget *child)
{
  GtkWidget *frame = gtk_frame_new(label);
  gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_ETCHED_IN);
  gtk_container_set_border_width(GTK_CONTAINER(frame), FRAME_BORDER);
  gtk_container_add(GTK_CONTAINER(frame), child);
  return frame;
}

void pack_filled(GtkWidget *box, GtkWidget *child)
{
  gtk_box_pack_start(GTK_BOX(box), child, TRUE, TRUE, 0);
}

GtkWidget *make_output_frame(TGimpAdapterParameters *parameters)
{
  GtkWidget *box = gtk_vbox_new(FALSE, 0);
  pack_filled(box, make_checkbutton(_("Make horizontally tileable"), &parameters->h_tile));
  pack_filled(box, make_checkbutton(_("Make vertically tileable"), &parameters->v_tile));
  pack_filled(box, make_context_menu(&parameters->use_border));
  return make_frame(_("Output"), box);
}

GtkWidget *make_transfer_frame(TGimpAdapterParameters *parameters, TextureTransfer *transfer)
{
  GtkWidget *box = gtk_vbox_new(FALSE, 0);
  GtkWidget *toggle = gtk_check_button_new_with_label(_("Use texture transfer"));
  // Must come before the handler is connected: map_checkbutton_callback uses the three row
  // widgets, which are still null here and are made further down.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(toggle), transfer->enabled);
  g_signal_connect(toggle, "toggled", G_CALLBACK(map_checkbutton_callback), transfer);
  pack_filled(box, toggle);

  transfer->map_input =
      make_image_menu(_("Input map: "), map_menu_constrain, &parameters->input_map_id);
  transfer->map_output =
      make_image_menu(_("Output map: "), map_menu_constrain, &parameters->output_map_id);
  transfer->map_slider = make_slider_double(_("Map importance:"), &parameters->map_weight);
  // The toggle handler runs on a change of the box, so the rows get their first state here.
  for (GtkWidget *row : {transfer->map_input, transfer->map_output, transfer->map_slider}) {
    gtk_widget_set_sensitive(row, transfer->enabled);
    pack_filled(box, row);
  }
  return make_frame(_("Texture transfer"), box);
}

GtkWidget *make_options_page(TGimpAdapterParameters *parameters, TextureTransfer *transfer)
{
  GtkWidget *page = gtk_vbox_new(FALSE, 0);
  GtkWidget *input =
      make_image_menu(_("Texture source: "), corpus_menu_constrain, &parameters->corpus_id);
  pack_filled(page, make_frame(_("Input"), input));
  pack_filled(page, make_output_frame(parameters));
  pack_filled(page, make_transfer_frame(parameters, transfer));
  return page;
}

GtkWidget *make_tweaks_page(TGimpAdapterParameters *parameters)
{
  // Rows appear on the page in array order, each slider followed by the text that explains it.
  GtkWidget *rows[] = {
      make_multiline_label(_("Texloom operates by copying pixels, one at a time, from the input "
                             "to the output. A neighbourhood of nearby pixels in the output are "
                             "compared with neighbourhoods of pixels in the input. The pixel at "
                             "the center of the best matching neighbourhood is copied to the "
                             "output.\n")),
      make_slider_int(_("Neighbourhood size:"), &parameters->neighbours, 100, 64),
      make_multiline_label(_("- How many nearby pixels in the output are to be used?\n")),
      make_slider_int(_("Search thoroughness:"), &parameters->trys, 500, 10000),
      make_multiline_label(_("- How many locations in the input are examined?\n")),
      make_slider_double(_("Sensitivity to outliers:"), &parameters->autism),
      make_multiline_label(_("- To what extent does a very bad match on a single pixel "
                             "disqualify a location?\n")),
  };
  GtkWidget *page = gtk_vbox_new(FALSE, 0);
  for (GtkWidget *row : rows)
    gtk_box_pack_start(GTK_BOX(page), row, FALSE, FALSE, row == rows[0] ? 4 : 0);
  return page;
}

GtkWidget *make_button(const gchar *label, GtkWidget *box, gboolean *cancelled)
{
  GtkWidget *button = gtk_button_new_with_mnemonic(label);
  // Without this flag gtk_widget_grab_default could not make OK the default button.
  gtk_widget_set_can_default(button, TRUE);
  g_signal_connect(button, "clicked", G_CALLBACK(click_func_quit), cancelled);
  gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
  return button;
}

void add_buttons(GtkWidget *dialog, gboolean *cancelled)
{
  GtkWidget *box = gtk_hbutton_box_new();
  gtk_box_set_spacing(GTK_BOX(box), BUTTON_SPACING);
  // The box goes into the dialog before the buttons are made, because a widget can become the
  // default only once it is inside a window.
  gtk_box_pack_end(GTK_BOX(gtk_dialog_get_action_area(GTK_DIALOG(dialog))), box, FALSE, FALSE, 0);
  GtkWidget *ok = make_button(_("_OK"), box, nullptr);
  gtk_widget_grab_default(ok);
  make_button(_("_Cancel"), box, cancelled);
}

void add_pages(GtkWidget *dialog, TGimpAdapterParameters *parameters, TextureTransfer *transfer)
{
  GtkWidget *notebook = gtk_notebook_new();
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), notebook, FALSE,
                     FALSE, 0);
  gtk_notebook_append_page(GTK_NOTEBOOK(notebook), make_options_page(parameters, transfer),
                           gtk_label_new(_("Options")));
  gtk_notebook_append_page(GTK_NOTEBOOK(notebook), make_tweaks_page(parameters),
                           gtk_label_new(_("Tweaks")));
}

} // namespace

gboolean get_parameters_by_asking(TGimpAdapterParameters *parameters)
{
  // The signal handlers keep the addresses of cancelled and transfer. Both are locals, which works
  // because the dialog is destroyed before this function returns.
  gboolean cancelled = FALSE;
  TextureTransfer transfer = {};
  // Both maps are needed for a transfer. With input map 5 and output map -1 the box opens
  // unticked, and if it stays so, the 5 is replaced by -1 at the end.
  transfer.enabled = parameters->input_map_id != -1 && parameters->output_map_id != -1;

  GtkWidget *dialog = gtk_dialog_new();
  gtk_window_set_title(GTK_WINDOW(dialog), _("Texloom"));
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_MOUSE);
  g_signal_connect(dialog, "delete_event", G_CALLBACK(delete_func_quit), &cancelled);
  add_buttons(dialog, &cancelled);
  add_pages(dialog, parameters, &transfer);

  gtk_widget_show_all(dialog);
  gtk_main();
  // The window still exists here even if the user closed it, since delete_func_quit kept the
  // toolkit from destroying it.
  gtk_widget_destroy(dialog);
  // No main loop runs after this, so the request to remove the window is pushed out now; otherwise
  // the dialog could stay on screen while the engine works.
  gdk_flush();

  if (!transfer.enabled) {
    parameters->input_map_id = -1;
    parameters->output_map_id = -1;
  }
  return !cancelled;
}
