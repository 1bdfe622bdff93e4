/*
 * Builds the main window around an EditorDocument: the navigator and the service pane share one
 * splitter, an outer splitter can take a second-file panel beside them, and a differences dock can
 * open on the right. Menu and tool-bar actions go to the On… slots, which drive the document's
 * file and then call RefreshTitle and EnableFileCommands so that the title, Undo/Redo and the file
 * commands match the document. The actions that need an open file sit in saveGroup_ and are
 * switched together, while Download is switched on its own, after an image opens or an upload
 * ends. The port number, backup folder and transfer-log choice persist in QSettings, and each
 * transfer runs in a modal dialog built from LinkSettings.
 */
#include "app/main_window.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "app/activation_keeper.hpp"
#include "app/editing_controller.hpp"
#include "app/recent_files_menu.hpp"
#include "app/shortcuts_dialog.hpp"
#include "app/window_state.hpp"
#include "document/template_setup.hpp"
#include "editing/reference_order.hpp"
#include "editing/transponder_import.hpp"
#include "link/backup_name.hpp"
#include "link/com_port.hpp"
#include "link/port_list.hpp"
#include "link/serial_port_form.hpp"
#include "listing/list_csv.hpp"
#include "support/config_paths.hpp"
#include "support/file_io.hpp"
#include "support/version.hpp"
#include "ui/burn_question.hpp"
#include "ui/core_text.hpp"
#include "ui/differences_panel.hpp"
#include "ui/download_dialog.hpp"
#include "ui/download_options_dialog.hpp"
#include "ui/file_dialog.hpp"
#include "ui/navigator_view.hpp"
#include "ui/port_settings_dialog.hpp"
#include "ui/second_file_panel.hpp"
#include "ui/service_list_view.hpp"
#include "ui/service_pane.hpp"
#include "ui/service_type_bar.hpp"
#include "ui/transfer_log_dialog.hpp"
#include "ui/upload_dialog.hpp"

namespace kestravin {
namespace {

// The navigator shows a long TP label whole, with the branch marks before it.
constexpr const char* kWidestNavigatorLabel = "[ 12 ]  TP_12551_V_22000";
// QT_TRANSLATE_NOOP only marks the text, so each use wraps it in tr() to get the translation in
// the MainWindow context.
constexpr const char* kCsvFilter = QT_TRANSLATE_NOOP("kestravin::MainWindow", "CSV File(*.csv)");
constexpr const char* kSatellitesXmlFilter =
    QT_TRANSLATE_NOOP("kestravin::MainWindow", "Satellite List(*.xml)");
// QSettings keys shared by several methods; Link and WriteTransferLog each read the transfer-log
// key again, so a change made in the dialog applies to the next transfer.
constexpr const char* kSerialPort = "Serial Port";
constexpr const char* kBackupFolder = "Backup Folder";
constexpr const char* kTransferLog = "Transfer Log";
constexpr const char* kTransferLogFile = "Transfer Log File";

// A new name in the folder the last backup went to, or in the backup folder of the user's data.
QString OfferedBackupPath() {
  // Used only when RunDownload has never stored a backup folder.
  const QString fallback = QString::fromStdString(BackupFolder());
  const QString folder = QSettings().value(kBackupFolder, fallback).toString();
  const QDateTime now = QDateTime::currentDateTime();
  const std::time_t seconds = static_cast<std::time_t>(now.toSecsSinceEpoch());
  std::tm local{};
  // Converts to local calendar time, because BackupFileName builds the name from a std::tm.
  localtime_r(&seconds, &local);
  return QDir(folder).filePath(QString::fromStdString(BackupFileName(local)));
}

}  // namespace

// prompter_ is declared before doc_, so it is built first; doc_ is handed a reference to it, and
// reordering those members would pass a prompter that does not exist yet.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), prompter_(this) {
  // These views get their parent when the splitter and the pane adopt them.
  navigator_ = new NavigatorView(doc_.Database().Navigator());
  view_ = new ServiceListView(doc_.Database(), doc_.List());
  auto* right = new ServicePane(view_);
  switch_ = right->TypeBar();
  auto* columns = new QSplitter(Qt::Horizontal, this);
  columns->setObjectName("documentColumns");
  columns->addWidget(navigator_);
  columns->addWidget(right);
  columns->setStretchFactor(1, 1);
  // TPs with services are shown bold; the vertical scroll bar takes its share.
  QFont bold = navigator_->font();
  bold.setBold(true);
  // Example: a bold advance of 180 px, an indentation of 20 and a scroll-bar extent of 15 give 180
  // + 60 + 15 + 24 = 279 px.
  const int navigator_width = QFontMetrics(bold).horizontalAdvance(kWidestNavigatorLabel) +
                              3 * navigator_->indentation() +
                              style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24;
  // Only the first layout uses 800; the stretch factor of 1 gives later extra width to the list
  // side.
  columns->setSizes({navigator_width, 800});
  sides_ = new QSplitter(Qt::Horizontal, this);
  // Neither the document nor the second file can be dragged down to zero width.
  sides_->setChildrenCollapsible(false);
  sides_->addWidget(columns);
  setCentralWidget(sides_);

