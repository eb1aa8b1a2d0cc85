#include "services/store_lookups.h"

#include <algorithm>

#include "model/left_menu_entity.h"

std::optional<std::int64_t> kioskCreatorId(const LeftMenuData& data,
                                           std::optional<std::int64_t> current) {
  for (const auto& staff : rec::elements(data.staffs))
    if (staff && staff->nickName == kioskStaffNickName) current = staff->id;
  return current;
}

std::vector<std::shared_ptr<LeftmanuDataPrinters>> kioskPrinters(const LeftMenuData& data) {
  std::vector<std::shared_ptr<LeftmanuDataPrinters>> out;
  for (const auto& printer : rec::elements(data.printers))
    if (printer && printer->quillFernPrinter.value_or(false)) out.push_back(printer);
  return out;
}

std::vector<std::string> adImageUrls(const LeftMenuDataQuillFernSetting& setting,
                                     std::int64_t type) {
  std::vector<std::string> out;
  for (const auto& image : rec::elements(setting.kioskADImagesList))
    if (image && image->type == type && image->url) out.push_back(*image->url);
  return out;
}

std::optional<std::string> imageUrl(const LeftMenuData& data, std::optional<std::int64_t> id) {
  const auto image = rec::findById(data.images, id);
  return image ? image->imageUrl : std::nullopt;
}

std::optional<std::string> companyLogoUrl(const LeftMenuData& data) {
  if (!data.company) return std::nullopt;
  auto url = imageUrl(data, data.company->imageID);
  if (url) std::replace(url->begin(), url->end(), '\\', '/');
  return url;
}

std::shared_ptr<LeftmanuDataBranches> branchById(const LeftMenuData& data, const std::string& id) {
  return rec::findById(data.branches, id);
}
