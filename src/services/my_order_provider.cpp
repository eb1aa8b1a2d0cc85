#include "services/my_order_provider.h"

#include "model/left_menu_catalogue.h"

void MyOrderProvider::setMenuItems(std::vector<std::shared_ptr<LeftmanuDatamanuItems>> items) {
  menuItems_ = std::move(items);
  Q_EMIT changed();
}

void MyOrderProvider::setImages(std::vector<std::shared_ptr<LeftmanuDataImages>> images) {
  images_ = std::move(images);
  imageIndex_.clear();
  imageIndex_.reserve(qsizetype(images_.size()));
  for (std::size_t i = 0; i < images_.size(); ++i)
    if (images_[i] && images_[i]->id && !imageIndex_.contains(*images_[i]->id))
      imageIndex_.insert(*images_[i]->id, i);
  Q_EMIT changed();
}

void MyOrderProvider::setCatalogue(MenuCatalogue catalogue) {
  catalogue_ = std::move(catalogue);
  Q_EMIT changed();
}

std::optional<std::string> MyOrderProvider::getImageUrl(std::int64_t imageId) const {
  const auto found = imageIndex_.constFind(imageId);
  if (found == imageIndex_.constEnd()) return std::nullopt;
  return images_[*found]->imageUrl;
}