  connect(navigator_, &NavigatorView::NodeSelected, view_, &ServiceListView::ShowNode);
  connect(switch_, &ServiceTypeBar::filterChosen, view_, &ServiceListView::SetServiceTypeFilter);
  connect(view_, &ServiceListView::StatusMessage, this,
          [this](const QString& text) { statusBar()->showMessage(text, 5000); });
  filter_ = right->FilterBox();
  connect(filter_, &QLineEdit::textChanged, view_, &ServiceListView::SetNameFilter);
  editing_ = new EditingController(doc_, *navigator_, *view_, this);
  // second_ is a QPointer, so it is null once the panel is deleted and a late drop does nothing;
  // `before` is the row the copies go in front of.
  connect(view_, &ServiceListView::SecondFileRowsDropped, this,
          [this](const std::vector<int>& rows, int before) {
            if (second_)
              editing_->CopyFromSecondFile(second_->Database(), second_->SlotsOf(rows), before);
          });
  // A drop on a transponder passes -1 as the row and names the transponder as the target instead.
  connect(navigator_, &NavigatorView::SecondFileRowsDroppedOnTransponder, this,
          [this](const std::vector<int>& rows, ItemId tp) {
            if (second_)
              editing_->CopyFromSecondFile(second_->Database(), second_->SlotsOf(rows), -1, tp);
          });
  // Every edit refreshes the modified mark and the Undo/Redo names.
  connect(editing_, &EditingController::Edited, this, &MainWindow::RefreshTitle);
  connect(editing_, &EditingController::StatusMessage, this,
          [this](const QString& text) { statusBar()->showMessage(text, 5000); });

  // Order matters: BuildToolBar reuses undo_ and redo_ from BuildMenus, EnableFileCommands needs
  // download_, and RefreshTitle writes databaseLabel_ from BuildStatusBar.
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();
  EnableFileCommands(false, false);
  RefreshTitle();
  // The first window takes about 80 % of the screen; a later start restores the user's.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    resize(screen->availableGeometry().size() * 0.8);
  setAcceptDrops(true);
  new ActivationKeeper(*this);
  // Restore runs after the 80 % resize, so a saved geometry replaces it.
  state_ = new WindowState(*this, *columns, *right, *view_, *filter_);
  state_->Restore();
}

// The panes go first: their models follow the document's tree and list to the end.
MainWindow::~MainWindow() {
  // takeCentralWidget releases ownership so the panes die here, inside the destructor body;
  // otherwise ~QWidget would delete them after doc_ and prompter_ are already destroyed.
  delete takeCentralWidget();
}

