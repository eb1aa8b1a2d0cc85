#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "model/tip_selection.h"

class ApiClient;
class Endpoints;
class KioskSettings;
class UserNotifier;
struct LeftMenuData;
struct LeftMenuDataQuillFernSetting;
struct LeftMenuDataTipsSetting;
struct OrderEntity;

// The store's kiosk settings, tips setting, banner and logo addresses for the screens. Filled
// before the screens that read it open; every change is announced by changed(): once per
// download that stored anything, once per setter call.
class SettingsProvider : public QObject {
  Q_OBJECT
 public:
  // Downloads through api from the local server of endpoints with the ids of kioskSettings and
  // tells of a failure through notifier, all of which outlive it.
  SettingsProvider(ApiClient& api, const Endpoints& endpoints, const KioskSettings& kioskSettings,
                   UserNotifier& notifier, QObject* parent = nullptr)
      : QObject(parent),
        api_(api),
        endpoints_(endpoints),
        kioskSettings_(kioskSettings),
        notifier_(notifier) {}

  // Downloads the store data from the local server and stores its kiosk settings, logo and
  // banners. Any failure shows the toast "Please set local server first."; what was stored
  // before the failure stays.
  QCoro::Task<> setSetting();

  // The tip presets for the order: percentages of the subtotal (before or after tax) above the
  // threshold, the four fixed amounts otherwise; each preset's index is its position.
  std::vector<TipSelection> getTipsSetting(const OrderEntity& order) const;

  // The store's kiosk settings (model/left_menu_store.h); null until a download brought them.
  const std::shared_ptr<LeftMenuDataQuillFernSetting>& kioskSetting() const {
    return kioskSetting_;
  }
  // Flags of the kiosk settings for the screens; without settings, or without the flag, off.
  bool showStayToGo() const;
  bool enableRewards() const;
  // The screen saver's images: the kiosk ad images of type 1, in order.
  std::vector<std::string> screenSaverImageUrls() const;
  const std::shared_ptr<LeftMenuDataTipsSetting>& tipsSetting() const { return tipsSetting_; }
  void setTipsSetting(std::shared_ptr<LeftMenuDataTipsSetting> setting);
  const std::vector<std::string>& topAdImageUrls() const { return topAdImageUrls_; }
  void setTopAdImageUrls(std::vector<std::string> urls);
  const std::vector<std::string>& bottomAdImageUrls() const { return bottomAdImageUrls_; }
  void setBottomAdImageUrls(std::vector<std::string> urls);
  const std::string& companyLogoUrl() const { return companyLogoUrl_; }
  void setCompanyLogoUrl(std::string url);

 Q_SIGNALS:
  void changed();

 private:
  // Stores what the download carries; false when there is none or it has no kiosk settings.
  // `touched` tells whether anything was stored.
  bool store(const LeftMenuData* data, bool& touched);
  void _getCompanyLogo(const LeftMenuData& data);
  void _getAdImages(const LeftMenuDataQuillFernSetting& setting);

  ApiClient& api_;
  const Endpoints& endpoints_;
  const KioskSettings& kioskSettings_;
  UserNotifier& notifier_;
  std::shared_ptr<LeftMenuDataQuillFernSetting> kioskSetting_;
  std::shared_ptr<LeftMenuDataTipsSetting> tipsSetting_;
  std::vector<std::string> topAdImageUrls_;
  std::vector<std::string> bottomAdImageUrls_;
  std::string companyLogoUrl_;
};
