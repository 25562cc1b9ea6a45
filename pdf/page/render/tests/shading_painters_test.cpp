// The shading painters on small synthetic buffers: the axial and radial
// table lookups, function-based domains, channel clamping, Gouraud rows,
// free-form flags, lattices, patches, the mesh reader and mesh bounds.
#include "pdf/page/render/pdf_shadingpainters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/functions/cpdf_function.h"
#include "pdf/page/render/cpdf_meshreader.h"
#include "pdf/page/render/cpdf_patchfiller.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace shading_painters_alloc {

// While counting, the largest block asked of operator new on this thread.
// Blocks over 1 GiB are then refused, so that a size taken from a hostile
// file fails at once instead of being made and filled.
thread_local bool g_counting = false;
thread_local std::size_t g_largest = 0;
constexpr std::size_t kRefusedOver = std::size_t{1} << 30;

void* Allocate(std::size_t size) noexcept {
  if (g_counting) {
    g_largest = std::max(g_largest, size);
    if (size > kRefusedOver) return nullptr;
  }
  return std::malloc(size ? size : 1);
}

// Counts the blocks asked for inside its scope.
class LargestBlock {
 public:
  LargestBlock() {
    g_largest = 0;
    g_counting = true;
  }
  ~LargestBlock() { g_counting = false; }
  LargestBlock(const LargestBlock&) = delete;
  LargestBlock& operator=(const LargestBlock&) = delete;
  std::size_t size() const { return g_largest; }
};

}  // namespace shading_painters_alloc

void* operator new(std::size_t size) {
  if (void* memory = shading_painters_alloc::Allocate(size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* memory = shading_painters_alloc::Allocate(size)) return memory;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return shading_painters_alloc::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return shading_painters_alloc::Allocate(size);
}
// Every form above takes its block from malloc.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using render_test::LoadedPage;
using render_test::OnePage;
using render_test::Stream;

constexpr KL_UINT32 kMarker = 0x12345678;
const std::string kGrayRamp = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>";

class ShadingPaintersTest : public render_test::RenderSuite {};

// A document whose objects 5 on are the given bodies.
struct Objects {
  explicit Objects(const std::vector<std::string>& bodies) : page(OnePage("", "<< >>", bodies)) {}
  const CPDF_Object* Get(KL_UINT32 number) {
    return page.document()->GetObjectTable()->GetObject(number);
  }
  const CPDF_Dictionary* Dict(KL_UINT32 number) { return Get(number)->GetDict(); }
  LoadedPage page;
};

// An ARGB bitmap of the size cleared to the marker.
std::unique_ptr<CKL_Bitmap> Buffer(int width, int height) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(width, height, KL_DIB_Argb));
  bitmap->Clear(kMarker);
  return bitmap;
}

KL_UINT32 Pixel(const CKL_Bitmap& bitmap, int x, int y) {
  return reinterpret_cast<const KL_UINT32*>(bitmap.GetScanline(y))[x];
}

CPDF_ColorSpace* Rgb() { return CPDF_ColorSpace::LoadByName("DeviceRGB"); }

// Bytes of big-endian values of the given widths in bits (multiples of 8).
std::string Pack(const std::vector<std::pair<int, KL_UINT64>>& fields) {
  std::string out;
  for (const auto& [bits, value] : fields) {
    for (int shift = bits - 8; shift >= 0; shift -= 8)
      out += static_cast<char>((value >> shift) & 0xFF);
  }
  return out;
}

// A vertex of 8-bit flag, coordinates and RGB components.
std::vector<std::pair<int, KL_UINT64>> Vertex(int flag, int x, int y, int r, int g, int b) {
  return {{8, static_cast<KL_UINT64>(flag)}, {8, static_cast<KL_UINT64>(x)},
          {8, static_cast<KL_UINT64>(y)},    {8, static_cast<KL_UINT64>(r)},
          {8, static_cast<KL_UINT64>(g)},    {8, static_cast<KL_UINT64>(b)}};
}

std::string Join(const std::vector<std::vector<std::pair<int, KL_UINT64>>>& vertices) {
  std::string out;
  for (const auto& v : vertices) out += Pack(v);
  return out;
}

const std::string kMesh8 =
    "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
    "/Decode [0 255 0 255 0 1 0 1 0 1]";

