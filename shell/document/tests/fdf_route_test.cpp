// The main frame's open of an FDF file naming a web address, on a
// whole-program run: the address goes to the desktop's browser once the user
// agrees (the program hosts in no container here), and nothing is fetched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/local_http_server.h"
#include "platform/testing/uiprobe_run.h"

namespace fdf_route_test {
namespace {

namespace fs = std::filesystem;

TEST(FDFRoute, AnAddressTargetGoesToTheBrowserOnlyOnYes) {
  const fs::path dir = uiprobe_run::MakeTempDir("fdf_route_");
  ASSERT_FALSE(dir.empty());
  plat::test::LocalHttpServer server(dir.string());
  ASSERT_TRUE(server.Start());
  const std::string url = server.Url("/web.pdf");
  std::ofstream(dir / "web.pdf") << "%PDF-1.4\n%%EOF\n";
  std::ofstream(dir / "web.fdf") << "%FDF-1.2\n1 0 obj\n<< /FDF << /F (" << url
                                 << ") >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
  struct Case {
    int answer;
    bool launched;
  } const cases[] = {{6, true}, {7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const uiprobe_run::Result r = uiprobe_run::Run(
        dir, "answer 'Kelst Reader' " + std::to_string(c.answer) + " open web.fdf shell");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("open: 0\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("shell open xdg-open " + url) != std::string::npos, c.launched) << r.out;
  }
  EXPECT_EQ(server.RequestCount(), 0u);
  server.Stop();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fdf_route_test
