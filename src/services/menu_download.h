#pragma once

// The menu screen's download and what it hands to the shared state objects.

#include <qcoro/qcorotask.h>

#include <memory>
#include <string>

struct LeftMenuData;
struct MenuCatalogue;

namespace MenuDownload {

// GETs the menu and store download from the local server (the store download's request and
// time-outs); null when it fails in any way or the answer is no download.
QCoro::Task<std::shared_ptr<LeftMenuData>> fetch();

// The first offered menu becomes the cart's current menu; the download's variant groups,
// modification groups, promotions and taxes go to the cart whole (no announcement). Both hand-
// overs free the lists they replace on the event loop's next turn, after the screen is drawn.
void handToCart(const LeftMenuData& data, const MenuCatalogue& catalogue);

// The store part, in this order: the company logo's address (stored under "logoUrl" when the
// company names an image that exists), the kiosk's staff id as the order's creator, the branch
// with the stored id (as "branch"), the tips setting, all menu items and images. Returns the
// logo address, empty when there is none. Each step without its records is left out.
std::string handOverStore(const LeftMenuData& data);

}  // namespace MenuDownload
