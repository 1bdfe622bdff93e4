/*
 * Puts on a line edit a validator that accepts text only while its character count stays within a
 * limit.
 */
#include "ui/character_limit.hpp"

#include <QLineEdit>
#include <QValidator>

#include "support/utf.hpp"
#include "ui/form_widgets.hpp"

namespace kestravin {
namespace {

class CharacterLimit : public QValidator {
 public:
  CharacterLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}

  State validate(QString& input, int&) const override {
    // The count is taken on the UTF-8 form by Utf8Length; with a limit of 0 only empty text is
    // accepted.
    return Utf8Length(FromQt(input)) <= static_cast<std::size_t>(limit_) ? Acceptable : Invalid;
  }

 private:
  int limit_;
};

}  // namespace

void LimitCharacters(QLineEdit* box, int limit) {
  // The box is the validator's parent, so the validator is deleted with the box.
  box->setValidator(new CharacterLimit(limit, box));
}

}  // namespace kestravin
