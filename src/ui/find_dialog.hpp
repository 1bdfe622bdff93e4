// "FIND": the text to look for in the service list, where to look ("Look in": the name, the
// Service ID, the PIDs or the TP's frequency) and whether a part of a name will do.
// "Next" asks for the next match and leaves the dialog open.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

#include "listing/find_column.hpp"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kestravin {

struct FindRequest {
  QString text;
  bool partial = false;
  FindColumn column = FindColumn::ServiceName;
};

class FindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FindDialog(QWidget* parent = nullptr);

  FindRequest Request() const;
  // The text and the partial choice the dialog opens with.
  void SetRequest(const FindRequest& request);

  // Runs the dialog, calling `on_next` at each press of "Next"; the request on OK, nothing on
  // Cancel.
  static std::optional<FindRequest> Ask(QWidget* parent,
                                        const std::function<void(const FindRequest&)>& on_next,
                                        const FindRequest& last = {});

 signals:
  void nextRequested(const FindRequest& request);

 private:
  QLineEdit* textBox_;
  QCheckBox* partialBox_;
  QComboBox* lookInBox_;
};

}  // namespace kestravin
