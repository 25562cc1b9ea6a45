#include "markup/drawing/reader_drawingstrings.h"

#include <atomic>
#include <string>
#include <string_view>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/ireader_app.h"
#include "drawingannot_ids.h"

namespace drawing_strings_detail {

std::atomic<Reader_DrawingPackMaker> g_maker{nullptr};

CReader_DrawingResData& Data() {
  static CReader_DrawingResData data;
  return data;
}

struct PackScope {
  PackScope() : pack(Reader_CreateDrawingPack()) {}
  ~PackScope() {
    if (pack) pack->Release();
  }
  PackScope(const PackScope&) = delete;
  PackScope& operator=(const PackScope&) = delete;
  CReader_ResourcePack* pack;
};

}  // namespace drawing_strings_detail

using namespace drawing_strings_detail;

CReader_DrawingResData::CReader_DrawingResData() : CReader_CompiledResData(drawingannot_pack()) {}

CReader_ResourcePack* Reader_CreateDrawingPack() {
  if (Reader_DrawingPackMaker maker = g_maker.load()) return maker();
  return CReader_ResourcePack::Create(&Data());
}

void Reader_SetDrawingPackMaker(Reader_DrawingPackMaker maker) { g_maker.store(maker); }

CKL_WideString Reader_LoadPackString(IReader_App* app, uint32_t id) {
  if (!app) return CKL_WideString();
  PackScope scope;
  return scope.pack ? app->LoadStringFrom(scope.pack, id) : CKL_WideString();
}

CKL_WideString Reader_SubstitutePackArgument(const CKL_WideString& format,
                                             const CKL_WideString& argument) {
  std::u16string_view text(static_cast<const char16_t*>(format), format.GetLength());
  std::u16string_view arg(static_cast<const char16_t*>(argument), argument.GetLength());
  std::u16string out;
  bool placed = false;
  for (size_t i = 0; i < text.size();) {
    if (placed || text[i] != u'%') {
      out += text[i++];
      continue;
    }
    // %[-+ #0]*[width][.precision]s; anything else stands as written.
    size_t j = i + 1;
    bool left = false;
    while (j < text.size() &&
           std::u16string_view(u"-+ #0").find(text[j]) != std::u16string_view::npos) {
      left = left || text[j] == u'-';
      ++j;
    }
    size_t width = 0, precision = std::u16string_view::npos;
    while (j < text.size() && text[j] >= u'0' && text[j] <= u'9' && width < 10000) {
      width = width * 10 + (text[j++] - u'0');
    }
    if (j < text.size() && text[j] == u'.') {
      precision = 0;
      ++j;
      while (j < text.size() && text[j] >= u'0' && text[j] <= u'9' && precision < 10000) {
        precision = precision * 10 + (text[j++] - u'0');
      }
    }
    if (j < text.size() && text[j] == u's') {
      std::u16string value(arg.substr(0, precision));
      std::u16string pad(value.size() < width ? width - value.size() : 0, u' ');
      out += left ? value + pad : pad + value;
      placed = true;
      i = j + 1;
      continue;
    }
    out += text.substr(i, j - i);
    i = j;
  }
  if (!placed) {
    out += u' ';
    out += arg;
  }
  return CKL_WideString(out.data(), static_cast<int>(out.size()));
}

CKL_WideString Reader_FormatPackString(IReader_App* app, uint32_t format_id, uint32_t argument_id) {
  return Reader_FormatPackStringText(app, format_id, Reader_LoadPackString(app, argument_id));
}

CKL_WideString Reader_FormatPackStringText(IReader_App* app, uint32_t format_id,
                                           const CKL_WideString& text) {
  return Reader_SubstitutePackArgument(Reader_LoadPackString(app, format_id), text);
}
