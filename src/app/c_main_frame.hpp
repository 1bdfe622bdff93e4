// The main window: the navigator beside the TV/Radio strip and the service list, the menu,
// the tool bar and the status bar, and the file commands.
#pragma once

#include <QMainWindow>

#include "app/c_dunmarrow_doc.hpp"
#include "link/link_timings.hpp"
#include "support/prompter.hpp"
#include "ui/qt_prompter.hpp"

class QAction;
class QLabel;

namespace kestravin {

class CDunmarrowView;
class EditingController;
class CNavigator;
class CSwitchView;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Sets up the template and the list's columns, as the window is first shown.
  void StartUp();
  // File → Open of a chosen path, as the open dialog hands it over.
  void OpenPath(const QString& path);

  CDunmarrowDoc& Doc() { return doc_; }
  CNavigator& Navigator() { return *navigator_; }
  CDunmarrowView& View() { return *view_; }
  CSwitchView& SwitchView() { return *switch_; }
  QtPrompter& Prompts() { return prompter_; }
  bool SaveGroupEnabled() const;
  bool DownloadEnabled() const;
  QAction* Action(const QString& object_name) const;
  // The receiver's port (1-based in the port list) and how long the link waits.
  int PortNumber() const { return portNumber_; }
  void SetLinkTimings(LinkTimings timings) { linkTimings_ = timings; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void BuildStatusBar();
  void EnableFileCommands(bool save_group, bool download);
  void RefreshTitle();
  void RememberRecentFile(const QString& path);
  void OnOpen();
  void OnSave();
  void OnSaveAs();
  void OnClose();
  void OnAbout();
  void OnUpload();
  void OnDownload();
  void OnDownloadFile();
  void OnSerialPort();
  void RunDownload(const std::string& path);
  std::string PortDevice() const;

  QtPrompter prompter_;
  CDunmarrowDoc doc_{prompter_};
  CNavigator* navigator_ = nullptr;
  CDunmarrowView* view_ = nullptr;
  CSwitchView* switch_ = nullptr;
  QList<QAction*> saveGroup_;
  QAction* download_ = nullptr;
  QLabel* databaseLabel_ = nullptr;  // which database the open file shows
  EditingController* editing_ = nullptr;
  int portNumber_ = 0;
  LinkTimings linkTimings_;
};

}  // namespace kestravin
