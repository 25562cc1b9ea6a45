// uiprobe's e-book commands, on the EPUB module's current book:
//
//   book                  book "PATH" kind K pages N current C first F
//                         zoom Z zoomkind K mode M rotation R cover 0|1
//                         reversed 0|1 fullscreen 0|1 scroll X Y
//                         (exit 4 without a current book)
//   book cover BOOK IMAGE "cover: R", the module service's cover of BOOK
//                         written to IMAGE
//   bookthumbs            the active book frame's thumbnail window:
//                         "bookthumbs zoom Z focus F current C selection
//                         I,J,...", then "thumb N: L T R B "LABEL" STATE"
//                         per thumbnail in view and "box: L T R B" (or
//                         "box: none"), main-window points
//   bookthumbs render STEP
//                         every thumbnail rendered to completion, scrolling
//                         down the panel, the clock advanced by STEP ms
//                         while the window renders: "bookthumbs render
//                         pages N rendered M advances A"
//   booktoc               the bookmark tree, one line an item: "item DEPTH
//                         "TITLE" open|closed|leaf" with " current",
//                         " selected", then " L T R B" while it shows
//                         (no active book frame or no panel: exit 4)
//
// Exit code 4 without the module, 2 for bad arguments.
#ifndef BENCH_UIPROBE_BOOK_H_
#define BENCH_UIPROBE_BOOK_H_

#include <string>
#include <vector>

class CReader_App;
namespace plat::test {
class UiSession;
}

bool UiProbe_IsBookCommand(const std::string& word);
// False when cmd is not "book"; *rc gets the exit code.
bool UiProbe_BookCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                         CReader_App* app, plat::test::UiSession& ui, int* rc);

#endif  // BENCH_UIPROBE_BOOK_H_
