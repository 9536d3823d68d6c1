// The portable core's SQLite wrapper and message observable, each beside its floor:
// - 100,000 rows inserted in one transaction and read back through the flat
//   interface, beside the same work through bare sqlite3 prepared statements
//   (same UTF-16 entry points, same file settings);
// - 100,000 observable messages posted and delivered on the main run loop,
//   beside a std::deque of std::function drained on the same thread, and
//   beside the same closures posted straight to the main queue.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "hybrid-framework/core/db/KVDBInterface.h"
#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "bench/ScratchFolder.h"

namespace {
using namespace _jq_kv;

constexpr int kRows = 100000;
constexpr int kMessages = 100000;

// Ends in a slash because callers append the file name directly.
std::string benchFolder() { return bench::scratchFolder("core") + "/"; }

// Built once and shared by both sides, so they insert identical texts. The insert benchmarks call
// this before their loops to keep the formatting out of the first timed run.
const std::vector<KVString>& rowTexts() {
  static std::vector<KVString> texts = [] {
    std::vector<KVString> t;
    t.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
      KVString s;
      // Row 7 becomes a text of 29 UTF-16 units, or 58 bytes; row 99999 has 33 units.
      s.Format(u"消息 %d: policy renewal reminder", i);
      t.push_back(s);
    }
    return t;
  }();
  return texts;
}

// The id is an ordinary column without a key or index, so an insert writes to the table alone.
const char16_t* kCreate = u"CREATE TABLE IF NOT EXISTS msg (id integer, body text)";
const char16_t* kInsert = u"INSERT INTO msg (id, body) VALUES (?, ?)";
const char16_t* kSelect = u"SELECT id, body FROM msg";

// Flat interface.

KVDBHandle openFlat(const std::string& file) {
  // Deletes the file left by an earlier iteration so that every run starts with an empty table; a
  // missing file is no problem, as the result is ignored.
  std::remove((benchFolder() + file).c_str());
  KVDBHandle h = nullptr;
  DB_CREATE_STATUS status;
  KVUInt32 old;
  if (!KVDBCreate(&h, KVString::FromUtf8(benchFolder()), KVString::FromUtf8(file), 1, &status, &old)) std::abort();
  // With synchronous off, SQLite hands its writes to the system without waiting for the disk, so a
  // commit does not measure the drive. openBare sets the same; changing only one side would spoil
  // the comparison.
  KVDBExecDML(h, "PRAGMA synchronous=OFF");
  KVDBExecDML(h, kCreate);
  return h;
}

// One transaction surrounds all rows, since otherwise every insert would commit on its own. The
// statement is prepared once and only its two values are bound anew for each row.
void insertFlat(KVDBHandle h) {
  const auto& texts = rowTexts();
  KVDBBeginTransaction(h);
  KVDBQueryHandle q = KVDBCreateQueryHandle();
  KVDBPrepare(h, kInsert, q);
  for (int i = 0; i < kRows; ++i) {
    // Bound parameters count from 1, while the result columns read in readFlat count from 0.
    KVDBBindInt(q, 1, i);
    KVDBBindText(q, 2, texts[static_cast<std::size_t>(i)]);
    if (!KVDBExecPreparedUpdate(q)) std::abort();
  }
  KVDBReleaseQueryHandle(q);
  KVDBCommitTransaction(h);
}

// The sum forces every id and text to be read and gives the caller a value to keep. The ids 0 to
// 99999 alone add up to 4,999,950,000, more than 32 bits hold.
long long readFlat(KVDBHandle h) {
  long long sum = 0;
  KVDBQueryHandle q = KVDBCreateQueryHandle();
  KVString body;
  // A true result already stands on the first row, hence the do-while: calling KVDBResultSetNext
  // before reading would skip row 0.
  if (KVDBExecQuery(h, kSelect, q)) {
    do {
      sum += KVDBResultSetGetIntValue(q, 0);
      KVDBResultSetGetStringValue(q, 1, body);
      sum += body.GetLength();
    } while (KVDBResultSetNext(q));
  }
  KVDBReleaseQueryHandle(q);
  return sum;
}

// Bare sqlite3.

sqlite3* openBare(const std::string& file) {
  std::string path = benchFolder() + file;
  std::remove(path.c_str());
  KVString path16 = KVString::FromUtf8(path);
  sqlite3* db = nullptr;
  // A database created through the UTF-16 entry point stores its text as UTF-16 by default, so the
  // bound texts need no conversion on the way in or out.
  if (sqlite3_open16(path16.GetBuffer(), &db) != SQLITE_OK) std::abort();
  sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare16_v2(db, kCreate, -1, &s, nullptr);
  sqlite3_step(s);
  sqlite3_finalize(s);
  return db;
}

