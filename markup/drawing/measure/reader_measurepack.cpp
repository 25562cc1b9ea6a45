#include "markup/drawing/measure/reader_measurepack.h"

#include <atomic>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/ireader_app.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "measureannot_ids.h"

namespace reader_measurepack_detail {

std::atomic<Reader_MeasurePackMaker> g_measure_maker{nullptr};

CReader_MeasurePackSource& MeasureData() {
  static CReader_MeasurePackSource data;
  return data;
}

}  // namespace reader_measurepack_detail

CReader_MeasurePackSource::CReader_MeasurePackSource()
    : CReader_CompiledResData(measureannot_pack()) {}

CReader_ResourcePack* Reader_CreateMeasurePack() {
  if (Reader_MeasurePackMaker maker = reader_measurepack_detail::g_measure_maker.load())
    return maker();
  return CReader_ResourcePack::Create(&reader_measurepack_detail::MeasureData());
}

void Reader_SetMeasurePackMaker(Reader_MeasurePackMaker maker) {
  reader_measurepack_detail::g_measure_maker.store(maker);
}

CKL_WideString Reader_LoadMeasureString(IReader_App* app, uint32_t id) {
  if (!app) return CKL_WideString();
  CReader_ResourcePack* pack = Reader_CreateMeasurePack();
  if (!pack) return CKL_WideString();
  CKL_WideString text = app->LoadStringFrom(pack, id);
  pack->Release();
  return text;
}

CKL_WideString Reader_FormatMeasureCaption(IReader_App* app, uint32_t format_id,
                                           uint32_t argument_id) {
  return Reader_SubstitutePackArgument(Reader_LoadMeasureString(app, format_id),
                                       Reader_LoadMeasureString(app, argument_id));
}
