// The patch fill's workers for tests that run its steps one at a time.
#pragma once

#include "patchfill/patchWorkers.h"

// Workers and a work record for the steps a test runs; nothing cancels.
struct Workers {
  PatchProgress progress;
  int cancel = 0;
  PatchWork work;
  explicit Workers(guint threads)
  {
    initPatchProgress(&progress, 0, nullptr, nullptr);
    work = {startPatchPool(threads), &cancel, &progress};
  }
  ~Workers()
  {
    stopPatchPool(work.pool);
    clearPatchProgress(&progress);
  }
  Workers(const Workers &) = delete;
  Workers &operator=(const Workers &) = delete;
};
