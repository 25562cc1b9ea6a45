// CReader_GlyphSet: the window-free half of the TrueType glyph viewer. It
// reads an embedded TrueType program (the table directory, 'maxp', 'head',
// 'loca' and 'glyf') and lays the simple glyphs out in a grid of 64 x 80
// pixel cells, each outline turned into cubic Bezier point lists inside a
// 50 x 50 box of its cell. Every read is bounded by the program's length.
#ifndef DIALOGS_CREADER_GLYPHSET_H_
#define DIALOGS_CREADER_GLYPHSET_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/system/win_types.h"

class CReader_GlyphSet {
 public:
  static constexpr int32_t kCellWidth = 64;
  static constexpr int32_t kCellHeight = 80;
  static constexpr int32_t kBoxSize = 50;
  static constexpr int32_t kBoxInset = 7;
  static constexpr int32_t kMaxContours = 100;
  static constexpr int32_t kMaxPoints = 100;

  enum class LoadResult {
    kOk,
    // The program does not begin with version 0x00010000: nothing is shown.
    kNotTrueType,
    // A table is missing or does not fit, 'maxp' is not version 1.0, or the
    // 'head' box has no width or no height: "Sorry, Fail to get the font!".
    kBadFont,
  };

  // One glyph placed in the grid. The outline is in unscrolled content
  // coordinates: per contour, a start point followed by triples (two
  // control points and an end point), as PolyBezier takes them.
  struct Glyph {
    uint32_t index = 0;        // the glyph index in the program
    uint32_t data_offset = 0;  // from the program's start; 0 for an empty glyph
    int32_t cell = 0;          // the grid cell it is drawn in
    int32_t point_count = 0;   // the program's points, before conversion
    std::vector<std::vector<POINT>> contours;
  };

  // Reads the tables and each glyph's data offset; the bytes are copied.
  // On failure the set stays empty.
  LoadResult Load(const uint8_t* data, size_t size);

  // Lays the glyphs out again for a view `width` pixels wide: columns are
  // width / 64, but at least one. Composite glyphs, glyphs of more than 100
  // contours or over the point budget, and glyphs whose data does not fit
  // are left out.
  void Layout(int32_t width);

  uint32_t GlyphCount() const { return glyph_count_; }
  int32_t Columns() const { return columns_; }
  // Cells in use (glyphs sharing data share a cell).
  int32_t CellCount() const { return cell_count_; }
  int32_t Rows() const { return (cell_count_ + columns_ - 1) / columns_; }
  // Borrowed: valid until the next Layout or Load.
  const std::vector<Glyph>& Glyphs() const { return glyphs_; }
  std::vector<Glyph>& Glyphs() { return glyphs_; }
  // The head box.
  int16_t XMin() const { return x_min_; }
  int16_t YMin() const { return y_min_; }
  int16_t XMax() const { return x_max_; }
  int16_t YMax() const { return y_max_; }

  // The label typed for a glyph index (0 when none); labels outlive a new
  // layout.
  char16_t Label(uint32_t index) const;
  void SetLabel(uint32_t index, char16_t label);
  // The glyph drawn last in a cell (the one shown on top), or null.
  // Borrowed as Glyphs().
  const Glyph* GlyphInCell(int32_t cell) const;

  // The top-left corner of a cell in content coordinates.
  POINT CellOrigin(int32_t cell) const;
  // The label table: four bytes per laid-out glyph (byte 0 the low byte of
  // the glyph index, byte 2 the low byte of its label, bytes 1 and 3 zero).
  std::vector<uint8_t> LabelTable() const;

 private:
  bool ReadGlyph(uint32_t index, Glyph* glyph) const;

  std::vector<uint8_t> program_;
  uint32_t glyph_count_ = 0;
  uint32_t glyf_offset_ = 0;
  uint32_t glyf_length_ = 0;
  // Per glyph, the offset of its data and its length (from 'loca'); a
  // glyph whose entry does not fit has length UINT32_MAX.
  std::vector<uint32_t> offsets_;
  std::vector<uint32_t> lengths_;
  int16_t x_min_ = 0;
  int16_t y_min_ = 0;
  int16_t x_max_ = 0;
  int16_t y_max_ = 0;
  int32_t columns_ = 1;
  int32_t cell_count_ = 0;
  std::vector<Glyph> glyphs_;
  std::vector<char16_t> labels_;
};

#endif  // DIALOGS_CREADER_GLYPHSET_H_