TEST_F(ShadingPaintersTest, AxialTableIndexTruncatesTowardZero) {
  // Coords [0 0 1000 0]: the pixel at shading x has s = x / 1000.
  Objects objects({"<< /ShadingType 2 /Coords [0 0 1000 0] >>",
                   "<< /ShadingType 2 /Coords [0 0 1000 0] /Extend [true true] >>", kGrayRamp});
  std::unique_ptr<CPDF_Function> function = CPDF_Function::Load(objects.Get(7));
  ASSERT_TRUE(function);
  const CPDF_Function* functions[1] = {function.get()};
  struct Case {
    float x;
    bool extend;
    KL_UINT32 expected;
  } cases[] = {
      // Entry 0 is t = 0; entry 255, the last, is t = 255/256: gray 254.
      {-2, false, 0xFF000000},   {-4, false, kMarker},       {-4, true, 0xFF000000},
      {1002, false, 0xFFFEFEFE}, {1004, false, kMarker},     {1004, true, 0xFFFEFEFE},
      {500, false, 0xFF7F7F7F},  {-1e30f, true, 0xFF000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    auto bitmap = Buffer(1, 1);
    PDF_DrawAxialShading(bitmap.get(), CKL_Matrix(1, 0, 0, 1, -c.x, 0),
                         objects.Dict(c.extend ? 6 : 5), functions, 1, Rgb(), 255);
    EXPECT_EQ(Pixel(*bitmap, 0, 0), c.expected);
  }
}

TEST_F(ShadingPaintersTest, AxialPixelsFollowTheirParameterUnderEveryMapping) {
  // Each pixel gets the ramp entry of its own parameter, whether the mapping
  // is a plain scale (rows may share their entries), a flip, or a rotation;
  // pixels outside an axis not extended keep their value.
  Objects objects({"<< /ShadingType 2 /Coords [0 0 0 8] >>",
                   "<< /ShadingType 2 /Coords [1 0 9 0] /Extend [true false] >>",
                   "<< /ShadingType 2 /Coords [0 0 6 5] /Extend [false true] >>", kGrayRamp});
  std::unique_ptr<CPDF_Function> function = CPDF_Function::Load(objects.Get(8));
  ASSERT_TRUE(function);
  const CPDF_Function* functions[1] = {function.get()};
  const CKL_Matrix matrices[] = {CKL_Matrix(1, 0, 0, 1, 0, 0), CKL_Matrix(-1, 0, 0, -2, 7, 11),
                                 CKL_Matrix(0.5f, 0, 0, 3, -1, -2), CKL_Matrix(0, 1, -1, 0, 8, 0),
                                 CKL_Matrix(0.8f, 0.6f, -0.6f, 0.8f, 2, -1)};
  for (KL_UINT32 number : {5u, 6u, 7u}) {
    const CPDF_Dictionary* dict = objects.Dict(number);
    const CPDF_Array* coords = dict->GetArray("Coords");
    const double x0 = coords->GetNumber(0), y0 = coords->GetNumber(1);
    const double dx = coords->GetNumber(2) - x0, dy = coords->GetNumber(3) - y0;
    const bool extend_start = number == 6, extend_end = number == 7;
    for (size_t m = 0; m < std::size(matrices); ++m) {
      SCOPED_TRACE(testing::Message() << "shading " << number << " matrix " << m);
      auto bitmap = Buffer(9, 12);
      PDF_DrawAxialShading(bitmap.get(), matrices[m], dict, functions, 1, Rgb(), 255);
      CKL_Matrix inverse;
      inverse.SetReverse(matrices[m]);
      int painted = 0;
      for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 9; ++col) {
          KL_FLOAT x = static_cast<KL_FLOAT>(col), y = static_cast<KL_FLOAT>(row);
          inverse.TransformPoint(x, y);
          const double scaled = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy) * 255;
          KL_UINT32 expected = kMarker;
          int entry = -1;
          if (scaled <= -1) {
            entry = extend_start ? 0 : -1;
          } else if (scaled >= 256) {
            entry = extend_end ? 255 : -1;
          } else {
            entry = static_cast<int>(scaled);
          }
          if (entry >= 0) {
            const KL_FLOAT t = static_cast<KL_FLOAT>(entry) / 256;
            expected = PDF_ShadingArgb(255, t, t, t, true);
          }
          if (entry >= 0) ++painted;
          EXPECT_EQ(Pixel(*bitmap, col, row), expected) << col << "," << row;
        }
      }
      EXPECT_GT(painted, 0);
    }
  }
}

TEST_F(ShadingPaintersTest, AxialWithoutAxisOrCoordsPaintsNothing) {
  Objects objects({"<< /ShadingType 2 /Coords [5 5 5 5] /Extend [true true] >>",
                   "<< /ShadingType 2 >>", kGrayRamp});
  std::unique_ptr<CPDF_Function> function = CPDF_Function::Load(objects.Get(7));
  const CPDF_Function* functions[1] = {function.get()};
  for (KL_UINT32 number : {5u, 6u}) {
    auto bitmap = Buffer(4, 4);
    PDF_DrawAxialShading(bitmap.get(), CKL_Matrix(1, 0, 0, 1, 3, 3), objects.Dict(number),
                         functions, 1, Rgb(), 255);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(*bitmap, x, y), kMarker);
    }
  }
}

TEST_F(ShadingPaintersTest, ChannelsAreClampedAndMissingOutputsAreZero) {
  Objects objects({"<< /ShadingType 2 /Coords [0 0 10 0] >>",
                   "<< /FunctionType 2 /Domain [0 1] /C0 [2 -1 0.5] /C1 [2 -1 0.5] /N 1 >>",
                   "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [1] /N 1 >>"});
  struct Case {
    KL_UINT32 function;
    KL_UINT32 expected;
  } cases[] = {{6, 0x80FF0080}, {7, 0x80FF0000}};
  for (const Case& c : cases) {
    std::unique_ptr<CPDF_Function> function = CPDF_Function::Load(objects.Get(c.function));
    ASSERT_TRUE(function);
    const CPDF_Function* functions[1] = {function.get()};
    auto bitmap = Buffer(1, 1);
    PDF_DrawAxialShading(bitmap.get(), CKL_Matrix(1, 0, 0, 1, -5, 0), objects.Dict(5), functions, 1,
                         Rgb(), 0x80);
    EXPECT_EQ(Pixel(*bitmap, 0, 0), c.expected);
  }
  EXPECT_EQ(PDF_ShadingArgb(255, 1.5f, NAN, -3, true), 0xFFFF0000u);
}

