// Ctrl-C and termination requests turned into the engine's cancel flag.
#include <atomic>
#include <csignal>

#include "interrupt.h"

// A signal handler can reach nothing but file-level state. Both cells are written only
// through lock-free atomics, which are safe in a handler, and read the same way here; the
// engine's workers read the flag while a handler on any thread may set it.
static int cancelFlag;
static int caughtSignal;

static_assert(std::atomic_ref<int>::is_always_lock_free);

static void on_signal(int signal_number)
{
  int none = 0;
  std::atomic_ref<int>(caughtSignal).compare_exchange_strong(none, signal_number);
  std::atomic_ref<int>(cancelFlag).store(1);
}

void install_interrupt_handlers()
{
  struct sigaction action = {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

int *interrupt_cancel_flag()
{
  return &cancelFlag;
}

int interrupt_signal()
{
  return std::atomic_ref<int>(caughtSignal).load();
}
