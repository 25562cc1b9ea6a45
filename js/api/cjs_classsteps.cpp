#include "js/api/cjs_classsteps.h"

#include <array>
#include <cstdio>

#include "base/ckl_bytestring.h"
#include "js/api/cjs_app.h"
#include "js/api/cjs_color.h"
#include "js/api/cjs_console.h"
#include "js/api/cjs_constants.h"
#include "js/api/cjs_cursor.h"
#include "js/api/cjs_data.h"
#include "js/api/cjs_document.h"
#include "js/api/cjs_event.h"
#include "js/api/cjs_fdf.h"
#include "js/api/cjs_global.h"
#include "js/api/cjs_identity.h"
#include "js/api/cjs_media.h"
#include "js/api/cjs_printparams.h"
#include "js/api/cjs_timer.h"
#include "js/api/cjs_util.h"
#include "js/api/jsapi_af.h"

namespace cjs_classsteps {

constexpr CJS_ClassDefinition kNone{};

std::array<CJS_ClassStep, kJSApiClassStepCount>& Steps() {
  static std::array<CJS_ClassStep, kJSApiClassStepCount> steps = {{
      {u"border", 1, false, CJS_Border::Definition()},
      {u"display", 1, false, CJS_Display::Definition()},
      {u"font", 1, false, CJS_Font::Definition()},
      {u"highlight", 1, false, CJS_Highlight::Definition()},
      {u"position", 1, false, CJS_Position::Definition()},
      {u"scaleHow", 1, false, CJS_ScaleHow::Definition()},
      {u"scaleWhen", 1, false, CJS_ScaleWhen::Definition()},
      {u"style", 1, false, CJS_Style::Definition()},
      {u"zoomtype", 1, false, CJS_ZoomType::Definition()},
      {u"ADBC", 1, true, kNone},
      {u"Annotation", 0, false, kNone},
      {u"app", 1, false, CJS_App::Definition()},
      {u"app_media", 0, false, CJS_AppMedia::Definition()},
      {u"Bookmark", 0, false, kNone},
      {u"Collab", 1, false, CJS_Collab::Definition()},
      {u"color", 1, false, CJS_Color::Definition()},
      {u"Column", 0, true, kNone},
      {u"ColumnInfo", 0, true, kNone},
      {u"Connection", 0, true, kNone},
      {u"console", 1, false, CJS_Console::Definition()},
      {u"cursor", 1, false, CJS_Cursor::Definition()},
      {u"Data", 0, false, CJS_Data::Definition()},
      {u"DataSourceInfo", 0, true, kNone},
      {u"Document", 0, false, CJS_Document::Definition()},
      {u"doc_media", 0, false, kNone},
      {u"event", 1, false, CJS_Event::Definition()},
      {u"FDF", 1, false, CJS_FDF::Definition()},
      {u"Field", 0, false, kNone},
      {u"XFAField", 0, false, kNone},
      {u"FullScreen", 0, false, CJS_FullScreen::Definition()},
      {u"global", 1, false, CJS_Global::Definition()},
      {u"Icon", 0, false, kNone},
      {u"identity", 1, false, CJS_Identity::Definition()},
      {u"Link", 0, false, kNone},
      {u"MediaData", 0, false, CJS_MediaDataImpl::Definition()},
      {u"MediaPlayer", 0, false, CJS_MediaPlayerImpl::Definition()},
      {u"MediaSettings", 0, false, CJS_MediaSettingsImpl::Definition()},
      {u"OCG", 0, false, kNone},
      {u"PlayerInfoList", 0, false, CJS_PlayerInfoListImpl::Definition()},
      {u"PrintParams", 0, false, CJS_PrintParams::Definition()},
      {u"Rendition", 0, false, kNone},
      {u"Row", 0, true, kNone},
      {u"ScreenAnnot", 0, false, kNone},
      {u"StatementObj", 0, true, kNone},
      {u"TableInfo", 0, true, kNone},
      {u"util", 1, false, CJS_Util::Definition()},
      {nullptr, 0, false, {[](JSRuntimeKey* key, int) { return JSApi_DefineAFFunctions(key); }}},
      {nullptr, 0, false, {[](JSRuntimeKey* key, int) { return JSApi_DefineAFStrings(key); }}},
      {nullptr, 0, false, {[](JSRuntimeKey* key, int) { return JSApi_DefineAFRegExps(key); }}},
      {u"TimerObj", 0, false, CJS_TimerObj::Definition()},
  }};
  return steps;
}

int DefinePlaceHolder(JSRuntimeKey* key, const CJS_ClassStep& step) {
  if (!step.name) return 0;
  return JSApi_DefineClass(key, step.name, step.objectType, nullptr, nullptr, {}, {}, {});
}

}  // namespace cjs_classsteps

const CJS_ClassStep* JSApi_GetClassStep(int number) {
  if (number < 1 || number > kJSApiClassStepCount) return nullptr;
  return &cjs_classsteps::Steps()[number - 1];
}

bool JSApi_InstallClassStep(int number, const CJS_ClassDefinition& definition) {
  if (number < 1 || number > kJSApiClassStepCount) return false;
  cjs_classsteps::Steps()[number - 1].definition = definition;
  return true;
}

bool JSApi_DefineAllClasses(JSRuntimeKey* key, bool with_database) {
  for (int number = 1; number <= kJSApiClassStepCount; ++number) {
    const CJS_ClassStep& step = cjs_classsteps::Steps()[number - 1];
    if (step.database && !with_database) continue;
    const int result = step.definition.define ? step.definition.define(key, step.objectType)
                                              : cjs_classsteps::DefinePlaceHolder(key, step);
    if (result < 0) {
      // The runtime is still handed out; scripts then miss the later classes.
      std::fprintf(
          stderr, "script runtime: class step %d (%s) failed\n", number,
          step.name ? static_cast<const char*>(CKL_ByteString::FromUnicode(step.name)) : "globals");
      return false;
    }
  }
  return true;
}
