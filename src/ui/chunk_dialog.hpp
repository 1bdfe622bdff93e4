// "Chunk Config": which database chunk of a flash image a command works on.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

#include "document/chunk_choice.hpp"

class QCheckBox;

namespace kestravin {

class ChunkDialog : public QDialog {
  Q_OBJECT

 public:
  ChunkDialog(const QString& caption, ChunkChoice initial, bool exclusive,
              QWidget* parent = nullptr);

  ChunkChoice Choice() const { return choice_; }

  // Runs the dialog; the boxes on OK, nothing on Cancel.
  static std::optional<ChunkChoice> Ask(QWidget* parent, const QString& caption,
                                        ChunkChoice initial, bool exclusive);

 private:
  void OnClicked(ChunkBox box);
  void ShowChoice();

  QCheckBox* defaultBox_;
  QCheckBox* userBox_;
  ChunkChoice choice_;
  bool exclusive_;
};

}  // namespace kestravin
