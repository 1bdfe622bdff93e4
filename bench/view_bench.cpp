// Refilling "All Services" with 8 000 services as the editor shows them: through the table
// model into a real table view of window size, read or painted offscreen, side by side with
// the core alone filling the list and formatting the rows that the view has room for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/lineup.hpp"
#include "listing/service_list.hpp"
#include "opened_image.hpp"
#include "ui/service_list_view.hpp"

namespace {

using namespace kestravin;

constexpr int kServices = 8000;
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 700;

using Opened = bench::OpenedImage;

// Counts the paint events of a widget.
class PaintCounter : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

// The editor's service list view, in a window of about 1000 x 700.
struct ListView {
  ListView(ChannelDatabase& db, ServiceList& list) : view(db, list) {
    view.viewport()->installEventFilter(&paints);
    view.resize(kWindowWidth, kWindowHeight);
    view.show();
  }
  // The rows from the top of the viewport to its bottom.
  int VisibleRows() const {
    const int last = view.rowAt(view.viewport()->height() - 1);
    return (last < 0 ? view.model()->rowCount() - 1 : last) - view.rowAt(0) + 1;
  }

  PaintCounter paints;
  ServiceListView view;
};

// How many rows the view shows; the core then formats as many.
int VisibleRows() {
  static const int rows = [] {
    Opened opened;
    if (!opened.Open(kServices)) return 0;
    ListView shown(opened.doc.Database(), *opened.list);
    opened.list->FillServiceList(opened.AllServices());
    QCoreApplication::processEvents();
    return shown.VisibleRows();
  }();
  return rows;
}

void BM_CoreFillAndFormatVisibleRows(benchmark::State& state) {
  const int visible = VisibleRows();
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  for (auto _ : state) {
    opened.list->FillServiceList(opened.AllServices());
    for (int r = 0; r < visible && r < opened.list->RowCount(); ++r)
      benchmark::DoNotOptimize(opened.list->Cells(r));
  }
  if (opened.list->RowCount() != kServices) state.SkipWithError("rows missing");
  state.counters["visible_rows"] = visible;
}

// Without a paint the visible cells are read through the model, as the view reads them before
// it draws; the window's events stay pending. With a paint, processing the events lays the
// view out and paints the window once.
void ViewRefill(benchmark::State& state, bool paint) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  ListView shown(opened.doc.Database(), *opened.list);
  QCoreApplication::processEvents();
  const int painted_before = shown.paints.count;
  for (auto _ : state) {
    opened.list->FillServiceList(opened.AllServices());
    if (paint) {
      QCoreApplication::processEvents();
      continue;
    }
    const int top = shown.view.rowAt(0);
    for (int r = top; r >= 0 && r < top + shown.VisibleRows(); ++r) {
      for (int c = 0; c < shown.view.Model().columnCount(); ++c)
        benchmark::DoNotOptimize(shown.view.Model().index(r, c).data());
    }
  }
  if (shown.view.Model().rowCount() != kServices) state.SkipWithError("rows missing");
  if (paint && shown.paints.count - painted_before < state.iterations())
    state.SkipWithError("a refill was not painted");
  state.counters["visible_rows"] = shown.VisibleRows();
}

void BM_ViewRefillAndReadVisibleCells(benchmark::State& state) {
  ViewRefill(state, false);
}

void BM_ViewRefillAndPaint(benchmark::State& state) {
  ViewRefill(state, true);
}

}  // namespace

BENCHMARK(BM_CoreFillAndFormatVisibleRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewRefillAndReadVisibleCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewRefillAndPaint)->Unit(benchmark::kMillisecond);

// Widgets need an application; without a display they draw offscreen.
int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
