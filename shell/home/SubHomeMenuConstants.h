#pragma once
// The texts the second-level menu page has built in: the property list and
// its keys, the group keys, the filter and privilege values, the menu codes
// that select fixed features, the picture names, the row nib and the pocket
// pages' paths. One value per role; the addresses they go to are settings
// (SubHomeSettings).
namespace subhome {

// The property list in the application bundle: a dictionary from group key
// to the group's array of item dictionaries.
inline constexpr const char* kMenuFileName = "SubHomeMenu";
inline constexpr const char* kMenuFileType = "plist";

// Item keys.
inline constexpr const char* kShowKey = "isShow";           // the filter field
inline constexpr const char* kMenuCodeKey = "menuCode";
inline constexpr const char* kMenuIconKey = "menuIcon";
inline constexpr const char* kMenuHintKey = "menuHint";
inline constexpr const char* kRouterKey = "router";
inline constexpr const char* kTestRouterKey = "testRouter";  // the fallback route
inline constexpr const char* kMenuVersionKey = "menuVersion";
inline constexpr const char* kMenuImageKey = "menuImage";
inline constexpr const char* kMenuSelImageKey = "menuSelImage";
inline constexpr const char* kSubListKey = "subList";

// An item is shown only when its filter field holds this value.
inline constexpr const char* kShowValue = "1";
// Icons with this code are never shown (sub-list rows are not tested against it).
inline constexpr const char* kExcludedCode = "hidden";
// The home page's privilege answer that closes an item.
inline constexpr const char* kClosedPrivilege = "0";

// Icon codes.
inline constexpr const char* kHotNewsCode = "RMZX";
inline constexpr const char* kNearbyClientsCode = "nearbyClients";
inline constexpr const char* kSecondFeatureCode = "secondFeature";
inline constexpr const char* kActivitiesCode = "activities";
inline constexpr const char* kPocketInsurance1Code = "pocketInsurance1";
inline constexpr const char* kPocketInsurance2Code = "pocketInsurance2";
inline constexpr const char* kSubscriptionCode = "subscription";
// Sub-list row codes (activities as for the icons).
inline constexpr const char* kExternalLinkCode = "externalLink";
inline constexpr const char* kPhotoUploadCode = "photoUpload";
inline constexpr const char* kClaimCode = "claim";
inline constexpr const char* kClaimLookupCode = "claimLookup";

// Pictures in the application bundle.
inline constexpr const char* kBackImageName = "sub_home_back";

// The sub-list row's nib and reuse identifier.
inline constexpr const char* kRowNibName = "SubIconCell";
inline constexpr const char* kRowReuseIdentifier = "SubIconCell";

// Paths under the pocket base address.
inline constexpr const char* kPocketInsurancePath1 = "/pocket/insurance/index.html";
inline constexpr const char* kPocketInsurancePath2 = "/pocket/insurance/policies.html";
// What the claim screen is sent to for the claim code.
inline constexpr const char* kClaimEntryPath = "/pocket/claim/report.html";
inline constexpr const char* kClaimLookupPath = "/pocket/claim/lookup.do";
// The lookup reply's key of the looked-up value.
inline constexpr const char* kClaimLookupKey = "token";
// The claim page: the prefix (after the pocket base address), the value, the suffix.
inline constexpr const char* kClaimPagePrefixPath = "/pocket/claim/progress.html?token=";
inline constexpr const char* kClaimPageSuffix = "&source=app";

// The user-defaults key of the agent's user id.
inline constexpr const char* kUserIdDefaultsKey = "userId";
inline constexpr const char* kSubscriptionTitle = "澜舍订阅";
// What the home page's setIsFromPocket receives once the first pocket page shows.
inline constexpr bool kFromPocketValue = true;

}  // namespace subhome
