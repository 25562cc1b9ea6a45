#include "platform/ebook/tests/ebook_test_util.h"

#include <jpeglib.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/ebook/lx_memory.h"
#include "platform/ebook/lx_render.h"

namespace ebook_test {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempPath(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  std::string d = dir && *dir ? dir : ::testing::TempDir();
  if (!d.empty() && d.back() != '/') d += '/';
  return d + name;
}

int Run(const std::string& command) { return std::system(command.c_str()); }

bool HaveTool(const char* name) {
  return Run(std::string("command -v ") + name + " >/dev/null 2>&1") == 0;
}

namespace {

uint32_t FileSize(YS_FileAccess* r) {
  return static_cast<uint32_t>(static_cast<MemFile*>(r->client)->bytes.size());
}
int32_t FileRead(YS_FileAccess* r, void* buffer, uint32_t offset, uint32_t size) {
  MemFile* f = static_cast<MemFile*>(r->client);
  ++f->reads;
  if (size_t(offset) + size > f->bytes.size() || size_t(offset) + size > f->fail_from) return 6;
  std::memcpy(buffer, f->bytes.data() + offset, size);
  return 0;
}
void FileRelease(YS_FileAccess*) {}

}  // namespace

MemFile::MemFile(std::string b) : bytes(std::move(b)) {
  record = {sizeof(YS_FileAccess), this, &FileSize, &FileRead, &FileRelease, this};
}

Pool::Pool(size_t size, YS_MemoryExtension* ext) : block_(new char[size]) {
  EXPECT_EQ(YS_Memory_InitFixed(block_, static_cast<uint32_t>(size), ext), 0);
}

Pool::~Pool() {
  EXPECT_EQ(lx::MemoryInUse(), 0u) << "the engine kept memory";
  YS_Memory_Destroy();
  delete[] block_;
}

std::string MakeZip(const std::vector<ZipEntry>& entries) {
  const std::string path = TempPath("made_" + std::to_string(getpid()) + ".zip");
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) return {};
  for (const ZipEntry& e : entries) {
    zip_source_t* s = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    const zip_int64_t i = zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_UTF_8);
    if (i >= 0 && e.stored)
      zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
  }
  zip_close(z);
  std::string bytes = ReadFile(path);
  std::remove(path.c_str());
  return bytes;
}

