// Large pixel copies shared between the calling thread and one helper
// thread, in bands of rows taken in turn.
#ifndef PLATFORM_GDI_INTERNAL_ROW_SPLIT_H_
#define PLATFORM_GDI_INTERNAL_ROW_SPLIT_H_

#include <functional>

namespace plat::gdi {

// Calls band(first_row, end_row) for bands covering [first, last) once
// each, on the calling thread and the helper thread, and returns when all
// have run. Bands run at the same time, so band must touch only its own
// rows and read nothing another band writes. The caller takes every band
// the helper has not begun: a helper that is slow to wake costs nothing but
// the wake-up. Rows below `min_rows` run on the caller alone.
void SplitRows(int first, int last, int min_rows, const std::function<void(int, int)>& band);

}  // namespace plat::gdi

#endif  // PLATFORM_GDI_INTERNAL_ROW_SPLIT_H_
