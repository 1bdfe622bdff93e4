// kestravin-screenshots: the pictures of the README's user guide, taken from the real editor on
// an X display (xvfb-run): the main tasks on the demo image, each cropped to the main window.
// Usage: kestravin-screenshots DEMO.bin OUT_FOLDER
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.hpp"
#include "document/template_setup.hpp"
#include "support/bundled_template.hpp"
#include "support/config_paths.hpp"
#include "ui/navigator_view.hpp"
#include "ui/service_list_view.hpp"

namespace kestravin {
namespace {

class QuietPrompter : public Prompter {
 protected:
  void Show(std::string_view, std::string_view, MessageIcon) override {}
  bool Ask(std::string_view, std::string_view) override { return false; }
};

// A screen of a desktop program holds few colours: the 256 most used, each other pixel taking
// the nearest of them, keep it sharp at about a third of the size.
QImage WithFewColours(const QImage& shot) {
  const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
  QHash<QRgb, int> uses;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      ++uses[line[x]];
  }
  QList<QRgb> colours = uses.keys();
  std::sort(colours.begin(), colours.end(), [&uses](QRgb a, QRgb b) { return uses[a] > uses[b]; });
  if (colours.size() > 256) colours.resize(256);
  return rgb.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
}

// Lets the window system draw what was just shown.
void Settle() {
  QEventLoop loop;
  QTimer::singleShot(400, &loop, &QEventLoop::quit);
  loop.exec();
}

class Photographer {
 public:
  Photographer(MainWindow& window, QString folder) : window_(window), folder_(std::move(folder)) {}

  // The main window with whatever is shown over it, as the screen shows it.
  void Shoot(const QString& name) {
    Settle();
    const QRect area = window_.frameGeometry();
    const QPixmap shot =
        window_.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString path = folder_ + "/" + name;
    if (!WithFewColours(shot.toImage()).save(path, "PNG", 0))
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  }

  // Runs `trigger`, which opens modal dialogs one after the other: `before` answers each
  // dialog ahead of the last, which is pictured once it shows and then closed by `answer`.
  void ShootDialog(const QString& name, const std::function<void()>& trigger,
                   const std::function<void(QDialog&)>& answer,
                   std::vector<std::function<void(QDialog&)>> before = {}) {
    auto* poll = new QTimer(&window_);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout,
                     [this, poll, name, answer, before, last = QPointer<QDialog>(),
                      next = std::size_t{0}]() mutable {
                       auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                       if (dialog == nullptr || !dialog->isVisible() || dialog == last) return;
                       last = dialog;
                       if (next < before.size()) return before[next++](*dialog);
                       poll->stop();
                       poll->deleteLater();
                       Shoot(name);
                       answer(*dialog);
                     });
    poll->start();
    trigger();
  }

 private:
  MainWindow& window_;
  QString folder_;
};

void Tick(QDialog& dialog, const QString& box_text) {
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
    if (box->text() == box_text && !box->isChecked()) box->click();
  }
}

void PressKey(QWidget& widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
}

void SelectTransponder(MainWindow& window, int satellite, int tp) {
  const QAbstractItemModel& model = window.Navigator().Model();
  const QModelIndex sat = model.index(satellite, 0, model.index(1, 0));
  window.Navigator().expand(sat);
  window.Navigator().setCurrentIndex(model.index(tp, 0, sat));
}

void TakeAll(MainWindow& window, const QString& image, const QString& folder) {
  Photographer camera(window, folder);
  window.StartUp();
  camera.ShootDialog(
      "open.png", [&] { window.OpenPath(image); },
      [](QDialog& chunks) {
        Tick(chunks, "User Chunk");
        chunks.accept();
      });
  // Wide enough for the transponders' names.
  qobject_cast<QSplitter*>(window.centralWidget())->setSizes({270, 730});
  SelectTransponder(window, 0, 4);
  window.View().selectRow(0);
  camera.Shoot("main-window.png");

  camera.ShootDialog(
      "edit.png", [&] { PressKey(window.View(), Qt::Key_Return); },
      [](QDialog& edit) { edit.reject(); });

  window.View().SelectRows({3, 4, 5});
  camera.ShootDialog(
      "reorder.png", [&] { emit window.View().CommandRequested(ListCommand::MoveTo); },
      [](QDialog& move) { move.reject(); });

  window.Doc().Database().view.modified = true;  // so that Save has something to write
  camera.ShootDialog(
      "save.png", [&] { window.Action("save")->trigger(); },
      [](QDialog& chunks) { chunks.reject(); });
  window.Doc().Database().view.modified = false;

  // A download saves first, into the copy of the demo image.
  camera.ShootDialog(
      "download.png", [&] { window.Action("download")->trigger(); },
      [](QDialog& options) { options.reject(); }, {[](QDialog& chunks) { chunks.accept(); }});

  camera.ShootDialog(
      "shortcuts.png", [&] { window.Action("shortcuts")->trigger(); },
      [](QDialog& list) { list.reject(); });
}

}  // namespace
}  // namespace kestravin

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestravin-screenshots DEMO.bin OUT_FOLDER\n");
    return 2;
  }
  // A private configuration: the user's settings and template stay untouched.
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "kestravin-shots";
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  const std::filesystem::path image = home / "demo.bin";
  std::filesystem::copy_file(argv[1], image);
  const std::filesystem::path out = std::filesystem::absolute(argv[2]);
  std::filesystem::create_directories(out);

  QApplication app(argc, argv);
  QApplication::setOrganizationName("Kestravin");
  QApplication::setApplicationName("Kestravin");
  kestravin::QuietPrompter quiet;
  kestravin::RecordTemplate tmpl;
  std::string reason;
  if (!kestravin::ReadTemplateHeader(kestravin::BundledTemplatePath(), tmpl, quiet, reason) ||
      !kestravin::KeepCompiledTemplate(tmpl, quiet, kestravin::CompiledTemplateWritePath())) {
    std::fprintf(stderr, "no template: %s\n", reason.c_str());
    return 1;
  }
  kestravin::MainWindow window;
  window.resize(1000, 700);
  window.move(0, 0);
  window.show();
  QTimer::singleShot(0, &window, [&] {
    kestravin::TakeAll(window, QString::fromStdString(image.string()),
                       QString::fromStdString(out.string()));
    window.Doc().Database().view.modified = false;
    QApplication::quit();
  });
  const int status = QApplication::exec();
  std::filesystem::remove_all(home);
  return status;
}
