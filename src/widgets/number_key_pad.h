#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class TapArea;

enum class VirtualNumberKeyType { String, Action };
enum class VirtualNumberKeyAction { Backspace };

// One tapped key of the number pad: a digit ("0" to "9") or Backspace (no text).
struct VirtualNumberKey {
  std::optional<QString> text;
  VirtualNumberKeyType keyType = VirtualNumberKeyType::String;
  std::optional<VirtualNumberKeyAction> action;

  bool isBackspace() const {
    return keyType == VirtualNumberKeyType::Action && action == VirtualNumberKeyAction::Backspace;
  }
  friend bool operator==(const VirtualNumberKey&, const VirtualNumberKey&) = default;
};

// The kiosk's digit pad on its own light grey panel, 400 design units high: an empty strip,
// the 3 x 4 digit grid (blank cells left and right of "0") and a strip with Backspace at its
// top left. It edits no text: each tap reports a fresh key to the callback given at
// construction, once, on the release; nothing repeats. Keys are named "numberKey_<digit>" and
// "numberKey_backspace".
class NumberKeyPad : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kHeightUnits = 400;
  static constexpr double kSideStripUnits = 250;

  explicit NumberKeyPad(std::function<void(const VirtualNumberKey&)> onKeySelected,
                        QWidget* parent = nullptr);

  QSize sizeHint() const override;

 private:
  void applySizes();

  std::function<void(const VirtualNumberKey&)> onKeySelected_;
  QHBoxLayout* row_;
  QGridLayout* grid_;
  QVBoxLayout* side_;
  QWidget* leftStrip_;
  QWidget* rightStrip_;
  std::vector<TapArea*> digits_;
  TapArea* backspace_;
};
