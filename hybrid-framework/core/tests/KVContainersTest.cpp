/*
 * Checks the growable vector and the chained hash map: capacity steps, bounds, deep copies, bucket
 * choice, iteration order and reuse after clearing. Calls that can be refused answer 1 or 0, and a
 * refused call leaves the contents as they were. Iterating a map starts from KVStartPosition and
 * ends when the position turns null. Several expected values follow from the default step of 16
 * and the default 33 buckets, so changing either default breaks them.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hybrid-framework/core/base/KVHashmap.h"
#include "hybrid-framework/core/base/KVString.h"
#include "hybrid-framework/core/base/KVVector.h"

namespace _jq_kv {
namespace {

// A record like the message center's: texts and integers.
struct Record {
  KVString id;
  KVString content;
  KVInt32 flag = 0;
};

TEST(KVVectorTest, GrowsInStepsOfSixteen) {
  KVVector<KVInt32> v;
  EXPECT_EQ(v.GetCapacity(), 0);
  std::vector<KVInt32> capacities;
  for (KVInt32 i = 0; i < 33; ++i) {
    ASSERT_EQ(v.Add(i), 1);
    capacities.push_back(v.GetCapacity());
  }
  EXPECT_EQ(capacities[0], 16);   // first Add
  EXPECT_EQ(capacities[15], 16);  // the 16th still fits
  EXPECT_EQ(capacities[16], 32);  // the 17th grows
  EXPECT_EQ(capacities[32], 48);
  for (KVInt32 i = 0; i < 33; ++i) EXPECT_EQ(*v.GetAt(i), i);

  struct Case {
    KVInt32 n;
    KVInt32 capacity;
  };
  // ReSize reserves room beyond n: 15 gives 16, but 16 already gives 32, whereas Add fills all 16
  // places before it grows. It adds no elements.
  for (const Case& c : std::vector<Case>{{1, 16}, {15, 16}, {16, 32}, {40, 48}}) {
    KVVector<KVInt32> w;
    ASSERT_EQ(w.ReSize(c.n), 1);
    EXPECT_EQ(w.GetCapacity(), c.capacity) << c.n;
    EXPECT_EQ(w.GetCount(), 0);
  }
  KVVector<KVInt32> zero;
  zero.SetGrowBy(0);  // 0 means the default step
  zero.Add(1);
  EXPECT_EQ(zero.GetCapacity(), 16);
  EXPECT_EQ(zero.GetGrowBy(), 16);
}

TEST(KVVectorTest, ElementsWithTextsSurviveGrowthRemovalAndCopies) {
  KVVector<Record> v;
  for (int i = 0; i < 40; ++i) {
    Record r;
    r.id.Format("%d", i);
    r.content = KVString(u"内容") + r.id;
    r.flag = i;
    ASSERT_EQ(v.Add(r), 1);
  }
  ASSERT_EQ(v.Add(*v.GetAt(0)), 1);  // an element of the vector itself, across growth
  ASSERT_EQ(v.GetCount(), 41);
  EXPECT_EQ(v.GetAt(40)->content, KVString(u"内容0"));

  // Takes out ids 2 to 11, so id 12 moves to index 2 and the last original record from index 39 to
  // 29.
  EXPECT_EQ(v.RemoveAt(2, 10), 1);
  ASSERT_EQ(v.GetCount(), 31);
  EXPECT_EQ(v.GetAt(1)->id, KVString("1"));
  EXPECT_EQ(v.GetAt(2)->id, KVString("12"));
  EXPECT_EQ(v.GetAt(29)->content, KVString(u"内容39"));

  KVVector<Record> copy;
  ASSERT_EQ(copy.Copy(v), 1);
  v.GetAt(2)->content = "changed";
  EXPECT_EQ(copy.GetAt(2)->content, KVString(u"内容12"));  // copies are deep
  // Copying onto itself is refused. Clearing the target first would lose the elements, hence the
  // count check after it.
  EXPECT_EQ(copy.Copy(copy), 0);
  EXPECT_EQ(copy.GetCount(), 31);

  KVVector<Record> moved(std::move(copy));
  EXPECT_EQ(moved.GetCount(), 31);
  EXPECT_EQ(copy.GetCount(), 0);
}

TEST(KVVectorTest, RemoveAtAndAccessBounds) {
  struct Case {
    KVInt32 index;
    KVInt32 n;
    KVInt32 result;
    std::vector<KVInt32> left;
  };
  // Each case starts from 0 to 4. Index 2 with n = 10 is cut to the three elements left there; a
  // bad index or a zero n changes nothing.
  const std::vector<Case> cases = {
      {2, 10, 1, {0, 1}},   // n is cut to what is there
      {5, 1, 0, {0, 1, 2, 3, 4}},
      {-1, 1, 0, {0, 1, 2, 3, 4}},
      {0, 0, 0, {0, 1, 2, 3, 4}},
      {1, 2, 1, {0, 3, 4}},
      {4, 1, 1, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    KVVector<KVInt32> v;
    for (KVInt32 i = 0; i < 5; ++i) v.Add(i);
    EXPECT_EQ(v.RemoveAt(c.index, c.n), c.result) << c.index << "," << c.n;
    std::vector<KVInt32> left;
    for (KVInt32 i = 0; i < v.GetCount(); ++i) left.push_back(*v.GetAt(i));
    EXPECT_EQ(left, c.left);
  }
  KVVector<KVInt32> v;
  v.Add(7);
  EXPECT_EQ(v.GetAt(-1), nullptr);
  EXPECT_EQ(v.GetAt(1), nullptr);
  EXPECT_EQ(v.SetSize(-1), 0);
  // Unlike ReSize, this creates elements: the count becomes 3 and the values start at zero. A size
  // of 0 gives the storage back.
  EXPECT_EQ(v.SetSize(3), 1);
  EXPECT_EQ(v.GetCount(), 3);
  EXPECT_EQ(*v.GetAt(0), 0);  // previous contents discarded
  EXPECT_EQ(v.SetSize(0), 1);
  EXPECT_EQ(v.GetCapacity(), 0);
}

TEST(KVHashmapTest, BucketsFollowTheKeyHash) {
  struct Case {
    const char16_t* key;
    KVUInt32 hash;
  };
  // The hash is hash * 33 + unit for each unit, so "ab" gives 97 * 33 + 98 = 3299. The unit 0xFFFF
  // counts as -1, which wraps to 0xFFFFFFFF.
  const std::vector<Case> cases = {
      {u"a", 97},
      {u"ab", 97 * 33 + 98},
      {u"", 0},
      {u"\xFFFF", 0xFFFFFFFFu},  // units are sign-extended
  };
  for (const auto& c : cases) {
    KVHashmap<KVString, KVString> map;
    // 99 lies outside the 33 buckets, so the check below shows that a lookup without a match still
    // reports the bucket.
    KVUInt32 bucket = 99;
    EXPECT_EQ(KVHashKey(KVString(c.key)), c.hash);
    EXPECT_EQ(map.GetHashLinkAt(KVString(c.key), bucket), nullptr);
    EXPECT_EQ(bucket, c.hash % 33) << c.hash;  // also without a table
  }
}

TEST(KVHashmapTest, PutOverwritesAndIteratesByBucketNewestFirst) {
  KVHashmap<KVString, KVString> map;
  EXPECT_EQ(map.Put(u"a", u"1"), 1);
  EXPECT_EQ(map.Put(u"a", u"2"), 1);
  EXPECT_EQ(map.GetCount(), 1);
  KVUInt32 bucket;
  auto* link = map.GetHashLinkAt(u"a", bucket);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->value, KVString(u"2"));
  EXPECT_EQ(bucket, 31u);

  // "B" (66) lands in bucket 0, "b" (98) in bucket 32, and "a" (97) and
  // U+0082 (130) share bucket 31, where the newer key comes first.
  map.Put(u"b", u"3");
  map.Put(u"B", u"4");
  map.Put(u"\x0082", u"5");
  std::vector<std::u16string> order;
  // The start position is a non-null marker, so the loop body runs at least once. On an empty map
  // that one call leaves key and value untouched, so callers must not take them for an element.
  KVPosition pos = KVStartPosition();
  KVString key, value;
  while (pos) {
    map.GetNextPositionElement(pos, key, value);
    order.emplace_back(key.GetBuffer());
  }
  EXPECT_EQ(order, (std::vector<std::u16string>{u"B", u"\x0082", u"a", u"b"}));
  EXPECT_EQ(*map.Lookup(u"\x0082"), KVString(u"5"));
  EXPECT_EQ(map.Lookup(u"zz"), nullptr);
}

TEST(KVHashmapTest, EmptyMapIterationAndReuseAfterRemoveAll) {
  KVHashmap<KVString, KVString> map;
  KVPosition pos = KVStartPosition();
  KVString key(u"k"), value(u"v");
  map.GetNextPositionElement(pos, key, value);
  EXPECT_EQ(pos, nullptr);
  EXPECT_EQ(key, KVString(u"k"));  // untouched
  EXPECT_EQ(value, KVString(u"v"));

  std::map<std::string, std::string> expected;
  // The second round refills the cleared map with the same keys but values one higher, so a value
  // left from the first round would show.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 100; ++i) {  // more than one block of 32 nodes
      KVString k, v;
      k.Format("key%d", i);
      v.Format("value%d", i + round);
      ASSERT_EQ(map.Put(k, v), 1);
      expected[k.ToUtf8()] = v.ToUtf8();
    }
    EXPECT_EQ(map.GetCount(), 100);
    std::map<std::string, std::string> seen;
    pos = KVStartPosition();
    while (pos) {
      map.GetNextPositionElement(pos, key, value);
      seen[key.ToUtf8()] = value.ToUtf8();
    }
    EXPECT_EQ(seen, expected);
    map.RemoveAll();
    expected.clear();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.Lookup(u"key1"), nullptr);
  }
}

TEST(KVHashmapTest, ResizingTheTableKeepsTheElements) {
  KVHashmap<KVString, KVInt32> map;
  for (int i = 0; i < 50; ++i) {
    KVString k;
    k.Format("%d", i);
    map.Put(k, i);
  }
  // Changing the bucket count moves elements to hash % 7. One left in its old bucket would no
  // longer be found by Lookup.
  map.InitHashTable(7);
  EXPECT_EQ(map.GetBucketCount(), 7u);
  EXPECT_EQ(map.GetCount(), 50);
  for (int i = 0; i < 50; ++i) {
    KVString k;
    k.Format("%d", i);
    ASSERT_NE(map.Lookup(k), nullptr) << i;
    EXPECT_EQ(*map.Lookup(k), i);
  }
  KVHashmap<KVString, KVInt32> copy(map);
  EXPECT_EQ(copy.GetCount(), 50);
  EXPECT_EQ(*copy.Lookup(u"42"), 42);
}

}  // namespace
}  // namespace _jq_kv
