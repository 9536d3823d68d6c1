// The screens page as a browser shows it: written through ScreensIndex for a
// small folder, then opened in headless Chromium ($APP_CHROMIUM, else
// "chromium" on PATH) inside a checking page that lists every picture of the
// page that did not load.
#include "app/ScreensIndex.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {
namespace {
namespace fs = std::filesystem;

// A 1x1 PNG.
const unsigned char kPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xfc, 0xcf, 0xc0, 0x50, 0x0f, 0x00, 0x04, 0x85, 0x01, 0x80,
    0x84, 0xa9, 0x8c, 0x21, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A file that cannot be opened reads as an empty string, so the caller's searches in the text then
// find nothing.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A non-empty APP_CHROMIUM is taken as it stands, without a check that it can be run; only PATH
// candidates are tested for that. An empty result makes the browser tests skip.
std::string chromium() {
  if (const char* set = std::getenv("APP_CHROMIUM"); set && *set) return set;
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  // Splits PATH at the colons: "/usr/bin::/bin" gives "/usr/bin", "" and "/bin", and the empty
  // entry is passed over below.
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir) / "chromium";
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// Gives each test a temporary folder of its own. Pictures and the page go into folder_, while the
// browser's profile and output stay beside it in top_, out of the folder that ScreensIndex is
// given.
class ScreensIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/screens-index-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    top_ = name;
    folder_ = top_ / "screens";
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(top_); }

  // Creates missing subfolders, so names such as "personal/header.png" work. Calling it again for
  // the same name rewrites the file, which is how the tests let a second road write a picture.
  // With valid false the file has a picture's name but no image data.
  void picture(const std::string& file, bool valid = true) {
    fs::create_directories((folder_ / file).parent_path());
    std::ofstream out(folder_ / file, std::ios::binary | std::ios::trunc);
    if (valid) out.write(reinterpret_cast<const char*>(kPicture), sizeof kPicture);
    else out << "not a picture";
  }

  // What the checking page found: "images N broken [src,...]"; empty when the
  // browser gave no answer.
  std::string openInBrowser(const std::string& browser) {
    const fs::path check = folder_ / "check.html";
    // The page is framed by its relative name, so check.html has to lie in the same folder. The
    // outer load event waits for the frame and its pictures, so an image with no width by then has
    // failed to load. The temporary stream closes the file at the end of this statement, before
    // the browser starts.
    std::ofstream(check) << R"(<!DOCTYPE html><html><body><iframe id="page" src="index.html"></iframe>
<script>
window.addEventListener('load', () => {
  const images = [...document.getElementById('page').contentDocument.images];
  const broken = images.filter(i => !i.complete || i.naturalWidth === 0).map(i => i.getAttribute('src'));
  const result = document.createElement('pre');
  result.id = 'result';
  result.textContent = 'images ' + images.length + ' broken [' + broken.join(',') + ']';
  document.body.appendChild(result);
});
</script></body></html>)";
    const fs::path profile = top_ / "profile";
    const fs::path dom = top_ / "dom.html";
    // The script reads into a frame loaded from a file address, which Chromium blocks unless
    // --allow-file-access-from-files is given. The single quotes keep paths with spaces in one
    // piece.
    std::string command = "'" + browser +
                          "' --headless --disable-gpu --no-first-run --disable-background-networking"
                          " --disable-component-update --disable-sync --allow-file-access-from-files"
                          " --user-data-dir='" + profile.string() + "'";
    if (::geteuid() == 0) command += " --no-sandbox";  // Chromium refuses its sandbox as root
    command += " --dump-dom 'file://" + check.string() + "' >'" + dom.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    const std::string text = readFile(dom);
    // The script builds this element through createElement and never spells the tag out, so
    // finding it in the dump means that the script ran.
    const std::string open = "<pre id=\"result\">";
    const size_t at = text.find(open);
    if (at == std::string::npos) return {};
    // Cuts out the text between the tags. With the 17-character opening tag at 100 and "</pre>" at
    // 135, it takes 135 - 100 - 17 = 18 characters from 117, the length of "images 3 broken []".
    return text.substr(at + open.size(), text.find("</pre>", at) - at - open.size());
  }

  fs::path top_;
  fs::path folder_;
};

