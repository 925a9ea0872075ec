// The schedule of the patch fill: more iterations and passes where the level is small and
// the field is still finding its way, few at full scale where an inherited field is nearly
// right.
#include <cstring>
#include <utility>

#include <glib.h>

#include "inwardSweep.h"
#include "onionPeel.h"
#include "patchDriver.h"
#include "patchSearch.h"

namespace
{

struct LevelPlan {
  guint iterations; // search-then-vote rounds
  guint passes;     // PatchMatch passes per round
};

// The kinds of level the schedule tells apart.
enum LevelKind {
  LEVEL_COARSEST,         // the top of the pyramid, or full scale alone
  LEVEL_BETWEEN,          // between the top and full scale
  LEVEL_FULL_SCALE,       // full scale below coarser levels
  LEVEL_FULL_SCALE_LARGE, // the same, in a fill of more than LARGE_FILL_CELLS cells
  LEVEL_KINDS
};

// The schedule, by whether the fill continues known cells and by the kind of level: the run and
// its progress count both read it. At full scale a fill that continues known cells needs its
// rounds because each carries the edge's phase about a patch further in, and a line one pixel
// wide needs it exact; a new texture, because where pieces of its sample meet with a seam the
// field moves off it only a little each round. A new texture also takes more rounds at its
// coarser levels, which lay out its large structure (rows of bricks, long streaks) and cost
// little. A large fill (an uncrop of a large photo) takes fewer rounds at full scale: each costs
// as much as the whole pyramid above it, and there the rounds after the first few change
// little. What more rounds and passes were measured to give is in the README.
constexpr LevelPlan SCHEDULE[2][LEVEL_KINDS] = {
    {{12, 4}, {6, 3}, {6, 2}, {4, 3}}, // a new texture
    {{4, 4}, {3, 3}, {6, 2}, {4, 3}},  // a fill that continues known cells
};
constexpr guint64 LARGE_FILL_CELLS = 1u << 20;

LevelKind kind_of(guint level, guint levelCount, guint64 fullScaleCells)
{
  if (level + 1 == levelCount)
    return LEVEL_COARSEST;
  if (level > 0)
    return LEVEL_BETWEEN;
  return fullScaleCells > LARGE_FILL_CELLS ? LEVEL_FULL_SCALE_LARGE : LEVEL_FULL_SCALE;
}

LevelPlan plan_of(guint level, guint levelCount, gboolean hasContext, guint64 fullScaleCells)
{
  return SCHEDULE[hasContext ? 1 : 0][kind_of(level, levelCount, fullScaleCells)];
}

// Steps of a level, each worth one unit per target cell: the start (onion or vote), its sweep
// where it sweeps, and its measuring, every round's passes, the vote and measuring between
// rounds, and the final choice where the level is the last one run.
guint64 steps_of(const LevelPlan &plan, gboolean sweeps, gboolean finalCopy)
{
  return 2 + (sweeps ? 1 : 0) + (guint64)plan.iterations * plan.passes +
         2 * (guint64)(plan.iterations - 1) + (finalCopy ? 1 : 0);
}

guint64 cells_of(const TargetLevel *level)
{
  return (guint64)level->width * (guint64)level->height;
}

// A key for the random numbers of each step: level, round and pass.
guint step_key(guint level, guint round, guint pass)
{
  return (level * 64 + round) * 16 + pass + 1;
}

gboolean has_known_cell(const TargetLevel *target)
{
  const gsize cells = (gsize)target->width * (gsize)target->height;
  for (gsize i = 0; i < cells; i++)
    if (target->role[i] == CELL_KNOWN)
      return TRUE;
  return FALSE;
}

// Whether a level's start sweeps inwards after voting the field it inherits: where it has known
// cells to sweep from.
gboolean sweeps_inwards(guint level, guint levelCount, const TargetLevel *target)
{
  return level + 1 < levelCount && has_known_cell(target);
}

// The field's distances, with the cost of what it takes (occurrence may be null: no cost),
// counted on the field as it stands.
gboolean measured(PatchWork *work, const PatchRun *run, guint level, NNField *field,
                  OccurrenceCost *occurrence, guint64 units)
{
  if (occurrence != nullptr)
    measureOccurrences(field, &run->pyramid.source[level], run->channels, occurrence);
  const PatchPair pair = {&run->pyramid.target[level], &run->pyramid.source[level], run->channels,
                          nullptr, occurrence};
  return measureField(work, &pair, field, units);
}

// The field of a level before its rounds: from the onion peel, or pasted pieces for a new
// texture, at the coarsest level, inherited below; the hole then voted from it and the field
// measured on the result.
gboolean start_level(PatchWork *work, const PatchRun *run, guint level, guint trial,
                     const NNField *coarser, NNField *field, OccurrenceCost *occurrence)
{
  const TargetLevel *target = &run->pyramid.target[level];
  const SourceLevel *source = &run->pyramid.source[level];
  const PatchPair pair = {target, source, run->channels, nullptr, nullptr};
  const guint64 units = cells_of(target);
  newField(target, field);
  gboolean going;
  if (coarser == nullptr && has_known_cell(target)) {
    randomField(source, step_key(level + MAX_PATCH_LEVELS * trial, 63, 0), field);
    going = peelOnion(work, &pair, step_key(level + MAX_PATCH_LEVELS * trial, 63, 1), field, units);
  } else if (coarser == nullptr) {
    // Nothing to continue: a new texture starts from a match drawn for each cell, copied, not
    // averaged, which would start it from a flat mean that flat source patches then match best.
    // Pasted pieces of the sample would keep their straight seams to the end where the sample
    // is mostly smooth: the patches across such a seam match each side about equally badly.
    randomField(source, step_key(level + MAX_PATCH_LEVELS * trial, 63, 0), field);
    going = voteField(work, &pair, field, VOTE_COPIES, units);
  } else {
    inheritField(coarser, source, step_key(level + MAX_PATCH_LEVELS * trial, 63, 2), field);
    going = voteField(work, &pair, field, VOTE_MEAN, units) &&
            (!sweeps_inwards(level, run->pyramid.levelCount, target) ||
             sweepInwards(work, &pair, field, units));
  }
  return going && measured(work, run, level, field, occurrence, units);
}

// Between rounds the hole is rebuilt from copies: each cell takes the source cell that its
// covering patches agree on, so that the next search matches real texture. A mean of them is
// smoother than any one where they disagree, and the next search then prefers smooth patches:
// measured on the heals and renders, means (plain, or weighted by how well each patch matches)
// lost the grain of stochastic textures and the thin lines of a mostly flat sample, which copies
// keep, for a little coherence. At full scale a heal's rounds take the mean where the covering
// patches do not agree (VOTE_AGREED_COPIES): on a smooth gradient its copy otherwise came from
// places far apart on both sides, with steps of tone left between them; measured on the heals,
// it kept their grain about as well as copies, where means at the coarser levels too lost some.
// The rounds of a level of a pyramid of levelCount levels.
gboolean run_rounds(PatchWork *work, const PatchRun *run, guint level, guint levelCount,
                    guint trial, NNField *field, OccurrenceCost *occurrence)
{
  const PatchPair pair = {&run->pyramid.target[level], &run->pyramid.source[level], run->channels,
                          nullptr, occurrence};
  const guint64 units = cells_of(pair.target);
  const gboolean hasContext = has_known_cell(&run->pyramid.target[0]);
  const LevelPlan plan = plan_of(level, levelCount, hasContext, cells_of(&run->pyramid.target[0]));
  // The kind of vote between rounds, decided once rather than by a scan of the level each round.
  const VoteKind between = level == 0 && hasContext ? VOTE_AGREED_COPIES : VOTE_COPIES;
  gboolean going = TRUE;
  for (guint round = 0; going && round < plan.iterations; round++) {
    for (guint pass = 0; going && pass < plan.passes; pass++) {
      going = searchField(work, &pair, pass,
                          step_key(level + MAX_PATCH_LEVELS * trial, round, pass), field, units);
    }
    if (going && round + 1 < plan.iterations)
      going = voteField(work, &pair, field, between, units) &&
              measured(work, run, level, field, occurrence, units);
  }
  return going;
}

// A new texture's layout is set at its coarsest level, from a field drawn at random; a draw can
// end with two pieces of a regular sample meeting out of phase, a seam that no later round
// moves. The coarsest level is small, so it is laid out from several draws, and the field with
// the lowest energy is kept (what more draws were measured to give is in the README).
constexpr guint NEW_TEXTURE_TRIALS = 8;

guint trials_of(const PatchPyramid *pyramid, guint level)
{
  return level + 1 == pyramid->levelCount && !has_known_cell(&pyramid->target[0])
             ? NEW_TEXTURE_TRIALS
             : 1;
}

// The sum of the distances of the active cells to their matches: what the rounds lower.
guint64 field_energy(const NNField *field)
{
  guint64 energy = 0;
  const gsize cells = (gsize)field->width * (gsize)field->height;
  for (gsize i = 0; i < cells; i++)
    if (field->active[i])
      energy += field->cells[i].distance;
  return energy;
}

// The most hole cells that a heal also fills at full scale alone. Its onion peel draws the
// candidates of a large hole on one worker, each cell building on the ones before it; beyond
// this many cells that costs more than the pyramid's whole run, for too little (README).
constexpr gsize FULL_SCALE_ALONE_CELLS = 1 << 13;

// Whether a heal also tries the fill at full scale alone: a hole with an edge to continue, not
// too large, in a pyramid of more than one level, from a source small enough for the onion peel
// to try every centre. The coarse levels find the large structure of a photo, but a line one
// pixel wide fades out of them, and the field they hand down can sit a pixel out of the edge's
// phase, which the rounds at full scale do not always undo. An onion peel at full scale keeps the
// phase of the edge; each run's energy says which fits its source better. A peel that only
// samples a large source (a whole layer) starts from poor matches, and its run, smoothed by the
// rounds, can still win on energy with a flat blot.
gboolean tries_full_scale_alone(const PatchPyramid *pyramid)
{
  if (pyramid->levelCount < 2 || !has_known_cell(&pyramid->target[0]))
    return FALSE;
  const TargetLevel *target = &pyramid->target[0];
  const gsize cells = (gsize)target->width * (gsize)target->height;
  gsize holes = 0;
  for (gsize i = 0; i < cells; i++)
    holes += target->role[i] == CELL_HOLE;
  return holes <= FULL_SCALE_ALONE_CELLS &&
         peelTriesEveryCentre(holes, pyramid->source[0].usableCount);
}

// One draw of the coarsest level, on a copy of the level's pixels of its own: the votes of its
// rounds write them.
struct Trial {
  PatchRun run;
  NNField field;
  gboolean going;
};

struct Trials {
  PatchWork *work;
  guint level;
  guint levelCount;
  Trial *trials;
};

// A trial's rounds follow one another on the worker that takes it: the coarsest level is small,
// and its steps, each spread over the workers, cost more in waking them than in their work.
void trial_task(guint index, void *data)
{
  const Trials *all = (const Trials *)data;
  Trial *trial = &all->trials[index];
  PatchWork alone = {nullptr, all->work->cancelFlag, all->work->progress};
  OccurrenceCost occurrence = {};
  OccurrenceCost *costs = has_known_cell(&trial->run.pyramid.target[0]) ? nullptr : &occurrence;
  trial->going =
      start_level(&alone, &trial->run, all->level, index, nullptr, &trial->field, costs) &&
      run_rounds(&alone, &trial->run, all->level, all->levelCount, index, &trial->field, costs);
  freeOccurrences(&occurrence);
}

// The trials of the coarsest level side by side, each on one worker: the field of the first with
// the lowest energy, and the level's pixels as the last left them, as when they ran one after
// another.
gboolean run_trials(PatchWork *work, const PatchRun *run, guint level, guint count, NNField *best)
{
  const TargetLevel *target = &run->pyramid.target[level];
  const gsize bytes = (gsize)target->width * (gsize)target->height * run->channels->count;
  Trial *trials = g_new0(Trial, count);
  for (guint k = 0; k < count; k++) {
    trials[k].run = *run;
    trials[k].run.pyramid.target[level].pixels = (guint8 *)g_memdup2(target->pixels, bytes);
  }
  const Trials all = {work, level, run->pyramid.levelCount, trials};
  gboolean going = runPatchTasks(work, count, trial_task, (void *)&all, 0);
  guint chosen = 0;
  for (guint k = 0; k < count; k++) {
    going = going && trials[k].going;
    if (field_energy(&trials[k].field) < field_energy(&trials[chosen].field))
      chosen = k;
  }
  if (going)
    memcpy(target->pixels, trials[count - 1].run.pyramid.target[level].pixels, bytes);
  std::swap(*best, trials[chosen].field);
  for (guint k = 0; k < count; k++) {
    freeField(&trials[k].field);
    g_free(trials[k].run.pyramid.target[level].pixels);
  }
  g_free(trials);
  return going;
}

// The levels from top down to full scale, top starting afresh: the field they end with. A new
// texture's source patches cost the more the more often the field takes them (patchOccurrence.h),
// so that a render shows its sample's variety; measured on the heals, the same cost changed
// neither grain nor coherence, but for one texture that it made smoother.
gboolean run_from(PatchWork *work, const PatchRun *run, guint top, NNField *out)
{
  const gboolean newTexture = !has_known_cell(&run->pyramid.target[0]);
  NNField coarser = {};
  gboolean going = TRUE;
  for (guint level = top + 1; going && level-- > 0;) {
    NNField field = {};
    const guint trials = top + 1 == run->pyramid.levelCount ? trials_of(&run->pyramid, level) : 1;
    if (trials > 1)
      going = run_trials(work, run, level, trials, &field);
    for (guint trial = 0; going && trials == 1 && trial < trials; trial++) {
      NNField tried;
      OccurrenceCost occurrence = {};
      OccurrenceCost *costs = newTexture ? &occurrence : nullptr;
      going = start_level(work, run, level, trial, coarser.cells != nullptr ? &coarser : nullptr,
                          &tried, costs) &&
              run_rounds(work, run, level, top + 1, trial, &tried, costs);
      freeOccurrences(&occurrence);
      if (field.cells == nullptr || field_energy(&tried) < field_energy(&field))
        std::swap(tried, field);
      freeField(&tried);
    }
    freeField(&coarser);
    coarser = field;
  }
  *out = coarser;
  return going;
}

gboolean finish(PatchWork *work, PatchRun *run, const NNField *field)
{
  const PatchPair pair = {&run->pyramid.target[0], &run->pyramid.source[0], run->channels, nullptr,
                          nullptr};
  return copyBestMatches(work, &pair, field, has_known_cell(pair.target), run->indices,
                         run->windows, run->targetMap, run->corpusMap, run->sources,
                         cells_of(pair.target));
}

} // namespace

