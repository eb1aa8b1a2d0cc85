#include "services/store_lookups.h"

#include <algorithm>

std::optional<std::int64_t> kioskCreatorId(const LeftMenuData& data,
                                           std::optional<std::int64_t> current) {
  if (data.staffs)
    for (const auto& staff : *data.staffs)
      if (staff && staff->nickName == kioskStaffNickName) current = staff->id;
  return current;
}

std::vector<std::shared_ptr<LeftmanuDataPrinters>> kioskPrinters(const LeftMenuData& data) {
  std::vector<std::shared_ptr<LeftmanuDataPrinters>> out;
  if (data.printers)
    for (const auto& printer : *data.printers)
      if (printer && printer->quillFernPrinter.value_or(false)) out.push_back(printer);
  return out;
}

std::vector<std::string> adImageUrls(const LeftMenuDataQuillFernSetting& setting,
                                     std::int64_t type) {
  std::vector<std::string> out;
  if (setting.kioskADImagesList)
    for (const auto& image : *setting.kioskADImagesList)
      if (image && image->type == type && image->url) out.push_back(*image->url);
  return out;
}

std::optional<std::string> imageUrl(const LeftMenuData& data, std::optional<std::int64_t> id) {
  if (!id || !data.images) return std::nullopt;
  for (const auto& image : *data.images)
    if (image && image->id == id) return image->imageUrl;
  return std::nullopt;
}

std::optional<std::string> companyLogoUrl(const LeftMenuData& data) {
  if (!data.company) return std::nullopt;
  auto url = imageUrl(data, data.company->imageID);
  if (url) std::replace(url->begin(), url->end(), '\\', '/');
  return url;
}

std::shared_ptr<LeftmanuDataBranches> branchById(const LeftMenuData& data, const std::string& id) {
  if (data.branches)
    for (const auto& branch : *data.branches)
      if (branch && branch->id == id) return branch;
  return nullptr;
}