QAction* MainWindow::Action(const QString& object_name) const {
  // Looks up the names given in BuildMenus, plus "toolSave"; the tool-bar Open has no name, and an
  // unknown name returns null.
  return findChild<QAction*>(object_name);
}

void MainWindow::BuildMenus() {
  // slot can be a member pointer or a lambda, since connect accepts both; an empty key sequence
  // leaves the action without a shortcut.
  const auto add = [this](QMenu* menu, const char* name, const QString& text, QKeySequence key,
                          auto slot) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    if (!key.isEmpty()) action->setShortcut(key);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu(tr("&File"));
  add(file, "open", tr("&Open..."), QKeySequence::Open, &MainWindow::OnOpen);
  file->addSeparator();
  // saveGroup_ gathers every action that needs an open file, so EnableFileCommands switches them
  // together; Save is first, which SaveGroupEnabled relies on.
  saveGroup_ = {add(file, "save", tr("&Save"), QKeySequence::Save, &MainWindow::OnSave),
                add(file, "saveAs", tr("Save &As..."), {}, &MainWindow::OnSaveAs)};
  file->addSeparator();
  QMenu* exports = file->addMenu(tr("&Export"));
  saveGroup_.append(
      add(exports, "exportCsv", tr("Service List as &CSV..."), {}, &MainWindow::OnExportCsv));
  QMenu* imports = file->addMenu(tr("&Import"));
  saveGroup_.append(add(imports, "importOrder", tr("&Order from a Reference List..."), {},
                        &MainWindow::OnImportOrder));
  saveGroup_.append(add(imports, "importTransponders", tr("&Transponders from satellites.xml..."),
                        {}, &MainWindow::OnImportTransponders));
  saveGroup_.append(add(file, "compareWith", tr("Compare &With…"), {}, &MainWindow::OnCompareWith));
  saveGroup_.append(
      add(file, "openSecondFile", tr("Open Secon&d File…"), {}, &MainWindow::OnOpenSecondFile));
  saveGroup_.append(add(file, "convertTemplate", tr("Con&vert to Another Template…"), {},
                        &MainWindow::OnConvertTemplate));
  file->addSeparator();
  saveGroup_.append(add(file, "close", tr("&Close"), {}, &MainWindow::OnClose));
  file->addSeparator();
  recent_ = new RecentFilesMenu(tr("Recent &Files"), file);
  file->addMenu(recent_);
  connect(recent_, &RecentFilesMenu::FileChosen, this, &MainWindow::OpenRecentFile);
  // Load Template stays outside the save group, so it works with no file open.
  add(file, "loadTemplate", tr("Load &Template…"), {}, &MainWindow::OnLoadTemplate);
  file->addSeparator();
  // Exit goes through close(), so closeEvent still asks to save.
  add(file, "exit", tr("E&xit"), {}, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  undo_ = add(edit, "undo", tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
              [this] { editing_->Undo(); });
  undo_->setIcon(QIcon::fromTheme("edit-undo", style()->standardIcon(QStyle::SP_ArrowBack)));
  redo_ = add(edit, "redo", tr("&Redo"), {}, [this] { editing_->Redo(); });
  // setShortcuts gives Redo both Ctrl+Shift+Z and Ctrl+Y.
  redo_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  redo_->setIcon(QIcon::fromTheme("edit-redo", style()->standardIcon(QStyle::SP_ArrowForward)));
  edit->addSeparator();
  add(edit, "find", tr("&Find"), QKeySequence(Qt::CTRL | Qt::Key_F),
      [this] { FocusedList().FindService(); });
  add(edit, "switch", tr("S&witch"), QKeySequence(Qt::CTRL | Qt::Key_W),
      [this] { editing_->RunListCommand(ListCommand::Switch); });
  add(edit, "filter", tr("Fi&lter"), QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
    filter_->setFocus(Qt::ShortcutFocusReason);
    filter_->selectAll();
  });
  edit->addSeparator();
  add(edit, "sort", tr("S&ort Channels…"), {}, [this] { editing_->SortChannels(); });
  add(edit, "dedupe", tr("Remove &Duplicates"), {}, [this] { editing_->RemoveDuplicates(); });
  add(edit, "check", tr("&Check Database…"), {}, [this] { editing_->CheckDatabase(); });

  QMenu* process = menuBar()->addMenu(tr("&Process"));
  add(process, "upload", tr("&UpLoad (STB --> PC)"), {}, &MainWindow::OnUpload);
  download_ = add(process, "download", tr("&DownLoad (PC --> STB)"), {}, &MainWindow::OnDownload);
  process->addSeparator();
  add(process, "downloadFile", tr("DownLoad &File (PC --> STB)"), {}, &MainWindow::OnDownloadFile);

  QMenu* setting = menuBar()->addMenu(tr("&Setting"));
  add(setting, "serialPort", tr("Serial &Port"), {}, &MainWindow::OnSerialPort);
  add(setting, "transferLog", tr("Transfer &Log..."), {}, &MainWindow::OnTransferLog);

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  add(help, "shortcuts", tr("&Keyboard Shortcuts"), {},
      [this] { ShortcutsDialog(*this, this).exec(); });
  add(help, "about", tr("&About Kestravin..."), {}, &MainWindow::OnAbout);
}

