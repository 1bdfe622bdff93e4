// The main window: the navigator beside the TV/Radio strip and the service list, the menu,
// the tool bar and the status bar, and the file commands.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <optional>

#include "app/editor_document.hpp"
#include "link/link_timings.hpp"
#include "link/serial_port_form.hpp"
#include "link/transfer_job.hpp"
#include "support/prompter.hpp"
#include "ui/qt_prompter.hpp"

class QAction;
class QLineEdit;
class QLabel;
class QSplitter;

namespace kestravin {

class ServiceListView;
class DifferencesPanel;
class EditingController;
class NavigatorView;
class RecentFilesMenu;
class SecondFilePanel;
class ServiceTypeBar;
class WindowState;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Sets up the template and the list's columns, as the window is first shown; false when
  // the user chose to quit instead.
  bool StartUp();
  // File → Open of a chosen path, as the open dialog hands it over.
  void OpenPath(const QString& path);
  // An entry of File → Recent Files: opened as Open does; a file that is gone is said so and
  // taken off the list.
  void OpenRecentFile(const QString& path);

  EditorDocument& Doc() { return doc_; }
  NavigatorView& Navigator() { return *navigator_; }
  ServiceListView& View() { return *view_; }
  ServiceTypeBar& TypeBar() { return *switch_; }
  QtPrompter& Prompts() { return prompter_; }
  bool SaveGroupEnabled() const;
  bool DownloadEnabled() const;
  QAction* Action(const QString& object_name) const;
  // File → Compare With… of a chosen file: the "Differences" panel, or null after the open
  // flow said why the file does not open.
  DifferencesPanel* CompareWith(const std::string& path, bool user_database);
  // File → Open Second File… of a chosen file: the read-only panel beside the document, or
  // null after the open flow said why the file does not open.
  SecondFilePanel* OpenSecondFile(const std::string& path, bool user_database);
  SecondFilePanel* SecondFile() const;
  // The receiver's port (1-based in the port list) and how long the link waits.
  int PortNumber() const { return portNumber_; }
  int BaudRate() const { return baudRate_; }
  void SetLinkTimings(LinkTimings timings) { linkTimings_ = timings; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A flash image or default-database file dropped on the window opens as Open does.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void BuildStatusBar();
  void EnableFileCommands(bool save_group, bool download);
  // The title with the unsaved-changes mark, and the names and states of Undo and Redo.
  void RefreshTitle();
  void RememberRecentFile(const QString& path);
  void ShowOpenWarnings();
  void OnOpen();
  void OnSave();
  void OnSaveAs();
  void OnClose();
  void OnCompareWith();
  void OnOpenSecondFile();
  // Which database of a flash image to read (true: the user database); nothing on Cancel.
  // Any other file has one.
  std::optional<bool> ChooseDatabaseOf(const QString& path);
  // The list Find searches: the second file's when it has the focus.
  ServiceListView& FocusedList();
  // A line of the panel: its item in the navigator, its service in "All Services".
  void ShowDifferentItem(ItemId item);
  void ShowDifferentService(int row);
  // File → Load Template…: another header, compiled for the next starts too.
  void OnLoadTemplate();
  // Closes the open file (asking to save it) and loads `fresh` as Load Template does; false on
  // Cancel, and then nothing changed.
  bool UseTemplate(RecordTemplate fresh);
  // File → Convert to Another Template…: the open lineup, as it is now, laid out by another
  // template into a new file; the result is offered to be opened with that template.
  void OnConvertTemplate();
  // File → Export and File → Import: a file chosen, the core's command run on it, its result
  // or its refusal shown.
  void OnExportCsv();
  void OnImportOrder();
  void OnImportTransponders();
  void ShowImported(const std::string& text, bool done);
  void OnAbout();
  void OnUpload();
  void OnDownload();
  void OnDownloadFile();
  void OnSerialPort();
  void OnTransferLog();
  void RunDownload(const std::string& path);
  std::string PortDevice() const;
  // The port and timings of a transfer; `log` records the line when the transfer log is on.
  LinkSettings Link(LineLog& log) const;
  void WriteTransferLog(const LineLog& log);

  QtPrompter prompter_;
  EditorDocument doc_{prompter_};
  NavigatorView* navigator_ = nullptr;
  ServiceListView* view_ = nullptr;
  ServiceTypeBar* switch_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QList<QAction*> saveGroup_;
  QLabel* databaseLabel_ = nullptr;  // which database the open file shows
  QAction* download_ = nullptr;
  QPointer<DifferencesPanel> differences_;
  QSplitter* sides_ = nullptr;  // the document, and the second file beside it
  QPointer<SecondFilePanel> second_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  EditingController* editing_ = nullptr;
  RecentFilesMenu* recent_ = nullptr;
  WindowState* state_ = nullptr;
  int portNumber_ = 0;
  int baudRate_ = kBaudRate;  // as the Configuration dialog last set it
  LinkTimings linkTimings_ = LinkTimings::ForTimeoutScale(1.0);
};

}  // namespace kestravin
