#pragma once

#include <QObject>
#include <optional>

// The index of the category last tapped on the menu screen; absent until the first tap. Written
// without an announcement; a new menu screen starts on its first category whatever it holds.
class LeftMenuSelectedProvider : public QObject {
  Q_OBJECT
 public:
  explicit LeftMenuSelectedProvider(QObject* parent = nullptr) : QObject(parent) {}
  std::optional<int> index() const { return index_; }
  void setIndex(int index) { index_ = index; }

 private:
  std::optional<int> index_;
};

// Made at the root beside the other state objects; holds nothing that a screen reads.
class MenuProdiver : public QObject {
  Q_OBJECT
 public:
  explicit MenuProdiver(QObject* parent = nullptr) : QObject(parent) {}
};

// Made at the root beside the other state objects; holds nothing that a screen reads.
class SelectItemProvider : public QObject {
  Q_OBJECT
 public:
  explicit SelectItemProvider(QObject* parent = nullptr) : QObject(parent) {}
};