TEST_F(ScreensIndexTest, EveryPictureOfTheRunByRoadAndLoadedInTheBrowser) {
  picture("earlier-run.png");  // left by an earlier run: not this run's
  ScreensIndex index(folder_.string());
  index.beginRoad("login", "the agent signs in");
  picture("login.png");
  picture("personal/header <user>.png");
  // The line carries the picture's full path, which is what ties it to login.png; the next line
  // names no picture.
  index.note("the login screen; screen " + (folder_ / "login.png").string());
  index.note("an unrelated line");
  index.beginRoad("platform", "the sample screens");
  picture("sample.png");
  picture("login.png");  // written again: the later road's
  const std::string path = index.write();
  ASSERT_EQ(path, (folder_ / "index.html").string());

  const std::string page = readFile(path);
  EXPECT_EQ(page.find("earlier-run.png"), std::string::npos);
  const size_t login = page.find("<h2>login</h2>"), platform = page.find("<h2>platform</h2>");
  ASSERT_NE(login, std::string::npos);
  ASSERT_NE(platform, std::string::npos);
  // In the address the name is percent-encoded (space as %20, "<" as %3C, ">" as %3E), while the
  // caption checked below has it HTML-escaped. No noted line names this picture, so its caption
  // falls back to the file name without folder and extension.
  const size_t header = page.find("src=\"personal/header%20%3Cuser%3E.png\"");
  ASSERT_NE(header, std::string::npos);
  EXPECT_LT(login, header);
  EXPECT_LT(header, platform);
  EXPECT_NE(page.find("<b>personal/header &lt;user&gt;.png</b>: header &lt;user&gt;</figcaption>"), std::string::npos);
  EXPECT_GT(page.find("src=\"login.png\""), platform);
  // First and last occurrence are the same, so the rewritten picture stands once, under the later
  // road only.
  EXPECT_EQ(page.find("src=\"login.png\""), page.rfind("src=\"login.png\""));
  EXPECT_GT(page.find("src=\"sample.png\""), platform);

  const std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "no chromium on PATH and APP_CHROMIUM not set";
  // The three are the header, login and sample pictures; the earlier run's is not among them.
  EXPECT_EQ(openInBrowser(browser), "images 3 broken []");
}

TEST_F(ScreensIndexTest, CaptionIsTheReportLineNamingThePicture) {
  ScreensIndex index(folder_.string());
  index.beginRoad("menu", "the menu");
  // "menu.png" is also the ending of "sub-menu.png", so a match on the bare file name could give
  // one picture the other's caption. The expected captions also show the full path shortened to
  // the name within the folder.
  picture("menu.png");
  picture("sub-menu.png");
  index.note("the menu opened; screen " + (folder_ / "menu.png").string());
  index.note("the second-level menu; screen " + (folder_ / "sub-menu.png").string());
  index.write();
  const std::string page = readFile(folder_ / "index.html");
  EXPECT_NE(page.find("<b>menu.png</b>: the menu opened; screen menu.png</figcaption>"), std::string::npos);
  EXPECT_NE(page.find("<b>sub-menu.png</b>: the second-level menu; screen sub-menu.png</figcaption>"),
            std::string::npos);
}

TEST_F(ScreensIndexTest, PicturesNotAsTheRoadDeclaredAreNamed) {
  picture("sample.png");  // an earlier run's: not written by this one
  ScreensIndex index(folder_.string());
  // Declared names leave out ".png" but keep a subfolder, as in "personal/header"; the mismatches
  // add the extension.
  index.beginRoad("start-up", "the start", {"home"});
  picture("home.png");
  index.beginRoad("login", "the login", {"login", "personal/header", "missing"});
  picture("login.png");
  picture("personal/header.png");
  picture("extra.png");
  index.beginRoad("platform", "the sample screens", {"sample"});
  picture("home.png");  // the start-up's name written again by another road
  // Without a declared list nothing is compared, so free.png must not appear among the mismatches.
  index.beginRoad("undeclared", "a road without a list");
  picture("free.png");
  index.write();
  // The whole vector is compared, so order counts: road by road, and within a road the undeclared
  // pictures before the missing ones. The start-up road has no entry, although its home.png was
  // later rewritten by another road.
  EXPECT_EQ(index.mismatches(), (std::vector<std::string>{
                                    "road login wrote extra.png, which it does not declare",
                                    "road login declares missing.png and did not write it",
                                    "road platform wrote home.png, which it does not declare",
                                    "road platform declares sample.png and did not write it",
                                }));
}

TEST_F(ScreensIndexTest, BrokenPictureIsReportedByTheBrowser) {
  const std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "no chromium on PATH and APP_CHROMIUM not set";
  ScreensIndex index(folder_.string());
  index.beginRoad("push", "a push");
  picture("good.png");
  picture("bad.png", false);
  index.write();
  // Shows that the check can fail: both images are counted, but bad.png cannot be decoded and is
  // listed, so an empty list in the other browser test means something.
  EXPECT_EQ(openInBrowser(browser), "images 2 broken [bad.png]");
}

}  // namespace
}  // namespace app
