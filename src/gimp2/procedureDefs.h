// GIMP 2.10's declarations of the shared procedure rows: each procedure's argument table and
// its registration, made from its row in one loop.
#pragma once

#include <libgimp/gimp.h>

#include "procedureTable.h"

// How 2.10 passes an argument of kind.
GimpPDBArgType argument_type(ArgumentKind kind);

// The procedure's argument table: run mode, image, drawable, then one entry per argument that
// a call passes (auxiliary ones left out), with 2.10's names and descriptions. Free it with
// free_procedure_paramdefs.
GimpParamDef *procedure_paramdefs(const ProcedureRow *row, gint *n_params);
void free_procedure_paramdefs(GimpParamDef *defs, gint n_params);

// Installs the procedure of row for RGB and grey drawables, with its documentation, attribution
// and menu entry, returning its new image when row says so. Call from the plug-in's query.
void install_row_procedure(const ProcedureRow *row);