std::string MakeJpeg(int w, int h) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(size_t(w) * 3);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < w; ++x) {
      row[x * 3] = static_cast<unsigned char>(x * 255 / w);
      row[x * 3 + 1] = static_cast<unsigned char>(info.next_scanline * 255 / h);
      row[x * 3 + 2] = 128;
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

std::vector<std::string> Prose(int seed, int words) {
  static const char* kWords[] = {
      "the",     "river",     "ran",      "past",    "old",       "stone",   "houses",  "where",
      "lamps",   "burned",    "late",     "into",    "quiet",     "evening", "and",     "children",
      "counted", "boats",     "drifting", "toward",  "harbour",   "while",   "a",       "baker",
      "sang",    "softly",    "about",    "distant", "mountains", "covered", "with",    "snow",
      "every",   "winter",    "morning",  "brought", "letters",   "from",    "friends", "who",
      "had",     "travelled", "far",      "beyond",  "green",     "valleys"};
  std::vector<std::string> out;
  uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 12345u;
  for (int i = 0; i < words; ++i) {
    state = state * 1103515245u + 12345u;
    out.push_back(kWords[(state >> 16) % (sizeof kWords / sizeof *kWords)]);
  }
  return out;
}

std::string Join(const std::vector<std::string>& words, int from, int count) {
  std::string s;
  for (int i = from; i < from + count && i < static_cast<int>(words.size()); ++i)
    s += (s.empty() ? "" : " ") + words[i];
  return s;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

namespace {

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else
      out += c;
  }
  return out;
}

void ChapterBody(const Chapter& c, int level, std::string* out) {
  const std::string h = "h" + std::to_string(level);
  *out += "<" + h + " id=\"" + c.id + "\">" + Escape(c.title) + "</" + h + ">\n";
  for (size_t i = 0; i < c.paragraphs.size(); ++i) {
    *out += "<p>" + Escape(c.paragraphs[i]) + "</p>\n";
    if (i == 0 && c.picture) *out += "<p><img src=\"../images/pic.jpg\" alt=\"picture\"/></p>\n";
  }
  for (const Chapter& s : c.sub) ChapterBody(s, level + 1, out);
}

void NavEntries(const Chapter& c, const std::string& file, bool top, std::string* out) {
  *out += "<li><a href=\"text/" + file + ".xhtml" + (top ? "" : "#" + c.id) + "\">" +
          Escape(c.title) + "</a>";
  if (!c.sub.empty()) {
    *out += "<ol>";
    for (const Chapter& s : c.sub) NavEntries(s, file, false, out);
    *out += "</ol>";
  }
  *out += "</li>\n";
}

void NcxPoints(const Chapter& c, const std::string& file, bool top, int* order, std::string* out) {
  const int n = (*order)++;
  *out += "<navPoint id=\"np" + std::to_string(n) + "\" playOrder=\"" + std::to_string(n) +
          "\"><navLabel><text>" + Escape(c.title) + "</text></navLabel><content src=\"text/" +
          file + ".xhtml" + (top ? "" : "#" + c.id) + "\"/>\n";
  for (const Chapter& s : c.sub) NcxPoints(s, file, false, order, out);
  *out += "</navPoint>\n";
}

void AddWords(const Chapter& c, std::vector<std::string>* out) {
  for (const std::string& w : Words(c.title)) out->push_back(w);
  for (size_t i = 0; i < c.paragraphs.size(); ++i) {
    for (const std::string& w : Words(c.paragraphs[i])) out->push_back(w);
  }
  for (const Chapter& s : c.sub) AddWords(s, out);
}

}  // namespace

std::vector<std::string> BookWords(const BookSpec& spec) {
  std::vector<std::string> out;
  for (const Chapter& c : spec.chapters) AddWords(c, &out);
  return out;
}

