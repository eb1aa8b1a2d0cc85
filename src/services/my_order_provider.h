#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct LeftmanuDataImages;
struct LeftmanuDatamanuItems;

// An order kept by the menu tile's order list; the list is never filled.
struct MyOrder {};

// Every menu item and image of the last menu download, for the screens. Filled after each menu
// download; each setter announces the change with changed().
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

  // The address of the first image with the id; nothing when no image has it.
  std::optional<std::string> getImageUrl(std::int64_t imageId) const;

 Q_SIGNALS:
  void changed();

 private:
  std::vector<std::shared_ptr<LeftmanuDatamanuItems>> menuItems_;
  std::vector<std::shared_ptr<LeftmanuDataImages>> images_;
  std::vector<MyOrder> orderList_;
};
