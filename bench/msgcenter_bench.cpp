// The message center's store over 10,000, 100,000 and 1,000,000 stored
// messages of one user (40 to 200 characters of Chinese and ASCII, the keyword
// in 1% of them), each query beside its floor, the same statement run through
// bare sqlite3 on the same file (with the store's indexes) with the same bound
// values and the same match function:
// - a keyword search page of 20 (GetMsgDataByMsgContext);
// - listing pages of 20 at offsets 0 and 5,000 (GetMsgDataByRead).
// The floor copies each column's text as the wrapper does; the store also
// unscrambles the rows and hands them over in a vector, and the facade turns
// them into message dictionaries (the keyword search there runs on a global
// queue and answers on the main queue, as the page commands use it).
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "hybrid-framework/core/db/KVDBInterface.h"
#include "plugin-sdk/message-center/core/VMMsgcenter.h"
#include "plugin-sdk/message-center/core/VMMsgcenterMatch.h"
#include "plugin-sdk/message-center/core/VMMsgcenterStorage.h"
#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "bench/ScratchFolder.h"

namespace {
using namespace _jq_kv;
using namespace _jq_vm;

// The sizes of the growth runs: each is its own file, filled once.
const std::vector<int> kSizes = {10000, 100000, 1000000};
constexpr int kPage = 20;
const char* const kKey = "bench-device-0001";
const char* const kUser = "C-bench";
const char* const kApp = "app-1";
const char* const kKeyword = "续保提醒";

std::string benchFolder(int rows) {
  const std::string folder = bench::scratchFolder("msgcenter") + "/" + std::to_string(rows) + "/";
  std::filesystem::create_directories(folder);
  return folder;
}

KVString scrambled(const std::string& utf8) {
  KVString text = KVString::FromUtf8(utf8);
  return VMMsgcenterStorage::encrypt(text, KVString::FromUtf8(kKey));
}

// 40 to 200 characters, Chinese and ASCII; every hundredth row holds the keyword.
std::string content(std::mt19937& random, int row) {
  static const char* const pieces[] = {"保单", "客户", "理赔", "policy ", "renewal ", "due ", "车险", "健康", "A1 "};
  std::string text = "第" + std::to_string(row) + "条 ";
  const int target = 40 + static_cast<int>(random() % 161);
  int characters = static_cast<int>(std::to_string(row).size()) + 3;
  if (row % 100 == 7) {
    text += kKeyword;
    characters += 4;
  }
  while (characters < target) {
    const char* piece = pieces[random() % 9];
    text += piece;
    characters += static_cast<int>(std::string(piece).size() <= 6 && static_cast<unsigned char>(piece[0]) >= 0x80
                                       ? 2
                                       : std::string(piece).size());
  }
  return text;
}

bool initAt(VMMsgcenter* center, int rows) {
  return center->Init(KVString::FromUtf8(benchFolder(rows)), KVString("velmora_messagecenter"),
                      KVString::FromUtf8(kKey)) == 1;
}

// Fills the file of `rows` messages in one transaction (once per size).
void fill(VMMsgcenter* c, int rows) {
  if (!initAt(c, rows)) std::abort();
  KVDBHandle db = c->GetStorage()->GetDataBase();
  KVDBExecDML(db, "PRAGMA synchronous=OFF");
  KVDBBeginTransaction(db);
  KVDBQueryHandle q = KVDBCreateQueryHandle();
  KVDBPrepare(db,
              "INSERT INTO velmora_messagecenter (pullMessageId, isDisplayed, isReaded, actionType, actionValue, "
              "msgContent, appId, businessType, msgType, imgUrl, tag, msgTitle, msgTime, userType, userId, "
              "businessTypeTxt, exParams, isProtected) VALUES (?, '1', '1', '1', ?, ?, ?, 'b1', '1', ?, '', ?, ?, "
              "'', ?, '保单', ?, '')",
              q);
  std::mt19937 random(7);
  const KVString user = scrambled(kUser), app = scrambled(kApp);
  for (int i = 0; i < rows; ++i) {
    char time[32];
    std::snprintf(time, sizeof time, "2025%010d", i);
    const KVString values[] = {scrambled("msg-" + std::to_string(i)), scrambled("https://example.com/m"),
                               scrambled(content(random, i)), app, scrambled("https://example.com/i.png"),
                               scrambled("标题 " + std::to_string(i)), KVString(time), user, scrambled("{}")};
    for (int v = 0; v < 9; ++v) KVDBBindText(q, v + 1, values[v]);
    if (!KVDBExecPreparedUpdate(q)) std::abort();
  }
  KVDBReleaseQueryHandle(q);
  KVDBCommitTransaction(db);
}

// The store opened on the file of `rows` messages, as the next start of the
// application finds it (the connection that made the rows in one go keeps
// their pages cached and reads slower than a fresh one).
VMMsgcenter* store(int rows) {
  static std::set<int> filled;
  static int current = 0;
  VMMsgcenter* c = VMMsgcenter::GetInstance();
  if (rows == current) return c;
  if (filled.insert(rows).second) fill(c, rows);
  if (!initAt(c, rows)) std::abort();
  current = rows;
  return c;
}

tagVMMsgDBOperationParams searchParams() {
  tagVMMsgDBOperationParams p;
  p.userId = KVString::FromUtf8(kUser);
  p.keyword = KVString::FromUtf8(kKeyword);
  p.offset = 0;
  p.limit = kPage;
  return p;
}

tagVMMsgDBOperationParams listParams(int offset) {
  tagVMMsgDBOperationParams p;
  p.userId = KVString::FromUtf8(kUser);
  p.appId = KVString::FromUtf8(kApp);
  p.offset = offset;
  p.limit = kPage;
  return p;
}

// The floor: a second connection to the same file with the same function.
void bareContains(sqlite3_context* context, int argc, sqlite3_value** argv) {
  const KVChar* texts[2];
  KVInt32 lengths[2];
  for (int i = 0; i < argc && i < 2; ++i) {
    texts[i] = static_cast<const KVChar*>(sqlite3_value_text16le(argv[i]));
    lengths[i] = sqlite3_value_bytes16(argv[i]) / 2;
  }
  sqlite3_result_int(context, argc == 2 ? VMMsgcenterMatch::ContainsFunction(2, texts, lengths) : 0);
}

sqlite3* bare(int rows) {
  static std::map<int, sqlite3*> connections;
  sqlite3*& db = connections[rows];
  if (!db) {
    store(rows);
    KVString path = KVString::FromUtf8(benchFolder(rows) + "velmora_messagecenter.sqlite");
    if (sqlite3_open16(path.GetBuffer(), &db) != SQLITE_OK) std::abort();
    sqlite3_create_function_v2(db, VMMsgcenterMatch::kContains, 2, SQLITE_UTF16LE | SQLITE_DETERMINISTIC, nullptr,
                               bareContains, nullptr, nullptr, nullptr);
  }
  return db;
}

int runBare(int stored, const char16_t* sql, const std::vector<KVString>& values) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare16_v2(bare(stored), sql, -1, &s, nullptr) != SQLITE_OK) std::abort();
  for (std::size_t i = 0; i < values.size(); ++i)
    sqlite3_bind_text16(s, static_cast<int>(i) + 1, values[i].GetBuffer(), static_cast<int>(values[i].Size()),
                        SQLITE_TRANSIENT);
  int rows = 0;
  KVString column;
  while (sqlite3_step(s) == SQLITE_ROW) {
    for (int c = 0; c < 18; ++c) {
      const void* text = sqlite3_column_text16(s, c);
      column = KVString(static_cast<const KVChar*>(text), sqlite3_column_bytes16(s, c) / 2);
    }
    ++rows;
  }
  sqlite3_finalize(s);
  return rows;
}

int rowsOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void sizes(benchmark::internal::Benchmark* b) {
  for (int rows : kSizes) b->Arg(rows);
  b->Unit(benchmark::kMicrosecond);
}

void BM_KeywordSearchPage_Core(benchmark::State& state) {
  VMMsgcenter* center = store(rowsOf(state));
  for (auto _ : state) {
    tagVMMsgDBOperationParams p = searchParams();
    KVVector<tagVMMsgData> rows;
    if (!center->GetMsgDataByMsgContext(p, rows) || rows.GetCount() != kPage) std::abort();
    benchmark::DoNotOptimize(rows.GetCount());
  }
}
BENCHMARK(BM_KeywordSearchPage_Core)->Apply(sizes);

void BM_KeywordSearchPage_BareSqlite(benchmark::State& state) {
  const std::vector<KVString> values = {scrambled(kKeyword), scrambled(kUser)};
  for (auto _ : state) {
    if (runBare(rowsOf(state),
                u"select * from velmora_messagecenter where 1 = 1 AND vm_contains(msgContent, ?) = 1 AND userId = ? "
                u"AND isReaded != '3' order by msgTime desc LIMIT 20 OFFSET 0",
                values) != kPage)
      std::abort();
  }
}
BENCHMARK(BM_KeywordSearchPage_BareSqlite)->Apply(sizes);

