#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"

namespace {

using plat::Utf16ToUtf8;
using plat::Utf8ToUtf16;

std::string Str(const char16_t* s) { return s ? Utf16ToUtf8(s) : std::string("(null)"); }

TEST(ShellPaths, PredicatesTakeBothSeparatorsRootsAndUrls) {
  struct Case {
    const char16_t* path;
    BOOL relative, root, url;
  };
  const Case cases[] = {
      {u"/", FALSE, TRUE, FALSE},
      {u"\\", FALSE, TRUE, FALSE},
      {u"C:\\", FALSE, TRUE, FALSE},
      {u"C:/", FALSE, TRUE, FALSE},
      {u"C:\\a", FALSE, FALSE, FALSE},
      {u"\\\\server\\share", FALSE, TRUE, FALSE},
      {u"\\\\server\\share\\x", FALSE, FALSE, FALSE},
      {u"/home/u/a.pdf", FALSE, FALSE, FALSE},
      {u"a\\b.pdf", TRUE, FALSE, FALSE},
      {u"a.pdf", TRUE, FALSE, FALSE},
      {u"", TRUE, FALSE, FALSE},
      {u"http://x.org/a", TRUE, FALSE, TRUE},
      {u"mailto:a@b.c", TRUE, FALSE, TRUE},
      {u"file:///tmp/a", TRUE, FALSE, TRUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathIsRelativeW(c.path), c.relative) << Str(c.path);
    EXPECT_EQ(PathIsRootW(c.path), c.root) << Str(c.path);
    EXPECT_EQ(PathIsURLW(c.path), c.url) << Str(c.path);
  }
  EXPECT_TRUE(PathFileExistsW(u"/tmp"));
  EXPECT_TRUE(PathIsDirectoryW(u"\\tmp"));
  EXPECT_FALSE(PathFileExistsW(u"/no/such/file"));
  EXPECT_FALSE(PathIsDirectoryW(nullptr));
}

TEST(ShellPaths, CombineAppendAndCanonicalizeKeepTheSeparatorInUse) {
  struct Case {
    const char16_t* dir;
    const char16_t* file;
    const char* combined;
  };
  const Case cases[] = {
      {u"/home/u", u"a.pdf", "/home/u/a.pdf"},
      {u"/home/u/", u"a.pdf", "/home/u/a.pdf"},
      {u"C:\\docs", u"a.pdf", "C:\\docs\\a.pdf"},
      {u"C:\\docs\\sub", u"..\\a.pdf", "C:\\docs\\a.pdf"},
      {u"/home/u", u"./x/../y", "/home/u/y"},
      {u"/home/u", u"/etc/x", "/etc/x"},
      {u"C:\\docs", u"\\x", "C:\\x"},
      {u"/a/b", u"../../../c", "/c"},
      {u"/a", nullptr, "/a"},
  };
  for (const Case& c : cases) {
    char16_t out[MAX_PATH];
    ASSERT_NE(PathCombineW(out, c.dir, c.file), nullptr) << Str(c.dir) << " + " << Str(c.file);
    EXPECT_EQ(Str(out), c.combined) << Str(c.dir) << " + " << Str(c.file);
  }
  char16_t out[MAX_PATH];
  EXPECT_EQ(PathCombineW(out, nullptr, nullptr), nullptr);

  // A result that does not fit fails, and nothing is written past the end.
  std::u16string long_dir = u"/" + std::u16string(250, u'd');
  char16_t guarded[MAX_PATH + 1];
  guarded[MAX_PATH] = u'#';
  EXPECT_EQ(PathCombineW(guarded, long_dir.c_str(), u"0123456789.pdf"), nullptr);
  EXPECT_EQ(guarded[MAX_PATH], u'#');
  EXPECT_EQ(guarded[0], 0);

  char16_t path[MAX_PATH] = u"C:\\docs";
  ASSERT_TRUE(PathAppendW(path, u"\\sub\\a.pdf"));
  EXPECT_EQ(Str(path), "C:\\docs\\sub\\a.pdf");
  std::copy_n(long_dir.c_str(), long_dir.size() + 1, path);
  EXPECT_FALSE(PathAppendW(path, u"0123456789.pdf"));
  EXPECT_EQ(Str(path), Utf16ToUtf8(long_dir));  // left as it was

  struct Canon {
    const char16_t* in;
    const char* out;
  };
  const Canon canon[] = {
      {u"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
      {u"/a/./b/../c/", "/a/c/"},
      {u"/..", "/"},
      {u"a/b/../../c", "c"},
      {u"\\a\\\\b", "\\a\\b"},
  };
  for (const Canon& c : canon) {
    char16_t o[MAX_PATH];
    ASSERT_TRUE(PathCanonicalizeW(o, c.in));
    EXPECT_EQ(Str(o), c.out) << Str(c.in);
  }
}

TEST(ShellPaths, PartsOfAPath) {
  struct Case {
    const char16_t* path;
    const char* file_name;
    const char* extension;
    const char* without_spec;  // after PathRemoveFileSpecW
    const char* without_ext;   // after PathRemoveExtensionW
  };
  const Case cases[] = {
      {u"/home/u/a.pdf", "a.pdf", ".pdf", "/home/u", "/home/u/a"},
      {u"C:\\docs\\report.v2.PDF", "report.v2.PDF", ".PDF", "C:\\docs", "C:\\docs\\report.v2"},
      {u"/a", "a", "", "/", "/a"},
      {u"C:\\a", "a", "", "C:\\", "C:\\a"},
      {u"a.b\\c", "c", "", "a.b", "a.b\\c"},
      {u"name", "name", "", "", "name"},
      {u"/dir.d/", "dir.d/", "", "/", "/dir.d/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Str(PathFindFileNameW(c.path)), c.file_name) << Str(c.path);
    EXPECT_EQ(Str(PathFindExtensionW(c.path)), c.extension) << Str(c.path);
    char16_t spec[MAX_PATH];
    std::copy_n(c.path, std::char_traits<char16_t>::length(c.path) + 1, spec);
    PathRemoveFileSpecW(spec);
    EXPECT_EQ(Str(spec), c.without_spec) << Str(c.path);
    char16_t ext[MAX_PATH];
    std::copy_n(c.path, std::char_traits<char16_t>::length(c.path) + 1, ext);
    PathRemoveExtensionW(ext);
    EXPECT_EQ(Str(ext), c.without_ext) << Str(c.path);
  }
  char16_t p[MAX_PATH] = u"/x/a.pdf";
  ASSERT_TRUE(PathRenameExtensionW(p, u".fdf"));
  EXPECT_EQ(Str(p), "/x/a.fdf");
  PathStripPathW(p);
  EXPECT_EQ(Str(p), "a.fdf");

  char16_t slash[MAX_PATH] = u"C:\\docs";
  ASSERT_NE(PathAddBackslashW(slash), nullptr);
  EXPECT_EQ(Str(slash), "C:\\docs\\");
  char16_t posix[MAX_PATH] = u"/home";
  PathAddBackslashW(posix);
  EXPECT_EQ(Str(posix), "/home/");
  PathRemoveBackslashW(posix);
  EXPECT_EQ(Str(posix), "/home");
  char16_t root[MAX_PATH] = u"C:\\";
  PathRemoveBackslashW(root);
  EXPECT_EQ(Str(root), "C:\\");
  std::u16string full(MAX_PATH - 1, u'a');
  char16_t at_limit[MAX_PATH];
  std::copy_n(full.c_str(), full.size() + 1, at_limit);
  EXPECT_EQ(PathAddBackslashW(at_limit), nullptr);
}

TEST(ShellPaths, RelativePathsAndCompaction) {
  struct Case {
    const char16_t* from;
    DWORD from_attributes;
    const char16_t* to;
    const char* relative;  // null: FALSE
  };
  const Case cases[] = {
      {u"/a/b", FILE_ATTRIBUTE_DIRECTORY, u"/a/b/c/d.pdf", "./c/d.pdf"},
      {u"/a/b/x.pdf", 0, u"/a/c/d.pdf", "../c/d.pdf"},
      {u"C:\\a\\b", FILE_ATTRIBUTE_DIRECTORY, u"C:\\a\\x\\y.fdf", "..\\x\\y.fdf"},
      {u"/a/b", FILE_ATTRIBUTE_DIRECTORY, u"/a", ".."},
      {u"C:\\a", FILE_ATTRIBUTE_DIRECTORY, u"D:\\a", nullptr},
      {u"rel\\a", FILE_ATTRIBUTE_DIRECTORY, u"other\\b", nullptr},
  };
  for (const Case& c : cases) {
    char16_t out[MAX_PATH];
    const BOOL ok = PathRelativePathToW(out, c.from, c.from_attributes, c.to, 0);
    EXPECT_EQ(ok != FALSE, c.relative != nullptr) << Str(c.from) << " -> " << Str(c.to);
    if (ok && c.relative) {
      EXPECT_EQ(Str(out), c.relative);
    }
  }
  struct Compact {
    const char16_t* path;
    UINT max;
    const char* out;
  };
  const Compact compact[] = {
      {u"/home/u/docs/report.pdf", 40, "/home/u/docs/report.pdf"},
      {u"/home/u/docs/report.pdf", 18, "/ho.../report.pdf"},
      {u"/home/u/docs/averyveryverylongname.pdf", 12, "averyver..."},
      {u"/a/b", 3, ".."},
  };
  for (const Compact& c : compact) {
    char16_t out[MAX_PATH];
    ASSERT_TRUE(PathCompactPathExW(out, c.path, c.max, 0));
    EXPECT_EQ(Str(out), c.out) << Str(c.path) << " in " << c.max;
    EXPECT_LT(std::char_traits<char16_t>::length(out), c.max);
  }
}

TEST(ShellPaths, FileUrlsRoundTripWithPercentEncoding) {
  struct Case {
    const char16_t* path;
    const char* url;
  };
  const Case cases[] = {
      {u"/tmp/a b.pdf", "file:///tmp/a%20b.pdf"},
      {u"\\tmp\\x#y%.pdf", "file:///tmp/x%23y%25.pdf"},
      {u"/tmp/\u00e9t\u00e9.pdf", "file:///tmp/%C3%A9t%C3%A9.pdf"},
      {u"/tmp/caf\xDCE9.pdf", "file:///tmp/caf%E9.pdf"},  // a name's byte that is not UTF-8
  };
  for (const Case& c : cases) {
    char16_t url[MAX_PATH];
    DWORD size = MAX_PATH;
    ASSERT_EQ(UrlCreateFromPathW(c.path, url, &size, 0), S_OK);
    EXPECT_EQ(Str(url), c.url);
    EXPECT_EQ(size, std::char_traits<char16_t>::length(url));
    char16_t back[MAX_PATH];
    DWORD back_size = MAX_PATH;
    ASSERT_EQ(PathCreateFromUrlW(url, back, &back_size, 0), S_OK);
    std::u16string expected = c.path;
    for (char16_t& ch : expected)
      if (ch == u'\\') ch = u'/';
    EXPECT_EQ(std::u16string(back), expected) << c.url;
  }
  // Exact and short buffers.
  char16_t small[8];
  DWORD size = 8;
  EXPECT_EQ(UrlCreateFromPathW(u"/tmp/a.pdf", small, &size, 0), E_POINTER);
  EXPECT_EQ(size, std::string("file:///tmp/a.pdf").size() + 1);
  char16_t exact[18];
  size = 18;
  EXPECT_EQ(UrlCreateFromPathW(u"/tmp/a.pdf", exact, &size, 0), S_OK);
  char16_t out[MAX_PATH];
  size = MAX_PATH;
  EXPECT_EQ(PathCreateFromUrlW(u"http://x/a", out, &size, 0), E_INVALIDARG);
  size = MAX_PATH;
  EXPECT_EQ(PathCreateFromUrlW(u"file://host/a", out, &size, 0), E_INVALIDARG);
  size = MAX_PATH;
  EXPECT_EQ(PathCreateFromUrlW(u"file:///a%00b", out, &size, 0), E_INVALIDARG);
  size = MAX_PATH;
  EXPECT_EQ(PathCreateFromUrlW(u"file://localhost/x/y", out, &size, 0), S_OK);
  EXPECT_EQ(Str(out), "/x/y");
}

// Where Python's path modules and Win32 agree, our helpers must give the
// same answer as Python: file names, extensions and normal forms.
TEST(ShellPaths, AgreeWithPythonPathModules) {
  if (std::system("python3 -c 'import ntpath' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 is not installed";
  }
  const std::vector<std::string> posix = {"/home/u/a.pdf", "/x/y.tar.gz", "/a/b/c", "/a/b.c/d",
                                          "rel/x.txt"};
  const std::vector<std::string> nt = {"C:\\a\\.\\b\\..\\c", "C:\\a\\b\\c\\..\\..\\d",
                                       "\\a\\b\\.\\c", "C:\\x\\y\\z"};
  char tmpl[] = "/tmp/plat-py-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  {
    std::ofstream script(dir + "/check.py");
    script << "import ntpath, posixpath, sys\n"
              "for line in sys.stdin.read().split('\\n'):\n"
              "    if not line: continue\n"
              "    kind, p = line.split('\\t')\n"
              "    if kind == 'posix':\n"
              "        print(posixpath.basename(p) + '\\t' + posixpath.splitext(p)[1] + '\\t' + "
              "posixpath.normpath(p))\n"
              "    else:\n"
              "        print(ntpath.basename(p) + '\\t' + ntpath.splitext(p)[1] + '\\t' + "
              "ntpath.normpath(p))\n";
    std::ofstream input(dir + "/in.txt");
    for (const std::string& p : posix) input << "posix\t" << p << "\n";
    for (const std::string& p : nt) input << "nt\t" << p << "\n";
  }
  const std::string cmd = "python3 " + dir + "/check.py < " + dir + "/in.txt > " + dir + "/out.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream out(dir + "/out.txt");
  std::vector<std::string> all = posix;
  all.insert(all.end(), nt.begin(), nt.end());
  for (const std::string& p : all) {
    std::string line;
    ASSERT_TRUE(std::getline(out, line));
    const size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    const std::u16string wide = Utf8ToUtf16(p);
    EXPECT_EQ(Str(PathFindFileNameW(wide.c_str())), line.substr(0, t1)) << p;
    EXPECT_EQ(Str(PathFindExtensionW(wide.c_str())), line.substr(t1 + 1, t2 - t1 - 1)) << p;
    char16_t canon[MAX_PATH];
    ASSERT_TRUE(PathCanonicalizeW(canon, wide.c_str()));
    EXPECT_EQ(Str(canon), line.substr(t2 + 1)) << p;
  }
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace
