// Hostile Rendition actions of Screen annotations: for every Screen
// annotation of the first pages of a PDF parsed from the input, each play
// action and additional action is counted for usable players, its player
// table built, and CreatePlayer asked to fill and open a window record for
// every choice and list mode, with the fake media driver. Nothing may
// crash, hang or leak. The libFuzzer target media_playback_fuzzer and,
// through MediaPlaybackFuzzOne, the seed replay of the test suite.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "media/players/creader_player.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/creader_screenplayertable.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/com/ole_api.h"
#include "platform/media/media_controls.h"
#include "platform/media/media_driver.h"
#include "platform/testing/fake_media_driver.h"
#include "platform/testing/ui_session.h"

namespace {

constexpr KL_INT32 kMaxPages = 4;
constexpr KL_INT32 kMaxAnnots = 16;
constexpr int32_t kMaxChoices = 5;
constexpr const char* kKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI"};

void TryAction(CReader_ScreenAnnot& screen, CPDF_Dictionary* action) {
  if (!action) return;
  const int32_t usable = screen.CountUsablePlayers(action);
  CReader_ScreenPlayerTable table;
  const bool restricted = Media_BuildPlayerTable(CPDF_Action(action).GetRendition(0), table);
  for (int32_t choice = 0; choice < usable && choice < kMaxChoices; ++choice) {
    for (int pass = 0; pass < 2; ++pass) {
      const bool listed = pass == 1 && restricted;
      CKL_WideString path;
      bool temp = false;
      CReader_Player* player = screen.CreatePlayer(
          nullptr, action, path, temp, choice, listed ? &table : nullptr, listed ? table.mode : 0);
      if (player) player->Release();
      if (temp && !path.IsEmpty())
        std::filesystem::remove(static_cast<const char*>(path.UTF8Encode()));
    }
  }
}

}  // namespace

int MediaPlaybackFuzzOne(const uint8_t* data, size_t size) {
  plat::test::UiSession ui;
  if (OleInitialize(nullptr) != S_OK) return 0;
  plat::test::FakeMediaDriver driver;
  driver.SetDefault(plat::test::FakeClipScript{});
  plat::SetMediaDriver(&driver);
  plat::RegisterMediaControls();
  {
    CPDF_Parser parser;
    if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) == CPDF_Parser::kSuccess) {
      CPDF_Document* document = parser.GetDocument();
      const KL_INT32 pages = document ? document->PageCount() : 0;
      for (KL_INT32 page = 0; page < pages && page < kMaxPages; ++page) {
        CPDF_Dictionary* page_dict = document->PageDictAt(page);
        CPDF_Array* annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
        for (KL_INT32 i = 0; annots && i < annots->GetCount() && i < kMaxAnnots; ++i) {
          CPDF_Dictionary* dict = annots->GetDict(i);
          if (!dict || dict->GetString("Subtype") != "Screen") continue;
          CPDF_Annotation core(dict);
          CReader_ScreenAnnot screen(&core, nullptr);
          screen.SetDetachedDocument(document);
          TryAction(screen, dict->GetDict("A"));
          if (CPDF_Dictionary* aa = dict->GetDict("AA"))
            for (const char* key : kKeys) TryAction(screen, aa->GetDict(key));
        }
      }
    }
  }
  ui.RunUntilIdle();
  plat::SetMediaDriver(nullptr);
  OleUninitialize();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return MediaPlaybackFuzzOne(data, size);
}
#endif