std::string MakeEpub(const BookSpec& spec) {
  std::vector<ZipEntry> e;
  e.push_back({"mimetype", "application/epub+zip", true});
  e.push_back({"META-INF/container.xml",
               "<?xml version=\"1.0\"?>\n<container version=\"1.0\" "
               "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
               "full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
               "</rootfiles></container>\n"});
  bool picture = false;
  const std::string doctype = spec.version == 3
                                  ? "<!DOCTYPE html>"
                                  : "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                                    "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">";
  std::string manifest, spine, nav, ncx;
  int order = 1;
  for (const Chapter& c : spec.chapters) {
    manifest += "<item id=\"" + c.id + "\" href=\"text/" + c.id +
                ".xhtml\" media-type=\"application/xhtml+xml\"/>\n";
    spine += "<itemref idref=\"" + c.id + "\"/>\n";
    NavEntries(c, c.id, true, &nav);
    NcxPoints(c, c.id, true, &order, &ncx);
    std::string body;
    ChapterBody(c, 1, &body);
    picture = picture || c.picture;
    e.push_back({"OEBPS/text/" + c.id + ".xhtml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + doctype +
                     "\n<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"" + spec.language +
                     (spec.version == 3 ? "\" lang=\"" + spec.language : std::string()) +
                     "\"><head><title>" + Escape(c.title) +
                     "</title><link rel=\"stylesheet\" type=\"text/css\" href=\"../style.css\"/>"
                     "</head><body>\n" +
                     body + "</body></html>\n"});
  }
  if (picture) {
    manifest += "<item id=\"pic\" href=\"images/pic.jpg\" media-type=\"image/jpeg\"/>\n";
    e.push_back({"OEBPS/images/pic.jpg", MakeJpeg(160, 120)});
  }
  manifest += "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>\n";
  manifest += "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n";
  if (spec.version == 3)
    manifest +=
        "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
        "properties=\"nav\"/>\n";
  const std::string version = spec.version == 3 ? "3.0" : "2.0";
  const std::string modified =
      spec.version == 3 ? "<meta property=\"dcterms:modified\">2024-01-01T00:00:00Z</meta>" : "";
  e.push_back({"OEBPS/content.opf",
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<package "
               "xmlns=\"http://www.idpf.org/2007/opf\" version=\"" +
                   version +
                   "\" unique-identifier=\"uid\"><metadata "
                   "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:identifier id=\"uid\">"
                   "urn:uuid:12345678-1234-1234-1234-123456789abc</dc:identifier><dc:title>" +
                   Escape(spec.title) + "</dc:title><dc:creator>" + Escape(spec.creator) +
                   "</dc:creator><dc:language>" + spec.language + "</dc:language>" + modified +
                   "</metadata><manifest>\n" + manifest + "</manifest><spine toc=\"ncx\">\n" +
                   spine + "</spine></package>\n"});
  e.push_back({"OEBPS/style.css", spec.css});
  e.push_back({"OEBPS/toc.ncx",
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ncx "
               "xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\"><head><meta "
               "name=\"dtb:uid\" content=\"urn:uuid:12345678-1234-1234-1234-123456789abc\"/>"
               "</head><docTitle><text>" +
                   Escape(spec.title) + "</text></docTitle><navMap>\n" + ncx +
                   "</navMap></ncx>\n"});
  if (spec.version == 3)
    e.push_back(
        {"OEBPS/nav.xhtml",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n<html "
         "xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">"
         "<head><title>Contents</title></head><body><nav epub:type=\"toc\" id=\"toc\"><h1>"
         "Contents</h1><ol>\n" +
             nav + "</ol></nav></body></html>\n"});
  return MakeZip(e);
}

Book::~Book() { Close(); }

void Book::Close() {
  for (YDP_HSECTION s : sections) YDP_Section_Close(doc, s);
  sections.clear();
  pages.clear();
  if (doc) txt ? YTXT_Doc_Close(doc) : YEPUB_Doc_Close(doc);
  doc = nullptr;
  if (package) {
    YEPUB_Package_UnloadEpub(package);
    YEPUB_Package_Release(package);
  }
  package = nullptr;
  if (font) YDP_Font_Close(font);
  font = nullptr;
}

int32_t Book::OpenEpub(const std::string& bytes, const char* font_path) {
  font_file.bytes = ReadFile(font_path);
  int32_t r = YDP_Font_OpenFile(&font_file.record, &font);
  if (r) return r;
  file.bytes = bytes;
  if ((r = YEPUB_Package_CreateStd(&package))) return r;
  if ((r = YEPUB_Package_LoadEpub(package, &file.record))) return r;
  r = YEPUB_Doc_StartLoad(package, &doc);
  while (r == 8) r = YEPUB_Doc_ContinueLoad(doc, nullptr);
  if (r) return r;
  if ((r = YEPUB_Doc_SetLayoutParams(doc, font, 12.0f, 398.25f, 499.5f, 16, 1, 0))) return r;
  return LayOut();
}

int32_t Book::OpenText(const std::string& bytes, int32_t cp, const char* font_path) {
  txt = true;
  font_file.bytes = ReadFile(font_path);
  int32_t r = YDP_Font_OpenFile(&font_file.record, &font);
  if (r) return r;
  file.bytes = bytes;
  if ((r = YTXT_Doc_Load(&file.record, 0x80000, cp, &doc))) return r;
  if ((r = YTXT_Doc_SetLayoutParams(doc, font, 12.0f, 398.25f, 499.5f, 16, 1, 0xFF000000, 0)))
    return r;
  return LayOut();
}

