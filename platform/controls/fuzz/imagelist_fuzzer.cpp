// An interpreter of random scripts of image-list operations with hostile
// sizes, indexes and grow values: create, add strips, masked adds, replace,
// remove, copy, set count, duplicate, merge, icons, image information and
// draw at random places. After every step the lists' counts must match a
// model's, and nothing may read outside a strip (the sanitiser build
// checks). Work that grows with a cell's or a whole list's pixels is paid
// from a per-script budget of one largest list, so repeated calls on lists
// of the largest size end the script instead of running past the fuzzer's
// timeout. It is the
// libFuzzer target
// plat_imagelist_fuzzer and, through PlatImageListScript, the property test
// and seed replay of the test suite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/fuzz/fuzz_script.h"

namespace plat_imagelist_script {

// The pixels one script may have whole cells or lists worked over: as many
// as the largest list the system makes holds (256 MiB of pixels), so that
// every call the system takes runs at least once on any list it accepts.
// Only repeats are cut: several calls on lists of the largest size cost
// seconds each in the sanitiser build, and 400 steps of them would outrun
// any timeout.
constexpr uint64_t kPixelBudget = (uint64_t{1} << 28) / 4;
// The largest icon the system makes; a bigger cell gives no icon.
constexpr uint64_t kMaxIconPixels = uint64_t{1} << 22;

struct Script : plat_fuzz::ScriptBytes {
  using ScriptBytes::ScriptBytes;
  int Small() { return static_cast<int>(Byte() % 40) - 4; }  // -4 .. 35
  // Mostly small values, sometimes hostile ones.
  int Size() {
    const uint8_t b = Byte();
    if (b < 230) return b % 24;
    const int hostile[] = {-1, 0, 64, 0x7FFFFFFF, -0x7FFFFFFF, 1 << 20};
    return hostile[b % 6];
  }
};

HBITMAP Strip(Script& s, int width, int height) {
  if (width <= 0 || height <= 0 || width > 512 || height > 64) return nullptr;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp) return nullptr;
  auto* px = static_cast<uint32_t*>(bits);
  const uint8_t seed = s.Byte();
  for (int k = 0; k < width * height; ++k)
    px[k] = (seed & 1) ? 0xFF000000u * ((k + seed) & 1) | static_cast<uint32_t>(k * 2654435761u)
                       : static_cast<uint32_t>(k * 40503u) & 0xFFFFFF;
  return bmp;
}

}  // namespace plat_imagelist_script

