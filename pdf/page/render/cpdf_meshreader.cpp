#include "pdf/page/render/cpdf_meshreader.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/functions/cpdf_function.h"
#include "pdf/page/render/pdf_shadingpainters.h"

namespace mesh_reader {

bool ValidWidth(KL_INT32 bits) { return bits >= 1 && bits <= 32; }

KL_UINT32 MaxOf(KL_UINT32 bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

}  // namespace mesh_reader

CPDF_MeshReader::CPDF_MeshReader() = default;
CPDF_MeshReader::~CPDF_MeshReader() = default;

bool CPDF_MeshReader::Load(const CPDF_Stream* stream, KL_INT32 shading_type,
                           const CPDF_Function* const* functions, KL_UINT32 function_count,
                           const CPDF_ColorSpace* color_space) {
  const CPDF_Dictionary* dict = stream ? stream->GetDict() : nullptr;
  if (!dict || !color_space) return false;
  const KL_INT32 coordinate_bits = dict->GetInteger("BitsPerCoordinate");
  const KL_INT32 component_bits = dict->GetInteger("BitsPerComponent");
  const KL_INT32 flag_bits = dict->GetInteger("BitsPerFlag");
  // Wider fields would overflow the maximum and ask the bit reader for
  // more than 32 bits at once.
  if (!mesh_reader::ValidWidth(coordinate_bits) || !mesh_reader::ValidWidth(component_bits))
    return false;
  if (shading_type != 5 && !mesh_reader::ValidWidth(flag_bits)) return false;
  if (color_space->CountComponents() > kMaxComponents) return false;
  bits_per_coordinate_ = static_cast<KL_UINT32>(coordinate_bits);
  bits_per_component_ = static_cast<KL_UINT32>(component_bits);
  bits_per_flag_ = shading_type == 5 ? 0 : static_cast<KL_UINT32>(flag_bits);
  functions_ = functions;
  function_count_ = function_count;
  color_space_ = color_space;
  // A shading without Function still has one empty slot; only functions
  // that loaded make the colour a single parametric value.
  bool any_function = false;
  for (KL_UINT32 i = 0; i < function_count; ++i) any_function = any_function || functions[i];
  component_count_ = any_function ? 1 : static_cast<KL_UINT32>(color_space->CountComponents());
  coordinate_max_ = mesh_reader::MaxOf(bits_per_coordinate_);
  component_max_ = mesh_reader::MaxOf(bits_per_component_);
  const CPDF_Array* decode = dict->GetArray("Decode");
  if (!decode || decode->GetCount() != static_cast<KL_INT32>(4 + 2 * component_count_))
    return false;
  xmin_ = decode->GetNumber(0);
  xmax_ = decode->GetNumber(1);
  ymin_ = decode->GetNumber(2);
  ymax_ = decode->GetNumber(3);
  for (KL_UINT32 i = 0; i < component_count_; ++i) {
    component_min_[i] = decode->GetNumber(static_cast<KL_INT32>(4 + 2 * i));
    component_range_max_[i] = decode->GetNumber(static_cast<KL_INT32>(5 + 2 * i));
  }
  if (!data_.Load(stream)) return false;
  bits_.Init(data_.GetData(), data_.GetSize());
  exhausted_ = false;
  return true;
}

bool CPDF_MeshReader::IsEnd() const { return exhausted_ || bits_.GetPos() >= bits_.GetBitSize(); }

KL_UINT64 CPDF_MeshReader::GetRemainingBits() const {
  if (IsEnd()) return 0;
  return bits_.GetBitSize() - bits_.GetPos();
}

KL_UINT32 CPDF_MeshReader::ReadBits(KL_UINT32 n) {
  if (n == 0) return 0;
  const KL_UINT64 left = GetRemainingBits();
  if (left >= n) return bits_.GetBits(n);
  // The bit stream refuses a read past its end without moving; the mesh
  // reads what is there, then zeros, and ends.
  KL_UINT32 value = 0;
  if (left > 0) value = bits_.GetBits(static_cast<KL_UINT32>(left)) << (n - left);
  exhausted_ = true;
  return value;
}

KL_UINT32 CPDF_MeshReader::ReadFlag() { return ReadBits(bits_per_flag_) & 3; }

void CPDF_MeshReader::ReadCoords(KL_FLOAT& x, KL_FLOAT& y) {
  const double vx = ReadBits(bits_per_coordinate_);
  const double vy = ReadBits(bits_per_coordinate_);
  x = static_cast<KL_FLOAT>(xmin_ + vx * (static_cast<double>(xmax_) - xmin_) / coordinate_max_);
  y = static_cast<KL_FLOAT>(ymin_ + vy * (static_cast<double>(ymax_) - ymin_) / coordinate_max_);
}

void CPDF_MeshReader::ReadColor(KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b) {
  KL_FLOAT values[kMaxComponents] = {};
  for (KL_UINT32 i = 0; i < component_count_; ++i) {
    const double v = ReadBits(bits_per_component_);
    values[i] = static_cast<KL_FLOAT>(
        component_min_[i] +
        v * (static_cast<double>(component_range_max_[i]) - component_min_[i]) / component_max_);
  }
  PDF_EvaluateShadingColor(values, static_cast<KL_INT32>(component_count_), functions_,
                           static_cast<KL_INT32>(function_count_), color_space_, r, g, b);
}

void CPDF_MeshReader::SkipColors(KL_INT32 count) {
  for (KL_INT32 c = 0; c < count; ++c) {
    for (KL_UINT32 i = 0; i < component_count_; ++i) ReadBits(bits_per_component_);
  }
}

KL_UINT32 CPDF_MeshReader::ReadVertex(PDF_MeshVertex& vertex, const CKL_Matrix& matrix) {
  const KL_UINT32 flag = ReadFlag();
  ReadCoords(vertex.x, vertex.y);
  matrix.TransformPoint(vertex.x, vertex.y);
  ReadColor(vertex.r, vertex.g, vertex.b);
  bits_.ByteAlign();
  return flag;
}

bool CPDF_MeshReader::ReadVertexRow(PDF_MeshVertex* vertices, KL_INT32 count,
                                    const CKL_Matrix& matrix) {
  for (KL_INT32 i = 0; i < count; ++i) {
    if (IsEnd()) return false;
    ReadCoords(vertices[i].x, vertices[i].y);
    matrix.TransformPoint(vertices[i].x, vertices[i].y);
    ReadColor(vertices[i].r, vertices[i].g, vertices[i].b);
    bits_.ByteAlign();
  }
  return true;
}
