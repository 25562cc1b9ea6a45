#include "media/screen/media_locations.h"

#include <string_view>

namespace {

// The texts are held in the rows rather than pointed to, so that the table
// holds no addresses and the loader need not write it at start.
struct ContentTypeRow {
  char16_t type[36];
  char16_t extensions[6][5];
};

// First match wins.
constexpr ContentTypeRow kContentTypes[] = {
    {u"application/x-shockwave-flash", {u"swf"}},
    {u"application/futuresplash", {u"spl"}},
    {u"video/avi", {u"avi"}},
    {u"video/mpeg", {u"mpg", u"mpeg", u"mp2", u"mpv2", u"mpe", u"mpv"}},
    {u"video/x-ivf", {u"ivf"}},
    {u"video/x-ms-asf", {u"asf"}},
    {u"video/x-ms-asx", {u"asx"}},
    {u"video/x-ms-wm", {u"wm"}},
    {u"video/x-ms-wmp", {u"wmp"}},
    {u"video/x-ms-wmv", {u"wmv"}},
    {u"video/x-ms-wmx", {u"wmx"}},
    {u"video/x-ms-wvx", {u"wvx"}},
    {u"video/quicktime", {u"mov", u"qt"}},
    {u"video/flc", {u"flc"}},
    {u"video/mp4", {u"mp4", u"mpg4"}},
    {u"application/vnd.rn-realmedia", {u"rm", u"rmvb"}},
    {u"application/vnd.rn-realmedia-secure", {u"rms"}},
    {u"application/vnd.rn-realsystem-rjs", {u"rjs"}},
    {u"application/vnd.rn-realsystem-rmj", {u"rmj"}},
    {u"application/vnd.rn-rn_music_package", {u"rmp"}},
    {u"video/x-mpg", {u"mpa"}},
    {u"application/vnd.rn-realsystem-rp", {u"rp"}},
    {u"application/vnd.rn-realsystem-rt", {u"rt"}},
    {u"video/x-dv", {u"dif", u"dv"}},
    {u"audio/aiff", {u"aiff", u"aif", u"aifc", u"cdda"}},
    {u"audio/basic", {u"au", u"snd"}},
    {u"audio/mid", {u"mid"}},
    {u"audio/midi", {u"midi", u"rmi", u"kar"}},
    {u"audio/mp3", {u"mp3"}},
    {u"audio/mpegurl", {u"m3u"}},
    {u"audio/wav", {u"wav"}},
    {u"audio/x-pn-realaudio", {u"ram", u"rmm"}},
    {u"application/sdp", {u"sdp"}},
    {u"application/smil", {u"smi"}},
    {u"application/x-rtsp", {u"rtsp"}},
    {u"audio/vnd.qcelp", {u"qcp"}},
    {u"audio/x-gsm", {u"gsm"}},
    {u"audio/x-m4a", {u"m4a"}},
    {u"audio/x-m4b", {u"m4b"}},
    {u"audio/x-m4p", {u"m4p"}},
    {u"audio/scpls", {u"pls"}},
    {u"audio/vnd.rn-realaudio", {u"ra"}},
    {u"audio/x-ms-wma", {u"wma"}},
    {u"audio/x-ms-wax", {u"wax"}},
};

constexpr int kTailKeep = 30;
constexpr int kTailLimit = 34;
constexpr int kRoom = 37;
constexpr int kShortPathLength = 41;

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

int LastDot(const CKL_WideString& text) {
  for (int i = text.GetLength() - 1; i >= 0; --i) {
    if (text[i] == u'.') return i;
  }
  return -1;
}

}  // namespace

CKL_WideString MA_GuessContentType(const CKL_WideString& location) {
  const int dot = LastDot(location);
  if (location.IsEmpty() || dot < 0) return CKL_WideString();
  CKL_WideString extension = location.Mid(dot + 1);
  extension.MakeLower();
  const std::u16string_view wanted(static_cast<const char16_t*>(extension),
                                   static_cast<size_t>(extension.GetLength()));
  for (const ContentTypeRow& row : kContentTypes) {
    for (std::u16string_view known : row.extensions) {
      if (!known.empty() && known == wanted) return CKL_WideString(row.type);
    }
  }
  return CKL_WideString();
}

CKL_WideString MA_AbbreviatePath(const CKL_WideString& path) {
  const int n = path.GetLength();
  int head = 0;
  int separators = 0;
  int last_separator = -1;
  for (int i = 0; i < n; ++i) {
    if (!IsSeparator(path[i])) continue;
    if (++separators == 2) head = i;
    last_separator = i;
  }
  int tail = last_separator < 0 ? 0 : n - last_separator - 1;
  if (tail > kTailLimit) tail = kTailKeep;
  const int room = kRoom - tail;
  const int space = path.Find(u' ');
  if (head > room && space >= 0) head = space <= room ? space : room;
  CKL_WideString out = path.Left(head);
  out += u"...";
  out += path.Right(tail);
  return out;
}

CKL_WideString Media_DisplayPath(const CKL_WideString& path) {
  return path.GetLength() < kShortPathLength ? path : MA_AbbreviatePath(path);
}
