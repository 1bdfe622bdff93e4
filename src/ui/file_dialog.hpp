// The file chooser: Qt's own open or save dialog with its file types built from a compact
// string ("Desc(*.ext)|Desc(*.ext)|"), whose typed name follows the type the user picks.
#pragma once

#include <QFileDialog>
#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;

namespace kestravin {

class FileDialog : public QFileDialog {
  Q_OBJECT

 public:
  enum class Mode { Open, Save };

  FileDialog(Mode mode, const QString& filter, QWidget* parent = nullptr);

  // The file name box and the file type box.
  QLineEdit* NameBox() const { return nameBox_; }
  QComboBox* TypeBox() const { return typeBox_; }

  // Run the dialog; the chosen path on OK, nothing on Cancel. It starts in the folder the
  // same kind of dialog was last left in, or with `suggested` chosen when one is given.
  static std::optional<QString> GetOpenFile(QWidget* parent, const QString& filter,
                                            const QString& suggested = {});
  static std::optional<QString> GetSaveFile(QWidget* parent, const QString& filter);

 private:
  static std::optional<QString> Run(Mode mode, QWidget* parent, const QString& filter,
                                    const QString& suggested = {});
  void OnTypePicked(const QString& description);

  QLineEdit* nameBox_;
  QComboBox* typeBox_;
};

}  // namespace kestravin