TEST_F(ShadingPaintersTest, RadialCases) {
  Objects objects(
      {"<< /ShadingType 3 /Coords [0 0 0 10 0 10] >>", "<< /ShadingType 3 /Coords [0 0 0 0 0 0] >>",
       "<< /ShadingType 3 /Coords [0 0 0 0 0 0] /Extend [true true] >>",
       "<< /ShadingType 3 /Coords [0 0 10 0 0 5] >>", "<< /ShadingType 3 /Coords [0 0 1 10 0 1] >>",
       kGrayRamp, "<< /ShadingType 3 /Coords [0 0 10 5 0 5] /Extend [true true] >>",
       "<< /ShadingType 3 /Coords [0 0 40 90 0 10] >>"});
  std::unique_ptr<CPDF_Function> function = CPDF_Function::Load(objects.Get(10));
  const CPDF_Function* functions[1] = {function.get()};
  struct Case {
    KL_UINT32 shading;
    float x, y;
    KL_UINT32 expected;
  } cases[] = {
      // a = 0: s = -c / b = 0.25, entry 63.
      {5, 5, 0, 0xFF3F3F3F},
      // a = b = 0: s is infinite off the centre and NaN at it.
      {6, 3, 0, kMarker},
      {7, 3, 0, 0xFFFEFEFE},
      {7, 0, 0, kMarker},
      // Decreasing radii: s = 0.6 (radius 7), entry 153.
      {8, 7, 0, 0xFF989898},
      // A negative discriminant keeps the pixel.
      {9, 0, 5, kMarker},
      // Circles touching inside (a = 0), extended: s = 0.5 (radius 7.5) is
      // painted; beyond the touching point s = 2.2 would need radius -1.
      {11, -5, 0, 0xFF7F7F7F},
      {11, 12, 0, kMarker},
      // Shrinking circles along a cone: (50, 0) lies on the circles of
      // s = 1/6 and s = 0.75; the later one is painted over the earlier,
      // entry 191.
      {12, 50, 0, 0xFFBEBEBE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shading);
    auto bitmap = Buffer(1, 1);
    PDF_DrawRadialShading(bitmap.get(), CKL_Matrix(1, 0, 0, 1, -c.x, -c.y), objects.Dict(c.shading),
                          functions, 1, Rgb(), 255);
    EXPECT_EQ(Pixel(*bitmap, 0, 0), c.expected);
  }
}

