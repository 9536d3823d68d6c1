/*
 * Checks XPath lookups on small documents: the merged dictionaries they give, files that are
 * missing or malformed, external and nested entities, and the size limit. A lookup can come back
 * without entries in two ways, and the tests keep them apart: an empty dictionary when a readable
 * document has no match, and nothing when the document could not be parsed.
 */
#include <fstream>
#include <string>

#include "hybrid-framework/parser/KVInterface_Xml.h"
#include "testing/support/PlatformTest.h"

using platform::Json;

namespace {

class XmlTest : public platform::testing::PlatformTest {
 protected:
  std::string writeFile(const std::string& name, const std::string& content) {
    std::string path = sandboxRoot() + "/" + name;
    // Binary mode writes the bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
};

TEST_F(XmlTest, LookupsGiveTheMergedDictionaries) {
  struct Case {
    const char* xml;
    const char* xpath;
    Json expected;
  } cases[] = {
      {"<r><a><b>1</b><c>2</c></a></r>", "//a", Json{{"b", "1"}, {"c", "2"}}},
      {"<r><a><item>1</item><item>2</item></a></r>", "//a", Json{{"item", Json::array({"1", "2"})}}},
      {"<r><a><b><c>1</c><d>2</d></b></a></r>", "//a",
       Json{{"b", Json::array({Json{{"c", "1"}}, Json{{"d", "2"}}})}}},
      {"<r><a><b>1</b></a></r>", "//b", Json{{"b", "1"}}},
      // Pretty-printed documents read the same.
      {"<r>\n  <a>\n    <b>1</b>\n    <c>2</c>\n  </a>\n</r>", "//a", Json{{"b", "1"}, {"c", "2"}}},
      // An empty child element does not appear.
      {"<r><a><b/><c>2</c></a></r>", "//a", Json{{"c", "2"}}},
      // Mixed text and elements: the whole string value once per text node,
      // besides the dictionaries of the element children.
      {"<r><a><b>x<c>1</c>y</b></a></r>", "//a", Json{{"b", Json::array({"x1y", Json{{"c", "1"}}, "x1y"})}}},
      // Two matching nodes sharing a key: the later wins.
      {"<r><a><k>1</k></a><a><k>2</k></a></r>", "//a", Json{{"k", "2"}}},
      {"<r><a><b>1</b></a></r>", "//missing", Json::object()},
      {"<r><a><b>1</b></a></r>", "//[bad", Json::object()},
  };
  for (const auto& c : cases) {
    auto xml = KVInterface_Xml::initWithXMLString(c.xml);
    auto got = xml->getXMLElementDictionaryValueForXPath(c.xpath);
    // A path that matches nothing and one that is not valid XPath both give an empty dictionary,
    // so every row has to have a value.
    ASSERT_TRUE(got.has_value()) << c.xml;
    EXPECT_EQ(*got, c.expected) << c.xml << " " << c.xpath;
    EXPECT_EQ(xml->getXMLElementDictionaryValue(c.xpath), got);
  }
}

TEST_F(XmlTest, FilesAndMalformedDocuments) {
  EXPECT_EQ(KVInterface_Xml::initWithXMLFile(sandboxRoot() + "/none.xml"), nullptr);
  // FF FE is not UTF-8, so the file is refused with a null pointer, just like a missing one.
  EXPECT_EQ(KVInterface_Xml::initWithXMLFile(writeFile("bin.xml", std::string("<a>\xff\xfe</a>"))), nullptr);
  auto broken = KVInterface_Xml::initWithXMLFile(writeFile("broken.xml", "<a><b>1</a>"));
  // Readable text with a mismatched tag is different: the object is made, and its lookup gives
  // nothing.
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->getXMLElementDictionaryValueForXPath("//a"), std::nullopt);
  auto good = KVInterface_Xml::initWithXMLFile(writeFile("good.xml", "<?xml version=\"1.0\"?><a><b>中</b></a>"));
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->getXMLElementDictionaryValueForXPath("/a"), (Json{{"b", "中"}}));
}

TEST_F(XmlTest, OutsideDocumentsCannotReachTheNetworkFilesOrExpandEntities) {
  std::string secret = writeFile("secret.txt", "TOPSECRET");
  std::string external = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + secret +
                         "\">]><a><b>&x;</b><c>2</c></a>";
  auto xml = KVInterface_Xml::initWithXMLString(external);
  auto got = xml->getXMLElementDictionaryValueForXPath("//a");
  ASSERT_TRUE(got.has_value());
  // Only the absence of the file's text is required; what b gives for the external entity is left
  // open.
  EXPECT_EQ(got->dump().find("TOPSECRET"), std::string::npos);

  // l3 stands for ten l2, each of ten l, so full expansion would give 100 times lol, 300
  // characters.
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY l \"lol\">"
                       "<!ENTITY l2 \"&l;&l;&l;&l;&l;&l;&l;&l;&l;&l;\">"
                       "<!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">]><a><b>&l3;</b></a>";
  auto bomb = KVInterface_Xml::initWithXMLString(laughs);
  auto value = bomb->getXMLElementDictionaryValueForXPath("//a");
  // Either refused as a document or read without expanding the entities.
  EXPECT_TRUE(!value || value->dump().find("lol") == std::string::npos);
}

TEST_F(XmlTest, DocumentsOverTheCapAreRefused) {
  KVInterface_Xml::setMaxDocumentBytes(64);
  // 6 + 100 + 8 = 114 bytes, over the limit of 64; the second document below has 15.
  std::string big = "<a><b>" + std::string(100, 'x') + "</b></a>";
  EXPECT_FALSE(KVInterface_Xml::initWithXMLString(big)->hasDocument());
  EXPECT_TRUE(KVInterface_Xml::initWithXMLString("<a><b>1</b></a>")->hasDocument());
}

}  // namespace
