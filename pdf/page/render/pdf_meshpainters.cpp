// The mesh painters of shading types 4 to 7 and the bounds of a mesh.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/render/cpdf_meshreader.h"
#include "pdf/page/render/cpdf_patchfiller.h"
#include "pdf/page/render/pdf_shadingpainters.h"

namespace mesh_painters {

const CPDF_Stream* AsMeshStream(const CPDF_Object* shading) {
  return shading ? shading->AsStream() : nullptr;
}

constexpr double kMaxPatchExtent = 1 << 24;

bool Finite(const PDF_MeshVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// One crossing of a triangle row with an edge.
struct Crossing {
  double x;
  double r, g, b;
};

}  // namespace mesh_painters

void PDF_FillGouraudTriangle(CKL_Bitmap* bitmap, KL_INT32 alpha, const PDF_MeshVertex* triangle) {
  using mesh_painters::Crossing;
  if (!bitmap || !bitmap->GetBuffer() || bitmap->GetBPP() != 32) return;
  for (int i = 0; i < 3; ++i) {
    if (!mesh_painters::Finite(triangle[i])) return;
  }
  double ymin = triangle[0].y, ymax = triangle[0].y;
  for (int i = 1; i < 3; ++i) {
    ymin = std::min<double>(ymin, triangle[i].y);
    ymax = std::max<double>(ymax, triangle[i].y);
  }
  if (ymin == ymax) return;
  // Rows are held to the bitmap in floating point before they become
  // integers.
  const double first_row = std::max(std::floor(ymin), 0.0);
  const double last_row = std::min(std::ceil(ymax), static_cast<double>(bitmap->GetHeight() - 1));
  if (first_row > last_row) return;
  const double width = bitmap->GetWidth();
  for (KL_INT32 y = static_cast<KL_INT32>(first_row); y <= static_cast<KL_INT32>(last_row); ++y) {
    Crossing crossings[3];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
      const PDF_MeshVertex& v1 = triangle[i];
      const PDF_MeshVertex& v2 = triangle[(i + 1) % 3];
      if (v1.y == v2.y) continue;
      const double low = std::min(v1.y, v2.y), high = std::max(v1.y, v2.y);
      if (y < low || y > high) continue;
      const double t = (y - static_cast<double>(v1.y)) / (static_cast<double>(v2.y) - v1.y);
      crossings[count].x = v1.x + t * (static_cast<double>(v2.x) - v1.x);
      crossings[count].r = v1.r + t * (static_cast<double>(v2.r) - v1.r);
      crossings[count].g = v1.g + t * (static_cast<double>(v2.g) - v1.g);
      crossings[count].b = v1.b + t * (static_cast<double>(v2.b) - v1.b);
      ++count;
    }
    // A row through the middle vertex meets both of its edges there and the
    // opposite edge elsewhere: the row runs between the outermost crossings.
    if (count < 2) continue;
    const Crossing* start = &crossings[0];
    const Crossing* end = &crossings[0];
    for (int i = 1; i < count; ++i) {
      if (crossings[i].x < start->x) start = &crossings[i];
      if (crossings[i].x > end->x) end = &crossings[i];
    }
    const double min_x = std::floor(start->x);
    const double max_x = std::ceil(end->x);
    const double first_col = std::max(min_x, 0.0);
    const double end_col = std::min(max_x, width);
    if (!(first_col < end_col)) continue;
    const double span = max_x - min_x;
    const double step_r = (end->r - start->r) / span;
    const double step_g = (end->g - start->g) / span;
    const double step_b = (end->b - start->b) / span;
    double r = start->r + (first_col - min_x) * step_r;
    double g = start->g + (first_col - min_x) * step_g;
    double b = start->b + (first_col - min_x) * step_b;
    KL_UINT32* pixels = reinterpret_cast<KL_UINT32*>(bitmap->GetBuffer() +
                                                     static_cast<size_t>(y) * bitmap->GetPitch());
    const KL_INT32 stop = static_cast<KL_INT32>(end_col);
    for (KL_INT32 x = static_cast<KL_INT32>(first_col); x < stop; ++x) {
      r += step_r;
      g += step_g;
      b += step_b;
      pixels[x] = PDF_ShadingArgb(alpha, static_cast<KL_FLOAT>(r), static_cast<KL_FLOAT>(g),
                                  static_cast<KL_FLOAT>(b), false);
    }
  }
}

