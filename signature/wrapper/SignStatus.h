/*
 * Names the codes and message texts as compile-time constants, so that the steps and the tests
 * share one spelling. A code may stand with more than one message; the message then tells the
 * cases apart.
 */
#pragma once
// The status codes a signing session reports, with their messages.
namespace sign_status {

inline constexpr const char* kRecordFailed = "SIGN_STATUS-0001";
inline constexpr const char* kRecordFailedMessage = "录音参数设置错误";
inline constexpr const char* kCameraFailed = "SIGN_STATUS-0002";
inline constexpr const char* kCameraFailedMessage = "相机参数错误";
// One code for the three messages below it, one message for each missing signer field.
inline constexpr const char* kSignerRefused = "SIGN_STATUS-0003";
inline constexpr const char* kNoClientName = "签名参数错误__客户姓名不能为空";
inline constexpr const char* kNoIdNumber = "签名参数错误__客户证件号码不能为空";
inline constexpr const char* kNoKeyword = "签名参数错误__关键字不能为空";
// Goes with the text on the missing serial number, or with the general one when packaging fails on
// a broken certificate.
inline constexpr const char* kPackageFailed = "SIGN_STATUS-0004";
inline constexpr const char* kNoSerialNumber = "加密字符串参数错误__流水号不能为空";
inline constexpr const char* kPackageFailedMessage = "加密字符串参数错误";
inline constexpr const char* kUserCancelled = "SIGN_STATUS-0005";
inline constexpr const char* kUserCancelledMessage = "用户终止流程";
inline constexpr const char* kRecordRefused = "SIGN_STATUS-0006";
inline constexpr const char* kRecordRefusedMessage = "录音认证失败";
inline constexpr const char* kPhotoRefused = "SIGN_STATUS-0008";
inline constexpr const char* kPhotoRefusedMessage = "照片认证失败";

}  // namespace sign_status
