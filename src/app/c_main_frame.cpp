/*
 * Builds the main window and routes its menu, tool bar and status bar to the document's file
 * commands. A horizontal splitter holds the navigator on the left and the right pane (the switch
 * strip and the service list) on the right. Navigator selection and the switch's filter go
 * straight to the view, and list and navigator editing go to an EditingController. Each On* slot
 * calls into doc_.File(), then EnableFileCommands and RefreshTitle bring the actions, title and
 * database label into line with the outcome. StartUp must run after construction, because it
 * restores the saved port number and sets up the template and the list's columns.
 */
#include "app/c_main_frame.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "app/editing_controller.hpp"
#include "database/template_setup.hpp"
#include "link/com_port.hpp"
#include "link/port_list.hpp"
#include "link/serial_port_form.hpp"
#include "ui/c_down_load.hpp"
#include "ui/c_dunmarrow_view.hpp"
#include "ui/c_file_dlg.hpp"
#include "ui/c_navigator.hpp"
#include "ui/c_right_pane.hpp"
#include "ui/c_serial_port.hpp"
#include "ui/c_switch_view.hpp"
#include "ui/c_upload_dlg.hpp"

namespace kestravin {
namespace {

// Initial width of the navigator column; the right pane starts at 800 and takes all later growth
// through its stretch factor.
constexpr int kNavigatorWidth = 200;
constexpr const char* kVersion = "1.0.1";
constexpr const char* kRecentFiles = "Recent File List";
constexpr int kRecentFileCount = 4;
constexpr const char* kSerialPort = "Serial Port";

}  // namespace

// prompter_ is declared before doc_ in the class, so it already exists when doc_ is built with it.
CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), prompter_(this) {
  navigator_ = new CNavigator(doc_.Database().Navigator());
  view_ = new CDunmarrowView(doc_.Database(), doc_.List());
  auto* right = new CRightPane(view_);
  switch_ = right->SwitchView();
  auto* columns = new QSplitter(Qt::Horizontal, this);
  columns->addWidget(navigator_);
  columns->addWidget(right);
  columns->setStretchFactor(1, 1);
  columns->setSizes({kNavigatorWidth, 800});
  setCentralWidget(columns);

  connect(navigator_, &CNavigator::NodeSelected, view_, &CDunmarrowView::ShowNode);
  connect(switch_, &CSwitchView::filterChosen, view_, &CDunmarrowView::SetServiceTypeFilter);
  // The controller is parented to this window and connects itself to the view's and navigator's
  // command signals.
  editing_ = new EditingController(doc_, *navigator_, *view_, this);

  // Order matters: BuildMenus assigns saveGroup_ and download_, BuildToolBar appends to
  // saveGroup_, and BuildStatusBar creates databaseLabel_, which RefreshTitle writes.
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();
  // The file commands stay disabled until OpenPath or an upload opens something.
  EnableFileCommands(false, false);
  RefreshTitle();
  resize(1000, 680);
}

// The panes go first: their models follow the document's tree and list to the end.
CMainFrame::~CMainFrame() {
  // Members are destroyed before the QMainWindow base deletes its children, so without this the
  // panes would outlive doc_.
  delete takeCentralWidget();
}

// Returns nullptr for a name no action carries; the tool bar's Open has no name, and its Save is
// named "toolSave".
QAction* CMainFrame::Action(const QString& object_name) const {
  return findChild<QAction*>(object_name);
}

