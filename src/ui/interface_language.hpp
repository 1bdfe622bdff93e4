// The language of the editor's texts: Kestravin's translation for a locale, with Qt's own for
// its standard buttons, or English when there is none.
#pragma once

#include <QLocale>
#include <QTranslator>

namespace kestravin {

// Installs the translations for `locale` for as long as it lives.
class InterfaceLanguage {
 public:
  explicit InterfaceLanguage(const QLocale& locale);
  ~InterfaceLanguage();
  InterfaceLanguage(const InterfaceLanguage&) = delete;
  InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

  // Whether Kestravin's own texts are translated; false means English.
  bool Translated() const { return ownInstalled_; }

 private:
  QTranslator own_;
  QTranslator qt_;
  bool ownInstalled_ = false;
  bool qtInstalled_ = false;
};

}  // namespace kestravin