TEST_F(ShadingPaintersTest, FunctionShadingKeepsPixelsOutsideItsDomain) {
  Objects objects(
      {"<< /ShadingType 1 /Domain [0 0.5 0 1] >>",
       Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ pop pop 0.5 1 0 }")});
  std::unique_ptr<CPDF_Function> function = CPDF_Function::Load(objects.Get(6));
  ASSERT_TRUE(function);
  const CPDF_Function* functions[1] = {function.get()};
  auto bitmap = Buffer(4, 1);
  // Column c is x = c / 4.
  PDF_DrawFunctionShading(bitmap.get(), CKL_Matrix(4, 0, 0, 1, 0, 0), objects.Dict(5), functions, 1,
                          Rgb(), 255);
  // Colours are truncated: 0.5 x 255 is 127.
  EXPECT_EQ(Pixel(*bitmap, 0, 0), 0xFF7FFF00u);
  EXPECT_EQ(Pixel(*bitmap, 2, 0), 0xFF7FFF00u);
  EXPECT_EQ(Pixel(*bitmap, 3, 0), kMarker);
}

// Function-based shadings evaluate their functions over many pixels at a
// time; every pixel must still get the colour of an evaluation of its own.
TEST_F(ShadingPaintersTest, FunctionShadingMatchesPointByPointColours) {
  const std::string kBody =
      "2 copy mul 3 1 roll add 0.5 mul exch 360 mul sin abs 1 index 1 exch sub }";
  const std::string kRgb = "/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]";
  Objects objects(
      {"<< /ShadingType 1 /Domain [0 0.8 0 1] >>",
       Stream(kRgb, "{ " + kBody),                 // 6: runs side by side
       Stream(kRgb, "{ 1 { } if " + kBody),        // 7: branches
       Stream(kRgb, "{ 0 dup copy pop " + kBody),  // 8: runs checked
       // 9: leaves too few values where x <= y
       Stream(kRgb, "{ 2 copy gt { pop pop 1 0 0.5 } { pop } ifelse }"),
       Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ add 0.5 mul }"),
       Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1]", "{ sub abs dup 0.5 mul }"),
       Stream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]", "{ dup dup }"),
       // 13: values below 0 and above 1 for the space to clamp
       Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [-1 2 -1 2 -1 2]",
              "{ 2 copy 3 mul 1 sub 3 1 roll sub 2 mul }")});
  std::vector<std::unique_ptr<CPDF_Function>> loaded;
  for (KL_UINT32 number = 6; number <= 13; ++number) {
    loaded.push_back(CPDF_Function::Load(objects.Get(number)));
    ASSERT_TRUE(loaded.back()) << number;
  }
  const struct {
    const char* what;
    std::vector<const CPDF_Function*> functions;
    const char* space = "DeviceRGB";
  } cases[] = {
      {"straight program", {loaded[0].get()}},
      {"three outputs for four components", {loaded[0].get()}, "DeviceCMYK"},
      {"three outputs for one component", {loaded[0].get()}, "DeviceGray"},
      {"branching program", {loaded[1].get()}},
      {"checked program", {loaded[2].get()}},
      {"failing at some points", {loaded[3].get()}},
      {"two functions, one output and two", {loaded[4].get(), loaded[5].get()}},
      {"one input where two are given, then a good one", {loaded[6].get(), loaded[4].get()}},
      {"failing, null, then a good one", {loaded[3].get(), nullptr, loaded[0].get()}},
      {"null, then a good one", {nullptr, loaded[0].get()}},
      {"no function", {}},
      {"RGB values outside 0..1", {loaded[7].get()}},
      {"a gray value outside 0..1", {loaded[7].get()}, "DeviceGray"},
      {"CMYK values outside 0..1", {loaded[7].get(), loaded[4].get()}, "DeviceCMYK"},
  };
  // 37 x 5 pixels: batches end inside rows, and columns past x = 0.8 stay.
  const CKL_Matrix matrix(37, 0, 0, 5, 0, 0);
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  for (const auto& c : cases) {
    auto bitmap = Buffer(37, 5);
    const KL_INT32 count = static_cast<KL_INT32>(c.functions.size());
    const CPDF_ColorSpace* space = CPDF_ColorSpace::LoadByName(c.space);
    ASSERT_NE(space, nullptr);
    PDF_DrawFunctionShading(bitmap.get(), matrix, objects.Dict(5), c.functions.data(), count, space,
                            200);
    int painted = 0;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 37; ++x) {
        KL_FLOAT point[2] = {static_cast<KL_FLOAT>(x), static_cast<KL_FLOAT>(y)};
        inverse.TransformPoint(point[0], point[1]);
        KL_UINT32 expected = kMarker;
        if (point[0] <= 0.8f) {
          KL_FLOAT r = 0, g = 0, b = 0;
          PDF_EvaluateShadingColor(point, 2, c.functions.data(), count, space, r, g, b);
          expected = PDF_ShadingArgb(200, r, g, b, false);
          ++painted;
        }
        ASSERT_EQ(Pixel(*bitmap, x, y), expected) << c.what << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(painted, 30 * 5) << c.what;
  }
}

// Points whose colour does not convert (an index past an Indexed space's
// table) paint as a lone point does, not in the colour the same slot had
// in the batch before.
TEST_F(ShadingPaintersTest, FunctionShadingPointsThatDoNotConvertPaintAsALonePoint) {
  Objects objects({"<< /ShadingType 1 /Domain [0 1 0 1] >>",
                   Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 4]", "{ add 2 mul }"),
                   "[/Indexed /DeviceRGB 1 <FF0000 00FF00>]"});
  std::unique_ptr<CPDF_Function> function = CPDF_Function::Load(objects.Get(6));
  ASSERT_TRUE(function);
  CPDF_ColorSpace* indexed = CPDF_ColorSpace::Load(objects.page.document(), objects.Get(7));
  ASSERT_NE(indexed, nullptr);
  const CPDF_Function* functions[] = {function.get()};
  // 64 columns a row: one batch per row; from the second row on the right
  // end's indexes lie past the table.
  const CKL_Matrix matrix(64, 0, 0, 4, 0, 0);
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  auto bitmap = Buffer(64, 4);
  PDF_DrawFunctionShading(bitmap.get(), matrix, objects.Dict(5), functions, 1, indexed, 255);
  int failed = 0;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 64; ++x) {
      KL_FLOAT point[2] = {static_cast<KL_FLOAT>(x), static_cast<KL_FLOAT>(y)};
      inverse.TransformPoint(point[0], point[1]);
      KL_FLOAT r = 0, g = 0, b = 0;
      PDF_EvaluateShadingColor(point, 2, functions, 1, indexed, r, g, b);
      if (2 * (point[0] + point[1]) >= 2) ++failed;
      ASSERT_EQ(Pixel(*bitmap, x, y), PDF_ShadingArgb(255, r, g, b, false)) << x << "," << y;
    }
  }
  EXPECT_GT(failed, 0);
  CPDF_ColorSpace::Release(indexed);
}

