// The account ids of the ad services, the developer's test device and the rewarded-video
// network's game id: configuration, in this one place. The defaults are placeholders of the
// right shape; release builds define their own values (-DPELLARO_ADMOB_APP_ID="..." and so on).
// None of these is ever logged.
#pragma once

#ifndef PELLARO_ADMOB_APP_ID
#define PELLARO_ADMOB_APP_ID "ca-app-pub-0000000000000000~0000000000"
#endif
#ifndef PELLARO_ADMOB_BANNER_ID
#define PELLARO_ADMOB_BANNER_ID "ca-app-pub-0000000000000000/0000000001"
#endif
#ifndef PELLARO_ADMOB_INTERSTITIAL_ID
#define PELLARO_ADMOB_INTERSTITIAL_ID "ca-app-pub-0000000000000000/0000000002"
#endif
#ifndef PELLARO_ADMOB_VIDEO_ID
#define PELLARO_ADMOB_VIDEO_ID "ca-app-pub-0000000000000000/0000000003"
#endif
#ifndef PELLARO_UNITY_GAME_ID
#define PELLARO_UNITY_GAME_ID "0000000"
#endif
#ifndef PELLARO_FAN_PLACEMENT_ID
#define PELLARO_FAN_PLACEMENT_ID "000000000000000_000000000000000"
#endif
#ifndef PELLARO_TEST_DEVICE_ID
#define PELLARO_TEST_DEVICE_ID "00000000000000000000000000000000"
#endif

namespace service_settings {
inline constexpr const char* kAdmobAppId = PELLARO_ADMOB_APP_ID;
inline constexpr const char* kAdmobBannerId = PELLARO_ADMOB_BANNER_ID;
inline constexpr const char* kAdmobInterstitialId = PELLARO_ADMOB_INTERSTITIAL_ID;
inline constexpr const char* kAdmobVideoId = PELLARO_ADMOB_VIDEO_ID;
inline constexpr const char* kUnityGameId = PELLARO_UNITY_GAME_ID;
inline constexpr const char* kFanPlacementId = PELLARO_FAN_PLACEMENT_ID;
inline constexpr const char* kTestDeviceId = PELLARO_TEST_DEVICE_ID;
}  // namespace service_settings
