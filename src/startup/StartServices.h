// Starting the game's services: the remote-configuration defaults and the first fetch, the
// consent status, and the ad networks. The splash scene runs these steps one by one;
// startServices() runs them all for starts that have no splash (the desktop's direct starts).
#pragma once

#include "ads/RemoteConfig.h"

// The 31 remote-configuration keys with their typed defaults.
firebase::RemoteConfig::Defaults remoteConfigDefaults();
// The ranges of the numeric ones (from the same table): outside them the default serves.
firebase::RemoteConfig::Ranges remoteConfigRanges();

// Starts the ad networks from the remote configuration: the AdMob module (targeting keywords,
// the stored age, the test device, the four unit ids, banner at the bottom), the rewarded-video
// network with its game id, the adapters of "AD_NETWORKS" in order, and the interstitial period.
void initAds();

// Adds one AdsManager adapter per "A"/"a" (AdMob) and "U"/"u" (rewarded-video network) of the
// text, in order; other characters are skipped.
void addAdNetworks(const char* letters);

// Routes the host's consent and rewarded-video answers into the game, asks the host for the
// consent status, registers the defaults, starts a fetch and, when the fetch has reported (either
// way), starts the ad networks. Safe to call more than once.
void startServices();

// Tears the services down (the ads manager, then the service layer); before the SDK's backend goes.
void stopServices();

// For desktop runs: the run report's "ads" member, and the script command
// "ad interstitial|video" that shows a ready ad (the run fails when none is ready).
void registerServicesRunHooks();
