// The temporary files that saves of the settings and INI files write
// beside a file before renaming them over it.
#ifndef PLATFORM_SETTINGS_INTERNAL_STALE_TEMPORARIES_H_
#define PLATFORM_SETTINGS_INTERNAL_STALE_TEMPORARIES_H_

#include <string>

namespace plat {
namespace store_detail {

// Removes the temporary files "<path>.tmp-<pid>" of saves whose process
// died before renaming them; those of live processes stay. The caller holds
// the file's lock.
void RemoveStaleTemporaries(const std::string& path);

}  // namespace store_detail
}  // namespace plat

#endif  // PLATFORM_SETTINGS_INTERNAL_STALE_TEMPORARIES_H_