guint64 patchRunUnits(const PatchPyramid *pyramid)
{
  guint64 units = 0;
  const guint64 fullScaleCells = cells_of(&pyramid->target[0]);
  const gboolean hasContext = has_known_cell(&pyramid->target[0]);
  const guint levels = pyramid->levelCount;
  for (guint level = 0; level < levels; level++)
    units += cells_of(&pyramid->target[level]) * trials_of(pyramid, level) *
             steps_of(plan_of(level, levels, hasContext, fullScaleCells),
                      sweeps_inwards(level, levels, &pyramid->target[level]), level == 0);
  // The full scale alone, its one level the coarsest; one final copy ends both runs.
  if (tries_full_scale_alone(pyramid))
    units += fullScaleCells * steps_of(plan_of(0, 1, TRUE, fullScaleCells), FALSE, FALSE);
  return units;
}

gboolean runPatchLevels(PatchWork *work, PatchRun *run)
{
  const guint levels = run->pyramid.levelCount;
  NNField best = {};
  gboolean going = run_from(work, run, levels - 1, &best);
  if (going && tries_full_scale_alone(&run->pyramid)) {
    // The copy reads only the field and the source, so the target's pixels may be the last
    // run's whichever field is kept. A tie keeps the pyramid's.
    NNField alone = {};
    going = run_from(work, run, 0, &alone);
    if (going && field_energy(&alone) < field_energy(&best))
      std::swap(alone, best);
    freeField(&alone);
  }
  if (going)
    going = finish(work, run, &best);
  freeField(&best);
  return going;
}
