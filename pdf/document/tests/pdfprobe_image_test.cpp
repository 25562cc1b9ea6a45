// `pdfprobe stream --image` over PDF files whose image streams other tools
// made: JPEG (ImageMagick, img2pdf) against djpeg, JPEG 2000 (opj_compress,
// with and without an alpha channel) against opj_decompress and the source
// pixels, JBIG2 (the test encoder, with globals) and CCITT G3/G4 (tiffcp)
// against the source pixels and pdfimages, bit for bit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/codecs/tests/bilevel_tiff.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"
#include "pdf/codecs/tests/jpeg_test_images.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace pdfprobe_image_test {
namespace {

using Bytes = std::vector<uint8_t>;

const std::string kProbe = PAGORY_BIN_DIR "/pdfprobe";

bool Have(const char* tool) { return bilevel_tiff::HaveTool(tool); }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

std::string Str(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A one-page PDF whose page draws image object 4 (its dictionary entries
// and data as given) with content stream 5; object 6, when given, is a
// further stream (JBIG2 globals).
std::string ImagePdf(const std::string& image_dict, const std::string& data,
                     const std::string& globals = "") {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im0 4 0 "
      "R >> >> /Contents 5 0 R >>",
      "<< /Type /XObject /Subtype /Image " + image_dict + " /Length " +
          std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream",
      "<< /Length 30 >>\nstream\nq 100 0 0 100 0 0 cm /Im0 Do Q\nendstream"};
  if (!globals.empty()) {
    objects.push_back("<< /Length " + std::to_string(globals.size()) + " >>\nstream\n" + globals +
                      "\nendstream");
  }
  return pdf_test::PdfFromObjects(objects);
}

struct Probe {
  int code = -1;
  std::string out;
  std::string err;
};

Probe RunProbe(const std::string& dir, const std::string& args) {
  const std::string out = dir + "/probe.out", err = dir + "/probe.err";
  const int status = std::system((kProbe + " " + args + " >" + out + " 2>" + err).c_str());
  Probe probe;
  probe.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  probe.out = ReadAll(out);
  probe.err = ReadAll(err);
  return probe;
}

// The samples pdfprobe gives for object 4 of the PDF.
Probe ProbeImage(const std::string& dir, const std::string& pdf) {
  WriteAll(dir + "/image.pdf", pdf);
  return RunProbe(dir, "stream --image " + dir + "/image.pdf 4");
}

// A binary PNM (P4, P5, P6) or PAM (P7): its size, depth and samples.
struct Netpbm {
  int width = 0, height = 0, depth = 0;
  std::string samples;
};

std::optional<Netpbm> ReadNetpbm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  in >> magic;
  Netpbm image;
  if (magic == "P7") {
    std::string key;
    while (in >> key && key != "ENDHDR") {
      if (key == "WIDTH") in >> image.width;
      if (key == "HEIGHT") in >> image.height;
      if (key == "DEPTH") in >> image.depth;
      if (key == "MAXVAL" || key == "TUPLTYPE") in >> key;
    }
  } else if (magic == "P4" || magic == "P5" || magic == "P6") {
    in >> image.width >> image.height;
    int maxval = 1;
    if (magic != "P4") in >> maxval;
    if (maxval != 255 && magic != "P4") return std::nullopt;
    image.depth = magic == "P6" ? 3 : 1;
  } else {
    return std::nullopt;
  }
  in.get();  // the one white-space byte before the samples
  image.samples.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return image;
}

// 1-bit rows padded to a byte, without their padding bits (for a compare).
std::string Unpadded(std::string rows, int width) {
  const int row_bytes = (width + 7) / 8;
  if (width % 8 == 0) return rows;
  const auto mask = static_cast<char>(0xFF << (8 - width % 8));
  for (size_t i = row_bytes - 1; i < rows.size(); i += row_bytes) rows[i] &= mask;
  return rows;
}

std::string Inverted(std::string rows) {
  for (char& byte : rows) byte = static_cast<char>(~byte);
  return rows;
}

// pdfimages' own decoding of the PDF's one image, as a PBM (1 = black).
std::optional<Netpbm> Pdfimages(const std::string& dir, const std::string& pdf) {
  WriteAll(dir + "/ref.pdf", pdf);
  if (!bilevel_tiff::Run("pdfimages " + dir + "/ref.pdf " + dir + "/ref")) return std::nullopt;
  return ReadNetpbm(ReadAll(dir + "/ref-000.pbm"));
}

TEST(PdfprobeImageTest, DctSamplesEqualDjpeg) {
  if (!Have("convert") || !Have("djpeg")) GTEST_SKIP() << "convert or djpeg not installed";
  bilevel_tiff::ScopedTempDir dir;
  const jpeg_test::Pixels picture = jpeg_test::MakePicture(53, 37, 9);
  struct Case {
    const char* name;
    const char* args;
    const char* color_space;
  } cases[] = {
      {"rgb 4:2:0", "-sampling-factor 2x2 -quality 80", "/DeviceRGB"},
      {"rgb progressive", "-interlace plane -quality 90", "/DeviceRGB"},
      {"gray", "-colorspace gray", "/DeviceGray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes jpeg = jpeg_test::ConvertToJpeg(dir.path(), picture, c.args);
    ASSERT_FALSE(jpeg.empty());
    const std::optional<jpeg_test::Pixels> reference = jpeg_test::Djpeg(dir.path(), jpeg, 1);
    ASSERT_TRUE(reference);
    const std::string expected = Str(reference->data);
    const std::string dict = "/Width 53 /Height 37 /BitsPerComponent 8 /ColorSpace " +
                             std::string(c.color_space) + " /Filter /DCTDecode";
    const Probe probe = ProbeImage(dir.path(), ImagePdf(dict, Str(jpeg)));
    ASSERT_EQ(probe.code, 0) << probe.err;
    EXPECT_TRUE(probe.out == expected) << probe.out.size() << " bytes against " << expected.size();
    // Without --image the chain stops at the image filter.
    EXPECT_EQ(RunProbe(dir.path(), "stream " + dir.path() + "/image.pdf 4").out, Str(jpeg));
  }
  // img2pdf embeds the JPEG as it stands, with its own dictionary.
  if (Have("img2pdf")) {
    const Bytes jpeg = jpeg_test::ConvertToJpeg(dir.path(), picture, "-quality 85");
    WriteAll(dir.path() + "/in.jpg", Str(jpeg));
    ASSERT_TRUE(
        bilevel_tiff::Run("img2pdf " + dir.path() + "/in.jpg -o " + dir.path() + "/img2pdf.pdf"));
    const std::string pdf = ReadAll(dir.path() + "/img2pdf.pdf");
    // Its image is the only stream object whose data is the JPEG.
    const size_t at = pdf.find(Str(jpeg));
    ASSERT_NE(at, std::string::npos);
    const size_t obj = pdf.rfind(" 0 obj", at);
    const size_t line = pdf.rfind('\n', obj) + 1;
    const std::string objnum = pdf.substr(line, obj - line);
    const Probe probe =
        RunProbe(dir.path(), "stream --image " + dir.path() + "/img2pdf.pdf " + objnum);
    ASSERT_EQ(probe.code, 0) << probe.err;
    EXPECT_TRUE(probe.out == Str(jpeg_test::Djpeg(dir.path(), jpeg, 1)->data));
  }
}

// The picture as a PGM, PPM or (with alpha) PAM, and its samples.
std::string WriteSource(const std::string& path, int width, int height, int depth,
                        std::string* samples) {
  samples->clear();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int v[4] = {(x * 255) / width, (y * 255) / height, ((x ^ y) * 37) & 255,
                        (x + y) % 3 == 0 ? 0 : 200 + (x % 56)};
      if (depth == 1) samples->push_back(static_cast<char>((v[0] + v[2]) / 2));
      for (int c = 0; depth > 1 && c < depth; ++c) samples->push_back(static_cast<char>(v[c]));
    }
  }
  std::string header;
  if (depth == 4) {
    header = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
             "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  } else {
    header = (depth == 1 ? "P5\n" : "P6\n") + std::to_string(width) + " " + std::to_string(height) +
             "\n255\n";
  }
  WriteAll(path, header + *samples);
  return path;
}

