// A job's PDF, streamed a page at a time: each page is the paper with the
// page raster as one Flate-compressed image over its printable area, cut
// to the box of its non-white pixels (a blank page has none). The only
// time in the file is the creation date the caller gives, so equal pages
// at an equal clock give equal bytes.
#ifndef PLATFORM_PRINT_INTERNAL_PDF_WRITER_H_
#define PLATFORM_PRINT_INTERNAL_PDF_WRITER_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/system/win_types.h"

namespace plat::print {

class PdfWriter {
 public:
  // The sink takes the bytes in order and answers false when it cannot.
  explicit PdfWriter(std::function<bool(const void*, size_t)> sink);

  bool Begin();
  // The paper in points; the raster placed at (x, y) (from the paper's
  // bottom left) with the size w x h, all in points. Gray pages (asked
  // for, or with only gray pixels) keep one channel.
  bool AddPage(double paper_w, double paper_h, const Surface& raster, double x, double y, double w,
               double h, bool gray);
  // Ends the file; copies and duplex go into the viewer preferences (the
  // duplex as DMDUP_* code), the title and the creation time (UTC) into
  // the document information.
  bool End(int copies, int duplex, const std::u16string& title, const SYSTEMTIME& created);
  uint64_t written() const { return written_; }
  // A length as the file writes it (4 decimals).
  static double Rounded(double v);
  int pages() const { return static_cast<int>(page_objects_.size()); }

 private:
  bool Put(const std::string& text);
  bool Object(int number, const std::string& body);

  std::function<bool(const void*, size_t)> sink_;
  uint64_t written_ = 0;
  std::vector<uint64_t> offsets_;  // by object number
  std::vector<int> page_objects_;
  int next_object_ = 3;
};

}  // namespace plat::print

#endif  // PLATFORM_PRINT_INTERNAL_PDF_WRITER_H_