void MainWindow::BuildToolBar() {
  QToolBar* tools = addToolBar(tr("Standard"));
  tools->setObjectName("toolBar");
  QAction* open = tools->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), tr("Open"));
  open->setToolTip(tr("Open"));
  connect(open, &QAction::triggered, this, &MainWindow::OnOpen);
  QAction* save = tools->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("Save"));
  save->setToolTip(tr("Save"));
  save->setObjectName("toolSave");
  connect(save, &QAction::triggered, this, &MainWindow::OnSave);
  // The tool-bar Save joins the save group, so it is enabled along with the menu Save.
  saveGroup_.append(save);
  tools->addSeparator();
  // These are the menu's own action objects, so their enabled state and their text stay in step
  // with the menu.
  tools->addAction(undo_);
  tools->addAction(redo_);
}

// The platform tells no lock-key state to a Qt program, so the indicators stay grayed.
void MainWindow::BuildStatusBar() {
  statusBar()->showMessage(tr("Ready"));
  auto* count = new QLabel;
  count->setObjectName("serviceCountLabel");
  statusBar()->addPermanentWidget(count);
  // Recounts after any reset, insert or remove in the list model; using the label as the context
  // ends the connections when the label goes.
  const auto recount = [this, count] {
    count->setText(QString::fromStdString(ServiceCountText(doc_.List())));
  };
  QAbstractItemModel* rows = &view_->Model();
  connect(rows, &QAbstractItemModel::modelReset, count, recount);
  connect(rows, &QAbstractItemModel::rowsInserted, count, recount);
  connect(rows, &QAbstractItemModel::rowsRemoved, count, recount);
  databaseLabel_ = new QLabel;
  databaseLabel_->setObjectName("databaseLabel");
  statusBar()->addPermanentWidget(databaseLabel_);
  // Created disabled and never enabled anywhere in this window.
  for (const QString& indicator : {tr("CAP"), tr("NUM"), tr("SCRL")}) {
    auto* label = new QLabel(indicator);
    label->setEnabled(false);
    statusBar()->addPermanentWidget(label);
  }
}

void MainWindow::EnableFileCommands(bool save_group, bool download) {
  for (QAction* action : saveGroup_)
    action->setEnabled(save_group);
  download_->setEnabled(download);
}

bool MainWindow::SaveGroupEnabled() const {
  return saveGroup_.front()->isEnabled();
}

bool MainWindow::DownloadEnabled() const {
  return download_->isEnabled();
}

