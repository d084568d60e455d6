#pragma once
// The drawn windows of the platform services, made the default for a game with a running UI:
// the sponsored break of the advert stand-in, the advert wait window (LoaderAds), the GDPR
// dialog and the consent platform's first layer. Without this call (tests, tools, code with no
// canvas) the logging stand-ins stay in place.
//
// Called once by the start-up after the frame driver exists (it is safe to call again).
// The break and first-layer windows are attached to the stand-in SDKs only; a real SDK
// installed instead draws its own.
namespace rh {

void InstallServiceViews();
// Puts the logging views back (tests).
void UninstallServiceViews();
bool ServiceViewsInstalled();

}  // namespace rh