void listCore(benchmark::State& state, int offset) {
  VMMsgcenter* center = store(rowsOf(state));
  for (auto _ : state) {
    tagVMMsgDBOperationParams p = listParams(offset);
    KVVector<tagVMMsgData> rows;
    if (!center->GetMsgDataByRead(p, rows) || rows.GetCount() != kPage) std::abort();
    benchmark::DoNotOptimize(rows.GetCount());
  }
}

void listBare(benchmark::State& state, const char16_t* sql) {
  const std::vector<KVString> values = {scrambled(kUser), scrambled(kApp)};
  for (auto _ : state)
    if (runBare(rowsOf(state), sql, values) != kPage) std::abort();
}

void BM_ListPageAtOffset0_Core(benchmark::State& state) { listCore(state, 0); }
BENCHMARK(BM_ListPageAtOffset0_Core)->Apply(sizes);
void BM_ListPageAtOffset0_BareSqlite(benchmark::State& state) {
  listBare(state, u"select * from velmora_messagecenter where 1 = 1 AND isReaded != '3' AND userId = ? AND appId = ? "
                  u"order by msgTime desc LIMIT 20 OFFSET 0");
}
BENCHMARK(BM_ListPageAtOffset0_BareSqlite)->Apply(sizes);

void BM_ListPageAtOffset5000_Core(benchmark::State& state) { listCore(state, 5000); }
BENCHMARK(BM_ListPageAtOffset5000_Core)->Apply(sizes);
void BM_ListPageAtOffset5000_BareSqlite(benchmark::State& state) {
  listBare(state, u"select * from velmora_messagecenter where 1 = 1 AND isReaded != '3' AND userId = ? AND appId = ? "
                  u"order by msgTime desc LIMIT 20 OFFSET 5000");
}
BENCHMARK(BM_ListPageAtOffset5000_BareSqlite)->Apply(sizes);

// The facade over the same store: the current user and app as the SDK holds them.
VMMsgcenter* facade(int rows) {
  static bool ready = [] {
    vmr::testing::installMainBundle({{"KDropAppID", kApp}}, false);
    VmrGlobalVar::sharedVmrGlobalVar()->setClientNo(kUser);
    return true;
  }();
  (void)ready;
  return store(rows);
}

void BM_KeywordSearchPage_Facade(benchmark::State& state) {
  facade(rowsOf(state));
  for (auto _ : state) {
    std::size_t found = 0;
    bool done = false;
    VmrMessageCenterManager::getMsgListByKeyword("", kKeyword, "", kPage, [&](const std::optional<platform::Json>& list) {
      found = list ? list->size() : 0;
      done = true;
    });
    platform::RunLoop::main().runUntil([&] { return done; }, 30);
    if (found != static_cast<std::size_t>(kPage)) std::abort();
  }
}
BENCHMARK(BM_KeywordSearchPage_Facade)->Apply(sizes);

void listFacade(benchmark::State& state, int offset) {
  facade(rowsOf(state));
  for (auto _ : state) {
    auto list = VmrMessageCenterManager::getMessageList(false, static_cast<std::uint64_t>(offset), kPage);
    if (!list || list->size() != static_cast<std::size_t>(kPage)) std::abort();
  }
}
void BM_ListPageAtOffset0_Facade(benchmark::State& state) { listFacade(state, 0); }
BENCHMARK(BM_ListPageAtOffset0_Facade)->Apply(sizes);
void BM_ListPageAtOffset5000_Facade(benchmark::State& state) { listFacade(state, 5000); }
BENCHMARK(BM_ListPageAtOffset5000_Facade)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
