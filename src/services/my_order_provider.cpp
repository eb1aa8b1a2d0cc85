#include "services/my_order_provider.h"

#include "model/left_menu_catalogue.h"

void MyOrderProvider::setMenuItems(std::vector<std::shared_ptr<LeftmanuDatamanuItems>> items) {
  menuItems_ = std::move(items);
  Q_EMIT changed();
}

void MyOrderProvider::setImages(std::vector<std::shared_ptr<LeftmanuDataImages>> images) {
  images_ = std::move(images);
  Q_EMIT changed();
}

std::optional<std::string> MyOrderProvider::getImageUrl(std::int64_t imageId) const {
  for (const auto& image : images_)
    if (image && image->id == imageId) return image->imageUrl;
  return std::nullopt;
}
