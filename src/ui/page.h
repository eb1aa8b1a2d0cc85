#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include "ui/design_scale.h"

class Navigator;
class TranslationService;

// The base of every screen: a white page with an object name that knows whether it is the
// navigator's top page, and the one place where a language change calls retranslate() and a
// resize or a design-scale change calls relayout(). Both run once before the page first shows
// (retranslate first); afterwards retranslate once per language change and relayout once per
// change of the page's size or the scale (a window resize that changes both counts once).
//
// A new screen:
//
//   class TipPage : public Page {
//    public:
//     // The constructor names the parts the screen uses; more than a few go in a nested
//     // struct Parts of references, with the Parts of the screens it opens among them.
//     TipPage(CartProvider& cart, TranslationService& translations)
//         : Page(translations, QStringLiteral("TipPage")), cart_(cart) {
//       auto* column = new ScaledColumn(this);         // margins, gaps, sizes in design units
//       column->setMargins(60, 80, 60, 80);
//       title_ = plainLabel(QString(), this);
//       title_->setObjectName(QStringLiteral("tipTitle"));   // every control has a name
//       column->addWidget(title_);
//       column->addGap(40);
//       column->addFixed(done_ = new Button({}, this), 600, 100, Qt::AlignHCenter);
//       connect(done_, &TapArea::tapped, this, [this] {
//         if (isTopPage()) cart_.setSelectedTip(...);   // state objects hold the data;
//       });                                     // services the network
//     }
//    protected:
//     void retranslate() override {
//       title_->setText(translations().translate(QStringLiteral("tip.title")));
//     }
//     void relayout() override { title_->setFont(DesignScale::font(60, QFont::Bold)); }
//    private:
//     CartProvider& cart_;
//   };
//
// Routes are opened by their RouteNames through navigator(); dialogs through
// DialogHelper::show; lists through the list view that builds only what is visible.
class Page : public QWidget {
  Q_OBJECT
 public:
  // Retranslates on the language changes of translations.
  Page(TranslationService& translations, const QString& objectName, QWidget* parent = nullptr);

  // Whether this page is the one its navigator shows on top (false outside a navigator).
  // Taps that arrive once another page has been opened over this one are ignored with it.
  bool isTopPage() const;
  // The navigator that holds the page, or nullptr.
  Navigator* navigator() const;

 protected:
  // The interface texts the page is drawn in.
  TranslationService& translations() const { return translations_; }
  // Sets the texts of the interface's language.
  virtual void retranslate() {}
  // Sets what depends on the design scale or the page's size: fonts, pixmaps, sizes the
  // scaled layouts do not hold. The page's scaled layouts are rescaled just before.
  virtual void relayout() {}

  bool event(QEvent* event) override;

 private:
  void onLocaleChanged();
  // Lays out when the size or the scale differs from the last layout.
  void relayoutIfChanged();

  TranslationService& translations_;
  bool built_ = false;
  DesignScale::Area area_;  // the scale the page is drawn at: the area in use when it was made
  QSize laidOutSize_;
  double laidOutFactor_ = 0;
};
