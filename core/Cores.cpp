/*
 * Takes the smaller of the hardware thread count and the affinity set's CPU count, never under 1.
 */
#include "Cores.h"

#include <algorithm>
#include <sched.h>
#include <thread>

int usableCores() {
    int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        cores = std::min(cores, std::max(1, CPU_COUNT(&allowed)));
    return cores;
}