TEST_F(ShadingPaintersTest, GouraudRowRules) {
  const PDF_MeshVertex red[3] = {{0, 0, 1, 0, 0}, {8, 2, 1, 0, 0}, {0, 4, 1, 0, 0}};
  auto bitmap = Buffer(10, 6);
  PDF_FillGouraudTriangle(bitmap.get(), 255, red);
  EXPECT_EQ(Pixel(*bitmap, 1, 1), 0xFFFF0000u);
  EXPECT_EQ(Pixel(*bitmap, 1, 3), 0xFFFF0000u);
  // The middle vertex lies on row 2, where three edges cross it: the row is
  // filled between the outermost crossings (a skipped row left a seam
  // through lattices and meshes whose vertices lie on pixel rows).
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(*bitmap, x, 2), 0xFFFF0000u) << x;
  EXPECT_EQ(Pixel(*bitmap, 8, 2), kMarker);

  const PDF_MeshVertex flat[3] = {{0, 2, 1, 0, 0}, {8, 2, 1, 0, 0}, {4, 2, 1, 0, 0}};
  const PDF_MeshVertex odd[3] = {{0, 0, 1, 0, 0}, {NAN, 2, 1, 0, 0}, {1e30f, 4, 1, 0, 0}};
  const PDF_MeshVertex huge[3] = {
      {-3e38f, -3e38f, 1, 0, 0}, {3e38f, 0, 1, 0, 0}, {0, 3e38f, 1, 0, 0}};
  auto empty = Buffer(10, 6);
  PDF_FillGouraudTriangle(empty.get(), 255, flat);
  PDF_FillGouraudTriangle(empty.get(), 255, odd);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Pixel(*empty, x, y), kMarker);
  }
  // A huge triangle is cut to the buffer in floating point.
  PDF_FillGouraudTriangle(empty.get(), 255, huge);
  EXPECT_EQ(Pixel(*empty, 5, 3), 0xFFFF0000u);
}

TEST_F(ShadingPaintersTest, GouraudColoursStepAcrossTheRow) {
  // Red at the left edge to blue at the right on every row.
  const PDF_MeshVertex triangle[3] = {{0, 0, 1, 0, 0}, {0, 8, 1, 0, 0}, {8, 4, 0, 0, 1}};
  auto bitmap = Buffer(10, 9);
  PDF_FillGouraudTriangle(bitmap.get(), 255, triangle);
  // Row 3 runs from x 0 (red) to 6 (a quarter red) in 6 steps, each
  // taken before its pixel is written.
  EXPECT_EQ(Pixel(*bitmap, 0, 3), 0xFFDF001Fu);
  EXPECT_EQ(Pixel(*bitmap, 5, 3), 0xFF3F00BFu);
  EXPECT_EQ(Pixel(*bitmap, 6, 3), kMarker);
}

TEST_F(ShadingPaintersTest, FreeFormFlagsReuseVertices) {
  // Flag 0 gives (A B C), flag 1 then (B C D), flag 2 then (B D E).
  const std::string data =
      Join({Vertex(0, 0, 0, 255, 0, 0), Vertex(0, 15, 0, 255, 0, 0), Vertex(0, 0, 15, 255, 0, 0),
            Vertex(1, 15, 15, 255, 0, 0), Vertex(2, 31, 8, 255, 0, 0)});
  Objects objects({Stream("/ShadingType 4 " + kMesh8, data)});
  auto bitmap = Buffer(32, 16);
  PDF_DrawFreeFormMesh(bitmap.get(), CKL_Matrix(), objects.Get(5), nullptr, 0, Rgb(), 255);
  EXPECT_EQ(Pixel(*bitmap, 4, 4), 0xFFFF0000u);
  EXPECT_EQ(Pixel(*bitmap, 12, 12), 0xFFFF0000u);
  EXPECT_EQ(Pixel(*bitmap, 24, 6), 0xFFFF0000u);
  EXPECT_EQ(Pixel(*bitmap, 30, 1), kMarker);
  EXPECT_EQ(Pixel(*bitmap, 30, 14), kMarker);
}

TEST_F(ShadingPaintersTest, LatticeEndsAtItsFirstIncompleteRow) {
  auto row = [](int y) {
    return Pack({{8, 0},
                 {8, static_cast<KL_UINT64>(y)},
                 {8, 0},
                 {8, 255},
                 {8, 0},
                 {8, 15},
                 {8, static_cast<KL_UINT64>(y)},
                 {8, 0},
                 {8, 255},
                 {8, 0}});
  };
  const std::string dict =
      "/ShadingType 5 /VerticesPerRow 2 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 "
      "/BitsPerComponent 8 /Decode [0 255 0 255 0 1 0 1 0 1]";
  Objects objects({Stream(dict, row(0) + row(8) + row(16) + row(20).substr(0, 5)),
                   Stream("/ShadingType 5 /VerticesPerRow 2147483647 /ColorSpace /DeviceRGB "
                          "/BitsPerCoordinate 8 /BitsPerComponent 8 "
                          "/Decode [0 255 0 255 0 1 0 1 0 1]",
                          row(0) + row(8))});
  auto bitmap = Buffer(16, 22);
  PDF_DrawLatticeMesh(bitmap.get(), CKL_Matrix(), objects.Get(5), nullptr, 0, Rgb(), 255);
  EXPECT_EQ(Pixel(*bitmap, 8, 4), 0xFF00FF00u);
  EXPECT_EQ(Pixel(*bitmap, 8, 12), 0xFF00FF00u);
  EXPECT_EQ(Pixel(*bitmap, 8, 18), kMarker);
  // A row longer than the data is refused before its buffers are made
  // (two rows of 2^31 vertices would be 80 GiB).
  auto other = Buffer(16, 22);
  {
    shading_painters_alloc::LargestBlock largest;
    PDF_DrawLatticeMesh(other.get(), CKL_Matrix(), objects.Get(6), nullptr, 0, Rgb(), 255);
    EXPECT_LT(largest.size(), std::size_t{1} << 20);
  }
  EXPECT_EQ(Pixel(*other, 8, 4), kMarker);
}

