// A job's PostScript: the document frame, each page set up so that page
// content is drawn in device pixels of the printable area (origin at its
// top left, y down, as GDI draws), PASSTHROUGH bytes as they come, and the
// GDI drawing in between as images that paint only what was drawn (level
// 3: an ImageType 4 image masked on white; level 2: one stencil per
// colour), so the order of both kinds of drawing holds.
#ifndef PLATFORM_PRINT_INTERNAL_PS_WRITER_H_
#define PLATFORM_PRINT_INTERNAL_PS_WRITER_H_

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/surface.h"
#include "platform/system/win_types.h"

namespace plat::print {

struct PsPage {
  double paper_w = 0, paper_h = 0;  // the sheet, portrait, in points
  bool landscape = false;           // the page turned +90 degrees on it
  double origin_x = 0,
         origin_y = 0;  // the printable area's top left, points from the page's bottom left
  int dpi_x = 300, dpi_y = 300;
};

// The job as its setup records it: the first page's sheet, and copies and
// duplex in the file's own terms.
struct PsJob {
  std::string title;  // UTF-8
  int copies = 1;
  bool collate = true;
  bool duplex = false, tumble = false;  // tumble: bound on the short edge
  double paper_w = 0, paper_h = 0;      // the first sheet, portrait, in points
  // A queue makes the copies and the duplex from the job's options: its
  // setup then asks the device for neither (the comments still say them),
  // or each copy would be printed again.
  bool to_queue = false;
};

class PsWriter {
 public:
  PsWriter(int level, std::function<bool(const void*, size_t)> sink);
  bool Begin(const PsJob& job);
  bool BeginPage(const PsPage& page);
  // The drawn part of the raster (white counts as not drawn) inside `box`.
  bool Image(const Surface& raster, const RECT& box);
  bool Raw(const void* data, size_t size);
  bool EndPage();
  bool End();
  uint64_t written() const { return written_; }
  int pages() const { return pages_; }

 private:
  bool Put(const std::string& text);
  int level_;
  std::function<bool(const void*, size_t)> sink_;
  uint64_t written_ = 0;
  bool after_raw_ = false;  // pass-through bytes went out last
  int pages_ = 0;
  double paper_w_ = 0, paper_h_ = 0;  // the sheet set up last
};

// The encoders the images use, shared with the tests.
std::string Ascii85(const std::string& data);
std::string RunLength(const std::string& data);

}  // namespace plat::print

#endif  // PLATFORM_PRINT_INTERNAL_PS_WRITER_H_
