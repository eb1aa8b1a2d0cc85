#include "services/my_order_provider.h"

std::optional<std::string> MyOrderProvider::getImageUrl(std::int64_t imageId) const {
  for (const auto& image : images_)
    if (image && image->id == imageId) return image->imageUrl;
  return std::nullopt;
}
