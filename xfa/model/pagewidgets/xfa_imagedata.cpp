#include "xfa/model/pagewidgets/xfa_imagedata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <string>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_encoding.h"
#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/document/xfa_decodeimage.h"
#include "xfa/model/ixfa_appprovider.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"

namespace xfa_imagedata {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool StartsWith(CKL_WideStringView text, const char16_t* prefix) {
  const std::u16string_view p(prefix);
  if (static_cast<size_t>(text.GetLength()) < p.size()) return false;
  for (size_t i = 0; i < p.size(); ++i)
    if (text[static_cast<int>(i)] != p[i]) return false;
  return true;
}

bool IsNetworkAddress(CKL_WideStringView href) {
  return StartsWith(href, u"http://") || StartsWith(href, u"ftp://");
}

// A FIFO, a terminal or a device named by an href would block the open or
// never end a read: only a regular file is opened, and the check and the
// open go through one descriptor, so the file cannot be swapped between them.
IKL_FileRead* OpenRegularFile(const CKL_WideString& path) {
  std::string posix(static_cast<const char*>(path.UTF8Encode()));
  for (char& c : posix)
    if (c == '\\') c = '/';
  if (posix.empty()) return nullptr;
  const int fd = open(posix.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  IKL_FileRead* file = nullptr;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    file = KL_CreateFileRead(
        CKL_ByteStringView((std::string("/proc/self/fd/") + std::to_string(fd)).c_str()));
  close(fd);
  return file;
}

struct FreeBlock {
  void operator()(uint8_t* block) const { KL_Free(block); }
};

}  // namespace xfa_imagedata

namespace xid = xfa_imagedata;

KL_INT32 XFA_GetImageTypeFromMime(CKL_WideStringView content_type) {
  CKL_WideString lower(content_type);
  lower.MakeLower();
  static constexpr struct {
    const char16_t* type;
    KL_INT32 kind;
  } kKinds[] = {{u"image/bmp", XFA_IMAGE_Bmp},
                {u"image/jpg", XFA_IMAGE_Jpg},
                {u"image/png", XFA_IMAGE_Png},
                {u"image/gif", XFA_IMAGE_Gif},
                {u"image/tif", XFA_IMAGE_Tif}};
  for (const auto& row : kKinds)
    if (lower == CKL_WideStringView(row.type)) return row.kind;
  return XFA_IMAGE_Unknown;
}

char* XFA_Base64Encode(const uint8_t* bytes, size_t length) {
  if (!bytes && length) return nullptr;
  if (length > (std::numeric_limits<size_t>::max() - 5) / 8) return nullptr;
  const size_t size = (length * 8 + 5) / 6 + 5;
  char* out = static_cast<char*>(KL_Alloc(size));
  if (!out) return nullptr;
  char* at = out;
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    const uint32_t group =
        (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    *at++ = xid::kAlphabet[(group >> 18) & 63];
    *at++ = xid::kAlphabet[(group >> 12) & 63];
    *at++ = xid::kAlphabet[(group >> 6) & 63];
    *at++ = xid::kAlphabet[group & 63];
  }
  if (length - i == 1) {
    *at++ = xid::kAlphabet[bytes[i] >> 2];
    *at++ = xid::kAlphabet[(bytes[i] & 3) << 4];
    *at++ = '=';
    *at++ = '=';
  } else if (length - i == 2) {
    *at++ = xid::kAlphabet[bytes[i] >> 2];
    *at++ = xid::kAlphabet[((bytes[i] & 3) << 4) | (bytes[i + 1] >> 4)];
    *at++ = xid::kAlphabet[(bytes[i + 1] & 15) << 2];
    *at++ = '=';
  }
  *at = 0;
  return out;
}

size_t XFA_Base64Decode(const char* text, uint8_t* out) {
  if (!text || !out) return 0;
  std::string kept;
  for (const char* c = text; *c; ++c)
    if (static_cast<unsigned char>(*c) < 0x80 && (*c == '=' || xid::ValueOf(*c) >= 0))
      kept.push_back(*c);
  size_t written = 0;
  for (size_t i = 0; i + 4 <= kept.size(); i += 4) {
    const char* g = kept.data() + i;
    if (g[0] == '=') break;
    if (g[1] == '=') break;
    const int v0 = xid::ValueOf(g[0]);
    const int v1 = xid::ValueOf(g[1]);
    if (g[2] == '=') {
      out[written++] = static_cast<uint8_t>((v0 << 2) | (v1 >> 4));
      continue;
    }
    const int v2 = xid::ValueOf(g[2]);
    out[written++] = static_cast<uint8_t>((v0 << 2) | (v1 >> 4));
    out[written++] = static_cast<uint8_t>(((v1 & 15) << 4) | (v2 >> 2));
    if (g[3] == '=') continue;
    out[written++] = static_cast<uint8_t>(((v2 & 3) << 6) | xid::ValueOf(g[3]));
  }
  return written;
}

void XFA_ResolveRelativePath(CKL_WideStringView document_path, CKL_WideString& path) {
  if (xid::IsNetworkAddress(path) || (path.GetLength() > 1 && path[1] == u':')) return;
  CKL_WideString folder(document_path);
  folder.Replace(u"/", u"\\");
  path.Replace(u"/", u"\\");
  int climbs = 0;
  for (int at = path.Find(u"..\\"); at >= 0; at = path.Find(u"..\\", at + 3)) ++climbs;
  for (int i = 0; i <= climbs; ++i) {
    int cut = -1;
    for (int at = folder.Find(u'\\'); at >= 0; at = folder.Find(u'\\', at + 1)) cut = at;
    if (cut < 0) break;
    folder = folder.Left(cut);
  }
  const int drop = std::min(3 * climbs, path.GetLength());
  CKL_WideString rest = path.Right(path.GetLength() - drop);
  path = !rest.IsEmpty() && rest[0] == u'\\' ? folder + rest : folder + u"\\" + rest;
}

CKL_Bitmap* XFA_LoadImageData(CXFA_FormDocument* document, const CXFA_ImageData& image,
                              CKL_WideStringView document_path, bool& shared) {
  shared = false;
  if (!image.GetNode()) return nullptr;
  CKL_WideString href;
  CKL_WideString content;
  image.GetHref(href);
  image.GetContent(content);
  if (href.IsEmpty() && content.IsEmpty()) return nullptr;
  CKL_WideString content_type;
  image.GetContentType(content_type);
  const KL_INT32 kind = XFA_GetImageTypeFromMime(content_type);

  std::unique_ptr<uint8_t, xid::FreeBlock> decoded;
  IKL_FileRead* stream = nullptr;
  if (!content.IsEmpty()) {
    const XFA_EnumInfo* base64 = XFA_GetEnumByName(u"base64");
    if (base64 && image.GetTransferEncoding() == base64->value) {
      const CKL_ByteString text = content.UTF8Encode();
      decoded.reset(static_cast<uint8_t*>(KL_Alloc(static_cast<size_t>(text.GetLength()) + 1)));
      const size_t size = decoded ? XFA_Base64Decode(text, decoded.get()) : 0;
      if (size == 0) return nullptr;
      stream = KL_CreateMemoryStream(decoded.get(), size, false);
    } else {
      const int needed = KL_WideToMultiByte(0, content, nullptr, 0);
      if (needed <= 0) return nullptr;
      decoded.reset(static_cast<uint8_t*>(KL_Alloc(static_cast<size_t>(needed))));
      if (!decoded) return nullptr;
      const int size =
          KL_WideToMultiByte(0, content, reinterpret_cast<char*>(decoded.get()), needed);
      if (size <= 0) return nullptr;
      stream = KL_CreateMemoryStream(decoded.get(), static_cast<size_t>(size), false);
    }
  } else if (xid::IsNetworkAddress(href)) {
    CXFA_App* app = document ? document->GetApp() : nullptr;
    IXFA_AppProvider* host = app ? app->GetHost() : nullptr;
    if (host) stream = host->DownloadURL(href);
  } else {
    if (CKL_Bitmap* named = document ? document->GetImage(href) : nullptr) {
      shared = true;
      return named;
    }
    XFA_ResolveRelativePath(document_path, href);
    stream = xid::OpenRegularFile(href);
  }
  if (!stream) return nullptr;
  CKL_Bitmap* bitmap = XFA_DecodeImage(stream, kind);
  stream->Release();
  return bitmap;
}

void XFA_DeflateRectByMargin(CKL_RectF& rect, const CXFA_MarginData& margin) {
  if (!margin.GetNode()) return;
  KL_FLOAT left = 0, top = 0, right = 0, bottom = 0;
  margin.GetLeftInset(left);
  margin.GetTopInset(top);
  margin.GetRightInset(right);
  margin.GetBottomInset(bottom);
  rect.left += left;
  rect.top += top;
  rect.width -= left + right;
  rect.height -= top + bottom;
}

KL_FLOAT XFA_GetEdgeInset(const std::vector<CXFA_StrokeData>& strokes, bool visible_3d, int k) {
  const size_t at = static_cast<size_t>(2 * k + 1);
  const KL_FLOAT first = k == 0 ? 2.5f : 0.0f;
  if (k < 0 || at >= strokes.size()) return first;
  const CXFA_StrokeData& edge = strokes[at];
  const XFA_EnumInfo* visible = XFA_GetEnumByName(u"visible");
  if (!edge.GetNode() || !visible || edge.GetPresence() != visible->value) return first;
  return edge.GetThickness() * (visible_3d ? 4.0f : 2.0f) + first;
}
