/*
 * Forwards an interstitial request to the publisher SDK only while IntersAvail is set.
 */
#include "game/Game/MonetizationService.h"

#include "game/Vorlo/Services/PublisherSdk.h"

void MonetizationService::ShowInter(const std::string& placement) {
    if (!IntersAvail) return;
    Vorlo::Services::PublisherSdk::ShowInterstitial(placement, /*ignoreInterval=*/false);
}
