/*
 * Drives the phone, tablet-grid and no-line signing screens through the facade, then checks the
 * stored pictures, the notices posted and the finished package. A test opens a screen with a
 * helper or by a show call, adds its view to the window, writes strokes on its pad and confirms
 * with save() or saveMutiImage(). Meanwhile the fixture's observer collects notices in names and
 * the latest picture in result. Delays in the screens are played out by advancing the main run
 * loop, so a check placed before the advance sees the state before the delay ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "signature/handwrite/facade/WexoInterfaceView.h"
#include "signature/handwrite/mass-sign/MutiNoLineViewController.h"
#include "signature/handwrite/mass-sign/MutiSignIpadViewController.h"
#include "signature/handwrite/mass-sign/MutiSignIphoneViewController.h"
#include "signature/handwrite/package/InterAction.h"
#include "signature/handwrite/public/SignNotice.h"
#include "signature/testing/ScreenTest.h"
#include "standin/user/StrokeWriter.h"
#include "standin/deployment/WexoConfigFile.h"
#include "standin/servers/SignatureServer.h"
#include "standin/servers/TestCertificates.h"

namespace {

namespace ui = platform::ui;
using platform::Json;
using platform::RunLoop;
using standin::StrokeWriter;

class MassSignTest : public signature::testing::ScreenTest {
 protected:
  // Some tests call TearDown() and SetUp() by hand to start a round with a new facade. names is
  // not emptied here, so a test that compares it after such a restart clears it first.
  void SetUp() override {
    ScreenTest::SetUp();
    facade = WexoInterfaceView::create();
    // The callback sorts notices by name. "removeView" and "REMOVEVIEW" are separate names: the
    // no-line screen posts the first, the phone screen the second.
    token = platform::NotificationCenter::defaultCenter().addObserverForName("", nullptr, [this](const platform::Notification& n) {
      if (n.name == "MUTIIMAGE" || n.name == "MyMass" || n.name == "SignImage" || n.name == "removeView" || n.name == "REMOVEVIEW")
        names.push_back(n.name);
      // Removal notices leave result alone, so it still holds the picture of the last picture
      // notice whichever of the two comes first.
      if (n.name == "MUTIIMAGE" || n.name == "MyMass" || n.name == "SignImage") result = sign_notice::image(n, "myimage");
    });
  }
  // A commitment of nullopt makes the phone screen use its default text, while an empty string is
  // refused when the dialog opens. The Tid "7" set here is what the package test finds again in
  // the uploaded document.
  static signerMutiInformation signer(std::optional<std::string> commitment) {
    signerMutiInformation m;
    m.commitment = std::move(commitment);
    m.UName = "王丽";
    m.IDNumber = "1101";
    m.RuleType = "2";
    m.Tid = "7";
    m.strokeWidth = 5;
    return m;
  }
  // The defaulted arguments are the unset values: scale 0 counts as 1, and a size side below 1
  // falls back to half the character picture's side. Returns null if the facade opened some other
  // kind of screen, so callers assert on it before use.
  std::shared_ptr<MutiSignIphoneViewController> phone(const std::optional<std::string>& commitment, int lineMax = 0,
                                                      ui::Size imageSize = {}, float scale = 0) {
    auto m = signer(commitment);
    m.lineMax = lineMax;
    m.imageSize = imageSize;
    m.scale = scale;
    EXPECT_TRUE(facade->showMassInputDialog(30, "MUTIIMAGE", m));
    auto screen = std::dynamic_pointer_cast<MutiSignIphoneViewController>(facade->massScreen());
    if (screen) window->addSubview(facade->getMassSignView());
    return screen;
  }
  // One character traced on the phone's pad, then the pause.
  static void writeCharacter(MutiSignIphoneViewController& s, double height = 60) {
    StrokeWriter(s.paintview()).write(StrokeWriter::line({30, 20}, {100, 20 + height}, 0.3, 8));
    // Long enough for the screen to take the character over from the pad; callers read
    // getimageCount() and currentIndex() straight after this.
    RunLoop::main().advance(0.95);
  }
  std::shared_ptr<WexoInterfaceView> facade;
  std::shared_ptr<platform::NotificationCenter::Token> token;
  std::vector<std::string> names;
  std::shared_ptr<ui::Image> result;
};

TEST_F(MassSignTest, PhoneOneCharacterAlertsAtOnceAndConfirms) {
  // A commitment of one character is complete after the first one written, so the alert comes up
  // without save() being called.
  auto s = phone(std::string("王"));
  ASSERT_TRUE(s);
  writeCharacter(*s);
  auto alert = ui::AlertRegistry::shared().topAlert();
  ASSERT_TRUE(alert && alert->isVisible());
  EXPECT_EQ(alert->title(), "填好了请点蓝色确定");
  alert->answer(0);
  EXPECT_EQ(s->myscrol()->getimageCount(), 1);
  // save() returns 0 when the signature was stored and 1 when it was refused with an alert.
  EXPECT_EQ(s->save(), 0);
  // The config files its data under the context id as decimal text: 30 passed to the dialog
  // becomes "30" here.
  EXPECT_TRUE(facade->myConfig()->getSignData("30", "SignImageMg").image());
  EXPECT_EQ(names, (std::vector<std::string>{"MUTIIMAGE", "REMOVEVIEW"}));
  EXPECT_FALSE(facade->massScreen());  // the phone screen ended; asking again opens a fresh one
  auto again = phone(std::string("王"));
  ASSERT_TRUE(again);
  // s still holds the ended screen, so a new screen cannot reuse its address and the comparison is
  // reliable.
  EXPECT_NE(again, s);
}

TEST_F(MassSignTest, PhoneCountsAndDefaults) {
  auto s = phone(std::nullopt);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->commitment(), MutiSignViewController::kDefaultCommitment);
  // Taken from the screen, so the counts below follow the default text if its length changes.
  const long L = static_cast<long>(s->characters().size());
  EXPECT_EQ(s->save(), 1);
  EXPECT_EQ(ui::AlertRegistry::shared().topAlert()->title(), "字数为空");
  ui::AlertRegistry::shared().topAlert()->answer(0);
  // Stops one short. With L - 1 characters written, indices 0 to L - 2 are filled and
  // currentIndex() points at the one still to write.
  for (long i = 0; i < L - 1; ++i) writeCharacter(*s);
  EXPECT_EQ(s->currentIndex(), L - 1);
  EXPECT_EQ(s->save(), 1);
  // The number in the title is the full length L, not how many characters are missing, which is
  // one here.
  EXPECT_EQ(ui::AlertRegistry::shared().topAlert()->title(), "字数不够" + std::to_string(L) + "个");
  ui::AlertRegistry::shared().topAlert()->answer(0);
  // A touch in the strip's empty area: the caret after the last character, the last character current.
  s->myscrol()->setCursor({1000, 1000});
  EXPECT_EQ(s->myscrol()->index(), static_cast<std::size_t>(L - 1));
  EXPECT_EQ(s->currentIndex(), L - 1);
  writeCharacter(*s);  // the last one
  ui::AlertRegistry::shared().topAlert()->answer(0);
  s->myscrol()->setCursor({1000, 1000});
  EXPECT_EQ(s->currentIndex(), L - 1);  // no read past the text
  EXPECT_EQ(s->save(), 0);
  auto small = facade->myConfig()->getSignData("30", "SignImageMg").image();
  auto large = facade->myConfig()->getSignData("30", "SignImage").image();
  ASSERT_TRUE(small && large);
  EXPECT_EQ(small->size(), large->size());  // scale 0 became 1
  // The width is stored as text cut to whole points: a width of 42.7 would be stored as "42".
  EXPECT_EQ(facade->myConfig()->getSignData("30", "signImageWidth").text(), std::to_string(static_cast<int>(small->size().width)));
}

// A signer size with a side below 1 takes half the picture's side there;
// when no picture can be made (a scale that leaves the large picture no
// area) confirm says so, stores and announces nothing and stays open.
TEST_F(MassSignTest, PhoneSizeFallsBackPerSideAndNoPictureIsAFailure) {
  struct Case {
    ui::Size size;
    float scale;
    bool stored;
  };
  // In turn: only the height falls back, only the width, both, a large picture twice the small
  // one, and a scale that leaves the large picture no area.
  const Case cases[] = {{{300, 0}, 0, true}, {{0, 200}, 0, true}, {{0, 0}, 0, true}, {{300, 200}, 2, true}, {{300, 200}, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height) + " scale " + std::to_string(c.scale));
    // Each case gets a new facade, so pictures stored by the previous case cannot make this one
    // pass.
    TearDown();
    SetUp();
    names.clear();
    auto s = phone(std::string("王"), 0, c.size, c.scale);
    ASSERT_TRUE(s);
    writeCharacter(*s);
    ui::AlertRegistry::shared().topAlert()->answer(0);
    // Read before save(), while the strip is in use. With a single character its picture gives the
    // fallback box: a character 80 points wide with a width of 0 asks for 40.
    const ui::Size character = s->myscrol()->getImage()[0]->size();
    EXPECT_EQ(s->save(), c.stored ? 0 : 1);
    auto small = facade->myConfig()->getSignData("30", "SignImageMg").image();
    auto large = facade->myConfig()->getSignData("30", "SignImage").image();
    if (!c.stored) {
      // Neither picture may be left behind; a failed confirm must not store one without the other.
      EXPECT_FALSE(small || large);
      EXPECT_TRUE(names.empty());
      auto alert = ui::AlertRegistry::shared().topAlert();
      ASSERT_TRUE(alert && alert->isVisible());
      EXPECT_EQ(alert->title(), MutiSignViewController::kNoPictureTitle);
      EXPECT_EQ(facade->massScreen(), s);
      continue;
    }
    ASSERT_TRUE(small && large);
    const double boxW = c.size.width < 1 ? character.width / 2 : c.size.width;
    const double boxH = c.size.height < 1 ? character.height / 2 : c.size.height;
    // The picture must fit inside the box and touch it on at least one side, so it is as large as
    // the box allows. Half a point is left for rounding.
    EXPECT_LE(small->size().width, boxW + 0.5);
    EXPECT_LE(small->size().height, boxH + 0.5);
    EXPECT_TRUE(std::abs(small->size().width - boxW) < 0.5 || std::abs(small->size().height - boxH) < 0.5);
    EXPECT_NEAR(large->size().width, small->size().width * (c.scale == 0 ? 1 : c.scale), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"MUTIIMAGE", "REMOVEVIEW"}));
  }
}

TEST_F(MassSignTest, PhoneDeleteAndInsertInTheMiddle) {
  auto s = phone(std::string("甲乙丙"));
  s->clearmulti();  // caret at 0: nothing removed
  EXPECT_EQ(s->myscrol()->getimageCount(), 0);
  EXPECT_EQ(s->currentIndex(), 0);
  writeCharacter(*s);
  writeCharacter(*s);
  EXPECT_EQ(s->currentIndex(), 2);
  // Kept to follow the strip through the insertion: with a and b written and n inserted in front,
  // the strip is n, a, b, so b moves from position 1 to 2.
  auto second = s->myscrol()->getImage()[1];
  s->myscrol()->setCursor({1, 1});  // before the first character
  EXPECT_EQ(s->myscrol()->index(), 0u);
  EXPECT_EQ(s->currentIndex(), 0);
  writeCharacter(*s);  // inserted before the two others: the strip is laid out again
  for (auto& a : ui::AlertRegistry::shared().visibleAlerts()) a->answer(0);
  ASSERT_EQ(s->myscrol()->getimageCount(), 3);
  EXPECT_EQ(s->myscrol()->getImage()[2], second);
  // The caret ends up right behind the inserted character, not at the end of the strip.
  EXPECT_EQ(s->myscrol()->index(), 1u);
  // One more than the commitment holds (the pad takes no more touches once it is complete).
  s->myscrol()->setOldImgArry(second);
  s->myscrol()->setpicArry(second);
  s->myscrol()->setLocationArry({});
  // The fourth picture went straight into the strip, so save() itself compares 4 against 3. The
  // title again names the length of the commitment.
  EXPECT_EQ(s->save(), 1);
  EXPECT_EQ(ui::AlertRegistry::shared().topAlert()->title(), "字数超额3个");
}

TEST_F(MassSignTest, CompositionOfTwoBottomAlignedLines) {
  std::vector<std::shared_ptr<ui::Image>> chars;
  for (int i = 0; i < 30; ++i) chars.push_back(ui::Image::create({10, i == 3 ? 40.0 : 20.0}));
  // Swaps each image for one backed by a bitmap of the same size, so that compose() has pixels to
  // draw.
  for (auto& c : chars) c = ui::render::imageFor(*ui::BitmapImage::imageWithData(ui::ImageData::create(10, static_cast<int>(c->size().height))));
  auto picture = MutiSignViewController::compose(chars, 25);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->size(), (ui::Size{250, 60}));  // the longer line's width; 40 + 20 high
  // The first five characters include the tall one: 5 x 10 wide and 40 high. A short line is not
  // padded to the line maximum.
  auto oneLine = MutiSignViewController::compose(std::vector<std::shared_ptr<ui::Image>>(chars.begin(), chars.begin() + 5), 25);
  EXPECT_EQ(oneLine->size(), (ui::Size{50, 40}));
}

// The pads of the three screens write with the stroke width the host gives
// (the maximum of the pen's speed-dependent width), not at the floor of 2.
TEST_F(MassSignTest, EveryMassPadWritesAtTheStrokeWidth) {
  using Pad = std::function<std::shared_ptr<PainterView>(float width)>;
  // The functions capture this, not a facade, so each call uses the facade made by the latest
  // SetUp().
  const std::pair<const char*, Pad> screens[] = {
      {"phone",
       [this](float width) {
         auto m = signer(std::string("王"));
         m.strokeWidth = width;
         EXPECT_TRUE(facade->showMassInputDialog(30, "MUTIIMAGE", m));
         window->addSubview(facade->getMassSignView());
         return std::dynamic_pointer_cast<MutiSignIphoneViewController>(facade->massScreen())->paintview();
       }},
      {"without grid lines",
       [this](float width) {
         auto m = signer(std::nullopt);
         m.strokeWidth = width;
         EXPECT_TRUE(facade->showNolineMassInputDialog(32, "", m));
         window->addSubview(facade->getNoLineMassSignView());
         return std::dynamic_pointer_cast<MutiNoLineViewController>(facade->massScreen())->paintview();
       }},
      {"tablet cell",
       [this](float width) {
         // The device is switched before the dialog opens, because the cast below expects the
         // tablet grid.
         useDevice(platform::DeviceProfile::Preset::Pad768x1024);
         auto m = signer(std::string("王"));
         m.strokeWidth = width;
         EXPECT_TRUE(facade->showMassInputDialog(31, "MyMass", m));
         window->addSubview(facade->getMassSignView());
         return std::dynamic_pointer_cast<MutiSignIpadViewController>(facade->massScreen())->cells()[0]->paintview();
       }},
  };
  // Counts pixels with alpha above 128, which leaves faint edges out. A pad without a picture or
  // bitmap counts as 0, since the loop does not start on null data.
  auto inked = [](PainterView& pad) {
    auto bitmap = pad.image() ? ui::render::bitmapFor(*pad.image()) : nullptr;
    auto data = bitmap ? bitmap->uprightData() : nullptr;
    long count = 0;
    for (int y = 0; data && y < data->height(); ++y)
      for (int x = 0; x < data->width(); ++x) count += data->pixel(x, y).a > 128 ? 1 : 0;
    return count;
  };
  for (const auto& [name, open] : screens) {
    SCOPED_TRACE(name);
    std::map<float, long> ink;
    for (float width : {2.0f, 12.0f}) {
      TearDown();
      SetUp();
      auto pad = open(width);
      ASSERT_TRUE(pad);
      EXPECT_FLOAT_EQ(pad->smoothing().baseWidthMax(), width);
      StrokeWriter(pad).write(StrokeWriter::line({40, 40}, {140, 140}, 1.5, 20));  // slowly: the widest pen
      ink[width] = inked(*pad);
    }
    // Needed for the next check to mean anything: with no ink at width 2, a single pixel at width
    // 12 would satisfy it. With 100 pixels at width 2, width 12 must leave more than 200.
    EXPECT_GT(ink[2.0f], 0);
    EXPECT_GT(ink[12.0f], 2 * ink[2.0f]);
  }
}

// ---- the tablet grid

class GridTest : public MassSignTest {
 protected:
  // The window is sized to match the tablet preset, so the frames checked below belong to a 768 x
  // 1024 screen.
  void SetUp() override {
    MassSignTest::SetUp();
    useDevice(platform::DeviceProfile::Preset::Pad768x1024);
    window->setFrame(ui::Rect(0, 0, 768, 1024));
  }
  // Takes the facade as a parameter because one test opens the grid on a second facade, which
  // stands for another session.
  std::shared_ptr<MutiSignIpadViewController> grid(std::shared_ptr<WexoInterfaceView> f, const std::string& commitment, bool echo) {
    auto m = signer(commitment);
    m.isEcho = echo;
    EXPECT_TRUE(f->showMassInputDialog(31, "MyMass", m));
    auto screen = std::dynamic_pointer_cast<MutiSignIpadViewController>(f->massScreen());
    if (screen) window->addSubview(f->getMassSignView());
    return screen;
  }
  // Writes from (at, at) to (at + 80, at + 100). There is no run loop advance as on the phone: a
  // cell keeps its ink on its own pad until confirm.
  static void writeCell(CheckTableViewController& cell, double at = 40) {
    StrokeWriter(cell.paintview()).write(StrokeWriter::line({at, at}, {at + 80, at + 100}, 0.3, 8));
  }
};

TEST_F(GridTest, GeometryAndPaging) {
  // 3 columns by 4 rows give 12 characters a page, so 30 characters need 3 pages, the last one
  // half full.
  auto g = MutiSignIpadViewController::geometryFor(768, 1024, 30);
  EXPECT_EQ(g.C, 3);
  EXPECT_EQ(g.R, 4);
  EXPECT_EQ(g.RH, 104);
  EXPECT_EQ(g.pages, 3);
  std::string thirty;
  // The character takes three bytes in UTF-8, so the text is 90 bytes long while characters() must
  // still report 30.
  for (int i = 0; i < 30; ++i) thirty += "字";
  auto s = grid(facade, thirty, false);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->characters().size(), 30u);
  // All pages lie in one tall view: 3 x 920 = 2760 high. The main view starts at its right edge
  // and keeps the remaining 78 points.
  EXPECT_EQ(s->mutiView()->frame(), ui::Rect(0, 0, 690, 2760));
  EXPECT_EQ(s->mainView()->frame().x(), 690);
  EXPECT_EQ(768 - s->mainView()->frame().x(), 78);
  // The two buttons sit evenly in the 690 points: 134 to the left of save, and 690 - (412 + 144) =
  // 134 to the right of cancel.
  EXPECT_EQ(s->saveButton()->frame(), ui::Rect(134, 34, 144, 36));
  EXPECT_EQ(s->cancelButton()->frame(), ui::Rect(412, 34, 144, 36));
  EXPECT_EQ(s->pageHeight(), 920);  // portrait
  // Each step moves the view up by one page. The third stays at -1840, where the last page starts
  // (2 x 920).
  for (double expected : {-920.0, -1840.0, -1840.0}) {
    s->nextDone();
    // The frame is read only after the move has had time to finish.
    RunLoop::main().advance(0.6);
    EXPECT_EQ(s->mutiView()->frame().y(), expected);
  }
  for (double expected : {-920.0, 0.0, 0.0}) {
    s->prevDone();
    RunLoop::main().advance(0.6);
    EXPECT_EQ(s->mutiView()->frame().y(), expected);
  }
  // The names look opposite but belong together: the interface turns against the device, so
  // interface LandscapeLeft goes with device LandscapeRight.
  ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
  ui::Device::currentDevice().simulateOrientation(ui::DeviceOrientation::LandscapeRight);
  EXPECT_EQ(s->pageHeight(), 690);
}

TEST_F(GridTest, ConfirmKeepsTheEchoForTheSessionOnly) {
  auto s = grid(facade, "甲乙丙", true);
  ASSERT_TRUE(s);
  writeCell(*s->cells()[0]);
  writeCell(*s->cells()[1], 5);  // starting exactly 5 points in counts as written
  s->saveMutiImage();
  auto alert = ui::AlertRegistry::shared().topAlert();
  ASSERT_TRUE(alert && alert->isVisible());
  // The alert names the character that was not written. When several are missing it names the
  // first, as the fresh grid at the end of this test shows.
  EXPECT_EQ(alert->title(), " 丙 字没有手写！");
  alert->answer(0);
  writeCell(*s->cells()[2]);
  s->saveMutiImage();

  EXPECT_TRUE(facade->myConfig()->getSignData("31", "SignImage").image());
  // These pictures belong to the facade, not the screen, so they outlive the screen released below
  // and fill the reopened grid.
  EXPECT_EQ(facade->saveMyImage()->getMyMutiImage().size(), 3u);
  EXPECT_FALSE(facade->massScreen());  // "ViewMuti" released it

  // Reopened in the same session: every character is there and confirm succeeds without writing.
  auto again = grid(facade, "甲乙丙", true);
  ASSERT_TRUE(again);
  names.clear();
  again->saveMutiImage();
  EXPECT_EQ(names.front(), "MyMass");
  // Clearing an echoed cell makes confirm report it.
  auto third = grid(facade, "甲乙丙", true);
  // Clears the second cell, 乙, which must then be named in the alert although its picture was
  // echoed.
  third->cells()[1]->clear();
  third->saveMutiImage();
  EXPECT_EQ(ui::AlertRegistry::shared().topAlert()->title(), " 乙 字没有手写！");
  ui::AlertRegistry::shared().topAlert()->answer(0);
  // A later session never sees it.
  auto other = WexoInterfaceView::create();
  // A new facade has pictures of its own, none yet, so echo has nothing to show and the first
  // character is reported.
  auto fresh = grid(other, "甲乙丙", true);
  fresh->saveMutiImage();
  EXPECT_EQ(ui::AlertRegistry::shared().topAlert()->title(), " 甲 字没有手写！");
}

// ---- without grid lines, and the package

TEST_F(MassSignTest, NoLineDismissPostsItsRemovalNoticeOnce) {
  ASSERT_TRUE(facade->showNolineMassInputDialog(32, "", signer(std::nullopt)));
  auto s = std::dynamic_pointer_cast<MutiNoLineViewController>(facade->massScreen());
  ASSERT_TRUE(s);
  window->addSubview(facade->getNoLineMassSignView());
  std::vector<Json> notices;
  // A second listener is needed because the fixture records names but not userInfo. It is declared
  // after notices, so it is destroyed before the vector its callback writes to.
  auto listen = platform::NotificationCenter::defaultCenter().addObserverForName(
      "removeView", nullptr, [&](const platform::Notification& n) { notices.push_back(n.userInfo); });
  s->dismiss();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], (Json{{"viewType", "ViewSign"}, {"cancelFlag", "false"}}));
  EXPECT_FALSE(s->view()->superview());
}

TEST_F(MassSignTest, NoLineScreenFitsStoresAndWaitsForItsFix) {
  auto m = signer(std::nullopt);
  m.imageSize = {300, 0};
  ASSERT_TRUE(facade->showNolineMassInputDialog(32, "", m));
  auto s = std::dynamic_pointer_cast<MutiNoLineViewController>(facade->massScreen());
  ASSERT_TRUE(s);
  window->addSubview(facade->getNoLineMassSignView());
  s->save();  // nothing drawn
  EXPECT_EQ(ui::AlertRegistry::shared().topAlert()->title(), "请输入签名信息");
  ui::AlertRegistry::shared().topAlert()->answer(0);
  EXPECT_TRUE(names.empty());

  // The record is changed after the screen opened, so these values count only because the screen
  // reads them when it saves. SignerGeo makes that save wait for a location.
  auto record = facade->myConfig()->getMyInfo("32").dictionary();
  record->set("SignerData", Json{{"Width", "300"}, {"Height", "0"}, {"SignerGeo", "true"}});
  // Without a fix the wait has to run out by itself, which is the path tested here.
  platform::device::LocationManager::setFix(std::nullopt);
  StrokeWriter(s->paintview()).write(StrokeWriter::line({40, 40}, {400, 200}, 0.4, 10));
  s->save();  // no result name: "SignImage"
  // The screen goes at once and the picture notice follows after the wait, the reverse of the
  // phone, where the picture comes first.
  EXPECT_EQ(names, std::vector<std::string>{"removeView"});
  RunLoop::main().advance(1.05);
  EXPECT_EQ(names, (std::vector<std::string>{"removeView", "SignImage"}));
  ASSERT_TRUE(result);
  const ui::Size captured = s->viewImage()->size();
  // The height follows from a width of 300 but never exceeds the captured height. A capture of 600
  // x 400 gives 200; one of 200 x 100 would give 150 and is held at 100.
  EXPECT_FLOAT_EQ(float(result->size().height), float(captured.height * 300 / captured.width > captured.height
                                                              ? captured.height : captured.height * 300 / captured.width));
  EXPECT_TRUE(facade->myConfig()->getSignData("32", "SignPointArry").isJson());
}

TEST_F(MassSignTest, FacadeRulesAndAMassPackage) {
  // Id 20 is not a mass context, so it must be refused and leave no record behind.
  EXPECT_FALSE(facade->setMutiSignInfo("20", signer(std::nullopt)));
  EXPECT_TRUE(facade->myConfig()->getMyInfo("20").isEmpty());
  EXPECT_FALSE(facade->showMassInputDialog(30, "x", signer(std::string(""))));
  // This also opens the screen that the package part below fetches from the facade again.
  EXPECT_TRUE(std::dynamic_pointer_cast<MutiSignIphoneViewController>(phone(std::string("甲"))));

  // A package of mass contexts is ready without point texts.
  const auto& identity = standin::TestCertificates::rsa1024();
  // The certificate and serial must be in place before the package is built, and the server check
  // below uses the same identity.
  ASSERT_TRUE(standin::writeWexoConfig(appFolder(), identity.certificateDer, identity.serial));
  auto s = std::dynamic_pointer_cast<MutiSignIphoneViewController>(facade->massScreen());
  writeCharacter(*s);
  ui::AlertRegistry::shared().topAlert()->answer(0);
  ASSERT_EQ(s->save(), 0);
  formInformation form;
  form.WONo = "WO-MASS";
  form.FlowID = "1";
  form.Channel = "c";
  // IsReady() refuses a package without a form number, so the form is set before the datagram is
  // requested.
  facade->setFormInfo(form);
  auto datagram = facade->getUploadDataGram();
  ASSERT_TRUE(datagram);
  auto verdict = standin::SignatureServer::check(*datagram, identity);
  EXPECT_TRUE(verdict.ok) << verdict.reason;
  // The value comes from signer(). For a mass context it is read from the SignRule object nested
  // in the signer data.
  EXPECT_EQ(verdict.document.at("USignArray")[0].at("SignRule").at("Tid"), "7");
}

}  // namespace
