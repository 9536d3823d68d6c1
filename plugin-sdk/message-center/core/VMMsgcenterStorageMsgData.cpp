#include "plugin-sdk/message-center/core/VMMsgcenterStorageMsgData.h"

#include "plugin-sdk/message-center/core/VMMsgcenterMatch.h"

using namespace _jq_kv;

namespace _jq_vm {
namespace {

const char* const kColumns =
    "(pullMessageId VARCHAR, isDisplayed VARCHAR, isReaded VARCHAR, actionType VARCHAR, actionValue VARCHAR, "
    "msgContent TEXT, appId VARCHAR, businessType VARCHAR, msgType VARCHAR, imgUrl VARCHAR, tag VARCHAR, "
    "msgTitle VARCHAR, msgTime VARCHAR, userType VARCHAR, userId VARCHAR, businessTypeTxt VARCHAR, "
    "exParams VARCHAR, isProtected VARCHAR)";
constexpr KVInt32 kColumnCount = 18;

// The listing pages walk (userId, appId, msgTime) newest first and stop after
// their page; the flags they filter on are in that index too, so the rows a
// page skips over (its offset) are judged without reading them. The keyword
// search and the business-type pages walk (userId, msgTime); the duplicate
// probe of every insert looks the message id up. Without these each of them
// reads the whole table.
const VMMsgcenterStorageTable::Index kIndexes[] = {{"user_app_time",
                                                    "(userId, appId, msgTime, isReaded, isProtected, isDisplayed)"},
                                                   {"user_time", "(userId, msgTime)"},
                                                   {"message_id", "(pullMessageId)"},
                                                   {nullptr, nullptr}};

bool is(const KVString& value, const char16_t* literal) { return value == KVString(literal); }

void addProtectRule(VMMsgcenterSql& sql, const tagVMMsgDBOperationParams& params) {
  if (is(params.protectType, u"1")) sql.Text(" AND isProtected = '1'");
  else if (is(params.protectType, u"2")) sql.Text(" AND isProtected != '1'");
}

void addReadRule(VMMsgcenterSql& sql, const tagVMMsgDBOperationParams& params) {
  if (params.isReaded.IsEmpty()) sql.Text(" AND isReaded != '3'");
  else sql.Bound(" AND isReaded = ?", params.isReaded);
}

void addBusinessRule(VMMsgcenterSql& sql, const tagVMMsgDBOperationParams& params) {
  if (!params.businessType.IsEmpty() && !is(params.businessType, u"0"))
    sql.Bound(" AND businessType = ?", params.businessType);
}

void addTimeRule(VMMsgcenterSql& sql, const tagVMMsgDBOperationParams& params) {
  if (!params.msgTime.IsEmpty()) sql.Bound(" AND msgTime < ?", params.msgTime);
}

void addPaging(VMMsgcenterSql& sql, const tagVMMsgDBOperationParams& params) {
  sql.Text(" order by msgTime desc LIMIT ").Integer(params.limit).Text(" OFFSET ").Integer(params.offset);
}

}  // namespace

VMMsgcenterStorageMsgData::VMMsgcenterStorageMsgData(KVMutex& mutex) : VMMsgcenterStorageTable(mutex, kColumns, kIndexes) {}

void VMMsgcenterStorageMsgData::AddHostRule(VMMsgcenterSql& sql, const tagVMMsgDBOperationParams& params) const {
  if (is(params.hostType, u"1")) sql.Bound(" AND appId = ?", Scramble(params.appId));
  else if (is(params.hostType, u"2")) sql.Bound(" AND appId != ?", Scramble(params.appId));
}

void VMMsgcenterStorageMsgData::AddUserRule(VMMsgcenterSql& sql, const tagVMMsgDBOperationParams& params) const {
  sql.Bound(" AND userId = ?", Scramble(params.userId));
}

void VMMsgcenterStorageMsgData::AddAppRule(VMMsgcenterSql& sql, const tagVMMsgDBOperationParams& params) const {
  sql.Bound(" AND appId = ?", Scramble(params.appId));
}

tagVMMsgData VMMsgcenterStorageMsgData::ReadMessage(KVDBQueryHandle row) const {
  tagVMMsgData m;
  KVString* fields[kColumnCount] = {&m.pullMessageId, &m.isDisplayed, &m.isReaded,  &m.actionType, &m.actionValue,
                                    &m.msgContent,    &m.appId,       &m.businessType, &m.msgType, &m.imgUrl,
                                    &m.tag,           &m.msgTitle,    &m.msgTime,     &m.userType,  &m.userId,
                                    &m.businessTypeTxt, &m.exParams,  &m.isProtected};
  static constexpr bool kScrambled[kColumnCount] = {true,  false, false, false, true,  true,  true,  false, false,
                                                    true,  false, true,  false, false, true,  false, true,  false};
  for (KVInt32 i = 0; i < kColumnCount; ++i) {
    KVDBResultSetGetStringValue(row, i, *fields[i]);
    if (kScrambled[i]) *fields[i] = Unscramble(*fields[i]);
  }
  return m;
}

KVInt32 VMMsgcenterStorageMsgData::QueryMessages(const VMMsgcenterSql& sql, KVVector<tagVMMsgData>& out,
                                                 KVVector<KVInt32>* counts) {
  KVVector<tagVMMsgData> rows;
  KVVector<KVInt32> rowCounts;
  KVInt32 found = Query(sql, [&](KVDBQueryHandle row) {
    rows.Add(ReadMessage(row));
    if (counts) rowCounts.Add(KVDBResultSetGetIntValue(row, kColumnCount));
  });
  if (!found) return 0;
  out = std::move(rows);
  if (counts) *counts = std::move(rowCounts);
  return 1;
}

KVInt32 VMMsgcenterStorageMsgData::FindMessage(const KVString& pullMessageId, const KVString& userId,
                                               KVVector<tagVMMsgData>& out) {
  VMMsgcenterSql sql = Select("*");
  sql.Bound(" AND pullMessageId = ?", Scramble(pullMessageId)).Bound(" AND userId = ?", Scramble(userId));
  return QueryMessages(sql, out);
}

KVInt32 VMMsgcenterStorageMsgData::AddMsgData(const tagVMMsgData& record, KVVector<tagVMMsgData>& existing) {
  existing.Release();
  if (record.pullMessageId.IsEmpty()) return 0;
  // Looking up and inserting under one hold of the mutex, so two writers of
  // the same message store it once. A message stored before its user id was
  // known is matched under the empty user id, so it is not stored twice either.
  KVMutexLocker lock(m_mutex);
  if (FindMessage(record.pullMessageId, record.userId, existing)) return 0;
  return InsertMsgData(record);
}

KVInt32 VMMsgcenterStorageMsgData::InsertMsgData(const tagVMMsgData& r) {
  VMMsgcenterSql sql(KVString("INSERT INTO ") + GetTableName() +
                     " (pullMessageId, isDisplayed, isReaded, actionType, actionValue, msgContent, appId, "
                     "businessType, msgType, imgUrl, tag, msgTitle, msgTime, userType, userId, businessTypeTxt, "
                     "exParams, isProtected) VALUES (");
  sql.Bound("?", Scramble(r.pullMessageId))
      .Bound(", ?", r.isDisplayed)
      .Bound(", ?", r.isReaded)
      .Bound(", ?", r.actionType)
      .Bound(", ?", Scramble(r.actionValue))
      .Bound(", ?", Scramble(r.msgContent))
      .Bound(", ?", Scramble(r.appId))
      .Bound(", ?", r.businessType)
      .Bound(", ?", r.msgType)
      .Bound(", ?", Scramble(r.imgUrl))
      .Bound(", ?", r.tag)
      .Bound(", ?", Scramble(r.msgTitle))
      .Bound(", ?", r.msgTime)
      .Bound(", ?", r.userType)
      .Bound(", ?", Scramble(r.userId))
      .Bound(", ?", r.businessTypeTxt)
      .Bound(", ?", Scramble(r.exParams))
      .Bound(", ?", r.isProtected)
      .Text(")");
  return Execute(sql);
}

KVInt32 VMMsgcenterStorageMsgData::DeletePushMsgDataByMsgType(const tagVMMsgDBOperationParams& params) {
  if (!is(params.msgType, u"3")) return 0;
  VMMsgcenterSql sql(KVString("delete from ") + GetTableName() + " where ");
  sql.Text(VMMsgcenterMatch::kHasPrefix).Bound("(pullMessageId, ?) = 1", Scramble(KVString(u"PushMsg")));
  return Execute(sql);
}

KVInt32 VMMsgcenterStorageMsgData::DeleteMsgDataByMsgTime(const tagVMMsgDBOperationParams& params) {
  VMMsgcenterSql sql(KVString("delete from ") + GetTableName() + " where 1 = 1");
  addTimeRule(sql, params);
  AddUserRule(sql, params);
  return Execute(sql);
}

KVInt32 VMMsgcenterStorageMsgData::DeleteMsgData(const tagVMMsgDBOperationParams& params) {
  VMMsgcenterSql sql(KVString("update ") + GetTableName() + " set isReaded = '3' where 1 = 1");
  AddHostRule(sql, params);
  addProtectRule(sql, params);
  AddUserRule(sql, params);
  addBusinessRule(sql, params);
  return Execute(sql);
}

KVInt32 VMMsgcenterStorageMsgData::QueryByRead(const tagVMMsgDBOperationParams& params, bool undisplayedOnly,
                                               KVVector<tagVMMsgData>& out) {
  VMMsgcenterSql sql = Select("*");
  if (undisplayedOnly) sql.Text(" AND isDisplayed = '1'");
  addReadRule(sql, params);
  addProtectRule(sql, params);
  AddUserRule(sql, params);
  AddAppRule(sql, params);
  addPaging(sql, params);
  return QueryMessages(sql, out);
}

KVInt32 VMMsgcenterStorageMsgData::GetMsgDataByRead(const tagVMMsgDBOperationParams& params,
                                                    KVVector<tagVMMsgData>& out) {
  return QueryByRead(params, false, out);
}

KVInt32 VMMsgcenterStorageMsgData::GetMsgDataByReadStatus(const tagVMMsgDBOperationParams& params,
                                                          KVVector<tagVMMsgData>& out) {
  return QueryByRead(params, true, out);
}

KVInt32 VMMsgcenterStorageMsgData::GetMsgDataByHostType(const tagVMMsgDBOperationParams& params,
                                                        KVVector<tagVMMsgData>& out, KVVector<KVInt32>& counts) {
  VMMsgcenterSql sql = Select("*, count(*)");
  AddHostRule(sql, params);
  sql.Text(" AND isReaded != '3' AND isProtected != '1'");
  AddUserRule(sql, params);
  sql.Text(" group by businessType, isReaded order by isReaded desc");
  return QueryMessages(sql, out, &counts);
}

KVInt32 VMMsgcenterStorageMsgData::GetMsgDataByPullmsgidAndUserId(const tagVMMsgDBOperationParams& params,
                                                                  KVVector<tagVMMsgData>& out) {
  if (params.pullMessageId.IsEmpty() || params.userId.IsEmpty()) return 0;
  return FindMessage(params.pullMessageId, params.userId, out);
}

KVInt32 VMMsgcenterStorageMsgData::GetMsgDataByBusinesstype(const tagVMMsgDBOperationParams& params,
                                                            KVVector<tagVMMsgData>& out) {
  VMMsgcenterSql sql = Select("*");
  addTimeRule(sql, params);
  addReadRule(sql, params);
  AddHostRule(sql, params);
  AddUserRule(sql, params);
  addProtectRule(sql, params);
  addBusinessRule(sql, params);
  addPaging(sql, params);
  return QueryMessages(sql, out);
}

KVInt32 VMMsgcenterStorageMsgData::GetMsgDataByMsgContext(const tagVMMsgDBOperationParams& params,
                                                          KVVector<tagVMMsgData>& out) {
  if (params.keyword.IsEmpty()) return 0;
  VMMsgcenterSql sql = Select("*");
  addTimeRule(sql, params);
  sql.Text(" AND ").Text(VMMsgcenterMatch::kContains).Bound("(msgContent, ?) = 1", Scramble(params.keyword));
  AddUserRule(sql, params);
  sql.Text(" AND isReaded != '3'");
  addProtectRule(sql, params);
  addPaging(sql, params);
  return QueryMessages(sql, out);
}

KVInt32 VMMsgcenterStorageMsgData::UpdateOldMsgDataUserIdStatus(const tagVMMsgDBOperationParams& params) {
  // Only a known user id is handed out: an empty one would leave the rows waiting and report them done.
  if (params.userId.IsEmpty()) return 0;
  VMMsgcenterSql sql(KVString("update ") + GetTableName());
  sql.Bound(" set userId = ? where userId = ''", Scramble(params.userId));
  return Execute(sql);
}

KVInt32 VMMsgcenterStorageMsgData::UpdateMsgDataReadedStatusByMsgTime(const tagVMMsgDBOperationParams& params) {
  if (params.msgTime.IsEmpty()) return 0;
  VMMsgcenterSql sql(KVString("update ") + GetTableName() + " set isReaded = '2' where 1 = 1");
  addTimeRule(sql, params);
  AddAppRule(sql, params);
  sql.Text(" AND isReaded = '1'");
  AddUserRule(sql, params);
  return Execute(sql);
}

KVInt32 VMMsgcenterStorageMsgData::UpdateMsgDataReadedStatus(const tagVMMsgDBOperationParams& params) {
  VMMsgcenterSql sql(KVString("update ") + GetTableName());
  sql.Bound(" set isReaded = ? where 1 = 1", params.isReaded)
      .Bound(" AND pullMessageId = ?", Scramble(params.pullMessageId));
  AddUserRule(sql, params);
  sql.Text(" AND isReaded != '3'");
  return Execute(sql);
}

KVInt32 VMMsgcenterStorageMsgData::UpdateMsgDataDisplayedStatusByUserId(const tagVMMsgDBOperationParams& params) {
  VMMsgcenterSql sql(KVString("update ") + GetTableName() + " set isDisplayed = '2' where isDisplayed = '1'");
  AddUserRule(sql, params);
  return Execute(sql);
}

KVInt32 VMMsgcenterStorageMsgData::UpdateMsgDataDisplayedStatus(const tagVMMsgDBOperationParams& params) {
  VMMsgcenterSql sql(KVString("update ") + GetTableName());
  sql.Bound(" set isDisplayed = ? where 1 = 1", params.isDisplayed)
      .Bound(" AND pullMessageId = ?", Scramble(params.pullMessageId));
  AddUserRule(sql, params);
  return Execute(sql);
}

}  // namespace _jq_vm
