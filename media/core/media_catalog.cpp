#include "media/core/media_catalog.h"

#include <algorithm>
#include <array>
#include <string>

#include "media/players/creader_player.h"
#include "media/players/cymp_qtwnd.h"
#include "platform/framework/fw_wnd.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace media_catalog {
namespace {

using namespace std::string_view_literals;

constexpr std::array kMci{"audio/mid"sv, "audio/midi"sv, "audio/wav"sv, "video/avi"sv};
constexpr std::array kWmp{
    "audio/mid"sv,      "audio/midi"sv,      "audio/wav"sv,       "video/avi"sv,
    "video/mpeg"sv,     "audio/mpeg"sv,      "audio/aiff"sv,      "audio/basic"sv,
    "audio/mp3"sv,      "audio/mpeg3"sv,     "audio/x-aiff"sv,    "audio/x-midi"sv,
    "audio/x-mp3"sv,    "audio/x-mpeg"sv,    "audio/x-mpeg3"sv,   "audio/x-wav"sv,
    "video/msvideo"sv,  "video/x-mpeg"sv,    "video/x-ms-asf"sv,  "video/x-ms-asx"sv,
    "video/x-ms-wm"sv,  "video/x-ms-wmp"sv,  "video/x-ms-wmv"sv,  "video/x-ms-wmx"sv,
    "video/x-ms-wvx"sv, "video/x-msvideo"sv, "video/x-mpg"sv,     "video/mpg"sv,
    "audio/x-ms-wma"sv, "audio/x-ms-wax"sv,  "audio/x-mpegurl"sv, "audio/mpegurl"sv};
constexpr std::array kFlash{"application/futuresplash"sv, "application/x-shockwave-flash"sv};
constexpr std::array kQuickTime{
    "audio/mid"sv,          "audio/midi"sv,      "audio/wav"sv,       "video/avi"sv,
    "video/mpeg"sv,         "audio/mpeg"sv,      "audio/aiff"sv,      "audio/basic"sv,
    "audio/x-aiff"sv,       "audio/x-midi"sv,    "audio/x-mpeg"sv,    "audio/x-wav"sv,
    "video/x-mpeg"sv,       "video/quicktime"sv, "application/sdp"sv, "application/smil"sv,
    "application/x-rtsp"sv, "audio/mp4"sv,       "audio/vnd.qcelp"sv, "audio/x-gsm"sv,
    "audio/x-m4a"sv,        "audio/x-m4b"sv,     "audio/x-m4p"sv,     "video/flc"sv,
    "video/mp4"sv,          "video/x-mpg"sv,     "video/x-dv"sv,      "video/mpg"sv,
    "audio/x-mpegurl"sv,    "audio/mpegurl"sv};
constexpr std::array kReal{"audio/mid"sv,
                           "audio/midi"sv,
                           "audio/wav"sv,
                           "video/avi"sv,
                           "video/mpeg"sv,
                           "audio/mpeg"sv,
                           "audio/mp4"sv,
                           "audio/aiff"sv,
                           "audio/basic"sv,
                           "audio/mp3"sv,
                           "audio/mpeg3"sv,
                           "audio/x-aiff"sv,
                           "audio/x-midi"sv,
                           "audio/x-mp3"sv,
                           "audio/x-mpeg"sv,
                           "audio/x-mpeg3"sv,
                           "audio/x-wav"sv,
                           "video/msvideo"sv,
                           "video/x-mpeg"sv,
                           "video/x-ms-wm"sv,
                           "video/x-ms-wmp"sv,
                           "video/x-ms-wmv"sv,
                           "video/x-ms-wmx"sv,
                           "video/x-ms-wvx"sv,
                           "video/x-msvideo"sv,
                           "audio/x-pn-realaudio"sv,
                           "application/vnd.rn-realmedia"sv,
                           "application/vnd.rn-realmedia-secure"sv,
                           "application/vnd.rn-realsystem-rjs"sv,
                           "application/vnd.rn-realsystem-rmj"sv,
                           "application/vnd.rn-rn_music_package"sv,
                           "audio/scpls"sv,
                           "audio/vnd.rn-realaudio"sv,
                           "video/mp4"sv,
                           "video/x-mpg"sv,
                           "application/smil"sv,
                           "application/vnd.rn-realsystem-rt"sv,
                           "application/vnd.rn-realsystem-rp"sv,
                           "video/mpg"sv,
                           "audio/x-mpegurl"sv,
                           "audio/mpegurl"sv};

const std::array<Media_PlayerInfo, 5> kPlayers{{
    {"MCI", 0, "vnd.adobe.swname:ADBE_MCI", kMci},
    {"WMP", 2, "vnd.adobe.swname:MSFT_WindowsMediaPlayer", kWmp},
    {"FLASH", 1, "vnd.adobe.swname:MACR_FlashPlayer", kFlash},
    {"QUICKTIME", 3, "vnd.adobe.swname:AAPL_QuickTime", kQuickTime},
    {"RMP", 4, "vnd.adobe.swname:RNWK_RealPlayer", kReal},
}};

// The texts are held in the rows rather than pointed to, so that the
// tables hold no addresses and the loader need not write them at start.
struct ExtensionRow {
  char16_t extension[5];
  char16_t content_type[36];
};
// The first matching row wins ("mpv" is video/mpeg).
constexpr ExtensionRow kExtensionTypes[] = {
    {u"swf", u"application/x-shockwave-flash"},
    {u"spl", u"application/futuresplash"},
    {u"avi", u"video/avi"},
    {u"mpg", u"video/mpeg"},
    {u"mpeg", u"video/mpeg"},
    {u"mp2", u"video/mpeg"},
    {u"mpv2", u"video/mpeg"},
    {u"mpe", u"video/mpeg"},
    {u"mpv", u"video/mpeg"},
    {u"ivf", u"video/x-ivf"},
    {u"asf", u"video/x-ms-asf"},
    {u"asx", u"video/x-ms-asx"},
    {u"wm", u"video/x-ms-wm"},
    {u"wmp", u"video/x-ms-wmp"},
    {u"wmv", u"video/x-ms-wmv"},
    {u"wmx", u"video/x-ms-wmx"},
    {u"wvx", u"video/x-ms-wvx"},
    {u"mov", u"video/quicktime"},
    {u"qt", u"video/quicktime"},
    {u"flc", u"video/flc"},
    {u"mp4", u"video/mp4"},
    {u"mpg4", u"video/mp4"},
    {u"rm", u"application/vnd.rn-realmedia"},
    {u"rmvb", u"application/vnd.rn-realmedia"},
    {u"rms", u"application/vnd.rn-realmedia-secure"},
    {u"rjs", u"application/vnd.rn-realsystem-rjs"},
    {u"rmj", u"application/vnd.rn-realsystem-rmj"},
    {u"rmp", u"application/vnd.rn-rn_music_package"},
    {u"mpa", u"video/x-mpg"},
    {u"rp", u"application/vnd.rn-realsystem-rp"},
    {u"rt", u"application/vnd.rn-realsystem-rt"},
    {u"dif", u"video/x-dv"},
    {u"dv", u"video/x-dv"},
    {u"aiff", u"audio/aiff"},
    {u"aif", u"audio/aiff"},
    {u"aifc", u"audio/aiff"},
    {u"cdda", u"audio/aiff"},
    {u"au", u"audio/basic"},
    {u"snd", u"audio/basic"},
    {u"mid", u"audio/mid"},
    {u"midi", u"audio/midi"},
    {u"rmi", u"audio/midi"},
    {u"kar", u"audio/midi"},
    {u"mp3", u"audio/mpeg"},
    {u"m3u", u"audio/mpegurl"},
    {u"wav", u"audio/wav"},
    {u"ram", u"audio/x-pn-realaudio"},
    {u"rmm", u"audio/x-pn-realaudio"},
    {u"sdp", u"application/sdp"},
    {u"smi", u"application/smil"},
    {u"rtsp", u"application/x-rtsp"},
    {u"qcp", u"audio/vnd.qcelp"},
    {u"gsm", u"audio/x-gsm"},
    {u"m4a", u"audio/x-m4a"},
    {u"m4b", u"audio/x-m4b"},
    {u"m4p", u"audio/x-m4p"},
    {u"pls", u"audio/scpls"},
    {u"ra", u"audio/vnd.rn-realaudio"},
    {u"wma", u"audio/x-ms-wma"},
    {u"wax", u"audio/x-ms-wax"},
};

constexpr char16_t kMediaExtensions[][5] = {
    u"avi",  u"mp2", u"mpa",  u"mpe", u"mpeg", u"mpg",  u"mpv2", u"mp4", u"asf",  u"mpg4",
    u"rjs",  u"rm",  u"rmj",  u"rmp", u"rms",  u"rmvb", u"rp",   u"rt",  u"ivf",  u"wm",
    u"wmp",  u"wmv", u"wmx",  u"wvx", u"dif",  u"dv",   u"flc",  u"mov", u"mpv",  u"qt",
    u"swf",  u"spl", u"wma",  u"aif", u"aiff", u"aifc", u"asx",  u"snd", u"au",   u"m3u",
    u"mid",  u"rmi", u"cdda", u"gsm", u"kar",  u"m4a",  u"m4b",  u"m4p", u"midi", u"qcp",
    u"rtsp", u"sdp", u"smi",  u"ra",  u"pls",  u"ram",  u"wax",  u"mp3", u"wav"};

std::string_view View(const CKL_ByteString& text) {
  return {static_cast<const char*>(text), static_cast<size_t>(text.GetLength())};
}

// The text after the last ".", ASCII letters lowered; nullopt without ".".
std::u16string LowerExtension(const CKL_WideString& path, bool whole_without_dot) {
  std::u16string_view all(static_cast<const char16_t*>(path), path.GetLength());
  const size_t dot = all.rfind(u'.');
  if (dot == std::u16string_view::npos && !whole_without_dot) return {};
  std::u16string ext(dot == std::u16string_view::npos ? all : all.substr(dot + 1));
  for (char16_t& c : ext) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return ext;
}

// The probe's hidden window class, registered once.
constexpr char16_t kProbeClass[] = u"PagoryMediaProbe";
LPCWSTR ProbeClass() {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kProbeClass;
    return RegisterClassW(&wc) != 0;
  }();
  return registered ? kProbeClass : nullptr;
}

