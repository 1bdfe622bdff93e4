#include "ui/interface_language.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace kestravin {
namespace {

// Where the build puts the compiled translations (translations/CMakeLists.txt).
constexpr const char* kOwnFolder = ":/i18n";

}  // namespace

InterfaceLanguage::InterfaceLanguage(const QLocale& locale) {
  // English is what the texts are written in, so it needs no file.
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return;
  ownInstalled_ =
      own_.load(locale, "kestravin", "_", kOwnFolder) && QCoreApplication::installTranslator(&own_);
  if (!ownInstalled_) return;
  // Debian's qt6-translations-l10n holds Qt's; without it the standard buttons stay English.
  qtInstalled_ =
      qt_.load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(&qt_);
}

InterfaceLanguage::~InterfaceLanguage() {
  if (qtInstalled_) QCoreApplication::removeTranslator(&qt_);
  if (ownInstalled_) QCoreApplication::removeTranslator(&own_);
}

}  // namespace kestravin
