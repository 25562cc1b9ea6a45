// The XFA engine's download through the reader's host, as one process for
// whole-process timing against a peer HTTP client:
//
//   xfa_download_run serve FOLDER SECONDS   serves FOLDER on 127.0.0.1 and
//                                           prints its base URL
//   xfa_download_run fetch URL              downloads URL into a "KLR"
//                                           temporary file, reads it through
//                                           the stream and removes the file
//
// bench/xfa_download_compare.sh runs both against curl.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "base/kl_stream.h"
#include "platform/testing/local_http_server.h"
#include "shell/xfa/creader_xfaapphost.h"

namespace {

int Serve(const char* folder, int seconds) {
  plat::test::LocalHttpServer::Limits limits;
  limits.max_requests = 100000;
  limits.lifetime = std::chrono::seconds(seconds);
  plat::test::LocalHttpServer server(folder, limits);
  if (!server.Start()) return 1;
  std::printf("%s\n", server.Url("").c_str());
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  return 0;
}

int Fetch(const std::string& url) {
  Reader_GetPreferences().bSafeMode = 0;
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  std::vector<std::filesystem::path> before;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) before.push_back(entry);
  CReader_XFAAppHost host;
  const std::u16string wide(url.begin(), url.end());
  IKL_FileRead* stream = host.DownloadURL(CKL_WideString(wide.c_str()));
  if (!stream) return 1;
  // Every byte is read back through the stream, as the engine reads it.
  std::vector<char> buffer(1 << 20);
  const KL_FILESIZE size = stream->GetSize();
  for (KL_FILESIZE offset = 0; offset < size;) {
    const size_t chunk = static_cast<size_t>(std::min<KL_FILESIZE>(size - offset, buffer.size()));
    if (!stream->ReadBlock(buffer.data(), offset, chunk)) return 1;
    offset += static_cast<KL_FILESIZE>(chunk);
  }
  stream->Release();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto name = entry.path().filename().string();
    if (name.rfind("KLR", 0) == 0 &&
        std::find(before.begin(), before.end(), entry.path()) == before.end())
      std::filesystem::remove(entry.path());
  }
  std::printf("%lld\n", static_cast<long long>(size));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "serve" && argc == 4) return Serve(argv[2], std::atoi(argv[3]));
  if (mode == "fetch" && argc == 3) return Fetch(argv[2]);
  std::fprintf(stderr, "usage: xfa_download_run serve FOLDER SECONDS | fetch URL\n");
  return 2;
}
