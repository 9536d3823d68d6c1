#include "signature/handwrite/sign/sign-camera/SaveSignCamera.h"

#include <gtest/gtest.h>

#include "testing/support/PlatformTest.h"

namespace {

using platform::Json;

class SaveSignCameraTest : public platform::testing::PlatformTest {
 protected:
  std::shared_ptr<SaveSignCamera> writer(bool all, bool evidence = false) {
    auto w = SaveSignCamera::create();
    w->setMyConfig(store);
    w->setBSaveAllPic(all);
    w->setBEvidence(evidence);
    return w;
  }
  static std::vector<platform::Data> photos(int n, const std::string& tag = "p") {
    std::vector<platform::Data> out;
    for (int i = 0; i < n; ++i) out.push_back(platform::dataFromString(tag + std::to_string(i)));
    return out;
  }
  // The attachment ids stored for a context, in order.
  std::vector<std::string> ids(const std::string& key) {
    std::vector<std::string> out;
    for (const auto& element : store->getMyInfo("DataArray").json())
      if (element.contains(key))
        for (const auto& record : element.at(key)) out.push_back(record.at("Cid"));
    return out;
  }
  std::shared_ptr<Config> store = Config::create();
};

TEST_F(SaveSignCameraTest, EvidenceRecordsOfTheLastPhotoOrOfAll) {
  auto list = photos(3);
  writer(false)->SetSignerCameraDB(list, "20");
  Json records = store->getSignData("20", "SignerCamera").json();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.at("0").at("Hash"), SaveSignCamera::getSha1StringFromNSData(list[2]));
  EXPECT_EQ(records.at("0").at("Format"), "JPG");
  EXPECT_EQ(records.at("0").at("BioType"), "0");

  auto all = writer(true);
  all->SetSignerCameraDB(list, "21");
  records = store->getSignData("21", "SignerCamera").json();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records.at("2").at("Hash"), SaveSignCamera::getSha1StringFromNSData(list[2]));
  // A second confirm replaces the records; their keys go on counting.
  all->SetSignerCameraDB(photos(1, "q"), "21");
  records = store->getSignData("21", "SignerCamera").json();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records.contains("3"));
  EXPECT_EQ(SaveSignCamera::getSha1StringFromNSData(platform::dataFromString("abc")),
            "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST_F(SaveSignCameraTest, AttachmentIdsRunToEightyThenFromSevenHundredAndOne) {
  auto w = writer(true);
  w->SetCameraImageDB(photos(10), "20");  // 70 .. 79
  w->SetCameraImageDB(photos(3), "21");   // 80, then past the jump
  EXPECT_EQ(ids("21"), (std::vector<std::string>{"80", "701", "702"}));
  std::vector<std::string> first = ids("20");
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first.front(), "70");
  EXPECT_EQ(first.back(), "79");
  w->SetCameraImageDB(photos(1), "22");
  EXPECT_EQ(ids("22"), std::vector<std::string>{"703"});
  EXPECT_EQ(SaveSignCamera::getArrayIndex().at("703"), (Json::array({"22", "true"})));
  EXPECT_FALSE(SaveSignCamera::getArrayIndex().contains("700"));
}

TEST_F(SaveSignCameraTest, SigningAgainGetsItsIdBackAndReplacesItsRecords) {
  writer(false)->SetCameraImageDB(photos(1), "20");  // 70
  writer(false)->SetCameraImageDB(photos(1), "21");  // 71
  SaveSignCamera::releaseIds("20");
  EXPECT_EQ(SaveSignCamera::getArrayIndex().at("70"), (Json::array({"20", "false"})));
  auto again = writer(false, true);
  again->SetCameraImageDB(photos(1, "again"), "20");
  EXPECT_EQ(ids("20"), std::vector<std::string>{"70"});  // the earlier record is gone, the id came back
  EXPECT_EQ(SaveSignCamera::getArrayIndex().at("70"), (Json::array({"20", "true"})));
  // With evidence the record names its owner and the photo's hash; later records of the writer are appended.
  again->SetCameraImageDB(photos(1, "more"), "20");
  ASSERT_EQ(ids("20"), (std::vector<std::string>{"70", "72"}));
  for (const auto& element : store->getMyInfo("DataArray").json())
    if (element.contains("20")) {
      EXPECT_EQ(element.at("20")[0].at("OwnerCid"), "20");
      EXPECT_EQ(element.at("20")[0].at("PointHash"),
                SaveSignCamera::getSha1StringFromNSData(platform::dataFromString("again0")));
    }
  SaveSignCamera::reset();
  EXPECT_TRUE(SaveSignCamera::getArrayIndex().is_null());
  writer(false)->SetCameraImageDB(photos(1), "23");
  EXPECT_EQ(ids("23"), std::vector<std::string>{"70"});
}

}  // namespace
