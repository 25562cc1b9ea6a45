#ifndef BASE_KL_THREADPLACE_H_
#define BASE_KL_THREADPLACE_H_

#include <pthread.h>
#include <sched.h>

// Lets a thread the caller has just made run on any processor but the
// caller's, when it is allowed another. The kernel queues a new thread on
// the processor of the thread that made it, and a caller that goes on
// working keeps it waiting there until the caller blocks or the scheduler's
// next balancing tick moves it: 0.5 to 4 ms at start-up, where the caller is
// the main thread and the new thread's work is on its path. Asked for at
// once, the move happens before the thread first runs. The thread keeps the
// narrower set for its life, which also keeps it from taking the caller's
// processor back. False when nothing was changed (one processor allowed,
// the caller's processor unknown, or the request refused); the thread then
// starts as it would have.
inline bool KL_MoveOffCallersProcessor(pthread_t thread) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int cpu = sched_getcpu();
  if (cpu < 0 || cpu >= CPU_SETSIZE ||
      pthread_getaffinity_np(thread, sizeof allowed, &allowed) != 0)
    return false;
  if (CPU_COUNT(&allowed) < 2 || !CPU_ISSET(cpu, &allowed)) return false;
  CPU_CLR(cpu, &allowed);
  return pthread_setaffinity_np(thread, sizeof allowed, &allowed) == 0;
}

#endif  // BASE_KL_THREADPLACE_H_
