#pragma once

// Lookups in the store part of a menu and store download.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/left_menu_store.h"

struct LeftMenuData;

// The nick name of the kiosk's own staff record, matched exactly.
inline constexpr std::string_view kioskStaffNickName = "Quill fern";

// The id of the last staff record with the kiosk's nick name; current when there is none.
std::optional<std::int64_t> kioskCreatorId(const LeftMenuData& data,
                                           std::optional<std::int64_t> current);

// The printers marked for the kiosk (an absent mark counts as not), in list order.
std::vector<std::shared_ptr<LeftmanuDataPrinters>> kioskPrinters(const LeftMenuData& data);

// The addresses of the kiosk setting's advertisement images of one type, in list order.
std::vector<std::string> adImageUrls(const LeftMenuDataQuillFernSetting& setting,
                                     std::int64_t type);

// The imageUrl of the download's image with that id.
std::optional<std::string> imageUrl(const LeftMenuData& data, std::optional<std::int64_t> id);

// The company logo's address with every backslash turned into "/"; nothing without one.
std::optional<std::string> companyLogoUrl(const LeftMenuData& data);

// The first branch with that id.
std::shared_ptr<LeftmanuDataBranches> branchById(const LeftMenuData& data, const std::string& id);
