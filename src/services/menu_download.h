#pragma once

// The menu screen's download and what it hands to the shared state objects.

#include <qcoro/qcorotask.h>

#include <memory>
#include <string>

class ApiClient;
class CartProvider;
class Endpoints;
class KioskSettings;
class MyOrderProvider;
class SettingsProvider;
struct LeftMenuData;
struct MenuCatalogue;

namespace MenuDownload {

// Readies the reader for the download a screen is about to read: its memory, given back after
// the last store, is taken again now (the request takes longer) instead of during the reading.
void prepareReading();

// GETs the menu and store download from the local server of endpoints through api (the store
// download's request and time-outs); null when it fails in any way or the answer is no download.
QCoro::Task<std::shared_ptr<LeftMenuData>> fetch(ApiClient& api, const Endpoints& endpoints,
                                                 const KioskSettings& kioskSettings);

// The first offered menu becomes the cart's current menu; the download's variant groups,
// modification groups, promotions and taxes go to the cart whole (no announcement). Both hand-
// overs free the lists they replace on the event loop's next turn, after the screen is drawn.
void handToCart(CartProvider& cart, const LeftMenuData& data, const MenuCatalogue& catalogue);

// The store part, in this order: the company logo's address (stored in kioskSettings under
// "logoUrl" when the company names an image that exists), the kiosk's staff id as the creator of
// the cart's order, the branch with the stored id (as "branch"), the tips setting to the
// settings, all menu items and images to myOrder. Returns the logo address, empty when there is
// none. Each step without its records is left out.
std::string handOverStore(const LeftMenuData& data, CartProvider& cart, SettingsProvider& settings,
                          MyOrderProvider& myOrder, KioskSettings& kioskSettings);

}  // namespace MenuDownload
