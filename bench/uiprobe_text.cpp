#include "bench/uiprobe_text.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_toolbars.h"
#include "base/kl_encoding.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "tools/text/find/creader_findcontroller.h"
#include "tools/text/find/creader_findmodule.h"
#include "tools/text/find/creader_foldercombo.h"
#include "tools/text/find/creader_searchpane.h"
#include "tools/text/select/creader_textselecttool.h"

namespace uiprobe_text {

constexpr int kUsage = 2;
constexpr int kMissing = 4;
constexpr int kWriteFailed = 5;

std::string Utf8(const std::u16string& text) {
  return static_cast<const char*>(
      CKL_WideString(text.data(), static_cast<int32_t>(text.size())).UTF8Encode());
}

// One line: the line breaks are written as escapes.
std::string OneLine(const std::u16string& text) {
  std::string out;
  for (char c : Utf8(text)) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

const char* FormatName(UINT format) {
  switch (format) {
    case CF_TEXT:
      return "CF_TEXT";
    case CF_BITMAP:
      return "CF_BITMAP";
    case CF_DIB:
      return "CF_DIB";
    case CF_UNICODETEXT:
      return "CF_UNICODETEXT";
    case CF_OEMTEXT:
      return "CF_OEMTEXT";
    case CF_LOCALE:
      return "CF_LOCALE";
    default:
      return nullptr;
  }
}

// A packed DIB (BITMAPINFOHEADER, colour table, rows) of 24 or 32 bits as
// an image; false for other layouts.
bool DibToImage(const std::vector<BYTE>& data, plat::Image* image) {
  if (data.size() < 40) return false;
  auto read32 = [&](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, data.data() + at, 4);
    return v;
  };
  const uint32_t header = read32(0);
  const int32_t width = static_cast<int32_t>(read32(4));
  const int32_t height = static_cast<int32_t>(read32(8));
  const uint16_t bits = static_cast<uint16_t>(data[14] | (data[15] << 8));
  const uint32_t compression = read32(16);
  const uint32_t colours = read32(32);
  if (width <= 0 || height == 0 || (bits != 24 && bits != 32)) return false;
  size_t offset = header + static_cast<size_t>(colours) * 4;
  if (compression == 3) offset += 12;  // BI_BITFIELDS masks
  const int32_t rows = height < 0 ? -height : height;
  const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  if (offset + stride * static_cast<size_t>(rows) > data.size()) return false;
  image->width = width;
  image->height = rows;
  image->pixels.assign(static_cast<size_t>(width) * rows, 0);
  for (int32_t y = 0; y < rows; ++y) {
    const int32_t source = height < 0 ? y : rows - 1 - y;
    const BYTE* row = data.data() + offset + stride * static_cast<size_t>(source);
    for (int32_t x = 0; x < width; ++x) {
      const BYTE* p = row + static_cast<size_t>(x) * (bits / 8);
      image->pixels[static_cast<size_t>(y) * width + x] =
          0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
  }
  return true;
}

void PrintTree(const std::vector<plat::MenuTreeItem>& items, int depth) {
  for (const plat::MenuTreeItem& entry : items) {
    const plat::PresentedItem& item = entry.item;
    std::printf("popup: %*s", depth * 2, "");
    if (item.type & MFT_SEPARATOR) {
      std::printf("separator\n");
      continue;
    }
    std::printf("%u %s %s%s\n", item.id, Utf8(item.text).c_str(),
                (item.state & (MFS_GRAYED | MFS_DISABLED)) ? "disabled" : "enabled",
                (item.state & MFS_CHECKED) ? " checked" : "");
    PrintTree(entry.children, depth + 1);
  }
}

std::string DialogItemText(HWND dialog, int id) {
  char16_t buffer[1024] = {};
  GetDlgItemTextW(dialog, id, buffer, 1024);
  return OneLine(buffer);
}

// "results: DEPTH IMAGE LABEL [PAGE]" per item of the pane's tree in
// order, then the state and the texts of statics 10440-10446.
void PrintResults(CReader_SearchPane* pane) {
  HWND tree = pane->GetTree();
  auto next = [&](HTREEITEM item, UINT how) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
  };
  auto print = [&](HTREEITEM item, int depth) {
    char16_t label[1024] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM;
    data.hItem = item;
    data.pszText = label;
    data.cchTextMax = 1024;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    const auto* result = reinterpret_cast<const CReader_SearchResult*>(data.lParam);
    std::string line = "results: " + std::to_string(depth) + " " + std::to_string(data.iImage) +
                       " " + OneLine(label);
    if (depth > 0 && result && result->kind != CReader_SearchResult::kBookmark)
      line += " [" + std::to_string(result->page) + "]";
    std::printf("%s\n", line.c_str());
  };
  for (HTREEITEM node = tree ? next(nullptr, TVGN_ROOT) : nullptr; node;
       node = next(node, TVGN_NEXT)) {
    print(node, 0);
    for (HTREEITEM child = next(node, TVGN_CHILD); child; child = next(child, TVGN_NEXT))
      print(child, 1);
  }
  std::printf("results-state: %d\n", pane->GetState());
  for (int id : {CReader_SearchPane::kCheckWholeWords, CReader_SearchPane::kCheckCase,
                 CReader_SearchPane::kCheckBookmarks, CReader_SearchPane::kCheckComments})
    std::printf("results-check: %d %u\n", id, IsDlgButtonChecked(pane->GetSafeHwnd(), id));
  if (CReader_FolderCombo* combo = pane->GetFolderCombo()) {
    for (int32_t n = 0; n < combo->GetCount(); ++n) {
      const CReader_FolderCombo::Entry* entry = combo->GetEntry(n);
      std::printf("results-place: %d %d %s%s\n", n, entry->kind,
                  static_cast<const char*>(entry->text.UTF8Encode()),
                  n == combo->GetSelection() ? " selected" : "");
    }
  }
  for (uint32_t id = CReader_SearchPane::kTextStatic; id <= CReader_SearchPane::kInstancesCount;
       ++id)
    std::printf("results-static: %u %s\n", id,
                DialogItemText(pane->GetSafeHwnd(), static_cast<int>(id)).c_str());
}

}  // namespace uiprobe_text

