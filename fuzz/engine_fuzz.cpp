// The libFuzzer entry of the engine: every input is one engine call whose promises are
// checked; a broken promise aborts, so libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engineFuzzCase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  std::string why;
  if (!enginefuzz::run_case(data, size, &why)) {
    fprintf(stderr, "engine_fuzz: %s\n", why.c_str());
    abort();
  }
  return 0;
}
