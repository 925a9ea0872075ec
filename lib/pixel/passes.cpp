// The table of synthesis passes and the rule that ends them early.
#include "passes.h"

void prepare_repetition_parameters(guint repetition_params[][2], guint countTargetPoints)
{
  repetition_params[0][0] = 0;
  repetition_params[0][1] = countTargetPoints;
  guint end = countTargetPoints;
  for (guint pass = 1; pass < PASS_COUNT; pass++) {
    repetition_params[pass][0] = 0;
    repetition_params[pass][1] = end;
    // Three quarters rounded down; the product is taken in 64 bits so that a target of more
    // than 1431655765 points does not wrap to a far smaller pass.
    end = (guint)(((guint64)end * 3) / 4);
  }
}

gboolean isLastPassByChanges(gulong betters, guint countTargetPoints)
{
  const gfloat quotient = (gfloat)betters / (gfloat)countTargetPoints;
  return (gdouble)quotient < 0.1;
}