using namespace uiprobe_text;

bool UiProbe_IsTextCommand(const std::string& word) {
  return word == "selection" || word == "clip" || word == "popup" || word == "waitsearch" ||
         word == "findbar" || word == "results";
}

bool UiProbe_TextOption(const std::vector<std::string>& words, size_t& i, int* rc) {
  if (words[i] != "--codepage") return false;
  if (i + 1 >= words.size()) return *rc = kUsage, true;
  const int page = std::atoi(words[++i].c_str());
  if (!KL_SetSystemCodePage(page)) *rc = kUsage;
  return true;
}

bool UiProbe_TextCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                         plat::test::UiSession& ui, CReader_App* app, int* rc) {
  if (cmd == "waitsearch") {
    auto* module =
        app ? dynamic_cast<CReader_FindModule*>(app->GetModuleByName(CReader_FindModule::kName))
            : nullptr;
    CReader_FindController* find = module ? module->GetController() : nullptr;
    if (!find) return *rc = kMissing, true;
    // The search's messages and what they show are the session's; the
    // predicate holds once no worker runs and the queue is idle.
    const bool ended = ui.RunUntil(
        [&] {
          ui.RunUntilIdle();
          return !CReader_FindController::IsAnyWorkerRunning() && !find->IsWorkerRunning() &&
                 find->GetState() != CReader_FindController::kRunning &&
                 !CReader_SearchPane::IsAnyWorkerRunning();
        },
        std::chrono::seconds(60));
    if (!ended) return *rc = kMissing, true;
    ui.RunUntilIdle();
    std::printf("search: %d\n", find->GetState());
    if (i < words.size() && words[i] == "results") {
      ++i;
      CReader_SearchPane* pane = find->GetPane();
      if (!pane) return *rc = kMissing, true;
      PrintResults(pane);
    }
    return true;
  }
  if (cmd == "results") {
    auto* module =
        app ? dynamic_cast<CReader_FindModule*>(app->GetModuleByName(CReader_FindModule::kName))
            : nullptr;
    CReader_SearchPane* pane =
        module && module->GetController() ? module->GetController()->GetPane() : nullptr;
    if (!pane) return *rc = kMissing, true;
    PrintResults(pane);
    return true;
  }
  if (cmd == "findbar") {
    auto* module =
        app ? dynamic_cast<CReader_FindModule*>(app->GetModuleByName(CReader_FindModule::kName))
            : nullptr;
    CReader_Toolbar* bar = module ? module->GetToolbar() : nullptr;
    HWND window = bar ? bar->GetBarHandle() : nullptr;
    HWND main = window ? GetAncestor(window, GA_ROOT) : nullptr;
    if (!main) return *rc = kMissing, true;
    for (int32_t b = 0; b < bar->GetButtonCount(); ++b) {
      CReader_ToolButton* button = bar->GetButton(b);
      if (!button || button->IsSeparator()) continue;
      const RECT r = button->GetRect();
      RECT frame{};
      GetWindowRect(main, &frame);
      const POINT centre{(r.left + r.right) / 2 - frame.left, (r.top + r.bottom) / 2 - frame.top};
      std::string line = std::string("findbar: ") + static_cast<const char*>(button->GetName()) +
                         " " + std::to_string(centre.x) + " " + std::to_string(centre.y) +
                         (button->ComputeEnabled() ? " enabled" : " disabled");
      if (button->IsEditBox())
        line += " \"" + std::string(static_cast<const char*>(button->GetEditText().UTF8Encode())) +
                "\"";
      std::printf("%s\n", line.c_str());
    }
    return true;
  }
  if (cmd == "selection") {
    CReader_TextSelectTool* tool =
        app ? Reader_GetDocTextSelectTool(app->GetActiveDocument()) : nullptr;
    if (!tool) return *rc = kMissing, true;
    int32_t first = 0, last = -1;
    if (tool->GetSelectedPageRange(first, last) == 0) {
      std::printf("selection: none\n");
      return true;
    }
    const CKL_WideString text = tool->GetSelectedText();
    std::printf("selection: %d-%d %s\n", first + 1, last + 1,
                OneLine(std::u16string(static_cast<const char16_t*>(text),
                                       static_cast<size_t>(text.GetLength())))
                    .c_str());
    return true;
  }
  if (cmd == "clip") {
    std::string picture;
    if (i < words.size() && words[i].size() > 4 &&
        words[i].compare(words[i].size() - 4, 4, ".png") == 0)
      picture = words[i++];
    bool written = picture.empty();
    for (const plat::test::UiSession::ClipboardEntry& entry : ui.Clipboard()) {
      const char* name = FormatName(entry.format);
      const std::string shown = name                 ? name
                                : entry.name.empty() ? std::to_string(entry.format)
                                                     : Utf8(entry.name);
      std::printf("clip: %s %zu", shown.c_str(), entry.data.size());
      if (entry.format == CF_UNICODETEXT) {
        std::u16string text(entry.data.size() / 2, u'\0');
        std::memcpy(text.data(), entry.data.data(), text.size() * 2);
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        std::printf(" %s", OneLine(text).c_str());
      }
      std::printf("\n");
      plat::Image image;
      if (!written && (entry.format == CF_DIB || entry.format == CF_BITMAP) &&
          DibToImage(entry.data, &image)) {
        if (!plat::test::UiSession::SavePng(image, picture)) return *rc = kWriteFailed, true;
        written = true;
      }
    }
    if (!written) *rc = kMissing;
    return true;
  }
  if (cmd == "popup") {
    const auto menus = ui.Menus();
    if (menus.empty()) return *rc = kMissing, true;
    PrintTree(menus.back(), 0);
    return true;
  }
  return false;
}
