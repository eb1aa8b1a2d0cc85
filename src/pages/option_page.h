#pragma once

#include <memory>
#include <vector>

#include "ui/page.h"

class CartProvider;
class ChoiceGroupPage;
class Clock;
class ComboSectionView;
class ImageCache;
class ItemSummaryPane;
class LabelButton;
class MyOrderProvider;
class PageSlider;
class ToastService;
class TranslationService;
struct ComboSection;
struct LeftmanuDataModificationGroups;
struct LeftmanuDataModificationGroupsModifierItems;
struct LeftmanuDataVariantGroups;
struct LeftmanuDataVariantGroupsVariantList;
struct LeftmanuDatamanuItems;

// The option wizard ("/option", shown as its own argument; opened as an object for an edit from
// the order review): configures the cart's selected line page by page, first the combo page
// (when the item has combo sections), then one page per variant group and one per modifier
// group, under the item summary pane. Every choice goes to the cart at once. Leaving through the
// last page adds the line to the cart; back on the first page drops a new line (an edited one
// keeps its changes).
class OptionPage : public Page {
  Q_OBJECT
 public:
  // What the wizard, its item summary pane and the combo item screens it opens use: the cart's
  // line, the texts, the clock of the slides and tiles, and the menu items and their pictures.
  struct Parts {
    CartProvider& cart;
    TranslationService& translations;
    Clock& clock;
    const MyOrderProvider& myOrder;
    ImageCache& images;
  };

  OptionPage(const Parts& parts, ToastService& toasts,
             std::shared_ptr<LeftmanuDatamanuItems> menuItem, bool isEdit,
             QWidget* parent = nullptr);
  ~OptionPage() override;

  bool isEdit() const { return isEdit_; }
  int currentPage() const { return currentPage_; }
  int pageCount() const { return pageCount_; }
  // The modifier group whose page shows, or nullptr.
  const std::shared_ptr<LeftmanuDataModificationGroups>& currentModifierGroup() const {
    return currentModifierGroup_;
  }
  const std::vector<std::shared_ptr<ComboSection>>& comboSections() const { return comboSections_; }
  // Rebuilds the unmet sections; true when every section's minimum is met.
  bool isComboMeetRequirements();
  ItemSummaryPane* summary() const { return summary_; }
  LabelButton* nextButton() const { return next_; }
  LabelButton* backButton() const { return back_; }
  PageSlider* slider() const { return pages_; }

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void openingWork();
  void buildPages();
  void refresh();
  void moveTo(int page);
  void _nextOrSkipClick();
  void _backClick();
  void _variantClick(const std::shared_ptr<LeftmanuDataVariantGroupsVariantList>& variant);
  void _requestItemClick(const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item);
  // Taps act only on the wizard on top, not closing, with no slide running.
  bool canAct() const;
  void closeWizard();

  const Parts parts_;
  ToastService& toasts_;
  std::shared_ptr<LeftmanuDatamanuItems> menuItem_;
  bool isEdit_;
  std::vector<std::shared_ptr<LeftmanuDataModificationGroups>> modifierGroups_;
  std::vector<std::shared_ptr<LeftmanuDataVariantGroups>> variantGroups_;
  std::vector<std::shared_ptr<ComboSection>> comboSections_;
  std::vector<std::shared_ptr<ComboSection>> unmetComboSections_;
  std::shared_ptr<LeftmanuDataModificationGroups> currentModifierGroup_;
  int currentPage_ = 0;
  int pageCount_ = 0;
  ItemSummaryPane* summary_ = nullptr;
  ComboSectionView* comboView_ = nullptr;
  PageSlider* pages_;
  std::vector<ChoiceGroupPage*> groupPages_;
  LabelButton* back_;
  LabelButton* next_;
  bool closing_ = false;
};