void MainWindow::RefreshTitle() {
  // "[*]" is Qt's placeholder: it shows as an asterisk only while windowModified is true.
  setWindowTitle(QString::fromStdString(doc_.File().Title()) + "[*]");
  const std::string_view database = doc_.File().DatabaseLabel();
  databaseLabel_->setText(CoreWord(database));
  // A database that reads as modified shows no mark while no file is open.
  setWindowModified(doc_.File().FileOpen() && doc_.Database().view.modified);
  const UndoHistory& history = doc_.Database().History();
  undo_->setEnabled(history.CanUndo());
  // With an undo step named, say, "Delete", the menu reads "Undo Delete"; without one it falls
  // back to plain "Undo".
  undo_->setText(history.CanUndo() ? tr("&Undo %1").arg(CoreWord(history.UndoName()))
                                   : tr("&Undo"));
  redo_->setEnabled(history.CanRedo());
  redo_->setText(history.CanRedo() ? tr("&Redo %1").arg(CoreWord(history.RedoName()))
                                   : tr("&Redo"));
}

// The list as shown, through the atomic writer.
void MainWindow::OnExportCsv() {
  const auto path = FileDialog::GetSaveFile(this, tr(kCsvFilter));
  if (!path) return;
  const std::string text = ServiceListCsv(doc_.List());
  // The string's bytes are passed as a byte span; on failure the reason goes to an error box and
  // nothing else changes.
  const IoResult written = WriteFileAtomically(
      path->toStdString(),
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  if (!written) prompter_.ShowMessage(written.reason, kAppTitle, MessageIcon::Error);
}

void MainWindow::OnImportOrder() {
  const auto path = FileDialog::GetOpenFile(this, tr(kCsvFilter));
  if (!path) return;
  std::string error;
  // On failure `error` holds the refusal and `result` is empty, and ShowImported reports it as an
  // error.
  const auto result = ApplyReferenceOrderFile(doc_.Database(), path->toStdString(), error);
  ShowImported(result ? ReferenceOrderSummary(*result) : error, result.has_value());
}

// The receiver tunes DVB-S only, so DVB-S2 transponders stay out.
void MainWindow::OnImportTransponders() {
  const auto path = FileDialog::GetOpenFile(this, tr(kSatellitesXmlFilter));
  if (!path) return;
  std::string error;
  const auto result = ImportTranspondersFile(doc_.Database(), path->toStdString(), false, error);
  ShowImported(result ? TransponderImportReport(*result) : error, result.has_value());
}

void MainWindow::ShowImported(const std::string& text, bool done) {
  // The list is refilled only after a successful import; the title is refreshed either way.
  if (done) doc_.List().Refill();
  RefreshTitle();
  prompter_.ShowMessage(text, kAppTitle, done ? MessageIcon::Information : MessageIcon::Error);
}

bool MainWindow::StartUp() {
  // The saved number (0 if none) is checked against the current ports by SettlePortNumber,
  // together with CanOpen.
  portNumber_ = SettlePortNumber(QSettings().value(kSerialPort, 0).toInt(), ListPorts(), CanOpen);
  ChannelDatabase& db = doc_.Database();
  db.view.serviceTypeFilter = 2;
  const TemplateStart start = SetUpTemplate(db.Template(), prompter_);
  // Columns are built here only for TemplateStart::Loaded; Quit makes StartUp return false.
  if (start == TemplateStart::Loaded) doc_.List().BuildColumns(NodeKind::Service);
  return start != TemplateStart::Quit;
}

void MainWindow::OnOpen() {
  // Cancel to the save question stops here, before any dialog opens.
  if (!doc_.File().AskToSave()) return;
  const auto path = FileDialog::GetOpenFile(this, kOpenFilter);
  if (path) OpenPath(*path);
}

void MainWindow::OpenPath(const QString& path) {
  // OpenedAs::Nothing returns before the recent list, the title or the warnings are touched, so a
  // failed open changes nothing in the window.
  switch (doc_.File().Open(path.toStdString())) {
    case OpenedAs::Image:
      EnableFileCommands(true, true);
      break;
    case OpenedAs::DefaultDbFile:
      EnableFileCommands(true, false);
      break;
    case OpenedAs::Nothing:
      return;
  }
  if (differences_) differences_->close();  // it compared the file that was open before
  RememberRecentFile(path);
  RefreshTitle();
  ShowOpenWarnings();
}

// Damage the open found but could read past: said once, before the user edits and saves it.
void MainWindow::ShowOpenWarnings() {
  // Each warning gets its own message box, in the order the document lists them.
  for (const std::string& warning : doc_.File().OpenWarnings())
    prompter_.ShowMessage(warning, kAppTitle, MessageIcon::Warning);
}

void MainWindow::RememberRecentFile(const QString& path) {
  recent_->Remember(path);
}

void MainWindow::OnSave() {
  // The title is refreshed whatever Save did, so the mark follows the document's own state.
  doc_.File().Save();
  RefreshTitle();
}

void MainWindow::OnSaveAs() {
  doc_.File().SaveAs();
  RefreshTitle();
}

void MainWindow::OnClose() {
  // False means the user cancelled the save question; the file, the panels and the commands stay
  // as they were.
  if (!doc_.File().Close()) return;
  if (differences_) differences_->close();
  EnableFileCommands(false, false);
  RefreshTitle();
}

std::optional<bool> MainWindow::ChooseDatabaseOf(const QString& path) {
  // The suffix test ignores case: "box.BIN" asks which database to read, while any other suffix
  // returns false without a prompt.
  if (QFileInfo(path).suffix().toLower() != "bin") return false;
  const auto choice = prompter_.ChooseChunks("Load database config", {}, true);
  // A cancelled prompt, or one with neither database ticked, yields nullopt; otherwise the result
  // is whether the user database was chosen.
  if (!choice || (!choice->defaultChunk && !choice->userChunk)) return std::nullopt;
  return choice->userChunk;
}

void MainWindow::OnCompareWith() {
  const auto path = FileDialog::GetOpenFile(this, kOpenFilter);
  if (!path) return;
  if (const auto user = ChooseDatabaseOf(*path)) CompareWith(path->toStdString(), *user);
}

// An image offers its other database first; the user may pick any file instead.
void MainWindow::OnOpenSecondFile() {
  // An empty path means the open file is not an image, so the file dialog comes straight away.
  const std::string& image = doc_.File().ImagePath();
  if (!image.empty()) {
    const bool user = doc_.Database().view.userChunkLoaded;
    const Answer answer = prompter_.AskYesNoCancel(
        user ? "Open the default database of this image beside the user database, or another "
               "file?"
             : "Open the user database of this image beside the default database, or another "
               "file?",
        kAppTitle, {"Other Database", "Another File…", "Cancel"});
    if (answer == Answer::Cancel) return;
    if (answer == Answer::Yes) {
      // !user picks the database of the image that is not shown now.
      OpenSecondFile(image, !user);
      return;
    }
  }
  // Any answer other than Yes or Cancel lands here, as does a file that is not an image.
  const auto path = FileDialog::GetOpenFile(this, kOpenFilter);
  if (!path) return;
  if (const auto user = ChooseDatabaseOf(*path)) OpenSecondFile(path->toStdString(), *user);
}

SecondFilePanel* MainWindow::OpenSecondFile(const std::string& path, bool user_database) {
  // The second file is read through the main document's template.
  auto* panel = new SecondFilePanel(doc_.Database().Template(), prompter_);
  if (!panel->Open(path, user_database)) {
    delete panel;
    return nullptr;
  }
  // The old panel is deleted only once the new one has opened, so a failed open keeps it.
  delete second_;  // the file it showed is closed with it
  second_ = panel;
  sides_->addWidget(panel);
  // The window's width is split evenly between the document and the second file.
  sides_->setSizes({width() / 2, width() / 2});
  connect(panel, &SecondFilePanel::CopyRequested, this, [this] {
    if (second_) editing_->CopyFromSecondFile(second_->Database(), second_->ChosenSlots(), -1);
  });
  return panel;
}

SecondFilePanel* MainWindow::SecondFile() const {
  return second_;
}

ServiceListView& MainWindow::FocusedList() {
  if (second_ && second_->View().hasFocus()) return second_->View();
  return *view_;
}

DifferencesPanel* MainWindow::CompareWith(const std::string& path, bool user_database) {
  // The old panel closes even if the new file then fails to open.
  if (differences_) differences_->close();
  auto* panel = new DifferencesPanel(doc_.Database(), prompter_, this);
  if (!panel->Open(path, user_database)) {
    delete panel;
    return nullptr;
  }
  differences_ = panel;
  addDockWidget(Qt::RightDockWidgetArea, panel);
  connect(panel, &DifferencesPanel::ItemChosen, this, &MainWindow::ShowDifferentItem);
  connect(panel, &DifferencesPanel::ServiceChosen, this, &MainWindow::ShowDifferentService);
  return panel;
}

void MainWindow::ShowDifferentItem(ItemId item) {
  // The item is checked first, because the navigator may have changed since the comparison was
  // made.
  if (doc_.Database().Navigator().Exists(item)) navigator_->SelectItem(item);
}

// The row that shows the service at `row` of "All Services", or the nearest one shown.
void MainWindow::ShowDifferentService(int row) {
  const NavigatorTree& tree = doc_.Database().Navigator();
  // Selecting the "All Services" root makes the list show every service before a row is chosen.
  navigator_->SelectItem(tree.FindRoot(TreeItemKind::AllServicesRoot));
  const std::vector<ServiceRow>& rows = doc_.List().Rows();
  // The rows must be sorted by ref.position. Example: with positions 3, 7 and 9, row 8 finds index
  // 2 (position 9), and row 12 runs past the end and falls back to the last index, 2.
  const auto shown =
      std::ranges::lower_bound(rows, row, {}, [](const ServiceRow& r) { return r.ref.position; });
  if (rows.empty()) return;
  const auto index = shown == rows.end() ? rows.size() - 1 : shown - rows.begin();
  view_->SelectRows({static_cast<int>(index)});
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The window state is saved only when the close goes through.
  if (doc_.File().Close()) {
    state_->Save();
    event->accept();
  } else {
    event->ignore();  // Cancel: the window and the file stay as they were
  }
}

void MainWindow::OnAbout() {
  QMessageBox about(this);
  about.setWindowTitle(tr("About Kestravin"));
  about.setIconPixmap(windowIcon().pixmap(48, 48));
  about.setText(tr("Kestravin Version %1").arg(kProgramVersion));
  about.setStandardButtons(QMessageBox::Ok);
  about.exec();
}

// The receiver's commands. A transfer runs in its own dialog; only the file flows around it
// touch the open database.
void MainWindow::OnUpload() {
  // The open file is closed first, with the save question, before an uploaded image can take its
  // place.
  OnClose();
  const auto path = prompter_.ChooseSaveFile("Save Bin File(*.bin)");
  if (!path) return;
  LineLog log;
  // When the transfer log is on, `log` collects the line, and it must outlive the dialog.
  UploadDialog upload({*path, Link(log)}, prompter_, this);
  const int ended = upload.exec();
  // The log is written before the result is checked, so failed and cancelled transfers are logged
  // too.
  WriteTransferLog(log);
  if (ended != QDialog::Accepted) return;
  // The image is opened only when the dialog was accepted.
  doc_.File().OpenUploadedImage(*path);
  RememberRecentFile(QString::fromStdString(*path));
  RefreshTitle();
  EnableFileCommands(true, true);
  ShowOpenWarnings();
}

void MainWindow::OnDownload() {
  const auto path = doc_.File().ImageForDownload();
  // The title is refreshed before the transfer, whether or not a path came back.
  RefreshTitle();
  if (path) RunDownload(*path);
}

void MainWindow::OnDownloadFile() {
  const auto path = prompter_.ChooseOpenFile("Bin File(*.bin)");
  if (path) RunDownload(*path);
}

void MainWindow::RunDownload(const std::string& path) {
  std::vector<std::uint8_t> file;  // for the estimate; the job reads the file itself
  (void)ReadWholeFile(path, file);
  DownloadOptionsDialog options(std::move(file), OfferedBackupPath(), baudRate_, this);
  if (options.exec() != QDialog::Accepted) return;
  const DownloadOptions chosen = options.Options();
  // With no database ticked, nothing is sent.
  if (!chosen.chunks.defaultChunk && !chosen.chunks.userChunk) return;
  // The backup's folder is created and stored, so OfferedBackupPath proposes it next time.
  if (!chosen.backupPath.empty()) {
    const QString folder = QFileInfo(QString::fromStdString(chosen.backupPath)).absolutePath();
    QDir().mkpath(folder);
    QSettings().setValue(kBackupFolder, folder);
  }
  DownloadRequest request;
  request.filePath = path;
  request.chunks = chosen.chunks;
  request.link.device = PortDevice();
  request.link.baud = baudRate_;
  request.link.timings = linkTimings_;
  request.backupPath = chosen.backupPath;
  request.verify = chosen.verify;
  // With a backup the download stops after it and shows what the burn will change.
  if (!request.backupPath.empty()) {
    // The hook is set only with a backup path, so without one the download never stops to ask.
    request.beforeBurn = BurnQuestionHook(this, path, chosen.chunks, doc_.Database().Template());
  }
  DownloadDialog download(std::move(request), prompter_, this);
  download.SetEstimate(options.Estimate()->text());
  download.exec();
}

void MainWindow::OnSerialPort() {
  PortSettingsDialog dialog(SerialPortForm(portNumber_, ListPorts(), CanOpen), this);
  if (dialog.exec() != QDialog::Accepted) return;
  portNumber_ = dialog.PortNumber();
  baudRate_ = dialog.BaudRate();
  // Only the port number is stored; the baud rate lasts until the program ends.
  QSettings().setValue(kSerialPort, portNumber_);
}

void MainWindow::OnTransferLog() {
  QSettings settings;
  TransferLogDialog dialog(
      {settings.value(kTransferLog, false).toBool(), settings.value(kTransferLogFile).toString()},
      this);
  if (dialog.exec() != QDialog::Accepted) return;
  const TransferLogSetting chosen = dialog.Setting();
  settings.setValue(kTransferLog, chosen.on);
  settings.setValue(kTransferLogFile, chosen.path);
}

LinkSettings MainWindow::Link(LineLog& log) const {
  LinkSettings link{PortDevice(), baudRate_, linkTimings_};
  // Without the setting, link.log is not set here, so nothing is recorded.
  if (QSettings().value(kTransferLog, false).toBool()) link.log = &log;
  return link;
}

// The log is written whole once the transfer has ended, however it ended.
void MainWindow::WriteTransferLog(const LineLog& log) {
  QSettings settings;
  if (!settings.value(kTransferLog, false).toBool()) return;
  const std::string path = settings.value(kTransferLogFile).toString().toStdString();
  const std::string& text = log.Text();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // A failed write is shown with its reason; the transfer's own result is not affected.
  if (const auto written = WriteFileAtomically(path, {bytes, text.size()}); !written) {
    prompter_.ShowFailure(tr("Can not write the transfer log!").toStdString(), written.reason,
                          tr("Error").toStdString(), MessageIcon::Error);
  }
}

std::string MainWindow::PortDevice() const {
  // The port number is resolved against the current port list; an empty string comes back when it
  // does not resolve.
  return ResolvePort(std::to_string(portNumber_), ListPorts()).value_or("");
}

}  // namespace kestravin