TEST(PdfprobeImageTest, JpxSamplesEqualOpjDecompressAndTheSource) {
  if (!Have("opj_compress") || !Have("opj_decompress")) GTEST_SKIP() << "OpenJPEG tools missing";
  bilevel_tiff::ScopedTempDir dir;
  struct Case {
    const char* name;
    int depth;
    const char* extension;
    const char* options;
    const char* dict;
  } cases[] = {
      {"gray codestream", 1, "pgm", "", "/ColorSpace /DeviceGray /BitsPerComponent 8"},
      {"rgb jp2", 3, "ppm", "", ""},
      {"rgb jp2 tiled", 3, "ppm", "-t 16,16", ""},
      {"rgba jp2", 4, "pam", "", "/SMaskInData 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = 45, height = 29;
    std::string source;
    const std::string in =
        WriteSource(dir.path() + "/in." + c.extension, width, height, c.depth, &source);
    const std::string coded = dir.path() + (c.depth == 1 ? "/coded.j2k" : "/coded.jp2");
    // Three resolution levels: the default six need sides of 32 pixels.
    ASSERT_TRUE(bilevel_tiff::Run("opj_compress -n 3 -i " + in + " -o " + coded + " " + c.options));
    // opj_decompress writes raw data component by component.
    ASSERT_TRUE(bilevel_tiff::Run("opj_decompress -i " + coded + " -o " + dir.path() + "/ref.raw"));
    const std::string planes = ReadAll(dir.path() + "/ref.raw");
    const size_t pixels = static_cast<size_t>(width) * height;
    ASSERT_EQ(planes.size(), pixels * c.depth);
    std::string reference(planes.size(), '\0');
    for (size_t i = 0; i < pixels; ++i) {
      for (int k = 0; k < c.depth; ++k) reference[i * c.depth + k] = planes[k * pixels + i];
    }
    const std::string dict = "/Width " + std::to_string(width) + " /Height " +
                             std::to_string(height) + " /Filter /JPXDecode " + c.dict;
    const Probe probe = ProbeImage(dir.path(), ImagePdf(dict, ReadAll(coded)));
    ASSERT_EQ(probe.code, 0) << probe.err;
    EXPECT_TRUE(probe.out == reference)
        << probe.out.size() << " bytes against " << reference.size();
    // The default coding is lossless.
    EXPECT_TRUE(probe.out == source);
  }
}

TEST(PdfprobeImageTest, Jbig2SamplesEqualTheSourceAndPdfimages) {
  bilevel_tiff::ScopedTempDir dir;
  using jbig2_test::Bitmap;
  // A generic region page, and a text region whose symbols are in the
  // globals stream.
  const int width = 75, height = 33;
  const Bitmap picture = jbig2_test::MakeTextLikeBitmap(width, height, 5);
  const Bytes generic = jbig2_test::SequentialSegments(
      {{0, 48, {}, 1, jbig2_test::PageInfoData(width, height)},
       {1, 38, {}, 1, jbig2_test::GenericRegionData(picture, 0, 0, 0, jbig2_test::GenericParams())},
       {2, 49, {}, 1, {}}});

  std::vector<Bitmap> glyphs = {jbig2_test::MakeTextLikeBitmap(9, 12, 1),
                                jbig2_test::MakeTextLikeBitmap(7, 15, 3)};
  std::vector<jbig2_test::NewSymbol> symbols;
  for (const Bitmap& glyph : glyphs) symbols.push_back({glyph, -1, 0, 0, {}});
  const Bytes globals = jbig2_test::SequentialSegments(
      {{0,
        0,
        {},
        0,
        jbig2_test::SymbolDictData(jbig2_test::SymbolDictParams(), {}, symbols, {true, true})}});
  jbig2_test::TextParams text;
  text.width = width;
  text.height = height;
  text.refcorner = 0;
  std::vector<jbig2_test::TextInstance> instances;
  for (int64_t s = 2, i = 0; s + 10 < width; s += 11, ++i) {
    jbig2_test::TextInstance instance;
    instance.id = static_cast<uint32_t>(i % 2);
    instance.s = s;
    instance.t = 20;
    instances.push_back(instance);
  }
  const Bytes page = jbig2_test::SequentialSegments(
      {{1, 48, {}, 1, jbig2_test::PageInfoData(width, height)},
       {2, 6, {0}, 1, jbig2_test::TextRegionData(0, 0, 0, text, glyphs, instances)},
       {3, 49, {}, 1, {}}});
  const Bitmap text_page = jbig2_test::RenderTextRegion(text, glyphs, instances);

  // Source pixels as 1-bit rows, 1 = black.
  auto rows = [](const Bitmap& bitmap) {
    std::string out(static_cast<size_t>((bitmap.width + 7) / 8) * bitmap.height, '\0');
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x) {
        if (bitmap.Get(x, y))
          out[static_cast<size_t>(y) * ((bitmap.width + 7) / 8) + x / 8] |=
              static_cast<char>(0x80 >> (x % 8));
      }
    }
    return out;
  };
  const std::string dict = "/Width " + std::to_string(width) + " /Height " +
                           std::to_string(height) +
                           " /BitsPerComponent 1 /ColorSpace /DeviceGray /Filter /JBIG2Decode";
  struct Case {
    const char* name;
    std::string pdf;
    std::string black_rows;
  } cases[] = {
      {"generic region", ImagePdf(dict, Str(generic)), rows(picture)},
      {"text region with globals",
       ImagePdf(dict + " /DecodeParms << /JBIG2Globals 6 0 R >>", Str(page), Str(globals)),
       rows(text_page)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Probe probe = ProbeImage(dir.path(), c.pdf);
    ASSERT_EQ(probe.code, 0) << probe.err;
    // 0 = black in the output.
    EXPECT_EQ(Unpadded(Inverted(probe.out), width), Unpadded(c.black_rows, width));
    if (!Have("pdfimages")) continue;
    const std::optional<Netpbm> theirs = Pdfimages(dir.path(), c.pdf);
    ASSERT_TRUE(theirs);
    EXPECT_EQ(Unpadded(theirs->samples, width), Unpadded(c.black_rows, width));
  }
}

