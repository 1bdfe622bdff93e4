// The main window with a stored template and a small flash image to open, for the GUI tests
// that drive the editor as a whole.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <cstdlib>

#include "app/main_window.hpp"
#include "modal_answer.hpp"
#include "support/config_paths.hpp"
#include "support/database_fixture.hpp"
#include "support/temp_dir.hpp"
#include "template/compiled_template.hpp"
#include "ui/navigator_view.hpp"
#include "ui/service_list_view.hpp"

namespace kestravin::testing {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.Path().c_str(), 1);  // where backups of the flash go
    LoadSampleTemplate(sample);
    image = QString::fromStdString(files.Write("flash.bin", BuildUserImage(sample, SmallLineup())));
  }

  void StoreTemplate() {
    RecordingPrompter quiet;
    EnsureFolder(ConfigFolder());
    ASSERT_TRUE(SaveCompiledTemplate(CompiledTemplateWritePath(), sample, quiet));
  }

  // Opens the test image through its user database, answering the chunk choice.
  void OpenUser() {
    AnswerChecks({"User Chunk"});
    frame.OpenPath(image);
  }

  QStringList NavigatorLabels() {
    QStringList labels;
    const QAbstractItemModel& model = frame.Navigator().Model();
    for (int r = 0; r < model.rowCount(); ++r) {
      const QModelIndex root = model.index(r, 0);
      labels << root.data().toString();
      for (int c = 0; c < model.rowCount(root); ++c) {
        labels << "  " + model.index(c, 0, root).data().toString();
      }
    }
    return labels;
  }

  QStringList Column(int column) {
    QStringList cells;
    const QAbstractItemModel& model = frame.View().Model();
    for (int r = 0; r < model.rowCount(); ++r)
      cells << model.index(r, column).data().toString();
    return cells;
  }

  void SelectNode(int satellite, int tp) {
    const QAbstractItemModel& model = frame.Navigator().Model();
    QModelIndex index = model.index(1, 0);  // "Satellite Information"
    index = model.index(satellite, 0, index);
    if (tp >= 0) index = model.index(tp, 0, index);
    frame.Navigator().setCurrentIndex(index);
  }

  // The window of each test starts from no settings: the tests of one program share them.
  struct SettingsCleared {
    SettingsCleared() { QSettings().clear(); }
  };

  TempDir config;
  TempDir data;
  TempDir files;
  RecordTemplate sample;
  QString image;
  SettingsCleared cleared;
  MainWindow frame;
};

}  // namespace kestravin::testing