void PDF_DrawFreeFormMesh(CKL_Bitmap* bitmap, const CKL_Matrix& matrix, const CPDF_Object* shading,
                          const CPDF_Function* const* functions, KL_INT32 function_count,
                          const CPDF_ColorSpace* color_space, KL_INT32 alpha) {
  CPDF_MeshReader reader;
  if (!reader.Load(mesh_painters::AsMeshStream(shading), 4, functions,
                   static_cast<KL_UINT32>(function_count), color_space))
    return;
  // A flag other than 0 before the first triangle reuses these zero
  // vertices.
  PDF_MeshVertex triangle[3];
  while (!reader.IsEnd()) {
    PDF_MeshVertex vertex;
    const KL_UINT32 flag = reader.ReadVertex(vertex, matrix);
    if (flag == 0) {
      triangle[0] = vertex;
      reader.ReadVertex(triangle[1], matrix);
      reader.ReadVertex(triangle[2], matrix);
    } else if (flag == 1) {
      triangle[0] = triangle[1];
      triangle[1] = triangle[2];
      triangle[2] = vertex;
    } else {
      triangle[1] = triangle[2];
      triangle[2] = vertex;
    }
    // A triangle cut off by the end of the data has made-up corners.
    if (reader.RanOut()) break;
    PDF_FillGouraudTriangle(bitmap, alpha, triangle);
  }
}

void PDF_DrawLatticeMesh(CKL_Bitmap* bitmap, const CKL_Matrix& matrix, const CPDF_Object* shading,
                         const CPDF_Function* const* functions, KL_INT32 function_count,
                         const CPDF_ColorSpace* color_space, KL_INT32 alpha) {
  const CPDF_Stream* stream = mesh_painters::AsMeshStream(shading);
  if (!stream || !stream->GetDict()) return;
  const KL_INT32 per_row = stream->GetDict()->GetInteger("VerticesPerRow");
  if (per_row < 2) return;
  CPDF_MeshReader reader;
  if (!reader.Load(stream, 5, functions, static_cast<KL_UINT32>(function_count), color_space))
    return;
  // A row must fit in the data before its buffers are made: the count is
  // the file's word.
  const KL_UINT64 vertex_bits =
      2ull * reader.GetBitsPerCoordinate() +
      static_cast<KL_UINT64>(reader.GetComponentCount()) * reader.GetBitsPerComponent();
  const KL_UINT64 vertex_bytes = (vertex_bits + 7) / 8;
  if (static_cast<KL_UINT64>(per_row) * vertex_bytes * 8 > reader.GetRemainingBits()) return;
  std::unique_ptr<PDF_MeshVertex[]> previous(new (std::nothrow) PDF_MeshVertex[per_row]);
  std::unique_ptr<PDF_MeshVertex[]> current(new (std::nothrow) PDF_MeshVertex[per_row]);
  if (!previous || !current) return;
  if (!reader.ReadVertexRow(previous.get(), per_row, matrix)) return;
  while (reader.ReadVertexRow(current.get(), per_row, matrix)) {
    PDF_MeshVertex triangle[3];
    for (KL_INT32 i = 0; i + 1 < per_row; ++i) {
      triangle[0] = previous[i + 1];
      triangle[1] = current[i];
      triangle[2] = previous[i];
      PDF_FillGouraudTriangle(bitmap, alpha, triangle);
      triangle[2] = current[i + 1];
      PDF_FillGouraudTriangle(bitmap, alpha, triangle);
    }
    std::swap(previous, current);
  }
}