TEST_F(ShadingPaintersTest, LatticeVerticesOnPixelRowsLeaveNoSeam) {
  // Two rows of three red vertices whose middle ones lie on pixel rows 3
  // and 12: those rows cross the middle vertex of four triangles.
  auto vertex = [](int x, int y) {
    return Pack(
        {{8, static_cast<KL_UINT64>(x)}, {8, static_cast<KL_UINT64>(y)}, {8, 255}, {8, 0}, {8, 0}});
  };
  Objects objects({Stream("/ShadingType 5 /VerticesPerRow 3 " + kMesh8,
                          vertex(0, 0) + vertex(8, 3) + vertex(16, 0) + vertex(0, 16) +
                              vertex(8, 12) + vertex(16, 16))});
  auto bitmap = Buffer(17, 17);
  PDF_DrawLatticeMesh(bitmap.get(), CKL_Matrix(), objects.Get(5), nullptr, 0, Rgb(), 255);
  for (int y : {3, 8, 12}) {
    for (int x = 1; x < 15; ++x) EXPECT_EQ(Pixel(*bitmap, x, y), 0xFFFF0000u) << x << "," << y;
  }
}

// The 12 points of a Coons patch over the rectangle, counter-clockwise
// from its lower left corner, and its four colours.
std::string CoonsPatch(int flag, int left, int bottom, int right, int top,
                       const std::vector<int>& colors) {
  const int w = right - left, h = top - bottom;
  const int points[12][2] = {
      {left, bottom},  {left, bottom + h / 3},      {left, bottom + 2 * h / 3},
      {left, top},     {left + w / 3, top},         {left + 2 * w / 3, top},
      {right, top},    {right, bottom + 2 * h / 3}, {right, bottom + h / 3},
      {right, bottom}, {left + 2 * w / 3, bottom},  {left + w / 3, bottom}};
  std::vector<std::pair<int, KL_UINT64>> fields = {{8, static_cast<KL_UINT64>(flag)}};
  for (const auto& p : points) {
    fields.push_back({8, static_cast<KL_UINT64>(p[0] + 100)});
    fields.push_back({8, static_cast<KL_UINT64>(p[1])});
  }
  for (int c : colors) fields.push_back({8, static_cast<KL_UINT64>(c)});
  return Pack(fields);
}

TEST_F(ShadingPaintersTest, PatchLeftOfTheBufferIsSteppedOver) {
  // x is decoded as the byte less 100.
  const std::string dict =
      "/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
      "/BitsPerFlag 8 /Decode [-100 155 0 255 0 1 0 1 0 1]";
  const std::vector<int> red(12, 0), green = {0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0};
  std::vector<int> reds;
  for (int i = 0; i < 4; ++i) reds.insert(reds.end(), {255, 0, 0});
  Objects objects(
      {Stream(dict, CoonsPatch(0, -60, 0, -30, 20, reds) + CoonsPatch(0, 2, 2, 18, 18, green))});
  auto bitmap = Buffer(20, 20);
  PDF_DrawPatchMesh(false, bitmap.get(), CKL_Matrix(), objects.Get(5), nullptr, 0, Rgb(), 255);
  EXPECT_EQ(Pixel(*bitmap, 10, 10), 0xFF00FF00u);
  EXPECT_EQ(Pixel(*bitmap, 0, 0), kMarker);
  EXPECT_EQ(Pixel(*bitmap, 19, 19), kMarker);
}

TEST_F(ShadingPaintersTest, PatchFillerSubdividesByColour) {
  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(64, 64, KL_DIB_Argb));
  bitmap.Clear(0);
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Attach(&bitmap, 0, false, nullptr, false));
  const KL_FLOAT xs[12] = {0, 0, 0, 0, 20, 40, 60, 60, 60, 60, 40, 20};
  const KL_FLOAT ys[12] = {0, 20, 40, 60, 60, 60, 60, 40, 20, 0, 0, 0};
  static constexpr int kC1[4] = {0, 11, 10, 9};
  static constexpr int kC2[4] = {3, 4, 5, 6};
  static constexpr int kD1[4] = {0, 1, 2, 3};
  static constexpr int kD2[4] = {9, 8, 7, 6};
  auto draw = [&](const KL_INT32 colors[4][3]) {
    CPDF_PatchFiller filler(&device, 255);
    for (int i = 0; i < 4; ++i) {
      for (int c = 0; c < 3; ++c) filler.colors_[i][c] = colors[i][c];
    }
    filler.Draw(
        CPDF_CubicCurve2D::FromPoints(xs, ys, kC1), CPDF_CubicCurve2D::FromPoints(xs, ys, kC2),
        CPDF_CubicCurve2D::FromPoints(xs, ys, kD1), CPDF_CubicCurve2D::FromPoints(xs, ys, kD2));
    return filler.GetFillCount();
  };
  const KL_INT32 same[4][3] = {{10, 20, 30}, {10, 20, 30}, {10, 20, 30}, {10, 20, 30}};
  EXPECT_EQ(draw(same), 1);
  EXPECT_EQ(Pixel(bitmap, 30, 30), 0xFF0A141Eu);
  // Black to white along u only: halved across u alone until neighbouring
  // corners differ by less than 4, 64 to 128 columns.
  const KL_INT32 ramp[4][3] = {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {255, 255, 255}};
  const KL_INT32 pieces = draw(ramp);
  EXPECT_GE(pieces, 64);
  EXPECT_LE(pieces, 128);
  EXPECT_LE(Pixel(bitmap, 0, 30) & 0xFF, 8u);
  EXPECT_GE(Pixel(bitmap, 59, 30) & 0xFF, 240u);
}