int32_t Book::LayOut() {
  int32_t count = 0;
  int32_t r = YDP_Doc_GetSectionCount(doc, &count);
  if (r) return r;
  for (int32_t i = 0; i < count; ++i) {
    YDP_HSECTION s = nullptr;
    if ((r = YDP_Section_Get(doc, i, &s))) return r;
    sections.push_back(s);
    r = YDP_Section_StartLoad(doc, s, 0);
    while (r == 8) r = YDP_Section_ContinueLoad(doc, s, nullptr);
    if (r) return r;
    int32_t n = 0;
    if ((r = YDP_Section_GetPageCount(doc, s, &n))) return r;
    pages.push_back(n);
  }
  return 0;
}

int Book::PageCount() const {
  int n = 0;
  for (int32_t p : pages) n += p;
  return n;
}

namespace {

bool Locate(const std::vector<int32_t>& pages, int n, size_t* s, int* p) {
  for (size_t k = 0; k < pages.size(); ++k) {
    if (n < pages[k]) {
      *s = k;
      *p = n;
      return true;
    }
    n -= pages[k];
  }
  return false;
}

}  // namespace

std::string Book::PageText(int n) {
  size_t s;
  int p;
  if (!Locate(pages, n, &s, &p)) return {};
  YDP_HPAGE page = nullptr;
  if (YDP_Page_Load(doc, sections[s], p, &page)) return {};
  std::string text = lx::PageText(reinterpret_cast<YDP_Page_*>(page));
  YDP_Page_Close(page);
  return text;
}

std::string Book::AllText() {
  std::string all;
  for (int n = 0; n < PageCount(); ++n) all += PageText(n);
  return all;
}

std::vector<uint8_t> Book::Render(int n, int dpi, int rotation, int* w, int* h, int* stride,
                                  bool resumed) {
  size_t s;
  int p;
  if (!Locate(pages, n, &s, &p)) return {};
  YDP_HPAGE page = nullptr;
  if (YDP_Page_Load(doc, sections[s], p, &page)) return {};
  float pw = 0, ph = 0;
  YDP_Page_GetSize(page, &pw, &ph);
  *w = static_cast<int>(pw * dpi / 72 + 0.5f);
  *h = static_cast<int>(ph * dpi / 72 + 0.5f);
  if (rotation & 1) std::swap(*w, *h);
  *stride = (*w * 3 + 3) & ~3;
  const YS_Rect rect{0, 0, *w, *h};
  YS_Matrix m;
  YDP_Page_GetMatrix(page, &rect, rotation, &m);
  YS_HBITMAP bmp = nullptr, other = nullptr;
  YS_Bitmap_Create(*w, *h, 1, nullptr, 0, &bmp);
  YS_Bitmap_Create(*w, *h, 1, nullptr, 0, &other);
  YDP_HRENDERER r = nullptr, r2 = nullptr;
  int32_t a = YDP_Page_StartRenderEx(bmp, page, &m, 0, 0, nullptr, &r);
  // Resumed: another renderer of the same page runs between every step.
  int32_t b = resumed ? YDP_Page_StartRenderEx(other, page, &m, 0, 0, nullptr, &r2) : 0;
  while (a == 8 || b == 8) {
    if (a == 8) a = YDP_Page_ContinueRender(r, nullptr);
    if (b == 8) b = YDP_Page_ContinueRender(r2, nullptr);
  }
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  if (r) YDP_Page_StopRender(r);
  if (r2) YDP_Page_StopRender(r2);
  const uint8_t* px = static_cast<const uint8_t*>(YS_Bitmap_GetBuffer(bmp));
  std::vector<uint8_t> out(px, px + size_t(*stride) * *h);
  if (resumed) {
    const uint8_t* py = static_cast<const uint8_t*>(YS_Bitmap_GetBuffer(other));
    EXPECT_EQ(0, std::memcmp(px, py, out.size())) << "interleaved renderers differ";
  }
  YS_Bitmap_Destroy(bmp);
  YS_Bitmap_Destroy(other);
  YDP_Page_Close(page);
  return out;
}

}  // namespace ebook_test
