// Documents written to hurt: entity declarations and other nodes that are not
// laid out as elements, shapes that make naive conversion quadratic or make a
// small document's result huge, and files over the size cap.
#include <filesystem>
#include <fstream>
#include <string>

#include "hybrid-framework/parser/KVInterface_Xml.h"
#include "platform/foundation/Log.h"
#include "testing/support/PlatformTest.h"

using platform::Json;

namespace {

class HostileXmlTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::log::setEnabled("hybrid", true);
  }
};

std::string repeat(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_F(HostileXmlTest, NodesThatAreNotElementsConvertSafely) {
  const std::string entity = "<!DOCTYPE r[<!ENTITY x \"d\">]>";
  struct Case {
    std::string xml;
    const char* xpath;
    Json expected;
  } cases[] = {
      // An entity reference's children are the entity's declaration.
      {entity + "<a>&x;</a>", "/*", Json::object()},
      {entity + "<r><a>&x;</a><b>1</b></r>", "//r", Json{{"b", "1"}}},
      {entity + "<r><a>t&x;u</a></r>", "/r", Json{{"a", Json::array({"tu", "tu"})}}},
      // The DTD node among the document's children.
      {entity + "<a><b>1</b></a>", "/node()", Json{{"b", "1"}}},
      {entity + "<a><b>1</b></a>", "/", Json{{"a", Json{{"b", "1"}}}}},
      // What the namespace axis matches is not a node.
      {"<a xmlns:p=\"urn:p\"><p:b>1</p:b></a>", "//namespace::*", Json::object()},
      {"<a xmlns:p=\"urn:p\"><p:b>1</p:b></a>", "/a", Json{{"p:b", "1"}}},
      {"<a x=\"v\"><b>1</b></a>", "//@x", Json{{"x", "v"}}},
      {"<a><!--c--><?pi data?><b>1</b></a>", "//node()", Json{{"b", "1"}}},
  };
  for (const auto& c : cases) {
    auto xml = KVInterface_Xml::initWithXMLString(c.xml);
    ASSERT_TRUE(xml->hasDocument()) << c.xml;
    EXPECT_EQ(xml->getXMLElementDictionaryValueForXPath(c.xpath), c.expected) << c.xml << " " << c.xpath;
  }
}

TEST_F(HostileXmlTest, ManySiblingsConvertInLinearTime) {
  // About 320 KB each: 40,000 siblings of one name, and 20,000 of distinct names.
  const std::string same = "<r>" + repeat("<a>x</a>", 40000) + "</r>";
  auto got = KVInterface_Xml::initWithXMLString(same)->getXMLElementDictionaryValueForXPath("/r");
  ASSERT_TRUE(got.has_value());
  ASSERT_TRUE((*got)["a"].is_array());
  EXPECT_EQ((*got)["a"].size(), 40000u);

  std::string distinct = "<r>";
  for (int i = 0; i < 20000; ++i) distinct += "<n" + std::to_string(i) + ">x</n" + std::to_string(i) + ">";
  distinct += "</r>";
  auto many = KVInterface_Xml::initWithXMLString(distinct);
  got = many->getXMLElementDictionaryValueForXPath("/r");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->size(), 20000u);
  EXPECT_EQ((*got)["n19999"], "x");
  // Every element matched: the merge keeps one entry per name.
  got = many->getXMLElementDictionaryValueForXPath("//*");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->size(), 20000u);
}

TEST_F(HostileXmlTest, AResultPastItsLimitFailsTheLookup) {
  platform::log::Capture log;
  // One element holding 50,000 text nodes: the element-value rule repeats its whole
  // string value (50 KB) once per text node, 2.5 GB in all.
  const std::string mixed = "<r><a><b>" + repeat("x<i/>", 50000) + "</b></a></r>";
  auto xml = KVInterface_Xml::initWithXMLString(mixed);
  ASSERT_TRUE(xml->hasDocument());
  EXPECT_EQ(xml->getXMLElementDictionaryValueForXPath("//a"), std::nullopt);
  EXPECT_TRUE(log.contains("over the limit of 67108864 bytes"));
  // The document stays usable for lookups that fit.
  EXPECT_EQ(xml->getXMLElementDictionaryValueForXPath("//i"), Json::object());

  KVInterface_Xml::setMaxResultBytes(1000);
  auto small = KVInterface_Xml::initWithXMLString("<r>" + repeat("<a>xxxxxxxxxx</a>", 100) + "</r>");
  EXPECT_EQ(small->getXMLElementDictionaryValueForXPath("/r"), std::nullopt);
  EXPECT_TRUE(log.contains("over the limit of 1000 bytes"));
  EXPECT_EQ(small->getXMLElementDictionaryValueForXPath("/r/a[1]"), (Json{{"a", "xxxxxxxxxx"}}));
  // Nothing of the document reaches the log.
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("xxxx"), std::string::npos) << line;
}

TEST_F(HostileXmlTest, AFileOverTheCapIsRefusedByItsSize) {
  platform::log::Capture log;
  // A sparse 100 MB file: refused without reading it.
  const std::string path = sandboxRoot() + "/huge.xml";
  std::ofstream(path) << "<a>";
  std::filesystem::resize_file(path, 100u * 1024u * 1024u);
  auto xml = KVInterface_Xml::initWithXMLFile(path);
  ASSERT_NE(xml, nullptr);
  EXPECT_FALSE(xml->hasDocument());
  EXPECT_TRUE(log.contains("XML file refused: over the limit of 8388608 bytes"));

  KVInterface_Xml::setMaxDocumentBytes(10);
  const std::string small = sandboxRoot() + "/small.xml";
  std::ofstream(small) << "<a><b>1</b></a>";
  EXPECT_FALSE(KVInterface_Xml::initWithXMLFile(small)->hasDocument());
  KVInterface_Xml::setMaxDocumentBytes(15);
  EXPECT_EQ(KVInterface_Xml::initWithXMLFile(small)->getXMLElementDictionaryValueForXPath("/a"), (Json{{"b", "1"}}));
}

}  // namespace