TEST_F(ShadingPaintersTest, MeshReaderWidthsAndRanges) {
  const std::string rgb = "/ColorSpace /DeviceRGB /BitsPerComponent 8 /BitsPerFlag 8 ";
  Objects objects({
      Stream("/ShadingType 4 /BitsPerCoordinate 32 " + rgb + "/Decode [0 100 0 50 0 1 0 1 0 1]",
             Pack({{8, 0}, {32, 0xFFFFFFFF}, {32, 0}, {8, 255}, {8, 0}, {8, 0}})),
      Stream("/ShadingType 4 /BitsPerCoordinate 64 " + rgb + "/Decode [0 1 0 1 0 1 0 1 0 1]", "x"),
      Stream("/ShadingType 4 /BitsPerCoordinate 8 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
             "/BitsPerFlag 0 /Decode [0 1 0 1 0 1 0 1 0 1]",
             "x"),
      Stream("/ShadingType 4 /BitsPerCoordinate 8 " + rgb + "/Decode [0 1 0 1 0 1 0 1]", "x"),
      Stream("/ShadingType 4 /BitsPerCoordinate 8 /ColorSpace /DeviceRGB /BitsPerComponent 33 "
             "/BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1]",
             "x"),
  });
  CPDF_MeshReader reader;
  ASSERT_TRUE(reader.Load(objects.Get(5)->AsStream(), 4, nullptr, 0, Rgb()));
  PDF_MeshVertex vertex;
  EXPECT_EQ(reader.ReadVertex(vertex, CKL_Matrix()), 0u);
  EXPECT_EQ(vertex.x, 100);
  EXPECT_EQ(vertex.y, 0);
  EXPECT_EQ(vertex.r, 1);
  EXPECT_TRUE(reader.IsEnd());
  for (KL_UINT32 refused : {6u, 7u, 8u, 9u}) {
    SCOPED_TRACE(refused);
    CPDF_MeshReader other;
    EXPECT_FALSE(other.Load(objects.Get(refused)->AsStream(), 4, nullptr, 0, Rgb()));
  }
  // Type 5 has no flags.
  CPDF_MeshReader lattice;
  EXPECT_TRUE(lattice.Load(objects.Get(7)->AsStream(), 5, nullptr, 0, Rgb()));
}

TEST_F(ShadingPaintersTest, DataEndingInsideAnElementReadsZeros) {
  Objects objects({Stream("/ShadingType 4 " + kMesh8, Pack({{8, 0}, {8, 7}, {8, 9}}))});
  CPDF_MeshReader reader;
  ASSERT_TRUE(reader.Load(objects.Get(5)->AsStream(), 4, nullptr, 0, Rgb()));
  PDF_MeshVertex vertex;
  reader.ReadVertex(vertex, CKL_Matrix());
  EXPECT_EQ(vertex.x, 7);
  EXPECT_EQ(vertex.y, 9);
  EXPECT_EQ(vertex.r, 0);
  EXPECT_TRUE(reader.IsEnd());
}

// Peers leave out a triangle or patch that the data ends inside; drawn
// with zeros for its missing bits it would cover the Decode minimum corner.
TEST_F(ShadingPaintersTest, ElementsCutOffByTheEndOfTheDataAreNotDrawn) {
  const std::string whole =
      Join({Vertex(0, 8, 0, 255, 0, 0), Vertex(0, 15, 0, 255, 0, 0), Vertex(0, 15, 15, 255, 0, 0)});
  // Flag 1 and x of a vertex whose y and colour are missing.
  const std::string cut = Pack({{8, 1}, {8, 0}});
  std::vector<int> greens;
  for (int i = 0; i < 4; ++i) greens.insert(greens.end(), {0, 255, 0});
  const std::string patch = CoonsPatch(0, 8, 0, 16, 16, greens);
  const std::string patch_dict =
      "/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
      "/BitsPerFlag 8 /Decode [-100 155 0 255 0 1 0 1 0 1]";
  Objects objects({Stream("/ShadingType 4 " + kMesh8, whole + cut),
                   Stream(patch_dict, patch + patch.substr(0, 20)),
                   Stream(patch_dict, patch + patch.substr(0, 30))});
  auto triangles = Buffer(16, 16);
  PDF_DrawFreeFormMesh(triangles.get(), CKL_Matrix(), objects.Get(5), nullptr, 0, Rgb(), 255);
  EXPECT_EQ(Pixel(*triangles, 14, 2), 0xFFFF0000u);
  EXPECT_EQ(Pixel(*triangles, 2, 2), kMarker);
  for (KL_UINT32 number : {6u, 7u}) {
    SCOPED_TRACE(number);
    auto patches = Buffer(16, 16);
    PDF_DrawPatchMesh(false, patches.get(), CKL_Matrix(), objects.Get(number), nullptr, 0, Rgb(),
                      255);
    EXPECT_EQ(Pixel(*patches, 12, 8), 0xFF00FF00u);
    EXPECT_EQ(Pixel(*patches, 2, 8), kMarker);
  }
}