std::string PlatImageListScript(const uint8_t* data, size_t size) {
  using namespace plat_imagelist_script;
  Script s{data, size};
  struct Live {
    HIMAGELIST list;
    int cx, cy;
    int count;
  };
  std::vector<Live> lists;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 32;
  bi.bmiHeader.biHeight = -32;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* target_bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &target_bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, target);
  std::string result;
  uint64_t budget = kPixelBudget;
  auto spend = [&budget](uint64_t pixels) {
    if (pixels > budget) return false;
    budget -= pixels;
    return true;
  };
  for (int step = 0; !s.Done() && result.empty() && step < 400; ++step) {
    const uint8_t op_byte = s.Byte();
    const uint8_t op = op_byte % 10;
    if (op == 0 || lists.empty()) {
      // Every size reaches the list, hostile ones included: a cell of more
      // than 256 MiB of pixels must be refused, anything smaller is made.
      const int cx = s.Size(), cy = s.Size();
      const UINT flags = (s.Byte() & 1 ? ILC_MASK : 0) | ILC_COLOR32;
      HIMAGELIST l = ImageList_Create(cx, cy, flags, s.Size(), s.Size());
      const bool valid = cx > 0 && cy > 0 &&
                         static_cast<uint64_t>(cx) * static_cast<uint64_t>(cy) * 4 <= (1u << 28);
      if ((l != nullptr) != valid) {
        result = "create " + std::to_string(cx) + "x" + std::to_string(cy);
      }
      if (l) lists.push_back({l, cx, cy, 0});
      continue;
    }
    Live& l = lists[s.Byte() % lists.size()];
    const uint64_t cell = static_cast<uint64_t>(l.cx) * static_cast<uint64_t>(l.cy);
    const uint64_t whole = cell * static_cast<uint64_t>(l.count);
    // Adds and replaces take strips of at most 512 x 64; counts and
    // overlays touch no pixels. A copy between places, a draw, an icon and
    // a merge work over cells; a duplicate and the image information over
    // the whole list.
    const bool listwide = op == 9 && ((op_byte / 10) % 4 == 0 || (op_byte / 10) % 4 == 2);
    if ((op == 5 || op == 7 || op == 9) && !spend(listwide ? whole : cell)) break;
    switch (op) {
      case 1:
      case 2: {
        const int n = s.Byte() % 5;
        const int width = n * l.cx + s.Small() % 3;
        HBITMAP bmp = Strip(s, width, l.cy);
        const int first = op == 1 ? ImageList_Add(l.list, bmp, bmp)
                                  : ImageList_AddMasked(l.list, bmp, CLR_DEFAULT);
        const int added = bmp ? width / l.cx : 0;
        if (first != (added > 0 ? l.count : -1)) {
          result = "add answered " + std::to_string(first) + " for " + std::to_string(added);
        }
        if (first >= 0) l.count += added;
        if (bmp) DeleteObject(bmp);
        break;
      }
      case 3: {
        HBITMAP bmp = Strip(s, l.cx, l.cy);
        const int index = s.Small();
        const BOOL ok = ImageList_Replace(l.list, index, bmp, nullptr);
        if (ok && (index < 0 || index >= l.count)) result = "replace outside";
        if (bmp) DeleteObject(bmp);
        break;
      }
      case 4: {
        const int index = s.Small();
        const BOOL ok = ImageList_Remove(l.list, index);
        if (index == -1) {
          l.count = 0;
        } else if (ok) {
          if (index < 0 || index >= l.count) result = "remove outside";
          --l.count;
        }
        break;
      }
      case 5:
        ImageList_Copy(l.list, s.Small(), l.list, s.Small(), s.Byte() & 1);
        break;
      case 6: {
        const uint8_t b = s.Byte();
        const int n = b < 250 ? b : (b & 1 ? 0x7FFFFFFF : 1 << 24);
        if (ImageList_SetImageCount(l.list, static_cast<UINT>(n))) l.count = n;
        break;
      }
      case 7: {
        IMAGELISTDRAWPARAMS p{};
        p.cbSize = sizeof p;
        p.himl = l.list;
        p.i = s.Small();
        p.hdcDst = dc;
        p.x = s.Small() - 10;
        p.y = s.Small() - 10;
        p.cx = s.Small();
        p.cy = s.Small();
        p.xBitmap = s.Small();
        p.yBitmap = s.Small();
        p.rgbBk = s.Byte() & 1 ? CLR_NONE : CLR_DEFAULT;
        p.rgbFg = CLR_DEFAULT;
        const UINT styles[] = {
            ILD_NORMAL,  ILD_TRANSPARENT, ILD_MASK, ILD_IMAGE,
            ILD_BLEND25, ILD_BLEND50,     ILD_ROP,  INDEXTOOVERLAYMASK(s.Byte() % 16)};
        p.fStyle = styles[s.Byte() % 8];
        p.dwRop = SRCCOPY;
        const BOOL ok = ImageList_DrawIndirect(&p);
        if (ok && (p.i < 0 || p.i >= l.count)) result = "drew outside";
        break;
      }
      case 8:
        ImageList_SetOverlayImage(l.list, s.Small(), s.Small() % 17);
        break;
      case 9: {
        // The rarer calls share the last operation code.
        const int which = (op_byte / 10) % 4;
        if (which == 0) {
          HIMAGELIST copy = ImageList_Duplicate(l.list);
          if (copy) {
            const int count = l.count;
            lists.push_back({copy, l.cx, l.cy, count});
          }
        } else if (which == 1) {
          const int index = s.Small();
          HICON icon = ImageList_GetIcon(l.list, index, INDEXTOOVERLAYMASK(s.Byte() % 16));
          if ((icon != nullptr) != (index >= 0 && index < l.count && cell <= kMaxIconPixels))
            result = "icon";
          if (icon) DestroyIcon(icon);
        } else if (which == 2) {
          const int index = s.Small();
          IMAGEINFO info{};
          const BOOL ok = ImageList_GetImageInfo(l.list, index, &info);
          BITMAP bm{};
          if (ok && (index < 0 || index >= l.count || !GetObjectW(info.hbmImage, sizeof bm, &bm) ||
                     info.rcImage.right > bm.bmWidth || info.rcImage.bottom > bm.bmHeight))
            result = "image info";
        } else {
          const Live& other = lists[s.Byte() % lists.size()];
          if (!spend(static_cast<uint64_t>(other.cx) * static_cast<uint64_t>(other.cy))) {
            budget = 0;  // ends the script after this step
            break;
          }
          const int a = s.Small(), b = s.Small(), dx = s.Small() - 18, dy = s.Small() - 18;
          HIMAGELIST merged = ImageList_Merge(l.list, a, other.list, b, dx, dy);
          const bool valid = a >= 0 && a < l.count && b >= 0 && b < other.count;
          if ((merged != nullptr) != valid) result = "merge";
          int cx = 0, cy = 0;
          if (merged && ImageList_GetIconSize(merged, &cx, &cy))
            lists.push_back({merged, cx, cy, 1});
        }
        break;
      }
    }
    for (const Live& each : lists)
      if (result.empty() && ImageList_GetImageCount(each.list) != each.count)
        result = "count " + std::to_string(ImageList_GetImageCount(each.list)) + ", model " +
                 std::to_string(each.count);
    if (!result.empty()) result = "step " + std::to_string(step) + ": " + result;
    if (budget == 0) break;
  }
  for (const Live& each : lists) ImageList_Destroy(each.list);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  return result;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return plat_fuzz::TrapOnViolation(PlatImageListScript(data, size));
}
#endif