// Mirrors insertFlat step by step, with one transaction, one prepared statement and two binds per
// row, so that the difference between the two is the wrapper's cost.
void insertBare(sqlite3* db) {
  const auto& texts = rowTexts();
  sqlite3_exec(db, "begin transaction", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare16_v2(db, kInsert, -1, &s, nullptr);
  for (int i = 0; i < kRows; ++i) {
    const KVString& t = texts[static_cast<std::size_t>(i)];
    sqlite3_bind_int(s, 1, i);
    // SQLite takes this length in bytes, not characters. SQLITE_TRANSIENT makes it copy the text
    // before the call returns.
    sqlite3_bind_text16(s, 2, t.GetBuffer(), static_cast<int>(t.Size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_DONE) std::abort();
    // A stepped statement must be reset before it can be bound and run again.
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr);
}

long long readBare(sqlite3* db) {
  long long sum = 0;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare16_v2(db, kSelect, -1, &s, nullptr);
  KVString body;
  while (sqlite3_step(s) == SQLITE_ROW) {
    sum += sqlite3_column_int(s, 0);
    // The pointer belongs to SQLite and holds only until the next step, so the text is copied
    // within this pass. The byte count is asked for after the UTF-16 text, so it measures that
    // form: 58 bytes give 29 units.
    const void* text = sqlite3_column_text16(s, 1);
    int bytes = sqlite3_column_bytes16(s, 1);
    body = KVString(static_cast<const KVChar*>(text), bytes / 2);  // the same copy the wrapper makes
    sum += body.GetLength();
  }
  sqlite3_finalize(s);
  return sum;
}

// Opening and releasing the database are left out of the time; the commit is inside insertFlat and
// therefore counts.
void BM_Insert100kRows_FlatInterface(benchmark::State& state) {
  rowTexts();
  for (auto _ : state) {
    state.PauseTiming();
    KVDBHandle h = openFlat("flat-insert.sqlite");
    state.ResumeTiming();
    insertFlat(h);
    state.PauseTiming();
    KVDBRelease(h);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Insert100kRows_FlatInterface)->Unit(benchmark::kMillisecond);

void BM_Insert100kRows_BareSqlite(benchmark::State& state) {
  rowTexts();
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = openBare("bare-insert.sqlite");
    state.ResumeTiming();
    insertBare(db);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Insert100kRows_BareSqlite)->Unit(benchmark::kMillisecond);

// The table is filled once, before the loop, and every iteration reads all its rows again.
void BM_Read100kRows_FlatInterface(benchmark::State& state) {
  KVDBHandle h = openFlat("flat-read.sqlite");
  insertFlat(h);
  for (auto _ : state) benchmark::DoNotOptimize(readFlat(h));
  KVDBRelease(h);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Read100kRows_FlatInterface)->Unit(benchmark::kMillisecond);

void BM_Read100kRows_BareSqlite(benchmark::State& state) {
  sqlite3* db = openBare("bare-read.sqlite");
  insertBare(db);
  for (auto _ : state) benchmark::DoNotOptimize(readBare(db));
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Read100kRows_BareSqlite)->Unit(benchmark::kMillisecond);

// Messages.

class Counter : public KVMessageObserver {
 public:
  // Adds up the message index, which makes each delivery do a little visible work; one pass over
  // 100,000 messages adds 4,999,950,000.
  KVBool Update(KVHandle, KVUInt32, KVUInt32 param1, KVInt32) override {
    sum += param1;
    return 0;
  }
  unsigned long long sum = 0;
};

// Init comes before Attach, and the observer is detached before UnInit and before the local
// counter goes out of scope.
void BM_Post100kMessages_Observable(benchmark::State& state) {
  KVMessageObservable::Init();
  Counter counter;
  KVMessageObservable::Attach(8193, &counter);
  for (auto _ : state) {
    // All messages are posted before the run loop gets to deliver them, so the time covers filling
    // the queue as well as draining it.
    for (KVUInt32 i = 0; i < kMessages; ++i) KVMessageObservable::PostMessage(8193, i, 0, nullptr);
    platform::RunLoop::main().runUntilIdle();
  }
  benchmark::DoNotOptimize(counter.sum);
  KVMessageObservable::Detach(8193, &counter);
  KVMessageObservable::UnInit();
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_Post100kMessages_Observable)->Unit(benchmark::kMillisecond);

void BM_Post100kMessages_DequeFloor(benchmark::State& state) {
  Counter counter;
  // Calling through the base pointer keeps the floor's call virtual, as a delivery to an attached
  // observer is.
  KVMessageObserver* observer = &counter;
  std::deque<std::function<void()>> queue;
  for (auto _ : state) {
    for (KVUInt32 i = 0; i < kMessages; ++i) queue.emplace_back([observer, i] { observer->Update(nullptr, 8193, i, 0); });
    while (!queue.empty()) {
      // The closure is moved out first because pop_front destroys its slot in the queue.
      std::function<void()> fn = std::move(queue.front());
      queue.pop_front();
      fn();
    }
  }
  benchmark::DoNotOptimize(counter.sum);
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_Post100kMessages_DequeFloor)->Unit(benchmark::kMillisecond);

// The main queue alone: the same closures through DispatchQueue::main().
void BM_Post100kMessages_MainQueueFloor(benchmark::State& state) {
  Counter counter;
  KVMessageObserver* observer = &counter;
  auto main = platform::DispatchQueue::main();
  for (auto _ : state) {
    // The index is captured by value, since the closures run after the loop has moved on. They
    // point at the local counter, so the queue is drained within the same iteration.
    for (KVUInt32 i = 0; i < kMessages; ++i) main->async([observer, i] { observer->Update(nullptr, 8193, i, 0); });
    platform::RunLoop::main().runUntilIdle();
  }
  benchmark::DoNotOptimize(counter.sum);
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_Post100kMessages_MainQueueFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