bool CreateProbeControl(std::string_view name, FwWnd& host) {
  const RECT empty{0, 0, 0, 0};
  if (name == "WMP") {
    FwWnd control;
    return control.CreateControl(u"WMPlayer.OCX", nullptr, WS_CHILD, empty, &host, 50) &&
           control.DestroyWindow();
  }
  if (name == "FLASH") {
    FwWnd control;
    return control.CreateControl(u"ShockwaveFlash.ShockwaveFlash", nullptr, WS_CHILD, empty, &host,
                                 10) &&
           control.DestroyWindow();
  }
  if (name == "QUICKTIME") {
    CQTControl control;
    return control.Create(nullptr, nullptr, WS_CHILD, empty, &host, 100) && control.DestroyWindow();
  }
  if (name == "RMP") {
    FwWnd control;
    return control.CreateControl(u"rmocx.RealPlayer G2 Control", nullptr, WS_CHILD, empty, &host,
                                 20) &&
           control.DestroyWindow();
  }
  return false;
}

}  // namespace
}  // namespace media_catalog

std::span<const Media_PlayerInfo> Media_PlayerCatalog() { return media_catalog::kPlayers; }

const Media_PlayerInfo* Media_FindPlayerInfo(std::string_view name) {
  for (const auto& info : media_catalog::kPlayers) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

void Media_GetPlayerNames(CKL_ByteStringArray& names) {
  for (const auto& info : media_catalog::kPlayers) {
    names.Add(CKL_ByteString(info.name.data(), static_cast<int>(info.name.size())));
  }
}

int Media_IsPlayerAvailable(const CKL_ByteString& name) {
  const std::string_view view = media_catalog::View(name);
  if (view == "MCI") return 1;
  if (!Media_FindPlayerInfo(view)) return 0;
  LPCWSTR window_class = media_catalog::ProbeClass();
  if (!window_class) return 0;
  HWND hidden = CreateWindowExW(0, window_class, nullptr, 0, 0, 0, 0, 0, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (!hidden || !IsWindow(hidden)) return 0;
  bool created = false;
  {
    FwWnd host;
    if (host.Attach(hidden)) {
      created = media_catalog::CreateProbeControl(view, host);
      host.Detach();
    }
  }
  DestroyWindow(hidden);
  return created ? 1 : 0;
}

int Media_PlayerSupportsContentType(const CKL_ByteString& name,
                                    const CKL_ByteString& content_type) {
  const Media_PlayerInfo* info = Media_FindPlayerInfo(media_catalog::View(name));
  if (!info) return 0;
  const std::string_view type = media_catalog::View(content_type);
  return std::find(info->content_types.begin(), info->content_types.end(), type) !=
                 info->content_types.end()
             ? 1
             : 0;
}

CKL_ByteString Media_ChoosePlayerForContentType(const CKL_ByteString& content_type) {
  for (const auto& info : media_catalog::kPlayers) {
    CKL_ByteString name(info.name.data(), static_cast<int>(info.name.size()));
    if (Media_PlayerSupportsContentType(name, content_type) && Media_IsPlayerAvailable(name)) {
      return name;
    }
  }
  return CKL_ByteString();
}

CReader_Player* Media_CreatePlayer(const CKL_ByteString& name) {
  const std::string_view view = media_catalog::View(name);
  if (view == "MCI") return new CReader_MCIPlayer();
  if (view == "WMP") return new CReader_WMPPlayer();
  if (view == "FLASH") return new CReader_FlashPlayer();
  if (view == "QUICKTIME") return new CReader_QTPlayer();
  if (view == "RMP") return new CReader_RMPPlayer();
  return nullptr;
}

CKL_WideString Media_ContentTypeForFile(const CKL_WideString& path) {
  const std::u16string ext = media_catalog::LowerExtension(path, false);
  if (ext.empty()) return CKL_WideString();
  for (const auto& row : media_catalog::kExtensionTypes) {
    if (row.extension == ext) {
      return CKL_WideString(row.content_type);
    }
  }
  return CKL_WideString();
}

int Media_IsMediaFileExtension(const CKL_WideString& path) {
  const std::u16string ext = media_catalog::LowerExtension(path, true);
  for (const auto& known : media_catalog::kMediaExtensions) {
    if (known == ext) return 1;
  }
  return 0;
}
