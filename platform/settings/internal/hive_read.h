// How a settings file's bytes are read, so that the tests can make a read
// fail part way through, as a failing disk does.
#ifndef PLATFORM_SETTINGS_INTERNAL_HIVE_READ_H_
#define PLATFORM_SETTINGS_INTERNAL_HIVE_READ_H_

#include <sys/types.h>

#include <cstddef>

namespace plat {

// read(2)'s contract: bytes read, 0 at the end, -1 with errno set.
using HiveReadProc = ssize_t (*)(int fd, void* buffer, size_t size);
// Replaces read(2) for every settings file read from now on; null restores
// it. Not thread-safe: set it while no store reads.
void SetHiveReadForTesting(HiveReadProc proc);

}  // namespace plat

#endif  // PLATFORM_SETTINGS_INTERNAL_HIVE_READ_H_