TEST_F(ShadingPaintersTest, MeshBoundsOfEachType) {
  const std::string type4 =
      Join({Vertex(0, 10, 20, 0, 0, 0), Vertex(0, 30, 5, 0, 0, 0), Vertex(0, 15, 40, 0, 0, 0)});
  const std::string type5 =
      Pack({{8, 1}, {8, 2}, {8, 0}, {8, 0}, {8, 0}, {8, 50}, {8, 60}, {8, 0}, {8, 0}, {8, 0}});
  std::string type6 = CoonsPatch(0, 0, 10, 30, 50, std::vector<int>(12, 0));
  // A second patch sharing an edge: flag 2 leaves out 4 points and 2 colours.
  std::vector<std::pair<int, KL_UINT64>> more = {{8, 2}};
  for (int i = 0; i < 16; ++i) more.push_back({8, static_cast<KL_UINT64>(150 + i / 2)});
  for (int i = 0; i < 6; ++i) more.push_back({8, 0});
  type6 += Pack(more);
  std::vector<std::pair<int, KL_UINT64>> tensor = {{8, 0}};
  for (int i = 0; i < 16; ++i) {
    tensor.push_back({8, static_cast<KL_UINT64>(110 + i)});
    tensor.push_back({8, static_cast<KL_UINT64>(i == 13 ? 90 : 20)});
  }
  for (int i = 0; i < 12; ++i) tensor.push_back({8, 0});
  const std::string lattice_dict =
      "/ShadingType 5 /VerticesPerRow 2 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 "
      "/BitsPerComponent 8 /Decode [0 255 0 255 0 1 0 1 0 1]";
  const std::string patch_dict =
      "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
      "/Decode [-100 155 0 255 0 1 0 1 0 1]";
  Objects objects({Stream("/ShadingType 4 " + kMesh8, type4), Stream(lattice_dict, type5),
                   Stream("/ShadingType 6 " + patch_dict, type6),
                   Stream("/ShadingType 7 " + patch_dict, Pack(tensor))});
  struct Case {
    KL_UINT32 object;
    KL_INT32 type;
    CKL_FloatRect box;
  } cases[] = {
      {5, 4, CKL_FloatRect(10, 30, 5, 40)},
      {6, 5, CKL_FloatRect(1, 50, 2, 60)},
      {7, 6, CKL_FloatRect(0, 57, 10, 157)},
      // The inner points of a tensor patch count.
      {8, 7, CKL_FloatRect(10, 25, 20, 90)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const CKL_FloatRect box = PDF_GetMeshBBox(objects.Get(c.object), c.type,
                                              CKL_Matrix(2, 0, 0, 1, 0, 0), nullptr, 0, Rgb());
    EXPECT_FLOAT_EQ(box.left, 2 * c.box.left);
    EXPECT_FLOAT_EQ(box.right, 2 * c.box.right);
    EXPECT_FLOAT_EQ(box.bottom, c.box.bottom);
    EXPECT_FLOAT_EQ(box.top, c.box.top);
  }
  const CKL_FloatRect none = PDF_GetMeshBBox(objects.Get(5), 4, CKL_Matrix(), nullptr, 0, nullptr);
  EXPECT_EQ(none.right, 0);
}

TEST_F(ShadingPaintersTest, ShadingObjectBoxIsCutToTheMesh) {
  const std::string type4 =
      Join({Vertex(0, 10, 20, 0, 0, 0), Vertex(0, 30, 5, 0, 0, 0), Vertex(0, 15, 40, 0, 0, 0)});
  LoadedPage page(OnePage("q 2 0 0 2 0 0 cm /S sh Q", "<< /Shading << /S 5 0 R >> >>",
                          {Stream("/ShadingType 4 " + kMesh8, type4)}));
  KL_POSITION position = page.page().GetFirstObjectPosition();
  ASSERT_TRUE(position);
  CPDF_PageObject* object = page.page().GetNextObject(position);
  ASSERT_EQ(object->GetType(), CPDF_PageObject::kShading);
  EXPECT_FLOAT_EQ(object->left_, 20);
  EXPECT_FLOAT_EQ(object->right_, 60);
  EXPECT_FLOAT_EQ(object->bottom_, 10);
  EXPECT_FLOAT_EQ(object->top_, 80);
}

}  // namespace
