#pragma once

// The processor cores this process may run on: the machine's, or fewer when it is held to fewer
// (taskset, a container's CPU set). At least 1. Any thread.
int usableCores();
