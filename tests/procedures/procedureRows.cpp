// Prints the shared procedure rows as data for a test inside a GIMP: --json for Python-Fu,
// --scheme for Script-Fu (a definition of texloom-procedure-rows). The texts are printed as
// the rows hold them, untranslated.
#include <cstdio>
#include <initializer_list>
#include <utility>

#include <glib.h>

#include "procedureTable.h"

namespace
{

// Indexed by the row's kind, so the order has to follow the kind enumeration, and a new kind needs
// its name at the matching position.
const char *const KIND_NAMES[] = {"number", "real", "toggle", "choice", "drawable"};

// A string literal both JSON and Script-Fu read: the rows' texts hold no control characters.
void print_string(const char *text)
{
  putchar('"');
  // A null text prints as "", the same as an empty one; print_json tests for null itself where the
  // reader must tell them apart.
  for (const char *c = text != nullptr ? text : ""; *c != '\0'; c++) {
    // The cast keeps UTF-8 bytes of 0x80 and above from being negative where char is signed, which
    // would fail the check.
    g_assert((guchar)*c >= 0x20);
    if (*c == '"' || *c == '\\')
      putchar('\\');
    putchar(*c);
  }
  putchar('"');
}

void print_json_choice(const ArgumentChoice *choice)
{
  printf("{\"nick\": ");
  print_string(choice->nick);
  printf(", \"label\": ");
  print_string(choice->label);
  printf(", \"help\": ");
  // A choice without help repeats its label, the same fallback that print_scheme_strings uses, so
  // both formats give the reader equal texts.
  print_string(choice->help != nullptr ? choice->help : choice->label);
  printf("}");
}

void print_json_argument(const ArgumentRow *row)
{
  printf("    {\"kind\": \"%s\", \"name\": ", KIND_NAMES[row->kind]);
  print_string(row->name);
  printf(", \"label\": ");
  print_string(row->label);
  printf(", \"blurb\": ");
  print_string(row->blurb);
  // Seventeen significant digits bring a double back unchanged: 0.1 prints as 0.10000000000000001.
  // The program sets no locale, so the decimal sign stays a point, as JSON requires.
  printf(", \"lower\": %.17g, \"upper\": %.17g, \"default\": %.17g", row->lower, row->upper,
         row->fallback);
  printf(", \"none\": ");
  print_string(row->none);
  printf(", \"gimp2_none\": %s, \"aux\": %s, \"choices\": [", row->gimp2_none ? "true" : "false",
         row->aux ? "true" : "false");
  for (gint i = 0; i < row->n_choices; i++) {
    if (i > 0)
      printf(", ");
    print_json_choice(&row->choices[i]);
  }
  printf("]}");
}

void print_json()
{
  printf("[\n");
  for (gint p = 0; p < PROCEDURE_COUNT; p++) {
    const ProcedureRow *row = &procedure_rows[p];
    printf("  {\"name\": ");
    print_string(row->name);
    // The first pair is spelled out because the element type of the list is deduced from it; the
    // braced entries after it could not supply one. A missing text becomes null here, not "".
    for (const auto &[key, text] : {std::pair{"title", row->title},
                                    {"blurb", row->blurb},
                                    {"help", row->help},
                                    {"menu_label", row->menu_label},
                                    {"menu_path", row->menu_path},
                                    {"return_image", row->return_image}}) {
      printf(", \"%s\": ", key);
      if (text != nullptr)
        print_string(text);
      else
        printf("null");
    }
    printf(", \"gimp2_underscores\": %s, \"arguments\": [\n",
           row->gimp2_underscores ? "true" : "false");
    for (gint i = 0; i < row->n_arguments; i++) {
      print_json_argument(&row->arguments[i]);
      // JSON allows no comma after the last element, so the separator depends on whether another
      // argument follows.
      printf(i + 1 < row->n_arguments ? ",\n" : "\n");
    }
    printf("  ]}%s\n", p + 1 < PROCEDURE_COUNT ? "," : "");
  }
  printf("]\n");
}

// Prints the labels, or the helps with a label standing in for a missing one. Both lists therefore
// have n_choices entries and pair up by position; a row without choices gives ().
void print_scheme_strings(const ArgumentRow *row, gboolean helps)
{
  putchar('(');
  for (gint i = 0; i < row->n_choices; i++) {
    const ArgumentChoice *choice = &row->choices[i];
    putchar(' ');
    print_string(helps && choice->help != nullptr ? choice->help : choice->label);
  }
  putchar(')');
}

// (kind name blurb lower upper default (choice-label ...) (choice-help ...) gimp2-none aux);
// the range and default as whole numbers, which is all 2.10 checks.
void print_scheme_argument(const ArgumentRow *row)
{
  printf("    (\"%s\" ", KIND_NAMES[row->kind]);
  print_string(row->name);
  putchar(' ');
  print_string(row->blurb);
  // Reals and drawables print 0 0 0, which keeps the later fields at the same positions in the
  // list for every kind.
  const gboolean whole = row->kind != ARGUMENT_REAL && row->kind != ARGUMENT_DRAWABLE;
  printf(" %d %d %d ", whole ? (gint)row->lower : 0, whole ? (gint)row->upper : 0,
         whole ? (gint)row->fallback : 0);
  print_scheme_strings(row, FALSE);
  putchar(' ');
  print_scheme_strings(row, TRUE);
  printf(" %s %s)\n", row->gimp2_none ? "#t" : "#f", row->aux ? "#t" : "#f");
}

// (name blurb help underscores return-image (argument ...))
void print_scheme()
{
  // The list is quoted, so Script-Fu takes it as data and does not try to call its first element.
  printf("(define texloom-procedure-rows\n '(\n");
  for (const ProcedureRow &row : procedure_rows) {
    printf("   (");
    print_string(row.name);
    putchar(' ');
    print_string(row.blurb);
    putchar(' ');
    print_string(row.help);
    // Only whether an image is returned is told here; the JSON form prints the text itself.
    printf(" %s %s\n    (\n", row.gimp2_underscores ? "#t" : "#f",
           row.return_image != nullptr ? "#t" : "#f");
    for (gint i = 0; i < row.n_arguments; i++)
      print_scheme_argument(&row.arguments[i]);
    printf("    ))\n");
  }
  printf(" ))\n");
}

} // namespace

int main(int argc, char **argv)
{
  if (argc == 2 && g_strcmp0(argv[1], "--json") == 0)
    print_json();
  else if (argc == 2 && g_strcmp0(argv[1], "--scheme") == 0)
    print_scheme();
  else {
    // The usage goes to stderr, so standard output holds nothing but data, and the exit status 2
    // tells a caller that no rows were printed.
    fprintf(stderr, "usage: procedure-rows --json | --scheme\n");
    return 2;
  }
  return 0;
}