void CMainFrame::BuildMenus() {
  // Names the action, sets a shortcut only for a non-empty key, and connects triggered to either a
  // member slot or a lambda.
  const auto add = [this](QMenu* menu, const char* name, const QString& text, QKeySequence key,
                          auto slot) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    if (!key.isEmpty()) action->setShortcut(key);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu("&File");
  add(file, "open", "&Open...", QKeySequence::Open, &CMainFrame::OnOpen);
  file->addSeparator();
  // This assignment replaces the list, so the tool bar's Save must be appended after it, in
  // BuildToolBar.
  saveGroup_ = {add(file, "save", "&Save", QKeySequence::Save, &CMainFrame::OnSave),
                add(file, "saveAs", "Save &As...", {}, &CMainFrame::OnSaveAs)};
  file->addSeparator();
  saveGroup_.append(add(file, "close", "&Close", {}, &CMainFrame::OnClose));
  file->addSeparator();
  // Exit goes through close(), so closeEvent closes the document.
  add(file, "exit", "E&xit", {}, &QWidget::close);

  QMenu* edit = menuBar()->addMenu("&Edit");
  add(edit, "find", "&Find", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { view_->FindService(); });
  add(edit, "switch", "S&witch", QKeySequence(Qt::CTRL | Qt::Key_W),
      [this] { editing_->RunListCommand(ListCommand::Switch); });

  QMenu* process = menuBar()->addMenu("&Process");
  add(process, "upload", "&UpLoad  (STB --> PC)", {}, &CMainFrame::OnUpload);
  // Download is kept apart from the save group because an opened default database file enables
  // saving but not downloading.
  download_ = add(process, "download", "&DownLoad  (PC --> STB)", {}, &CMainFrame::OnDownload);
  process->addSeparator();
  add(process, "downloadFile", "DownLoad &File (PC --> STB)", {}, &CMainFrame::OnDownloadFile);

  QMenu* setting = menuBar()->addMenu("&Setting");
  add(setting, "serialPort", "Serial &Port", {}, &CMainFrame::OnSerialPort);

  QMenu* help = menuBar()->addMenu("&Help");
  add(help, "about", "&About Kestravin...", {}, &CMainFrame::OnAbout);
}

void CMainFrame::BuildToolBar() {
  QToolBar* tools = addToolBar("Standard");
  tools->setObjectName("toolBar");
  QAction* open = tools->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), "Open");
  open->setToolTip("Open");
  connect(open, &QAction::triggered, this, &CMainFrame::OnOpen);
  QAction* save = tools->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), "Save");
  save->setToolTip("Save");
  save->setObjectName("toolSave");
  connect(save, &QAction::triggered, this, &CMainFrame::OnSave);
  saveGroup_.append(save);
}

// The platform tells no lock-key state to a Qt program, so the indicators stay grayed.
void CMainFrame::BuildStatusBar() {
  statusBar()->showMessage("Ready");
  databaseLabel_ = new QLabel;
  databaseLabel_->setObjectName("databaseLabel");
  statusBar()->addPermanentWidget(databaseLabel_);
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    auto* label = new QLabel(indicator);
    label->setEnabled(false);
    statusBar()->addPermanentWidget(label);
  }
}

// Save, Save As, Close and the tool bar's Save always switch together.
void CMainFrame::EnableFileCommands(bool save_group, bool download) {
  for (QAction* action : saveGroup_)
    action->setEnabled(save_group);
  download_->setEnabled(download);
}

bool CMainFrame::SaveGroupEnabled() const {
  // Needs a non-empty group, which the constructor guarantees; the menu's Save stands for the
  // whole group.
  return saveGroup_.front()->isEnabled();
}

bool CMainFrame::DownloadEnabled() const {
  return download_->isEnabled();
}

void CMainFrame::RefreshTitle() {
  setWindowTitle(QString::fromStdString(doc_.File().Title()));
  const std::string_view database = doc_.File().DatabaseLabel();
  // The view is passed with an explicit length because a string_view need not end in a null.
  databaseLabel_->setText(
      QString::fromUtf8(database.data(), static_cast<qsizetype>(database.size())));
}

void CMainFrame::StartUp() {
  // The stored port number, 0 when none was saved, is passed with the current port list and
  // CanOpen to SettlePortNumber, and its result is kept.
  portNumber_ = SettlePortNumber(QSettings().value(kSerialPort, 0).toInt(), ListPorts(), CanOpen);
  ChannelDatabase& db = doc_.Database();
  db.serviceTypeFilter = 2;
  // The list gets its columns only when the template set-up succeeds.
  if (SetUpTemplate(db.Template(), prompter_)) doc_.List().BuildColumns(kServiceKind);
}

