#include "services/name_helper.h"

#include "services/translation_service.h"

std::int64_t NameHelper::languageId(const TranslationService& language) {
  return language.languageCode() == QLatin1String("en") ? 1 : 2;
}
