#pragma once

#include <QStringList>
#include <functional>

#include "ui/page.h"

class CartProvider;
class Clock;
class ImageCache;
class ImageCarousel;
class QButtonGroup;
class NetworkImage;
class PoweredByVELMIX;
class QLabel;
class SettingsProvider;
class TapArea;
class ToastService;
class TranslationService;

// The attract screen: the store's advertisements (or the company logo) above a panel with the
// English / Chinese choice and the invitation to tap; a tap on either starts an order. A small
// settings icon in the top right corner leads staff to the passcode dialog.
class StartPage : public Page {
  Q_OBJECT
 public:
  static constexpr double kPanelHeight = 400;
  static constexpr double kLanguageRowHeight = 100;
  static constexpr int kCarouselIntervalMs = 3000;
  static constexpr int kCarouselTransitionMs = 300;

  // The texts and the language choice, the store's pictures and settings, the carousel's clock
  // and the cart the first tap starts an order in.
  struct Parts {
    TranslationService& translations;
    const SettingsProvider& settings;
    ImageCache& images;
    Clock& clock;
    CartProvider& cart;
  };

  StartPage(const Parts& parts, ToastService& toasts, QWidget* parent = nullptr);

  // 0 English, 1 Chinese.
  int languageIndex() const { return languageIndex_; }
  // The advertisement images of type 1 shown now; empty when the logo shows.
  QStringList adImageUrls() const { return adUrls_; }
  ImageCarousel* carousel() const { return carousel_; }
  NetworkImage* logo() const { return logo_; }

  // Asks for the passcode dialog, as a tap on the settings icon does (after refreshing the
  // screen).
  void passCode();

 Q_SIGNALS:
  // The settings icon was tapped; whoever holds the passcode dialog opens it over this screen.
  void passCodeRequested();

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void _screenSaverView();
  void _languageSelection(int index);
  void _startClick();
  void refreshHighlight();

  const SettingsProvider& settings_;
  CartProvider& cart_;
  ToastService& toasts_;
  int languageIndex_ = 0;
  QStringList adUrls_;
  TapArea* adArea_;
  ImageCarousel* carousel_;
  QWidget* singleBar_;
  NetworkImage* logo_;
  TapArea* settingsIcon_;
  QLabel* settingsGlyph_;
  QWidget* panel_;
  TapArea* english_;
  TapArea* chinese_;
  QLabel* englishLabel_;
  QLabel* chineseLabel_;
  QWidget* englishBar_;
  QWidget* chineseBar_;
  QWidget* divider_;
  TapArea* tapArea_;
  QLabel* tapOrder_;
  PoweredByVELMIX* footer_;
  QButtonGroup* languages_;  // English 0, Chinese 1: checkable, one at a time
};
