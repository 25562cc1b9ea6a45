// uiprobe's "respack": the program's built-in resource set, one line an
// entry in directory order, "entry ID TYPE SIZE" with the unpacked size and,
// for a PNG picture, "WxH" after it.
#ifndef BENCH_UIPROBE_RESPACK_H_
#define BENCH_UIPROBE_RESPACK_H_

// 0, or 4 when the set cannot be opened.
int UiProbe_PrintResourcePack();

#endif  // BENCH_UIPROBE_RESPACK_H_
