// uiprobe's e-book commands, on the EPUB module's current book:
//
//   book                  book "PATH" kind K pages N current C first F
//                         zoom Z zoomkind K mode M rotation R cover 0|1
//                         reversed 0|1 fullscreen 0|1 scroll X Y
//                         (exit 4 without a current book)
//   book cover BOOK IMAGE "cover: R", the module service's cover of BOOK
//                         written to IMAGE
//
// Exit code 4 without the module, 2 for bad arguments.
#ifndef BENCH_UIPROBE_BOOK_H_
#define BENCH_UIPROBE_BOOK_H_

#include <string>
#include <vector>

class CReader_App;

bool UiProbe_IsBookCommand(const std::string& word);
// False when cmd is not "book"; *rc gets the exit code.
bool UiProbe_BookCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                         CReader_App* app, int* rc);

#endif  // BENCH_UIPROBE_BOOK_H_