void PDF_DrawPatchMesh(bool tensor, CKL_Bitmap* bitmap, const CKL_Matrix& matrix,
                       const CPDF_Object* shading, const CPDF_Function* const* functions,
                       KL_INT32 function_count, const CPDF_ColorSpace* color_space,
                       KL_INT32 alpha) {
  if (!bitmap || !bitmap->GetBuffer()) return;
  CKL_BitmapDevice device;
  if (!device.Attach(bitmap, 0, false, nullptr, false)) return;
  CPDF_PatchFiller filler(&device, alpha);
  CPDF_MeshReader reader;
  if (!reader.Load(mesh_painters::AsMeshStream(shading), tensor ? 7 : 6, functions,
                   static_cast<KL_UINT32>(function_count), color_space))
    return;
  const int point_count = tensor ? 16 : 12;
  KL_FLOAT xs[16] = {}, ys[16] = {};
  KL_INT32 colors[4][3] = {};
  const double width = bitmap->GetWidth(), height = bitmap->GetHeight();
  while (!reader.IsEnd()) {
    const KL_UINT32 flag = reader.ReadFlag();
    int first_point = 0;
    int first_color = 0;
    if (flag != 0) {
      KL_FLOAT old_x[12], old_y[12];
      std::copy(xs, xs + 12, old_x);
      std::copy(ys, ys + 12, old_y);
      for (int i = 0; i < 4; ++i) {
        xs[i] = old_x[(3 * flag + i) % 12];
        ys[i] = old_y[(3 * flag + i) % 12];
      }
      KL_INT32 c0[3], c1[3];
      std::copy(colors[flag], colors[flag] + 3, c0);
      std::copy(colors[(flag + 1) % 4], colors[(flag + 1) % 4] + 3, c1);
      std::copy(c0, c0 + 3, colors[0]);
      std::copy(c1, c1 + 3, colors[1]);
      first_point = 4;
      first_color = 2;
    }
    for (int i = first_point; i < point_count; ++i) {
      reader.ReadCoords(xs[i], ys[i]);
      matrix.TransformPoint(xs[i], ys[i]);
    }
    double left = xs[0], right = xs[0], bottom = ys[0], top = ys[0];
    bool finite = true;
    for (int i = 0; i < point_count; ++i) {
      if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) finite = false;
      left = std::min<double>(left, xs[i]);
      right = std::max<double>(right, xs[i]);
      bottom = std::min<double>(bottom, ys[i]);
      top = std::max<double>(top, ys[i]);
    }
    // Patches wider or higher than kMaxPatchExtent pixels come only from
    // absurd Decode ranges or matrices; they are stepped over like those
    // with points that are not finite.
    const bool sane = right - left <= mesh_painters::kMaxPatchExtent &&
                      top - bottom <= mesh_painters::kMaxPatchExtent;
    if (!finite || !sane || !(right > 0 && left < width && top > 0 && bottom < height)) {
      reader.SkipColors(4 - first_color);
      continue;
    }
    for (int i = first_color; i < 4; ++i) {
      KL_FLOAT r = 0, g = 0, b = 0;
      reader.ReadColor(r, g, b);
      colors[i][0] = static_cast<KL_INT32>(PDF_ShadingChannel(r, false));
      colors[i][1] = static_cast<KL_INT32>(PDF_ShadingChannel(g, false));
      colors[i][2] = static_cast<KL_INT32>(PDF_ShadingChannel(b, false));
    }
    // A patch cut off by the end of the data has made-up points or colours.
    if (reader.RanOut()) break;
    for (int i = 0; i < 4; ++i) std::copy(colors[i], colors[i] + 3, filler.colors_[i]);
    static constexpr int kC1[4] = {0, 11, 10, 9};
    static constexpr int kC2[4] = {3, 4, 5, 6};
    static constexpr int kD1[4] = {0, 1, 2, 3};
    static constexpr int kD2[4] = {9, 8, 7, 6};
    filler.Draw(
        CPDF_CubicCurve2D::FromPoints(xs, ys, kC1), CPDF_CubicCurve2D::FromPoints(xs, ys, kC2),
        CPDF_CubicCurve2D::FromPoints(xs, ys, kD1), CPDF_CubicCurve2D::FromPoints(xs, ys, kD2));
  }
}

CKL_FloatRect PDF_GetMeshBBox(const CPDF_Object* shading, KL_INT32 shading_type,
                              const CKL_Matrix& matrix, const CPDF_Function* const* functions,
                              KL_INT32 function_count, const CPDF_ColorSpace* color_space) {
  CKL_FloatRect box;
  if (shading_type < 4 || shading_type > 7) return box;
  CPDF_MeshReader reader;
  if (!reader.Load(mesh_painters::AsMeshStream(shading), shading_type, functions,
                   static_cast<KL_UINT32>(function_count), color_space))
    return box;
  static constexpr int kPoints[4] = {1, 1, 12, 16};
  static constexpr int kColors[4] = {1, 1, 4, 4};
  const int type_index = shading_type - 4;
  bool first = true;
  while (!reader.IsEnd()) {
    int points = kPoints[type_index];
    int colors = kColors[type_index];
    if (shading_type != 5) {
      const KL_UINT32 flag = reader.ReadFlag();
      if (shading_type >= 6 && flag != 0) {
        points -= 4;
        colors -= 2;
      }
    }
    for (int i = 0; i < points; ++i) {
      KL_FLOAT x = 0, y = 0;
      reader.ReadCoords(x, y);
      // Points that are not finite are never painted.
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      if (first) {
        box = CKL_FloatRect(x, x, y, y);
        first = false;
      } else {
        box.UpdateRect(x, y);
      }
    }
    reader.SkipColors(colors);
    if (shading_type <= 5) reader.ByteAlign();
  }
  box.Transform(matrix);
  return box;
}
