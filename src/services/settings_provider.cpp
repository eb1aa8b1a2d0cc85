#include "services/settings_provider.h"

#include <QPointer>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "generated/json/base/json_convert.h"
#include "model/left_menu_entity.h"
#include "model/order_entity.h"
#include "platform/process_memory.h"
#include "services/api_client.h"
#include "services/notifier.h"
#include "services/store_download.h"

QCoro::Task<> SettingsProvider::setSetting() {
  QPointer<SettingsProvider> self(this);
  bool failed = false;
  bool touched = false;
  try {
    const std::optional<StoreDownload> request = StoreDownload::request(endpoints_, kioskSettings_);
    if (!request) throw std::runtime_error("no local server address");
    JsonConvert::prepareReading();  // while the request is under way
    ApiResponse answer = co_await api_.get(request->url, request->headers, ApiTimeouts::download,
                                           ApiDecoding::RawOnly);
    if (!self) co_return;
    failed = !store(StoreDownload::read(std::move(answer)).get(), touched);
    // The store's records are gone again: so are the reader's memory and what the heap freed.
    JsonConvert::releaseReadingMemory();
    ProcessMemory::giveBackFreed();
  } catch (const std::exception&) {
    failed = true;
  }
  if (!self) co_return;
  if (touched) Q_EMIT changed();
  if (failed)
    notifier_.toast(QStringLiteral("Please set local server first."),
                    UserNotifier::Position::Center);
}

bool SettingsProvider::store(const LeftMenuData* data, bool& touched) {
  if (!data) return false;
  touched = true;
  _getCompanyLogo(*data);
  kioskSetting_ = data->quillFernSetting;
  if (!kioskSetting_) return false;
  _getAdImages(*kioskSetting_);
  return true;
}

void SettingsProvider::_getCompanyLogo(const LeftMenuData& data) {
  if (!data.company || !data.company->imageID) return;
  // A company image that the download does not carry means no logo.
  std::string url;
  if (data.images)
    for (const auto& image : *data.images)
      if (image && image->id == data.company->imageID) {
        url = image->imageUrl.value_or("");
        break;
      }
  std::replace(url.begin(), url.end(), '\\', '/');
  companyLogoUrl_ = std::move(url);
}

void SettingsProvider::_getAdImages(const LeftMenuDataQuillFernSetting& setting) {
  const auto& images = setting.kioskADImagesList;
  std::vector<std::string> top, bottom;
  std::size_t i = 0;
  if (images)
    for (const auto& image : *images) {
      if (!image || image->type != 2) continue;
      (i % 2 == 0 ? top : bottom).push_back(image->url.value_or(""));
      ++i;
    }
  topAdImageUrls_ = std::move(top);
  bottomAdImageUrls_ = std::move(bottom);
}

bool SettingsProvider::showStayToGo() const {
  return kioskSetting_ && kioskSetting_->showStayToGo.value_or(false);
}

bool SettingsProvider::enableRewards() const {
  return kioskSetting_ && kioskSetting_->enableRewards.value_or(false);
}

std::vector<std::string> SettingsProvider::screenSaverImageUrls() const {
  std::vector<std::string> urls;
  if (kioskSetting_ && kioskSetting_->kioskADImagesList)
    for (const auto& image : *kioskSetting_->kioskADImagesList)
      if (image && image->type == 1) urls.push_back(image->url.value_or(""));
  return urls;
}

void SettingsProvider::setTipsSetting(std::shared_ptr<LeftMenuDataTipsSetting> setting) {
  tipsSetting_ = std::move(setting);
  Q_EMIT changed();
}

void SettingsProvider::setTopAdImageUrls(std::vector<std::string> urls) {
  topAdImageUrls_ = std::move(urls);
  Q_EMIT changed();
}

void SettingsProvider::setBottomAdImageUrls(std::vector<std::string> urls) {
  bottomAdImageUrls_ = std::move(urls);
  Q_EMIT changed();
}

void SettingsProvider::setCompanyLogoUrl(std::string url) {
  companyLogoUrl_ = std::move(url);
  Q_EMIT changed();
}

std::vector<TipSelection> SettingsProvider::getTipsSetting(const OrderEntity& order) const {
  std::vector<TipSelection> presets;
  if (!tipsSetting_) return presets;
  const LeftMenuDataTipsSetting& tips = *tipsSetting_;
  const double subtotal = order.subtotalAmt.value_or(0.0);
  if (subtotal > tips.tipsThreshold.value_or(0.0)) {
    const double base =
        tips.isTipBeforeTax.value_or(false) ? subtotal : subtotal + order.totalTaxAmt.value_or(0.0);
    for (const auto& percentage : {tips.tip1Perc, tips.tip2Perc, tips.tip3Perc, tips.tip4Perc}) {
      if (!percentage || *percentage <= 0) continue;
      presets.push_back({.percentage = *percentage, .amount = base * (*percentage / 100)});
    }
  } else {
    for (const auto& amount : {tips.tip1Amt, tips.tip2Amt, tips.tip3Amt, tips.tip4Amt})
      presets.push_back({.percentage = std::nullopt, .amount = amount.value_or(0.0)});
  }
  for (std::size_t i = 0; i < presets.size(); ++i) presets[i].index = std::int64_t(i);
  return presets;
}