void CMainFrame::OnOpen() {
  // The current file is offered for saving before the dialog opens, so this happens even when the
  // dialog is then cancelled.
  doc_.File().AskToSave();
  const auto path = CFileDlg::GetOpenFile(this, kOpenFilter);
  if (path) OpenPath(*path);
}

void CMainFrame::OpenPath(const QString& path) {
  switch (doc_.File().Open(path.toStdString())) {
    case OpenedAs::Image:
      EnableFileCommands(true, true);
      break;
    case OpenedAs::DefaultDbFile:
      EnableFileCommands(true, false);
      break;
    // Nothing opened: the commands, title and recent list keep their previous state.
    case OpenedAs::Nothing:
      return;
  }
  RememberRecentFile(path);
  RefreshTitle();
}

// The last four files opened, newest first; no menu shows them.
void CMainFrame::RememberRecentFile(const QString& path) {
  QSettings settings;
  QStringList recent = settings.value(kRecentFiles).toStringList();
  // Example: [a, b, c, d] with c opened gives [c, a, b, d]; opening e then gives [e, c, a, b].
  recent.removeAll(path);
  recent.prepend(path);
  while (recent.size() > kRecentFileCount)
    recent.removeLast();
  settings.setValue(kRecentFiles, recent);
}

void CMainFrame::OnSave() {
  doc_.File().Save();
  RefreshTitle();
}

void CMainFrame::OnSaveAs() {
  doc_.File().SaveAs();
  RefreshTitle();
}

void CMainFrame::OnClose() {
  doc_.File().Close();
  EnableFileCommands(false, false);
  RefreshTitle();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  doc_.File().Close();
  // The close is always accepted; nothing here can keep the window open.
  event->accept();
}

void CMainFrame::OnAbout() {
  QMessageBox about(this);
  about.setWindowTitle("About Kestravin");
  about.setIconPixmap(windowIcon().pixmap(48, 48));
  about.setText(QString("Kestravin Version %1").arg(kVersion));
  about.setStandardButtons(QMessageBox::Ok);
  about.exec();
}

// The receiver's commands. A transfer runs in its own dialog; only the file flows around it
// touch the open database.
void CMainFrame::OnUpload() {
  // The open file is closed first, so it stays closed even if the user cancels the save dialog or
  // the upload.
  OnClose();
  const auto path = prompter_.ChooseSaveFile("Save Bin File(*.bin)");
  if (!path) return;
  CUploadDlg upload({*path, {PortDevice(), kBaudRate, linkTimings_}}, prompter_, this);
  if (upload.exec() != QDialog::Accepted) return;
  // Only an accepted upload opens the received image and enables saving and downloading.
  doc_.File().OpenUploadedImage(*path);
  RememberRecentFile(QString::fromStdString(*path));
  RefreshTitle();
  EnableFileCommands(true, true);
}

void CMainFrame::OnDownload() {
  const auto path = doc_.File().ImageForDownload();
  // The title is refreshed even when no path comes back, since ImageForDownload may have changed
  // the file.
  RefreshTitle();
  if (path) RunDownload(*path);
}

void CMainFrame::OnDownloadFile() {
  const auto path = prompter_.ChooseOpenFile("Bin File(*.bin)");
  if (path) RunDownload(*path);
}

void CMainFrame::RunDownload(const std::string& path) {
  const auto chunks = prompter_.ChooseChunks("Download config", {true, false}, false);
  // Nothing runs on cancel or when neither chunk is chosen.
  if (!chunks || (!chunks->defaultChunk && !chunks->userChunk)) return;
  CDownLoad download({path, *chunks, {PortDevice(), kBaudRate, linkTimings_}}, prompter_, this);
  download.exec();
}

void CMainFrame::OnSerialPort() {
  CSerialPort dialog(SerialPortForm(portNumber_, ListPorts(), CanOpen), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Only an accepted dialog changes the port, and the new number is saved for the next start.
  portNumber_ = dialog.PortNumber();
  QSettings().setValue(kSerialPort, portNumber_);
}

std::string CMainFrame::PortDevice() const {
  // An empty device name is used when the number matches no listed port.
  return ResolvePort(std::to_string(portNumber_), ListPorts()).value_or("");
}

}  // namespace kestravin