TEST(PdfprobeImageTest, CcittSamplesEqualTheSourceAndPdfimages) {
  if (!Have("tiffcp")) GTEST_SKIP() << "tiffcp not installed";
  bilevel_tiff::ScopedTempDir dir;
  const bilevel_tiff::Image image = bilevel_tiff::MakeShapes(203, 61, 4);
  ASSERT_TRUE(bilevel_tiff::WriteTiff(dir.path() + "/plain.tif", image));
  const std::string black_rows(image.bits.begin(), image.bits.end());
  struct Case {
    const char* name;
    const char* compression;
    std::string params;
    bool black_is_1;
  } cases[] = {
      {"G4", "g4", "/K -1", false},
      {"G4 BlackIs1", "g4", "/K -1 /BlackIs1 true", true},
      {"G3 1-D", "g3", "/K 0 /EndOfLine true", false},
      {"G3 2-D", "g3:2d", "/K 4 /EndOfLine true", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(bilevel_tiff::Run(std::string("tiffcp -c ") + c.compression + " " + dir.path() +
                                  "/plain.tif " + dir.path() + "/coded.tif"));
    const std::optional<bilevel_tiff::Tiff> coded =
        bilevel_tiff::ReadTiff(dir.path() + "/coded.tif");
    ASSERT_TRUE(coded);
    ASSERT_EQ(coded->fill_order, 1);
    const std::string dict =
        "/Width 203 /Height 61 /BitsPerComponent 1 /ColorSpace /DeviceGray "
        "/Filter /CCITTFaxDecode /DecodeParms << /Columns 203 /Rows 61 " +
        c.params + " >>" + (c.black_is_1 ? " /Decode [1 0]" : "");
    const std::string pdf = ImagePdf(dict, Str(coded->data));
    const Probe probe = ProbeImage(dir.path(), pdf);
    ASSERT_EQ(probe.code, 0) << probe.err;
    // 0 = black, unless BlackIs1.
    EXPECT_EQ(Unpadded(c.black_is_1 ? probe.out : Inverted(probe.out), 203),
              Unpadded(black_rows, 203));
    if (!Have("pdfimages") || c.black_is_1) continue;
    const std::optional<Netpbm> theirs = Pdfimages(dir.path(), pdf);
    ASSERT_TRUE(theirs);
    EXPECT_EQ(Unpadded(theirs->samples, 203), Unpadded(black_rows, 203));
  }
}

TEST(PdfprobeImageTest, OtherStreamsAndFailures) {
  bilevel_tiff::ScopedTempDir dir;
  // A stream without an image filter comes out as without --image.
  const std::string pdf = ImagePdf(
      "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace "
      "/DeviceGray /Filter /ASCIIHexDecode",
      "4142>");
  const Probe plain = ProbeImage(dir.path(), pdf);
  ASSERT_EQ(plain.code, 0) << plain.err;
  EXPECT_EQ(plain.out, "AB");
  EXPECT_EQ(RunProbe(dir.path(), "stream --image " + dir.path() + "/image.pdf 1").code, 6);
  // Image data that cannot be decoded: an error, nothing written.
  struct Case {
    const char* name;
    std::string dict;
    std::string data;
  } cases[] = {
      {"not a JPEG", "/Width 4 /Height 4 /Filter /DCTDecode", "no jpeg here"},
      {"not JPEG 2000", "/Width 4 /Height 4 /Filter /JPXDecode", "no codestream here"},
      {"JBIG2 without a size", "/Filter /JBIG2Decode", std::string(1, '\0')},
      {"fax columns out of range",
       "/Width 4 /Height 4 /Filter /CCITTFaxDecode /DecodeParms << /Columns 0 >>",
       std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Probe probe = ProbeImage(dir.path(), ImagePdf(c.dict, c.data));
    EXPECT_EQ(probe.code, 7);
    EXPECT_EQ(probe.err.rfind("error: 7 ", 0), 0u) << probe.err;
    EXPECT_TRUE(probe.out.empty());
  }
  EXPECT_EQ(RunProbe(dir.path(), "stream --raw --image " + dir.path() + "/image.pdf 4").code, 64);
}

}  // namespace
}  // namespace pdfprobe_image_test
