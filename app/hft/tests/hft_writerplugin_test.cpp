// The test plug-in's writer check inside uiprobe, on a file qpdf wrote: the
// encrypted, incremental, full and wrapper outputs read back by qpdf.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "app/hft/tests/hft_test_support.h"
#include "pdf/page/tests/page_test_util.h"

namespace hft_writerplugin_test {

namespace fs = std::filesystem;

// "object N offset O size S" lines of the check's report.
std::map<int, std::pair<long, long>> ReportedObjects(const std::string& report) {
  std::map<int, std::pair<long, long>> objects;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    int objnum = 0;
    long offset = 0, size = 0;
    if (std::sscanf(line.c_str(), "object %d offset %ld size %ld", &objnum, &offset, &size) == 3)
      objects[objnum] = {offset, size};
  }
  return objects;
}

TEST(HFTWriterPlugin, SavesThatQpdfChecks) {
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path probe = bin / "uiprobe";
  if (!fs::exists(probe)) GTEST_SKIP() << "uiprobe is not built";
  if (std::system("qpdf --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is not installed";
  const fs::path dir = hft_test::MakeTempDir("hft_writerplugin_");
  ASSERT_FALSE(dir.empty());
  hft_test::WriteFile(dir / "ours.pdf",
                      page_test::OnePagePdf(200, 100, "<< >>", "0 0 50 50 re f", {}));
  ASSERT_EQ(hft_test::RunIn(dir, "qpdf --object-streams=disable ours.pdf in.pdf").code, 0);

  const hft_test::Run run = hft_test::RunIn(dir, "'" + probe.string() + "' --plugins '" +
                                                     std::string(PAGORY_HFT_TEST_PLUGIN_DIR) +
                                                     "' hft writer in.pdf out quit");
  ASSERT_EQ(run.code, 0) << run.out << run.err;

  const struct {
    const char* file;
    const char* method;
  } encrypted[] = {
      {"out-rc4.pdf", "R = 3"}, {"out-aes128.pdf", "AESv2"}, {"out-aes256.pdf", "AESv3"}};
  for (const auto& e : encrypted) {
    SCOPED_TRACE(e.file);
    const std::string file = e.file;
    const hft_test::Run check = hft_test::RunIn(dir, "qpdf --password=u --check " + file);
    EXPECT_EQ(check.code, 0) << check.out << check.err;
    const hft_test::Run show = hft_test::RunIn(dir, "qpdf --password=u --show-encryption " + file);
    EXPECT_NE(show.out.find(e.method), std::string::npos) << show.out;
  }

  const std::string source = hft_test::ReadFile(dir / "in.pdf");
  const std::string incremental = hft_test::ReadFile(dir / "out-incremental.pdf");
  ASSERT_GT(incremental.size(), source.size());
  EXPECT_EQ(incremental.compare(0, source.size(), source), 0);
  const hft_test::Run incremental_check = hft_test::RunIn(dir, "qpdf --check out-incremental.pdf");
  EXPECT_EQ(incremental_check.code, 0) << incremental_check.out << incremental_check.err;

  // 118/10 and 118/11 against qpdf's reading of the full save.
  const hft_test::Run xref = hft_test::RunIn(dir, "qpdf --show-xref out-full.pdf");
  ASSERT_EQ(xref.code, 0) << xref.err;
  const auto reported = ReportedObjects(run.out);
  const std::string full = hft_test::ReadFile(dir / "out-full.pdf");
  std::istringstream lines(xref.out);
  std::string line;
  int compared = 0;
  while (std::getline(lines, line)) {
    int objnum = 0, generation = 0;
    long offset = 0;
    if (std::sscanf(line.c_str(), "%d/%d: uncompressed; offset = %ld", &objnum, &generation,
                    &offset) != 3)
      continue;
    ASSERT_EQ(reported.count(objnum), 1u) << objnum;
    EXPECT_EQ(reported.at(objnum).first, offset) << objnum;
    const std::string text =
        full.substr(static_cast<size_t>(offset), static_cast<size_t>(reported.at(objnum).second));
    EXPECT_EQ(text.rfind(std::to_string(objnum) + " 0 obj", 0), 0u) << objnum;
    EXPECT_NE(text.find("endobj"), std::string::npos) << objnum;
    ++compared;
  }
  EXPECT_EQ(compared, static_cast<int>(reported.size()));

  // The wrapper: the payload's trailer names the wrapper and its offset,
  // and the whole file reads.
  const std::string wrapper = hft_test::ReadFile(dir / "out-wrapper.pdf");
  ASSERT_GT(wrapper.size(), 1000u);
  EXPECT_EQ(wrapper.compare(1000, 5, "%PDF-"), 0);
  const std::string tail = wrapper.substr(wrapper.rfind("trailer"));
  EXPECT_NE(tail.find("/WrapperOffset 1000"), std::string::npos) << tail;
  EXPECT_NE(tail.find("/Type /KelstWrapper"), std::string::npos) << tail;
  EXPECT_NE(tail.find("/Application (HFTTest)"), std::string::npos) << tail;
  const hft_test::Run wrapped = hft_test::RunIn(dir, "qpdf --check out-wrapper.pdf");
  EXPECT_EQ(wrapped.code, 0) << wrapped.out << wrapped.err;
  fs::remove_all(dir);
}

}  // namespace hft_writerplugin_test
