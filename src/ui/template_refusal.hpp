// A template header that does not parse: "ParseTemplate failed!" with the parser's reason, for
// Load Template and for the conversion to another template alike.
#pragma once

#include <string>

class QWidget;

namespace kestravin {

void ShowTemplateRefusal(QWidget* parent, const std::string& reason);

}  // namespace kestravin
