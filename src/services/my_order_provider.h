#pragma once

#include <QHash>
#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/menu_catalogue.h"

struct LeftmanuDataImages;
struct LeftmanuDatamanuItems;

// An order kept by the menu tile's order list; the list is never filled.
struct MyOrder {};

// Every menu item and image of the last menu download, and the catalogue the ordering screens
// offer from it, for the screens. Filled after each menu download; each setter announces the
// change with changed().
class MyOrderProvider : public QObject {
  Q_OBJECT
 public:
  explicit MyOrderProvider(QObject* parent = nullptr) : QObject(parent) {}

  const std::vector<std::shared_ptr<LeftmanuDatamanuItems>>& menuItems() const {
    return menuItems_;
  }
  void setMenuItems(std::vector<std::shared_ptr<LeftmanuDatamanuItems>> items);
  const std::vector<std::shared_ptr<LeftmanuDataImages>>& images() const { return images_; }
  void setImages(std::vector<std::shared_ptr<LeftmanuDataImages>> images);
  const std::vector<MyOrder>& orderList() const { return orderList_; }
  // The offered menus, categories and items of the last download the menu screen showed (empty
  // when it could not be read).
  const MenuCatalogue& catalogue() const { return catalogue_; }
  void setCatalogue(MenuCatalogue catalogue);

  // The address of the first image with the id; nothing when no image has it.
  std::optional<std::string> getImageUrl(std::int64_t imageId) const;

 Q_SIGNALS:
  void changed();

 private:
  std::vector<std::shared_ptr<LeftmanuDatamanuItems>> menuItems_;
  std::vector<std::shared_ptr<LeftmanuDataImages>> images_;
  QHash<std::int64_t, std::size_t> imageIndex_;  // image id -> its first place in images_
  std::vector<MyOrder> orderList_;
  MenuCatalogue catalogue_;
};
