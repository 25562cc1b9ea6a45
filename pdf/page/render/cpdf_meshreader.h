// The reader of mesh shading data (types 4 to 7): vertices packed bit by
// bit in the shading stream, each an optional flag, two coordinates mapped
// from their Decode ranges and a colour of one parametric value (with
// functions) or of the colour space's components.
#ifndef PDF_PAGE_RENDER_CPDF_MESHREADER_H_
#define PDF_PAGE_RENDER_CPDF_MESHREADER_H_

#include "base/ckl_bitstream.h"
#include "base/ckl_matrix.h"
#include "base/kl_types.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/fwd.h"

class CPDF_ColorSpace;
class CPDF_Function;

// A mesh point in device space with its colour (0..1 after conversion to
// RGB).
struct PDF_MeshVertex {
  KL_FLOAT x = 0;
  KL_FLOAT y = 0;
  KL_FLOAT r = 0;
  KL_FLOAT g = 0;
  KL_FLOAT b = 0;
};

class CPDF_MeshReader {
 public:
  // Room for this many colour components (and so colour spaces of at most
  // this many components are read).
  static constexpr KL_INT32 kMaxComponents = 8;

  CPDF_MeshReader();
  ~CPDF_MeshReader();
  CPDF_MeshReader(const CPDF_MeshReader&) = delete;
  CPDF_MeshReader& operator=(const CPDF_MeshReader&) = delete;

  // Decodes the stream and reads its bit widths and Decode ranges.
  // Borrowed: functions and the colour space must outlive the reader.
  // False when stream is null or does not decode, a coordinate or component
  // width is outside 1..32, the flag width of types 4, 6 and 7 is outside
  // 1..32, there is no colour space or it has more than kMaxComponents
  // components, or Decode is not an array of 4 + 2 x the component count
  // (1 with a function that loaded) numbers.
  [[nodiscard]] bool Load(const CPDF_Stream* stream, KL_INT32 shading_type,
                          const CPDF_Function* const* functions, KL_UINT32 function_count,
                          const CPDF_ColorSpace* color_space);

  // True once every bit is read or a read ran past the end.
  bool IsEnd() const;
  // True once a read ran past the end: the element being read is cut off.
  bool RanOut() const { return exhausted_; }
  // The next flag, low 2 bits.
  KL_UINT32 ReadFlag();
  void ReadCoords(KL_FLOAT& x, KL_FLOAT& y);
  void ReadColor(KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b);
  // Flag, coordinates through matrix, colour, then the next byte boundary.
  KL_UINT32 ReadVertex(PDF_MeshVertex& vertex, const CKL_Matrix& matrix);
  // count vertices without flags, each ending at a byte boundary; false
  // when the data ends before one of them.
  bool ReadVertexRow(PDF_MeshVertex* vertices, KL_INT32 count, const CKL_Matrix& matrix);
  // Steps over count colours.
  void SkipColors(KL_INT32 count);
  void ByteAlign() { bits_.ByteAlign(); }

  KL_UINT32 GetComponentCount() const { return component_count_; }
  KL_UINT32 GetBitsPerCoordinate() const { return bits_per_coordinate_; }
  KL_UINT32 GetBitsPerComponent() const { return bits_per_component_; }
  // Bits left to read.
  KL_UINT64 GetRemainingBits() const;

 private:
  // The next n bits; past the end the missing bits read as 0 and the
  // reader ends.
  KL_UINT32 ReadBits(KL_UINT32 n);

  CPDF_StreamAccessor data_;
  CKL_BitStream bits_;
  bool exhausted_ = false;
  const CPDF_Function* const* functions_ = nullptr;
  KL_UINT32 function_count_ = 0;
  const CPDF_ColorSpace* color_space_ = nullptr;
  KL_UINT32 bits_per_coordinate_ = 0;
  KL_UINT32 bits_per_component_ = 0;
  KL_UINT32 bits_per_flag_ = 0;
  KL_UINT32 component_count_ = 0;
  KL_UINT32 coordinate_max_ = 0;
  KL_UINT32 component_max_ = 0;
  KL_FLOAT xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0;
  KL_FLOAT component_min_[kMaxComponents] = {};
  KL_FLOAT component_range_max_[kMaxComponents] = {};
};

#endif  // PDF_PAGE_RENDER_CPDF_MESHREADER_H_
