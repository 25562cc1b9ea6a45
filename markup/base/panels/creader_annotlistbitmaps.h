// The bitmaps the Comments lists lay themselves out in before they show.
// A list is made for every document and draws into a bitmap of its own
// window's size; a large bitmap is mapped afresh, and the list's first
// fill faults in every page of it. The bitmaps of lists that were closed
// or resized are kept here, a few at a time, for the next list of the
// same size: each layout fills the whole bitmap before it draws, so a kept
// one shows what a new one would.
#ifndef MARKUP_BASE_PANELS_CREADER_ANNOTLISTBITMAPS_H_
#define MARKUP_BASE_PANELS_CREADER_ANNOTLISTBITMAPS_H_

#include <deque>
#include <vector>

#include "platform/system/win_types.h"

class CReader_AnnotListBitmaps {
 public:
  CReader_AnnotListBitmaps() = default;
  ~CReader_AnnotListBitmaps();
  CReader_AnnotListBitmaps(const CReader_AnnotListBitmaps&) = delete;
  CReader_AnnotListBitmaps& operator=(const CReader_AnnotListBitmaps&) = delete;

  // A bitmap of `size` compatible with `dc`: one kept from a context of
  // the same kind and depth, else a new one. Null when none can be made.
  HBITMAP Take(HDC dc, SIZE size);
  // Takes back a bitmap from Take, selected into no context, to be kept
  // (beyond kKept, the oldest kept one is deleted). Any other bitmap is
  // deleted.
  void Give(HBITMAP bitmap);

  // A list is laid out with and without its scroll bar, so a list at one
  // height uses two widths; four cover a list that was resized (or a list
  // made after it for another document) going back to its last sizes, and
  // more would only hold memory.
  static constexpr size_t kKept = 4;

 private:
  // What a compatible bitmap depends on: the size, whether the context is
  // a memory one, and its depth (a memory context's is its bitmap's).
  struct Kind {
    SIZE size;
    bool memory;
    int bits;
    bool operator==(const Kind& other) const {
      return size.cx == other.size.cx && size.cy == other.size.cy && memory == other.memory &&
             bits == other.bits;
    }
  };
  struct Entry {
    HBITMAP bitmap;
    Kind kind;
  };
  std::deque<Entry> kept_;
  // Those handed out by Take, until they come back.
  std::vector<Entry> out_;
};

#endif  // MARKUP_BASE_PANELS_CREADER_ANNOTLISTBITMAPS_H_
